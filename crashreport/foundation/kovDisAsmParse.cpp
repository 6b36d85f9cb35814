// The function parser over the instruction decoder.
#include "crashreport/foundation/kovDisAsmParse.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"

namespace {

// Greatest distance in bytes from an unexplored gap to the end of the highest area at which
// FindHole still reports the gap.
constexpr uint32_t kMaxHoleDistance = 1023;
constexpr uint32_t kErrorInvalidParameter = 87;
// Bounds for damaged or hostile code: instructions decoded per parse and
// entries of a C++ handler list.
constexpr size_t kInstructionBudget = 1000000;
constexpr uint32_t kMaxCxxHandlers = 4096;

// Guards gDefaultHelpers, which is read and replaced as a whole under this lock.
std::mutex gHelpersLock;
TRuntimeHelpers gDefaultHelpers;

// Near and far returns, with and without a stack adjustment, and the interrupt return.
bool IsReturn(uint16_t op) { return op == 0xC2 || op == 0xC3 || op == 0xCA || op == 0xCB || op == 0xCF; }

// Opcode 0xFF covers several instructions, so its reg field decides: 4 is the near and 5 the far
// indirect jump.
bool IsUnconditionalJump(const TInstructionInfo& ins) {
  if (!ins.IsJump) return false;
  const uint8_t reg = (ins.ModRmByte >> 3) & 7;
  return ins.Opcode == 0xE9 || ins.Opcode == 0xEA || ins.Opcode == 0xEB ||
         (ins.Opcode == 0xFF && (reg == 4 || reg == 5));
}

// Explores a function by a work list kept in FInfo.CodeAreas: an area whose AreaEnd is 0 is still
// to be walked. Walk decodes one area and adds areas for the places control can reach, until none
// is left. Tracked registers stay constant from an area's start up to its last instruction, which
// lets indirect targets be resolved. The object serves a single parse, as the instruction budget
// is not refilled.
class TFunctionParser {
 public:
  TFunctionParser(const TTargetProcess& process, const TDATryRead* snapshot, const TRuntimeHelpers& helpers,
                  TFunctionInfo& info)
      : FProcess(process), FSnapshot(snapshot), FHelpers(helpers), FInfo(info) {}

  void Run(uint32_t entry);

 private:
  // Progress through compare, conditional jump and table jump. Each state lasts for one
  // instruction, so the three must be adjacent and in the same area.
  enum class TCaseState { Idle, AfterCompare, Armed };

  bool FindModuleRange(uint32_t entry);
  void FindCxxThrow();
  size_t AddArea(uint32_t address, uint32_t from);
  void AddTable(uint32_t begin, uint32_t size, bool caseBlock);
  uint64_t Limit(size_t index);
  bool Walk(size_t index);
  bool CaseStep(const TInstructionInfo& ins);
  void FrameStep(const TInstructionInfo& ins, const TRegisterState& before);
  void HandleBranch(const TInstructionInfo& ins);
  bool HandleSpecialTarget(const TInstructionInfo& ins);
  void HandleFinally(const TInstructionInfo& ins);
  void HandleOnException(const TInstructionInfo& ins);
  void HandleCxxBlock(const TInstructionInfo& ins);
  uint32_t CxxSearchStart() const;
  void AddFarCall(const TInstructionInfo& ins);
  uint32_t LookThroughStub(uint32_t target);
  std::optional<size_t> FirstUnwalked() const;
  std::optional<size_t> RetryUnknownTargets();
  std::optional<uint32_t> FindHole() const;
  void Finish(bool valid);
  bool ComputeInterceptable() const;
  std::optional<uint32_t> U32(uint32_t address) const;
  std::optional<uint8_t> U8(uint32_t address) const;
  TInstructionInfo DecodeAt(uint32_t address) const;

