#pragma once
// Private: an INI file's lines held in memory, its sections and keys found by name without
// reading the lines again, so n changes cost n lookups and one write of the file.
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/RtlTypes.h"

// Every TIniFile of a file shares one document, from any thread: each call holds its lock.
class TIniDocument {
 public:
  // Reads the file as its last save left it; a missing file gives an empty document, what is
  // not a regular file raises EFOpenError without waiting on it.
  explicit TIniDocument(const String& fileName);

  // The first such key of the first section of that name.
  bool Read(const String& section, const String& ident, String& value) const;
  // Replaces that key's line, or adds one after the section's last key (adding the section at the end).
  void Write(const String& section, const String& ident, const String& value);
  bool DeleteKey(const String& section, const String& ident);
  // Removes every section of that name.
  bool EraseSection(const String& section);
  // The keys of the first section of that name, with their values, in file order.
  std::vector<std::pair<String, String>> Keys(const String& section) const;
  std::vector<String> SectionNames() const;
  // Whether the file is still the one this document read.
  bool Unchanged() const;

  // Writes the changes, when there are any, under an advisory lock on the file's folder: a
  // file another program changed since it was read is read again and the changes applied to
  // it. Lines no change touched keep their bytes and line ends. Raises EIniFileException when
  // the file cannot be written.
  void Save();
  // Raises EIniFileException, with the reason when one is given.
  [[noreturn]] void Fail(const std::string& reason = {}) const;
  // Whether the last save raised and no change came since.
  bool FailureRaised() const;

 private:
  struct TLine {
    String Text;
    std::string Bytes;  // as read, without the line end; empty for a line a change made
    String Ending;      // the line end read, empty for the last line without one
    bool Read = false;
  };
  struct TSection {
    String Name;
    std::vector<TLine> Lines;  // the header line first
    bool Erased = false;
    // Folded key name to its first line, made when first asked for.
    mutable std::unordered_map<String, size_t> KeyLines;
    mutable bool Indexed = false;
  };
  enum TChangeKind : uint8_t { ckWrite, ckDeleteKey, ckEraseSection };
  struct TChange {
    TChangeKind Kind;
    String Section, Ident, Value;
  };

  void Load();
  void Clear();
  void AddLines(const TBytes& bytes, size_t start);
  void AddLine(TLine line);
  void AddSection(const String& name, TLine header);
  TLine MadeLine(const String& text) const;
  void Apply(const TChange& change);
  void ApplyWrite(const String& section, const String& ident, const String& value);
  bool ApplyDeleteKey(const String& section, const String& ident);
  bool ApplyEraseSection(const String& section);
  TSection* Find(const String& section);
  const TSection* Find(const String& section) const;
  static size_t FindKey(const TSection& section, const String& ident);
  TTextEncoding LineEncoding(const String& text) const;
  TBytes Encoded() const;

  mutable std::mutex FLock;
  String FFileName;
  std::vector<TLine> FPreamble;  // lines before the first section
  std::vector<TSection> FSections;
  std::unordered_map<String, size_t> FFirstSection;  // folded name to index
  TTextEncoding FEncoding = teAnsi;
  bool FBom = false;
  String FLineEnd = u"\r\n";      // for lines a change adds: the file's first line end
  std::string FStamp;             // the file's version read
  std::vector<TChange> FChanges;  // not yet in the file
  bool FFailureRaised = false;
};
