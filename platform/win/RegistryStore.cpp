/*
 * Turns a RegKey tree into the text of a store file and back, and loads and saves that file for
 * the registry functions. A save writes the whole tree between a header line and an end mark. A
 * load parses the text back and hands out a stamp of the file version it read, which the caller
 * later compares with the file's current stamp to notice changes by others. Text that does not
 * parse counts as damaged and is moved aside under a new name. No state is kept here between
 * calls, so the caller must guard the tree.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"
#include "platform/rtl/FileReplace.h"
#include "platform/win/TextFold.h"

namespace {

// The first line must equal this text exactly, so changing it makes existing stores count as
// damaged.
const char kHeader[] = "; Tresilo registry store 1";
// Shows that the file was written to its end. Key lines start with '[' and value lines with '"' or
// '@', so none can be mistaken for it.
const char kTrailer[] = "; end";

// Reads the whole of digits as a number in base that fits limit; never throws.
bool ParseNumber(const std::string& digits, int base, unsigned long long limit, unsigned long long& number) {
  // from_chars stops at the first character that is no digit, so "12x" fails on stop != end, and
  // an empty text fails with an error. When only the limit is exceeded number is already set, so
  // callers use it only on true.
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number, base);
  return error == std::errc() && stop == end && number <= limit;
}

// Keeps a name or text on one line, since the parser works line by line: a line feed becomes \x0a.
std::string Quote(const std::string& utf8) {
  std::string quoted = "\"";
  // Unsigned, because a UTF-8 byte of 0x80 or more would be negative in a signed char and be taken
  // for a control character.
  for (unsigned char ch : utf8) {
    if (ch == '"' || ch == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", ch);
      quoted += escape;
    } else {
      quoted += static_cast<char>(ch);
    }
  }
  return quoted + "\"";
}

// Reads a quoted text at pos; pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::string& text) {
  if (pos >= line.size() || line[pos] != '"') return false;
  text.clear();
  for (++pos; pos < line.size(); ++pos) {
    char ch = line[pos];
    if (ch == '"') {
      ++pos;
      return true;
    }
    if (ch != '\\') {
      text += ch;
      continue;
    }
    if (++pos >= line.size()) return false;
    // Here pos is on the 'x' and two hex digits must follow. Afterwards it is left on the second
    // digit, and the loop's own step moves past it. A backslash before another character stands
    // for that character.
    if (line[pos] == 'x') {
      unsigned long long code = 0;
      if (pos + 2 >= line.size() || !ParseNumber(line.substr(pos + 1, 2), 16, 0xFF, code)) return false;
      text += static_cast<char>(code);
      pos += 2;
    } else {
      text += line[pos];
    }
  }
  return false;
}

// A REG_SZ whose text survives the store's UTF-8 form unchanged.
bool AsPlainString(const RegValue& value, std::string& utf8) {
  // Two bytes are the least: the closing null alone, an empty text. Data with no closing null, or
  // with a null inside, must fail here, because reading an "sz:" line back adds exactly one null
  // at the end.
  if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0) return false;
  String text(value.data.size() / 2, u'\0');
  std::memcpy(text.data(), value.data.data(), value.data.size());
  if (text.back() != u'\0') return false;
  text.pop_back();
  if (text.find(u'\0') != String::npos) return false;
  utf8 = StringToUtf8(text);
  return Utf8ToString(utf8) == text;
}

// Chooses a readable form only where ParseData restores the same type and bytes from it. A
// four-byte REG_DWORD of 1 gives dword:1, but a REG_DWORD holding just the bytes 01 00 gives
// hex(4):0100.
std::string ValueLine(const RegValue& value) {
  std::string line = value.name.empty() ? "@" : Quote(StringToUtf8(value.name));
  std::string text;
  if (AsPlainString(value, text)) return line + "=sz:" + Quote(text);
  if (value.type == REG_DWORD && value.data.size() == 4) {
    uint32_t number = 0;
    std::memcpy(&number, value.data.data(), 4);
    return line + "=dword:" + std::to_string(number);
  }
  line += "=hex(" + std::to_string(value.type) + "):";
  char hex[3];
  for (Byte byte : value.data) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    line += hex;
  }
  return line;
}

// Depth first, children in name order. A key holding only subkeys is not written: its
// descendants' paths create it again, so a deep chain is written once, not once per level.
void SerializeTree(const RegKey& root, std::ostringstream& out) {
  // An explicit stack instead of recursion, so deep nesting does not use up the call stack.
  std::vector<std::pair<const RegKey*, std::string>> pending{{&root, ""}};
  while (!pending.empty()) {
    auto [key, path] = std::move(pending.back());
    pending.pop_back();
    // A key with neither values nor subkeys is written too, or it would be gone after the next
    // load. If A holds only B, just [A\B] is written. The root's own line is "[]".
    if (!key->values.empty() || key->subKeys.empty()) out << '[' << path << "]\n";
    for (const auto& [folded, value] : key->values) out << ValueLine(value) << '\n';
    // Pushed in reverse, because the last one pushed is taken first.
    for (auto child = key->subKeys.rbegin(); child != key->subKeys.rend(); ++child) {
      const std::string name = StringToUtf8(child->second->name);
      pending.emplace_back(child->second.get(), path.empty() ? name : path + '\\' + name);
    }
  }
}

// The key a "[path]" line names, made where missing; null with the reason when the path
// has an empty name or is nested too deep.
RegKey* EnsurePath(RegKey& root, const std::string& path, std::string& reason) {
  // A path of n names has n - 1 backslashes, so exactly kMaxKeyDepth names still pass, the same
  // limit as in RegCreateKeyEx. Checked before the first key is made.
  if (static_cast<size_t>(std::count(path.begin(), path.end(), '\\')) >= kMaxKeyDepth) {
    reason = "key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels";
    return nullptr;
  }
  RegKey* key = &root;
  size_t start = 0;
  // An empty path, from the line "[]", skips the loop and gives the root.
  while (start < path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    String name = Utf8ToString(path.substr(start, end - start));
    if (name.empty()) {
      reason = "empty key name";
      return nullptr;
    }
    // Names that differ only in case share one slot, and the spelling met first is kept.
    auto& slot = key->subKeys[FoldCase(name)];
    if (!slot) {
      slot = std::make_unique<RegKey>();
      slot->name = name;
    }
    key = slot.get();
    start = end + 1;
  }
  return key;
}

// No digits at all is valid and gives a value without data. On false, data may hold the bytes read
// so far.
bool ParseHex(const std::string& digits, TBytes& data) {
  if (digits.size() % 2 != 0) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    unsigned long long byte = 0;
    if (!ParseNumber(digits.substr(i, 2), 16, 0xFF, byte)) return false;
    data.push_back(static_cast<Byte>(byte));
  }
  return true;
}

bool ParseData(const std::string& line, size_t pos, RegValue& value) {
  std::string rest = line.substr(pos);
  if (rest.rfind("sz:", 0) == 0) {
    size_t at = 3;
    std::string text;
    // The closing quote must end the line; text after it makes the value malformed.
    if (!Unquote(rest, at, text) || at != rest.size()) return false;
    String utf16 = Utf8ToString(text);
    // The file holds the text without its closing null, so it is put back here: "ab" becomes six
    // bytes.
    utf16.push_back(u'\0');
    value.type = REG_SZ;
    value.data.resize(utf16.size() * 2);
    std::memcpy(value.data.data(), utf16.data(), value.data.size());
    return true;
  }
  if (rest.rfind("dword:", 0) == 0) {
    unsigned long long number = 0;
    if (!ParseNumber(rest.substr(6), 10, 0xFFFFFFFFull, number)) return false;
    uint32_t dword = static_cast<uint32_t>(number);
    value.type = REG_DWORD;
    value.data.resize(4);
    std::memcpy(value.data.data(), &dword, 4);
    return true;
  }
  size_t close = rest.find("):");
  if (rest.rfind("hex(", 0) != 0 || close == std::string::npos) return false;
  unsigned long long type = 0;
  // The prefix "hex(" contains no "):", so close is at least 4 and the subtraction cannot wrap. An
  // empty type, as in "hex():", is refused by ParseNumber.
  if (!ParseNumber(rest.substr(4, close - 4), 10, 0xFFFFFFFFull, type)) return false;
  value.type = static_cast<DWORD>(type);
  return ParseHex(rest.substr(close + 2), value.data);
}

bool ParseValueLine(const std::string& line, RegValue& value) {
  size_t pos = 0;
  // The unquoted @ stands for the value with the empty name; a value really named @ is written in
  // quotes. pos stays on the '=' that both branches must reach.
  if (line.rfind("@=", 0) == 0) {
    pos = 1;
  } else {
    std::string name;
    if (!Unquote(line, pos, name)) return false;
    value.name = Utf8ToString(name);
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  return ParseData(line, pos + 1, value);
}

// The stamp counts whole seconds, so two calls can give the same name; MoveAside then adds a
// number.
std::string DamagedName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return path + ".damaged-" + stamp;
}

// Renames without ever replacing an existing file.
bool MoveAside(const std::string& path, std::string& aside) {
  std::string base = DamagedName(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    // link fails with EEXIST when the name is taken, where rename would replace that file. The
    // names tried are the base, then -1 up to -99.
    if (link(path.c_str(), aside.c_str()) == 0) return unlink(path.c_str()) == 0;
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

// Takes the tree apart with a list, because letting each key destroy its children would nest one
// destructor call per level.
RegKey::~RegKey() {
  std::vector<std::unique_ptr<RegKey>> doomed;
  for (auto& [folded, child] : subKeys) doomed.push_back(std::move(child));
  while (!doomed.empty()) {
    std::unique_ptr<RegKey> key = std::move(doomed.back());
    doomed.pop_back();
    for (auto& [folded, child] : key->subKeys) doomed.push_back(std::move(child));
    // Needed: the moves left null pointers in the map, and the key's own destructor would collect
    // and dereference them.
    key->subKeys.clear();
  }
}

std::string SerializeRegistry(const RegKey& root) {
  std::ostringstream out;
  out << kHeader << '\n';
  SerializeTree(root, out);
  out << kTrailer << '\n';
  return out.str();
}

// Fills root as it reads, so after a failure root holds the part before the bad line and the
// caller must empty it.
bool ParseRegistry(const std::string& text, RegKey& root, std::string& problem) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  RegKey* current = nullptr;
  bool ended = false;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& reason) {
      problem = "line " + std::to_string(number) + ": " + reason;
      return false;
    };
    // Even an empty line after the end mark fails, but the newline that closes the mark's own line
    // starts no new one.
    if (ended) return fail("text after the end mark");
    if (number == 1) {
      if (line != kHeader) return fail("not a registry store");
      continue;
    }
    if (line == kTrailer) {
      ended = true;
    } else if (!line.empty() && line.front() == '[') {
      // The last ']' counts, because a key name may contain one: "[a]b]" names the key a]b.
      size_t close = line.rfind(']');
      if (close == std::string::npos || close != line.size() - 1) return fail("key name not closed");
      std::string reason;
      current = EnsurePath(root, line.substr(1, close - 1), reason);
      if (!current) return fail(reason);
    } else {
      RegValue value;
      if (!current) return fail("value outside a key");
      if (!ParseValueLine(line, value)) return fail("malformed value");
      // A second line for the same name, ignoring case, replaces the first.
      current->values[FoldCase(value.name)] = std::move(value);
    }
  }
  if (!ended) {
    problem = number == 0 ? "empty file" : "the end mark is missing (truncated)";
    return false;
  }
  return true;
}

namespace {

// How often a store that changes while it is read is read again before it is taken for damaged.
constexpr int kReadsOfAChangingStore = 5;

// A file renamed over the store has another inode than the one it replaces, so the stamp differs
// even when size and time agree.
std::string StampOf(const struct stat& status) {
  return std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) + ":" +
         std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

// True means that the store may be written: it was read, does not exist, or was damaged and moved
// aside. False means that it must be left alone for now.
bool LoadRegistryFile(const std::string& path, RegKey& root, std::string& problem, std::string& stamp) {
  root = RegKey{};
  stamp.clear();
  std::string text, reason;
  // A file changed since it was read was read in the middle of another program's save (one
  // that wrote without the lock): read again. Only a file damaged at rest is damaged.
  for (int attempt = 0; attempt < kReadsOfAChangingStore; ++attempt) {
    struct stat status {};
    text.clear();
    if (const int error = ReadFileContent(path, text, &status)) {
      // LoadUserLocked reads errno after a failed load to learn why the store takes no writes.
      errno = error;
      if (error == ENOENT) return true;
      problem = "The settings store " + path + " cannot be read (" + FileErrorText(path, error) +
                "); settings will not be saved in this session.";
      return false;
    }
    stamp = StampOf(status);
    root = RegKey{};
    if (ParseRegistry(text, root, reason)) return true;
    // The file is still the version just parsed, so no save was under way and reading it again
    // would give the same damage.
    if (StoreFileStamp(path) == stamp) break;
  }
  // Drops what the failed parse had built, so the program never runs on half of the settings.
  root = RegKey{};
  std::string aside;
  // Through a link, the damaged file is moved aside and the link kept.
  if (!MoveAside(ReplaceTarget(path), aside)) {
    problem = "The settings store " + path + " is damaged (" + reason +
              ") and could not be moved aside; settings will not be saved in this session.";
    return false;
  }
  // No store is left at the path, and StoreFileStamp gives an empty stamp for that too, so the
  // next refresh does not load again until a store appears.
  stamp.clear();
  problem = "The settings store " + path + " is damaged (" + reason + "). It was kept as " + aside +
            "; the program goes on with default settings.";
  return true;
}

// stat follows links, so a change to the file behind a linked store is noticed.
std::string StoreFileStamp(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? StampOf(status) : "";
}

// Returns 0 or the system's error number, and sets problem only on failure.
int SaveRegistryFile(const std::string& path, const RegKey& root, std::string& problem) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Written through a link to its target, keeping the file's mode; a read-only store stays.
  const std::string target = ReplaceTarget(path);
  if (RefusesWrites(target)) {
    problem = "The settings store " + path + " is read-only; the setting was not saved.";
    return EACCES;
  }
  // The prefix must be the one passed to ReplaceFileContent below, or leftovers of interrupted
  // saves would not be found.
  RemoveStaleTemporaries(target, ".tmp-");
  const std::string text = SerializeRegistry(root);
  const int saveError = ReplaceFileContent(target, ".tmp-", text.data(), text.size(), 0600);
  if (saveError != 0)
    problem = "The settings store " + path + " cannot be written (" + FileErrorText(target, saveError) + ").";
  return saveError;
}
