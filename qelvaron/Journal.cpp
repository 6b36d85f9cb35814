#include "qelvaron/Journal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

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

// Appends the line when the journal is a regular file (made when missing): a link put at its name
// is not followed, and a pipe or device there never holds the export.
void AppendTo(const std::string& journal, const std::string& line) {
  const int descriptor =
      ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return;
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    for (std::size_t done = 0; done < line.size();) {
      const ssize_t written = ::write(descriptor, line.data() + done, line.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
  }
  ::close(descriptor);
}

// Lines are appended on a thread of their own, in order: a journal on a share that stopped
// answering holds that thread, never an export. An export waits for its line, unless the writer
// has been stuck a second on an earlier one; lines beyond a bound are then dropped. The thread ends
// after a second idle; a forked child starts its own.
class JournalWriter {
 public:
  void Append(std::string file, std::string line) {
    std::unique_lock lock(mutex_);
    if (process_ != ::getpid()) Restart();
    if (lines_.size() >= kMostWaiting) return;
    lines_.emplace_back(std::move(file), std::move(line));
    const uint64_t mine = ++queued_;
    if (!running_) {
      running_ = true;
      std::thread([this] { Write(); }).detach();
    }
    changed_.notify_all();
    if (stuck_) return;
    stuck_ = !changed_.wait_for(lock, std::chrono::seconds(1), [&] { return written_ >= mine; });
  }

  // A fork copies the writer's state but not its thread: the forking thread holds the mutex across
  // the fork, and the child's condition variable is made anew, as the copy still counts the
  // parent's waiting writer, which never leaves it there, and would hold the child's first notify.
  void HoldForFork() { mutex_.lock(); }
  void LetGoInParent() { mutex_.unlock(); }
  void RenewInChild() {
    Restart();
    new (&changed_) std::condition_variable;
    mutex_.unlock();
  }

 private:
  static constexpr std::size_t kMostWaiting = 10000;

  void Restart() {
    lines_.clear();
    queued_ = written_ = 0;
    running_ = stuck_ = false;
    process_ = ::getpid();
  }

  void Write() {
    std::unique_lock lock(mutex_);
    while (changed_.wait_for(lock, std::chrono::seconds(1), [&] { return !lines_.empty(); })) {
      const auto [file, line] = std::move(lines_.front());
      lines_.pop_front();
      lock.unlock();
      AppendTo(file, line);
      lock.lock();
      ++written_;
      stuck_ = false;
      changed_.notify_all();
    }
    running_ = false;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, std::string>> lines_;
  uint64_t queued_ = 0, written_ = 0;
  bool running_ = false;
  bool stuck_ = false;
  pid_t process_ = 0;
};

// Never destroyed: a writer thread may outlive the program's static objects.
JournalWriter& Writer() {
  static JournalWriter& writer = *new JournalWriter;
  static const bool forkHandled = [] {
    ::pthread_atfork(
        [] {
          gJournalMutex.lock();
          writer.HoldForFork();
        },
        [] {
          writer.LetGoInParent();
          gJournalMutex.unlock();
        },
        [] {
          writer.RenewInChild();
          gJournalMutex.unlock();
        });
    return true;
  }();
  static_cast<void>(forkHandled);
  return writer;
}

// The file the journal goes to; called with gJournalMutex held.
std::string JournalFile() {
  const char* path = JournalPath();
  if (path == nullptr) return {};
  return gAnchored.Given == path ? gAnchored.File : path;
}

// Appends the text escaped as in a C string: a line end, quote or control byte in a text the
// person gave (a file may be named so) never ends the call's line nor its quotes.
void AppendQuoted(std::string& line, const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') line += {'\\', c};
    else if (c == '\n') line += "\\n";
    else if (c == '\r') line += "\\r";
    else if (c == '\t') line += "\\t";
    else if (byte < 0x20 || byte == 0x7f) line += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    else line += c;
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
  AppendQuoted(line_, StringToUtf8(v.Text));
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
  std::string journal;
  {
    std::lock_guard lock(gJournalMutex);
    journal = JournalFile();
  }
  if (!journal.empty()) Writer().Append(std::move(journal), std::move(line_));
}

}  // namespace qel
