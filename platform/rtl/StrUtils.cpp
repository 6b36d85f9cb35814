/*
 * Trims, searches, replaces, compares and quotes UTF-16 strings, working on single code units.
 * Case handling comes in two kinds: the plain functions change ASCII letters only, while those
 * with Ansi in their names, and the prefix and suffix tests, go through MapUnicode. Mapping turns
 * one unit into one unit, so lengths and positions hold between a text and its mapped copy;
 * StringReplace and the equality tests rely on that. Positions taken and returned by Pos and Copy
 * count from 1.
 */
#include "platform/rtl/StrUtils.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace {

// Tabs, line breaks and other control characters count as blank along with the space.
bool IsBlank(WideChar c) { return c <= u' '; }

// Unicode simple case mapping through the C library's UTF-8 locale tables.
locale_t UnicodeLocale() {
  // Made on first use and kept for the life of the process; C++ runs this initialisation once even
  // when threads race to it.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

// ASCII is answered without the locale, which keeps the common case quick and independent of it.
// Surrogate halves are returned as they are, since one half alone is no character to map.
WideChar MapUnicode(WideChar c, bool upper) {
  if (c < 0x80) {
    if (upper && c >= u'a' && c <= u'z') return c - 0x20;
    if (!upper && c >= u'A' && c <= u'Z') return c + 0x20;
    return c;
  }
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const locale_t locale = UnicodeLocale();
  // Without the locale, letters beyond ASCII keep their case.
  if (locale == static_cast<locale_t>(0)) return c;
  const wint_t mapped = upper ? towupper_l(c, locale) : towlower_l(c, locale);
  // A result that does not fit one code unit is refused, so the text keeps its length.
  return mapped <= 0xFFFF ? static_cast<WideChar>(mapped) : c;
}

String MapAll(const String& text, bool upper, bool unicode) {
  String out = text;
  for (WideChar& c : out) {
    if (unicode) c = MapUnicode(c, upper);
    else if (upper && c >= u'a' && c <= u'z') c -= 0x20;
    else if (!upper && c >= u'A' && c <= u'Z') c += 0x20;
  }
  return out;
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

String TrimLeft(const String& text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return text.substr(first);
}

String TrimRight(const String& text) {
  size_t last = text.size();
  while (last > 0 && IsBlank(text[last - 1])) --last;
  return text.substr(0, last);
}

String Trim(const String& text) { return TrimLeft(TrimRight(text)); }

// Returns 0 for not found, which is free because positions start at 1. Looking for "b" in "abcb"
// from offset 3 gives 4.
int Pos(const String& sub, const String& text, int offset) {
  if (sub.empty() || offset < 1 || offset > static_cast<int>(text.size())) return 0;
  const size_t found = text.find(sub, offset - 1);
  return found == String::npos ? 0 : static_cast<int>(found) + 1;
}

String Copy(const String& text, int index, int count) {
  // A start below 1 moves to 1 without shortening count: index 0 with count 2 on "hello" gives
  // "he".
  index = std::max(index, 1);
  if (count <= 0 || index > static_cast<int>(text.size())) return {};
  return text.substr(index - 1, count);
}

String LeftStr(const String& text, int count) { return Copy(text, 1, count); }

String RightStr(const String& text, int count) {
  if (count <= 0) return {};
  const int size = static_cast<int>(text.size());
  return count >= size ? text : text.substr(size - count);
}

String StringReplace(const String& text, const String& oldPattern, const String& newPattern, TReplaceFlags flags) {
  // An empty pattern would match without moving forward, and replacing all would not end.
  if (oldPattern.empty()) return text;
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  // The search runs on the mapped copies, but the output is cut from text, so the parts kept
  // retain their case.
  const String haystack = ignoreCase ? AnsiUpperCase(text) : text;
  const String needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
  String out;
  size_t from = 0;
  while (true) {
    const size_t found = haystack.find(needle, from);
    if (found == String::npos) break;
    out.append(text, from, found - from).append(newPattern);
    // Continues behind the match, so inserted text is not searched again: replacing "aa" by "b" in
    // "aaa" gives "ba".
    from = found + needle.size();
    if (!flags.Contains(rfReplaceAll)) break;
  }
  return out.append(text, from, String::npos);
}

String UpperCase(const String& text) { return MapAll(text, true, false); }
String LowerCase(const String& text) { return MapAll(text, false, false); }
String AnsiUpperCase(const String& text) { return MapAll(text, true, true); }
String AnsiLowerCase(const String& text) { return MapAll(text, false, true); }

int CompareStr(const String& a, const String& b) { return Sign(a.compare(b)); }
bool SameStr(const String& a, const String& b) { return a == b; }
// Compared in place: names are looked up this way by the thousand while windows are read.
int CompareText(const String& a, const String& b) {
  // Folding to upper case puts letters before "_"; AnsiCompareText folds to lower case and puts
  // them after it. A list sorted by one must not be searched by the other.
  auto upper = [](WideChar c) { return c >= u'a' && c <= u'z' ? WideChar(c - 0x20) : c; };
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (const WideChar x = upper(a[i]), y = upper(b[i]); x != y) return x < y ? -1 : 1;
  // When the common part is equal the shorter text comes first, so "ab" precedes "ABC".
  return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}
// Folding keeps the length, so texts of different sizes can be rejected before any character is
// read.
bool SameText(const String& a, const String& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// As the lower-case copies would compare, without making them: string lists search this way.
int AnsiCompareText(const String& a, const String& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (const WideChar x = MapUnicode(a[i], false), y = MapUnicode(b[i], false); x != y) return x < y ? -1 : 1;
  return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}
bool AnsiSameText(const String& a, const String& b) { return a.size() == b.size() && AnsiCompareText(a, b) == 0; }
// Despite its name this compares code unit values, with no locale involved.
int AnsiCompareStr(const String& a, const String& b) { return CompareStr(a, b); }

// An empty prefix matches every text; the size test also keeps substr within the text.
bool StartsText(const String& prefix, const String& text) {
  return prefix.size() <= text.size() && AnsiSameText(prefix, text.substr(0, prefix.size()));
}

bool EndsText(const String& suffix, const String& text) {
  return suffix.size() <= text.size() && AnsiSameText(suffix, text.substr(text.size() - suffix.size()));
}

String QuotedStr(const String& text) { return AnsiQuotedStr(text, u'\''); }

// Quotes inside are doubled so that AnsiDequotedStr can tell them from the closing one: it's
// becomes 'it''s'.
String AnsiQuotedStr(const String& text, WideChar quote) {
  String out(1, quote);
  for (WideChar c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out + quote;
}

// Undoes AnsiQuotedStr. Text that does not begin with the quote comes back unchanged, and whatever
// follows the closing quote is dropped: 'ab'cd gives ab.
String AnsiDequotedStr(const String& text, WideChar quote) {
  if (text.empty() || text[0] != quote) return text;
  String out;
  size_t pos = 1;
  while (pos < text.size()) {
    const WideChar c = text[pos++];
    if (c != quote) {
      out += c;
    } else if (pos < text.size() && text[pos] == quote) {
      // A doubled quote stands for one, and the second is skipped so it is not taken as the
      // closing quote.
      out += quote;
      ++pos;
    } else {
      break;
    }
  }
  // Text that runs out without a closing quote is not a quoted string.
  if ((out.empty() || pos == text.size()) && text.back() != quote) return text;
  return out;
}
