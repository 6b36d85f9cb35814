// Which candidates form the real call chain: each candidate is checked
// against the functions known to be on the chain, linked to the candidates
// its call can lead to, the best chain between certain items is kept, and
// repeated blocks of recursion are removed.
#include <algorithm>

#include "crashreport/foundation/kovStackTraceTypes.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

constexpr TLinkQuality kBase{TLinkQuality::kEvaluated, 0};
// kReached says that a chain gets as far as the wanted end item. These two values seed the last
// link of a chain, and LinkQuality hands the flag back towards the start.
constexpr TLinkQuality kDirectUnknown{TLinkQuality::kEvaluated | TLinkQuality::kReached, 0};
constexpr TLinkQuality kDirectKnown{TLinkQuality::kEvaluated | TLinkQuality::kReached | TLinkQuality::kKnown, 0};

bool NameMarksRaise(const String& name) {
  return SearchTextW(u"@RaiseExcept", name) > 0 || SearchTextW(u"Error", name) > 0;
}

}  // namespace

// Adds 2^exponent and saturates instead of wrapping, so a very long chain cannot fall back to a
// low score. With powers of two, one link at exponent 28 outweighs 16383 links at exponent 14.
TLinkQuality TLinkQuality::Plus(int exponent) const {
  using U = unsigned __int128;
  const U bonus = U(1) << exponent;
  TLinkQuality sum = *this;
  sum.score = score > ~U(0) - bonus ? ~U(0) : score + bonus;
  return sum;
}

// Direction 0 leads to items with a higher index (further in), direction 1 to items with a lower
// index (their callers). Link or func is -1 when that side is unknown.
void TTracer::AppendLink(int32_t item, int dir, int32_t link, int32_t func, uint32_t target, uint32_t codeAddr,
                         bool hasTarget) {
  TStackLink added;
  added.Link = link;
  added.Func = func;
  added.Target = target;
  added.CodeAddr = codeAddr;
  added.HasTarget = hasTarget;
  FItems[size_t(item)].Links[size_t(dir)].Links.push_back(added);
}

void TTracer::RemoveLinksTo(int32_t item, int dir, int32_t link, int32_t func) {
  auto& links = FItems[size_t(item)].Links[size_t(dir)].Links;
  // Runs backwards so that an erase does not shift entries still to be visited.
  for (size_t k = links.size(); k-- > 0;)
    if (links[k].Link == link && links[k].Func == func) links.erase(links.begin() + ptrdiff_t(k));
}

// Takes an item out of the chain together with the mirror links its neighbours hold, which sit
// under the opposite direction with the same Func. Items marked DontKill are left as they are.
void TTracer::DropItem(int32_t item) {
  TInternalStackItem& dropped = FItems[size_t(item)];
  if (dropped.DontKill) return;
  dropped.Invalid = true;
  for (int dir = 0; dir < 2; ++dir) {
    for (const TStackLink& link : dropped.Links[size_t(dir)].Links)
      if (link.Link >= 0) RemoveLinksTo(link.Link, 1 - dir, item, link.Func);
    dropped.Links[size_t(dir)].Links.clear();
    dropped.Links[size_t(dir)].Best = -1;
  }
}

// The invalid flag makes FindCallBefore refuse the function from now on; erasing its links
// withdraws the conclusions already drawn from it.
void TTracer::RuleOutFunction(int32_t func) {
  if (func < 0) return;
  FCaches.functions[size_t(func)].invalid = true;
  for (TInternalStackItem& item : FItems)
    for (TStackLinkList& list : item.Links)
      std::erase_if(list.Links, [func](const TStackLink& link) { return link.Func == func; });
}

