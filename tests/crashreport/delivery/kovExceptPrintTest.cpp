#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "crashreport/delivery/kovExceptPrint.h"
#include "crashreport/core/kovReportText.h"
#include "platform/rtl/Unicode.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

namespace fs = std::filesystem;

// The text of a PDF file as poppler's pdftotext reads it.
std::string PdfText(const fs::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
  if (pipe) pclose(pipe);
  return text;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("kovprint" + std::to_string(getpid()));
    fs::create_directories(FFolder);
  }
  void TearDown() override {
    PrintCommand = "lp";
    PrinterListCommand = "lpstat";
    unsetenv("XDG_DESKTOP_DIR");
    fs::remove_all(FFolder);
  }
  fs::path FFolder;
};

String LongReport() {
  TReportPairs sections;
  String lines;
  for (int i = 1; i <= 150; ++i) lines += u"line " + Utf8ToString(std::to_string(i)) + u" (a) \\ b\r\n";
  lines += String(150, u'x');
  return RenderBugReport({{u"date/time", u"2026-12-12"}, {u"exception class", u"EDemo"}}, {{u"main thread", lines}});
}

}  // namespace

TEST(PrintLayoutTest, LongLinesWrapAtBlanksAndEmptyLinesStay) {
  EXPECT_EQ(PrintedLines(u"abc def ghi\r\n\r\nabcdefghij", 8),
            (std::vector<String>{u"abc def ", u"ghi", u" ", u"abcdefgh", u"ij"}));
}

TEST_F(PrintTest, ThePrinterGetsAPdfOfEveryLineOnAsManyPagesAsNeeded) {
  // A stand-in printer that keeps what it is given.
  std::ofstream(FFolder / "printer") << "#!/bin/sh\ncp \"$3\" '" << (FFolder / "printed.pdf").string() << "'\n";
  fs::permissions(FFolder / "printer", fs::perms::owner_all);
  PrintCommand = (FFolder / "printer").string();
  TSettingsModule module(TSettingsStream().WStr("PrintBtnTxt", u"Crash (report)"));
  ASSERT_TRUE(PrintReportText(LongReport(), nullptr, ModuleSettings(module.Handle())));
  const std::string text = PdfText(FFolder / "printed.pdf");
  EXPECT_NE(text.find("exception class: EDemo"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("line 150 (a) \\ b"), std::string::npos);
  EXPECT_NE(text.find(std::string(106, 'x')), std::string::npos);
  EXPECT_NE(text.find('\f'), std::string::npos);  // more than one page
}

TEST_F(PrintTest, WithoutAPrinterTheDocumentIsKeptOnTheDesktop) {
  PrintCommand = "false";
  setenv("XDG_DESKTOP_DIR", FFolder.c_str(), 1);
  TSettingsModule module(TSettingsStream().WStr("BugRepFile", u"reports/crash.kbr"));
  ASSERT_TRUE(PrintReportText(LongReport(), nullptr, ModuleSettings(module.Handle())));
  EXPECT_NE(PdfText(FFolder / "crash.pdf").find("line 42 (a)"), std::string::npos);
  // Like the report it prints, the document is the owner's only.
  EXPECT_EQ(fs::status(FFolder / "crash.pdf").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The printers are listed by a program that gets none of this program's files, though one is held
// open without close-on-exec, as a library may leave one; what it says on its error stream goes
// nowhere. The listing shell was handed the file.
TEST_F(PrintTest, ThePrinterListIsGivenNoFileOfTheProgram) {
  const int plain = open("/proc/self/exe", O_RDONLY);
  const int unmarked = fcntl(plain, F_DUPFD, 100);  // above any a shell opens for itself
  close(plain);
  ASSERT_GE(unmarked, 100);
  const fs::path held = FFolder / "held";
  std::ofstream(FFolder / "lpstat") << "#!/bin/sh\n[ -e /proc/$$/fd/" << unmarked << " ] && echo held > '"
                                    << held.string() << "'\n[ \"$1\" = -e ] && printf 'office\\nlab\\n'\n"
                                    << "[ \"$1\" = -d ] && echo 'system default destination: lab'\n"
                                    << "echo 'lpstat: a complaint' >&2\nexit 0\n";
  fs::permissions(FFolder / "lpstat", fs::perms::owner_all);
  PrinterListCommand = (FFolder / "lpstat").string();
  EXPECT_EQ(InstalledPrinters(), (std::vector<String>{u"lab", u"office"}));
  EXPECT_FALSE(fs::exists(held));
  close(unmarked);
}
