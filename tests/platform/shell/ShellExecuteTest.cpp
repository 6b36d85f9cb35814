/*
 * Exercises ShellExecute and ShellExecuteEx on links, on files given by path and on files given by
 * item list. Most of it runs with a recording opener in place of the real one, so a test sees
 * exactly which address would have been opened. The last test leaves the real opener in place and
 * puts its own xdg-open script first on PATH, to see what a launched process inherits.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellFolders.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

// Records what would have gone to the desktop instead of launching anything.
class ShellExecuteOpen : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    Previous = SetUrlOpener([this](const String& url) {
      Opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    SetUrlOpener(Previous);
    TempHome::TearDown();
  }
  TUrlOpener Previous;
  std::vector<String> Opened;
};

// One link and the answer expected for it. Answers above 32 mean success and the rest are error
// codes, so SE_SUCCESS stands for any value above 32.
struct TLinkCase {
  const char16_t* verb;
  const char16_t* target;
  intptr_t answer;
};

TEST_F(ShellExecuteOpen, OnlyWebAndMailLinksReachTheDesktop) {
  const TLinkCase cases[] = {
      {u"open", u"https://example.org/download/", SE_SUCCESS},
      {u"", u"HTTP://example.org", SE_SUCCESS},
      {u"open", u"mailto:someone@example.org", SE_SUCCESS},
      {u"open", u"file:///etc/passwd", SE_ERR_NOASSOC},
      {u"open", u"javascript:alert(1)", SE_ERR_NOASSOC},
      {u"open", u"kestrune-custom:payload", SE_ERR_NOASSOC},
      {u"open", u"https://", SE_ERR_NOASSOC},
      {u"print", u"https://example.org/", SE_ERR_NOASSOC},
      {u"runas", u"https://example.org/", SE_ERR_NOASSOC},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the count below belongs to this link alone.
    Opened.clear();
    const intptr_t answer = ShellExecute(nullptr, c.verb, c.target, u"", u"", 1);
    EXPECT_EQ(answer > 32, c.answer > 32) << StringToUtf8(c.target);
    if (c.answer <= 32) {
      EXPECT_EQ(answer, c.answer) << StringToUtf8(c.target);
      EXPECT_TRUE(Opened.empty()) << StringToUtf8(c.target);
    } else {
      EXPECT_EQ(Opened.size(), 1u) << StringToUtf8(c.target);
    }
  }
}

TEST_F(ShellExecuteOpen, FilesOpenByPathOrItemList) {
  MakeFile("notes; rm -rf x.txt", 1);
  // The name is relative and is found through the directory argument. It must arrive as one file
  // address, with its spaces as %20 and the semicolon kept, not be split like a shell command.
  EXPECT_GT(ShellExecute(nullptr, u"open", u"notes; rm -rf x.txt", u"", Path(), 0), 32);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0].rfind(u"file:///", 0), 0u);
  EXPECT_NE(Opened[0].find(u"notes;%20rm%20-rf%20x.txt"), String::npos);
  EXPECT_EQ(ShellExecute(nullptr, u"open", Path("missing.txt"), u"", u"", 0), SE_ERR_FNF);

  SHELLEXECUTEINFO info;
  // With this mask the target comes from lpIDList, and no path is given.
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpIDList = SHParseFileSystemPath(Path("notes; rm -rf x.txt"));
  EXPECT_TRUE(ShellExecuteEx(&info));
  EXPECT_GT(info.hInstApp, 32);
  // One address from the call by path and one from the call by list; the missing file added none.
  EXPECT_EQ(Opened.size(), 2u);
  ILFree(const_cast<LPITEMIDLIST>(info.lpIDList));
}

// The desktop's opener (a stand-in on PATH that lists its own descriptors) is handed no file
// this program holds, even one opened without close-on-exec.
TEST_F(TempHome, TheDesktopOpenerGetsNoFileOfTheProgram) {
  MakeDir("bin");
  const std::string listing = Root + "/opener-fds";
  // The script writes to a .part file and renames it when done, so the wait below cannot find a
  // half-written listing.
  std::ofstream(Root + "/bin/xdg-open") << "#!/bin/sh\nls -l /proc/$$/fd > '" << listing << ".part'\n"
                                        << "mv '" << listing << ".part' '" << listing << "'\n";
  ASSERT_EQ(chmod((Root + "/bin/xdg-open").c_str(), 0755), 0);
  MakeFile("held-by-the-program", 1);
  // Without O_CLOEXEC the descriptor would survive a plain fork and exec, which is the case being
  // tested.
  const int held = open((Root + "/held-by-the-program").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  const std::string savedPath = getenv("PATH");
  // The script's folder goes in front of the old PATH, so its xdg-open is found before an
  // installed one.
  setenv("PATH", (Root + "/bin:" + savedPath).c_str(), 1);
  EXPECT_GT(ShellExecute(nullptr, u"open", u"https://example.org/", u"", u"", 1), 32);
  setenv("PATH", savedPath.c_str(), 1);
  // The opener is a separate process that may finish after the call returns; the wait is at most
  // 100 times 100 ms, ten seconds.
  for (int waited = 0; waited < 100 && !std::filesystem::exists(listing); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::stringstream fds;
  fds << std::ifstream(listing).rdbuf();
  // An empty listing would let the next check pass without proving anything.
  EXPECT_NE(fds.str(), "");
  EXPECT_EQ(fds.str().find("held-by-the-program"), std::string::npos) << fds.str();
  close(held);
}

}  // namespace
