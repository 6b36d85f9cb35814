#pragma once
// Private: the candidates of one trace, their links, the module and
// function caches and the tracer that runs the phases over them.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "crashreport/foundation/kovDisAsmParse.h"
#include "crashreport/foundation/kovMapFile.h"
#include "crashreport/foundation/kovStackTrace.h"

// The score of a chain: flags first (a chain reaching its end, through a
// known function, evaluated), then a score wide enough for any stack depth.
struct TLinkQuality {
  static constexpr uint8_t kEvaluated = 1, kKnown = 2, kReached = 4;
  uint8_t flags = 0;
  unsigned __int128 score = 0;
  bool Evaluated() const { return flags != 0; }
  // Adds 2^exponent; saturates instead of wrapping.
  TLinkQuality Plus(int exponent) const;
  auto operator<=>(const TLinkQuality&) const = default;
};

struct TStackLink {
  int32_t Link = -1;  // the linked item, -1 none
  uint32_t CodeAddr = 0;
  bool HasTarget = false;
  uint32_t Target = 0;
  int32_t Func = -1;     // in the function cache, -1 unknown
  TLinkQuality Quality;  // of the best chain through this link; not evaluated at first
};

struct TStackLinkList {
  std::vector<TStackLink> Links;
  int32_t Best = -1;
};

// [0] towards inner items (higher indexes), [1] towards outer items.
using TStackLinks = std::array<TStackLinkList, 2>;

struct TFinalOutput {
  uint32_t Addr = 0;
  String ModuleName, UnitName;
  int32_t Line = 0;
  String PublicName;
  uint32_t PublicAddr = 0;
  int32_t PublicLine = 0;
};

struct TInternalStackItem {
  uint32_t AfterInstr = 0;
  bool DontKill = false;
  bool TopItem = false;
  int32_t Module = -1;
  TStackLinks Links;
  bool Invalid = false;
  TFinalOutput FinalOutput;
};

struct TTraceModule {
  uint32_t handle = 0;
  String name;
  uint32_t codeBegin = 0, codeEnd = 0, dataBegin = 0, dataEnd = 0;
  TMapFileRef mapFile;  // null without debug information
};

struct TCallData {
  uint32_t afterInstr = 0, target = 0, codeAddr = 0;
  bool hasTarget = false;
};

struct TTraceFunction {
  int32_t module = -1;
  String name;
  TFunctionInfo fi;
  bool approved = false;
  bool invalid = false;
  // The function's calls by the address they return to.
  std::map<uint32_t, TCallData> callsByNext;
};

// Kept between traces of the same analysed process.
struct TTraceCaches {
  uint64_t serial = 0;
  std::vector<TTraceModule> modules;
  std::vector<TTraceFunction> functions;
  std::map<uint32_t, int32_t> byEntry;
  std::set<uint32_t> unparsable;
};

class TTracer {
 public:
  TTracer(const TTargetProcess& process, const TStackTraceParams& params, TTraceCaches& caches);

  void CollectPossibleStackItems();
  void RemoveRecursiveAreas(bool invalidate);
  void InDeepChecks();
  void RealizeOptimalLinkChains();
  void FillFinalOutput();
  void ComposeResult(TStackTraceResult& result) const;
  bool Aborted() const { return FParams.abort && FParams.abort->load(); }

 private:
  // Collecting.
  void Examine(uint32_t value, bool forced, bool flagged);
  bool FunctionOfCandidate(int32_t module, uint32_t examined, uint32_t afterInstr, bool forced, uint32_t address,
                           int32_t& func, TCallData& call);
  void Progress(int32_t position) const;

  // Caches.
  int32_t CacheModule(uint32_t address);
  int32_t ModuleOf(uint32_t address);
  int32_t CacheFunction(uint32_t address, const String& name, int32_t module, bool acceptInvalid, bool approve);
  void Approve(int32_t func);
  const TTraceModule* ModuleAt(int32_t index) const;

  // Links.
  void AppendLink(int32_t item, int dir, int32_t link, int32_t func, uint32_t target, uint32_t codeAddr,
                  bool hasTarget);
  void RemoveLinksTo(int32_t item, int dir, int32_t link, int32_t func);
  void DropItem(int32_t item);
  void RuleOutFunction(int32_t func);
  bool FindCallBefore(int32_t func, uint32_t address, TCallData& call, bool forced);
  void CheckItem(int32_t i);
  void LinkToInnerItems(int32_t i, bool targetKnown, uint32_t codeAddr, uint32_t target, bool approve);
  void ChooseChain(int32_t a, int32_t b);
  TLinkQuality ScoreLinks(bool firstLevel, int32_t from, int32_t to);
  TLinkQuality LinkQuality(bool firstLevel, int32_t from, int32_t to, const TStackLink& link);
  int32_t DebugBonus(int32_t from, int32_t linked) const;
  bool HasLine(int32_t item) const;
  bool RemoveOneRecursion(bool invalidate);

  // Output.
  void FillItem(TInternalStackItem& item);
  void RemoveRuntimeFrames();
  bool Listed(size_t index) const;
  std::vector<const TFinalOutput*> ListedOutputs() const;

  const TTargetProcess& FProcess;
  const TStackTraceParams& FParams;
  TTraceCaches& FCaches;
  TDATryRead FSnapshot;
  std::vector<TInternalStackItem> FItems;
  bool FExceptItemAdded = false;
};
