#pragma once
// System routines of the crash library: the operating-system description,
// memory readability, tick arithmetic, method stubs, and the module image
// routines (headers, exports, names, resources) over the analysed process.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "crashreport/foundation/kovProcess.h"
#include "crashreport/foundation/kovTypes.h"
#include "platform/classes/ResourceTypes.h"
#include "platform/rtl/RtlTypes.h"

enum TOsEnum : uint8_t {
  osNone,
  osWin95,
  osWin95osr2,
  osWin98,
  osWin98se,
  osWinME,
  osWin9xNew,
  osWinNtOld,
  osWinNt4,
  osWin2k,
  osWinXP,
  osWin2003,
  osWinVista,
  osWin2008,
  osWin7,
  osWin2008r2,
  osWin8,
  osWin2012,
  osWin81,
  osWin2012r2,
  osWin10,
  osWin2016,
  osWinNtNew
};

const char16_t* OsEnumText(TOsEnum value);

struct TOS {
  uint32_t major = 0, minor = 0, build = 0;
  String spStr;
  bool win9x = false;
  TOsEnum win9xEnum = osNone;
  bool winNt = false;
  TOsEnum winNtEnum = osNone;
  TOsEnum Enum = osNone;
  bool x64 = false;
  uint32_t spNo = 0;
  String description;
};

// What the system reports about itself, as the version and metric calls give it.
struct TOsFacts {
  uint32_t platformId = 2;  // 1: the 9x family, 2: NT
  uint32_t major = 10, minor = 0, build = 19045;
  String csdVersion;
  bool extendedRecord = true;  // the extended version record was filled
  uint16_t servicePackMajor = 0;
  uint8_t productType = 1;  // 1: workstation
  bool nativeX64 = true;
  bool serverR2 = false, tabletPc = false, starter = false, mediaCenter = false;
};

// The live system's facts: an NT workstation of version 10.0, 64-bit.
TOsFacts LiveOsFacts();
TOS DescribeOs(const TOsFacts& facts);
// The process-wide description, computed once from the live facts.
void QueryOsInfo(TOS& os);

// The 9x family's free resources; this system answers as NT does: 0.
uint32_t FreeSystemResources9x(uint32_t kind);

// A KovException with the fallback text, whatever the system exception.
std::unique_ptr<KovException> FallbackExceptObject(uint32_t exceptionCode);
// Installs FallbackExceptObject when no object procedure is installed yet.
void InstallFallbackExceptClass();

// What the file system answers for a path: the name found and its short
// (8.3) alternate, empty when it has none. Without a finder nothing is found.
struct TFoundName {
  String longName;
  String shortName;
};
using TFindFileName = std::function<std::optional<TFoundName>(const String& path)>;
void SetFindFileNameHook(TFindFileName finder);

// The path with its components in short or long form; wildcards are never
// looked up, and a path without a root comes back unchanged.
String ShortPathOfW(const String& path);
String LongPathOfW(const String& path);
AnsiString ShortPathOfA(const AnsiString& path);
AnsiString LongPathOfA(const AnsiString& path);

// Milliseconds since a tick count; unsigned 32-bit arithmetic across a wrap.
uint32_t TicksElapsed(uint32_t start, uint32_t now);

// False only for committed, readable, non-guard memory holding the whole range.
bool IsMemUnreadable(const TAddressSpace& space, uint32_t address, uint32_t size);

// The 17 bytes of a method stub placed at stubAddress: pop the return
// address, push the object, push the return address back, jump through the
// cell at offset 13 that holds the method address. Callbacks in this build
// are closures; the bytes are kept for code that looks at such stubs.
std::array<uint8_t, 17> MethodStubBytes(uint32_t object, uint32_t method, uint32_t stubAddress);

// Module images.
bool ModuleOfAddress(const TTargetProcess& process, uint32_t address, uint32_t& module, String& fileName);
uint32_t LocateNtHeaders(const TAddressSpace& space, uint32_t imageBase);
uint32_t LocateDataDirectory(const TAddressSpace& space, uint32_t imageBase, uint32_t index);
uint32_t LocateExportDirectory(const TAddressSpace& space, uint32_t imageBase);
// Follows forwarders into other loaded modules; a chain deeper than a few
// steps (a cycle) gives 0.
uint32_t ResolveExportRva(const TTargetProcess& process, uint32_t imageBase, uint32_t rva);
// For a file image: the offset of a relative address, from the section table.
uint32_t RvaToFileOffset(const TBytes& file, uint32_t ntHeaders, uint32_t rva);
uint32_t FindExportAddress(const TTargetProcess& process, uint32_t module, const AnsiString& name, bool readFromFile);
uint32_t ExportByOrdinal(const TTargetProcess& process, uint32_t module, uint32_t ordinal);
AnsiString ExportNameOfA(const TTargetProcess& process, uint32_t module, uint32_t address, bool demangle);
String ExportNameOfW(const TTargetProcess& process, uint32_t module, uint32_t address, bool demangle);
bool DemangleNameA(AnsiString& name, AnsiString& unitName);
bool DemangleNameW(String& name, String& unitName);

// A resource type or name: a number, or a text compared ignoring case.
struct TResName {
  TResName(uint16_t id) : Id(id) {}
  TResName(String name) : Name(std::move(name)) {}
  TResName(const char16_t* name) : Name(name) {}
  uint16_t Id = 0;
  String Name;
};

// The version text of a PE file: the fixed file version as "a.b.c.d", else
// the trimmed "FileVersion" string of the first translation; "" on any failure.
String ReadFileVersionText(const String& fileName);
AnsiString ReadFileVersionTextA(const String& fileName);
// The same for the bytes of a version resource.
String VersionTextOfResource(const AnsiString& resource);

// The raw bytes of the resource (first language), or "" when it is missing.
AnsiString ReadResourceBytes(const TTargetProcess& process, uint32_t module, const TResName& type,
                             const TResName& name);
