#pragma once
// UTF-8 <-> UTF-16 at the edges (file names, Qt, the terminal, UTF-8 formats).
#include <string_view>

#include "platform/rtl/RtlTypes.h"

// Malformed input becomes U+FFFD; nothing is dropped silently.
String Utf8ToString(std::string_view utf8);
std::string StringToUtf8(std::u16string_view text);

// File names are bytes: each byte that is not part of valid UTF-8 becomes the lone surrogate
// U+DC80..U+DCFF and goes back to the same byte, so a listed name reaches the same file.
String FileNameToString(std::string_view bytes);
std::string StringToFileName(std::u16string_view name);