// Takes call.afterInstr as input and fills in the call of func that ends there; on failure call
// stays unchanged. Normally this is a lookup in callsByNext. Forced mode, used for the top item,
// decodes the code instead and accepts an instruction of another kind, since that address need not
// follow a call.
bool TTracer::FindCallBefore(int32_t func, uint32_t address, TCallData& call, bool forced) {
  if (func < 0 || FCaches.functions[size_t(func)].invalid) return false;
  const TFunctionInfo& fi = FCaches.functions[size_t(func)].fi;
  if (!forced) {
    const auto& calls = FCaches.functions[size_t(func)].callsByNext;
    const auto it = calls.find(call.afterInstr);
    if (it == calls.end()) return false;
    call = it->second;
    return true;
  }
  // Without a known code length there is nothing to decode, so just the entry point itself is
  // accepted.
  if (fi.CodeLen == 0) {
    if (fi.EntryPoint != call.afterInstr) return false;
    call.codeAddr = call.afterInstr;
    return true;
  }
  if (address != 0) {
    // Copied, and the function is indexed again below, because CacheFunction works on the same
    // cache and fi may not stay valid across it.
    const std::vector<TFarCall> farCalls = fi.FarCalls;
    for (const TFarCall& far : farCalls) {
      if (far.CodeAddr1 != address) continue;
      const int32_t callee = CacheFunction(far.Target, String(), -1, false, false);
      if (callee >= 0 && NameMarksRaise(FCaches.functions[size_t(callee)].name)) {
        call.codeAddr = far.CodeAddr1;
        call.afterInstr = far.CodeAddr2;
        call.target = far.Target;
        call.hasTarget = true;
        return true;
      }
    }
  }
  const TFunctionInfo& info = FCaches.functions[size_t(func)].fi;
  for (const TCodeArea& area : info.CodeAreas) {
    if (area.CaseBlock || area.OnExceptBlock || area.AreaEnd == 0) continue;
    // AreaEnd is inclusive and a return address lies behind its call: for an area 1000h to 100Fh,
    // 1001h to 1010h are accepted. The begin is excluded because no instruction of the area ends
    // there.
    if (!(area.AreaBegin < call.afterInstr && call.afterInstr <= area.AreaEnd + 1)) continue;
    // Decoding starts at the area's begin with a copy of its register state, so that register
    // contents can be tracked up to the instruction in question and the stored state is not
    // altered.
    TRegisterState registers = area.Registers;
    TInstructionInfo decoded;
    uint32_t at = area.AreaBegin;
    while (at < call.afterInstr) {
      DecodeInstructionTracked(FProcess, at, &registers, true, decoded, &FSnapshot);
      if (!decoded.Valid || decoded.InstrNext <= at) return false;
      at = decoded.InstrNext;
    }
    // Stepping past the address means that it lies inside an instruction, so it cannot be a return
    // address of this function.
    if (at != call.afterInstr) return false;
    call.codeAddr = decoded.InstrStart;
    call.target = decoded.TargetAddr;
    call.hasTarget = decoded.TargetAddr != 0;
    return true;
  }
  return false;
}

void TTracer::InDeepChecks() {
  const size_t count = FItems.size();
  // Goes from the outermost item inwards, because approving the target of one call lets CheckItem
  // judge the later items against that function. Progress runs from 25 to below 650: item 50 of
  // 100 gives 337.
  for (size_t i = FParams.creatorAddr != 0 ? 1 : 0; i < count && !Aborted(); ++i) {
    if (FItems[i].Invalid) continue;
    CheckItem(int32_t(i));
    Progress(int32_t(25 + uint64_t(i) * 625 / count));
  }
}

