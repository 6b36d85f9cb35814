#pragma once
// A small INI file held wholly in memory: sorted sections of sorted keys.
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/RtlTypes.h"

class TStream;

// The INI interface; the typed readers and writers are built on the string ones.
class TlxCustomIniFile {
 public:
  explicit TlxCustomIniFile(String fileName) : FFileName(std::move(fileName)) {}
  virtual ~TlxCustomIniFile() = default;

  const String& FileName() const { return FFileName; }

  virtual String ReadString(const String& section, const String& ident, const String& defaultValue) = 0;
  virtual void WriteString(const String& section, const String& ident, const String& value) = 0;
  virtual int32_t ReadInteger(const String& section, const String& ident, int32_t defaultValue);
  virtual void WriteInteger(const String& section, const String& ident, int32_t value);
  virtual bool ReadBool(const String& section, const String& ident, bool defaultValue);
  virtual void WriteBool(const String& section, const String& ident, bool value);
  virtual double ReadDate(const String& section, const String& name, double defaultValue);
  virtual double ReadDateTime(const String& section, const String& name, double defaultValue);
  virtual double ReadFloat(const String& section, const String& name, double defaultValue);
  virtual double ReadTime(const String& section, const String& name, double defaultValue);
  virtual void WriteDate(const String& section, const String& name, double value);
  virtual void WriteDateTime(const String& section, const String& name, double value);
  virtual void WriteFloat(const String& section, const String& name, double value);
  virtual void WriteTime(const String& section, const String& name, double value);
  virtual void ReadSection(const String& section, TStrings& strings) = 0;
  virtual void ReadSections(TStrings& strings) = 0;
  virtual void ReadSectionValues(const String& section, TStrings& strings) = 0;
  virtual void EraseSection(const String& section) = 0;
  virtual void DeleteKey(const String& section, const String& ident) = 0;
  virtual void UpdateFile() = 0;

  bool SectionExists(const String& section);
  bool ValueExists(const String& section, const String& ident);

 protected:
  String FFileName;
};

struct TMemIniValue {
  String Value;
  // A value of a file read as 8-bit text: the value as read, its bytes in the system ANSI code
  // page. A column that still reads so is written back as those bytes.
  String AsRead;
};

// One section: keys sorted without regard to case; equal keys are kept. The key list
// carries each key's value holder as its object; the entry owns the holders.
class TMemIniEntry : public TPersistent {
 public:
  int Count() const { return FKeys.Count(); }
  const TStringList& StringList() const { return FKeys; }
  int Add(const String& key, const String& value);
  int Add(const String& keyValue);  // split at the first "="
  String getKey(int index) const { return FKeys.Strings(index); }
  const String& GetValue(int index) const { return ValueAt(index).Value; }
  void SetValue(int index, const String& value) { ValueAt(index).Value = value; }
  const TMemIniValue& Holder(int index) const { return ValueAt(index); }
  void SetAsRead(int index, const String& asRead) { ValueAt(index).AsRead = asRead; }
  // Every value as it reads now is the value as read.
  void KeepAsRead();
  String getEntry(int index) const { return getKey(index) + u"=" + GetValue(index); }
  // Binary search; index is the first match or the insertion point.
  bool Find(const String& key, int& index) const;
  void Delete(int index);
  void Clear();
  void Assign(const TPersistent& source) override;

 private:
  TMemIniValue& ValueAt(int index) const;

  TStringList FKeys;
  std::vector<std::unique_ptr<TMemIniValue>> FValues;
};

class TlxMemIniFile : public TlxCustomIniFile {
 public:
  explicit TlxMemIniFile(const String& fileName);

  bool Changed() const { return FChanged; }
  void SetChanged(bool changed) { FChanged = changed; }

  void Reload();
  void Rename(const String& fileName, bool reload);
  void Clear();
  void SetStrings(const TStrings& list);
  void GetStrings(TStrings& list) const;
  void LoadFromFile(const String& fileName);
  void LoadFromStream(TStream& stream);
  TMemIniEntry& AddSection(const String& name);
  // Column n (from 0) of a key's value in an 8-bit translation file, given as read byte for byte:
  // the text it stands for in the code page of its language's character set.
  String ColumnText(const String& key, size_t column, const String& asRead);

  String ReadString(const String& section, const String& ident, const String& defaultValue) override;
  void WriteString(const String& section, const String& ident, const String& value) override;
  void ReadSection(const String& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void ReadSectionValues(const String& section, TStrings& strings) override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  void UpdateFile() override;

 private:
  struct TSection {
    String Name;
    std::unique_ptr<TMemIniEntry> Entry;
  };
  bool FindSection(const String& name, int& index) const;
  TMemIniEntry* SectionOf(const String& name) const;
  void ParseLines(const TStrings& list);
  void ParseText(const String& text);
  // The file's lines as GetStrings lays them out; a key's line comes with its key and value holder.
  void ForEachLine(
      const std::function<void(const String& line, const String* key, const TMemIniValue* value)>& visit) const;
  // MemIniText.cpp: one rule reads the file's bytes and writes them back.
  void ReadText(const TBytes& bytes);
  TBytes FileBytes();
  String ColumnsText();
  bool EightBitText(AnsiString& text, String& refusedKey);
  TBytes MarkFor(TTextEncoding encoding) const;

  std::vector<TSection> FSections;
  bool FChanged = false;
  // How the content was read: its encoding and the byte-order mark it began with.
  TTextEncoding FReadEncoding = teAnsi;
  TBytes FReadMark;
};
