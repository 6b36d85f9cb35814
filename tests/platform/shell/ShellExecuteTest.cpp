#include <gtest/gtest.h>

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
  EXPECT_GT(ShellExecute(nullptr, u"open", u"notes; rm -rf x.txt", u"", Path(), 0), 32);
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0].rfind(u"file:///", 0), 0u);
  EXPECT_NE(Opened[0].find(u"notes;%20rm%20-rf%20x.txt"), String::npos);
  EXPECT_EQ(ShellExecute(nullptr, u"open", Path("missing.txt"), u"", u"", 0), SE_ERR_FNF);

  SHELLEXECUTEINFO info;
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpIDList = SHParseFileSystemPath(Path("notes; rm -rf x.txt"));
  EXPECT_TRUE(ShellExecuteEx(&info));
  EXPECT_GT(info.hInstApp, 32);
  EXPECT_EQ(Opened.size(), 2u);
  ILFree(const_cast<LPITEMIDLIST>(info.lpIDList));
}

}  // namespace
