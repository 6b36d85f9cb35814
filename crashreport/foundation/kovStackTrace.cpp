// The stack tracer: candidate return addresses from the stack, the module
// and function caches, and the phases of one trace run under their guards.
#include "crashreport/foundation/kovStackTrace.h"

#include <algorithm>
#include <mutex>

#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStackTraceTypes.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "platform/rtl/FileUtils.h"

namespace {

// Held for a whole trace and for freeing the caches, so the shared caches have one user at a time.
std::mutex& TracerLock() {
  static std::mutex lock;
  return lock;
}

TTraceCaches& Caches() {
  static auto* caches = new TTraceCaches;  // never destroyed: faults after main use it
  return *caches;
}

// Bytes after the ModRM byte of an FF call: SIB and displacement.
int ModRmTail(uint8_t modrm, uint8_t sib) {
  // mod 1 adds an 8-bit and mod 2 a 32-bit displacement; rm 4 brings a SIB byte unless mod is 3.
  // 0x54 has mod 1 and rm 4, so the tail is 2. With mod 0, rm 5 or a SIB base of 5 means a 32-bit
  // displacement.
  const int mod = modrm >> 6, rm = modrm & 7;
  const int sibBytes = mod != 3 && rm == 4 ? 1 : 0;
  if (mod == 3) return 0;
  if (mod == 1) return sibBytes + 1;
  if (mod == 2) return sibBytes + 4;
  if (rm == 5) return 4;
  return sibBytes + (sibBytes && (sib & 7) == 5 ? 4 : 0);
}

// Tests addresses that follow an instruction, so the bounds shift by one: the very start is out,
// and the end is in for a call that is the last instruction.
bool InCode(const TTraceModule& m, uint32_t address) { return m.codeBegin < address && address <= m.codeEnd; }

bool InData(const TTraceModule& m, uint32_t address) { return m.dataBegin < address && address <= m.dataEnd; }

bool InAreas(const TFunctionInfo& fi, uint32_t address) {
  for (const TCodeArea& area : fi.CodeAreas)
    if (area.AreaBegin < address && address <= area.AreaEnd + 1) return true;
  return false;
}

// The nearest export below the address, or the module's entry point when nearer.
uint32_t NearestExportBelow(const TTargetProcess& process, uint32_t module, uint32_t address) {
  uint32_t best = 0;
  const uint32_t nt = LocateNtHeaders(process, module);
  const uint32_t entry = nt ? process.ReadU32(nt + pe::kOptional + 16).value_or(0) : 0;
  if (entry != 0 && module + entry < address) best = module + entry;
  const uint32_t directory = LocateExportDirectory(process, module);
  if (directory == 0) return best;
  const uint32_t count =
      std::min<uint32_t>(process.ReadU32(directory + pe::kExpNumberOfFunctions).value_or(0), 0x10000);
  const uint32_t table = module + process.ReadU32(directory + pe::kExpAddressOfFunctions).value_or(0);
  for (uint32_t i = 0; i < count; ++i) {
    const auto rva = process.ReadU32(table + 4 * i);
    if (!rva) break;
    const uint32_t at = module + *rva;
    // Unused ordinals have an RVA of 0 and are skipped. The comparison is strict, because an
    // address after a call cannot be the start of the function holding that call.
    if (*rva != 0 && at < address && at > best) best = at;
  }
  return best;
}

// The frame-pointer chain's return-address slots, in ascending order.
std::vector<uint32_t> FrameChainSlots(const TAddressSpace& space, const TDATryRead* snapshot, uint32_t framePointer,
                                      uint32_t stackStart, uint32_t stackEnd) {
  // A frame holds the caller's frame pointer, with the return address 4 bytes above. For a frame
  // at 0x1000 that holds 0x1040, the slots are 0x1004 and 0x1044 if both lie in the stack.
  std::vector<uint32_t> slots;
  uint32_t frame = framePointer;
  if (frame == 0) return slots;
  if (uint64_t(frame) + 4 >= stackStart && uint64_t(frame) + 8 <= stackEnd) slots.push_back(frame + 4);
  for (;;) {
    uint32_t next = 0;
    if (!ReadMemSafe(space, frame, &next, 4, snapshot)) break;
    // The chain has to climb; this ends the walk on a loop or damage and keeps the slots sorted
    // for the callers' binary searches.
    if (next <= frame || uint64_t(next) + 4 >= stackEnd) break;
    if (next + 4 > stackStart) slots.push_back(next + 4);
    frame = next;
  }
  return slots;
}

bool IsMainExecutable(const TTraceModule& module) { return EqualsNoCaseW(ExtractFileExt(module.name), u".exe"); }

}  // namespace

