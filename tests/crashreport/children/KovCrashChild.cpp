// A program that starts the crash library with settings of its own (on,
// saving every report to the file named on the command line, no dialog) and
// then fails in the way its first argument names.
#undef NDEBUG  // the assertion below fails in every build
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/crashreport/children/KovChildFaults.h"
#include "crashreport/catching/kovCatching.h"
#include "crashreport/core/kovExcept.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/catching/kovSignals.h"
#include "crashreport/foundation/kovStrings.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

std::string gReportPath;

__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteReadOnlyPage() {
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int DivideByZero(int divisor) {
  return 1000 / *static_cast<volatile int*>(&divisor);
}

__attribute__((noinline)) void AbortTheProgram() { std::abort(); }

__attribute__((noinline)) void FailAnAssertion(int reading) { assert(reading == 0); }

// The C library's own allocator, past the sanitizer's, finds the damage.
__attribute__((noinline)) void FreeTwice() {
  void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  auto* allocate = reinterpret_cast<void* (*)(size_t)>(dlsym(libc, "malloc"));
  auto* release = reinterpret_cast<void (*)(void*)>(dlsym(libc, "free"));
  void* block = allocate(32);
  release(block);
  release(block);
  // Keeps the second free a call from here rather than a jump, so this frame stays on the stack.
  asm volatile("" ::: "memory");
}

__attribute__((noinline)) void ThrowUncaught() { throw std::runtime_error("nobody catches this"); }

extern "C" [[noreturn]] __attribute__((noinline)) void KovThrowForItsCaller() {
  throw std::runtime_error("thrown for the last call of its caller");
}

// A function whose last instruction is a call that never returns, and the
// function laid right after it: the call's return address is that one's first byte.
extern "C" void KovCallsThrowerLast();
asm(R"(
    .text
    .p2align 4
    .globl KovCallsThrowerLast
    .type KovCallsThrowerLast, @function
KovCallsThrowerLast:
    .cfi_startproc
    subq $8, %rsp
    .cfi_adjust_cfa_offset 8
    call KovThrowForItsCaller
    .cfi_endproc
    .size KovCallsThrowerLast, .-KovCallsThrowerLast
    .globl KovLaidAfterTheCaller
    .type KovLaidAfterTheCaller, @function
KovLaidAfterTheCaller:
    ret
    .size KovLaidAfterTheCaller, .-KovLaidAfterTheCaller
)");

// The limit is never met: the stack runs out long before.
__attribute__((noinline)) void FreezeInterfaceThread() {
  for (;;) sleep(1);
}

void SaveReport(const IKEException&, const String& report, HWND) {
  std::ofstream(gReportPath, std::ios::binary) << WideStrToUtf8(report);
}

TSettingsStream Settings(const std::string& scenario) {
  TSettingsStream settings;
  settings.Bool("Enabled", true).Bool("AutoSave", true).Int("GnShowCfg", 4);
  if (scenario == "frozen") settings.Bool("CheckFreeze", true).Int("FreezeTimeout", 1).Int("AutoClose", 1);
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string scenario = argv[1];
  gReportPath = argv[2];
  UseKovCatching();
  // The product carries no settings resource.
  std::optional<TSettingsModule> module;
  if (scenario != "product") SetLibModule(module.emplace(Settings(scenario)).Handle());
  KovExceptInitialization();
  TExceptActionHooks hooks = ExceptActionHooks();
  hooks.save = SaveReport;
  SetExceptActionHooks(hooks);
  if (scenario == "product") {
    std::printf("%s\n", FaultHandlersInstalled() ? "handlers" : "no handlers");
    KovExceptFinalization();
    return 0;
  }
  if (scenario == "nullread") return ReadNullPointer(nullptr);
  if (scenario == "rowrite") WriteReadOnlyPage();
  if (scenario == "divzero") return DivideByZero(0);
  if (scenario == "uncaught") ThrowUncaught();
  if (scenario == "abort") AbortTheProgram();
  if (scenario == "assert") FailAnAssertion(argc);
  if (scenario == "doublefree") FreeTwice();
  if (scenario == "throwatend") KovCallsThrowerLast();
  if (scenario == "stackoverflow") return RecurseWithoutEnd(0, argc > 3 ? std::atoi(argv[3]) : -1);
  if (scenario == "frozen") FreezeInterfaceThread();
  return 65;
}
