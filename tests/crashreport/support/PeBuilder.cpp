/*
 * Lays out a PE32 image in memory from recorded code, exports and resources. The setters just
 * store what they are given; Build then derives addresses, assembles the sections and fills the
 * headers around them. A section's address depends on the sizes before it: exports follow the
 * page-rounded code, and resources follow the page-rounded exports. Nothing is cached, so the
 * setters can be called in any order, but an address asked for early moves if the code later grows
 * past a page. Ordinals follow the order in which exports were added.
 */
#include "tests/crashreport/support/PeBuilder.h"

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t kFileAlign = 0x200;
constexpr uint32_t kHeadersSize = 0x400;
constexpr uint32_t kNt = 0x40;

// Works for any nonzero align, not just powers of two. A multiple stays as it is, 0 included;
// 0x201 with align 0x200 gives 0x400.
uint32_t AlignUp(uint32_t value, uint32_t align) { return (value + align - 1) / align * align; }

// Writes the low bytes of value, least significant first, so 0x14C in two bytes becomes 4C 01.
// Writing past the end grows the buffer with zeros in between, which lets the same function patch
// and append.
void Put(TBytes& out, size_t at, uint32_t value, int bytes) {
  if (out.size() < at + size_t(bytes)) out.resize(at + size_t(bytes));
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

void Append(TBytes& out, uint32_t value, int bytes) { Put(out, out.size(), value, bytes); }

// Named entries come before numbered ones, the order a resource directory requires. Equal names
// compare false both ways, and ResourceSection relies on that to detect equality.
bool NameBefore(const TResName& a, const TResName& b) {
  if (a.Name.empty() != b.Name.empty()) return !a.Name.empty();
  return a.Name.empty() ? a.Id < b.Id : a.Name < b.Name;
}

}  // namespace

TPeBuilder::TPeBuilder(uint32_t imageBase, std::string dllName) : FImageBase(imageBase), FDllName(std::move(dllName)) {}

TPeBuilder& TPeBuilder::Code(TBytes code) {
  FCode = std::move(code);
  return *this;
}
TPeBuilder& TPeBuilder::OrdinalBase(uint32_t base) {
  FOrdinalBase = base;
  return *this;
}
TPeBuilder& TPeBuilder::Export(std::string name, uint32_t codeOffset) {
  FExports.push_back({std::move(name), "", codeOffset});
  return *this;
}
// The empty name keeps the export out of the name table, so it can be found by ordinal alone.
TPeBuilder& TPeBuilder::UnnamedExport(uint32_t codeOffset) { return Export("", codeOffset); }
TPeBuilder& TPeBuilder::Forward(std::string name, std::string target) {
  // The offset 0 is never used: a non-empty forwarder makes ExportSection store the address of the
  // target string instead.
  FExports.push_back({std::move(name), std::move(target), 0});
  return *this;
}
TPeBuilder& TPeBuilder::Resource(TResName type, TResName name, std::string data) {
  FResources.push_back({std::move(type), std::move(name), std::move(data)});
  return *this;
}

// The default one-byte code fills one page, which puts the exports at 0x2000.
uint32_t TPeBuilder::ExportRva() const { return kCodeRva + AlignUp(uint32_t(FCode.size()), 0x1000); }
// Builds the whole export section just to measure it. This can't recurse, because ExportSection
// needs no address beyond its own.
uint32_t TPeBuilder::ResourceRva() const { return ExportRva() + AlignUp(uint32_t(ExportSection().size()), 0x1000); }
// The function table directly follows the 40-byte export directory; this must match the value of
// functions in ExportSection.
uint32_t TPeBuilder::FunctionTableRva() const { return ExportRva() + 40; }

