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

String Hex8(uint32_t value) { return FmtHexCardW(value, 8).substr(1); }
String HexBare(uint32_t value) { return FmtHexCardW(value).substr(1); }

String RightAligned(const String& text, size_t width) {
  return text.size() >= width ? text : String(width - text.size(), u' ') + text;
}

String LeftAligned(const String& text, size_t width) {
  return text.size() >= width ? text : text + String(width - text.size(), u' ');
}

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

}  // namespace

void TTracer::FillItem(TInternalStackItem& item) {
  TFinalOutput& out = item.FinalOutput;
  out = TFinalOutput{};
  const TStackLinkList& outer = item.Links[1];
  const TStackLinkList& inner = item.Links[0];
  for (const TStackLink& link : outer.Links)
    if (link.Func >= 0 && c.functions[size_t(link.Func)].approved) {
      const TTraceFunction& function = c.functions[size_t(link.Func)];
      out.Addr = link.CodeAddr;
      out.PublicName = function.name;
      out.PublicAddr = function.fi.EntryPoint;
      String unit;
      if (DemangleNameW(out.PublicName, unit)) out.UnitName = unit;
      break;
    }
  for (size_t k = 0; out.Addr == 0 && k < outer.Links.size(); ++k)
    out.Addr = outer.Links[k].CodeAddr;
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
  if (segment.IsValid) out.UnitName = segment.Unit_;
  out.Line = std::max(map.FindLine(out.Addr), 0);
  if (p.showRelativeLines && out.Line > 0 && out.PublicAddr != 0) {
    const int32_t first = map.FindLine(out.PublicAddr);
    if (first > 0) {
      out.PublicLine = out.Line;
      out.Line -= first;
    }
  }
  if (!map.MinDebugInfo().empty() && p.minDebugInfos) {
    const String note = module->name + u"|" + Ansi1252ToWide(map.MinDebugInfo());
    bool known = false;
    for (const String& existing : *p.minDebugInfos) known = known || EqualsNoCaseW(existing, note);
    if (!known) p.minDebugInfos->push_back(note);
  }
}

void TTracer::FillFinalOutput() {
  for (size_t k = items.size(); k-- > 0;) {
    if (Aborted()) return;
    if (!items[k].Invalid) FillItem(items[k]);
  }
  RemoveRuntimeFrames();
}

// Frames of the run time's own exception machinery are not the program's.
void TTracer::RemoveRuntimeFrames() {
  const auto removeFrom = [&](size_t found, bool keepInnermost) {
    bool innermostKept = !keepInnermost;
    for (size_t k = items.size(); k-- > found;) {
      if (items[k].Invalid) continue;
      if (!innermostKept) {
        innermostKept = true;
        continue;
      }
      items[k].Invalid = true;
    }
  };
  for (size_t k = items.size(); p.bcbTermination && k-- > 0;)
    if (!items[k].Invalid &&
        NamedLike(items[k].FinalOutput, {u"_ThrowExceptionLDTC", u"_ReThrowException"})) {
      removeFrom(k, false);
      break;
    }
  for (size_t k = items.size(); !p.rawStack.empty() && k-- > 0;) {
    if (items[k].Invalid || !NamedLike(items[k].FinalOutput, {u"__ExceptionHandler"})) continue;
    removeFrom(k, true);
    for (size_t n = k; n-- > 0;) {
      if (items[n].Invalid || items[n].FinalOutput.PublicName.empty()) continue;
      if (NamedLike(items[n].FinalOutput, {u"KiUserExceptionDispatcher"})) items[n].Invalid = true;
      break;
    }
    break;
  }
}

bool TTracer::Listed(size_t index) const {
  const TInternalStackItem& item = items[index];
  if (item.Invalid) return false;
  if (item.TopItem || (index == 0 && p.creatorAddr != 0)) return true;
  const TFinalOutput& out = item.FinalOutput;
  return !out.PublicName.empty() && (out.Line > 0 || out.PublicLine > 0 || !p.hideUglyItems);
}

