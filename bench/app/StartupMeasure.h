#pragma once
// What both start-up programs print at their first paint: the time since the launcher's stamp
// (KES_LAUNCH_NS, nanoseconds of the real-time clock) and the process's memory.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace startup {

inline long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
inline long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  return -1;
}

inline void Report(const char* program) {
  const char* launch = std::getenv("KES_LAUNCH_NS");
  const double ms = launch ? static_cast<double>(NowNs() - std::atoll(launch)) / 1e6 : -1;
  std::printf("%s first-paint-ms %.1f rss-kib %ld peak-kib %ld\n", program, ms, StatusKiB("VmRSS"), StatusKiB("VmHWM"));
  std::fflush(stdout);
}

}  // namespace startup
