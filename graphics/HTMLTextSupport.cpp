// The caption renderer's text and colour routines and its link rule.
#include <cstdlib>
#include <cstring>
#include <map>

#include "graphics/HTMLText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

int FindFrom1(const String& sub, const String& s) {
  size_t at = s.find(sub);
  return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

bool StartsWithNoCase(const String& s, const String& prefix) {
  return s.size() >= prefix.size() && UpperCase(s.substr(0, prefix.size())) == UpperCase(prefix);
}

// Right-to-left reading is only switched on where the desktop's language reads that way.
bool SystemLocaleIsRightToLeft() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string language(value, std::min<size_t>(2, std::strlen(value)));
    return language == "ar" || language == "he" || language == "fa" || language == "ur";
  }
  return false;
}

}  // namespace

bool IsShellLink(const String& Reference) {
  return StartsWithNoCase(Reference, u"http://") || StartsWithNoCase(Reference, u"https://") ||
         StartsWithNoCase(Reference, u"mailto:");
}

void FollowHTMLLink(const String& Reference, const std::function<void(const String& Anchor)>& OnAnchor) {
  if (IsShellLink(Reference)) {
    ShellExecute(nullptr, u"open", Reference, u"", u"", SW_SHOWNORMAL);
  } else if (OnAnchor) {
    OnAnchor(Reference);
  }
}

int PosNoCase(const String& SubStr, const String& S) { return FindFrom1(AnsiUpperCase(SubStr), AnsiUpperCase(S)); }

int PosWithIndex(const String& SubStr, const String& S, int& Index) {
  Index = FindFrom1(SubStr, S);
  return Index;
}

bool ReplaceNoCase(const String& SubStr, const String& NewStr, String& S) {
  int at = PosNoCase(SubStr, S);
  if (at == 0) return false;
  S.replace(static_cast<size_t>(at - 1), SubStr.size(), NewStr);
  return true;
}

int StrToIntLoose(const String& S) {
  size_t i = 0;
  while (i < S.size() && S[i] == u' ') ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == u'-' || S[i] == u'+')) negative = S[i++] == u'-';
  int64_t value = 0;
  for (; i < S.size() && S[i] >= u'0' && S[i] <= u'9'; ++i) {
    value = value * 10 + (S[i] - u'0');
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

String UnwrapHashTags(const String& S) {
  String result = S;
  size_t at = 0;
  while ((at = result.find(u"<#", at)) != String::npos) {
    result.erase(at, 1);
    size_t close = result.find(u'>', at);
    if (close != String::npos) result.erase(close, 1);
  }
  return result;
}

String LineBreaksToBR(const String& S, bool ConvertCR) {
  String result;
  result.reserve(S.size());
  for (char16_t c : S) {
    if (c == u'\n') continue;
    if (c == u'\r') {
      if (ConvertCR) result += u"<BR>";
      continue;
    }
    result += c;
  }
  return result;
}

UINT AdjustBiDiFlags(UINT Flags, TBiDiMode BiDiMode) {
  if (!SystemLocaleIsRightToLeft()) return Flags;
  if (BiDiMode == bdRightToLeft) {
    if (Flags & DT_RIGHT) Flags &= ~DT_RIGHT;
    else if (!(Flags & DT_CENTER)) Flags |= DT_RIGHT;
  }
  if (BiDiMode != bdLeftToRight) Flags |= DT_RTLREADING;
  return Flags;
}

int HexPairValue(const String& S) {
  if (S.size() < 2) return 0;
  int a = S[0];
  int b = S[1];
  int value = 16 * a + b - 935;
  if (b < u'A') value += 7;
  if (a < u'A') value += 112;
  return value;
}

TColor HexToColor(const String& S) {
  auto pair = [&S](size_t from) { return from < S.size() ? HexPairValue(S.substr(from, 2)) : 0; };
  int red = pair(1);
  int green = pair(3);
  int blue = pair(5);
  return static_cast<TColor>(static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                             static_cast<uint32_t>(blue) * 65536u);
}

TColor HTMLColorNameToColor(const String& Name) {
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
  auto found = names.find(Name);
  return found == names.end() ? clBlack : found->second;
}
