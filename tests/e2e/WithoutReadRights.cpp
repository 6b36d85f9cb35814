#include "WithoutReadRights.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr uint64_t kReadRights = (uint64_t{1} << CAP_DAC_OVERRIDE) | (uint64_t{1} << CAP_DAC_READ_SEARCH);
// How long the threads have to take the rights asked of them.
constexpr auto kTakeBound = std::chrono::seconds(5);

// Whether the threads are to hold the read rights: read as each takes them, so an ask that reaches
// a thread late does no harm.
std::atomic<bool> gHeld{true};

void SetOwnRights(bool held) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const uint32_t mask = 1u << (bit % 32);
    data[bit / 32].effective = held ? data[bit / 32].effective | mask : data[bit / 32].effective & ~mask;
  }
  syscall(SYS_capset, &header, data);
}

// The signal's handler, on the thread asked.
void TakeAskedRights(int) {
  const int kept = errno;
  bool held;
  do {
    held = gHeld;
    SetOwnRights(held);
  } while (held != gHeld);
  errno = kept;
}

// The real-time signal that asks a thread to take the rights: the highest one free when first
// asked for, kept for the process's life so that no late ask meets another handler.
int AskSignal() {
  static const int taken = [] {
    for (int signal = SIGRTMAX; signal >= SIGRTMIN; --signal) {
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction asking {};
      asking.sa_handler = TakeAskedRights;
      asking.sa_flags = SA_RESTART;
      sigemptyset(&asking.sa_mask);
      if (sigaction(signal, &asking, nullptr) == 0) return signal;
    }
    return 0;
  }();
  return taken;
}

// Whether the thread holds the read rights as /proc tells them; none once it has ended.
std::optional<bool> HoldsReadRights(const std::filesystem::path& task) {
  std::ifstream status(task / "status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("CapEff:")) return (std::stoull(line.substr(7), nullptr, 16) & kReadRights) != 0;
  return std::nullopt;
}

// Asks each thread once to take the rights until every thread holds them, the threads started by
// those not yet asked included.
void GiveEveryThread(bool held) {
  gHeld = held;
  SetOwnRights(held);
  ASSERT_NE(AskSignal(), 0) << "no real-time signal is free";
  std::set<pid_t> asked;
  const auto deadline = std::chrono::steady_clock::now() + kTakeBound;
  for (;;) {
    std::string lagging;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      if (HoldsReadRights(task.path()).value_or(held) == held) continue;
      const pid_t thread = std::stoi(task.path().filename().string());
      if (asked.insert(thread).second) syscall(SYS_tgkill, getpid(), thread, AskSignal());
      lagging += " " + task.path().filename().string();
    }
    if (lagging.empty()) return;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "threads that did not take the rights:" << lagging;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

TWithoutReadRights::TWithoutReadRights() { GiveEveryThread(false); }

TWithoutReadRights::~TWithoutReadRights() { GiveEveryThread(true); }

}  // namespace e2e
