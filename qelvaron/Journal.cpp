#include "qelvaron/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Unicode.h"

namespace qel {

namespace {

std::mutex gJournalMutex;

// The journal's path as given, and the file it named when the engine was initialised.
struct AnchoredJournal {
  std::string Given;
  std::string File;
};
AnchoredJournal gAnchored;  // guarded by gJournalMutex

const char* JournalPath() { return std::getenv("QELVARON_JOURNAL"); }

// The file the journal goes to; called with gJournalMutex held.
std::string JournalFile() {
  const char* path = JournalPath();
  if (path == nullptr) return {};
  return gAnchored.Given == path ? gAnchored.File : path;
}

// Appended only to a regular file, opened without following a link: a pipe or a device put at the
// journal's name never holds an export, nor does the line go where a link leads.
void AppendTo(const std::string& journal, const std::string& line) {
  const int descriptor =
      ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return;
  const TScopeExit closeIt([descriptor] { ::close(descriptor); });
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
  for (std::size_t written = 0; written < line.size();) {
    const ssize_t wrote = ::write(descriptor, line.data() + written, line.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    written += static_cast<std::size_t>(wrote);
  }
}

}  // namespace

bool JournalEnabled() {
  const char* path = JournalPath();
  return path != nullptr && *path != '\0';
}

void AnchorJournal() {
  const char* path = JournalPath();
  std::lock_guard lock(gJournalMutex);
  gAnchored = {};
  if (path == nullptr || *path == '\0') return;
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  gAnchored = {path, failed ? std::string(path) : absolute.string()};
}

JournalLine::JournalLine(const char* exportName) : line_(exportName) { line_ += '('; }

void JournalLine::Separator() {
  if (!first_) line_ += ", ";
  first_ = false;
}

JournalLine& JournalLine::operator<<(int64_t v) {
  Separator();
  line_ += std::to_string(v);
  return *this;
}

JournalLine& JournalLine::operator<<(double v) {
  Separator();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  line_ += buf;
  return *this;
}

JournalLine& JournalLine::operator<<(TextArg v) {
  Separator();
  if (v.Text == nullptr) {
    line_ += "null";
    return *this;
  }
  line_ += '"';
  line_ += StringToUtf8(v.Text);
  line_ += '"';
  return *this;
}

JournalLine& JournalLine::operator<<(RecordArg v) {
  Separator();
  if (v.Bytes == nullptr) {
    line_ += "null";
    return *this;
  }
  static const char hex[] = "0123456789abcdef";
  const auto* bytes = static_cast<const uint8_t*>(v.Bytes);
  line_ += '[';
  for (std::size_t i = 0; i < v.Size; ++i) {
    line_ += hex[bytes[i] >> 4];
    line_ += hex[bytes[i] & 15];
  }
  line_ += ']';
  return *this;
}

JournalLine& JournalLine::operator<<(const void* p) {
  Separator();
  line_ += p == nullptr ? "null" : "ptr";
  return *this;
}

JournalLine::~JournalLine() {
  line_ += ")\n";
  std::lock_guard lock(gJournalMutex);
  const std::string journal = JournalFile();
  if (journal.empty()) return;
  AppendTo(journal, line_);
}

}  // namespace qel
