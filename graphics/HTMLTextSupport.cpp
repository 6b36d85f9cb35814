// The caption renderer's text and colour routines and its link rule.
#include <cstdlib>
#include <cstring>
#include <map>

#include "graphics/HTMLText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// Decides where a clicked link goes, rewrites markup in caption text, and turns numbers and
// colours from tags into values. PosNoCase and PosWithIndex return positions from this helper,
// which count from 1 and use 0 for not found. Text with no digits reads as 0 and an unknown colour
// name as black, so callers get no error.
int FindFrom1(const String& sub, const String& s) {
  size_t at = s.find(sub);
  return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

bool StartsWithNoCase(const String& s, const String& prefix) {
  return s.size() >= prefix.size() && UpperCase(s.substr(0, prefix.size())) == UpperCase(prefix);
}

// Right-to-left reading is only switched on where the desktop's language reads that way.
bool SystemLocaleIsRightToLeft() {
  // The first variable that is set and not empty decides alone, even if a later one names a
  // right-to-left language.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string language(value, std::min<size_t>(2, std::strlen(value)));
    return language == "ar" || language == "he" || language == "fa" || language == "ur";
  }
  return false;
}

}  // namespace

bool IsShellLink(const String& reference) {
  return StartsWithNoCase(reference, u"http://") || StartsWithNoCase(reference, u"https://") ||
         StartsWithNoCase(reference, u"mailto:");
}

// Web and mail links never reach onAnchor. Any other reference goes to it, or is dropped when no
// callback is set.
void FollowHTMLLink(const String& reference, const std::function<void(const String& anchor)>& onAnchor) {
  if (IsShellLink(reference)) {
    ShellExecute(nullptr, u"open", reference, u"", u"", SW_SHOWNORMAL);
  } else if (onAnchor) {
    onAnchor(reference);
  }
}

int PosNoCase(const String& subStr, const String& s) { return FindFrom1(AnsiUpperCase(subStr), AnsiUpperCase(s)); }

int PosWithIndex(const String& subStr, const String& s, int& index) {
  index = FindFrom1(subStr, s);
  return index;
}

// Replaces the first match only; false means s is unchanged.
bool ReplaceNoCase(const String& subStr, const String& newStr, String& s) {
  int at = PosNoCase(subStr, s);
  if (at == 0) return false;
  s.replace(static_cast<size_t>(at - 1), subStr.size(), newStr);
  return true;
}

// Reading stops at the first character that is not a digit, so " -12px" gives -12.
int StrToIntLoose(const String& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  int64_t value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    // Checked after each digit, so the 64-bit value cannot overflow on a long run of digits; the
    // result is clamped instead.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

String UnwrapHashTags(const String& s) {
  String result = s;
  size_t at = 0;
  while ((at = result.find(u"<#", at)) != String::npos) {
    // Only the "<" goes, then the next ">": "a<#b>c" becomes "a#bc". A tag with no ">" still loses
    // its "<".
    result.erase(at, 1);
    size_t close = result.find(u'>', at);
    if (close != String::npos) result.erase(close, 1);
  }
  return result;
}

String LineBreaksToBR(const String& s, bool convertCR) {
  String result;
  result.reserve(s.size());
  for (char16_t c : s) {
    // Line feeds add nothing, so a CR LF pair gives one break and not two.
    if (c == u'\n') continue;
    if (c == u'\r') {
      if (convertCR) result += u"<BR>";
      continue;
    }
    result += c;
  }
  return result;
}

UINT AdjustBiDiFlags(UINT flags, TBiDiMode biDiMode) {
  if (!SystemLocaleIsRightToLeft()) return flags;
  if (biDiMode == bdRightToLeft) {
    // DT_LEFT is zero, so left alignment shows only as neither right nor centre. Left and right
    // swap; centred text stays centred.
    if (flags & DT_RIGHT) flags &= ~DT_RIGHT;
    else if (!(flags & DT_CENTER)) flags |= DT_RIGHT;
  }
  if (biDiMode != bdLeftToRight) flags |= DT_RTLREADING;
  return flags;
}

int HexPairValue(const String& s) {
  if (s.size() < 2) return 0;
  int a = s[0];
  int b = s[1];
  // Expects 0-9 or A-F in upper case, unchecked. The constant fits two letters, and each digit
  // adds its own correction: "1F" is 784 + 70 - 935 + 112 = 31.
  int value = 16 * a + b - 935;
  if (b < u'A') value += 7;
  if (a < u'A') value += 112;
  return value;
}

TColor HexToColor(const String& s) {
  auto pair = [&s](size_t from) { return from < s.size() ? HexPairValue(s.substr(from, 2)) : 0; };
  // Index 0 is the "#". Red takes the low byte, so "#FF8000" gives 255 + 128 * 256 = 33023; a
  // missing pair counts as 0.
  int red = pair(1);
  int green = pair(3);
  int blue = pair(5);
  return static_cast<TColor>(static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                             static_cast<uint32_t>(blue) * 65536u);
}

TColor HTMLColorNameToColor(const String& name) {
  static const std::map<String, TColor> names = {
      {u"clred", clRed},
      {u"clblack", clBlack},
      {u"clblue", clBlue},
      {u"clgreen", clGreen},
      {u"claqua", clAqua},
      {u"clyellow", clYellow},
      {u"clfuchsia", clFuchsia},
      {u"clwhite", clWhite},
      {u"cllime", clLime},
      {u"clsilver", clSilver},
      {u"clgray", clGray},
      {u"clolive", clOlive},
      {u"clnavy", clNavy},
      {u"clpurple", clPurple},
      {u"clteal", clTeal},
      {u"clmaroon", clMaroon},
      {u"clbackground", clBackground},
      {u"clactivecaption", clActiveCaption},
      {u"clinactivecaption", clInactiveCaption},
      {u"clmenu", clMenu},
      {u"clwindow", clWindow},
      {u"clwindowframe", clWindowFrame},
      {u"clmenutext", clMenuText},
      {u"clwindowtext", clWindowText},
      {u"clcaptiontext", clCaptionText},
      {u"clactiveborder", clActiveBorder},
      {u"clinactiveborder", clInactiveBorder},
      {u"clappworkspace", clAppWorkSpace},
      {u"clhighlight", clHighlight},
      {u"clhighlighttext", clHighlightText},
      {u"clbtnface", clBtnFace},
      {u"clbtnshadow", clBtnShadow},
      {u"clgraytext", clGrayText},
      {u"clbtntext", clBtnText},
      {u"clinactivecaptiontext", clInactiveCaptionText},
      {u"clbtnhighlight", clBtnHighlight},
      {u"cl3ddkshadow", cl3DDkShadow},
      {u"cl3dlight", cl3DLight},
      {u"clinfotext", clInfoText},
      {u"clinfobk", clInfoBk},
  };
  // Keys are lower case with the "cl" prefix, so the caller lowers the name first, and plain "red"
  // gives black.
  auto found = names.find(name);
  return found == names.end() ? clBlack : found->second;
}
