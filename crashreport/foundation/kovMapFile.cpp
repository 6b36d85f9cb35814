// The tables of a module's debug information: the rules by which entries
// are added, merged and tidied, and the lookups by address and by name.
#include "crashreport/foundation/kovMapFile.h"

#include <algorithm>

#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"

namespace {

// The end is exclusive and computed in 64 bits, since start plus length can pass the 32-bit limit
// and would wrap to a small address.
uint64_t SegmentEnd(const TMfSegment& s) { return uint64_t(s.StartAddress) + s.Length; }

// Code sorts before data, then by start; at one start the longer segment comes first. FindSegment
// and TidySegments both rely on this order.
bool SegmentBefore(const TMfSegment& a, const TMfSegment& b) {
  if (a.Code != b.Code) return a.Code;
  if (a.StartAddress != b.StartAddress) return a.StartAddress < b.StartAddress;
  return a.Length > b.Length;
}

// Other extensions such as .cpp stay in the unit name, which is why the FindPublic lookup by name
// retries with them.
String WithoutSourceExt(String unit) {
  const String ext = FileExtPartW(unit);
  if (EqualsNoCaseW(ext, u".pas") || EqualsNoCaseW(ext, u".dpr")) unit.erase(unit.size() - ext.size());
  return unit;
}

// Names the compiler makes up for its own tables ("@$x?$...").
bool IsGeneratedName(const String& name) {
  return name.size() >= 6 && name[0] == u'@' && name[1] == u'$' && name[2] == u'x' && name[4] == u'$';
}

bool HasPrefixDotNoCase(const String& name, const String& unit) {
  // The strict size test comes first because it keeps the read at name[unit.size()] inside the
  // name.
  return !unit.empty() && unit.size() < name.size() && name[unit.size()] == u'.' &&
         EqualsNoCaseW(name.substr(0, unit.size()), unit);
}

}  // namespace

void TMapFileBuilder::AddSegment(bool code, String unit, uint32_t length, uint32_t start, bool addBase, bool sorted,
                                 bool merge) {
  if (!code && FMap.FCodeOnly) return;
  unit = WithoutSourceExt(std::move(unit));
  if (addBase) start += Base(code);
  int32_t& last = FMap.FSLastAdded[code ? 1 : 0];
  // Merging looks at just the last segment added of the same kind and tolerates a gap of two
  // bytes. With a previous segment at 0x100 of length 0x10, a piece of the same unit at 0x112 of
  // length 8 gives one segment of length 0x1A.
  if (merge && last >= 0 && size_t(last) < FMap.FSItems.size()) {
    TMfSegment& previous = FMap.FSItems[size_t(last)];
    if (previous.Unit_ == unit && start >= previous.StartAddress && uint64_t(start) <= SegmentEnd(previous) + 2) {
      const uint64_t end = std::max(SegmentEnd(previous), uint64_t(start) + length);
      previous.Length = uint32_t(std::min<uint64_t>(end - previous.StartAddress, UINT32_MAX));
      return;
    }
  }
  TMfSegment segment{true, code, start, length, std::move(unit), false};
  auto at = FMap.FSItems.end();
  // The binary search needs a list already in SegmentBefore order; without sorted the segment is
  // appended and SortSegments has to follow.
  if (sorted) at = std::upper_bound(FMap.FSItems.begin(), FMap.FSItems.end(), segment, SegmentBefore);
  at = FMap.FSItems.insert(at, std::move(segment));
  last = int32_t(at - FMap.FSItems.begin());
}

// Grows the last added segment towards a public beyond its end, then opens a one-byte segment if
// the public lay in no segment and names another unit.
void TMapFileBuilder::ExtendToPublic(bool code, const String& unit, uint32_t address, bool contained) {
  const int32_t last = FMap.FSLastAdded[code ? 1 : 0];
  if (last < 0 || size_t(last) >= FMap.FSItems.size()) return;
  TMfSegment& segment = FMap.FSItems[size_t(last)];
  if (SegmentEnd(segment) < address) {
    uint64_t limit = address;
    const size_t next = size_t(last) + 1;
    // Growth stops at the next segment of the same kind. From 0x100 with length 0x10, a public at
    // 0x180 and a neighbour at 0x150 give length 0x50.
    if (next < FMap.FSItems.size() && FMap.FSItems[next].Code == code)
      limit = std::min<uint64_t>(limit, FMap.FSItems[next].StartAddress);
    if (limit > SegmentEnd(segment)) segment.Length = uint32_t(limit - segment.StartAddress);
  }
  if (!contained && !unit.empty() && segment.Unit_ != unit) AddSegment(code, unit, 1, address, false, true, true);
}

