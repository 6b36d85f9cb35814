// The bug-report header: one named line per fact about the event, the
// machine and the program, measured from the system's own sources.
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "crashreport/core/kovExcept.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovPlugins.h"
#include "crashreport/core/kovReportText.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/Environment.h"

namespace {

using TPairs = std::vector<std::pair<String, String>>;

// Shared by all exception objects of the process; the first header built gets number 1.
std::atomic<int64_t> gHeadersBuilt{0};

String FromUtf8(const std::string& text) { return Utf8ToWideStr(text); }

std::string ReadFirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The value of "key=value" lines (quotes removed) or "key : value" lines.
std::string KeyedValue(const char* path, const std::string& key, char separator) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    // Blanks before the separator do not count, so "model name\t: X" matches the key "model name".
    // The comparison is exact and the first match wins.
    std::string name = line.substr(0, at);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name != key) continue;
    std::string value = line.substr(at + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '"')) value.erase(0, 1);
    while (!value.empty() && value.back() == '"') value.pop_back();
    // Only quotes are cut from the end, so a unit stays: a memory line gives "16000 kB".
    return value;
  }
  return {};
}

String UserNameText() {
  // The effective user counts, as it decides the program's rights. A user id without an account
  // entry gives an empty name.
  const passwd* user = getpwuid(geteuid());
  String name = FromUtf8(user ? user->pw_name : "");
  return geteuid() == 0 ? name + u"  <admin>" : name;
}

String SystemLanguageText() {
  // Reads the locale set in the environment into an object of its own, so the program's current
  // locale is not changed. The result is null when that locale is not installed.
  locale_t locale = newlocale(LC_ALL_MASK, "", nullptr);
  if (!locale) return {};
  const String language = FromUtf8(nl_langinfo_l(_NL_IDENTIFICATION_LANGUAGE, locale));
  // Freed only after the text was converted, because nl_langinfo_l returns a pointer into the
  // locale's data.
  freelocale(locale);
  return language;
}

String SystemUpTimeText() {
  double seconds = 0;
  if (std::sscanf(ReadFirstLine("/proc/uptime").c_str(), "%lf", &seconds) != 1) return {};
  return DurationText(int64_t(seconds));
}

String ProgramUpTimeText() {
  const uint64_t start = StartTickMs();
  if (start == 0) return {};
  // Whole seconds go to DurationText; when it has no text for them, the milliseconds are given
  // instead, so a crash right after the start still shows a time.
  const uint64_t elapsed = KovTickMs() - start;
  const String text = DurationText(int64_t(elapsed / 1000));
  return text.empty() ? FmtDecInt64W(int64_t(elapsed)) + u" milliseconds" : text;
}

void AddProcessorLine(TPairs& lines) {
  std::string name = KeyedValue("/proc/cpuinfo", "model name", ':');
  // One pass may leave double blanks behind, so it repeats until nothing is replaced: four blanks
  // become two, then one.
  while (ReplaceEveryA(name, "  ", " ")) {
  }
  name = BlanksTrimmedA(name);
  if (name.empty()) return;
  // The clamp turns the -1 of a failed sysconf into 1, and it stops at 16: a machine with 64
  // processors is listed as "16x".
  const long count = std::clamp(sysconf(_SC_NPROCESSORS_CONF), 1L, 16L);
  if (count == 1) lines.emplace_back(u"processor", FromUtf8(name));
  else lines.emplace_back(u"processors", FmtDecIntW(int32_t(count)) + u"x " + FromUtf8(name));
}

