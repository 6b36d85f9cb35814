#pragma once
// The binary version block a version file compiles to: the fixed part from "FileVersion" and
// "ProductVersion" (four dotted numbers; a missing part is 0), one string table of every
// "name=value" in US English / Unicode (040904B0), and that translation under VarFileInfo.
#include <string>
#include <utility>
#include <vector>

// Throws std::invalid_argument for a version that is not up to four numbers below 65536.
std::string BuildVersionBlock(const std::vector<std::pair<std::string, std::string>>& values);
