#include "crashreport/core/kovLiveTrace.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <mutex>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/core/kovLiveSymbols.h"
#include "crashreport/core/kovOwnSignals.h"
#include "crashreport/core/kovReportSections.h"
#include "crashreport/foundation/kovZip.h"
#include "platform/rtl/ScopeExit.h"

namespace {

constexpr size_t kFaultSlots = 64;
std::atomic<uint32_t> gFaultTids[kFaultSlots];
std::atomic<uint64_t> gFaultAddresses[kFaultSlots];

std::mutex gCaptureLock;  // one capture at a time
std::atomic<pid_t> gCaptureTid{0};
std::atomic<bool> gCaptureDone{false};
TLiveStack gCaptured;
// Threads that let a capture time out: asked again, they are given no more than a glance, so
// a report over many stuck threads is not held up by each one of them in every section.
constexpr size_t kSilentSlots = 64;
uint32_t gSilentTids[kSilentSlots] = {};
size_t gNextSilent = 0;
constexpr uint32_t kSilentWaitMs = 20;

bool WasSilent(uint32_t tid) {
  return std::find(std::begin(gSilentTids), std::end(gSilentTids), tid) != std::end(gSilentTids);
}

void NoteSilent(uint32_t tid) {
  if (WasSilent(tid)) return;
  gSilentTids[gNextSilent] = tid;
  gNextSilent = (gNextSilent + 1) % kSilentSlots;
}

// A thread holding the capture signal blocked (one taking its signals through a descriptor)
// never runs its handler: it is not asked at all.
bool BlocksCaptureSignal(uint32_t tid, int signal) {
  FILE* status = std::fopen(("/proc/self/task/" + std::to_string(tid) + "/status").c_str(), "r");
  if (!status) return false;
  const TScopeExit closed([status] { std::fclose(status); });
  char line[256];
  unsigned long long blocked = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "SigBlk: %llx", &blocked) == 1) return (blocked >> (signal - 1)) & 1;
  return false;
}

}  // namespace

TKovContext KovContextOf(const ucontext_t& context) {
  const greg_t* gregs = context.uc_mcontext.gregs;
  TKovContext c;
  c.x64 = true;
  c.ax = uint64_t(gregs[REG_RAX]);
  c.bx = uint64_t(gregs[REG_RBX]);
  c.cx = uint64_t(gregs[REG_RCX]);
  c.dx = uint64_t(gregs[REG_RDX]);
  c.si = uint64_t(gregs[REG_RSI]);
  c.di = uint64_t(gregs[REG_RDI]);
  c.ip = uint64_t(gregs[REG_RIP]);
  c.sp = uint64_t(gregs[REG_RSP]);
  c.bp = uint64_t(gregs[REG_RBP]);
  for (int i = 0; i < 8; ++i) c.r[i] = uint64_t(gregs[REG_R8 + i]);
  return c;
}

