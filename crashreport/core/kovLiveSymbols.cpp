/*
 * Turns code addresses of the running process into module and function names, and a function name
 * back into an address. An address is matched to a loaded segment through dl_iterate_phdr, then
 * looked up in the symbol table read from that module's file. Tables are sorted by start address
 * relative to the load bias and kept in a map that gTablesLock guards. The formatting functions
 * build on LiveSymbolOf: they resolve a frame to text first and lay out its line afterwards.
 */
#include "crashreport/core/kovLiveSymbols.h"

#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "crashreport/core/kovReportSections.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

struct TSymbolEntry {
  uint64_t start = 0, size = 0;  // relative to the module's load bias
  std::string name;
};
using TSymbolTable = std::vector<TSymbolEntry>;

struct TModuleHit {
  uint64_t address = 0;
  std::string path;
  uint64_t bias = 0;
  bool found = false;
};

int FindModule(dl_phdr_info* info, size_t, void* data) {
  TModuleHit& hit = *static_cast<TModuleHit*>(data);
  const uint64_t address = hit.address;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uint64_t start = info->dlpi_addr + segment.p_vaddr;
    if (address >= start && address < start + segment.p_memsz) {
      // The loader gives the program itself an empty name, so its file is reached through /proc.
      hit.path = info->dlpi_name && info->dlpi_name[0] ? info->dlpi_name : "/proc/self/exe";
      hit.bias = info->dlpi_addr;
      hit.found = true;
      // A nonzero result ends dl_iterate_phdr's walk.
      return 1;
    }
  }
  return 0;
}

bool ReadAt(int file, uint64_t offset, void* destination, size_t count) {
  // A short read counts as a failure, so callers do not use a partly filled buffer.
  return pread(file, destination, count, off_t(offset)) == ssize_t(count);
}

void ReadSymbols(int file, const ElfW(Shdr) & symbols, const ElfW(Shdr) & strings, TSymbolTable& table) {
  // The entries are read straight into an array of ElfW(Sym), so the file's entry size must match;
  // string tables above 256 MiB are refused before anything is allocated.
  if (symbols.sh_entsize != sizeof(ElfW(Sym)) || strings.sh_size > (256u << 20)) return;
  std::vector<ElfW(Sym)> entries(symbols.sh_size / sizeof(ElfW(Sym)));
  // The extra zero byte ends the last name even when the file's table does not.
  std::vector<char> names(strings.sh_size + 1, 0);
  if (!ReadAt(file, symbols.sh_offset, entries.data(), entries.size() * sizeof(ElfW(Sym))) ||
      !ReadAt(file, strings.sh_offset, names.data(), strings.sh_size))
    return;
  // Keeps functions with a nonzero value, which leaves out imported ones that are undefined here,
  // and only names that start inside the string table.
  for (const ElfW(Sym) & entry : entries)
    if (ELF64_ST_TYPE(entry.st_info) == STT_FUNC && entry.st_value && entry.st_name < strings.sh_size)
      table.push_back({entry.st_value, entry.st_size, names.data() + entry.st_name});
}

// The full symbol table of an ELF file, else its dynamic one.
TSymbolTable LoadSymbolTable(const std::string& path) {
  TSymbolTable table;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return table;
  ElfW(Ehdr) header{};
  if (ReadAt(file, 0, &header, sizeof header) && std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
      header.e_shentsize == sizeof(ElfW(Shdr)) && header.e_shnum < 4096) {
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (ReadAt(file, header.e_shoff, sections.data(), sections.size() * sizeof(ElfW(Shdr)))) {
      // The dynamic table is read only when the full one gave no functions, so the two are not
      // mixed.
      for (uint32_t wanted : {uint32_t(SHT_SYMTAB), uint32_t(SHT_DYNSYM)}) {
        for (const ElfW(Shdr) & section : sections)
          if (section.sh_type == wanted && section.sh_link < sections.size())
            ReadSymbols(file, section, sections[section.sh_link], table);
        if (!table.empty()) break;
      }
    }
  }
  close(file);
  // FindSymbol's binary search needs this order.
  std::sort(table.begin(), table.end(), [](const TSymbolEntry& a, const TSymbolEntry& b) { return a.start < b.start; });
  return table;
}

std::mutex gTablesLock;

const TSymbolTable& TableOf(const std::string& path) {
  // The caller must hold gTablesLock. Map nodes do not move, so a returned reference stays valid
  // as other modules are added. A file that could not be read is remembered as an empty table and
  // not tried again.
  static auto* tables = new std::map<std::string, TSymbolTable>;  // lives to the process's end
  auto found = tables->find(path);
  if (found == tables->end()) found = tables->emplace(path, LoadSymbolTable(path)).first;
  return found->second;
}

const TSymbolEntry* FindSymbol(const TSymbolTable& table, uint64_t relative) {
  auto after = std::upper_bound(table.begin(), table.end(), relative,
                                [](uint64_t value, const TSymbolEntry& e) { return value < e.start; });
  // Walks back from the last symbol starting at or before the address. A symbol of size 0 covers
  // only its own start and is stepped over: with 0x100 of size 0x40 and 0x120 of size 0, address
  // 0x130 misses the second and falls in the first, which ends at 0x140.
  while (after != table.begin()) {
    --after;
    if (relative < after->start + std::max<uint64_t>(after->size, 1)) return &*after;
    if (after->size != 0) return nullptr;  // the nearest sized symbol ends before the address
  }
  return nullptr;
}