bool PassesCallTest(const TAddressSpace& space, uint32_t afterInstr) {
  uint8_t b[8];
  // The longest call form tested takes 7 bytes; an address below 8 has no room for the 8 bytes
  // read.
  if (afterInstr < 8 || !space.Read(afterInstr - 8, b, 8)) return false;
  // A near call with a 32-bit displacement is 5 bytes, so E8 stands at b[3]; a direct far call is
  // 7 bytes, so 9A stands at b[1].
  if (b[3] == 0xE8 || b[1] == 0x9A) return true;
  // An indirect call is FF, a ModRM byte and a tail, and the tail must have the length its ModRM
  // demands. For FF 55 08 the tail is 1, so FF is looked for at b[5]; ModRM 0x55 has an 8-bit
  // displacement and fits.
  for (int tail : {0, 1, 2, 4, 5}) {
    const int at = 6 - tail;  // the FF byte; its ModRM follows
    const uint8_t modrm = b[at + 1];
    const uint8_t sib = at + 2 < 8 ? b[at + 2] : 0;
    // Bits 4 and 5 of ModRM equal to 1 select operations 2 and 3, the near and far call, and leave
    // out jumps and pushes.
    if (b[at] == 0xFF && ((modrm >> 4) & 3) == 1 && ModRmTail(modrm, sib) == tail) return true;
  }
  return false;
}

TTracer::TTracer(const TTargetProcess& target, const TStackTraceParams& params, TTraceCaches& caches)
    : FProcess(target), FParams(params), FCaches(caches) {
  // Cached modules and functions are kept between traces of one process; another serial discards
  // them, since their addresses belong to a different address space.
  if (FCaches.serial != FProcess.Serial()) {
    FCaches = TTraceCaches();
    FCaches.serial = FProcess.Serial();
  }
  FSnapshot = TakeReadSnapshot(FProcess);
}

void TTracer::Progress(int32_t position) const {
  if (FParams.progress) FParams.progress(position);
}

const TTraceModule* TTracer::ModuleAt(int32_t index) const {
  return index >= 0 && size_t(index) < FCaches.modules.size() ? &FCaches.modules[size_t(index)] : nullptr;
}

// Maps the address to its allocation base and gives the index of that module in the cache, adding
// it on first sight; -1 when the memory is not committed or the base is no registered module with
// a file name and NT headers.
int32_t TTracer::CacheModule(uint32_t address) {
  TMemoryBasicInfo info;
  if (!FProcess.Query(address, info) || info.State != MEM_COMMIT || info.AllocationBase == 0) return -1;
  const uint32_t base = info.AllocationBase;
  for (size_t i = 0; i < FCaches.modules.size(); ++i)
    if (FCaches.modules[i].handle == base) return int32_t(i);
  const TModuleEntry* entry = FProcess.Module(base);
  const uint32_t nt = LocateNtHeaders(FProcess, base);
  if (!entry || entry->FileName.empty() || nt == 0) return -1;
  TTraceModule module;
  module.handle = base;
  module.name = ExtractFileName(entry->FileName);
  TMapFileRef map = GetMapFileOf(FProcess, base);
  if (map->IsValid()) {
    module.codeBegin = map->BaseOfCode();
    module.codeEnd = map->TopOfCode();
    module.mapFile = map;
  } else {
    module.codeBegin = base + FProcess.ReadU32(nt + pe::kBaseOfCode).value_or(0);
    module.codeEnd = module.codeBegin + FProcess.ReadU32(nt + pe::kSizeOfCode).value_or(0);
  }
  module.dataBegin = base + FProcess.ReadU32(nt + pe::kBaseOfData).value_or(0);
  module.dataEnd = module.dataBegin + FProcess.ReadU32(nt + pe::kSizeOfInitializedData).value_or(0) +
                   FProcess.ReadU32(nt + pe::kSizeOfUninitializedData).value_or(0);
  FCaches.modules.push_back(std::move(module));
  return int32_t(FCaches.modules.size() - 1);
}

