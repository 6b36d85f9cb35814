// Where a module's debug information comes from, in the order the sources
// are tried, and the cache of loaded information per module file.
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>

#include "crashreport/foundation/kovDisAsmHooks.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/rtl/FileUtils.h"
#include "crashreport/foundation/kovTools.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr uint32_t kDirDebug = 6;

struct TSectionHeader {
  uint32_t virtualAddress = 0, virtualSize = 0, characteristics = 0;
  bool code() const { return characteristics & pe::kScnCntCode; }
};

// Index counts from zero. An index past the section count or a header field that cannot be read
// gives no result.
std::optional<TSectionHeader> SectionOf(const TAddressSpace& space, uint32_t nt, uint32_t index) {
  const auto optionalSize = space.ReadU16(nt + pe::kOptionalHeaderSize);
  const auto count = space.ReadU16(nt + pe::kSectionCount);
  if (!optionalSize || !count || index >= *count) return std::nullopt;
  // The section table follows the optional header, whose size varies and is therefore taken from
  // the file header.
  const uint32_t at = nt + pe::kOptional + *optionalSize + index * pe::kSectionHeaderSize;
  const auto size = space.ReadU32(at + pe::kSectionVirtualSize);
  const auto rva = space.ReadU32(at + pe::kSectionVirtualAddress);
  const auto flags = space.ReadU32(at + pe::kSectionCharacteristics);
  if (!size || !rva || !flags) return std::nullopt;
  return TSectionHeader{*rva, *size, *flags};
}

// Built on first use, so it is ready even for a caller that runs before the static objects of
// other units.
std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}

// The file name inside the map finds the entry. The file time and the load address tell whether it
// is still current.
struct TCacheEntry {
  uint32_t dosTime;
  uint32_t module;
  TMapFileRef mapFile;
};

std::vector<TCacheEntry>& Cache() {
  static auto* cache = new std::vector<TCacheEntry>;  // never destroyed: faults after main use it
  return *cache;
}

// Zero means that no library module was set. GetMapFileOf uses this module when it is asked about
// address 0.
uint32_t gLibraryModule = 0;
int gUnitInitCount = 0;

}  // namespace