void TTracer::CheckItem(int32_t i) {
  TInternalStackItem& item = FItems[size_t(i)];
  const auto approvedLink = [&]() -> const TStackLink* {
    for (const TStackLink& link : FItems[size_t(i)].Links[1].Links)
      if (link.Func >= 0 && FCaches.functions[size_t(link.Func)].approved) return &link;
    return nullptr;
  };
  if (!approvedLink()) {
    // No link from an outer item vouches for this one, so look for an approved function whose code
    // contains the address. If that function has no call ending there, the value is no return
    // address and the item goes.
    for (size_t f = 0; f < FCaches.functions.size(); ++f) {
      const TTraceFunction& function = FCaches.functions[f];
      if (!function.approved || function.invalid) continue;
      bool contains = false;
      for (const TCodeArea& area : function.fi.CodeAreas)
        contains = contains || (area.AreaBegin < item.AfterInstr && item.AfterInstr <= area.AreaEnd + 1);
      if (!contains) continue;
      TCallData call;
      call.afterInstr = item.AfterInstr;
      if (!FindCallBefore(int32_t(f), 0, call, item.TopItem)) {
        DropItem(i);
        return;
      }
      // The function is certain but the calling item is not, hence link -1. It also serves
      // ChooseChain as the end of a chain with an open outer side.
      AppendLink(i, 1, -1, int32_t(f), call.target, call.codeAddr, call.hasTarget);
      break;
    }
  }
  if (const TStackLink* found = approvedLink()) {
    // Copied, and the functions collected first, because RuleOutFunction erases from the very list
    // that is being read here.
    const TStackLink approved = *found;
    std::vector<int32_t> ruledOut;
    for (const TStackLink& link : FItems[size_t(i)].Links[1].Links)
      if (link.CodeAddr != approved.CodeAddr && link.Func != approved.Func) ruledOut.push_back(link.Func);
    for (int32_t func : ruledOut) RuleOutFunction(func);
    LinkToInnerItems(i, approved.HasTarget, approved.CodeAddr, approved.Target, true);
    return;
  }
  const uint32_t after = FItems[size_t(i)].AfterInstr;
  TMemoryBasicInfo region;
  if (after <= 7 || !FProcess.Query(after - 1, region) || region.State != MEM_COMMIT) return;
  // No approved function covers the address, so try each start from 7 to 2 bytes before it, not
  // below the committed region. For 401007h these are 401000h to 401005h. Several starts may
  // decode as a call ending there, and each one adds its links.
  for (uint32_t start = std::max(after - 7, region.BaseAddress); start + 2 <= after; ++start) {
    TInstructionInfo info;
    DecodeInstructionGuarded(FProcess, start, &FSnapshot, info);
    if (info.Valid && info.IsCall && info.InstrNext == after)
      LinkToInnerItems(i, info.TargetField != 0 || info.TargetFieldRef != 0, start, info.TargetAddr, false);
  }
}

// Links item i to the inner items its call can lead to. With a known target, an inner item must
// follow a call inside that function; with an unknown one, this test is left out.
void TTracer::LinkToInnerItems(int32_t i, bool targetKnown, uint32_t codeAddr, uint32_t target, bool approve) {
  int32_t func = -1;
  if (targetKnown) {
    func = CacheFunction(target, String(), -1, false, approve);
    if (func < 0) return;
    // A jump to an unresolved place may leave the function, so the frames further in need not
    // belong to it. Links without a function are added too; this recursion goes one level deep.
    for (const TUnknownTarget& unknown : FCaches.functions[size_t(func)].fi.UnknownTargets)
      if (!unknown.Call) {
        LinkToInnerItems(i, false, codeAddr, 0, approve);
        break;
      }
  } else {
    // One set of unknown links per item is enough, even if several decodings ask for it.
    for (const TStackLink& link : FItems[size_t(i)].Links[0].Links)
      if (link.Func < 0) return;
  }
  for (size_t j = size_t(i) + 1; j < FItems.size(); ++j) {
    if (FItems[j].Invalid) continue;
    TCallData call;
    call.afterInstr = FItems[j].AfterInstr;
    if (func < 0 || FindCallBefore(func, 0, call, FItems[j].TopItem)) {
      // An inner item already tied to an approved function through another call takes no further
      // guesses; an approved link is added regardless.
      bool conflicting = false;
      for (const TStackLink& link : FItems[j].Links[1].Links)
        conflicting = conflicting || (link.Func >= 0 && FCaches.functions[size_t(link.Func)].approved &&
                                      link.CodeAddr != call.codeAddr);
      if (approve || !conflicting) {
        if (func < 0) call = TCallData{};
        AppendLink(int32_t(j), 1, i, func, call.target, call.codeAddr, call.hasTarget);
        AppendLink(i, 0, int32_t(j), func, 0, codeAddr, false);
      }
    }
    // A DontKill item is certain to be on the chain, so no link may jump over it.
    if (FItems[j].DontKill) break;
  }
}

