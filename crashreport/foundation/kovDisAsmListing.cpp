// The listing of a whole function: labels, code, case jump tables and
// on-exception tables in address order, delimiters between blocks, source
// line numbers, the exception line marked and the lines around it limited.
#include <algorithm>

#include "crashreport/foundation/kovDisAsmHooks.h"
#include "crashreport/foundation/kovDisAsmText.h"
#include "crashreport/foundation/kovDisAsmTextInternal.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

constexpr const char* kAreaOrderError =
    "Internal error in ParseFunction while composing the disassembling string...  :-(";
// Added to the class address as uint32_t, so the sum wraps round to 44 bytes below it.
constexpr int32_t kClassNameOffset = -44;

AnsiString Hex8(uint32_t value) { return FmtHexCardA(value, 8).substr(1); }
AnsiString HexBare(uint32_t value) { return FmtHexCardA(value).substr(1); }
AnsiString LocName(uint32_t address) { return "loc_" + HexBare(address); }

AnsiString PadTo(AnsiString text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The text of an instruction line already starts with its address, while Render puts the address
// in front of the other lines.
struct TListingLine {
  uint32_t address;
  AnsiString text;
  bool instruction;
};

// Turns a parsed function into lines without source numbers. It keeps references to the process
// and the function info, so both must outlive it, and its lines stay empty when Build fails.
class TListing {
 public:
  TListing(const TTargetProcess& process, const TFunctionInfo& info, uint32_t exceptAddr, bool autoDelimiters)
      : FProcess(process), FInfo(info), FExceptAddr(exceptAddr), FDelimiters(autoDelimiters) {
    const AnsiString name = NameOfAddress(process, info.EntryPoint);
    FName = name.empty() ? "sub_" + HexBare(info.EntryPoint) : "public " + name;
  }

  bool Build() {
    std::vector<const TCodeArea*> order;
    if (!AreaOrder(order)) return false;
    for (size_t k = 0; k < order.size(); ++k) Area(*order[k], k + 1 == order.size());
    return true;
  }

  std::vector<TListingLine>& Lines() { return FLines; }

 private:
  // Repeatedly picks the lowest area that begins after the previous one's end; gaps are accepted,
  // overlaps are not. With 0x1000-0x100F and 0x1008-0x1020, from becomes 0x1010, the second area
  // no longer qualifies and the result is false. The 64-bit from keeps an end of 0xFFFFFFFF from
  // wrapping to 0.
  bool AreaOrder(std::vector<const TCodeArea*>& order) const {
    uint64_t from = 0;
    while (order.size() < FInfo.CodeAreas.size()) {
      const TCodeArea* next = nullptr;
      for (const TCodeArea& area : FInfo.CodeAreas)
        if (area.AreaBegin >= from && (!next || area.AreaBegin < next->AreaBegin)) next = &area;
      if (!next) return false;
      order.push_back(next);
      from = uint64_t(next->AreaEnd) + 1;
    }
    return true;
  }

  // FLastWasInstruction describes just the newest line, while FCodeSinceSeparator stays set until
  // Separator clears it. Lines must be added through here to keep both right.
  void Add(uint32_t address, AnsiString text, bool instruction = false) {
    FLines.push_back({address, std::move(text), instruction});
    FLastWasInstruction = instruction;
    FCodeSinceSeparator = FCodeSinceSeparator || instruction;
  }

  void PendingBlank(uint32_t address) {
    if (FLastWasInstruction) Add(address, AnsiString());
  }

  void Separator(uint32_t address) {
    Add(address, "; " + AnsiString(57, '-'));
    FCodeSinceSeparator = false;
  }

  AnsiString NameFor(uint32_t address) const { return address == FInfo.EntryPoint ? FName : LocName(address); }

  bool IsAreaBegin(uint32_t address) const {
    for (const TCodeArea& area : FInfo.CodeAreas)
      if (area.AreaBegin == address) return true;
    return false;
  }

  void Area(const TCodeArea& area, bool lastArea) {
    const uint32_t begin = area.AreaBegin;
    // The entry point gets its label even without delimiters. Other areas need a recorded caller,
    // so one merely fallen into stays unlabelled.
    if (begin == FInfo.EntryPoint || (FDelimiters && area.CalledFrom != 0)) {
      PendingBlank(begin);
      AnsiString label = NameFor(begin) + ":";
      if (begin == FInfo.EntryPoint) label = PadTo(label, 31) + "  ; function entry point";
      Add(begin, label);
    }
    if (area.CaseBlock || area.OnExceptBlock) {
      Table(area);
      if (FDelimiters && !lastArea) {
        Add(area.AreaEnd, AnsiString());
        Separator(area.AreaEnd);
        Add(area.AreaEnd, AnsiString());
      }
      return;
    }
    Code(area, lastArea);
  }

  void Table(const TCodeArea& area) {
    if (FDelimiters) {
      PendingBlank(area.AreaBegin);
      // Skipped when no instruction followed the last separator, so that two separators don't
      // stand back to back.
      if (FCodeSinceSeparator) {
        Separator(area.AreaBegin);
        Add(area.AreaBegin, AnsiString());
      }
    }
    if (area.CaseBlock) {
      // The + 3 admits whole entries only: an area 0x2000-0x200B gives lines at 0x2000, 0x2004 and
      // 0x2008. An unreadable entry is listed as address 0.
      for (uint32_t at = area.AreaBegin; at + 3 <= area.AreaEnd; at += 4) {
        AnsiString text = "  dd " + LocName(FProcess.ReadU32(at).value_or(0));
        if (at == area.AreaBegin) text = PadTo(text, 31) + "  ; case jump table";
        Add(at, text);
      }
      return;
    }
    // The table is a count followed by pairs of class reference and handler address, so pair 1
    // starts at offset 12. Names are collected first because the padding depends on the longest
    // one.
    const uint32_t count = FProcess.ReadU32(area.AreaBegin).value_or(0);
    std::vector<std::pair<AnsiString, uint32_t>> entries;
    size_t width = 1;
    for (uint32_t k = 0; k < count && k < 256; ++k) {
      const uint32_t entry = area.AreaBegin + 4 + 8 * k;
      const uint32_t reference = FProcess.ReadU32(entry).value_or(0);
      entries.emplace_back(reference ? ClassName(reference) : AnsiString(), FProcess.ReadU32(entry + 4).value_or(0));
      width = std::max(width, entries.back().first.size());
    }
    for (size_t k = 0; k < entries.size(); ++k) {
      const AnsiString& name = entries[k].first;
      // Both forms come to width + 8 characters, 17 for a width of 9, which lines up the handler
      // labels.
      const AnsiString head =
          name.empty() ? "  else" + AnsiString(width + 2, ' ') : "  on " + PadTo(name, width) + " do";
      Add(area.AreaBegin + 4 + 8 * uint32_t(k), head + " " + LocName(entries[k].second));
    }
  }

  // The class reference points at the class, whose name is a short string.
  AnsiString ClassName(uint32_t reference) const {
    // Follows reference, class, name pointer, length byte and characters. A failed read or a zero
    // length gives a placeholder, because an empty name would be listed as the else branch.
    const auto vmt = FProcess.ReadU32(reference);
    const auto name = vmt ? FProcess.ReadU32(*vmt + uint32_t(kClassNameOffset)) : std::nullopt;
    const auto length = name ? FProcess.ReadU8(*name) : std::nullopt;
    if (!length || *length == 0) return "EUnknown";
    AnsiString text(*length, '\0');
    if (!FProcess.Read(*name + 1, text.data(), *length)) return "EUnknown";
    return text;
  }

  void Code(const TCodeArea& area, bool lastArea) {
    // Starts from the register values the parser stored for this area, in a copy, so that the
    // parsed info stays unchanged.
    TRegisterState registers = area.Registers;
    const TRuntimeHelpers helpers = DefaultRuntimeHelpers();
    for (uint32_t at = area.AreaBegin; at <= area.AreaEnd;) {
      AnsiString text;
      TInstructionInfo info;
      DisassembleInstruction(FProcess, at, text, &registers, info, true);
      if (text.empty() || info.InstrNext <= at) return;
      if (info.TargetIsRelative && IsAreaBegin(info.TargetAddr)) {
        // Swaps the operand for a label. The search begins in the mnemonic at column 11, and
        // padding to 19 keeps the mnemonic's eight-column field.
        const size_t blank = text.find(' ', 11);
        if (blank != AnsiString::npos) text = PadTo(text.substr(0, blank), 19) + NameFor(info.TargetAddr);
      }
      Add(at, text, true);
      const bool last = lastArea && info.InstrNext > area.AreaEnd;
      const uint16_t op = info.Opcode;
      const bool ret = op == 0xC2 || op == 0xC3 || op == 0xCA || op == 0xCB || op == 0xCF;
      if (FDelimiters && !last && (info.IsCall || info.IsJump || ret)) {
        Add(at, AnsiString());
        // Each call, jump or return is followed by a blank line, but a separator is kept for
        // places where control does not fall through. A jump to one of these helpers is excepted,
        // since the function's own handler code or table follows it.
        const bool unconditional = op == 0xE9 || op == 0xEA || op == 0xEB || (op == 0xFF && info.IsJump);
        const bool toHelper =
            info.TargetAddr != 0 && (info.TargetAddr == helpers.anyHandler || info.TargetAddr == helpers.onHandler ||
                                     info.TargetAddr == helpers.finallyHandler);
        if (ret || (unconditional && !toHelper)) {
          Separator(at);
          Add(at, AnsiString());
        }
      }
      at = info.InstrNext;
    }
  }

  const TTargetProcess& FProcess;
  const TFunctionInfo& FInfo;
  uint32_t FExceptAddr;
  bool FDelimiters;
  AnsiString FName;
  std::vector<TListingLine> FLines;
  bool FLastWasInstruction = false;
  bool FCodeSinceSeparator = false;
};

// Returns 0 for no hook, no address or an unknown line, and clamps negative results to 0.
int32_t LineOf(const TTargetProcess& process, uint32_t address) {
  if (!LineNumberHook || address == 0) return 0;
  int32_t line = 0;
  uint32_t begin = 0, end = 0;
  LineNumberHook(process, address, line, begin, end);
  return std::max(line, 0);
}

int32_t LineNumberWidth(const TTargetProcess& process, const TFunctionInfo& info, uint32_t exceptAddr) {
  int32_t line = LineOf(process, info.CodeBegin + uint32_t(info.CodeLen) - 1);
  if (line == 0) line = 10 * LineOf(process, exceptAddr);
  return line > 0 ? int32_t(FmtDecIntA(line).size()) : 0;
}

// Every line gets its address; the exception line its mark; instruction
// lines their source line where it changes.
AnsiString Render(const TTargetProcess& process, const TListingLine& line, uint32_t exceptAddr, int32_t width,
                  int32_t& previousLine) {
  AnsiString text = line.text;
  if (!line.instruction) text = Hex8(line.address) + (text.empty() ? "" : " " + text);
  // The mark must be set before the number is inserted at the same column. With a width of 4 the
  // insertion is five characters, moving the mark from column 9 to 14 beside its instruction.
  if (line.instruction && line.address == exceptAddr && text.size() > 9) text[9] = '>';
  if (width == 0) return text;
  const int32_t number = line.instruction ? LineOf(process, line.address) : previousLine;
  if (line.instruction && number != previousLine) {
    previousLine = number;
    const AnsiString field = FmtDecIntA(number, width) + " ";
    if (text.size() < 10) text += " " + field;
    else text.insert(9, field);
  } else if (text.size() >= 10) {
    text.insert(9, AnsiString(size_t(width) + 1, ' '));
  }
  return text;
}

}  // namespace

