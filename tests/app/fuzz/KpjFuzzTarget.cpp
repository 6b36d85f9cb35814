/*
 * Feeds arbitrary bytes to the project file reader and aborts when a property fails, which a
 * fuzzer and a plain replay both notice. The bytes become lines, and each line is parsed, with
 * folder and file lines written and parsed once more. At the end all lines are encoded and decoded
 * together.
 */
#include "tests/app/fuzz/KpjFuzzTarget.h"

#include <cstdlib>
#include <string>

#include "app/ProjectFile.h"
#include "platform/rtl/Unicode.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Utf16Le(const std::string& utf8) {
  std::string bytes = "\xFF\xFE";
  // Low byte first: U+010D becomes 0D 01, after the mark FF FE.
  for (char16_t c : Utf8ToString(utf8)) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// A line written again from what was read must read back the same.
void CheckWrittenAgain(const TProjectLine& parsed) {
  if (parsed.Kind != plkDir && parsed.Kind != plkFile) return;
  const String line =
      parsed.Kind == plkDir ? DirLine(parsed.Path) : FileLine(parsed.Path, parsed.Name, parsed.SourcePath);
  const TProjectLine again = ParseProjectLine(line);
  if (again.Kind != parsed.Kind || again.Path != parsed.Path || again.Name != parsed.Name ||
      again.SourcePath != parsed.SourcePath)
    std::abort();
}

}  // namespace

int KpjFuzzOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<String> lines = DecodeProjectText(bytes);
  for (const String& line : lines) {
    if (line.find_first_of(u"\r\n") != String::npos) std::abort();
    ProjectFields(line);
    CheckWrittenAgain(ParseProjectLine(line));
  }
  const std::vector<String> again = DecodeProjectText(EncodeProjectText(lines));
  // Only the number of lines is compared, not their text.
  if (again.size() != lines.size()) std::abort();
  return 0;
}

std::vector<std::vector<uint8_t>> KpjFuzzSeeds() {
  const std::string project =
      "DIR|docs|\r\nDIR|docs\\a|\r\nFILE|\\docs\\|one.txt|/home/u/one.txt|\r\nFILE|\\|two.bin|/tmp/two.bin|\r\n";
  // The third seed is not valid UTF-8, as E8 is followed by an ASCII letter. The fourth splits its
  // literal after the mark, or the D of DIR would be read as a hex digit.
  return {
      Bytes("\xEF\xBB\xBF" + project),
      Bytes(Utf16Le(project)),
      Bytes("DIR|Dokumenty|\nFILE|\\Dokumenty\\|\xE8\x61\x73.txt|/src/\xE8\x61\x73.txt|\n"),
      Bytes("\xEF\xBB\xBF"
            "DIR|\r\nFILE|\\|short|\r\nOTHER|x|\r\n\r\nFILE|\\|n|/s|extra"),
  };
}