// The DontKill items cut the list into sections that are solved separately, from the innermost
// outwards. The last section has no certain outer end, which a = -1 expresses.
void TTracer::RealizeOptimalLinkChains() {
  if (FItems.empty()) return;
  const int32_t last = int32_t(FItems.size()) - 1;
  int32_t b = last;
  for (int32_t a = last - 1; a >= 0 && !Aborted(); --a) {
    if (!FItems[size_t(a)].DontKill) continue;
    ChooseChain(a, b);
    b = a;
    Progress(int32_t(650 + int64_t(last - a) * 350 / int64_t(FItems.size())));
  }
  if (!Aborted()) ChooseChain(-1, b);
}

void TTracer::ChooseChain(int32_t a, int32_t b) {
  if (b - a < 2) return;
  const TLinkQuality down = a < 0 ? TLinkQuality() : ScoreLinks(true, a, b);
  // The search from b outwards is needed when the one from a did not arrive at b, or when there is
  // no a. The better of the two partial chains then wins.
  const TLinkQuality up = down.flags & TLinkQuality::kReached ? TLinkQuality() : ScoreLinks(true, b, a);
  // Has to follow the scoring, which skips invalid items. The walk below revives the items on the
  // best chain, even if that chain breaks off before the end.
  for (int32_t k = a + 1; k < b; ++k) FItems[size_t(k)].Invalid = true;
  const bool downwards = down > up;
  const int32_t end = downwards ? b : a;
  const int dir = downwards ? 0 : 1;
  for (int32_t at = downwards ? a : b;;) {
    const TStackLinkList& list = FItems[size_t(at)].Links[size_t(dir)];
    if (list.Best < 0) break;
    const int32_t next = list.Links[size_t(list.Best)].Link;
    if (next == end || next <= std::min(a, b) || next >= std::max(a, b)) break;
    FItems[size_t(next)].Invalid = false;
    at = next;
  }
}

bool TTracer::HasLine(int32_t item) const {
  // Minus 1 gives an address within the call; the return address itself may already belong to the
  // next source line.
  const TTraceModule* module = ModuleAt(FItems[size_t(item)].Module);
  return module && module->mapFile && module->mapFile->FindLine(FItems[size_t(item)].AfterInstr - 1) > 0;
}

// The result is added to an exponent, so 3, 6 and 9 multiply a link's bonus by 8, 64 and 512.
int32_t TTracer::DebugBonus(int32_t from, int32_t linked) const {
  if (linked < 0) return 0;
  const TTraceModule* fromModule = ModuleAt(FItems[size_t(from)].Module);
  const TTraceModule* linkedModule = ModuleAt(FItems[size_t(linked)].Module);
  if (!fromModule || !linkedModule || !fromModule->mapFile) return 0;
  if (!HasLine(from)) return 3;
  return linkedModule->mapFile && HasLine(linked) ? 9 : 6;
}

