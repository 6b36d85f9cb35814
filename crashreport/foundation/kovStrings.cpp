// Text routines: trimming, searching, replacing, case, padding, lists.
#include "crashreport/foundation/kovStrings.h"

#include <algorithm>

#include "crashreport/foundation/kovStringsFold.h"

// Writes most string routines once, as templates over the character or string type, and puts thin
// public functions for each width and case rule on top. Positions in strings count from 1 with 0
// for not found, while ScanBuf underneath counts from 0 with -1; Search converts between the two.
// Replacing and list lookup run through Search, and the prefix test calls ScanBuf directly.
// Case-blind comparison goes through Fold, whereas UpperCharA and LowerTextW carry their own short
// lists of letters. No state is kept between calls.
TCharSet::TCharSet(std::initializer_list<char> chars) {
  for (char c : chars) Include(static_cast<uint8_t>(c));
}

namespace {

template <class C>
bool IsBlank(C c) {
  return Code(c) <= 32;
}

template <class S>
void TrimBlanks(S& text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  text = text.substr(first, last - first);
}

template <class C>
int32_t MeasureZ(const C* p) {
  int32_t n = 0;
  while (p[n] != 0) ++n;
  return n;
}

// Scans forward from rangeStart to rangeEnd, both 0-based and inclusive, or backward when rangeEnd
// is the smaller, and returns the index of the first match met or -1. Lengths of 0 or less are
// measured up to the terminating zero, which the buffer must then have.
template <class C>
int32_t ScanBuf(const C* sub, const C* text, int32_t subLen, int32_t rangeEnd, int32_t rangeStart, bool noCase,
                int32_t textLen) {
  if (!sub || !text) return -1;
  if (subLen <= 0) subLen = MeasureZ(sub);
  if (textLen <= 0) textLen = MeasureZ(text);
  if (subLen == 0 || textLen == 0 || textLen < subLen) return -1;
  const int32_t last = textLen - subLen;
  auto matches = [&](int32_t at) {
    for (int32_t i = 0; i < subLen; ++i) {
      const uint32_t a = noCase ? Fold(text[at + i]) : Code(text[at + i]);
      const uint32_t b = noCase ? Fold(sub[i]) : Code(sub[i]);
      if (a != b) return false;
    }
    return true;
  };
  if (rangeEnd < rangeStart) {
    // last is the highest index at which sub still fits. With 10 characters, a sub of 3, start 9
    // and end 2 the scan runs from 7 down to 2.
    for (int32_t at = std::min(last, rangeStart); at >= std::max(rangeEnd, 0); --at)
      if (matches(at)) return at;
  } else {
    for (int32_t at = std::max(rangeStart, 0); at <= std::min(last, rangeEnd); ++at)
      if (matches(at)) return at;
  }
  return -1;
}

template <class S>
int32_t Search(const S& sub, const S& text, int32_t start, int32_t end, bool noCase) {
  if (start == 0 || end == 0) return 0;
  // 1-based to 0-based without running below the smallest integer.
  auto toIndex = [](int32_t position) { return position == INT32_MIN ? position : position - 1; };
  // Adding 1 turns an index into a position and -1 into 0. An empty sub passes length 0, is
  // measured as 0 and so is not found.
  return ScanBuf(sub.data(), text.data(), int32_t(sub.size()), toIndex(end), toIndex(start), noCase,
                 int32_t(text.size())) +
         1;
}

// Whether resuming inside the replacement would find the searched text again
// without end, compared as the search compares; such a call falls back to
// resuming after the replacement.
template <class S>
bool ResumeWouldLoop(const S& searched, const S& replacement, bool noCase) {
  // These are the places in the replacement where ReplaceEvery would resume. Replacing a by ba
  // resumes at the second character, finds a again and would never end; with a by ab nothing is
  // found there.
  const int32_t from = replacement.size() > searched.size() ? 2 : 1;
  return from <= int32_t(replacement.size()) && Search(searched, replacement, from, kMaxPos, noCase) != 0;
}

template <class S>
bool ReplaceEvery(S& text, const S& searched, const S& replacement, bool noCase, bool resume) {
  int32_t at = Search(searched, text, 1, kMaxPos, noCase);
  if (at == 0) return false;
  if (resume && ResumeWouldLoop(searched, replacement, noCase)) resume = false;
  const bool longer = replacement.size() > searched.size();
  while (at != 0) {
    text.replace(size_t(at - 1), searched.size(), replacement);
    int32_t next = at + int32_t(replacement.size());
    // Resuming inside also finds matches that a replacement has just formed: replacing aa by a in
    // aaaa ends with a, while resuming after the replacement ends with aa.
    if (resume) next = longer ? at + 1 : at;
    if (next > int32_t(text.size())) break;
    at = Search(searched, text, next, kMaxPos, noCase);
  }
  return true;
}

// The copy/delete rule: a start below 1 counts as 1, counts are clipped.
template <class S>
bool ClipRange(const S& text, int32_t& start, int32_t& count) {
  // Raising start does not shorten count: start -2 with count 3 covers characters 1 to 3.
  if (start < 1) start = 1;
  if (start > int32_t(text.size()) || count <= 0) return false;
  count = std::min<int32_t>(count, int32_t(text.size()) - start + 1);
  return true;
}

template <class S>
S WithoutRange(const S& text, int32_t start, int32_t count) {
  S result = text;
  if (ClipRange(text, start, count)) result.erase(size_t(start - 1), size_t(count));
  return result;
}

template <class S>
void KeepRange(S& text, int32_t start, int32_t count) {
  // A range that covers nothing empties the text here, whereas WithoutRange then returns it whole.
  text = ClipRange(text, start, count) ? text.substr(size_t(start - 1), size_t(count)) : S();
}

template <class S>
bool EqualsNoCase(const S& a, const S& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

template <class S>
bool BeginsWith(const S& sub, const S& text, bool noCase) {
  if (text.size() < sub.size()) return false;
  // ScanBuf does not find an empty text, so the empty prefix needs its own answer.
  if (sub.empty()) return true;
  if (text.size() == sub.size()) return noCase ? EqualsNoCase(sub, text) : sub == text;
  return ScanBuf(sub.data(), text.data(), int32_t(sub.size()), 0, 0, noCase, int32_t(text.size())) == 0;
}

template <class S>
int32_t FindInSet(const TCharSet& set, const S& text, int32_t start, int32_t end, bool wanted) {
  if (text.empty()) return 0;
  const int32_t len = int32_t(text.size());
  // The direction comes from the positions as given. Clamping then brings both into the text,
  // which lets pos reach end exactly and the loop finish: for 5 characters, 9 down to 7 becomes a
  // single look at position 5.
  const int32_t step = end < start ? -1 : 1;
  start = std::clamp(start, 1, len);
  end = std::clamp(end, 1, len);
  for (int32_t pos = start;; pos += step) {
    if (set.Contains(Code(text[size_t(pos - 1)])) == wanted) return pos;
    if (pos == end) return 0;
  }
}

template <class S>
S PadText(const S& text, int32_t minLen, typename S::value_type fill) {
  // 64 bits, because the absolute value of INT32_MIN does not fit in 32.
  const int64_t missing = std::abs(int64_t(minLen)) - int64_t(text.size());
  if (missing <= 0) return text;
  const S pad(size_t(missing), fill);
  if (minLen < 0) return text + pad;
  const bool digitFill = Code(fill) >= '0' && Code(fill) <= '9';
  // Digits used as fill go between the sign and the number: -5 padded to 4 with zeros becomes
  // -005.
  if (digitFill && !text.empty() && text[0] == '-') return S(1, '-') + pad + text.substr(1);
  return pad + text;
}

// The value is built in unsigned arithmetic, which wraps instead of overflowing: decimal
// 4294967295 comes out as -1. A leading minus is applied at the end, so a lone minus gives 0.
template <class C>
int32_t DigitsToInt(bool hex, const C* p, int32_t count) {
  if (!p || count <= 0) return 0;
  const bool negative = p[0] == '-';
  uint32_t acc = negative ? 0 : DigitValue(p[0]);
  for (int32_t i = 1; i < count; ++i) acc = acc * (hex ? 16u : 10u) + DigitValue(p[i]);
  return int32_t(negative ? 0u - acc : acc);
}

template <class S>
int32_t PartCount(const S& text, typename S::value_type delimiter) {
  if (text.empty()) return 0;
  return 1 + int32_t(std::count(text.begin(), text.end(), delimiter));
}

// Parts count from 1 and may be empty. For part 2 of a,b,c the loop moves start to 2 and found to
// 3, giving b. If the delimiters run out first the result is empty, just as for an empty part.
template <class S>
S PartOf(const S& text, int32_t n, typename S::value_type delimiter) {
  if (text.empty() || n <= 0) return S();
  size_t start = 0;
  size_t found = text.find(delimiter, start);
  while (n > 1 && found != S::npos) {
    start = found + 1;
    --n;
    found = text.find(delimiter, start);
  }
  if (n > 1) return S();
  return text.substr(start, found == S::npos ? S::npos : found - start);
}

bool HasListItem(const String& list, const String& item, char16_t delimiter, bool noCase) {
  if (item.empty()) return false;
  const int32_t itemLen = int32_t(item.size());
  const int32_t listLen = int32_t(list.size());
  // The character after a failed match is skipped too: an item without delimiters needs a
  // delimiter in front, so it cannot begin there. Looking for b in ab;b, the match at 2 fails as a
  // stands before it, and the search goes on from 2 + 1 + 1 = 4.
  for (int32_t p = Search(item, list, 1, kMaxPos, noCase); p != 0;
       p = p + itemLen + 1 > listLen ? 0 : Search(item, list, p + itemLen + 1, kMaxPos, noCase)) {
    const bool startsItem = p == 1 || list[size_t(p - 2)] == delimiter;
    const int32_t after = p - 1 + itemLen;
    const bool endsItem = after == listLen || list[size_t(after)] == delimiter;
    if (startsItem && endsItem) return true;
  }
  return false;
}

}  // namespace

void TrimBlanksA(AnsiString& text) { TrimBlanks(text); }
void TrimBlanksW(String& text) { TrimBlanks(text); }
AnsiString BlanksTrimmedA(const AnsiString& text) {
  AnsiString copy = text;
  TrimBlanks(copy);
  return copy;
}
String BlanksTrimmedW(const String& text) {
  String copy = text;
  TrimBlanks(copy);
  return copy;
}

bool RemoveCharW(String& text, char16_t c) { return std::erase(text, c) > 0; }

bool RemoveCharSetW(String& text, const TCharSet& set) {
  return std::erase_if(text, [&](char16_t c) { return set.Contains(c); }) > 0;
}

// The search resumes after the cut, so pieces that join up are left: removing ab from aabb gives
// ab.
bool RemoveSubStrW(String& text, const String& subStr) { return ReplaceEvery(text, subStr, String(), false, false); }

bool ReplaceEveryA(AnsiString& text, const AnsiString& searched, const AnsiString& replacement, bool resumeInside) {
  return ReplaceEvery(text, searched, replacement, false, resumeInside);
}
bool ReplaceEveryW(String& text, const String& searched, const String& replacement, bool resumeInside) {
  return ReplaceEvery(text, searched, replacement, false, resumeInside);
}
bool ReplaceEveryNoCaseA(AnsiString& text, const AnsiString& searched, const AnsiString& replacement,
                         bool resumeInside) {
  return ReplaceEvery(text, searched, replacement, true, resumeInside);
}
bool ReplaceEveryNoCaseW(String& text, const String& searched, const String& replacement, bool resumeInside) {
  return ReplaceEvery(text, searched, replacement, true, resumeInside);
}

AnsiString WithoutRangeA(const AnsiString& text, int32_t start, int32_t count) {
  return WithoutRange(text, start, count);
}
String WithoutRangeW(const String& text, int32_t start, int32_t count) { return WithoutRange(text, start, count); }
void KeepRangeA(AnsiString& text, int32_t start, int32_t count) { KeepRange(text, start, count); }
void KeepRangeW(String& text, int32_t start, int32_t count) { KeepRange(text, start, count); }

String TailTextW(const String& text, int32_t n) {
  // Needed before the cast below, where a negative n would turn into a huge one and return the
  // whole text.
  if (n <= 0) return String();
  return size_t(n) >= text.size() ? text : text.substr(text.size() - size_t(n));
}

char UpperCharA(char c) {
  // char may be signed, so the byte is compared unsigned; otherwise the umlaut codes from 0xE4 on
  // could not match.
  const uint8_t b = uint8_t(c);
  const bool lower = (b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC;
  return lower ? char(b - 32) : c;
}

AnsiString UpperTextA(const AnsiString& text) {
  AnsiString result = text;
  for (char& c : result) c = UpperCharA(c);
  return result;
}

String UpperTextW(const String& text) {
  String result = text;
  // Characters from 256 up stay as they are. The cast through uint8_t keeps an umlaut such as 0xC4
  // from being sign-extended to 0xFFC4.
  for (char16_t& c : result)
    if (c < 256) c = char16_t(uint8_t(UpperCharA(char(c))));
  return result;
}

char16_t LowerCharW(char16_t c) { return char16_t(Fold(c)); }

// Lowers A to Z and the capital umlauts of a, o and u, and nothing else. The trace checksum is
// computed over this result, so a wider mapping would change the checksum for names with the added
// letters.
String LowerTextW(const String& text) {
  String result = text;
  for (char16_t& c : result) {
    const bool upper = (c >= u'A' && c <= u'Z') || c == 0xC4 || c == 0xD6 || c == 0xDC;
    if (upper) c = char16_t(c + 32);
  }
  return result;
}

String BoolToPlusMinusW(bool value) { return value ? u"+" : u"-"; }

bool EqualsNoCaseA(const AnsiString& a, const AnsiString& b) { return EqualsNoCase(a, b); }
bool EqualsNoCaseW(const String& a, const String& b) { return EqualsNoCase(a, b); }

int32_t CompareNoCaseW(const String& a, const String& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const int32_t diff = int32_t(Fold(a[i])) - int32_t(Fold(b[i]));
    if (diff != 0) return diff;
  }
  return int32_t(a.size()) - int32_t(b.size());
}

int32_t SearchStrA(const AnsiString& s, const AnsiString& t, int32_t start, int32_t end) {
  return Search(s, t, start, end, false);
}
int32_t SearchStrW(const String& s, const String& t, int32_t start, int32_t end) {
  return Search(s, t, start, end, false);
}
int32_t SearchTextA(const AnsiString& s, const AnsiString& t, int32_t start, int32_t end) {
  return Search(s, t, start, end, true);
}
int32_t SearchTextW(const String& s, const String& t, int32_t start, int32_t end) {
  return Search(s, t, start, end, true);
}

int32_t ScanBufA(const char* subStr, const char* text, int32_t subLen, int32_t rangeEnd, int32_t rangeStart,
                 bool noCase, int32_t textLen) {
  return ScanBuf(subStr, text, subLen, rangeEnd, rangeStart, noCase, textLen);
}
int32_t ScanBufW(const char16_t* subStr, const char16_t* text, int32_t subLen, int32_t rangeEnd, int32_t rangeStart,
                 bool noCase, int32_t textLen) {
  return ScanBuf(subStr, text, subLen, rangeEnd, rangeStart, noCase, textLen);
}

bool BeginsWithA(const AnsiString& s, const AnsiString& t) { return BeginsWith(s, t, false); }
bool BeginsWithW(const String& s, const String& t) { return BeginsWith(s, t, false); }
bool BeginsWithNoCaseW(const String& s, const String& t) { return BeginsWith(s, t, true); }

int32_t FindInCharSetA(const TCharSet& set, const AnsiString& t, int32_t start, int32_t end) {
  return FindInSet(set, t, start, end, true);
}
int32_t FindInCharSetW(const TCharSet& set, const String& t, int32_t start, int32_t end) {
  return FindInSet(set, t, start, end, true);
}
int32_t FindNotInCharSetW(const TCharSet& set, const String& t, int32_t start, int32_t end) {
  return FindInSet(set, t, start, end, false);
}

AnsiString PadTextA(const AnsiString& text, int32_t minLen, char fill) { return PadText(text, minLen, fill); }
String PadTextW(const String& text, int32_t minLen, char16_t fill) { return PadText(text, minLen, fill); }

int32_t DigitsToIntA(bool hex, const char* digits, int32_t count) { return DigitsToInt(hex, digits, count); }
int32_t DigitsToIntW(bool hex, const char16_t* digits, int32_t count) { return DigitsToInt(hex, digits, count); }

// Leaves items separated by one delimiter each, without blanks around them or empty items. With ;
// as delimiter, " a ; ; b;" is first cut to "a ; ; b"; at index 2 everything between the delimiter
// and b goes, giving "a ;b", then the blank before it, giving "a;b".
void TidyListW(String& list, char16_t delimiter) {
  auto strip = [delimiter](char16_t c) { return c <= 32 || c == delimiter; };
  size_t first = 0;
  while (first < list.size() && strip(list[first])) ++first;
  size_t last = list.size();
  while (last > first && strip(list[last - 1])) --last;
  list = list.substr(first, last - first);
  for (size_t d = list.find(delimiter); d != String::npos; d = list.find(delimiter, d + 1)) {
    size_t after = d + 1;
    while (after < list.size() && strip(list[after])) ++after;
    list.erase(d + 1, after - d - 1);
    size_t before = d;
    while (before > 0 && strip(list[before - 1])) --before;
    list.erase(before, d - before);
    // The delimiter itself moved left by the erased characters; continuing from the old index
    // could jump over the next one.
    d = before;
  }
}

int32_t PartCountA(const AnsiString& text, char delimiter) { return PartCount(text, delimiter); }
int32_t PartCountW(const String& text, char16_t delimiter) { return PartCount(text, delimiter); }
AnsiString PartOfA(const AnsiString& text, int32_t n, char delimiter) { return PartOf(text, n, delimiter); }
String PartOfW(const String& text, int32_t n, char16_t delimiter) { return PartOf(text, n, delimiter); }

// The characters beside a match must be delimiters or the ends of the list, so blanks there count:
// b is not found in "a, b" with a comma as delimiter. TidyListW removes such blanks.
bool HasListItemW(const String& list, const String& item, char16_t delimiter) {
  return HasListItem(list, item, delimiter, false);
}
bool HasListItemNoCaseW(const String& list, const String& item, char16_t delimiter) {
  return HasListItem(list, item, delimiter, true);
}
