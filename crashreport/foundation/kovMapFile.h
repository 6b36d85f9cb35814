#pragma once
// The debug information of one module of the analysed process: segments
// (units), publics and line numbers, read from the module's packed resource,
// TD32 data, a text map, a packed ".kov" file or a ".jdbg" file, with
// lookups by address and by name, and a cache per module file.
#include <cstdint>
#include <memory>
#include <vector>

#include "crashreport/foundation/kovProcess.h"
#include "platform/rtl/RtlTypes.h"

struct TMfSegment {
  bool IsValid = false;
  bool Code = false;
  uint32_t StartAddress = 0;
  uint32_t Length = 0;
  String Unit_;
  // The unit has line numbers that the loaded tables do not hold.
  bool LineNumbers = false;
};

struct TMfPublic {
  bool IsValid = false;
  bool Code = false;
  String Name;
  uint32_t Address = 0;
};

struct TMfLine {
  int32_t Line = 0;
  uint32_t Address = 0;
};

class TMapFile {
 public:
  // With valid false an empty invalid object; with a streamBuf only that
  // packed information is read; otherwise every source of the module is
  // tried. process may be null for a module file that is not loaded
  // (hInstance 0): addresses then stay relative to the base of code.
  TMapFile(const TTargetProcess* process, bool valid, const AnsiString& streamBuf, const String& moduleFileName,
           uint32_t hInstance, bool codeOnly, bool onlyAcceptKovFile);

  TMfSegment FindSegment(bool code, uint32_t address) const;
  TMfSegment FindSegment(int32_t index) const;
  TMfPublic FindPublic(uint32_t address) const;
  TMfPublic FindPublic(int32_t index) const;
  uint32_t FindPublic(bool code, const String& unit_, const String& name, bool caseSensitive) const;
  int32_t FindLine(uint32_t address) const;
  int32_t FindLine(uint32_t address, uint32_t& next) const;
  uint32_t FindAddress(const String& segment, const String& public_) const;

  // The packed data (version 3 when newFormat, else 2); empty when invalid.
  AnsiString Export(bool newFormat, bool minDebugInfoOnly, bool hideUglyItems);

  bool IsValid() const { return FValid; }
  const AnsiString& MinDebugInfo() const { return FMinDebugInfo; }
  uint32_t EntryPoint() const { return FEntryPoint; }
  uint32_t BaseOfCode() const { return FBaseOfCode; }
  uint32_t TopOfCode() const { return FTopOfCode; }
  const String& ModuleFileName() const { return FModuleFileName; }
  const String& MapFileName() const { return FMapFileName; }
  int32_t SegmentCount() const { return int32_t(FSItems.size()); }
  int32_t PublicCount() const { return int32_t(FPItems.size()); }
  int32_t LineCount() const { return int32_t(FLItems.size()); }
  const TMfLine& LineAt(int32_t index) const { return FLItems[size_t(index)]; }

 private:
  friend class TMapFileBuilder;

  bool FCodeOnly = false;
  std::vector<TMfSegment> FSItems;
  std::vector<TMfPublic> FPItems;
  std::vector<TMfLine> FLItems;
  uint32_t FEntryPoint = 0;
  uint32_t FBaseOfData = 0, FTopOfData = 0;
  uint32_t FHInstance = 0;
  bool FValid = false;
  uint32_t FBaseOfCode = 0, FTopOfCode = 0;
  String FModuleFileName;
  String FMapFileName;
  AnsiString FMinDebugInfo;
  int32_t FSLastAdded[2] = {-1, -1};
  // The distance between the first two code sections, for TD32 line numbers.
  uint32_t FSecondCodeDistance = 0;
};

// Shared ownership: a replaced cache entry stays alive while a caller holds it.
using TMapFileRef = std::shared_ptr<const TMapFile>;

// The debug information of the module that contains the address; an invalid
// empty object when there is none. 0 means the crash library's own module.
TMapFileRef GetMapFileOf(const TTargetProcess& process, uint32_t address);
// Empties the cache (the unit's finalization).
void FreeMapFileCache();

// The module carrying the crash library in the analysed process (0: none).
void SetKovLibraryModule(uint32_t handle);
uint32_t KovLibraryModule();

bool DebugInfoOf(const TTargetProcess& process, uint32_t address, String& moduleName, String& unitName, int32_t& line,
                 uint32_t& publicAddress, String& publicName);

// The two hook routines stored into ProcNameHook and LineNumberHook.
void DebugProcName(const TTargetProcess& process, uint32_t address, String& name);
void DebugLineNumber(const TTargetProcess& process, uint32_t address, int32_t& line, uint32_t& rangeBegin,
                     uint32_t& rangeEnd);
// Stores the two routines into the hooks; repeated calls are counted.
void InitMapFileUnit();
void DoneMapFileUnit();

// The packed debug-information format.
constexpr size_t kPackedMarkerLength = 14;
AnsiString BuildPackedInfoPassword(uint32_t payloadLength);
// "$0000abcd, $..., $...": length, date/time and CRC field of a packed block.
AnsiString PackedInfoFingerprint(const AnsiString& data);
// Reads packed data into the object; false when it is no packed
// information for it (wrong marker, version or fingerprint) or its payload
// cannot be unpacked.
bool ImportPackedInfo(const AnsiString& data, TMapFile& mapFile);
