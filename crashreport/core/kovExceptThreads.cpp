// The process-wide thread-name list: one record per named thread, newest
// first, behind the named mapping "kovExceptThreadNameBuf$<pid>".
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/FileMapping.h"
#include "platform/win/SyncObjs.h"

namespace {

struct TThreadRecord {
  uint32_t tid = 0;
  String name;
  String className;
  uintptr_t creatorAddr = 0;
  uint32_t creatorTid = 0;
  uint64_t startTime = 0;  // tells this thread from a later one given the same id
};

struct TThreadNameBuffer {
  HANDLE watchdogMutex = nullptr;
  HANDLE listMutex = nullptr;
  std::vector<TThreadRecord> records;  // newest first
  std::atomic<int32_t> refCount{0};
  HANDLE mapping = nullptr;
};

// The buffer, its mutexes and its view last as long as the process: a thread starting or ending
// while the library stops may still be reaching for them. gView is null while the library is off.
std::atomic<TThreadNameBuffer**> gView{nullptr};
TThreadNameBuffer** gLastingView = nullptr;
std::atomic<bool> gStartupRunning{false};

TThreadNameBuffer* NameBuffer() {
  TThreadNameBuffer** view = gView;
  return view ? *view : nullptr;
}

// Holds the list mutex for a scope; Held() is false after a timed-out wait.
class TListGuard {
 public:
  TListGuard(TThreadNameBuffer& buffer, DWORD waitMs)
      : FMutex(buffer.listMutex), FHeld(WaitForSingleObject(FMutex, waitMs) != WAIT_TIMEOUT) {}
  ~TListGuard() {
    if (FHeld) ReleaseMutex(FMutex);
  }
  TListGuard(const TListGuard&) = delete;
  TListGuard& operator=(const TListGuard&) = delete;
  bool Held() const { return FHeld; }

 private:
  HANDLE FMutex;
  bool FHeld;
};

std::atomic<bool> gWholeProcessTrace{false};

bool IsLibraryThreadName(const String& name) {
  if (name == u"-" || name == u"kovExcept - TraceProcessThread" || name == u"kovExcept - LoaderProbeThread")
    return true;
  const bool watching = name == u"kovExcept - AntiFreezeThread" || name == u"kovExcept - HandleExceptionThread";
  return watching && !gWholeProcessTrace;
}

auto FindRecord(std::vector<TThreadRecord>& records, uint32_t tid) {
  return std::find_if(records.begin(), records.end(), [tid](const TThreadRecord& r) { return r.tid == tid; });
}

// A record left by a thread that ended without removing it (one that faulted and was ended, say)
// belongs to no thread now, though its id may have been given to another.
bool RecordOfLiveThread(const TThreadRecord& record, uint64_t startTime) {
  return startTime != 0 && record.startTime == startTime;
}

// One ended thread's record goes per call.
void SweepOneEndedThread(std::vector<TThreadRecord>& records) {
  auto ended =
      std::find_if(records.begin(), records.end(), [](const TThreadRecord& r) { return !ThreadExists(r.tid); });
  if (ended != records.end()) records.erase(ended);
}

}  // namespace

bool OpenThreadNameBuffer() {
  if (gView) return false;
  if (gLastingView) {
    // Opened again after the last close: the list starts afresh.
    const bool fresh = (*gLastingView)->refCount++ == 0;
    gView = gLastingView;
    return fresh;
  }
  const String name = KovObjectName(u"kovExceptThreadNameBuf");
  HANDLE mapping = CreateFileMapping(nullptr, 0, sizeof(TThreadNameBuffer*), name);
  if (!mapping) return false;
  const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  auto view = static_cast<TThreadNameBuffer**>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS));
  gLastingView = view;
  if (!created) {
    CloseHandle(mapping);
    const bool fresh = (*view)->refCount++ == 0;
    gView = view;
    return fresh;
  }
  auto buffer = std::make_unique<TThreadNameBuffer>();
  buffer->refCount = 1;
  buffer->watchdogMutex = CreateMutex(nullptr, FALSE, {});
  buffer->listMutex = CreateMutex(nullptr, FALSE, {});
  buffer->mapping = mapping;
  *view = buffer.release();  // kept to the process's end
  gView = view;
  return true;
}

