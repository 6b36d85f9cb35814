// The ANSI code page follows the desktop's language as a system of that language sets it: a
// Czech desktop reads and writes its programs' cp1250 files as they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildWait.h"

namespace {

// "Příliš žluťoučký" in cp1250; 0x9D (ť) is no character of cp1252.
const std::string kCzech = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD";

// Runs the probe with only the locale variables given (and the INI file, if any) and returns
// what it printed.
std::string RunProbe(const std::string& locale, const std::string& ini = "") {
  const std::string command = "env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANG " + locale +
                              " '" KES_CODE_PAGE_PROBE "'" + (ini.empty() ? "" : " '" + ini + "'");
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  for (int c; pipe && (c = std::fgetc(pipe)) != EOF;) out += static_cast<char>(c);
  EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << locale;
  return out;
}

TEST(DesktopCodePage, TheDesktopsLanguageChoosesIt) {
  const struct {
    const char* locale;
    const char* codePage;
  } cases[] = {
      {"LANG=cs_CZ.UTF-8", "1250\n"},
      {"LANG=en_US.UTF-8 LC_CTYPE=cs_CZ.ISO-8859-2", "1250\n"},
      {"LANG=cs_CZ.UTF-8 LC_ALL=C.UTF-8", "1252\n"},
      {"LANG=en_GB.UTF-8", "1252\n"},
      {"LANG=csb_PL.UTF-8", "1252\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunProbe(c.locale), c.codePage) << c.locale;
}

// A Czech desktop's file read and written back keeps the bytes of the value left as it was, and a
// value written takes the same code page.
TEST(DesktopCodePage, ACzechDesktopWritesBackTheBytesItRead) {
  const std::string folder = ::testing::TempDir() + "codepage-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const std::string ini = folder + "/settings.ini";
  const std::string written = "[Text]\r\nValue=" + kCzech + "\r\n";
  std::ofstream(ini, std::ios::binary) << written;
  EXPECT_EQ(RunProbe("LANG=cs_CZ.UTF-8", ini), "1250\n");
  EXPECT_EQ(test_support::FileText(ini), written + "Copy=" + kCzech + "\r\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
