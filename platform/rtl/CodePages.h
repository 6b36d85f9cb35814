#pragma once
// Code pages (through iconv) and text encodings with byte-order marks.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

inline constexpr uint32_t CP_ACP = 0;  // the system ANSI code page
inline constexpr uint32_t CP_UTF8 = 65001;

// The code page CP_ACP stands for: the desktop language's (DesktopAnsiCodePage) unless changed;
// CP_ACP sets it back to the desktop's.
uint32_t SystemAnsiCodePage();
void SetSystemAnsiCodePage(uint32_t codePage);

// Characters the code page lacks become '?', in both directions.
AnsiString StringToAnsi(const String& text, uint32_t codePage = CP_ACP);
String AnsiToString(const AnsiString& bytes, uint32_t codePage = CP_ACP);

// Whether the code page holds every character of text.
bool FitsCodePage(const String& text, uint32_t codePage = CP_ACP);

enum TTextEncoding : uint8_t { teAnsi, teUtf8, teUtf16LE, teUtf16BE };

// The encoding announced by a byte-order mark at the start of data and the mark's length;
// teAnsi and 0 when there is none.
TTextEncoding DetectBom(const Byte* data, size_t size, size_t& bomLength);
TBytes Bom(TTextEncoding encoding);
// Whether text without a byte-order mark is UTF-8 another program wrote: valid UTF-8 beyond
// plain ASCII, which the ANSI code page would read wrongly.
bool LooksLikeUtf8(const Byte* data, size_t size);
String DecodeText(const Byte* data, size_t size, TTextEncoding encoding);
TBytes EncodeText(const String& text, TTextEncoding encoding);
