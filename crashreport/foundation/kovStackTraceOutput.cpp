// What a trace shows: each surviving frame's address, module, unit, line
// and function, the column-aligned text, the stack trace records and the
// checksum; and the single-address line and the internal-error text.
#include <algorithm>

#include "crashreport/foundation/kovStackTraceTypes.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/FileUtils.h"

namespace {

// Turns the tracer's candidates into the reported trace. FillFinalOutput resolves the valid items
// from the last, innermost one to the first: FillItem takes address and function from an approved
// link where there is one and the rest from the module's map file, then RemoveRuntimeFrames
// invalidates frames by their resolved names. ComposeResult has to come after that, since it only
// reads the FinalOutput records. ListedOutputs gives it pointers into FItems, so the items must
// stay put meanwhile. FormatStackAddr and FormatInternalError need no tracer.
String Hex8(uint32_t value) { return FmtHexCardW(value, 8).substr(1); }
String HexBare(uint32_t value) { return FmtHexCardW(value).substr(1); }

String RightAligned(const String& text, size_t width) {
  return text.size() >= width ? text : String(width - text.size(), u' ') + text;
}

String LeftAligned(const String& text, size_t width) {
  return text.size() >= width ? text : text + String(width - text.size(), u' ');
}

// Continues a CRC over the text as two bytes per character, low byte first: u'A' is lowered to
// 0x61 and adds the bytes 61 00. Lowering first gives names that differ only in the case of
// letters LowerTextW knows the same value.
uint32_t FoldText(uint32_t crc, const String& text) {
  const String lower = LowerTextW(text);
  AnsiString bytes;
  for (char16_t ch : lower) {
    bytes += char(ch & 0xFF);
    bytes += char(ch >> 8);
  }
  return CalcCrc32(crc, bytes.data(), bytes.size());
}

bool NamedLike(const TFinalOutput& out, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names)
    if (out.PublicName == name) return true;
  return false;
}

// The widths of the text's columns, each with its separating blank; 0 for a
// column no listed frame fills.
struct TColumnWidths {
  size_t rel = 0, module = 0, unit = 0, abs = 0, line = 0;
};

String LineText(const TFinalOutput& out, bool showRelativeLines) {
  if (out.Line <= 0 && out.PublicLine <= 0) return String();
  const String number = FmtDecIntW(out.Line);
  return showRelativeLines && out.PublicLine > 0 ? u"+" + number : number;
}

TColumnWidths MeasureColumns(const std::vector<const TFinalOutput*>& listed, const TStackTraceParams& p) {
  TColumnWidths widths;
  for (const TFinalOutput* out : listed) {
    // The size includes the leading character that HexBare drops; in the row the plus sign takes
    // its place. Three digits give 3 + 1 + 1 = 5, and RowText pads to 5 - 2 = 3 digits between the
    // plus and the blank.
    if (p.showRelativeAddrs) widths.rel = std::max(widths.rel, FmtHexCardW(out->Addr - out->PublicAddr).size() + 1);
    widths.module = std::max(widths.module, out->ModuleName.size() + 1);
    widths.unit = std::max(widths.unit, out->UnitName.size() + 1);
    if (out->PublicLine > 0) widths.abs = std::max(widths.abs, FmtDecIntW(out->PublicLine).size() + 1);
    const String line = LineText(*out, p.showRelativeLines);
    if (!line.empty()) widths.line = std::max(widths.line, line.size() + 1);
  }
  return widths;
}

// One frame's line of the text: address, relative address, module, unit,
// absolute and relative line, function.
String RowText(const TFinalOutput& out, const TColumnWidths& widths, const TStackTraceParams& p) {
  String text = Hex8(out.Addr) + u" ";
  if (p.showRelativeAddrs) {
    const String digits = out.PublicAddr != 0 ? HexBare(out.Addr - out.PublicAddr) : u"0";
    text += u"+" + PadTextW(digits, int32_t(widths.rel) - 2, u'0') + u" ";
  }
  text += LeftAligned(out.ModuleName, widths.module) + LeftAligned(out.UnitName, widths.unit);
  if (widths.abs > 0)
    text +=
        out.PublicLine > 0 ? RightAligned(FmtDecIntW(out.PublicLine), widths.abs - 1) + u" " : String(widths.abs, u' ');
  if (widths.line > 0) {
    const String line = LineText(out, p.showRelativeLines);
    text += line.empty() ? String(widths.line, u' ') : RightAligned(line, widths.line - 1) + u" ";
  }
  return text + out.PublicName;
}

TStackItem RecordOf(const TFinalOutput& out, bool showRelativeLines) {
  TStackItem record;
  record.Addr = out.Addr;
  // A function start of 0 means unknown; subtracting it would pass off the whole address as an
  // offset.
  record.relAddr = out.PublicAddr != 0 ? out.Addr - out.PublicAddr : 0;
  record.ModuleName = out.ModuleName;
  record.UnitName = out.UnitName;
  record.Line = showRelativeLines ? out.PublicLine : 0;
  record.relLine = out.Line;
  record.FunctionName = out.PublicName;
  return record;
}

