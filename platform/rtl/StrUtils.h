#pragma once
// String helpers. Positions are 1-based, as in the class library.
#include "platform/rtl/RtlTypes.h"

// Blanks and control characters (<= U+0020) are trimmed.
String Trim(const String& text);
String TrimLeft(const String& text);
String TrimRight(const String& text);

// 1-based position of sub in text from offset on; 0 when absent.
int Pos(const String& sub, const String& text, int offset = 1);
// Up to count characters from 1-based index; out-of-range parts are clipped.
String Copy(const String& text, int index, int count);
String LeftStr(const String& text, int count);
String RightStr(const String& text, int count);

enum TReplaceFlag : uint8_t { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag>;
// rfIgnoreCase folds with the Unicode one-to-one mapping.
String StringReplace(const String& text, const String& oldPattern, const String& newPattern, TReplaceFlags flags);

// ASCII letters only, as the class library does.
String UpperCase(const String& text);
String LowerCase(const String& text);
int CompareText(const String& a, const String& b);
bool SameText(const String& a, const String& b);
int CompareStr(const String& a, const String& b);
bool SameStr(const String& a, const String& b);

// Every letter, one character to one character (the length never changes).
String AnsiUpperCase(const String& text);
String AnsiLowerCase(const String& text);
int AnsiCompareText(const String& a, const String& b);
bool AnsiSameText(const String& a, const String& b);
int AnsiCompareStr(const String& a, const String& b);

bool StartsText(const String& prefix, const String& text);
bool EndsText(const String& suffix, const String& text);

String QuotedStr(const String& text);
String AnsiQuotedStr(const String& text, WideChar quote);
// The text between quote and its closing quote with doubled quotes undoubled; text that does
// not start with quote, or is never closed, comes back unchanged.
String AnsiDequotedStr(const String& text, WideChar quote);