TLinkQuality TTracer::LinkQuality(bool firstLevel, int32_t from, int32_t to, const TStackLink& link) {
  const bool known = link.Func >= 0;
  TLinkQuality quality;
  if (link.Link == to) quality = known ? kDirectKnown : kDirectUnknown;
  else quality = ScoreLinks(firstLevel && known, link.Link, to);
  int exponent = 0;
  if (!known) {
    quality.flags &= uint8_t(~TLinkQuality::kKnown);
  } else {
    // A known function counts fully on the first level, or if the rest of the chain is known as
    // well. An approved function with line numbers on both sides gives 28 + 14 + 9 = 51, a bonus
    // of 2^51.
    exponent = firstLevel || (quality.flags & TLinkQuality::kKnown) ? 28 : 14;
    if (FCaches.functions[size_t(link.Func)].approved) exponent += 14;
  }
  exponent += DebugBonus(from, link.Link);
  return quality.Plus(exponent);
}

// Finds the best chain from one item towards another and notes its first step in Best. Each
// followed link moves closer to the end, so the recursion terminates; the quality stored in the
// link spares evaluating shared tails again.
TLinkQuality TTracer::ScoreLinks(bool firstLevel, int32_t from, int32_t to) {
  if (Aborted()) return kBase;
  const int dir = to > from ? 0 : 1;
  TLinkQuality best = kBase;
  FItems[size_t(from)].Links[size_t(dir)].Best = -1;
  for (size_t k = 0; k < FItems[size_t(from)].Links[size_t(dir)].Links.size(); ++k) {
    const TStackLink link = FItems[size_t(from)].Links[size_t(dir)].Links[k];
    const bool between = dir == 0 ? (link.Link > from && link.Link <= to) : (link.Link < from && link.Link >= to);
    if (!between || (link.Link >= 0 && link.Link != to && FItems[size_t(link.Link)].Invalid)) continue;
    TLinkQuality quality = link.Quality;
    if (!quality.Evaluated()) {
      quality = LinkQuality(firstLevel, from, to, link);
      FItems[size_t(from)].Links[size_t(dir)].Links[k].Quality = quality;
    }
    // On a tie the earlier link stays. Best remains -1 if nothing beats the base value, and
    // ChooseChain stops there.
    if (quality > best) {
      best = quality;
      FItems[size_t(from)].Links[size_t(dir)].Best = int32_t(k);
    }
  }
  return best;
}

// Finds the innermost block of live items that repeats the block directly outside it and removes
// the inner copy. For A B C B C, idx is the last C, i the first C and between is 1; the B items
// match too, so A B C remains.
bool TTracer::RemoveOneRecursion(bool invalidate) {
  const auto previousLive = [&](int32_t index) {
    for (--index; index >= 0 && FItems[size_t(index)].Invalid; --index) {
    }
    return index;
  };
  for (int32_t idx = int32_t(FItems.size()) - 1; idx >= 1; --idx) {
    if (Aborted()) return false;
    if (FItems[size_t(idx)].Invalid) continue;
    int32_t i = previousLive(idx), between = 0;
    while (i >= 0 && FItems[size_t(i)].AfterInstr != FItems[size_t(idx)].AfterInstr) {
      ++between;
      i = previousLive(i);
    }
    // Fewer items are left outside i than the block needs for a full comparison.
    if (i < 0 || i < between) continue;
    bool repeated = true;
    for (int32_t k = 0, x = previousLive(idx), y = previousLive(i); k < between && repeated; ++k) {
      repeated = y >= 0 && FItems[size_t(x)].AfterInstr == FItems[size_t(y)].AfterInstr;
      x = previousLive(x);
      y = y >= 0 ? previousLive(y) : y;
    }
    if (!repeated) continue;
    for (int32_t k = 0, x = idx; k <= between; ++k, x = previousLive(x)) {
      // DropItem would refuse a protected item; the function would then report success without a
      // change, and RemoveRecursiveAreas would loop forever.
      FItems[size_t(x)].DontKill = false;
      if (invalidate) DropItem(x);
      else FItems[size_t(x)].Invalid = true;
    }
    return true;
  }
  return false;
}

void TTracer::RemoveRecursiveAreas(bool invalidate) {
  while (RemoveOneRecursion(invalidate)) {
  }
}
