// The linker's text map: segment list, detailed segments (units), publics,
// line numbers and the entry point. Columns count from the first non-blank
// character of a line, 1-based; numbers are hexadecimal.
#include <optional>

#include "crashreport/foundation/kovMapFileBuild.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// The start is first the address the list states; CloseSegmentList turns it into an offset from
// the code or data base and sets the code flag, so both are final once the segment section has
// been left.
struct TSegment {
  uint32_t seg = 0;
  uint32_t start = 0, size = 0;
  AnsiString name;
  bool code = false;
};

enum TSection { secNone, secSegments, secDetails, secPublics, secLines };

char At(const AnsiString& line, size_t column) {
  return column >= 1 && column <= line.size() ? line[column - 1] : '\0';
}

// Reads exactly count digits or fails; blanks among them are not skipped. Eight digits at most
// keep the value within 32 bits. For "0001:00000400", column 6 and count 8 give 0x400.
std::optional<uint32_t> Hex(const AnsiString& line, size_t column, size_t count) {
  if (column < 1 || column - 1 + count > line.size() || count == 0 || count > 8) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = line[column - 1 + i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | uint32_t(digit);
  }
  return value;
}

// Nine digits at most, so the largest value, 999999999, still fits a signed 32-bit number.
std::optional<int32_t> Decimal(const AnsiString& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Trailing blanks are ignored: "abc def " gives "def" with wordStart 4. A blank text leaves
// wordStart untouched, so callers set it beforehand.
AnsiString LastWord(const AnsiString& text, size_t& wordStart) {
  const size_t end = text.find_last_not_of(' ');
  if (end == AnsiString::npos) return AnsiString();
  const size_t blank = text.find_last_of(' ', end);
  wordStart = blank == AnsiString::npos ? 0 : blank + 1;
  return text.substr(wordStart, end + 1 - wordStart);
}

// A state machine fed one line at a time: a heading selects the section, and the section decides
// which method parses the lines after it. The segment list has to come first, because details,
// publics and line numbers look up their segment in FSegments and are dropped when it is missing
// there.
class TTextMapReader {
 public:
  explicit TTextMapReader(TMapFileBuilder& builder) : FBuilder(builder) {}

  void Line(AnsiString line) {
    const size_t first = line.find_first_not_of(" \t");
    line.erase(0, first == AnsiString::npos ? line.size() : first);
    if (StartsSection(line)) return;
    // A blank line right after a heading is skipped because no entry has been taken yet; the first
    // one after an entry ends the section.
    if (line.empty()) {
      if (FEntries > 0) Leave(secNone);
      return;
    }
    switch (FSection) {
      case secSegments: SegmentLine(line); break;
      case secDetails: DetailLine(line); break;
      case secPublics: PublicLine(line); break;
      case secLines: LineNumberLine(line); break;
      case secNone: EntryPointLine(line); break;
    }
  }

 private:
  bool StartsSection(const AnsiString& line) {
    TSection next = secNone;
    if (line.find("Start         Length     Name                   Class") != AnsiString::npos) next = secSegments;
    else if (line.find("Detailed map of segments") != AnsiString::npos) next = secDetails;
    else if (line.find("Publics by Value") != AnsiString::npos) next = secPublics;
    else if (line.rfind("Line numbers for ", 0) == 0 && line.find('(') != AnsiString::npos &&
             line.find(')') != AnsiString::npos)
      next = secLines;
    if (next == secNone) return false;
    Leave(next);
    return true;
  }

  void Leave(TSection next) {
    // Rebasing has to happen before the next section starts, since its lines add their offsets to
    // the rebased starts.
    if (FSection == secSegments) CloseSegmentList();
    FSection = next;
    FEntries = 0;
    FFirstLineOfBlock = true;
  }

  void SegmentLine(const AnsiString& line) {
    // Columns 1 to 4 hold the segment, 6 to 13 the start, 15 to 22 the size, 23 an H; the name is
    // taken from columns 25 to 47.
    if (line.size() <= 46 || At(line, 5) != ':' || At(line, 14) != ' ' || At(line, 23) != 'H') return;
    const auto seg = Hex(line, 1, 4), start = Hex(line, 6, 8), size = Hex(line, 15, 8);
    // Numbers must run 1, 2, 3 without a gap because Segment finds an entry by its number minus
    // one.
    if (!seg || !start || !size || *seg != FSegments.size() + 1) return;
    ++FEntries;
    FSegments.push_back({*seg, *start, *size, BlanksTrimmedA(line.substr(24, 23)), false});
  }

  void CloseSegmentList() {
    if (FSegments.empty()) return;
    // A segment that starts below the first one ends the usable list; it and those after it are
    // dropped, and lines that name them are then ignored.
    for (size_t i = 1; i < FSegments.size(); ++i)
      if (FSegments[i].start < FSegments[0].start) {
        FSegments.resize(i);
        break;
      }
    // Segments before the first one with "data" in its name are code, that one and the rest are
    // data. Starts 0x401000, 0x402000 and 0x403000 with the third named .data become 0, 0x1000 and
    // 0.
    size_t firstData = FSegments.size();
    for (size_t i = 0; i < FSegments.size(); ++i)
      if (SearchTextA("data", FSegments[i].name) > 0) {
        firstData = i;
        break;
      }
    const uint32_t dataBase = firstData < FSegments.size() ? FSegments[firstData].start : 0;
    const uint32_t codeBase = FSegments[0].start;
    for (size_t i = 0; i < FSegments.size(); ++i) {
      FSegments[i].code = i < firstData;
      FSegments[i].start -= FSegments[i].code ? codeBase : dataBase;
    }
  }

  const TSegment* Segment(uint32_t number) const {
    return number >= 1 && number <= FSegments.size() ? &FSegments[number - 1] : nullptr;
  }

  void DetailLine(const AnsiString& line) {
    if (line.size() <= 72 || At(line, 5) != ':' || At(line, 14) != ' ' || At(line, 23) != ' ' || At(line, 24) != 'C' ||
        At(line, 25) != '=')
      return;
    const auto seg = Hex(line, 1, 4), offset = Hex(line, 6, 8), length = Hex(line, 15, 8);
    const TSegment* segment = seg ? Segment(*seg) : nullptr;
    if (!segment || !offset || !length) return;
    size_t wordStart = 0;
    // Cuts off the last word, then keeps what follows the last '=', '\' or '|' as the unit: "...
    // M=SysUtils ACBP=A9" gives SysUtils.
    LastWord(line, wordStart);
    AnsiString rest = line.substr(0, wordStart);
    TrimBlanksA(rest);
    const size_t mark = rest.find_last_of("=\\|");
    const AnsiString unit = mark == AnsiString::npos ? rest : rest.substr(mark + 1);
    ++FEntries;
    FBuilder.AddSegment(segment->code, Ansi1252ToWide(unit), *length, segment->start + *offset, true, false, false);
    FDetailsAdded = true;
  }

  void PublicLine(AnsiString line) {
    // Units are sorted once, after the detail lines and ahead of the FindSegment lookup below; the
    // flag spares later publics the sort.
    if (FDetailsAdded) {
      FBuilder.SortSegments();
      FDetailsAdded = false;
    }
    if (line.size() <= 13 || At(line, 5) != ':') return;
    const auto seg = Hex(line, 1, 4), offset = Hex(line, 6, 8);
    const TSegment* segment = seg ? Segment(*seg) : nullptr;
    if (!segment || !offset) return;
    TrimBlanksA(line);
    // A trailing group in parentheses is dropped so that LastWord finds the name: "0001:00000010
    // Foo (x)" yields Foo.
    if (!line.empty() && line.back() == ')') {
      const size_t open = line.rfind('(');
      if (open != AnsiString::npos) line.erase(open);
    }
    size_t wordStart = 0;
    String name = Ansi1252ToWide(LastWord(line, wordStart));
    if (name.empty() || wordStart < 13) return;
    ++FEntries;
    const TMfSegment unit =
        FBuilder.Map().FindSegment(segment->code, FBuilder.Map().BaseOfCode() + segment->start + *offset);
    // The unit prefix is removed: SysUtils.Trim inside unit SysUtils becomes Trim.
    if (segment->code && unit.IsValid && !unit.Unit_.empty() && BeginsWithNoCaseW(unit.Unit_ + u".", name))
      name.erase(0, unit.Unit_.size() + 1);
    FBuilder.AddPublic(segment->code, name, false, segment->start + *offset);
  }

  void LineNumberLine(const AnsiString& line) {
    // Pairs on the first line of a block are passed as not ascending, those on later lines as
    // ascending.
    const bool ascending = !FFirstLineOfBlock;
    FFirstLineOfBlock = false;
    ++FEntries;
    for (size_t colon = line.find(':'); colon != AnsiString::npos; colon = line.find(':', colon + 1)) {
      if (colon < 6 || line[colon - 5] != ' ') continue;
      const auto seg = Hex(line, colon - 3, 4), offset = Hex(line, colon + 2, 8);
      const size_t numberEnd = colon - 5;
      const size_t numberStart = line.find_last_of(' ', numberEnd - 1);
      const size_t from = numberStart == AnsiString::npos ? 0 : numberStart + 1;
      const auto number = Decimal(line.substr(from, numberEnd - from));
      const TSegment* segment = seg ? Segment(*seg) : nullptr;
      if (!segment || !offset || !number || !segment->code) continue;
      FBuilder.AddLine(*number, FBuilder.Map().BaseOfCode() + segment->start + *offset, ascending);
    }
  }

  void EntryPointLine(const AnsiString& line) {
    if (line.rfind("Program entry point at ", 0) != 0 || line.size() < 35 || At(line, 28) != ':') return;
    if (const auto value = Hex(line, 29, 8)) FBuilder.SetEntryPoint(FBuilder.Map().BaseOfCode() + *value);
  }

  TMapFileBuilder& FBuilder;
  TSection FSection = secNone;
  int FEntries = 0;
  bool FFirstLineOfBlock = true;
  bool FDetailsAdded = false;
  std::vector<TSegment> FSegments;
};

}  // namespace

// Splits the text at line feeds, drops a carriage return before them and feeds the reader line by
// line. Units and publics are sorted once more at the end, whatever sections the text had.
bool TMapFileBuilder::ReadTextMap(const AnsiString& text) {
  TTextMapReader reader(*this);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == AnsiString::npos) end = text.size();
    AnsiString line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reader.Line(std::move(line));
    start = end + 1;
  }
  reader.Line(AnsiString());
  SortSegments();
  SortPublics();
  return EntryCount() > 0;
}
