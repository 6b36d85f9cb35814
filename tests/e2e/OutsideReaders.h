#pragma once
// The writers' media read back by outside readers, as a person checks a written disc.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace e2e {

// What the command prints, its errors left out.
inline std::string ToolOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(("LANG=C.UTF-8 " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

// The file's bytes as 7z extracts it from a sector file read as UDF.
inline std::string UdfFile(const std::filesystem::path& sectors, const std::string& path) {
  return ToolOutput("7z x -tudf -so '" + sectors.string() + "' '" + path + "'");
}

}  // namespace e2e
