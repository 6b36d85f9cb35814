#include "crashreport/catching/kovTraceProcess.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// The global name first, as the platform's NT family has it.
const char* const kMapNames[] = {"/Global\\kovTraceProcessMap", "/kovTraceProcessMap"};

int OpenTraceMap() {
  for (const char* name : kMapNames) {
    const int block = shm_open(name, O_RDWR, 0);
    if (block >= 0) return block;
  }
  return -1;
}

void WriteIntoMap(const AnsiString& text, uint32_t size) {
  const int block = OpenTraceMap();
  if (block < 0) return;
  struct stat facts {};
  // Only a block of this user's that no one else may read takes the report: another user
  // could otherwise make it first and read the program's memory.
  const bool ours = fstat(block, &facts) == 0 && facts.st_uid == geteuid() && (facts.st_mode & 077) == 0;
  if (ours && facts.st_size > 0) {
    // The block's own size bounds the write, whatever size the caller claims.
    const size_t room = std::min<size_t>(size, size_t(facts.st_size));
    void* view = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_SHARED, block, 0);
    if (view != MAP_FAILED) {
      const size_t count = std::min(text.size(), room - 1);
      std::memcpy(view, text.data(), count);
      static_cast<char*>(view)[count] = 0;
      munmap(view, room);
    }
  }
  close(block);
}

}  // namespace

String ReportAllThreads() {
  TExceptEvent event;
  event.exceptType = etFrozen;
  event.source = esManual;
  event.crashedThreadId = CurrentThreadTid();
  IKEModuleSettings settings = MainSettings();
  if (!settings) settings = ModuleSettings(nullptr);
  auto exception = std::make_shared<TIKEException>(settings->Module(), event, settings);
  exception->SetPropBool("PlWaitBox", false);
  exception->SetPropBool("ListThreads", true);
  return exception->GetBugReport(true, -1);
}

extern "C" uint32_t kovTraceProcess(uint32_t size) {
  const uint32_t tid = CurrentThreadTid();
  RecordThreadName(tid, u"kovExcept - TraceProcessThread");
  SetWholeProcessTrace(true);
  const String report = ReportAllThreads();
  SetWholeProcessTrace(false);
  if (!report.empty() && size < 1) CopyTextToClipboard(report);
  if (!report.empty() && size >= 1) WriteIntoMap(WideStrToUtf8(report), size);
  UpdateThreadRecord(tid, {});
  return 0;
}
