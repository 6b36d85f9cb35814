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

TLimitedEdit LimitInsertion(const String& text, int start, int length, const String& inserted, int limit) {
  String after = text;
  after.replace(static_cast<size_t>(start), static_cast<size_t>(length), inserted);
  const TLimitedEdit limited = LimitEdit(text, after, start + static_cast<int>(inserted.size()), limit);
  // What was kept around the selection is the text's own, whatever part of the insertion matched it.
  const size_t kept = limited.Text.size() + static_cast<size_t>(length) - text.size();
  return {limited.Text.substr(static_cast<size_t>(start), kept), limited.Caret, limited.Refused};
}

namespace {

// Whether typing added characters over selected characters of text lengthens it past limit, or
// past its own length when that was longer already.
bool LengthensPastLimit(int added, const String& text, int selected, int limit) {
  const auto length = static_cast<int>(text.size());
  const int typed = length - selected + added;
  return limit > 0 && typed > length && typed > limit;
}

}  // namespace

bool RefusesTypedCharacter(char16_t typed, const String& text, int selected, int limit) {
  const bool printable = typed >= 0x20 && typed != 0x7F;
  return printable && LengthensPastLimit(1, text, selected, limit);
}

bool RefusesTypedLineBreak(const String& text, int selected, int limit) {
  return LengthensPastLimit(2, text, selected, limit);
}
