// Module images: headers, data directories, exports and export names.
#include <optional>

#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"

namespace {

// Forwarder chains longer than this are taken as cycles.
constexpr int kMaxForwarderDepth = 8;
// Ordinals are 16-bit: a table that claims more entries is damaged.
constexpr uint32_t kMaxExports = 0x10000;

// A module's export directory as read from memory, with addresses relative to the module base.
// imageSize and resourceRva come from elsewhere in the headers and help EntryFromFile tell whether
// the file matches the loaded image. ReadExportTables fills the fields by position, so their order
// must match its return statement.
struct TExportTables {
  uint32_t dirRva = 0, dirSize = 0, ordinalBase = 0, functionCount = 0, nameCount = 0;
  uint32_t functionsRva = 0, namesRva = 0, ordinalsRva = 0, imageSize = 0, resourceRva = 0;
};

// Gives the address of the directory entry, not its content, or 0 when the magic cannot be read.
// An entry is a relative address and a size, four bytes each, hence the step of 8.
uint32_t DataDirectoryEntry(const TAddressSpace& space, uint32_t nt, uint32_t index) {
  const auto magic = space.ReadU16(nt + pe::kMagic);
  if (!magic) return 0;
  return nt + (*magic == pe::kMagicPe32Plus ? pe::kDataDirectory64 : pe::kDataDirectory32) + index * 8;
}

std::optional<TExportTables> ReadExportTables(const TAddressSpace& space, uint32_t base) {
  const uint32_t nt = LocateNtHeaders(space, base);
  if (nt == 0) return std::nullopt;
  TExportTables t;
  const uint32_t exportEntry = DataDirectoryEntry(space, nt, pe::kDirExport);
  const auto dirRva = space.ReadU32(exportEntry);
  const auto dirSize = space.ReadU32(exportEntry + 4);
  const auto resourceRva = space.ReadU32(DataDirectoryEntry(space, nt, pe::kDirResource));
  const auto imageSize = space.ReadU32(nt + pe::kSizeOfImage);
  // A module without exports has a zero directory address and stops here. A resource address of 0
  // is accepted, since a module may have no resources.
  if (!dirRva || *dirRva == 0 || !dirSize || !resourceRva || !imageSize) return std::nullopt;
  const uint32_t dir = base + *dirRva;
  const auto ordinalBase = space.ReadU32(dir + pe::kExpBase);
  const auto functionCount = space.ReadU32(dir + pe::kExpNumberOfFunctions);
  const auto nameCount = space.ReadU32(dir + pe::kExpNumberOfNames);
  const auto functions = space.ReadU32(dir + pe::kExpAddressOfFunctions);
  const auto names = space.ReadU32(dir + pe::kExpAddressOfNames);
  const auto ordinals = space.ReadU32(dir + pe::kExpAddressOfNameOrdinals);
  // The cap on both counts bounds the loops in FindNameIndex and ExportName when the directory is
  // damaged.
  if (!ordinalBase || !functionCount || !nameCount || !functions || !names || !ordinals ||
      *functionCount > kMaxExports || *nameCount > kMaxExports)
    return std::nullopt;
  return TExportTables{*dirRva,    *dirSize, *ordinalBase, *functionCount, *nameCount,
                       *functions, *names,   *ordinals,    *imageSize,     *resourceRva};
}

// The function-table index of a named export.
std::optional<uint32_t> FindNameIndex(const TAddressSpace& space, uint32_t base, const TExportTables& t,
                                      const AnsiString& name) {
  // Names are compared exactly, in table order. Position i in the name table belongs to position i
  // in the table of 16-bit ordinals, whose entry is a function-table index without the ordinal
  // base.
  for (uint32_t i = 0; i < t.nameCount; ++i) {
    const auto nameRva = space.ReadU32(base + t.namesRva + i * 4);
    if (!nameRva) return std::nullopt;
    const auto candidate = space.ReadAnsiZ(base + *nameRva);
    if (!candidate || *candidate != name) continue;
    const auto ordinal = space.ReadU16(base + t.ordinalsRva + i * 2);
    if (!ordinal || *ordinal >= t.functionCount) return std::nullopt;
    return *ordinal;
  }
  return std::nullopt;
}

// The counterpart of LocateNtHeaders for file bytes. 0 can stand for failure because the DOS magic
// occupies offset 0, so the NT signature cannot.
uint32_t FileNtHeaders(const TBytes& file) {
  const auto mz = BufU16(file, 0);
  const auto lfanew = BufU32(file, pe::kLfanewOffset);
  if (!mz || *mz != pe::kDosMagic || !lfanew) return 0;
  const auto signature = BufU32(file, *lfanew);
  return signature && *signature == pe::kNtSignature ? *lfanew : 0;
}

// Returns the stored relative address itself, unlike DataDirectoryEntry. The sums are 64-bit so
// that a large header offset does not wrap.
uint32_t FileDataDirectoryRva(const TBytes& file, uint32_t nt, uint32_t index) {
  const auto magic = BufU16(file, uint64_t(nt) + pe::kMagic);
  if (!magic) return 0;
  const uint64_t at =
      uint64_t(nt) + (*magic == pe::kMagicPe32Plus ? pe::kDataDirectory64 : pe::kDataDirectory32) + index * 8;
  return BufU32(file, at).value_or(0);
}

// The unpatched function-table entry from the module's file, when the file
// matches the loaded image; otherwise the in-memory candidate.
uint32_t EntryFromFile(const TTargetProcess& process, uint32_t module, const TExportTables& t, uint32_t index,
                       uint32_t candidate) {
  const TModuleEntry* entry = process.Module(module);
  if (!entry || entry->FileImage.empty()) return candidate;
  const TBytes& file = entry->FileImage;
  const uint32_t nt = FileNtHeaders(file);
  if (nt == 0) return candidate;
  const uint64_t dir = RvaToFileOffset(file, nt, t.dirRva);
  const auto names = BufU32(file, dir + pe::kExpAddressOfNames);
  const auto functions = BufU32(file, dir + pe::kExpAddressOfFunctions);
  const auto imageSize = BufU32(file, uint64_t(nt) + pe::kSizeOfImage);
  const uint32_t resourceRva = FileDataDirectoryRva(file, nt, pe::kDirResource);
  // These values must all agree before the file's entry is used; in a different build of the
  // module the same index could belong to another function.
  if (!names || *names != t.namesRva || !functions || *functions != t.functionsRva || !imageSize ||
      *imageSize != t.imageSize || resourceRva != t.resourceRva)
    return candidate;
  const uint64_t slot = uint64_t(RvaToFileOffset(file, nt, t.functionsRva)) + uint64_t(index) * 4;
  return BufU32(file, slot).value_or(candidate);
}

uint32_t FindExport(const TTargetProcess& process, uint32_t module, const AnsiString& name, bool readFromFile,
                    int depth);

// An address inside the export directory is not code but the text of a forwarder such as
// "NTDLL.RtlAllocateHeap": module before the dot, export behind it. This method and FindExport
// call each other until an address outside the directory is reached.
uint32_t ResolveRva(const TTargetProcess& process, uint32_t base, uint32_t rva, int depth) {
  const auto t = ReadExportTables(process, base);
  const bool forwarder = t && rva >= t->dirRva && uint64_t(rva) < uint64_t(t->dirRva) + t->dirSize;
  if (!forwarder) return base + rva;
  // depth counts the forwarders followed so far, so eight are followed and a ninth gives 0.
  if (depth >= kMaxForwarderDepth) return 0;
  const auto text = process.ReadAnsiZ(base + rva, 512);
  if (!text) return 0;
  const size_t dot = text->find('.');
  if (dot == AnsiString::npos) return 0;
  const uint32_t target = process.GetModuleHandle(Ansi1252ToWide(text->substr(0, dot)));
  if (target == 0 || target == base) return 0;
  return FindExport(process, target, text->substr(dot + 1), false, depth + 1);
}

uint32_t FindExport(const TTargetProcess& process, uint32_t module, const AnsiString& name, bool readFromFile,
                    int depth) {
  if (module == 0) return 0;
  const auto t = ReadExportTables(process, module);
  if (!t) return 0;
  const auto index = FindNameIndex(process, module, *t, name);
  if (!index) return 0;
  const auto entry = process.ReadU32(module + t->functionsRva + *index * 4);
  if (!entry) return 0;
  uint32_t candidate = *entry;
  // An entry at or beyond the image size cannot point into this module, so the file is consulted
  // even without readFromFile. The candidate comes back when the file is of no help.
  if (readFromFile || candidate >= t->imageSize) candidate = EntryFromFile(process, module, *t, *index, candidate);
  return ResolveRva(process, module, candidate, depth);
}

// Searches in reverse: first the function-table index whose address equals the given one exactly,
// then the first name that refers to this index. An address past the start of a function finds
// nothing.
AnsiString ExportName(const TTargetProcess& process, uint32_t module, uint32_t address) {
  const auto t = ReadExportTables(process, module);
  if (!t) return AnsiString();
  std::optional<uint32_t> index;
  for (uint32_t i = 0; i < t->functionCount && !index; ++i) {
    const auto entry = process.ReadU32(module + t->functionsRva + i * 4);
    if (!entry) return AnsiString();
    if (module + *entry == address) index = i;
  }
  if (!index) return AnsiString();
  for (uint32_t j = 0; j < t->nameCount; ++j) {
    const auto ordinal = process.ReadU16(module + t->ordinalsRva + j * 2);
    if (!ordinal) break;
    if (*ordinal != *index) continue;
    const auto nameRva = process.ReadU32(module + t->namesRva + j * 4);
    const auto name = nameRva ? process.ReadAnsiZ(module + *nameRva) : std::nullopt;
    return name.value_or(AnsiString());
  }
  // An export without a name is given by its public ordinal: index 4 with a base of 1 gives "#5".
  return "#" + FmtDecCardA(*index + t->ordinalBase);
}

// These overloads give both string types the same method names, so that Demangle can be written
// once.
bool ReplaceEvery(AnsiString& s, const AnsiString& a, const AnsiString& b) { return ReplaceEveryA(s, a, b); }
bool ReplaceEvery(String& s, const String& a, const String& b) { return ReplaceEveryW(s, a, b); }
void TrimBlanks(AnsiString& s) { TrimBlanksA(s); }
void TrimBlanks(String& s) { TrimBlanksW(s); }

// Makes a mangled name readable in place and splits off the unit: "@System@TObject@$bctr$qqrv"
// gives unit "System" and name "TObject.Create". False means there is no leading "@"; "::" has
// become "." even then.
template <class S>
bool Demangle(S& name, S& unit) {
  unit.clear();
  const S colons{':', ':'}, dot{'.'};
  ReplaceEvery(name, colons, dot);
  if (name.empty() || name[0] != '@') return false;
  S suffix;
  if (name.size() > 1 && name[1] == '%') {
    // Searches from the end for the last "%@", which closes the part opened by "@%". The text
    // behind it is kept as suffix, because the cut at "$" below can remove it.
    for (size_t pos = name.size() - 1; pos >= 3; --pos)
      if (name[pos - 1] == '%' && name[pos] == '@') {
        suffix = dot + name.substr(pos + 1);
        break;
      }
  }
  // start and i are 1-based, so 3 means index 2 and the character right after the leading "@" is
  // not examined.
  size_t start = 3;
  if (name.size() > 6 && name[1] == '_' && name[2] == '$') {
    const size_t dollar = name.find('$', 4);
    // In a name beginning with "@_$" that "$" belongs to the prefix. Scanning resumes at the "@"
    // behind the next "$", so that neither of them cuts the name.
    if (dollar != S::npos && dollar + 1 < name.size() && name[dollar + 1] == '@') start = dollar + 2;
  }
  bool dollarMark = false, destructor = false;
  for (size_t i = start; i <= name.size(); ++i) {
    // The first "$" ends the readable part. What follows may hold further "@" that are no
    // separators, so the loop stops. In "$bdtr" the character two places on is 'd', which marks a
    // destructor.
    if (name[i - 1] == '$') {
      destructor = i + 1 < name.size() && name[i + 1] == 'd';
      name.erase(i - 1);
      name += suffix;
      dollarMark = true;
      break;
    }
    if (name[i - 1] == '@') {
      name[i - 1] = '.';
      // The first separator ends the unit: in "@System@TObject@" it stands at i = 8, and the six
      // characters from index 1 are taken.
      if (unit.empty()) unit = name.substr(1, i - 2);
    }
  }
  if (!unit.empty()) {
    // The 2 covers the leading "@" and the dot behind the unit. With both gone, dollarMark is
    // cleared, or the erase below would take the first character of the name itself.
    if (unit.size() + 2 < name.size()) {
      name.erase(0, unit.size() + 2);
      dollarMark = false;
    } else {
      unit.clear();
    }
  }
  if (dollarMark && !name.empty()) name.erase(0, 1);
  if (!name.empty() && name[0] == '%') name.erase(0, 1);
  // A leading dot is left over from a doubled "@": "@System@@LStrClr$qqrv" ends as "@LStrClr".
  if (!name.empty() && name[0] == '.') name[0] = '@';
  // Constructors and destructors have no text between the last "@" and the "$", so the name ends
  // in a dot and the word is supplied here.
  if (!name.empty() && name.back() == '.') {
    const char* word = destructor ? "Destroy" : "Create";
    name.append(word, word + std::char_traits<char>::length(word));
  }
  TrimBlanks(name);
  if (!name.empty() && name.back() == '.') name += '?';
  return true;
}

}  // namespace

