#pragma once
// The call journal: when QELVARON_JOURNAL names a file, every export call is
// appended to it as one line "Name(arg, arg, ...)", texts in UTF-8 quotes
// (escaped as in C: \\, \", \n, \r, \t, \xNN) and records as hexadecimal bytes,
// so a test can check what a caller sent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace qel {

// A record argument: its bytes are written out in full.
struct RecordArg {
  const void* Bytes;
  std::size_t Size;
};
// A text argument (zero-terminated char16_t, may be null).
struct TextArg {
  const char16_t* Text;
};

class JournalLine {
 public:
  explicit JournalLine(const char* exportName);
  JournalLine& operator<<(int64_t v);
  JournalLine& operator<<(double v);
  JournalLine& operator<<(TextArg v);
  JournalLine& operator<<(RecordArg v);
  JournalLine& operator<<(const void* p);
  ~JournalLine();

 private:
  void Separator();
  std::string line_;
  bool first_ = true;
};

bool JournalEnabled();
// Takes a relative journal path from the current folder, once, at initialisation: the program
// changes folder while it runs, and its calls go on in the one journal.
void AnchorJournal();

}  // namespace qel

// Journals an export call with its arguments (each int, double, TextArg, RecordArg or pointer).
#define QEL_JOURNAL(name, ...)                                    \
  do {                                                            \
    if (::qel::JournalEnabled()) {                                \
      ::qel::JournalLine journalLine(name);                       \
      ::qel::JournalArgs(journalLine __VA_OPT__(, ) __VA_ARGS__); \
    }                                                             \
  } while (0)

namespace qel {
inline void JournalArgs(JournalLine&) {}
template <typename T, typename... Rest>
void JournalArgs(JournalLine& line, T value, Rest... rest) {
  if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) line << static_cast<int64_t>(value);
  else if constexpr (std::is_floating_point_v<T>) line << static_cast<double>(value);
  else line << value;
  JournalArgs(line, rest...);
}
}  // namespace qel