// Splits the unit off the name and stores the rest relative to the segment found at the address.
// That lookup is a binary search, so the segments must be in order by now.
void TMapFileBuilder::AddPublic(bool code, String name, bool createSegment, uint32_t start) {
  if (!code && FMap.FCodeOnly) return;
  if (IsGeneratedName(name)) return;
  String unit;
  DemangleNameW(name, unit);
  if (BeginsWithW(u"@@", name)) name.erase(0, 2);
  start += Base(code);
  const TMfSegment segment = FMap.FindSegment(code, start);
  if (segment.IsValid) {
    if (unit.empty() && HasPrefixDotNoCase(name, segment.Unit_)) {
      unit = name.substr(0, segment.Unit_.size());
      name.erase(0, unit.size() + 1);
    }
    if (name == segment.Unit_) name = u"initialization";
    // A public whose unit differs from its segment keeps the unit in its name, less a shared
    // prefix: unit "Vcl.Forms" and name "Foo" in segment "Vcl" become "Forms.Foo".
    if (!unit.empty() && !EqualsNoCaseW(unit, segment.Unit_)) {
      name = unit + u"." + name;
      if (HasPrefixDotNoCase(name, segment.Unit_)) name.erase(0, segment.Unit_.size() + 1);
    }
  }
  if (createSegment) ExtendToPublic(code, unit, start, segment.IsValid);
  FMap.FPItems.push_back({true, code, std::move(name), start});
}

void TMapFileBuilder::AddLine(int32_t line, uint32_t address, bool ascending) {
  // With ascending, the first line given for an address wins and later entries that step back are
  // dropped, so the table stays sorted without SortLines.
  if (ascending && !FMap.FLItems.empty() && address <= FMap.FLItems.back().Address) return;
  FMap.FLItems.push_back({line, address});
}

void TMapFileBuilder::SortSegments() {
  std::stable_sort(FMap.FSItems.begin(), FMap.FSItems.end(), SegmentBefore);
  // Sorting moves the entries, so the remembered indexes no longer fit; the next segment added
  // starts afresh instead of merging.
  FMap.FSLastAdded[0] = FMap.FSLastAdded[1] = -1;
}

void TMapFileBuilder::SortPublics() {
  std::stable_sort(FMap.FPItems.begin(), FMap.FPItems.end(),
                   [](const TMfPublic& a, const TMfPublic& b) { return a.Address < b.Address; });
}

void TMapFileBuilder::SortLines() {
  std::stable_sort(FMap.FLItems.begin(), FMap.FLItems.end(),
                   [](const TMfLine& a, const TMfLine& b) { return a.Address < b.Address; });
}

// Expects sorted segments. Without overlappingOnly, gaps are closed too: a segment at 0x100 of
// length 0x20 followed by another unit at 0x140 gets length 0x40.
void TMapFileBuilder::TidySegments(bool overlappingOnly) {
  auto& items = FMap.FSItems;
  for (size_t i = 0; i + 1 < items.size();) {
    TMfSegment& first = items[i];
    const TMfSegment& second = items[i + 1];
    // Of two segments with one start the first goes, so after sorting the shorter one survives.
    // The index stays put after an erase because the new pair must be checked as well.
    if (first.Length == 0 || first.StartAddress == second.StartAddress) {
      items.erase(items.begin() + ptrdiff_t(i));
      continue;
    }
    if (first.Code == second.Code && (!overlappingOnly || SegmentEnd(first) >= second.StartAddress)) {
      if (EqualsNoCaseW(first.Unit_, second.Unit_)) {
        const uint64_t end = std::max(SegmentEnd(first), SegmentEnd(second));
        first.Length = uint32_t(end - first.StartAddress);
        items.erase(items.begin() + ptrdiff_t(i + 1));
        continue;
      }
      first.Length = second.StartAddress - first.StartAddress;
    }
    ++i;
  }
  FMap.FSLastAdded[0] = FMap.FSLastAdded[1] = -1;
}

void TMapFileBuilder::StretchLastSegment() {
  for (auto it = FMap.FSItems.rbegin(); it != FMap.FSItems.rend(); ++it)
    if (it->Code) {
      if (FMap.FTopOfCode > it->StartAddress) it->Length = FMap.FTopOfCode - it->StartAddress;
      return;
    }
}

