// A program that switches the crash library on as its author would: the
// library's unit header in this file, the settings compiled in from a text
// form (KovProgramSettings.form), and nothing wired by hand. It fails in the
// way its first argument names, on the thread its second names ("atexit":
// in a static object's destructor after main; "twice": on two threads at once); an instance
// that the library restarts records its arguments and ends.
#include "tests/crashreport/children/KovChildFaults.h"
#include "crashreport/catching/kovExceptUnit.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

#include "crashreport/catching/kovHandlers.h"
#include "crashreport/core/kovPlugins.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/delivery/kovExceptDns.h"
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptMailDriver.h"

#include "tests/crashreport/children/KovChildRestart.h"

namespace {

// The folder the test gives the program's report file (the settings name it
// under the user's data folder).

__attribute__((noinline)) void ThrowUncaught() { throw std::runtime_error("the disc tray jammed"); }

// The limit is never met: the stack runs out long before.
__attribute__((noinline)) void FreezeInterfaceThread() {
  for (;;) sleep(1);
}

// Sleeps the whole time even when a signal cuts a sleep short.
void SleepFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

// Reads a null pointer in its destructor, after main has returned, once told to; or, told to
// take its time, runs on while a worker faults.
struct TFaultsAtExit {
  bool told = false;
  bool slow = false;
  ~TFaultsAtExit() {
    if (told) ReadNullPointer(nullptr);
    if (slow) SleepFor(std::chrono::milliseconds(330));
  }
};
TFaultsAtExit gFaultsAtExit;

using TCall = int (*)();

// Calls through a pointer to where no code is: a stray value, a page given back, a
// callback of a library that was unloaded.
__attribute__((noinline)) int CallNowhere(TCall call) { return call() + 1; }

TCall UnmappedPage() {
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  munmap(page, 4096);
  return reinterpret_cast<TCall>(page);
}

TCall UnloadedCallback() {
  void* module = dlopen(KOV_CALLBACK_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!module) std::exit(66);
  const auto call = reinterpret_cast<TCall>(dlsym(module, "KovModuleCallback"));
  dlclose(module);
  return call;
}

void ReadNullInHandler(const IKEException&, bool&) { ReadNullPointer(nullptr); }
void ReadNullInAction(TExceptAction, const IKEException&, bool&) { ReadNullPointer(nullptr); }

// The author's code that itself faults while the library handles a fault.
void RegisterFaultingCode(const std::string& scenario) {
  if (scenario == "plugin")
    AddReportPlugin(
        u"nullreader", u"reads a null pointer", [] { return String(1, char16_t(ReadNullPointer(nullptr))); }, true);
  if (scenario == "handler") RegisterExceptHandler(ReadNullInHandler, stDontSync, epQuickFiltering);
  if (scenario == "action") RegisterActionHandler(ReadNullInAction, stDontSync);
}

__attribute__((noinline)) int Fail(const std::string& scenario) {
  if (scenario == "atexit") gFaultsAtExit.told = true;
  if (scenario == "nullread" || scenario == "plugin" || scenario == "handler" || scenario == "action")
    return ReadNullPointer(nullptr);
  if (scenario == "badcall") return CallNowhere(reinterpret_cast<TCall>(0x1234));
  if (scenario == "unmappedcall") return CallNowhere(UnmappedPage());
  if (scenario == "unloadedcall") return CallNowhere(UnloadedCallback());
  if (scenario == "uncaught") ThrowUncaught();
  if (scenario == "stackoverflow") return RecurseWithoutEnd(0, -1);
  if (scenario == "frozen") FreezeInterfaceThread();
  return 65;
}

// Reads address 0 with its first instruction: looked up one byte before the
// instruction, the name would be the padding's in front of it, which no function owns.
extern "C" int KovReadsNullFirst();
asm(R"(
    .text
    .p2align 4
    .globl KovReadsNullFirst
    .type KovReadsNullFirst, @function
KovReadsNullFirst:
    .cfi_startproc
    movl 0, %eax
    ret
    .cfi_endproc
    .size KovReadsNullFirst, .-KovReadsNullFirst
)");

// Two workers read address 0 at the same moment; the library ends the program.
__attribute__((noinline)) void FaultTwiceAtOnce() {
  std::latch start(2);
  const auto fault = [&start] {
    start.arrive_and_wait();
    KovReadsNullFirst();
  };
  std::thread first(fault), second(fault);
  first.join();
  second.join();
}

// A helper thread that only waits, so that the report has a thread whose
// stack is its own.
__attribute__((noinline)) void WaitForever(std::latch& running) {
  running.count_down();
  for (;;) pause();
}

// Returns once the thread runs: until then the library has no record of who created it.
__attribute__((noinline)) void StartWaitingThread() {
  static std::latch running(1);
  std::thread(WaitForever, std::ref(running)).detach();
  running.wait();
}

__attribute__((noinline)) void FailOnWorker(const std::string& scenario) {
  std::thread worker([scenario] { Fail(scenario); });
  worker.join();
}

// A worker faults 300 ms into the program's normal end, while a static destructor still runs.
[[noreturn]] void FaultWhileEnding() {
  gFaultsAtExit.slow = true;
  std::thread([] {
    SleepFor(std::chrono::milliseconds(300));
    ReadNullPointer(nullptr);
  }).detach();
  std::exit(0);
}

// The test's servers listen on loopback ports the system chose, handed over in the environment,
// so that two runs of the tests side by side never reach each other's servers.
uint16_t HandedPort(const char* name) {
  const char* port = std::getenv(name);
  return port ? static_cast<uint16_t>(std::atoi(port)) : 0;
}

void TakeHandedPorts() {
  const IKEModuleSettings settings = MainSettings();
  if (const uint16_t port = HandedPort("KOV_HTTP_PORT"); port && settings) settings->SetHttpPort(port);
  if (const uint16_t port = HandedPort("KOV_SMTP_PORT"); port && settings) settings->SetSmtpPort(port);
  if (const uint16_t port = HandedPort("KOV_DNS_PORT")) {
    // Direct mail asks the test's own name server.
    AssumeOnline = true;
    DnsServers = {"127.0.0.1"};
    DnsServerPort = port;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  if (RecordRestart(argc, argv)) return 0;
  TakeHandedPorts();
#ifdef KOV_PROGRAM_OWN_TIMEOUT
  // The upload's and each lookup's own time-out outlast the test's wait for the program: only the
  // bound of a send nobody watches ends them in time.
  HttpTimeout = DnsTimeout = KOV_PROGRAM_OWN_TIMEOUT;
#endif
  StartWaitingThread();
  const std::string scenario = argv[1];
  RegisterFaultingCode(scenario);
  if (scenario == "twice") FaultTwiceAtOnce();
  if (scenario == "ending") FaultWhileEnding();
  if (std::string(argv[2]) == "worker") {
    FailOnWorker(scenario);
    for (;;) sleep(1);  // the library ends the program
  }
  return Fail(scenario);
}