namespace {

// The frames from the interrupted instruction on when it is met, else from the capturing routine's caller.
int FramesFrom(void* const* raw, int count, uint64_t fromAddress, uint64_t* frames, int max) {
  int first = 1;  // past the routine that called backtrace
  for (int i = 0; fromAddress && i < count; ++i)
    if (uint64_t(raw[i]) == fromAddress) {
      first = i;
      break;
    }
  int taken = 0;
  for (int i = first; i < count && taken < max; ++i) frames[taken++] = uint64_t(raw[i]);
  return taken;
}

// CaptureFrames inside a signal handler, where a damaged frame must not fault.
int CaptureFramesGuarded(uint64_t fromAddress, uint64_t* frames, int max) {
  // Filled as the unwinder goes: a fault in it leaves the frames read so far.
  static thread_local void* raw[kMaxLiveFrames + 16];
  std::fill(std::begin(raw), std::end(raw), nullptr);
  const bool whole = RunFaultGuarded([](void*) { backtrace(raw, kMaxLiveFrames + 16); }, nullptr);
  const int count = int(std::find(std::begin(raw), std::end(raw), nullptr) - std::begin(raw));
  // Cut short before the signal's frame, the frames are the handler's own.
  if (!whole && std::find(raw, raw + count, reinterpret_cast<void*>(fromAddress)) == raw + count) return 0;
  return FramesFrom(raw, count, fromAddress, frames, max);
}

void OnCaptureSignal(int, siginfo_t*, void* raw) {
  const int savedErrno = errno;
  if (pid_t(syscall(SYS_gettid)) == gCaptureTid.load() && !gCaptureDone.load()) {
    const ucontext_t& context = *static_cast<const ucontext_t*>(raw);
    gCaptured.context = KovContextOf(context);
    gCaptured.count = CaptureFramesGuarded(gCaptured.context.ip, gCaptured.frames, kMaxLiveFrames);
    gCaptureDone = true;
  }
  errno = savedErrno;
}

// interruptedAt: the instruction the frames were taken at (a signal's), 0 when
// every frame is a return address.
String TraceText(const uint64_t* frames, int count, uint64_t interruptedAt, const TTraceRequest& request,
                 TTraceResult& result) {
  std::vector<TLiveFrame> listed;
  auto add = [&](uint64_t address) { listed.push_back({address, address != interruptedAt}); };
  const bool addExcept = request.exceptThread && request.exceptAddr && !request.dontAddExceptAddr &&
                         (count == 0 || frames[0] != request.exceptAddr);
  if (addExcept) add(request.exceptAddr);
  for (int i = 0; i < count && !(request.abort && *request.abort); ++i) add(frames[i]);
  // The creator's line goes last: the report heads it ">> created by".
  if (count > 0 && request.creatorAddr) add(request.creatorAddr);
  uint32_t crc = 0;
  for (int i = 0; i < count; ++i) {
    TLiveSymbol symbol;
    const uint64_t relative = LiveSymbolOf(frames[i], symbol) ? frames[i] - symbol.moduleBase : 0;
    crc = CalcCrc32(crc, &relative, sizeof relative);
  }
  result.crc = crc;
  const uint64_t first = addExcept ? request.exceptAddr : count ? frames[0] : 0;
  result.firstValue = uint32_t(first);
  TLiveSymbol symbol;
  if (first && LiveSymbolOf(first == interruptedAt ? first : first - 1, symbol)) {
    result.function = symbol.functionStart;
    result.functionAddr = first;
  }
  return listed.empty() ? String(u">> stack not accessible") : FormatLiveStackLines(listed, request.showRelativeAddrs);
}

uint64_t ThreadFaultAddress(uint32_t tid) {
  for (size_t i = 0; i < kFaultSlots; ++i)
    if (gFaultTids[i].load() == tid) return gFaultAddresses[i].load();
  return 0;
}

// A thread waiting in its fault handler: the frames of the handler go, the
// faulting instruction leads.
void BeginAtFault(TLiveStack& stack, uint64_t& interruptedAt, uint64_t fault) {
  const uint64_t* found = std::find(stack.frames, stack.frames + stack.count, fault);
  if (!fault || found == stack.frames + stack.count) return;
  const int skipped = int(found - stack.frames);
  std::copy(stack.frames + skipped, stack.frames + stack.count, stack.frames);
  stack.count -= skipped;
  interruptedAt = fault;
}

TTraceResult TraceLive(const TTraceRequest& request) {
  TTraceResult result;
  TLiveStack stack;
  uint64_t interruptedAt = 0;
  if (request.preparedStack && request.preparedStack->size() >= 8) {
    stack.count = int(std::min<size_t>(request.preparedStack->size() / 8, kMaxLiveFrames));
    std::memcpy(stack.frames, request.preparedStack->data(), size_t(stack.count) * 8);
    if (request.context) interruptedAt = request.context->ip;
  } else if (request.tid == CurrentThreadTid()) {
    stack.count = CaptureFrames(stack.frames, kMaxLiveFrames, 0);
  } else if (CaptureThreadStack(request.tid, stack, 1000)) {
    interruptedAt = stack.context.ip;
    BeginAtFault(stack, interruptedAt, ThreadFaultAddress(request.tid));
  }
  result.text = TraceText(stack.frames, stack.count, interruptedAt, request, result);
  return result;
}

bool ReadThreadState(uint32_t tid, TThreadState& state) {
  if (tid == CurrentThreadTid()) return ReadLiveThreadState(tid, state);
  TLiveStack stack;
  if (!CaptureThreadStack(tid, stack, 1000)) return false;
  state.context = stack.context;
  state.stackBottom = stack.context.sp;
  return true;
}

}  // namespace

