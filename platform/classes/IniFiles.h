#pragma once
// INI files: the abstract store and the file-backed TIniFile.
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

class TStrings;
class TIniDocument;

KES_DECLARE_EXCEPTION(EIniFileException, Exception)

// Sections and keys are matched without regard to case.
class TCustomIniFile {
 public:
  explicit TCustomIniFile(const String& fileName) : FFileName(fileName) {}
  virtual ~TCustomIniFile() = default;
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const String& FileName() const { return FFileName; }

  virtual String ReadString(const String& section, const String& ident, const String& fallback) = 0;
  virtual void WriteString(const String& section, const String& ident, const String& value) = 0;
  // Decimal or hexadecimal ("0x", "$"); fallback when absent or not a number.
  virtual int32_t ReadInteger(const String& section, const String& ident, int32_t fallback);
  virtual void WriteInteger(const String& section, const String& ident, int32_t value);
  // Any non-zero number is true; stored as "1" or "0".
  virtual bool ReadBool(const String& section, const String& ident, bool fallback);
  virtual void WriteBool(const String& section, const String& ident, bool value);
  // The key names of a section, its "key=value" pairs, and the section names.
  virtual void ReadSection(const String& section, TStrings& strings) = 0;
  virtual void ReadSectionValues(const String& section, TStrings& strings) = 0;
  virtual void ReadSections(TStrings& strings) = 0;
  virtual void EraseSection(const String& section) = 0;
  virtual void DeleteKey(const String& section, const String& ident) = 0;
  // Writes what is pending to the store.
  virtual void UpdateFile() = 0;
  virtual bool SectionExists(const String& section);
  virtual bool ValueExists(const String& section, const String& ident);

 private:
  String FFileName;
};

// Writes are kept in memory, shared by every TIniFile of the process on that file (from any
// thread, and under any name that leads to it through links), and written to the file by
// UpdateFile and when the writer is freed (a failure there goes to the application's exception
// handler, as a destructor cannot raise): through a temporary file flushed to the disc, so a
// failed or cut-off write leaves the old file whole, under an advisory lock, applied to the
// file as it is then (another program's changes stay), to the target of a link, keeping the
// file's mode and the bytes and line ends of every line no write touched. The first write
// raises EIniFileException "Unable to write to %s" when the file is read-only or its folder
// cannot take the file; a save refused for a reason the system's text would not tell (a lock
// another program held too long, a link another user made in a shared folder) adds ": " and the
// reason. Reads see this process's pending writes, else the file as its last save left it (read
// under the lock a save in place holds); what is not a regular file raises EFOpenError.
// Values are trimmed and lose surrounding quotes. Byte-order marks are honoured; a file
// without one is read as UTF-8 when it is valid UTF-8, else in the system ANSI code page with
// each line that is valid UTF-8 read as UTF-8. Untouched lines keep their bytes; a line a write
// makes takes the file's encoding, or UTF-8 where the code page cannot hold it.
class TIniFile : public TCustomIniFile {
 public:
  using TCustomIniFile::TCustomIniFile;
  ~TIniFile() override;

  String ReadString(const String& section, const String& ident, const String& fallback) override;
  void WriteString(const String& sectionName, const String& identName, const String& value) override;
  void ReadSection(const String& section, TStrings& strings) override;
  void ReadSectionValues(const String& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  void UpdateFile() override;

 private:
  // The document the writes go to, made (and the folder checked) at the first write.
  TIniDocument& Pending();
  // The pending document of this file, else the file read now.
  std::shared_ptr<const TIniDocument> Current() const;

  std::shared_ptr<TIniDocument> FPending;
  int FUncaught = std::uncaught_exceptions();
  // The file as last read, read again only once it changed.
  mutable std::shared_ptr<const TIniDocument> FRead;
};