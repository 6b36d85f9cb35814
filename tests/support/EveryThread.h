#pragma once
// Has every thread of the process take a step of its own. Linux lets a thread change some of its
// own state (its rights, its view of the file systems) but no other thread's, and a thread started
// takes its starter's, so threads that outlive a test (the engine's idle worker, the pooled ones)
// are asked one by one by a signal, and those they start meanwhile too.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace kes_test {

// A step taken in a signal's handler: async-signal-safe, and bringing the thread to the state
// wanted now, so that an ask reaching a thread late does no harm.
using TThreadStep = void (*)();
// Whether the thread of the /proc/self/task entry is in the state wanted (or has ended).
using TThreadDone = bool (*)(const std::filesystem::path& task);

namespace every_thread {

inline std::atomic<TThreadStep> gStep{nullptr};

inline void TakeStep(int) {
  const int kept = errno;
  if (const TThreadStep step = gStep) step();
  errno = kept;
}

// The real-time signal that asks a thread to take the step: the highest one free when first asked
// for, kept for the process's life so that no late ask meets another handler.
inline int AskSignal() {
  static const int taken = [] {
    for (int signal = SIGRTMAX; signal >= SIGRTMIN; --signal) {
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction asking {};
      asking.sa_handler = TakeStep;
      asking.sa_flags = SA_RESTART;
      sigemptyset(&asking.sa_mask);
      if (sigaction(signal, &asking, nullptr) == 0) return signal;
    }
    return 0;
  }();
  return taken;
}

}  // namespace every_thread

// The calling thread takes the step and each other thread not yet done is asked once to, until
// every thread is done: "" then, else why not within five seconds.
inline std::string AskEveryThread(TThreadStep step, TThreadDone done) {
  every_thread::gStep = step;
  step();
  if (every_thread::AskSignal() == 0) return "no real-time signal is free";
  std::set<pid_t> asked;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::string lagging;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      if (done(task.path())) continue;
      const pid_t thread = std::stoi(task.path().filename().string());
      if (asked.insert(thread).second) syscall(SYS_tgkill, getpid(), thread, every_thread::AskSignal());
      lagging += " " + task.path().filename().string();
    }
    if (lagging.empty()) return "";
    if (std::chrono::steady_clock::now() >= deadline) return "threads that did not take the step:" + lagging;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace kes_test