int32_t TTracer::ModuleOf(uint32_t address) {
  for (size_t i = 0; i < FCaches.modules.size(); ++i)
    if (InCode(FCaches.modules[i], address) || InData(FCaches.modules[i], address)) return int32_t(i);
  return CacheModule(address);
}

void TTracer::Approve(int32_t func) {
  // A work list in place of recursion, so long jump chains cost no stack. Marking a function
  // before its targets are queued ends cycles.
  std::vector<int32_t> pending{func};
  while (!pending.empty()) {
    const int32_t f = pending.back();
    pending.pop_back();
    if (f < 0 || FCaches.functions[size_t(f)].approved) continue;
    FCaches.functions[size_t(f)].approved = true;
    for (const TFarCall& far : FCaches.functions[size_t(f)].fi.FarCalls) {
      const auto it = FCaches.byEntry.find(far.Target);
      if (!far.Call && it != FCaches.byEntry.end()) pending.push_back(it->second);
    }
  }
}

// Parses the function at an address once and gives its index, or -1 when it cannot be parsed.
// Failures are remembered in unparsable, so the parse is not repeated; acceptInvalid goes past
// that and stores a bare function with just the entry point instead.
int32_t TTracer::CacheFunction(uint32_t address, const String& name, int32_t module, bool acceptInvalid, bool approve) {
  if (const auto it = FCaches.byEntry.find(address); it != FCaches.byEntry.end()) {
    if (approve) Approve(it->second);
    return it->second;
  }
  if (address == 0 || (!acceptInvalid && FCaches.unparsable.count(address))) return -1;
  if (module < 0) module = ModuleOf(address);
  const TTraceModule* owner = ModuleAt(module);
  TRuntimeHelpers h{};
  if (owner && owner->mapFile && owner->handle != KovLibraryModule()) {
    const TMapFile& map = *owner->mapFile;
    h.onHandler = map.FindPublic(true, u"System", u"@HandleOnException", true);
    h.autoHandler = map.FindPublic(true, u"System", u"@HandleAutoException", true);
    h.finallyHandler = map.FindPublic(true, u"System", u"@HandleFinally", true);
    h.haltRoutine = map.FindPublic(true, u"System", u"@Halt0", true);
    h.anyHandler = map.FindPublic(true, u"System", u"@HandleAnyException", true);
  }
  TTraceFunction function;
  function.module = module;
  ParseFunctionInfoFull(FProcess, address, &FSnapshot, h.anyHandler, function.fi, h.haltRoutine, h.finallyHandler,
                        h.autoHandler, h.onHandler);
  if (!function.fi.IsValid) {
    if (!acceptInvalid) {
      FCaches.unparsable.insert(address);
      return -1;
    }
    function.fi = TFunctionInfo{};
    function.fi.IsValid = true;
    function.fi.EntryPoint = function.fi.CodeBegin = address;
  }
  // Keyed by the address after the call, which is the value a stack holds; a call with an unknown
  // target is kept with target 0 and a false flag.
  for (const TFarCall& far : function.fi.FarCalls)
    if (far.Call) function.callsByNext[far.CodeAddr2] = {far.CodeAddr2, far.Target, far.CodeAddr1, true};
  for (const TUnknownTarget& unknown : function.fi.UnknownTargets)
    if (unknown.Call) function.callsByNext[unknown.CodeAddr2] = {unknown.CodeAddr2, 0, unknown.CodeAddr1, false};
  // Name order: the one passed in, a public of the map at exactly this address, then the module's
  // export name.
  function.name = name;
  if (function.name.empty() && owner && owner->mapFile) {
    const TMfPublic pub = owner->mapFile->FindPublic(address);
    if (pub.IsValid && pub.Address == address) function.name = pub.Name;
  }
  if (function.name.empty() && owner) function.name = ExportNameOfW(FProcess, owner->handle, address, false);
  const int32_t index = int32_t(FCaches.functions.size());
  FCaches.functions.push_back(std::move(function));
  // Entered before the jump targets are cached below, so functions that jump to one another end
  // the recursion at the first lookup.
  FCaches.byEntry[address] = index;
  if (approve) FCaches.functions[size_t(index)].approved = true;
  // Copied because the recursion appends to the container the list lives in.
  const std::vector<TFarCall> farCalls = FCaches.functions[size_t(index)].fi.FarCalls;
  for (const TFarCall& far : farCalls)
    if (!far.Call && far.Target != 0) CacheFunction(far.Target, String(), -1, false, approve);
  return index;
}