String PhysicalMemoryText() {
  auto megabytes = [](const char* key) {
    const std::string value = KeyedValue("/proc/meminfo", key, ':');
    // The values are in kB; adding half a megabyte before the division rounds to the nearest one:
    // 1536 kB gives 2, 1535 kB gives 1. The number parser stops at the unit.
    return (std::strtoull(value.c_str(), nullptr, 10) * 1024 + 524288) / 1048576;
  };
  // Free means MemAvailable, which counts memory the kernel can reclaim, such as caches, and not
  // just unused pages.
  const uint64_t total = megabytes("MemTotal"), free = megabytes("MemAvailable");
  if (total == 0) return {};
  return FmtDecInt64W(int64_t(free)) + u"/" + FmtDecInt64W(int64_t(total)) + u" MB (free/total)";
}

String FreeSpaceOf(const std::string& path, const String& label) {
  struct statvfs volume {};
  if (statvfs(path.c_str(), &volume) != 0) return {};
  // f_bavail is what an unprivileged user may still take, without the blocks reserved for root,
  // and it is counted in units of f_frsize.
  return u"(" + label + u") " + ByteSizeToTextW(int64_t(volume.f_bavail) * int64_t(volume.f_frsize));
}

// The root file system, and the program's own when it lies on another one.
String FreeDiskSpaceText() {
  String text = FreeSpaceOf("/", u"/");
  const std::string exe = WideStrToUtf8(ExecutablePath());
  // The folder keeps its slash: "/opt/app/prog" gives "/opt/app/". A path without a slash gives an
  // empty folder, for which stat fails, and only the root is listed.
  const std::string folder = exe.substr(0, exe.rfind('/') + 1);
  struct stat root {
  }, own{};
  // Differing device numbers mean different file systems; with equal ones the same free space
  // would be listed twice.
  if (stat("/", &root) == 0 && stat(folder.c_str(), &own) == 0 && root.st_dev != own.st_dev)
    text += u" " + FreeSpaceOf(folder, FromUtf8(folder));
  return text;
}

// A program without a screen (none opened, or none to open) has no display mode to give.
String DisplayModeText() {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return u"no display";
  return FmtDecIntW(width) + u"x" + FmtDecIntW(height) + u", 32 bit";
}

// Both are in bytes. largestFree is the widest gap between neighbouring mappings, not yet what an
// allocation could really get; AllocatableBytes narrows it down.
struct TMemoryWalk {
  uint64_t allocated = 0;
  uint64_t largestFree = 0;
};

// Mappings above the process's half of the address space (the kernel's
// vsyscall page) are no part of it: the gap up to them is not free memory.
bool InUserSpace(uint64_t start) { return start < (uint64_t(1) << 63); }

