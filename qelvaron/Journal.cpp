#include "qelvaron/Journal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/rtl/Unicode.h"

namespace qel {

namespace {

std::mutex gJournalMutex;

const char* JournalPath() { return std::getenv("QELVARON_JOURNAL"); }

}  // namespace

bool JournalEnabled() {
  const char* path = JournalPath();
  return path != nullptr && *path != '\0';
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
  if (std::FILE* file = std::fopen(JournalPath(), "a")) {
    std::fwrite(line_.data(), 1, line_.size(), file);
    std::fclose(file);
  }
}

}  // namespace qel