// Finds the function and the call behind a return address. A false result is evidence against the
// candidate, and Examine then drops it unless it is forced or a frame slot; missing knowledge,
// such as no public or no export, gives true with func left at -1.
bool TTracer::FunctionOfCandidate(int32_t module, uint32_t examined, uint32_t afterInstr, bool forced, uint32_t address,
                                  int32_t& func, TCallData& call) {
  // Caching functions may add modules: the entry is copied.
  const TTraceModule m = FCaches.modules[size_t(module)];
  call.afterInstr = afterInstr;
  if (m.mapFile) {
    const TMfPublic pub = m.mapFile->FindPublic(examined);
    if (!pub.IsValid) return true;
    func = CacheFunction(pub.Address, pub.Name, module, false, true);
    if (func < 0) return true;
    if (FindCallBefore(func, address, call, forced)) return true;
    const TFunctionInfo fi = FCaches.functions[size_t(func)].fi;
    // The call may sit in code the function jumps to outside its own range. Such a target is tried
    // as a label when the map puts it under the same public.
    for (const TFarCall& far : fi.FarCalls) {
      const bool outside = far.Target < fi.CodeBegin || far.Target >= fi.CodeBegin + uint32_t(fi.CodeLen);
      if (far.Call || !outside || m.mapFile->FindPublic(far.Target).Address != pub.Address) continue;
      const int32_t label = CacheFunction(far.Target, pub.Name + u".@label", module, false, true);
      call.afterInstr = afterInstr;
      if (FindCallBefore(label, address, call, forced)) {
        func = label;
        return true;
      }
    }
    func = -1;
    return false;
  }
  if (IsMainExecutable(m)) return true;
  const uint32_t entry = NearestExportBelow(FProcess, m.handle, afterInstr);
  const int32_t candidate = entry ? CacheFunction(entry, String(), module, false, true) : -1;
  // The nearest export can be an unrelated function, so it counts only when its parsed areas hold
  // the address.
  if (candidate < 0 || !InAreas(FCaches.functions[size_t(candidate)].fi, afterInstr)) return true;
  func = candidate;
  return FindCallBefore(func, address, call, forced) || forced;
}

void TTracer::Examine(uint32_t value, bool forced, bool flagged) {
  const bool exceptValue = FParams.exceptThread && FParams.exceptAddr != 0 && value == FParams.exceptAddr;
  forced = forced || exceptValue;
  // A return address follows its call, so the module and function are looked up one byte earlier;
  // a call at the very end of a function would otherwise be credited to the next one.
  uint32_t afterInstr = value, examined = value - 1, codeAddr = 0;
  // A forced value is the address of the instruction itself, not of the one after it. The decoder
  // supplies the next address; if it cannot, both stay equal.
  if (forced) {
    examined = value;
    codeAddr = value;
    TInstructionInfo info;
    if (SnapshotReadability(&FSnapshot, value, 1) != 0) {
      DecodeInstructionGuarded(FProcess, value, &FSnapshot, info);
      if (info.Valid) afterInstr = info.InstrNext;
    }
  }
  TMemoryBasicInfo region;
  if (!FProcess.Query(examined, region) || region.State != MEM_COMMIT || region.AllocationBase == 0 || afterInstr <= 7)
    return;
  if (!forced && !PassesCallTest(FProcess, afterInstr)) return;
  const int32_t module = CacheModule(examined);
  // In a known module the address has to lie in code or data; committed memory outside known
  // modules goes on with module -1.
  if (module >= 0 && !InCode(FCaches.modules[size_t(module)], afterInstr) &&
      !InData(FCaches.modules[size_t(module)], afterInstr))
    return;
  const bool frameSlot = flagged;
  int32_t func = -1;
  TCallData call;
  call.codeAddr = codeAddr;
  bool found = true;
  if (module >= 0 && InCode(FCaches.modules[size_t(module)], afterInstr))
    found = FunctionOfCandidate(module, examined, afterInstr, forced, forced && !FParams.extException ? value : 0, func,
                                call);
  if (forced && func < 0) {
    call.codeAddr = value;
    // An external exception at an unreadable address has no code to parse, so a bare function
    // stands in. It is not entered in byEntry, so CacheFunction will not find it there later.
    if (FParams.exceptThread && FParams.extException && SnapshotReadability(&FSnapshot, value, 1) == 0) {
      TTraceFunction pseudo;
      pseudo.fi.IsValid = true;
      pseudo.fi.EntryPoint = pseudo.fi.CodeBegin = afterInstr;
      FCaches.functions.push_back(pseudo);
      func = int32_t(FCaches.functions.size() - 1);
      found = true;
    }
  }
  if (!forced && !found && !frameSlot) return;
  TInternalStackItem item;
  item.AfterInstr = afterInstr;
  item.Module = module;
  item.DontKill = forced || frameSlot;
  // A forced item is the top of the trace unless it is the first one and a creator address is
  // given, because the creator is examined first.
  item.TopItem = forced && (!FItems.empty() || FParams.creatorAddr == 0);
  FItems.push_back(std::move(item));
  if (call.codeAddr != 0)
    AppendLink(int32_t(FItems.size() - 1), 1, -1, func, call.target, call.codeAddr, call.hasTarget);
  if (exceptValue || (forced && FItems.back().TopItem)) FExceptItemAdded = true;
}