bool ModuleOfAddress(const TTargetProcess& process, uint32_t address, uint32_t& module, String& fileName) {
  TMemoryBasicInfo info;
  // The regions of a loaded module share its image base as allocation base, so address may lie
  // anywhere in the module. module and fileName are left alone on failure.
  if (!process.Query(address, info) || info.State != MEM_COMMIT || info.AllocationBase == 0) return false;
  const TModuleEntry* entry = process.Module(info.AllocationBase);
  if (!entry || entry->FileName.empty()) return false;
  module = info.AllocationBase;
  fileName = entry->FileName.substr(0, 260);
  return true;
}

uint32_t LocateNtHeaders(const TAddressSpace& space, uint32_t imageBase) {
  if (IsMemUnreadable(space, imageBase, 2)) return 0;
  const auto mz = space.ReadU16(imageBase);
  const auto lfanew = space.ReadU32(imageBase + pe::kLfanewOffset);
  if (!mz || *mz != pe::kDosMagic || !lfanew) return 0;
  // Added in 64 bits, so a damaged offset that would wrap past 4 GB is rejected instead of being
  // read at a low address.
  const uint64_t nt = uint64_t(imageBase) + *lfanew;
  if (nt > UINT32_MAX) return 0;
  const auto signature = space.ReadU32(uint32_t(nt));
  return signature && *signature == pe::kNtSignature ? uint32_t(nt) : 0;
}