// Mappings that are not a module file count as allocated; the gaps between
// mappings are the free blocks.
TMemoryWalk WalkMemory() {
  TMemoryWalk walk;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  uint64_t previousEnd = 0;
  while (std::getline(maps, line)) {
    unsigned long long start = 0, end = 0;
    char perms[5] = {};
    int pathAt = 0;
    // sscanf does not count the %n, so three stands for start, end and permissions. pathAt is
    // where the path begins, or the end of the line for a mapping without one.
    if (std::sscanf(line.c_str(), "%llx-%llx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) < 3) continue;
    // The kernel lists mappings in ascending order, so all that follow lie above the limit too.
    if (!InUserSpace(start)) break;
    const std::string path = pathAt > 0 ? line.substr(size_t(pathAt)) : std::string();
    // The space below the first mapping is not counted as a gap. Mappings 1000-3000 and 5000-6000
    // give a free block of hex 2000.
    if (previousEnd != 0 && start > previousEnd)
      walk.largestFree = std::max<uint64_t>(walk.largestFree, start - previousEnd);
    previousEnd = end;
    // Names in brackets, such as [heap] and [stack], are no files and count. Private ranges
    // without any access are only reserved and do not.
    if (std::string(perms) != "---p" && (path.empty() || path[0] == '[')) walk.allocated += end - start;
  }
  return walk;
}

// A "Name:   1234 kB" line of /proc/meminfo in bytes, 0 when absent.
uint64_t MemInfoBytes(const std::string& name) {
  std::ifstream info("/proc/meminfo");
  for (std::string line; std::getline(info, line);) {
    unsigned long long kilobytes = 0;
    // The colon is part of the comparison, so a longer name that merely begins with this one does
    // not match.
    if (line.starts_with(name + ":") && std::sscanf(line.c_str() + name.size() + 1, "%llu", &kilobytes) == 1)
      return uint64_t(kilobytes) * 1024;
  }
  return 0;
}

// What one new allocation could take: the largest gap of the address space, bounded by what
// the kernel's overcommit rule would grant one mapping and by the address-space limit.
uint64_t AllocatableBytes(uint64_t largestGap) {
  // Stays 0, the kernel's default mode, when the file cannot be read. In mode 1 the kernel refuses
  // nothing on this ground, so neither of the two bounds below applies.
  int mode = 0;
  std::ifstream("/proc/sys/vm/overcommit_memory") >> mode;
  uint64_t bound = largestGap;
  if (mode == 0) bound = std::min(bound, MemInfoBytes("MemTotal") + MemInfoBytes("SwapTotal"));
  if (mode == 2) {
    const uint64_t limit = MemInfoBytes("CommitLimit"), committed = MemInfoBytes("Committed_AS");
    // Committed memory may exceed the limit; the test keeps the unsigned difference from wrapping
    // round to a huge number. A limit of 8 GB with 6 GB committed leaves 2 GB.
    bound = std::min(bound, limit > committed ? limit - committed : 0);
  }
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
    bound = std::min<uint64_t>(bound, space.rlim_cur);
  return bound;
}

String CommandLineText() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (size_t start = 0; start < all.size();) {
    // The kernel ends each argument with a zero byte, so "a\0b\0" splits into "a" and "b". A last
    // one without the zero runs to the end of the data.
    const size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end - start));
    start = end == std::string::npos ? all.size() : end + 1;
  }
  // A program started without arguments gives no text, as its name has a line of its own.
  if (arguments.size() < 2) return {};
  std::string text;
  for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return FromUtf8(text);
}

// The date is the file's last modification in local time; an empty result means the file could not
// be found or read.
String FileDateText(const String& path) {
  struct stat info {};
  if (stat(WideStrToUtf8(path).c_str(), &info) != 0) return {};
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  return DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + u" " + FmtDecIntW(local.tm_hour, 2) + u":" +
         FmtDecIntW(local.tm_min, 2);
}

String CompilerText() {
#if defined(__clang__)
  return u"clang " + FromUtf8(__clang_version__);
#else
  return u"GCC " + FromUtf8(__VERSION__);
#endif
}

String CleanMessage(String message) {
  // Line breaks become blanks first and double blanks are reduced last, or "a\r\nb" would keep two
  // blanks. A header value has to stay on one line.
  ReplaceEveryW(message, u"\r", u" ");
  ReplaceEveryW(message, u"\n", u" ");
  ReplaceEveryW(message, u"  ", u" ", true);
  return message;
}

// A line that fails is left out; the header goes on.
void Collect(TPairs& lines, const String& name, const std::function<String()>& value) {
  try {
    lines.emplace_back(name, GuardedText(name, value));
  } catch (...) {
  }
}

}  // namespace