// The directory and its three tables are sized first, and strings are appended behind them, so
// table offsets stay fixed while the section grows.
TBytes TPeBuilder::ExportSection() const {
  const uint32_t rva = ExportRva();
  const uint32_t count = uint32_t(FExports.size());
  std::vector<size_t> named;
  for (size_t i = 0; i < FExports.size(); ++i)
    if (!FExports[i].name.empty()) named.push_back(i);
  // Loaders search the name table by bisection, so it must be sorted. Indexes are sorted rather
  // than the exports, which leaves the ordinals untouched.
  std::sort(named.begin(), named.end(), [&](size_t a, size_t b) { return FExports[a].name < FExports[b].name; });
  // With three exports, two of them named, the tables start at 40, 52 and 60, and the strings at
  // 64.
  const uint32_t functions = 40, names = functions + 4 * count, ordinals = names + 4 * uint32_t(named.size());
  TBytes out(ordinals + 2 * named.size(), 0);
  auto addString = [&out](const std::string& text) {
    const uint32_t at = uint32_t(out.size());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return at;
  };
  Put(out, 12, rva + addString(FDllName), 4);
  Put(out, 16, FOrdinalBase, 4);
  Put(out, 20, count, 4);
  Put(out, 24, uint32_t(named.size()), 4);
  Put(out, 28, rva + functions, 4);
  Put(out, 32, rva + names, 4);
  Put(out, 36, rva + ordinals, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const TExport& e = FExports[i];
    // A loader recognises a forwarder by its address lying inside the export directory's range, so
    // the string has to be in this section.
    const uint32_t target = e.forwarder.empty() ? kCodeRva + e.codeOffset : rva + addString(e.forwarder);
    Put(out, functions + 4 * i, target, 4);
  }
  for (size_t k = 0; k < named.size(); ++k) {
    Put(out, names + 4 * k, rva + addString(FExports[named[k]].name), 4);
    // Holds the index into the function table without the ordinal base: with base 5, the export at
    // index 2 has ordinal 7 but is stored as 2.
    Put(out, ordinals + 2 * k, uint32_t(named[k]), 2);
  }
  return out;
}

// Writes the three-level tree of type, name and language. Offsets inside the tree count from the
// start of the section; just the data addresses are relative to the image.
TBytes TPeBuilder::ResourceSection() const {
  const uint32_t rva = ResourceRva();
  std::vector<const TResource*> sorted;
  for (const TResource& r : FResources) sorted.push_back(&r);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TResource* a, const TResource* b) { return NameBefore(a->type, b->type); });
  // Directories first, then data entries, names and data, patched as they are placed.
  TBytes out;
  // Both lists keep offsets into out, not pointers, because out reallocates as it grows. They hold
  // the fields whose targets have no place yet.
  std::vector<std::pair<size_t, const TResName*>> namePatches;
  std::vector<std::pair<size_t, const TResource*>> dataPatches;
  auto directory = [&](uint32_t named, uint32_t ids) {
    const size_t at = out.size();
    // A directory has 16 header bytes and 8 per entry, so one named and two numbered entries take
    // 40 bytes.
    out.resize(at + 16 + 8 * (named + ids), 0);
    Put(out, at + 12, named, 2);
    Put(out, at + 14, ids, 2);
    return at;
  };
  auto entryName = [&](size_t entry, const TResName& n) {
    if (n.Name.empty()) Put(out, entry, n.Id, 4);
    else namePatches.push_back({entry, &n});
  };
  std::vector<std::vector<const TResource*>> groups;
  for (const TResource* r : sorted) {
    // The list is sorted by type, so equal types are neighbours and comparing with the last group
    // is enough.
    const bool sameType =
        !groups.empty() && !NameBefore(groups.back()[0]->type, r->type) && !NameBefore(r->type, groups.back()[0]->type);
    if (sameType) groups.back().push_back(r);
    else groups.push_back({r});
  }
  auto countNamed = [](auto begin, auto end, auto field) {
    return uint32_t(std::count_if(begin, end, [&](const auto& x) { return !field(x).Name.empty(); }));
  };
  const uint32_t typesNamed =
      countNamed(groups.begin(), groups.end(), [](const auto& g) -> const TResName& { return g[0]->type; });
  const size_t root = directory(typesNamed, uint32_t(groups.size()) - typesNamed);
  for (size_t t = 0; t < groups.size(); ++t) {
    auto& group = groups[t];
    // Resources with the same type and name aren't merged; they keep the order they were added in
    // and get an entry each.
    std::stable_sort(group.begin(), group.end(),
                     [](const TResource* a, const TResource* b) { return NameBefore(a->name, b->name); });
    entryName(root + 16 + 8 * t, group[0]->type);
    const uint32_t namesNamed =
        countNamed(group.begin(), group.end(), [](const auto& r) -> const TResName& { return r->name; });
    const size_t names = directory(namesNamed, uint32_t(group.size()) - namesNamed);
    // The high bit marks the offset as leading to another directory rather than to a data entry.
    Put(out, root + 16 + 8 * t + 4, 0x80000000u | uint32_t(names), 4);
    for (size_t n = 0; n < group.size(); ++n) {
      entryName(names + 16 + 8 * n, group[n]->name);
      const size_t languages = directory(0, 1);
      Put(out, names + 16 + 8 * n + 4, 0x80000000u | uint32_t(languages), 4);
      Put(out, languages + 16, 0x409, 4);
      dataPatches.push_back({languages + 16 + 4, group[n]});
    }
  }
  for (auto& [slot, resource] : dataPatches) {
    const size_t entry = out.size();
    out.resize(entry + 16, 0);
    // Without the high bit, this offset ends the tree at a data entry.
    Put(out, slot, uint32_t(entry), 4);
    Put(out, entry + 4, uint32_t(resource->data.size()), 4);
    slot = entry;  // the data entry now waits for its data's address
  }
  for (auto& [entry, name] : namePatches) {
    const size_t at = out.size();
    // A name is a 16-bit length followed by UTF-16 units without a terminator: "AB" becomes 02 00
    // 41 00 42 00.
    Append(out, uint32_t(name->Name.size()), 2);
    for (char16_t c : name->Name) Append(out, c, 2);
    Put(out, entry, 0x80000000u | uint32_t(at), 4);
  }
  for (auto& [entry, resource] : dataPatches) {
    // Names may end on an offset that is a multiple of two but not of four, so the data is aligned
    // again.
    out.resize(AlignUp(uint32_t(out.size()), 4), 0);
    Put(out, entry, rva + uint32_t(out.size()), 4);
    out.insert(out.end(), resource->data.begin(), resource->data.end());
  }
  return out;
}