void TTracer::ComposeResult(TStackTraceResult& result) const {
  std::vector<const TInternalStackItem*> listed;
  uint32_t previous = 0;
  for (size_t k = items.size(); k-- > 0;) {
    if (!Listed(k)) continue;
    const TInternalStackItem& item = items[k];
    const bool byName = !item.TopItem && !(k == 0 && p.creatorAddr != 0);
    if (byName && !listed.empty() && item.FinalOutput.Addr == previous) continue;
    previous = item.FinalOutput.Addr;
    listed.push_back(&item);
  }
  size_t relWidth = 0, moduleWidth = 0, unitWidth = 0, absWidth = 0, lineWidth = 0;
  const auto lineText = [&](const TFinalOutput& out) {
    if (out.Line <= 0 && out.PublicLine <= 0) return String();
    const String number = FmtDecIntW(out.Line);
    return p.showRelativeLines && out.PublicLine > 0 ? u"+" + number : number;
  };
  for (const TInternalStackItem* item : listed) {
    const TFinalOutput& out = item->FinalOutput;
    if (p.showRelativeAddrs)
      relWidth = std::max(relWidth, FmtHexCardW(out.Addr - out.PublicAddr).size() + 1);
    moduleWidth = std::max(moduleWidth, out.ModuleName.size() + 1);
    unitWidth = std::max(unitWidth, out.UnitName.size() + 1);
    if (out.PublicLine > 0) absWidth = std::max(absWidth, FmtDecIntW(out.PublicLine).size() + 1);
    const String line = lineText(out);
    if (!line.empty()) lineWidth = std::max(lineWidth, line.size() + 1);
  }
  String text;
  for (const TInternalStackItem* item : listed) {
    const TFinalOutput& out = item->FinalOutput;
    text += u"\r\n" + Hex8(out.Addr) + u" ";
    if (p.showRelativeAddrs) {
      const String digits = out.PublicAddr != 0 ? HexBare(out.Addr - out.PublicAddr) : u"0";
      text += u"+" + PadTextW(digits, int32_t(relWidth) - 2, u'0') + u" ";
    }
    text += LeftAligned(out.ModuleName, moduleWidth) + LeftAligned(out.UnitName, unitWidth);
    if (absWidth > 0)
      text += out.PublicLine > 0 ? RightAligned(FmtDecIntW(out.PublicLine), absWidth - 1) + u" "
                                 : String(absWidth, u' ');
    if (lineWidth > 0) {
      const String line = lineText(out);
      text += line.empty() ? String(lineWidth, u' ') : RightAligned(line, lineWidth - 1) + u" ";
    }
    text += out.PublicName;

    TStackItem record;
    record.Addr = out.Addr;
    record.relAddr = out.PublicAddr != 0 ? out.Addr - out.PublicAddr : 0;
    record.ModuleName = out.ModuleName;
    record.UnitName = out.UnitName;
    record.Line = p.showRelativeLines ? out.PublicLine : 0;
    record.relLine = out.Line;
    record.FunctionName = out.PublicName;
    result.trace.push_back(record);

    uint32_t value = out.Addr;
    if (out.PublicAddr != 0 && !out.ModuleName.empty() && !out.PublicName.empty()) {
      value = FoldText(out.Addr - out.PublicAddr, out.ModuleName);
      if (!out.UnitName.empty()) value = FoldText(value, out.UnitName);
      value = FoldText(value, out.PublicName);
    }
    if (item == listed.front()) {
      result.firstValue = result.checkSum = value;
    } else {
      result.checkSum = CalcCrc32(result.checkSum, &value, 4);
    }
    result.hasLineNumbers = result.hasLineNumbers || out.Line > 0 || out.PublicLine > 0;
  }
  result.text = text.size() >= 2 ? text.substr(2) : text;
  if (!listed.empty()) result.innermostAddr = listed.front()->FinalOutput.Addr;
  for (const TInternalStackItem* item : listed) {
    const TFinalOutput& out = item->FinalOutput;
    if (out.PublicAddr != 0 && (p.showRelativeLines ? out.PublicLine : out.Line) > 0) {
      result.funcStart = out.PublicAddr;
      result.funcAddr = out.Addr;
      return;
    }
  }
  for (const TInternalStackItem* item : listed)
    if (item->FinalOutput.PublicAddr != 0) {
      result.funcStart = item->FinalOutput.PublicAddr;
      result.funcAddr = item->FinalOutput.Addr;
      return;
    }
}

String FormatStackAddr(const TTargetProcess& process, uint32_t address, bool relAddr,
                       bool relLine) {
  String text = Hex8(address);
  String module, unit, name;
  int32_t line = 0;
  uint32_t start = 0;
  if (!DebugInfoOf(process, address, module, unit, line, start, name))
    return text + (relAddr ? u" +0" : u"") + u" ???";
  if (relAddr) text += u" +" + HexBare(address - start);
  text += u" " + ExtractFileName(module) + u" " + unit + u" ";
  if (line > 0) text += FmtDecIntW(line) + u" ";
  if (relLine) {
    const int32_t first = GetMapFileOf(process, address)->FindLine(start);
    text += first < 0 ? String(u"+0 ") : u"+" + FmtDecIntW(line - first) + u" ";
  }
  return text + name;
}

String FormatInternalError(const TTargetProcess& process, const String& phase,
                           std::optional<uint32_t> faultAddress, bool relAddr, bool relLine) {
  String text = u">> internal error in " + phase;
  if (!faultAddress) return text;
  try {
    return text + u":\r\n" + FormatStackAddr(process, *faultAddress, relAddr, relLine);
  } catch (...) {
    return text;
  }
}
