#pragma once
// Private: an INI file's lines held in memory, its sections and keys found by name without
// reading the lines again, so n changes cost n lookups and one write of the file.
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/RtlTypes.h"

// Every TIniFile of a file shares one document, from any thread: each call holds its lock.
class TIniDocument {
 public:
  // Reads the file as it is now; a missing file gives an empty document.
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

  // Writes the file, when it has changes, through a temporary file that is flushed to the disc before it takes the
  // file's place; raises EIniFileException when it cannot.
  void Save();
  [[noreturn]] void Fail() const;

 private:
  struct TSection {
    String Name;
    std::vector<String> Lines;  // the header line first
    bool Erased = false;
    // Folded key name to its first line, made when first asked for.
    mutable std::unordered_map<String, size_t> KeyLines;
    mutable bool Indexed = false;
  };

  void Load();
  void AddLine(const String& line);
  void AddSection(const String& name, const String& header);
  TSection* Find(const String& section);
  const TSection* Find(const String& section) const;
  static size_t FindKey(const TSection& section, const String& ident);
  bool Fits(TTextEncoding encoding) const;
  TBytes Encoded(TTextEncoding encoding) const;

  mutable std::mutex FLock;
  String FFileName;
  std::vector<String> FPreamble;  // lines before the first section
  std::vector<TSection> FSections;
  std::unordered_map<String, size_t> FFirstSection;  // folded name to index
  TTextEncoding FEncoding = teAnsi;
  bool FDirty = false;
};