std::optional<AnsiString> ReadWholeFile(const String& fileName) {
  std::ifstream in(StringToUtf8(fileName), std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty string, which callers can tell from the missing result for a file
  // that cannot be opened.
  AnsiString data{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return data;
}

String FileBaseName(const String& fileName) {
  const size_t dot = fileName.rfind(u'.');
  const size_t separator = fileName.find_last_of(u"\\/");
  // A dot before the last separator belongs to a folder: "app.d/tool" stays whole, while
  // "app.d/tool.exe" loses ".exe".
  if (dot == String::npos || (separator != String::npos && dot < separator)) return fileName;
  return fileName.substr(0, dot);
}

// Zero stands for a missing file and for years before 1980, which the format cannot hold. The date
// is in the upper half, so two results compare in order of time, in steps of two seconds.
uint32_t FileDosDateTime(const String& fileName) {
  struct stat info {};
  if (stat(StringToUtf8(fileName).c_str(), &info) != 0) return 0;
  struct tm local {};
  localtime_r(&info.st_mtime, &local);
  if (local.tm_year < 80) return 0;
  const uint32_t date = uint32_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  const uint32_t time = uint32_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return date << 16 | time;
}

// FProcess must not be null. If no headers are found, the ranges stay as they were.
void TMapFileBuilder::ReadModuleRange() {
  const uint32_t module = FMap.FHInstance;
  const uint32_t nt = LocateNtHeaders(*FProcess, module);
  if (nt == 0) return;
  const auto first = SectionOf(*FProcess, nt, 0);
  if (first && first->code()) {
    FMap.FBaseOfCode = module + first->virtualAddress;
    FMap.FTopOfCode = FMap.FBaseOfCode + first->virtualSize;
    const auto second = SectionOf(*FProcess, nt, 1);
    if (second && second->code()) {
      // With code sections at 0x1000 and 0x5000, the second 0x200 long, the top is module + 0x5200
      // and the distance 0x4000. The TD32 reader uses that distance to shift lines of the second
      // section.
      FMap.FTopOfCode = module + second->virtualAddress + second->virtualSize;
      FMap.FSecondCodeDistance = second->virtualAddress - first->virtualAddress;
    }
  } else {
    // If the first section holds no code, the totals of the optional header serve instead. A field
    // that cannot be read counts as zero.
    FMap.FBaseOfCode = module + FProcess->ReadU32(nt + pe::kBaseOfCode).value_or(0);
    FMap.FTopOfCode = FMap.FBaseOfCode + FProcess->ReadU32(nt + pe::kSizeOfCode).value_or(0);
  }
  FMap.FBaseOfData = module + FProcess->ReadU32(nt + pe::kBaseOfData).value_or(0);
  FMap.FTopOfData = FMap.FBaseOfData + FProcess->ReadU32(nt + pe::kSizeOfInitializedData).value_or(0) +
                    FProcess->ReadU32(nt + pe::kSizeOfUninitializedData).value_or(0);
}

// Tries the module's own resource, then "FB0A" data, then the files beside the module and last the
// older "FB09" data. With onlyAcceptKovFile just the resource and the ".kov" file remain.
void TMapFileBuilder::LoadModule(bool onlyAcceptKovFile) {
  const bool loaded = FProcess && FMap.FHInstance != 0 && LocateNtHeaders(*FProcess, FMap.FHInstance) != 0;
  // Comes first because the readers add the base of code to the addresses they store.
  if (loaded) ReadModuleRange();
  bool found = loaded && ImportPacked(ReadResourceBytes(*FProcess, FMap.FHInstance, u"KOV", u"EXCEPT"), false);
  if (!found && !onlyAcceptKovFile) found = ReadTd32Source(false);
  if (!found) found = ReadSiblingFiles(onlyAcceptKovFile);
  if (!found && !onlyAcceptKovFile) found = ReadTd32Source(true);
  FMap.FValid = found;
  SortLines();
}

// A ".pdb" beside the module needs the platform's debug-help library, which
// this system does not have: that source is never found.
bool TMapFileBuilder::ReadSiblingFiles(bool minimalOnly) {
  const String base = FileBaseName(FMap.FMapFileName);
  if (!minimalOnly) {
    if (const auto map = ReadWholeFile(base + u".map"); map && ReadTextMap(*map)) return true;
  }
  // Passing minimalOnly as the nested flag stops the recursion: ImportPacked calls this method
  // with true, and the read it starts here does not search again.
  if (const auto kov = ReadWholeFile(base + u".kov"); kov && ImportPacked(*kov, minimalOnly)) return true;
  if (minimalOnly) return false;
  const auto jdbg = ReadWholeFile(base + u".jdbg");
  return jdbg && ReadJdbg(*jdbg);
}

TMapFile::TMapFile(const TTargetProcess* process, bool valid, const AnsiString& streamBuf, const String& moduleFileName,
                   uint32_t hInstance, bool codeOnly, bool onlyAcceptKovFile)
    : FCodeOnly(codeOnly), FHInstance(hInstance), FModuleFileName(moduleFileName), FMapFileName(moduleFileName) {
  // Gives an object that stays invalid, which GetMapFileOf returns in place of a null pointer.
  if (!valid) return;
  TMapFileBuilder builder(*this, process);
  // A given buffer is the one source used. If it cannot be read, nothing else is tried.
  if (!streamBuf.empty()) {
    if (process && hInstance != 0 && LocateNtHeaders(*process, hInstance) != 0) builder.ReadModuleRange();
    FValid = builder.ImportPacked(streamBuf, false);
    builder.SortLines();
    return;
  }
  builder.LoadModule(onlyAcceptKovFile);
}

void SetKovLibraryModule(uint32_t handle) { gLibraryModule = handle; }
uint32_t KovLibraryModule() { return gLibraryModule; }

TMapFileRef GetMapFileOf(const TTargetProcess& process, uint32_t address) {
  const auto invalid = [] {
    return std::make_shared<const TMapFile>(nullptr, false, AnsiString(), String(), 0, false, false);
  };
  if (address == 0) address = gLibraryModule;
  TMemoryBasicInfo info;
  // The address may lie anywhere inside the module, since the allocation base of its memory
  // identifies the module.
  if (address == 0 || !process.Query(address, info) || info.State != MEM_COMMIT || info.AllocationBase == 0)
    return invalid();
  const TModuleEntry* module = process.Module(info.AllocationBase);
  if (!module || module->FileName.empty()) return invalid();
  const uint32_t dosTime = FileDosDateTime(module->FileName);
  // Held while loading too, so that two threads do not load the same module twice. The mutex is
  // not recursive: nothing called during loading may come back here on the same thread.
  std::lock_guard<std::mutex> guard(CacheLock());
  auto& cache = Cache();
  for (size_t i = 0; i < cache.size(); ++i) {
    if (!EqualsNoCaseW(cache[i].mapFile->ModuleFileName(), module->FileName)) continue;
    // The same file with another time or load address is stale, because the map holds absolute
    // addresses.
    if (cache[i].dosTime == dosTime && cache[i].module == info.AllocationBase) return cache[i].mapFile;
    // Whoever still holds the replaced object keeps it alive.
    cache[i] = cache.back();
    // The last entry fills the gap, as order does not matter here. The loop must end now, since
    // the list has changed and a file has at most one entry.
    cache.pop_back();
    break;
  }
  auto loaded = std::make_shared<const TMapFile>(&process, true, AnsiString(), module->FileName, info.AllocationBase,
                                                 true, false);
  // A failure is not cached, so the next call for this module tries again.
  if (!loaded->IsValid()) return invalid();
  // Without a file on disk nothing tells a changed module apart: not cached.
  if (dosTime != 0) cache.push_back({dosTime, info.AllocationBase, loaded});
  return loaded;
}

void FreeMapFileCache() {
  std::lock_guard<std::mutex> guard(CacheLock());
  // Maps that callers still hold live on until they let go of them.
  Cache().clear();
}

// The results are cleared first, so on failure they are empty or zero. Either a public or a
// segment is enough for success, and the part not found stays empty.
bool DebugInfoOf(const TTargetProcess& process, uint32_t address, String& moduleName, String& unitName, int32_t& line,
                 uint32_t& publicAddress, String& publicName) {
  moduleName.clear();
  unitName.clear();
  publicName.clear();
  line = 0;
  publicAddress = 0;
  const TMapFileRef map = GetMapFileOf(process, address);
  if (!map->IsValid()) return false;
  const TMfPublic pub = map->FindPublic(address);
  const TMfSegment segment = map->FindSegment(true, address);
  if (!pub.IsValid && !segment.IsValid) return false;
  moduleName = map->ModuleFileName();
  unitName = segment.Unit_;
  line = std::max(map->FindLine(address), 0);
  publicAddress = pub.Address;
  publicName = pub.Name;
  return true;
}

void DebugProcName(const TTargetProcess& process, uint32_t address, String& name) {
  name.clear();
  const TMapFileRef map = GetMapFileOf(process, address);
  if (!map->IsValid()) return;
  const TMfPublic pub = map->FindPublic(address);
  // A name is given just for the exact start of a public. An address inside a procedure leaves it
  // empty.
  if (!pub.IsValid || pub.Address != address) return;
  const TMfSegment segment = map->FindSegment(pub.Code, address);
  name = segment.IsValid && !segment.Unit_.empty() ? segment.Unit_ + u"." + pub.Name : pub.Name;
  // Made-up names of minimal information such as "segment%2.public%5" mean nothing without their
  // module, so its file name is added.
  if (name.find(u'%') != String::npos) name += u" (" + ExtractFileName(map->ModuleFileName()) + u")";
}

void DebugLineNumber(const TTargetProcess& process, uint32_t address, int32_t& line, uint32_t& rangeBegin,
                     uint32_t& rangeEnd) {
  // The caller passes the results of its last call back in. While the address stays in that range
  // no lookup is needed, but a line of 0 is looked up again.
  if (address == 0 || (line != 0 && rangeBegin <= address && address < rangeEnd)) return;
  const TMapFileRef map = GetMapFileOf(process, address);
  if (!map->IsValid()) return;
  line = std::max(map->FindLine(address, rangeEnd), 0);
  // The range starts at the address asked for, not at the start of the line, so a lower address in
  // the same line is looked up again.
  rangeBegin = address;
}

void InitMapFileUnit() {
  // Calls are counted and the first one sets the hooks. Each call needs a matching
  // DoneMapFileUnit.
  if (gUnitInitCount++ > 0) return;
  ProcNameHook = DebugProcName;
  LineNumberHook = DebugLineNumber;
}

void DoneMapFileUnit() {
  if (--gUnitInitCount > 0) return;
  // The hooks go before the cache, so that a later disassembly does not fill it again.
  ProcNameHook = nullptr;
  LineNumberHook = nullptr;
  FreeMapFileCache();
}