uint32_t LocateDataDirectory(const TAddressSpace& space, uint32_t imageBase, uint32_t index) {
  const uint32_t nt = LocateNtHeaders(space, imageBase);
  if (nt == 0 || index >= 16) return 0;
  const auto rva = space.ReadU32(DataDirectoryEntry(space, nt, index));
  return rva && *rva != 0 ? imageBase + *rva : 0;
}

uint32_t LocateExportDirectory(const TAddressSpace& space, uint32_t imageBase) {
  return LocateDataDirectory(space, imageBase, pe::kDirExport);
}

uint32_t ResolveExportRva(const TTargetProcess& process, uint32_t imageBase, uint32_t rva) {
  return ResolveRva(process, imageBase, rva, 0);
}

uint32_t RvaToFileOffset(const TBytes& file, uint32_t ntHeaders, uint32_t rva) {
  const auto count = BufU16(file, uint64_t(ntHeaders) + pe::kSectionCount);
  const auto magic = BufU16(file, uint64_t(ntHeaders) + pe::kMagic);
  if (!count || !magic) return rva;
  const uint64_t table = uint64_t(ntHeaders) + pe::kOptional +
                         (*magic == pe::kMagicPe32Plus ? pe::kStandardOptional64 : pe::kStandardOptional32);
  auto sectionField = [&](uint32_t i, uint32_t field) {
    return BufU32(file, table + uint64_t(i) * pe::kSectionHeaderSize + field);
  };
  // Expects sections in ascending order of virtual address and takes the one that starts at or
  // below rva while the next starts above it or does not exist. With a section at 0x2000 stored at
  // 0x600, 0x2010 gives 0x610. An address before the first section comes back unchanged.
  for (uint32_t i = 0; i < *count; ++i) {
    const auto va = sectionField(i, pe::kSectionVirtualAddress);
    const auto raw = sectionField(i, pe::kSectionRawPointer);
    if (!va || !raw) return rva;
    if (*va > rva) continue;
    const auto nextVa = i + 1 < *count ? sectionField(i + 1, pe::kSectionVirtualAddress) : std::optional<uint32_t>();
    if (i + 1 == *count || (nextVa && *nextVa > rva)) return rva - *va + *raw;
  }
  return rva;
}

