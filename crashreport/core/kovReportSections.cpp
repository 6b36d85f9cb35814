/*
 * Formats the report sections that need only a saved context and a view of memory: the register
 * list, the stack dump and printed addresses. It also keeps one process-wide set of report
 * services, replaced as a whole under a lock and handed out as a copy. The text functions take
 * that copy, call the service if it is there, and otherwise build a plain fallback. Work that may
 * fault goes through a guard that turns the fault into the internal error text.
 */
#include "crashreport/core/kovReportSections.h"

#include <pthread.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

std::mutex gServicesLock;

// Made on first use: start-up sets the services while the program's static
// objects are still being made. Never destroyed: faults after main use them.
TReportServices& Services() {
  static auto* services = new TReportServices;
  return *services;
}

String Hex(uint64_t value, int32_t digits) {
  // Digits are filled in from the right and the loop stops once value is used up, so the leading
  // zeros come from the initial fill: 0x1A with 4 digits gives "001a". Higher digits than the
  // width holds are dropped.
  String text(size_t(digits), u'0');
  for (int32_t i = digits - 1; i >= 0 && value; --i, value >>= 4) text[size_t(i)] = u"0123456789abcdef"[value & 15];
  return text;
}

String RegisterLine(const char16_t* name, uint64_t value, bool x64) {
  return String(name) + u" = " + Hex(x64 ? value : value & 0xFFFFFFFFu, x64 ? 16 : 8);
}

// One dump line of the bytes from address up to (not including) end.
String DumpLine(uint64_t address, uint64_t end, const uint8_t* bytes, bool x64) {
  String line = Hex(address, x64 ? 16 : 8) + u"  ";
  String chars;
  // The loop runs over 16 columns even for a short line; a missing byte adds three blanks, which
  // keeps the character column aligned with the lines above.
  for (uint64_t i = 0; i < 16; ++i) {
    const bool inside = address + i < end;
    if (i == 8) line += inside ? u"- " : u"  ";
    if (!inside) {
      line += u"   ";
      continue;
    }
    line += Hex(bytes[i], 2) + u" ";
    chars += bytes[i] >= 32 && bytes[i] <= 126 ? char16_t(bytes[i]) : u'.';
  }
  return line + u" " + chars;
}

// Field n (1-based) of /proc/self/task/<tid>/stat, after the command name.
std::string TaskStatField(uint32_t tid, int n) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name stands in parentheses and may itself hold blanks or ')', so counting starts
  // at the last ')', the end of field 2. Each step moves to the blank before the next field: one
  // step for n = 3, 17 steps for n = 19.
  size_t at = line.rfind(')');
  if (at == std::string::npos) return {};
  for (int field = 2; field < n && at != std::string::npos; ++field) at = line.find(' ', at + 1);
  if (at == std::string::npos) return {};
  const size_t end = line.find(' ', at + 1);
  return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

void CurrentThreadStack(uint64_t& bottom, uint64_t& top) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* base = nullptr;
  size_t size = 0;
  // pthread_attr_getstack gives the lowest address of the stack, so its top is base plus size. If
  // a query fails, top keeps the caller's value.
  if (pthread_attr_getstack(&attributes, &base, &size) == 0) top = uint64_t(base) + size;
  pthread_attr_destroy(&attributes);
  (void)bottom;
}

}  // namespace

String FormatReportAddr(uint64_t address) { return Hex(address, address > 0xFFFFFFFFu ? 16 : 8); }

String GetCpuRegisters(const TKovContext& c) {
  if (!c.x64) {
    const std::pair<const char16_t*, uint64_t> registers[] = {{u"eax", c.ax}, {u"ebx", c.bx}, {u"ecx", c.cx},
                                                              {u"edx", c.dx}, {u"esi", c.si}, {u"edi", c.di},
                                                              {u"eip", c.ip}, {u"esp", c.sp}, {u"ebp", c.bp}};
    String text;
    for (const auto& [name, value] : registers)
      text += (text.empty() ? u"" : u"\r\n") + RegisterLine(name, value, false);
    return text;
  }
  const std::pair<const char16_t*, uint64_t> registers[] = {
      {u"rax", c.ax},   {u"rbx", c.bx},   {u"rcx", c.cx},   {u"rdx", c.dx},   {u"rsi", c.si},   {u"rdi", c.di},
      {u"rip", c.ip},   {u"rsp", c.sp},   {u"rbp", c.bp},   {u"r8 ", c.r[0]}, {u"r9 ", c.r[1]}, {u"r10", c.r[2]},
      {u"r11", c.r[3]}, {u"r12", c.r[4]}, {u"r13", c.r[5]}, {u"r14", c.r[6]}, {u"r15", c.r[7]}};
  String text;
  for (const auto& [name, value] : registers) text += (text.empty() ? u"" : u"\r\n") + RegisterLine(name, value, true);
  return text;
}

String GetStackDump(const TKovContext& context, const TMemoryView& memory) {
  const uint64_t start = context.x64 ? context.sp : context.sp & 0xFFFFFFFFu;
  uint64_t end = 0;
  // With no known region end the dump is bounded only by its 20 lines and by the first read that
  // fails.
  if (!memory.RegionEnd(start, end)) end = UINT64_MAX;
  String text;
  for (uint64_t line = 0, address = start; line < 20 && address < end; ++line, address += 16) {
    uint8_t bytes[16] = {};
    // The last line may be short: with 6 bytes left in the region, only those 6 are read and
    // shown.
    const uint64_t count = std::min<uint64_t>(16, end - address);
    if (!memory.Read(address, bytes, uint32_t(count))) break;
    text += (text.empty() ? u"" : u"\r\n") + DumpLine(address, address + count, bytes, context.x64);
  }
  return text;
}

bool ReadLiveThreadState(uint32_t tid, TThreadState& state) {
  if (tid != CurrentThreadTid()) return false;  // another thread cannot be read while it runs
  ucontext_t context;
  // The registers are those of this very call, so the stack pointer lies below the frames of the
  // callers.
  if (getcontext(&context) != 0) return false;
  state.context = KovContextOf(context);
  state.stackBottom = state.context.sp;
  CurrentThreadStack(state.stackBottom, state.stackTop);
  // An unreadable stat file gives an empty field, which atoi turns into 0.
  state.priority = std::atoi(TaskStatField(tid, 19).c_str());  // the nice value
  state.suspended = false;
  return true;
}

void SetReportServices(TReportServices services) {
  std::lock_guard lock(gServicesLock);
  // An empty reader is replaced here, so the stored set has one to call.
  if (!services.readThreadState) services.readThreadState = ReadLiveThreadState;
  Services() = std::move(services);
}

TReportServices ReportServices() {
  std::lock_guard lock(gServicesLock);
  return Services();
}

String FormatStackAddrText(uint64_t address, bool relAddr, bool relLine) {
  // The service runs on a copy, after the lock is released. It may therefore ask for the services
  // itself without blocking on the non-recursive lock.
  const TReportServices services = ReportServices();
  if (services.formatStackAddr) return services.formatStackAddr(address, relAddr, relLine);
  return FormatReportAddr(address);
}

String GuardedText(const String& phase, const std::function<String()>& work) {
  String text;
  // text is assigned only when work returns, so a fault leaves no partial result to clear away.
  if (!RunFaultGuarded([&] { text = work(); })) text = FormatInternalErrorText(phase);
  return text;
}

String FormatInternalErrorText(const String& phase, bool relAddr, bool relLine) {
  const TReportServices services = ReportServices();
  if (services.formatInternalError) return services.formatInternalError(phase, relAddr, relLine);
  return u">> internal error in " + phase;
}