void DisassembleFunction(const TTargetProcess& process, uint32_t function, AnsiString& text, uint32_t exceptAddr,
                         TFunctionInfo& info, bool autoDelimiters, int32_t maxLines) {
  // The info is filled for the caller even when the text stays empty because the function could
  // not be parsed.
  text.clear();
  ParseFunctionInfo(process, function, info);
  if (!info.IsValid) return;
  TListing listing(process, info, exceptAddr, autoDelimiters);
  if (!listing.Build()) {
    text = kAreaOrderError;
    return;
  }
  const std::vector<TListingLine>& lines = listing.Lines();
  size_t first = 0, last = lines.size();
  bool cutBefore = false, cutAfter = false;
  if (maxLines > 0) {
    const auto reached =
        std::find_if(lines.begin(), lines.end(), [&](const TListingLine& line) { return line.address >= exceptAddr; });
    if (reached != lines.end()) {
      const size_t index = size_t(reached - lines.begin());
      // A fifth more than maxLines is tolerated before cutting. For maxLines 10, index 11 keeps
      // everything, while index 12 sets first to 2, leaving ten lines before the exception line.
      // The 64-bit product cannot overflow.
      if (int64_t(index) + 1 > int64_t(maxLines) * 12 / 10) {
        first = index + 1 - size_t(maxLines + 1);
        cutBefore = true;
      }
      if (lines.size() - index - 1 > size_t(maxLines)) {
        last = index + 1 + size_t(maxLines);
        cutAfter = true;
      }
    }
  }
  const int32_t width = LineNumberWidth(process, info, exceptAddr);
  int32_t previousLine = -1;
  if (cutBefore) text = "[...]\r\n";
  // Lines ahead of the window are rendered as well and then dropped, so previousLine has the right
  // value when the first visible line is reached.
  for (size_t k = 0; k < lines.size() && k < last; ++k) {
    const AnsiString line = Render(process, lines[k], exceptAddr, width, previousLine);
    if (k >= first) text += line + "\r\n";
  }
  if (cutAfter) text += "[...]";
  else if (text.size() >= 2) text.erase(text.size() - 2);
}