// The last close empties the list under its lock; a thread holding the buffer already sees it
// closed once it has the lock.
void CloseThreadNameBuffer() {
  TThreadNameBuffer* buffer = NameBuffer();
  if (!buffer) return;
  gView = nullptr;
  TListGuard guard(*buffer, 1000);
  if (--buffer->refCount == 0 && guard.Held()) buffer->records.clear();
}

bool ThreadNameBufferOpen() { return gView != nullptr; }

void SetStartupRunning(bool running) { gStartupRunning = running; }

void UpdateThreadRecord(uint32_t tid, const String& name, uint32_t creatorTid, uintptr_t creatorAddr,
                        const String& className) {
  TThreadNameBuffer* buffer = NameBuffer();
  if (!buffer) return;
  TListGuard guard(*buffer, INFINITE);
  if (buffer->refCount == 0) return;  // closed while this thread waited
  auto& records = buffer->records;
  const bool keep = !name.empty() || creatorAddr != 0;
  const uint64_t startTime = ThreadStartTime(tid);
  TThreadRecord record{tid, name, className, creatorAddr, creatorTid, startTime};
  if (auto found = FindRecord(records, tid); found != records.end() && !RecordOfLiveThread(*found, startTime)) {
    records.erase(found);
  } else if (found != records.end()) {
    if (record.name.empty()) record.name = found->name;
    if (record.className.empty()) record.className = found->className;
    if (!record.creatorAddr) {
      record.creatorAddr = found->creatorAddr;
      record.creatorTid = found->creatorTid;
    }
    records.erase(found);
  }
  // A thread that has ended (or cannot be seen) is not recorded.
  if (keep && ThreadExists(tid)) records.insert(records.begin(), record);
  if (!gStartupRunning) SweepOneEndedThread(records);
}

void RecordThreadName(uint32_t tid, const String& name) { UpdateThreadRecord(tid, name); }

uint32_t OldestRecordedThread() {
  TThreadNameBuffer* buffer = NameBuffer();
  if (!buffer) return 0;
  TListGuard guard(*buffer, INFINITE);
  if (buffer->refCount == 0) return 0;
  return buffer->records.empty() ? 0 : buffer->records.back().tid;
}

void SetWholeProcessTrace(bool on) { gWholeProcessTrace = on; }

bool WholeProcessTrace() { return gWholeProcessTrace; }

String ThreadDisplayName(uint32_t tid, bool includeHidden, uintptr_t* creatorAddr, uint32_t* creatorTid) {
  if (creatorAddr) *creatorAddr = 0;
  if (creatorTid) *creatorTid = 0;
  const String fallback = u"thread " + FmtHexCardW(tid);
  TThreadNameBuffer* buffer = NameBuffer();
  if (!buffer) return fallback;
  TListGuard guard(*buffer, 50);
  if (!guard.Held() || buffer->refCount == 0) return fallback;
  TThreadRecord record{tid, {}, {}, 0, 0, 0};
  if (auto found = FindRecord(buffer->records, tid);
      found != buffer->records.end() && RecordOfLiveThread(*found, ThreadStartTime(tid)))
    record = *found;
  if (creatorAddr) *creatorAddr = record.creatorAddr;
  if (creatorTid) *creatorTid = record.creatorTid;
  if (!includeHidden && IsLibraryThreadName(record.name)) return {};
  if (!record.name.empty() && record.name != u"-") return record.name + u" (" + FmtHexCardW(tid) + u")";
  return record.className.empty() ? fallback : fallback + u" (" + record.className + u")";
}
