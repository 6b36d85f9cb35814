#pragma once
// Writes the debug-information formats the crash library reads, from one
// description of units, publics and lines (offsets from the base of code),
// and gives tests a scratch folder for a module and its sibling files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/RtlTypes.h"

struct TDebugFixture {
  struct TUnit {
    std::string name;  // as the linker knows it, e.g. "Alpha.pas"
    uint32_t start, length;
  };
  struct TPublic {
    std::string name;  // "Class.Method" names are stored in two parts where a format can
    uint32_t offset;
  };
  struct TLine {
    int32_t line;
    uint32_t offset;
  };
  std::vector<TUnit> units;
  std::vector<TPublic> publics;
  std::vector<TLine> lines;
  uint32_t entryPoint = 0;
  uint32_t dataLength = 0x100;  // one data segment, without units
};

AnsiString WriteTextMap(const TDebugFixture& fixture);
AnsiString WriteTd32(const TDebugFixture& fixture, bool newVersion = true);
// With a valid checksum the last dword is chosen so that the sum works out.
AnsiString WriteJdbg(const TDebugFixture& fixture, bool checksumValid = true);

// A settings resource ("TKOVEXCEPT") holding only the MinDebugInfo setting.
AnsiString WriteMinDebugInfoSettings(const AnsiString& fingerprint);

// A fresh folder below the temporary folder, removed with the object.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  String Path(const std::string& name) const;
  void Write(const std::string& name, const AnsiString& bytes) const;
  void Write(const std::string& name, const TBytes& bytes) const;
  // Moves the file's modification time by the given seconds.
  void Touch(const std::string& name, int64_t secondsFromNow) const;

 private:
  std::string FDir;
};