TBytes TPeBuilder::Build() const {
  struct TSection {
    const char* name;
    uint32_t rva, characteristics;
    TBytes data;
  };
  // The order matters: the directory entries below take exports from index 1 and resources from
  // index 2.
  std::vector<TSection> sections{{".text", kCodeRva, 0x60000020, FCode},
                                 {".edata", ExportRva(), 0x40000040, ExportSection()}};
  if (!FResources.empty()) sections.push_back({".rsrc", ResourceRva(), 0x40000040, ResourceSection()});
  TBytes file(kHeadersSize, 0);
  Put(file, 0, 0x5A4D, 2);
  Put(file, 0x3C, kNt, 4);
  Put(file, kNt, 0x4550, 4);
  Put(file, kNt + 4, 0x14C, 2);
  Put(file, kNt + 6, uint32_t(sections.size()), 2);
  Put(file, kNt + 20, 224, 2);
  Put(file, kNt + 22, 0x2102, 2);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const uint32_t opt = kNt + 24;
  Put(file, opt, 0x10B, 2);
  Put(file, opt + 4, AlignUp(uint32_t(FCode.size()), kFileAlign), 4);
  Put(file, opt + 20, kCodeRva, 4);
  Put(file, opt + 24, ExportRva(), 4);
  Put(file, opt + 28, FImageBase, 4);
  Put(file, opt + 32, 0x1000, 4);
  Put(file, opt + 36, kFileAlign, 4);
  Put(file, opt + 60, kHeadersSize, 4);
  Put(file, opt + 92, 16, 4);
  // The data directories start at offset 96 with 8 bytes per entry, address then size. Exports are
  // entry 0 and resources entry 2, hence the extra 16 below.
  Put(file, opt + 96, ExportRva(), 4);
  Put(file, opt + 100, uint32_t(sections[1].data.size()), 4);
  if (sections.size() > 2) {
    Put(file, opt + 96 + 16, ResourceRva(), 4);
    Put(file, opt + 100 + 16, uint32_t(sections[2].data.size()), 4);
  }
  uint32_t imageEnd = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    const TSection& s = sections[i];
    // With three sections the headers end at 0x1B0, well inside kHeadersSize.
    const uint32_t header = opt + 224 + 40 * uint32_t(i);
    const uint32_t raw = uint32_t(file.size());
    // An empty section counts as one byte, so it still gets a block in the file and a page in
    // memory.
    const uint32_t size = std::max<uint32_t>(uint32_t(s.data.size()), 1);
    std::copy(s.name, s.name + std::char_traits<char>::length(s.name), file.begin() + header);
    Put(file, header + 8, size, 4);
    Put(file, header + 12, s.rva, 4);
    Put(file, header + 16, AlignUp(size, kFileAlign), 4);
    Put(file, header + 20, raw, 4);
    Put(file, header + 36, s.characteristics, 4);
    file.insert(file.end(), s.data.begin(), s.data.end());
    // Padding keeps the file size a multiple of kFileAlign, so the next section's raw offset is
    // aligned too.
    file.resize(raw + AlignUp(size, kFileAlign), 0);
    imageEnd = std::max(imageEnd, AlignUp(s.rva + size, 0x1000));
  }
  // Written last, because the image size is known once the sections have been placed.
  Put(file, opt + 56, imageEnd, 4);
  return file;
}
