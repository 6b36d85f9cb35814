#include "platform/vcl/stdctrls/EditLimit.h"

#include <algorithm>

namespace {

// How many characters, at most most, both texts share at their ends.
size_t SharedTail(const String& before, const String& after, size_t most) {
  size_t length = 0;
  while (length < most && before[before.size() - 1 - length] == after[after.size() - 1 - length]) ++length;
  return length;
}

// How many characters, at most most, both texts share at their starts.
size_t SharedHead(const String& before, const String& after, size_t most) {
  size_t length = 0;
  while (length < most && before[length] == after[length]) ++length;
  return length;
}

// Whether cutting text at index parts the two code units of one character, or a line break's CR
// from its LF (a memo would make the lone CR a whole break again, past the limit).
bool PartsCharacter(const String& text, size_t index) {
  if (index == 0 || index >= text.size()) return false;
  const char16_t before = text[index - 1];
  const char16_t after = text[index];
  const bool surrogates = before >= 0xD800 && before <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF;
  return surrogates || (before == u'\r' && after == u'\n');
}

}  // namespace

TLimitedEdit LimitEdit(const String& before, const String& after, int caret, int limit) {
  // The insertion ends at the caret: the shared tail lies after it.
  const size_t caretAt = std::min(static_cast<size_t>(std::max(caret, 0)), after.size());
  const size_t tail = SharedTail(before, after, std::min(before.size(), after.size() - caretAt));
  const size_t head = SharedHead(before, after, std::min(before.size(), after.size()) - tail);
  const String inserted = after.substr(head, after.size() - head - tail);
  const size_t bound = limit > 0 ? std::max(static_cast<size_t>(limit), before.size()) : after.size();
  const size_t room = bound > head + tail ? bound - head - tail : 0;
  size_t admitted = std::min(inserted.size(), room);
  if (PartsCharacter(inserted, admitted)) --admitted;
  const String text = before.substr(0, head) + inserted.substr(0, admitted) + before.substr(before.size() - tail);
  return {text, static_cast<int>(head + admitted), admitted < inserted.size()};
}

bool RefusesTypedCharacter(char16_t typed, const String& text, int selected, int limit) {
  const bool printable = typed >= 0x20 && typed != 0x7F;
  return printable && limit > 0 && selected == 0 && text.size() >= static_cast<size_t>(limit);
}