  const TTargetProcess& FProcess;
  const TDATryRead* FSnapshot;
  TRuntimeHelpers FHelpers;
  TFunctionInfo& FInfo;
  // Stays 0 when the module or its export is not found; Walk checks for a nonzero target before
  // comparing.
  uint32_t FCxxThrow = 0;
  uint32_t FLow = 0, FHigh = 0;
  // Register values at the current instruction; 0 stands for not known.
  TRegisterState FCur{};
  // Index of the area being decoded. AddArea moves it when that area is split, so Walk must not
  // hold its own index or a reference.
  size_t FWalking = SIZE_MAX;
  uint32_t FFailAddr = 0;
  size_t FBudget = kInstructionBudget;
  TCaseState FCaseState = TCaseState::Idle;
  int FCaseReg = -1;
  uint32_t FCaseCount = 0;
  // Address pushed by the instruction just decoded, if it may be an exception handler; FrameStep
  // uses it up on the next instruction.
  uint32_t FFrameHandler = 0;
  // Limit() is asked once per instruction; it changes only with the areas.
  uint64_t FLimit = 0;
  uint32_t FLimitBegin = 0;
  size_t FLimitAreaCount = 0;
};

// Like U8, reads through the snapshot passed to the parser and turns a failed read into an empty
// result, which callers must test.
std::optional<uint32_t> TFunctionParser::U32(uint32_t address) const {
  uint32_t value;
  if (!ReadMemSafe(FProcess, address, &value, 4, FSnapshot)) return std::nullopt;
  return value;
}

std::optional<uint8_t> TFunctionParser::U8(uint32_t address) const {
  uint8_t value;
  if (!ReadMemSafe(FProcess, address, &value, 1, FSnapshot)) return std::nullopt;
  return value;
}

TInstructionInfo TFunctionParser::DecodeAt(uint32_t address) const {
  TInstructionInfo ins;
  DecodeInstructionGuarded(FProcess, address, FSnapshot, ins);
  return ins;
}

// Fails only when the entry isn't in committed memory. Without PE headers the bounds of the memory
// region stand; otherwise they are replaced from the headers. Header fields that can't be read
// count as 0, so such a section is not taken for code.
bool TFunctionParser::FindModuleRange(uint32_t entry) {
  TMemoryBasicInfo region;
  if (!FProcess.Query(entry, region) || region.State != MEM_COMMIT) return false;
  FLow = region.BaseAddress;
  FHigh = region.BaseAddress + region.RegionSize - 1;
  const uint32_t base = region.AllocationBase;
  const uint32_t nt = base != 0 ? LocateNtHeaders(FProcess, base) : 0;
  if (nt == 0) return true;
  const auto magic = FProcess.ReadU16(nt + pe::kMagic);
  const uint32_t sections =
      nt + pe::kOptional + (magic && *magic == pe::kMagicPe32Plus ? pe::kStandardOptional64 : pe::kStandardOptional32);
  auto field = [&](uint32_t section, uint32_t offset) {
    return FProcess.ReadU32(sections + section * pe::kSectionHeaderSize + offset).value_or(0);
  };
  auto isCode = [&](uint32_t section) { return (field(section, pe::kSectionCharacteristics) & pe::kScnCntCode) != 0; };
  // With a first section at offset 0x1000 and 0x5000 bytes long in a module at 0x400000, the range
  // is 0x401000 to 0x405FFF. A second code section extends the upper bound to its own end.
  if (isCode(0)) {
    FLow = base + field(0, pe::kSectionVirtualAddress);
    FHigh = FLow + field(0, pe::kSectionVirtualSize) - 1;
    if (isCode(1)) FHigh = base + field(1, pe::kSectionVirtualAddress) + field(1, pe::kSectionVirtualSize) - 1;
  } else {
    FLow = base + FProcess.ReadU32(nt + pe::kBaseOfCode).value_or(0);
    FHigh = FLow + FProcess.ReadU32(nt + pe::kSizeOfCode).value_or(0);
  }
  const uint32_t dataSize = FProcess.ReadU32(nt + pe::kSizeOfInitializedData).value_or(0) +
                            FProcess.ReadU32(nt + pe::kSizeOfUninitializedData).value_or(0);
  // Data is joined to the range too, so a branch target in there does not count as leaving the
  // module.
  if (dataSize > 0) {
    const uint32_t dataLow = base + FProcess.ReadU32(nt + pe::kBaseOfData).value_or(0);
    FLow = std::min(FLow, dataLow);
    FHigh = std::max(FHigh, dataLow + dataSize - 1);
  }
  return true;
}

void TFunctionParser::FindCxxThrow() {
  const uint32_t runtime = FProcess.GetModuleHandle(u"msvcrt.dll");
  if (runtime != 0) FCxxThrow = FindExportAddress(FProcess, runtime, "_CxxThrowException", false);
}

// Registers an address that control can reach, with FCur as its register state, and returns the
// area's index. A known start is merged, an address inside a walked area splits it, and anything
// else becomes a new unwalked area. A from of 0 means that no branch leads here. New entries can
// move the vector, so callers must not keep references across the call.
size_t TFunctionParser::AddArea(uint32_t address, uint32_t from) {
  auto& areas = FInfo.CodeAreas;
  for (size_t i = 0; i < areas.size(); ++i) {
    TCodeArea& area = areas[i];
    if (area.AreaBegin != address || area.CaseBlock || area.OnExceptBlock) continue;
    // Keeps the nearest caller on the same side: for an area at 0x1050 called from 0x1000, a jump
    // at 0x1020 takes over, one at 0x1060 does not.
    const bool closer = from > std::min(area.CalledFrom, address) && from < std::max(area.CalledFrom, address);
    if (from != 0 && (area.CalledFrom == 0 || closer)) area.CalledFrom = from;
    // Where paths meet, a value survives only if both agree on it.
    for (size_t r = 0; r < 8; ++r)
      if (area.Registers[r] != FCur[r]) area.Registers[r] = 0;
    return i;
  }
  for (size_t i = 0; i < areas.size(); ++i) {
    TCodeArea& area = areas[i];
    const bool inside = area.AreaEnd != 0 && !area.CaseBlock && !area.OnExceptBlock && area.AreaBegin < address &&
                        address <= area.AreaEnd;
    if (!inside) continue;
    // Splitting 0x1000-0x102F at 0x1010 leaves 0x1000-0x100F and adds 0x1010-0x102F. The new part
    // inherits the old end and so counts as walked, which avoids decoding it twice.
    const uint32_t oldEnd = area.AreaEnd;
    area.AreaEnd = address - 1;
    for (size_t r = 0; r < 8; ++r)
      if (FCur[r] != area.Registers[r]) FCur[r] = 0;
    areas.push_back({address, oldEnd, false, false, from, FCur});
    // Walk is decoding at the end of the split area, which now belongs to the new part; without
    // this it would extend the wrong one.
    if (FWalking == i) FWalking = areas.size() - 1;
    return areas.size() - 1;
  }
  if (areas.size() == areas.capacity()) areas.reserve(std::max<size_t>(8, areas.size() * 2));
  areas.push_back({address, 0, false, false, from, FCur});
  return areas.size() - 1;
}

void TFunctionParser::AddTable(uint32_t begin, uint32_t size, bool caseBlock) {
  // Tables enter with their end already set, so they are not walked as code: twelve bytes at
  // 0x2000 end at 0x200B.
  FInfo.CodeAreas.push_back({begin, begin + size - 1, caseBlock, !caseBlock, 0, TRegisterState{}});
}

// The first address this area may not reach: the next area above it, or
// the end of the module's code.
uint64_t TFunctionParser::Limit(size_t index) {
  const uint32_t begin = FInfo.CodeAreas[index].AreaBegin;
  if (FLimitBegin == begin && FLimitAreaCount == FInfo.CodeAreas.size()) return FLimit;
  // Computed in 64 bits, because an FHigh of 0xFFFFFFFF plus 1 would wrap to 0.
  FLimit = uint64_t(FHigh) + 1;
  for (const TCodeArea& area : FInfo.CodeAreas)
    if (area.AreaBegin > begin) FLimit = std::min<uint64_t>(FLimit, area.AreaBegin);
  FLimitBegin = begin;
  FLimitAreaCount = FInfo.CodeAreas.size();
  return FLimit;
}

// Finds exception handlers installed by a push of the handler address followed directly by a push
// of fs:[0]. No branch leads to such a handler, so it has to be added here.
void TFunctionParser::FrameStep(const TInstructionInfo& ins, const TRegisterState& before) {
  const uint32_t handler = FFrameHandler;
  FFrameHandler = 0;
  if (handler != 0) {
    const uint32_t length = ins.InstrNext - ins.InstrStart;
    const uint8_t modrm = ins.ModRmByte;
    // The three-byte form, such as 64 FF 30 for push fs:[eax]. The rm values 4 and 5 are excluded
    // because they mean a SIB byte and a plain displacement. The register must hold 0 before the
    // instruction.
    const bool pushFsReg = length == 3 && ins.Opcode == 0xFF && (modrm >> 6) == 0 && ((modrm >> 3) & 7) == 6 &&
                           (modrm & 7) != 4 && (modrm & 7) != 5 && before[modrm & 7] == 0 && U8(ins.InstrStart) == 0x64;
    const bool pushFsZero = length == 7 && ins.Opcode == 0xFF && modrm == 0x35 && U8(ins.InstrStart) == 0x64 &&
                            U32(ins.InstrStart + 3) == 0u;
    if (pushFsReg || pushFsZero) AddArea(handler, 0);
  }
  // Looks ahead one byte: a five-byte push counts only if an fs prefix comes next.
  if (ins.Opcode == 0x68 && ins.InstrNext - ins.InstrStart == 5 && U8(ins.InstrNext) == 0x64)
    FFrameHandler = U32(ins.InstrStart + 1).value_or(0);
}

// Recognises cmp reg, n / ja / jmp [reg*4 + table] with the table right after
// the jump; true when the area ends at such a jump.
bool TFunctionParser::CaseStep(const TInstructionInfo& ins) {
  const TCaseState state = FCaseState;
  FCaseState = TCaseState::Idle;
  const uint16_t op = ins.Opcode;
  if (state == TCaseState::AfterCompare) {
    // Jumping when above n leaves n itself as a valid case, hence one more entry: cmp eax, 4 with
    // ja gives five. With the above-or-equal forms the count stays n.
    if (op == 0x77 || op == 0x7F || op == 0x0F87 || op == 0x0F8F) {
      FCaseState = TCaseState::Armed;
      ++FCaseCount;
    } else if (op == 0x73 || op == 0x7D || op == 0x0F83 || op == 0x0F8D) {
      FCaseState = TCaseState::Armed;
    }
  } else if (state == TCaseState::Armed) {
    const auto sib = U8(ins.InstrStart + 2);
    const auto table = U32(ins.InstrStart + 3);
    // Accepts a SIB byte with scale 4, no base and the compared register as index, as in FF 24 85
    // for eax. The displacement must equal the address right behind the jump.
    const bool caseJump = op == 0xFF && ins.ModRmByte == 0x24 && ins.InstrNext - ins.InstrStart == 7 && sib &&
                          (*sib >> 6) == 2 && (*sib & 7) == 5 && ((*sib >> 3) & 7) == FCaseReg &&
                          table == ins.InstrNext;
    if (caseJump) {
      for (uint32_t k = 0; k < FCaseCount; ++k)
        if (const auto target = U32(ins.InstrNext + 4 * k)) AddArea(*target, ins.InstrStart);
      // Five cases reserve 20 bytes, which keeps the addresses in them from being decoded as
      // instructions.
      AddTable(ins.InstrNext, FCaseCount * 4, true);
      return true;
    }
  }
  // Compare of a full register with a signed byte, which is the last byte of the instruction.
  // Values from 0x80 up would be negative and can't bound a table. The test runs in any state, so
  // a new compare restarts the sequence.
  if (op == 0x83 && ins.ModRmByte >= 0xF8) {
    const auto n = U8(ins.InstrNext - 1);
    if (n && *n < 0x80) {
      FCaseState = TCaseState::AfterCompare;
      FCaseReg = ins.ModRmByte & 7;
      FCaseCount = *n;
    }
  }
  return false;
}

// Decodes until control can't go on or a new area must begin. False means undecodable code, an
// instruction running into the next area or an exhausted budget, with FFailAddr set.
bool TFunctionParser::Walk(size_t index) {
  FWalking = index;
  FCur = FInfo.CodeAreas[index].Registers;
  FCaseState = TCaseState::Idle;
  FFrameHandler = 0;
  uint32_t address = FInfo.CodeAreas[index].AreaBegin;
  for (;;) {
    if (FBudget-- == 0) {
      FFailAddr = address;
      return false;
    }
    const TRegisterState before = FCur;
    TInstructionInfo ins;
    DecodeInstructionTracked(FProcess, address, &FCur, true, ins, FSnapshot);
    if (!ins.Valid || ins.InstrNext > Limit(FWalking)) {
      FFailAddr = ins.InstrNext;
      return false;
    }
    // Updated after each instruction and before branches are handled, so that a jump back into
    // this very area finds it walked up to here and can split it.
    FInfo.CodeAreas[FWalking].AreaEnd = ins.InstrNext - 1;
    if (IsReturn(ins.Opcode)) return true;
    FrameStep(ins, before);
    // Must come before HandleBranch, which would otherwise process the table jump as an ordinary
    // indirect one.
    if (CaseStep(ins)) return true;
    if (ins.IsCall || ins.IsJump) HandleBranch(ins);
    // These routines don't return, so the bytes after the call are not assumed to be code.
    const bool stops = ins.TargetAddr != 0 && (ins.IsCall || ins.IsJump) &&
                       (ins.TargetAddr == FHelpers.haltRoutine || ins.TargetAddr == FCxxThrow);
    if (stops || IsUnconditionalJump(ins)) return true;
    // A changed register starts a new area, so each area has one register state. The same step
    // links up with an area that begins right here, and from 0 marks it as entered by falling
    // through.
    if (FCur != before || ins.InstrNext >= Limit(FWalking)) {
      if (ins.InstrNext <= FHigh) AddArea(ins.InstrNext, 0);
      return true;
    }
    address = ins.InstrNext;
  }
}

// Sorts a branch into unresolved, far or local. Only local targets become areas; a call with a
// four-byte target field is recorded as a far call and its target is not walked.
void TFunctionParser::HandleBranch(const TInstructionInfo& ins) {
  auto& unknown = FInfo.UnknownTargets;
  if (ins.TargetField == 0 && ins.TargetFieldRef == 0) {
    unknown.push_back({ins.IsCall, ins.InstrStart, ins.InstrNext});
    return;
  }
  const bool special = ins.TargetAddr != 0 && HandleSpecialTarget(ins);
  const bool leaves = ins.TargetAddr < FLow || ins.TargetAddr > FHigh;
  if (ins.TargetFieldSize >= 4 && (ins.IsCall || leaves || special)) AddFarCall(ins);
  else if (ins.TargetAddr != 0) AddArea(ins.TargetAddr, ins.InstrStart);
  // On a retry the branch is still in the unresolved list. Its place is taken by the last element,
  // so the order of the list is not kept.
  for (size_t i = 0; i < unknown.size(); ++i)
    if (unknown[i].CodeAddr1 == ins.InstrStart) {
      unknown[i] = unknown.back();
      unknown.pop_back();
      break;
    }
}

// True for a jump or call to a known runtime helper, after adding the code that belongs to it.
// HandleBranch passes nonzero targets only, so helpers that are not set can't match.
bool TFunctionParser::HandleSpecialTarget(const TInstructionInfo& ins) {
  const uint32_t target = ins.TargetAddr;
  if (target == FHelpers.anyHandler) {
    AddArea(ins.InstrNext, 0);
  } else if (target == FHelpers.finallyHandler) {
    HandleFinally(ins);
  } else if (target == FHelpers.onHandler) {
    HandleOnException(ins);
  } else if (target == FHelpers.cxxBlockRoutine) {
    HandleCxxBlock(ins);
  } else if (target != FHelpers.autoHandler) {
    return false;
  }
  return true;
}

// The jump after the helper jump leads back to the start of the finally block. The five-byte push
// before that block holds the address at which its return continues, which no branch reveals. For
// a block at 0x1050 the push opcode is at 0x104B and the address at 0x104C.
void TFunctionParser::HandleFinally(const TInstructionInfo& ins) {
  AddArea(ins.InstrNext, 0);
  const TInstructionInfo back = DecodeAt(ins.InstrNext);
  const uint32_t target = back.TargetAddr;
  if (!back.Valid || !back.IsJump || target <= FInfo.EntryPoint || target >= ins.InstrStart || target < 5 ||
      U8(target - 5) != 0x68)
    return;
  const auto pushed = U32(target - 4);
  if (pushed && *pushed > FInfo.EntryPoint) AddArea(*pushed, 0);
}

// A count and pairs of class and handler follow the jump. Two pairs make a table of 4 + 16 = 20
// bytes with handlers at offsets 8 and 16. Counts of 256 and more are rejected as not being a
// table.
void TFunctionParser::HandleOnException(const TInstructionInfo& ins) {
  const auto count = U32(ins.InstrNext);
  if (!count || *count >= 256) return;
  AddTable(ins.InstrNext, 4 + 8 * *count, false);
  for (uint32_t k = 0; k < *count; ++k)
    if (const auto handler = U32(ins.InstrNext + 4 + 8 * k + 4)) AddArea(*handler, 0);
}

// The "mov eax, descriptor" before the call always ends an area of its own
// (it loads a register), so the search starts at the area just before.
uint32_t TFunctionParser::CxxSearchStart() const {
  // If no code area ends right before the current one, the search starts at the current area
  // itself.
  const uint32_t begin = FInfo.CodeAreas[FWalking].AreaBegin;
  for (const TCodeArea& area : FInfo.CodeAreas)
    if (!area.CaseBlock && !area.OnExceptBlock && area.AreaEnd != 0 && area.AreaEnd + 1 == begin) return area.AreaBegin;
  return begin;
}

// Instructions have varying lengths and can't be decoded backwards, so the search runs forward and
// keeps the last load of eax with a constant before the call.
void TFunctionParser::HandleCxxBlock(const TInstructionInfo& ins) {
  std::optional<uint32_t> descriptor;
  for (uint32_t at = CxxSearchStart(); at < ins.InstrStart;) {
    const TInstructionInfo step = DecodeAt(at);
    if (!step.Valid || step.InstrNext <= at) break;
    if (step.Opcode == 0xB8 && step.InstrNext - at == 5) descriptor = U32(at + 1);
    at = step.InstrNext;
  }
  if (!descriptor) return;
  const auto kind = FProcess.ReadU16(*descriptor + 10);
  if (!kind) return;
  // Kind 0 has its handler at offset 12, kinds 1 and 2 at offset 16. Kind 3 has a list pointer at
  // 12 instead; its entries are 20 bytes apart with the handler at 8, so the second is at 28, and
  // a zero handler ends it.
  if (*kind == 0 || *kind == 1 || *kind == 2) {
    if (const auto handler = U32(*descriptor + (*kind == 0 ? 12 : 16))) AddArea(*handler, 0);
    return;
  }
  if (*kind != 3) return;
  const auto list = U32(*descriptor + 12);
  if (!list) return;
  for (uint32_t k = 0; k < kMaxCxxHandlers; ++k) {
    const auto handler = U32(*list + 8 + 20 * k);
    if (!handler || *handler == 0) break;
    AddArea(*handler, 0);
  }
}

// A jump stub whose own address has no export name is looked through when
// its destination has one.
uint32_t TFunctionParser::LookThroughStub(uint32_t target) {
  // A look at the first byte spares decoding for targets that can't be a jump. One stub is
  // followed, not a chain.
  const auto first = U8(target);
  if (!first || (*first != 0xE9 && *first != 0xEB && *first != 0xFF)) return target;
  const TInstructionInfo stub = DecodeAt(target);
  if (!stub.Valid || stub.TargetAddr == 0) return target;
  auto exportName = [this](uint32_t address) {
    uint32_t module = 0;
    String file;
    if (!ModuleOfAddress(FProcess, address, module, file)) return AnsiString();
    return ExportNameOfA(FProcess, module, address, false);
  };
  if (exportName(target).empty() && !exportName(stub.TargetAddr).empty()) return stub.TargetAddr;
  return target;
}

void TFunctionParser::AddFarCall(const TInstructionInfo& ins) {
  // The address after the instruction identifies the call, so a branch handled twice is recorded
  // once.
  for (const TFarCall& call : FInfo.FarCalls)
    if (call.CodeAddr2 == ins.InstrNext) return;
  const uint32_t target = ins.TargetAddr != 0 ? LookThroughStub(ins.TargetAddr) : 0;
  FInfo.FarCalls.push_back(
      {ins.IsCall, ins.InstrStart, ins.InstrNext, target, ins.TargetIsRelative, ins.TargetField, ins.TargetFieldRef});
  // Reserves four more bytes per indirect call; Finish adds the code length and four, so three
  // such calls in 100 bytes of code give 116.
  if (ins.TargetFieldRef != 0) FInfo.Copy.BufferLen += 4;
}

std::optional<size_t> TFunctionParser::FirstUnwalked() const {
  for (size_t i = 0; i < FInfo.CodeAreas.size(); ++i)
    if (FInfo.CodeAreas[i].AreaEnd == 0) return i;
  return std::nullopt;
}

// Decodes unresolved branches again with the register state stored for their area and stops at the
// first that yields an area to walk. It runs backwards because HandleBranch fills a removed slot
// with the last element, which has been visited by then.
std::optional<size_t> TFunctionParser::RetryUnknownTargets() {
  auto& unknown = FInfo.UnknownTargets;
  for (size_t i = unknown.size(); i-- > 0;) {
    if (i >= unknown.size()) continue;
    const uint32_t at = unknown[i].CodeAddr1;
    const auto area = std::find_if(FInfo.CodeAreas.begin(), FInfo.CodeAreas.end(), [at](const TCodeArea& a) {
      return a.AreaEnd != 0 && !a.CaseBlock && !a.OnExceptBlock && a.AreaBegin <= at && at <= a.AreaEnd;
    });
    if (area == FInfo.CodeAreas.end()) continue;
    // HandleBranch and the methods below it take the registers and the current area from these two
    // fields, so both must be set first.
    FCur = area->Registers;
    FWalking = size_t(area - FInfo.CodeAreas.begin());
    TInstructionInfo ins;
    DecodeInstructionTracked(FProcess, at, &FCur, true, ins, FSnapshot);
    if (!ins.Valid || (ins.TargetField == 0 && ins.TargetFieldRef == 0)) continue;
    HandleBranch(ins);
    if (const auto next = FirstUnwalked()) return next;
  }
  return std::nullopt;
}

// Returns the first uncovered byte above the lowest area. With 0x1000-0x101F and 0x1030-0x104F
// that is 0x1020, 47 bytes from the end and thus within the limit. There must be at least one
// area.
std::optional<uint32_t> TFunctionParser::FindHole() const {
  std::vector<TCodeArea> sorted = FInfo.CodeAreas;
  std::sort(sorted.begin(), sorted.end(),
            [](const TCodeArea& a, const TCodeArea& b) { return a.AreaBegin < b.AreaBegin; });
  uint64_t highest = 0;
  for (const TCodeArea& a : sorted) highest = std::max<uint64_t>(highest, a.AreaEnd);
  uint64_t covered = sorted.front().AreaEnd;
  for (const TCodeArea& a : sorted)
    if (a.AreaBegin <= covered + 1) covered = std::max<uint64_t>(covered, a.AreaEnd);
  const uint64_t hole = covered + 1;
  if (hole > highest || highest - hole > kMaxHoleDistance) return std::nullopt;
  return uint32_t(hole);
}

// Adds up the code that runs on from the entry without a break. A table or an area with a recorded
// caller ends the count, and at least six bytes are required. Area 0 is the entry, because Run
// adds it first and splits append.
bool TFunctionParser::ComputeInterceptable() const {
  const auto& areas = FInfo.CodeAreas;
  uint64_t size = uint64_t(areas[0].AreaEnd) - areas[0].AreaBegin + 1;
  for (uint64_t next = uint64_t(areas[0].AreaEnd) + 1;;) {
    const auto follower =
        std::find_if(areas.begin(), areas.end(), [next](const TCodeArea& a) { return a.AreaBegin == next; });
    if (follower == areas.end() || follower->CaseBlock || follower->OnExceptBlock || follower->CalledFrom != 0) break;
    size += uint64_t(follower->AreaEnd) - follower->AreaBegin + 1;
    next = uint64_t(follower->AreaEnd) + 1;
  }
  if (size <= 5) return false;
  const uint32_t entry = FInfo.EntryPoint;
  // Checks the instructions that start within the first six bytes; a resolved branch with a field
  // shorter than four bytes is refused unless it can be widened.
  for (uint32_t at = entry; at - entry < 6;) {
    const TInstructionInfo ins = DecodeAt(at);
    if (!ins.Valid) return false;
    const bool branch = ins.IsCall || ins.IsJump;
    if (branch && (ins.TargetField != 0 || ins.TargetFieldRef != 0) && !ins.Widenable && ins.TargetFieldSize < 4)
      return false;
    at = ins.InstrNext;
  }
  return true;
}

// A failed parse keeps its areas but reports the failing address. Otherwise CodeLen spans the
// lowest begin to the highest end, gaps included.
void TFunctionParser::Finish(bool valid) {
  FInfo.CodeAreas.shrink_to_fit();
  if (!valid) {
    FInfo.IsValid = false;
    FInfo.LastErrorAddr = FFailAddr;
    FInfo.LastErrorNo = kInvalidCodeError;
    FInfo.LastErrorStr = "Invalid code!";
    return;
  }
  FInfo.IsValid = true;
  uint32_t begin = UINT32_MAX, end = 0;
  for (const TCodeArea& a : FInfo.CodeAreas) {
    begin = std::min(begin, a.AreaBegin);
    end = std::max(end, a.AreaEnd);
  }
  FInfo.CodeBegin = begin;
  FInfo.CodeLen = int32_t(end - begin + 1);
  FInfo.Copy.BufferLen += FInfo.CodeLen + 4;
  FInfo.Interceptable = ComputeInterceptable();
}

// Resets the result, then works in order of certainty: unwalked areas, unresolved branches, and
// finally gaps between areas. Each success can open up new areas, so the loop starts over.
void TFunctionParser::Run(uint32_t entry) {
  FInfo = TFunctionInfo{};
  if (!FindModuleRange(entry)) {
    FInfo.LastErrorAddr = entry;
    FInfo.LastErrorNo = kErrorInvalidParameter;
    FInfo.LastErrorStr = SystemErrorTextA(kErrorInvalidParameter);
    return;
  }
  FindCxxThrow();
  FInfo.EntryPoint = entry;
  FInfo.Copy.IsValid = true;
  FCur.fill(0);
  AddArea(entry, 0);
  for (;;) {
    std::optional<size_t> next = FirstUnwalked();
    if (!next) next = RetryUnknownTargets();
    if (next) {
      if (!Walk(*next)) return Finish(false);
      continue;
    }
    const bool unknownJump = std::any_of(FInfo.UnknownTargets.begin(), FInfo.UnknownTargets.end(),
                                         [](const TUnknownTarget& t) { return !t.Call; });
    // Gaps are examined only while some jump is unresolved, as its target may lie there.
    const std::optional<uint32_t> hole = unknownJump ? FindHole() : std::nullopt;
    if (!hole) break;
    const size_t mark = FInfo.CodeAreas.size();
    FCur.fill(0);
    if (!Walk(AddArea(*hole, 0))) {
      // A gap may be plain data, so failing to decode it drops the areas added for it and leaves
      // the parse valid.
      FInfo.CodeAreas.resize(mark);
      break;
    }
  }
  Finish(true);
}

}  // namespace

