#pragma once
// Font family names as the program asks for them, resolved to installed
// families through a fixed alias table.
#include <string>
#include <string_view>

// The installed family for a name (matched without regard to case), or an
// empty string when the name is neither installed nor aliased.
std::u16string ResolveFontFamily(std::u16string_view name);