String Demangled(const std::string& name) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free. A name it does not accept,
  // such as a plain C one, is kept as it stands.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return Utf8ToWideStr(status == 0 && plain ? plain.get() : name.c_str());
}

String FileName(const std::string& path) {
  if (path == "/proc/self/exe") {
    char target[4096] = {};
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    // readlink writes no terminating zero, so the length bounds the text. The link's target then
    // goes through the same cut to its last part.
    if (length > 0) return FileName(std::string(target, size_t(length)));
  }
  const String wide = Utf8ToWideStr(path.c_str());
  return wide.substr(wide.rfind(u'/') + 1);
}

// The procedure's own name: what stands between the last "::" and the parameter list.
std::string ProcedureName(const String& demangledName) {
  // Cutting at the parenthesis first keeps colons in parameter types out of the search:
  // "Unit::Procedure(int)" gives "Unit::Procedure", then "Procedure".
  const String head = demangledName.substr(0, demangledName.find(u'('));
  const size_t colon = head.rfind(u':');
  return WideStrToUtf8(colon == String::npos ? head : head.substr(colon + 1));
}

// The program itself: the first object the loader lists.
int FindProgram(dl_phdr_info* info, size_t, void* data) {
  static_cast<TModuleHit*>(data)->bias = info->dlpi_addr;
  static_cast<TModuleHit*>(data)->found = true;
  return 1;
}

}  // namespace

uint64_t LiveProcedureAddress(const String& demangledName) {
  const std::string key = ProcedureName(demangledName);
  // An empty key would be found in every symbol name and cause the whole table to be demangled.
  if (key.empty()) return 0;
  TModuleHit program;
  dl_iterate_phdr(FindProgram, &program);
  if (!program.found) return 0;
  std::lock_guard lock(gTablesLock);
  for (const TSymbolEntry& entry : TableOf("/proc/self/exe")) {
    // Only names that hold the procedure's own name are demangled.
    if (entry.name.find(key) != std::string::npos && Demangled(entry.name) == demangledName) {
      return program.bias + entry.start;
    }
  }
  return 0;
}

bool LiveSymbolOf(uint64_t address, TLiveSymbol& symbol) {
  TModuleHit hit;
  hit.address = address;
  dl_iterate_phdr(FindModule, &hit);
  if (!hit.found) return false;
  symbol.module = FileName(hit.path);
  symbol.moduleBase = hit.bias;
  // Held to the end of the function, since the entry points into a shared table.
  std::lock_guard lock(gTablesLock);
  // Table addresses are relative: with a bias of 0x5000, address 0x5110 is looked up as 0x110.
  // Without a match the call still succeeds, with the module filled in and the function fields
  // untouched.
  if (const TSymbolEntry* entry = FindSymbol(TableOf(hit.path), address - hit.bias)) {
    symbol.function = Demangled(entry->name);
    symbol.functionStart = hit.bias + entry->start;
  }
  return true;
}

namespace {

// What a frame's line shows: the offset in its function ("" when no function is
// known), the module ("???" when none) and the function.
struct TFrameText {
  String offset, module, function;
};

TFrameText FrameTextOf(const TLiveFrame& frame) {
  TLiveSymbol symbol;
  // Only the lookup steps back by one; the offset below is counted from the address itself. A
  // return address 0x1010 in a function starting at 0x1000 is looked up as 0x100f and shown with
  // offset 10.
  const bool found = LiveSymbolOf(frame.afterCall ? frame.address - 1 : frame.address, symbol);
  TFrameText text;
  text.module = found ? symbol.module : String(u"???");
  if (found && !symbol.function.empty()) {
    text.offset = Utf8ToWideStr(FmtHexInt64A(frame.address - symbol.functionStart)).substr(1);
    text.function = symbol.function;
  }
  return text;
}

// The widths the columns of a stack's lines share.
struct TColumnWidths {
  size_t address = 0, offset = 1, module = 0;
};

String LineOf(const TLiveFrame& frame, const TFrameText& text, bool relAddr, const TColumnWidths& widths) {
  String line = PadTextW(FormatReportAddr(frame.address), int32_t(widths.address), u'0') + u" ";
  if (relAddr)
    line += u"+" + PadTextW(text.offset.empty() ? String(u"0") : text.offset, int32_t(widths.offset), u'0') + u" ";
  // A line without a function ends with its module, so the module needs no padding.
  if (text.function.empty()) return line + text.module;
  return line + PadTextW(text.module, -int32_t(widths.module), u' ') + text.function;
}

}  // namespace

String FormatLiveStackAddr(const TLiveFrame& frame, bool relAddr) {
  return LineOf(frame, FrameTextOf(frame), relAddr, {});
}

String FormatLiveStackLines(const std::vector<TLiveFrame>& frames, bool relAddr) {
  std::vector<TFrameText> texts;
  TColumnWidths widths;
  for (const TLiveFrame& frame : frames) {
    // Frames are resolved once here; the second loop needs the widths of all of them before it can
    // write the first line.
    texts.push_back(FrameTextOf(frame));
    widths.address = std::max(widths.address, FormatReportAddr(frame.address).size());
    widths.offset = std::max(widths.offset, texts.back().offset.size());
    // The extra one is the space between the longest module name and its function.
    widths.module = std::max(widths.module, texts.back().module.size() + 1);
  }
  String lines;
  for (size_t i = 0; i < frames.size(); ++i)
    lines += (i ? u"\r\n" : u"") + LineOf(frames[i], texts[i], relAddr, widths);
  return lines;
}