TMfSegment TMapFile::FindSegment(bool code, uint32_t address) const {
  // Sorted code first, then by start: the last segment of the kind starting
  // at or below the address, and the longer ones before it at the same start.
  const auto key = [](const TMfSegment& s) { return std::pair(!s.Code, s.StartAddress); };
  auto it = std::upper_bound(FSItems.begin(), FSItems.end(), std::pair(!code, address),
                             [&](const std::pair<bool, uint32_t>& k, const TMfSegment& s) { return k < key(s); });
  // The nearest start need not cover the address: with 0x100 length 0x100 and 0x120 length 0x10,
  // address 0x150 is found one step further back. The walk gives up after 64 segments.
  for (int checked = 0; it != FSItems.begin() && checked < 64; ++checked) {
    const TMfSegment& s = *--it;
    if (s.Code != code) break;
    if (s.StartAddress <= address && address < SegmentEnd(s)) return s;
  }
  return TMfSegment();
}

TMfSegment TMapFile::FindSegment(int32_t index) const {
  return index >= 0 && size_t(index) < FSItems.size() ? FSItems[size_t(index)] : TMfSegment();
}

// Returns the last public at or below the address, however far away, from a list that SortPublics
// must have ordered. Beyond the last public, the top of code is the limit if known.
TMfPublic TMapFile::FindPublic(uint32_t address) const {
  auto it = std::upper_bound(FPItems.begin(), FPItems.end(), address,
                             [](uint32_t a, const TMfPublic& p) { return a < p.Address; });
  if (it == FPItems.begin()) return TMfPublic();
  const bool last = it == FPItems.end();
  if (last && FTopOfCode != 0 && address >= FTopOfCode) return TMfPublic();
  return *--it;
}

TMfPublic TMapFile::FindPublic(int32_t index) const {
  return index >= 0 && size_t(index) < FPItems.size() ? FPItems[size_t(index)] : TMfPublic();
}

uint32_t TMapFile::FindPublic(bool code, const String& unit_, const String& name, bool caseSensitive) const {
  for (const TMfSegment& s : FSItems) {
    if (s.Code != code || !EqualsNoCaseW(s.Unit_, unit_)) continue;
    for (const TMfPublic& p : FPItems)
      if (p.Code == code && p.Address >= s.StartAddress && p.Address <= SegmentEnd(s) &&
          (caseSensitive ? p.Name == name : EqualsNoCaseW(p.Name, name)))
        return p.Address;
  }
  // The retry names contain a dot, so the recursion ends after one level; a unit that already has
  // a dot is not retried.
  if (unit_.find(u'.') != String::npos) return 0;
  for (const char16_t* ext : {u".cpp", u".h", u".c"})
    if (const uint32_t found = FindPublic(code, unit_ + ext, name, caseSensitive)) return found;
  return 0;
}

// Searches code and data alike, ignoring case, and returns 0 when nothing matches.
uint32_t TMapFile::FindAddress(const String& segment, const String& public_) const {
  for (const TMfSegment& s : FSItems) {
    if (!EqualsNoCaseW(s.Unit_, segment)) continue;
    for (const TMfPublic& p : FPItems)
      if (p.Code == s.Code && p.Address >= s.StartAddress && p.Address < SegmentEnd(s) &&
          EqualsNoCaseW(p.Name, public_))
        return p.Address;
  }
  return 0;
}

int32_t TMapFile::FindLine(uint32_t address) const {
  uint32_t next = 0;
  return FindLine(address, next);
}

// Returns 0 for no known line and -1 when the unit has line numbers that are not loaded. next is
// the exclusive end of the line's range, or address + 1 if there is none.
int32_t TMapFile::FindLine(uint32_t address, uint32_t& next) const {
  next = address + 1;
  if (FLItems.empty()) return FindSegment(true, address).LineNumbers ? -1 : 0;
  auto it = std::upper_bound(FLItems.begin(), FLItems.end(), address,
                             [](uint32_t a, const TMfLine& l) { return a < l.Address; });
  if (it == FLItems.begin()) return 0;
  const bool last = it == FLItems.end();
  if (last && FTopOfCode != 0 && address >= FTopOfCode) return 0;
  const TMfLine& line = *(it - 1);
  const TMfSegment segment = FindSegment(true, address);
  // The line must begin in the segment of the address; otherwise a unit without lines would report
  // the last line of the unit before it. A line at 0x1F0 does not count for 0x210 in a segment
  // starting at 0x200.
  if (!segment.IsValid || line.Address < segment.StartAddress) return 0;
  next = last ? (FTopOfCode != 0 ? FTopOfCode : address + 1) : it->Address;
  return line.Line;
}