// The order of the calls is the order of the lines in the report. A value that comes out empty
// still adds its line here; only one that throws does not.
std::vector<std::pair<String, String>> TIKEException::CollectHeaderLines() {
  TPairs lines;
  lines.reserve(64);
  Collect(lines, u"date/time", [this] {
    // FTime belongs to the exception object, so the line does not depend on when the header is
    // built.
    return DateText(FTime.tm_year + 1900, FTime.tm_mon + 1, FTime.tm_mday) + u", " +
           TimeText(FTime.tm_hour, FTime.tm_min, FTime.tm_sec, FTimeMs);
  });
  Collect(lines, u"computer name", ComputerNameText);
  Collect(lines, u"user name", UserNameText);
  Collect(lines, u"operating system", OsDescriptionText);
  Collect(lines, u"system language", SystemLanguageText);
  Collect(lines, u"system up time", SystemUpTimeText);
  Collect(lines, u"program up time", ProgramUpTimeText);
  // AddProcessorLine chooses between two line names and so cannot go through Collect; this keeps
  // the same rule for it, that a failing line is left out.
  try {
    AddProcessorLine(lines);
  } catch (...) {
  }
  Collect(lines, u"physical memory", PhysicalMemoryText);
  Collect(lines, u"free disk space", FreeDiskSpaceText);
  Collect(lines, u"display mode", DisplayModeText);
  Collect(lines, u"process id", [] { return FmtHexCardW(uint32_t(getpid())); });
  // One walk serves both lines below, so they describe the same moment.
  const TMemoryWalk memory = WalkMemory();
  Collect(lines, u"allocated memory", [&] { return ByteSizeToTextW(int64_t(memory.allocated)); });
  Collect(lines, u"largest free block", [&] { return ByteSizeToTextW(int64_t(AllocatableBytes(memory.largestFree))); });
  Collect(lines, u"command line", CommandLineText);
  const String exe = ExecutablePath();
  Collect(lines, u"executable", [&] { return exe.substr(exe.rfind(u'/') + 1); });
  const String date = FileDateText(exe);
  // Without the program file, for instance when it was deleted while running, the version line
  // goes as well.
  if (!date.empty()) {
    lines.emplace_back(u"exec. date/time", date);
    lines.emplace_back(u"version", VersionVar());
  }
  lines.emplace_back(u"compiled with", CompilerText());
  lines.emplace_back(u"kovExcept version", u"4.0.21");
  // Only an answer adds a line; unlike a section, a failed or given-up plug-in leaves no trace
  // here. The time comes from the same budget as that of the sections.
  for (const String& name : SplitPluginList(GetPropStr("Plugins")))
    if (auto plugin = FindReportPlugin(name); plugin && !plugin->ownSection)
      if (String text; CallReportPluginBounded(*plugin, Self(), PluginTimeLeft(), text) == poAnswered)
        lines.emplace_back(plugin->name, text);
  return lines;
}

IKEFields TIKEException::GetBugReportHeader() {
  IKEFields header;
  {
    std::lock_guard lock(FReportListsLock);
    if (!FBugReportHeader) {
      FBugReportHeader = std::make_shared<TIKEFields>();
      FBugReportHeader->SetExcParent(this);
    }
    header = FBugReportHeader;
  }
  // Only the first caller builds. Others get the list at once, perhaps before its lines are in.
  if (!FCreateBugReport || FHeaderBuilt.exchange(true)) return header;
  header->AcceptData();
  // Gathered before the list is locked, so slow plug-ins do not keep others from reading it.
  TPairs lines = CollectHeaderLines();
  // StoreChecksums later replaces this placeholder under the same name. It also marks the place
  // before which added fields go, so the line has to exist.
  lines.emplace_back(u"callstack crc", kSoonText);
  lines.emplace_back(u"exception number", FmtDecInt64W(++gHeadersBuilt));
  if (FEvent.exceptType == etFrozen) {
    // A freeze has no exception to describe, so the message comes from the settings and there is
    // no class line.
    lines.emplace_back(u"exception message", GetPropStr("FrozenMsg"));
  } else {
    const String exceptClass = GetExceptClass(), message = GetExceptMessage();
    lines.emplace_back(u"exception class", exceptClass);
    // When the exception offers only its class name as message, a second line would repeat the
    // first.
    if (ExceptMessageText(FEvent.exceptObject) != exceptClass)
      lines.emplace_back(u"exception message", CleanMessage(message));
  }
  TListLock lock(*header);
  for (const auto& [name, value] : lines) header->SetContent(name, value);
  // Fields added later go before the checksums, however many lines stayed empty.
  header->SetAddIndex(header->FindItem(u"callstack crc"));
  return header;
}
