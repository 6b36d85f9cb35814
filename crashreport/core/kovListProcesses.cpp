// The "processes" plug-in: every running process with its id, session,
// priority and folder.
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "crashreport/core/kovPlugins.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// The fields of /proc/<pid>/stat after the command name, 1-based as proc(5) counts.
std::vector<std::string> StatFields(const std::string& pid, std::string& command) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name may itself hold spaces and parentheses, so it runs from the first "(" to the
  // last ")": "42 (a) b) S 1" gives the command "a) b".
  const size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return {};
  command = line.substr(open + 1, close - open - 1);
  // The empty first element makes the indexes match the 1-based numbering, so the session is
  // fields[6] and the nice value fields[19].
  std::vector<std::string> fields{"", pid, command};
  // Skips the closing parenthesis and the space after it.
  for (size_t at = close + 2; at < line.size();) {
    const size_t end = std::min(line.find(' ', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

// The platform's priority classes, read from the scheduling policy and nice value.
String PriorityText(uint32_t pid, int nice) {
  // A failed call returns -1, which matches no policy, so the nice value decides.
  const int policy = sched_getscheduler(pid_t(pid));
  if (policy == SCHED_FIFO || policy == SCHED_RR) return u"realtime";
  // The policy goes before the nice value. Of the rest, 19 is idle, -10 high, -9 to -1 above
  // normal and 1 to 18 below normal.
  if (policy == SCHED_IDLE || nice >= 19) return u"idle";
  if (nice <= -10) return u"high";
  if (nice < 0) return u"above normal";
  return nice == 0 ? u"normal" : u"below normal";
}

std::vector<TProcessEntry> ListProcesses() {
  std::vector<TProcessEntry> entries;
  entries.reserve(64);
  DIR* proc = opendir("/proc");
  if (!proc) return entries;
  while (const dirent* item = readdir(proc)) {
    const std::string pid = item->d_name;
    // Only the all-digit names under /proc are processes.
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), ::isdigit)) continue;
    std::string command;
    const std::vector<std::string> fields = StatFields(pid, command);
    // A process that ended after readdir gave its name has no stat line left; the check also
    // guards the read of fields[19].
    if (fields.size() < 20) continue;
    TProcessEntry entry;
    entry.pid = uint32_t(std::stoul(pid));
    entry.session = uint32_t(std::strtoul(fields[6].c_str(), nullptr, 10));
    entry.priority = PriorityText(entry.pid, std::atoi(fields[19].c_str()));
    std::error_code error;
    // The link cannot be read for kernel threads or, without the rights, for other users'
    // processes; the empty path makes NameProcessEntry fall back to the command name.
    const auto exe = std::filesystem::read_symlink("/proc/" + pid + "/exe", error);
    NameProcessEntry(entry, Utf8ToWideStr(error ? std::string() : exe.string()), Utf8ToWideStr(command));
    entries.push_back(std::move(entry));
  }
  closedir(proc);
  std::sort(entries.begin(), entries.end(),
            [](const TProcessEntry& a, const TProcessEntry& b) { return a.pid < b.pid; });
  return entries;
}

String PadRight(const String& text, size_t width) {
  // The comparison keeps the unsigned subtraction from wrapping when the text is wider than the
  // column.
  return text + String(width > text.size() ? width - text.size() : 0, u' ');
}

}  // namespace

String ListProcessesText() { return FormatProcessList(ListProcesses()); }

void NameProcessEntry(TProcessEntry& entry, const String& program, const String& command) {
  const size_t slash = program.rfind(u'/');
  // Without a slash, npos + 1 wraps to 0 and the whole program text is the name.
  entry.name = program.empty() ? command : program.substr(slash + 1);
  entry.folder = program.empty() || slash == String::npos ? String() : program.substr(0, slash);
}

String FormatProcessList(const std::vector<TProcessEntry>& entries) {
  size_t idWidth = 0, nameWidth = 0, sessionWidth = 0, priorityWidth = 0;
  for (const TProcessEntry& e : entries) {
    // The first character of the FmtHexCardW text is not shown, so it is left out of the width
    // here and cut off below.
    idWidth = std::max(idWidth, FmtHexCardW(e.pid).size() - 1);
    nameWidth = std::max(nameWidth, e.name.size());
    // Session 0 adds no width, so the column is left out when every process has session 0.
    if (e.session) sessionWidth = std::max(sessionWidth, FmtDecCardW(e.session).size());
    priorityWidth = std::max(priorityWidth, e.priority.size());
  }
  String text;
  for (const TProcessEntry& e : entries) {
    String line =
        PadTextW(FmtHexCardW(e.pid).substr(1), int32_t(idWidth), u'0') + u" " + PadRight(e.name, nameWidth + 1);
    if (sessionWidth) line += PadRight(FmtDecCardW(e.session), sessionWidth + 1);
    line += PadRight(e.priority, priorityWidth + 1) + e.folder;
    text += (text.empty() ? u"" : u"\r\n") + line;
  }
  return text;
}