uint32_t FindExportAddress(const TTargetProcess& process, uint32_t module, const AnsiString& name, bool readFromFile) {
  return FindExport(process, module, name, readFromFile, 0);
}

uint32_t ExportByOrdinal(const TTargetProcess& process, uint32_t module, uint32_t ordinal) {
  const auto t = ReadExportTables(process, module);
  if (!t) return 0;
  // Below the base the unsigned difference wraps, which is why the next line also tests the
  // ordinal directly. Ordinal 5 with a base of 1 is index 4.
  const uint32_t index = ordinal - t->ordinalBase;
  if (ordinal < t->ordinalBase || index >= t->functionCount) return 0;
  const auto entry = process.ReadU32(module + t->functionsRva + index * 4);
  // A zero entry marks an unused ordinal within the range.
  return entry && *entry != 0 ? ResolveExportRva(process, module, *entry) : 0;
}

AnsiString ExportNameOfA(const TTargetProcess& process, uint32_t module, uint32_t address, bool demangle) {
  AnsiString name = ExportName(process, module, address);
  // Demangling works on a copy, because it can alter the text even when it returns false and the
  // raw name is the result.
  AnsiString unit, demangled = name;
  if (demangle && !name.empty() && DemangleNameA(demangled, unit)) return unit + "." + demangled;
  return name;
}

String ExportNameOfW(const TTargetProcess& process, uint32_t module, uint32_t address, bool demangle) {
  String name = Ansi1252ToWide(ExportName(process, module, address));
  String unit, demangled = name;
  if (demangle && !name.empty() && DemangleNameW(demangled, unit)) return unit + u"." + demangled;
  return name;
}

bool DemangleNameA(AnsiString& name, AnsiString& unitName) { return Demangle(name, unitName); }
bool DemangleNameW(String& name, String& unitName) { return Demangle(name, unitName); }