// What the checksum takes of a frame: its place in a named function where
// known, else its address.
uint32_t CheckValue(const TFinalOutput& out) {
  if (out.PublicAddr == 0 || out.ModuleName.empty() || out.PublicName.empty()) return out.Addr;
  // Seeding with the offset instead of the address keeps the value the same when the module is
  // loaded elsewhere: 0x401010 - 0x401000 and 0x501010 - 0x501000 both give 0x10.
  uint32_t value = FoldText(out.Addr - out.PublicAddr, out.ModuleName);
  if (!out.UnitName.empty()) value = FoldText(value, out.UnitName);
  return FoldText(value, out.PublicName);
}

// The function the trace names: the innermost frame with a function start and
// a line, else the innermost with a function start.
void NameFunction(const std::vector<const TFinalOutput*>& listed, bool showRelativeLines, TStackTraceResult& result) {
  // The frames come innermost first, so the first hit is the innermost. With relative lines
  // PublicLine decides, because Line is 0 on a function's first line.
  const auto named = [&](bool withLine) {
    for (const TFinalOutput* out : listed)
      if (out->PublicAddr != 0 && (!withLine || (showRelativeLines ? out->PublicLine : out->Line) > 0)) return out;
    return static_cast<const TFinalOutput*>(nullptr);
  };
  const TFinalOutput* out = named(true);
  if (out == nullptr) out = named(false);
  if (out == nullptr) return;
  result.funcStart = out->PublicAddr;
  result.funcAddr = out->Addr;
}

}  // namespace

void TTracer::FillItem(TInternalStackItem& item) {
  TFinalOutput& out = item.FinalOutput;
  out = TFinalOutput{};
  const TStackLinkList& outer = item.Links[1];
  const TStackLinkList& inner = item.Links[0];
  // The first outer link whose function is approved names the frame. Func is -1 for an unknown
  // function and must be ruled out before the cast to size_t turns it into a huge index.
  for (const TStackLink& link : outer.Links)
    if (link.Func >= 0 && FCaches.functions[size_t(link.Func)].approved) {
      const TTraceFunction& function = FCaches.functions[size_t(link.Func)];
      out.Addr = link.CodeAddr;
      out.PublicName = function.name;
      out.PublicAddr = function.fi.EntryPoint;
      String unit;
      if (DemangleNameW(out.PublicName, unit)) out.UnitName = unit;
      break;
    }
  // Without an approved function the address is the first nonzero code address of the outer links,
  // then that of the best inner link, and last the item's AfterInstr.
  for (size_t k = 0; out.Addr == 0 && k < outer.Links.size(); ++k) out.Addr = outer.Links[k].CodeAddr;
  if (out.Addr == 0 && inner.Best >= 0) out.Addr = inner.Links[size_t(inner.Best)].CodeAddr;
  if (out.Addr == 0) out.Addr = item.AfterInstr;

  const TTraceModule* module = ModuleAt(item.Module);
  if (!module) {
    out.ModuleName = u"???";
    return;
  }
  out.ModuleName = module->name;
  if (!module->mapFile) return;
  const TMapFile& map = *module->mapFile;
  if (out.PublicName.empty()) {
    const TMfPublic pub = map.FindPublic(out.Addr);
    if (pub.IsValid) {
      out.PublicName = pub.Name;
      out.PublicAddr = pub.Address;
    }
  }
  const TMfSegment segment = map.FindSegment(true, out.Addr);
  // The map's unit replaces one found by demangling, which stays only if no valid segment is
  // found.
  if (segment.IsValid) out.UnitName = segment.Unit_;
  out.Line = std::max(map.FindLine(out.Addr), 0);
  if (FParams.showRelativeLines && out.Line > 0 && out.PublicAddr != 0) {
    const int32_t first = map.FindLine(out.PublicAddr);
    if (first > 0) {
      out.PublicLine = out.Line;
      out.Line -= first;
    }
  }
  if (!map.MinDebugInfo().empty() && FParams.minDebugInfos) {
    const String note = module->name + u"|" + Ansi1252ToWide(map.MinDebugInfo());
    bool known = false;
    for (const String& existing : *FParams.minDebugInfos) known = known || EqualsNoCaseW(existing, note);
    if (!known) FParams.minDebugInfos->push_back(note);
  }
}

void TTracer::FillFinalOutput() {
  // The comparison comes before the decrement, so index 0 is still visited. An abort leaves the
  // remaining items unfilled and skips the removal below, which needs the names of all valid
  // frames.
  for (size_t k = FItems.size(); k-- > 0;) {
    if (Aborted()) return;
    if (!FItems[k].Invalid) FillItem(FItems[k]);
  }
  RemoveRuntimeFrames();
}