void TTracer::CollectPossibleStackItems() {
  FItems.reserve(64);
  // Examined first so that the creator comes before the stack items, which run from the oldest
  // caller to the newest.
  if (FParams.creatorAddr != 0) Examine(FParams.creatorAddr, true, false);
  if (!FParams.rawStack.empty()) {
    const uint32_t count = FParams.rawStack.size() >= 4
                               ? uint8_t(FParams.rawStack[0]) | uint8_t(FParams.rawStack[1]) << 8 |
                                     uint8_t(FParams.rawStack[2]) << 16 | uint32_t(uint8_t(FParams.rawStack[3])) << 24
                               : 0;
    // The text is a 4-byte count and 5-byte records, a frame flag and a little-endian value, as
    // CaptureRawStack writes them. The count is cut to what the text holds: 14 bytes have room for
    // 2 records.
    const uint64_t available = (FParams.rawStack.size() - std::min<size_t>(FParams.rawStack.size(), 4)) / 5;
    const uint32_t n = uint32_t(std::min<uint64_t>(count, available));
    for (uint32_t i = 0; i < n && !Aborted(); ++i) {
      const size_t at = 4 + size_t(i) * 5;
      uint32_t value = 0;
      for (int k = 3; k >= 0; --k) value = value << 8 | uint8_t(FParams.rawStack[at + 1 + size_t(k)]);
      Examine(value, false, FParams.rawStack[at] == 1);
      Progress(int32_t(uint64_t(i) * 25 / n));
    }
  } else {
    const std::vector<uint32_t> frameSlots =
        FrameChainSlots(FProcess, &FSnapshot, FParams.framePointer, FParams.stackStart, FParams.stackEnd);
    const uint64_t span = uint64_t(FParams.stackEnd) - FParams.stackStart;
    // Walks down from the stack's high end, so the oldest frames come first.
    for (uint64_t slot = uint64_t(FParams.stackEnd) - 4; slot + 4 > FParams.stackStart && slot >= FParams.stackStart;
         slot -= 4) {
      uint32_t value = 0;
      if (!ReadMemSafe(FProcess, uint32_t(slot), &value, 4, &FSnapshot)) continue;
      const bool frameSlot = std::binary_search(frameSlots.begin(), frameSlots.end(), slot);
      const size_t before = FItems.size();
      Examine(value, false, frameSlot);
      // The word below a return address in a frame is the saved frame pointer, so it is skipped
      // instead of being examined as another candidate.
      if (FItems.size() > before && frameSlot && !FItems.back().TopItem) slot -= 4;
      Progress(int32_t((uint64_t(FParams.stackEnd) - slot) * 25 / std::max<uint64_t>(span, 1)));
      if (FExceptItemAdded || slot < 4) break;
    }
  }
  const bool lastIsExcept = !FItems.empty() && FItems.back().TopItem;
  // When the last item is not already the top one, the exception address is added behind the
  // others, as the newest.
  if (!FParams.dontAddTopItem && !lastIsExcept && FParams.exceptAddr != 0) Examine(FParams.exceptAddr, true, false);
  FItems.shrink_to_fit();
}

