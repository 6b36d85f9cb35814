#pragma once
// UTF-8 <-> UTF-16 at the edges (file names, Qt, the terminal, UTF-8 formats).
#include <string_view>

#include "platform/rtl/RtlTypes.h"

// Malformed input becomes U+FFFD; nothing is dropped silently.
String Utf8ToString(std::string_view utf8);
std::string StringToUtf8(std::u16string_view text);