void NoteThreadFault(uint32_t tid, uint64_t faultAddress) {
  for (size_t i = 0; i < kFaultSlots; ++i) {
    if (!faultAddress) {
      if (gFaultTids[i].load() != tid) continue;
      gFaultAddresses[i] = 0;
      gFaultTids[i] = 0;
      return;
    }
    uint32_t expected = 0;
    if (!gFaultTids[i].compare_exchange_strong(expected, tid)) continue;
    gFaultAddresses[i] = faultAddress;
    return;
  }
}

void PrepareLiveCapture() {
  void* warm[4];
  backtrace(warm, 4);  // the first call loads the unwinder, which is not safe in a handler
  struct sigaction action {};
  action.sa_sigaction = OnCaptureSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  if (CaptureSignal()) sigaction(CaptureSignal(), &action, nullptr);
}

int CaptureFrames(uint64_t* frames, int max, uint64_t fromAddress) {
  void* raw[kMaxLiveFrames + 16];
  const int count = backtrace(raw, kMaxLiveFrames + 16);
  return FramesFrom(raw, count, fromAddress, frames, max);
}

int CaptureSignalFrames(ucontext_t& context, bool atNoCode, uint64_t* frames, int max) {
  greg_t* gregs = context.uc_mcontext.gregs;
  const greg_t ip = gregs[REG_RIP], sp = gregs[REG_RSP];
  uint64_t from = uint64_t(ip);
  // The unwinder reads the interrupted instruction: step it back to the caller, as a return would.
  if (atNoCode && ReadMemorySafely(reinterpret_cast<const void*>(sp), &from, sizeof from)) {
    gregs[REG_RIP] = greg_t(from);
    gregs[REG_RSP] = sp + 8;
  }
  const TScopeExit restored([&] {
    gregs[REG_RIP] = ip;
    gregs[REG_RSP] = sp;
  });
  return CaptureFramesGuarded(from, frames, max);
}

// The capture signal with the library's handler on it: one the program installed a handler on
// since is left to the program, and the next free one taken.
int CaptureSignalInPlace() {
  const int signal = CaptureSignal();
  struct sigaction current {};
  if (!signal || sigaction(signal, nullptr, &current) != 0 || current.sa_sigaction == OnCaptureSignal) return signal;
  if (!MoveCaptureSignal()) return 0;
  PrepareLiveCapture();
  return CaptureSignal();
}

bool CaptureThreadStack(uint32_t tid, TLiveStack& stack, uint32_t timeoutMs) {
  std::lock_guard lock(gCaptureLock);
  const int signal = CaptureSignalInPlace();
  if (!signal || BlocksCaptureSignal(tid, signal)) return false;
  if (WasSilent(tid)) timeoutMs = std::min(timeoutMs, kSilentWaitMs);
  gCaptureDone = false;
  gCaptureTid = pid_t(tid);
  if (syscall(SYS_tgkill, getpid(), pid_t(tid), signal) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!gCaptureDone && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  gCaptureTid = 0;
  if (!gCaptureDone) {
    NoteSilent(tid);
    return false;
  }
  stack = gCaptured;
  return true;
}

AnsiString PackFrames(const uint64_t* frames, int count) {
  AnsiString packed(size_t(count) * 8, '\0');
  std::memcpy(packed.data(), frames, packed.size());
  return packed;
}

void UseLiveReportServices() {
  PrepareLiveCapture();
  TReportServices services;
  services.traceStack = TraceLive;
  services.formatStackAddr = [](uint64_t address, bool relAddr, bool) {
    return FormatLiveStackAddr({address, false}, relAddr);
  };
  services.readThreadState = ReadThreadState;
  SetReportServices(std::move(services));
}
