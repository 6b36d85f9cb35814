#pragma once
// Text, number, size, error-text and encoding routines of the crash library.
// A forms work on Windows-1252 bytes, W forms on UTF-16 code units.
// Positions are 1-based and 0 means "not found"; the raw scanners return a
// 0-based index or -1.
#include <array>
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

// A 256-bit set of byte values; wide characters above 255 are never members.
class TCharSet {
 public:
  TCharSet() = default;
  TCharSet(std::initializer_list<char> chars);
  void Include(uint8_t c) { FBits[c >> 3] |= uint8_t(1u << (c & 7)); }
  bool Contains(uint32_t c) const { return c < 256 && (FBits[c >> 3] >> (c & 7)) & 1u; }

 private:
  std::array<uint8_t, 32> FBits{};
};

constexpr int32_t kMaxPos = 2147483647;

// Trimming removes the codes 0 to 32.
void TrimBlanksA(AnsiString& text);
void TrimBlanksW(String& text);
AnsiString BlanksTrimmedA(const AnsiString& text);
String BlanksTrimmedW(const String& text);

bool RemoveCharW(String& text, char16_t c);
bool RemoveCharSetW(String& text, const TCharSet& set);
bool RemoveSubStrW(String& text, const String& subStr);

// With resumeInside the search goes on inside the inserted replacement, so
// "  " -> " " collapses runs of blanks.
bool ReplaceEveryA(AnsiString& text, const AnsiString& searched, const AnsiString& replacement,
                   bool resumeInside = false);
bool ReplaceEveryW(String& text, const String& searched, const String& replacement, bool resumeInside = false);
bool ReplaceEveryNoCaseA(AnsiString& text, const AnsiString& searched, const AnsiString& replacement,
                         bool resumeInside = false);
bool ReplaceEveryNoCaseW(String& text, const String& searched, const String& replacement, bool resumeInside = false);

AnsiString WithoutRangeA(const AnsiString& text, int32_t start, int32_t count);
String WithoutRangeW(const String& text, int32_t start, int32_t count);
void KeepRangeA(AnsiString& text, int32_t start, int32_t count);
void KeepRangeW(String& text, int32_t start, int32_t count);
String TailTextW(const String& text, int32_t n);

char UpperCharA(char c);
AnsiString UpperTextA(const AnsiString& text);
String UpperTextW(const String& text);
char16_t LowerCharW(char16_t c);
String LowerTextW(const String& text);
String BoolToPlusMinusW(bool value);

bool EqualsNoCaseA(const AnsiString& a, const AnsiString& b);
bool EqualsNoCaseW(const String& a, const String& b);
int32_t CompareNoCaseW(const String& a, const String& b);

// Forward when end >= start, backward otherwise; a start or end of 0 gives 0.
int32_t SearchStrA(const AnsiString& subStr, const AnsiString& text, int32_t start = 1, int32_t end = kMaxPos);
int32_t SearchStrW(const String& subStr, const String& text, int32_t start = 1, int32_t end = kMaxPos);
int32_t SearchTextA(const AnsiString& subStr, const AnsiString& text, int32_t start = 1, int32_t end = kMaxPos);
int32_t SearchTextW(const String& subStr, const String& text, int32_t start = 1, int32_t end = kMaxPos);

// Lengths of 0 are measured up to the terminating zero.
int32_t ScanBufA(const char* subStr, const char* text, int32_t subLen, int32_t rangeEnd, int32_t rangeStart,
                 bool noCase, int32_t textLen);
int32_t ScanBufW(const char16_t* subStr, const char16_t* text, int32_t subLen, int32_t rangeEnd, int32_t rangeStart,
                 bool noCase, int32_t textLen);

bool BeginsWithA(const AnsiString& subStr, const AnsiString& text);
bool BeginsWithW(const String& subStr, const String& text);
bool BeginsWithNoCaseW(const String& subStr, const String& text);

int32_t FindInCharSetA(const TCharSet& set, const AnsiString& text, int32_t start = 1, int32_t end = kMaxPos);
int32_t FindInCharSetW(const TCharSet& set, const String& text, int32_t start = 1, int32_t end = kMaxPos);
int32_t FindNotInCharSetW(const TCharSet& set, const String& text, int32_t start = 1, int32_t end = kMaxPos);

// A negative minimum length pads on the right; a digit fill goes after a leading "-".
AnsiString PadTextA(const AnsiString& text, int32_t minLen, char fill);
String PadTextW(const String& text, int32_t minLen, char16_t fill);

// No validation: non-digits count 0, and a..f count 10..15 in decimal too.
int32_t DigitsToIntA(bool hex, const char* digits, int32_t count);
int32_t DigitsToIntW(bool hex, const char16_t* digits, int32_t count);

void TidyListW(String& list, char16_t delimiter);
int32_t PartCountA(const AnsiString& text, char delimiter);
int32_t PartCountW(const String& text, char16_t delimiter);
AnsiString PartOfA(const AnsiString& text, int32_t n, char delimiter);
String PartOfW(const String& text, int32_t n, char16_t delimiter);
bool HasListItemW(const String& list, const String& item, char16_t delimiter);
bool HasListItemNoCaseW(const String& list, const String& item, char16_t delimiter);

// Numbers: decimal, or "$" and lowercase hexadecimal, padded to minLen.
AnsiString FmtDecIntA(int32_t value, int32_t minLen = 1, char fill = '0');
String FmtDecIntW(int32_t value, int32_t minLen = 1, char16_t fill = u'0');
AnsiString FmtDecCardA(uint32_t value, int32_t minLen = 1, char fill = '0');
String FmtDecCardW(uint32_t value, int32_t minLen = 1, char16_t fill = u'0');
AnsiString FmtDecInt64A(int64_t value, int32_t minLen = 1, char fill = '0');
String FmtDecInt64W(int64_t value, int32_t minLen = 1, char16_t fill = u'0');
AnsiString FmtHexIntA(uint32_t value, int32_t minLen = 1, char fill = '0');
String FmtHexIntW(uint32_t value, int32_t minLen = 1, char16_t fill = u'0');
AnsiString FmtHexCardA(uint32_t value, int32_t minLen = 1, char fill = '0');
String FmtHexCardW(uint32_t value, int32_t minLen = 1, char16_t fill = u'0');
AnsiString FmtHexInt64A(uint64_t value, int32_t minLen = 1, char fill = '0');

// The locale's decimal separator, a comma when it cannot be read; kept once read.
char16_t LocaleDecimalCharW();
String ByteSizeToTextW(int64_t count);

String SystemErrorTextW(uint32_t code);
AnsiString SystemErrorTextA(uint32_t code);

// The low byte of every character, no code-page conversion.
AnsiString LowBytesToAnsi(const char16_t* text);
// Windows-1252 conversion; characters outside the code page become "?".
AnsiString WideToAnsi1252(const String& text);
String Ansi1252ToWide(const AnsiString& text);

AnsiString WideStrToUtf8(const String& text);
String Utf8ToWideStr(const AnsiString& utf8);

bool IsIdentNameW(const String& text, bool dotsAllowed);
String FileNamePartW(const String& path);
String FolderPartW(const String& path);
String FileExtPartW(const String& name);
String DriveRootW(const String& path);
