// Modules, threads, folders, registry strings and times of this process.
#include <dirent.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/Registry.h"

namespace {

// Answers the crash library's questions about the running process and its machine. Modules,
// threads and paths come from the dynamic loader and /proc, folders from the environment, and
// stored texts from the registry functions. A failed lookup comes back as an empty text or list, 0
// or false, which callers must test for. The main thread's id, the stuck count and the clipboard
// writer are shared as atomics, while the crash times sit behind a mutex. CrashRateRule compares
// those times with NowInSeconds, so recorded times must use the same clock.
String FromUtf8(const std::string& text) { return Utf8ToWideStr(text); }

String NameOf(const String& path) {
  const size_t slash = path.rfind(u'/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

// Keeps the closing slash, so a file name can be appended directly: "/opt/app/tool" gives
// "/opt/app/". A text without a slash gives an empty one.
String FolderOf(const String& path) {
  const size_t slash = path.rfind(u'/');
  return slash == String::npos ? String() : path.substr(0, slash + 1);
}

// Called by dl_iterate_phdr for each loaded object; returning 0 asks for the next one. The main
// program is reported first and without a name, so a nameless entry takes the executable's path
// only while the list is still empty.
int AddModule(dl_phdr_info* info, size_t, void* data) {
  auto& modules = *static_cast<TModuleList*>(data);
  String path = FromUtf8(info->dlpi_name ? info->dlpi_name : "");
  if (modules.empty() && path.empty()) path = ExecutablePath();
  if (path.empty()) return 0;  // the kernel's own helper has no file
  modules.push_back(TModule{uintptr_t(info->dlpi_addr), NameOf(path), path});
  return 0;
}

// A variable that is set but empty counts as unset, and the folder under HOME is used instead.
String EnvironmentFolder(const char* variable, const char* homeRelative) {
  if (const char* value = std::getenv(variable); value && *value) return FromUtf8(value);
  const char* home = std::getenv("HOME");
  return FromUtf8(std::string(home ? home : "") + "/" + homeRelative);
}

std::atomic<uint32_t> gMainThreadTid{0};
// A count, not a flag: the interface thread answers again only when each report of a stuck thread
// has been withdrawn.
std::atomic<int> gInterfaceStuck{0};
std::mutex gCrashTimesLock;
// Newest first; 0 marks a slot no crash has filled yet.
TCrashTimes gCrashTimes{};

}  // namespace

TModuleList ListLoadedModules() {
  TModuleList modules;
  modules.reserve(16);
  dl_iterate_phdr(AddModule, &modules);
  return modules;
}

TDACardinal ListProcessThreads() {
  TDACardinal threads;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return threads;
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') threads.push_back(uint32_t(std::strtoul(entry->d_name, nullptr, 10)));
  closedir(tasks);
  std::sort(threads.begin(), threads.end());  // the main thread (the lowest id) first
  return threads;
}

// The kernel keeps a folder for each living thread of the process, so finding it is the test. Id 0
// stands for no thread.
bool ThreadExists(uint32_t tid) {
  struct stat info {};
  return tid != 0 && stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &info) == 0;
}

// The start time, in clock ticks since boot, tells apart two threads that were given the same id
// one after the other. 0 means it could not be read, and RecordOfLiveThread then treats the record
// as matching no thread.
uint64_t ThreadStartTime(uint32_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  if (tid == 0 || !std::getline(stat, line)) return 0;
  // The fields after the name (which may hold spaces) start at its closing bracket; the start time is field 22.
  const size_t end = line.rfind(')');
  if (end == std::string::npos) return 0;
  std::istringstream fields(line.substr(end + 1));
  std::string field;
  // Process id and name are fields 1 and 2, so the first word after the bracket is field 3.
  for (int number = 3; number <= 22 && fields >> field; ++number)
    if (number == 22) return std::strtoull(field.c_str(), nullptr, 10);
  return 0;
}

uint32_t CurrentThreadTid() { return uint32_t(gettid()); }

String ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? String() : FromUtf8(path.string());
}

// Only the null module and the library's own module are known here, and both stand for the
// executable; another handle gives an empty path.
String ModuleFileName(HMODULE module) { return !module || module == LibraryModule() ? ExecutablePath() : String(); }

// Looks for the last dot in the whole text, so a path should lose its folder first, as ProgramName
// does. "tool.1.bin" gives "tool.1".
String WithoutExtension(const String& text) {
  const size_t dot = text.rfind(u'.');
  return dot == String::npos ? text : text.substr(0, dot);
}

// A relative path is taken from the executable's folder, not from the current directory. The work
// is on the text alone: the disk is not asked and links are not followed.
String ExpandRelativePath(const String& path) {
  String result = path.starts_with(u"/") ? path : FolderOf(ExecutablePath()) + path;
  // Repeated because matches can share a slash: in "/a/././b" one pass may leave a "/./" behind.
  while (ReplaceEveryW(result, u"/./", u"/")) {
  }
  for (size_t up = result.find(u"/../"); up != String::npos; up = result.find(u"/../")) {
    // With up at 0, up - 1 would wrap round and rfind would search the whole text.
    const size_t start = up == 0 ? String::npos : result.rfind(u'/', up - 1);
    if (start == String::npos) {
      result.erase(0, up + 3);  // above the root stays at the root
      continue;
    }
    // Removes the parent folder and the "/..", but keeps the slash after it: in "/a/b/../c" up is
    // 4 and start is 2, so 5 characters go and "/a/c" remains.
    result.erase(start, up + 3 - start);
  }
  return result;
}

