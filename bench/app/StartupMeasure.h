#pragma once
// What both start-up programs print at their first paint: the time since the launcher's stamp
// (KES_LAUNCH_NS, nanoseconds of the real-time clock), the CPU time spent so far and the
// process's memory. They then stay idle until the launcher has measured them again and ends them.
#include <sys/resource.h>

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

inline double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + time.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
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
  std::printf("%s first-paint-ms %.1f cpu-ms %.1f rss-kib %ld peak-kib %ld\n", program, ms, CpuMs(), StatusKiB("VmRSS"),
              StatusKiB("VmHWM"));
  std::fflush(stdout);
}

}  // namespace startup