// Frames of the run time's own exception machinery are not the program's.
void TTracer::RemoveRuntimeFrames() {
  // Invalidates the item at found and every item inner to it. With keepInnermost the innermost
  // still valid one is spared: with items 5 to 9 valid and found 5, item 9 stays and 5 to 8 go.
  const auto removeFrom = [&](size_t found, bool keepInnermost) {
    bool innermostKept = !keepInnermost;
    for (size_t k = FItems.size(); k-- > found;) {
      if (FItems[k].Invalid) continue;
      if (!innermostKept) {
        innermostKept = true;
        continue;
      }
      FItems[k].Invalid = true;
    }
  };
  for (size_t k = FItems.size(); FParams.bcbTermination && k-- > 0;)
    if (!FItems[k].Invalid && NamedLike(FItems[k].FinalOutput, {u"_ThrowExceptionLDTC", u"_ReThrowException"})) {
      removeFrom(k, false);
      break;
    }
  for (size_t k = FItems.size(); !FParams.rawStack.empty() && k-- > 0;) {
    if (FItems[k].Invalid || !NamedLike(FItems[k].FinalOutput, {u"__ExceptionHandler"})) continue;
    removeFrom(k, true);
    // Going outwards, unnamed and invalid frames are passed over and only the nearest named one is
    // tested; the break ends the search even if it is some other function.
    for (size_t n = k; n-- > 0;) {
      if (FItems[n].Invalid || FItems[n].FinalOutput.PublicName.empty()) continue;
      if (NamedLike(FItems[n].FinalOutput, {u"KiUserExceptionDispatcher"})) FItems[n].Invalid = true;
      break;
    }
    break;
  }
}

bool TTracer::Listed(size_t index) const {
  const TInternalStackItem& item = FItems[index];
  if (item.Invalid) return false;
  if (item.TopItem || (index == 0 && FParams.creatorAddr != 0)) return true;
  const TFinalOutput& out = item.FinalOutput;
  return !out.PublicName.empty() && (out.Line > 0 || out.PublicLine > 0 || !FParams.hideUglyItems);
}

void TTracer::ComposeResult(TStackTraceResult& result) const {
  const std::vector<const TFinalOutput*> listed = ListedOutputs();
  const TColumnWidths widths = MeasureColumns(listed, FParams);
  String text;
  for (const TFinalOutput* out : listed) {
    text += u"\r\n" + RowText(*out, widths, FParams);
    result.trace.push_back(RecordOf(*out, FParams.showRelativeLines));
    const uint32_t value = CheckValue(*out);
    // The first frame's value is the checksum itself; each later value is run as 4 bytes through
    // the CRC, starting from the checksum so far, so the order of the frames counts.
    result.checkSum = out == listed.front() ? value : CalcCrc32(result.checkSum, &value, 4);
    if (out == listed.front()) result.firstValue = value;
    result.hasLineNumbers = result.hasLineNumbers || out->Line > 0 || out->PublicLine > 0;
  }
  // Every row was put behind a line break, so the leading two characters are cut off.
  result.text = text.size() >= 2 ? text.substr(2) : text;
  if (!listed.empty()) result.innermostAddr = listed.front()->Addr;
  NameFunction(listed, FParams.showRelativeLines, result);
}

// The listed frames, innermost first; a frame listed by name that repeats the
// address of the one before is left out.
std::vector<const TFinalOutput*> TTracer::ListedOutputs() const {
  std::vector<const TFinalOutput*> listed;
  uint32_t previous = 0;
  for (size_t k = FItems.size(); k-- > 0;) {
    if (!Listed(k)) continue;
    const TInternalStackItem& item = FItems[k];
    const bool byName = !item.TopItem && !(k == 0 && FParams.creatorAddr != 0);
    // previous is the address of the last frame kept and starts as 0, hence the test for an empty
    // list. The top item and the creator's frame are kept even when they repeat it.
    if (byName && !listed.empty() && item.FinalOutput.Addr == previous) continue;
    previous = item.FinalOutput.Addr;
    listed.push_back(&item.FinalOutput);
  }
  return listed;
}

String FormatStackAddr(const TTargetProcess& process, uint32_t address, bool relAddr, bool relLine) {
  String text = Hex8(address);
  String module, unit, name;
  int32_t line = 0;
  uint32_t start = 0;
  if (!DebugInfoOf(process, address, module, unit, line, start, name)) return text + (relAddr ? u" +0" : u"") + u" ???";
  if (relAddr) text += u" +" + HexBare(address - start);
  text += u" " + ExtractFileName(module) + u" " + unit + u" ";
  if (line > 0) text += FmtDecIntW(line) + u" ";
  if (relLine) {
    const int32_t first = GetMapFileOf(process, address)->FindLine(start);
    text += first < 0 ? String(u"+0 ") : u"+" + FmtDecIntW(line - first) + u" ";
  }
  return text + name;
}

String FormatInternalError(const TTargetProcess& process, const String& phase, std::optional<uint32_t> faultAddress,
                           bool relAddr, bool relLine) {
  String text = u">> internal error in " + phase;
  if (!faultAddress) return text;
  // Looking up the address can fail as well, and this is already the report of a failure. The try
  // block only reads text, so the handler can still return the line with the phase.
  try {
    return text + u":\r\n" + FormatStackAddr(process, *faultAddress, relAddr, relLine);
  } catch (...) {
    return text;
  }
}