void SetDefaultRuntimeHelpers(const TRuntimeHelpers& helpers) {
  // Affects parses that start later; a running parser works on its own copy.
  std::lock_guard lock(gHelpersLock);
  gDefaultHelpers = helpers;
}

TRuntimeHelpers DefaultRuntimeHelpers() {
  std::lock_guard lock(gHelpersLock);
  return gDefaultHelpers;
}

void ParseFunctionInfo(const TTargetProcess& process, uint32_t entry, TFunctionInfo& info) {
  ParseFunctionInfoFull(process, entry, nullptr, 0, info, 0, 0, 0, 0);
}

void ParseFunctionInfoFull(const TTargetProcess& process, uint32_t entry, const TDATryRead* snapshot,
                           uint32_t anyHandler, TFunctionInfo& info, uint32_t haltRoutine, uint32_t finallyHandler,
                           uint32_t autoHandler, uint32_t onHandler) {
  TRuntimeHelpers helpers = DefaultRuntimeHelpers();
  // Zero keeps the default for that helper. The C++ block routine has no parameter and comes from
  // the defaults alone.
  auto take = [](uint32_t given, uint32_t& slot) {
    if (given != 0) slot = given;
  };
  take(anyHandler, helpers.anyHandler);
  take(haltRoutine, helpers.haltRoutine);
  take(finallyHandler, helpers.finallyHandler);
  take(autoHandler, helpers.autoHandler);
  take(onHandler, helpers.onHandler);
  TFunctionParser(process, snapshot, helpers, info).Run(entry);
}