String SpecialFolderPath(int32_t folder, bool withSlash) {
  String path;
  switch (folder) {
    case kFolderDesktop: path = EnvironmentFolder("XDG_DESKTOP_DIR", "Desktop"); break;
    case kFolderAppData: path = EnvironmentFolder("XDG_CONFIG_HOME", ".config"); break;
    case kFolderLocalAppData: path = EnvironmentFolder("XDG_DATA_HOME", ".local/share"); break;
    case kFolderCommonAppData: path = u"/var/lib"; break;
    default: break;
  }
  // An unknown folder number ends up in the program's own folder.
  if (path.empty()) path = FolderOf(ExecutablePath());
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  return withSlash ? path + u"/" : path;
}

std::atomic<TClipboardWriter> gClipboardWriter{nullptr};

void SetClipboardWriter(TClipboardWriter writer) { gClipboardWriter = writer; }

void CopyTextToClipboard(const String& text) {
  // The writer is loaded once, so a change by another thread between the test and the call cannot
  // turn it into null.
  if (TClipboardWriter writer = gClipboardWriter) writer(text);
}

String OsDescriptionText() {
  utsname system{};
  uname(&system);
  std::ifstream release("/etc/os-release");
  std::string name = system.sysname, line;
  while (std::getline(release, line))
    if (line.starts_with("PRETTY_NAME=")) {
      // Skips the 12 characters of "PRETTY_NAME=". Without such a line the kernel's system name
      // stays.
      name = line.substr(12);
      std::erase(name, '"');
    }
  return FromUtf8(name + " build " + system.release);
}

String ComputerNameText() {
  char name[261] = {};
  // The last byte is held back from the call and stays zero, so a cut name still ends.
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return FromUtf8(name);
}

String ReadRegistryText(HKEY root, const String& path, const String& valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD type = 0, size = 0;
  String text;
  // The first query fetches only type and size, the second the data. An expandable text is
  // returned with its variables as stored.
  if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // The size counts bytes, and a stored text need not end in a null: the zeroed room behind it
    // ends it. A value of 6 bytes gets a buffer of 14.
    std::vector<Byte> buffer(size_t(size) * 2 + 2, 0);
    DWORD got = DWORD(buffer.size());
    if (RegQueryValueEx(key, valueName, nullptr, &type, buffer.data(), &got) == ERROR_SUCCESS)
      text = reinterpret_cast<const char16_t*>(buffer.data());
  }
  RegCloseKey(key);
  return text;
}

bool WriteRegistryText(HKEY root, const String& path, const String& valueName, const String& text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(root, path, 0, {}, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) return false;
  // The length is in bytes and includes the closing null: "abc" is stored as 8.
  const bool written = RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const Byte*>(text.c_str()),
                                     DWORD((text.size() + 1) * 2)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

bool DeleteRegistryValue(HKEY root, const String& path, const String& valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  const bool deleted = RegDeleteValue(key, valueName) == ERROR_SUCCESS;
  RegCloseKey(key);
  return deleted;
}

// Seconds since 1601, the epoch of Windows file times, so Unix time 0 gives 11644473600.
uint64_t NowInSeconds() {
  constexpr uint64_t kSeconds1601To1970 = 11644473600ull;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::seconds>(now).count()) + kSeconds1601To1970;
}

TCrashTimes CrashTimes() {
  std::lock_guard lock(gCrashTimesLock);
  return gCrashTimes;
}

void SetCrashTimes(const TCrashTimes& times) {
  std::lock_guard lock(gCrashTimesLock);
  gCrashTimes = times;
}

void RecordCrashTime(uint64_t seconds) {
  std::lock_guard lock(gCrashTimesLock);
  // Moves from the back because the ranges overlap; a forward move would copy the newest time over
  // the others. With three slots, 9, 5, 2 becomes 12, 9, 5 after recording 12, and the oldest is
  // dropped.
  std::move_backward(gCrashTimes.begin(), gCrashTimes.end() - 1, gCrashTimes.end());
  gCrashTimes[0] = seconds;
}

bool CrashRateRule(uint32_t seconds) {
  // 0 and 1 are not time spans but fixed answers: 0 is false and 1 is true.
  if (seconds <= 1) return seconds == 1;
  const TCrashTimes times = CrashTimes();
  const uint64_t now = NowInSeconds();
  // True only when every slot is filled and recent. With 60 seconds and now at 1000, a time of 950
  // passes and 930 does not. A time ahead of the clock, as after the clock is set back, counts as
  // recent, since the unsigned subtraction would wrap.
  return std::all_of(times.begin(), times.end(),
                     [&](uint64_t t) { return t != 0 && (t >= now || now - t <= seconds); });
}

uint32_t MainThreadTid() { return gMainThreadTid; }
void SetMainThreadTid(uint32_t tid) { gMainThreadTid = tid; }

// Calls must come in pairs, one true and later one false, or the count never returns to 0.
void NoteInterfaceThreadStuck(bool stuck) { gInterfaceStuck += stuck ? 1 : -1; }
bool InterfaceThreadAnswers() { return gInterfaceStuck == 0; }