AnsiString CaptureRawStack(const TTargetProcess& process, uint32_t framePointer, uint32_t stackStart,
                           uint32_t stackEnd) {
  // Keeps the values that pass the call test in the form CollectPossibleStackItems takes in place
  // of a walk over the stack.
  if (stackEnd <= stackStart || IsMemUnreadable(process, stackStart, stackEnd - stackStart)) return AnsiString();
  const TDATryRead snapshot = TakeReadSnapshot(process);
  const std::vector<uint32_t> frameSlots = FrameChainSlots(process, &snapshot, framePointer, stackStart, stackEnd);
  size_t capacity = 64;
  AnsiString raw(4 + capacity * 5, '\0');
  uint32_t count = 0;
  for (uint64_t slot = uint64_t(stackEnd) - 4; slot >= stackStart && slot + 4 > stackStart; slot -= 4) {
    uint32_t value = 0;
    if (!ReadMemSafe(process, uint32_t(slot), &value, 4, &snapshot)) continue;
    if (value > 7 && PassesCallTest(process, value)) {
      // Room doubles from 64 records; the text is not cut afterwards, so a reader has to go by the
      // count and ignore the zero bytes at the end.
      if (count == capacity) {
        capacity *= 2;
        raw.resize(4 + capacity * 5, '\0');
      }
      const bool flagged = std::binary_search(frameSlots.begin(), frameSlots.end(), slot);
      const size_t at = 4 + size_t(count) * 5;
      raw[at] = flagged ? 1 : 0;
      for (int k = 0; k < 4; ++k) raw[at + 1 + size_t(k)] = char(value >> (8 * k));
      ++count;
      if (flagged) slot -= 4;
    }
    if (slot < 4) break;
  }
  for (int k = 0; k < 4; ++k) raw[size_t(k)] = char(count >> (8 * k));
  return raw;
}

TStackTraceResult BuildStackTrace(const TTargetProcess& process, const TStackTraceParams& params) {
  TStackTraceResult result;
  // Taken before the tracer is built, because its constructor may clear the shared caches.
  std::lock_guard<std::mutex> guard(TracerLock());
  if (params.stackEnd <= params.stackStart ||
      IsMemUnreadable(process, params.stackStart, params.stackEnd - params.stackStart))
    return result;
  TTracer tracer(process, params, Caches());
  struct TPhase {
    const char16_t* name;
    std::function<void()> run;
  };
  const TPhase phases[] = {
      {u"CollectPossibleStackItems", [&] { tracer.CollectPossibleStackItems(); }},
      {u"RemoveRecursiveStackAreas", [&] { tracer.RemoveRecursiveAreas(true); }},
      {u"InDeepChecks", [&] { tracer.InDeepChecks(); }},
      {u"RealizeOptimalLinkChains", [&] { tracer.RealizeOptimalLinkChains(); }},
      {u"RemoveRecursiveAreas", [&] { tracer.RemoveRecursiveAreas(false); }},
      {u"FillFinalOutput", [&] { tracer.FillFinalOutput(); }},
      {u"ComposeResult", [&] { tracer.ComposeResult(result); }},
  };
  // A phase that throws ends the trace, and its name goes into the error text set as the result;
  // an abort ends it with no text added here.
  for (const TPhase& phase : phases) {
    std::optional<uint32_t> faultAt;
    try {
      phase.run();
      if (tracer.Aborted()) break;
      continue;
    } catch (const EKovInternalFault& fault) {
      faultAt = fault.Address();
    } catch (...) {
    }
    result.text = FormatInternalError(process, phase.name, faultAt, params.showRelativeAddrs, params.showRelativeLines);
    if (params.exceptThread)
      result.text += u"\r\n>> original exception location: \r\n" +
                     FormatStackAddr(process, params.exceptAddr, params.showRelativeAddrs, params.showRelativeLines);
    break;
  }
  return result;
}

void FreeStackTraceCaches() {
  // Waits for a running trace, which would otherwise lose the functions its indices point to.
  std::lock_guard<std::mutex> guard(TracerLock());
  Caches() = TTraceCaches{};
}
