// The menus' shortcut texts as a table of cases.
#include <gtest/gtest.h>

#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbars/base/VadMenuUtil.h"

using namespace vad_toolbar;

TEST(MenuShortCuts, InternationalAndClassLibraryTexts) {
  struct Case {
    uint16_t ShortCut;
    bool International;
    const char16_t* Text;
  };
  // Function keys run on without a gap from 112, so 112 + 12 = 124 is F13 and 112 + 23 = 135 is
  // F24. The 0x200 bit puts Win in front.
  const Case cases[] = {
      {uint16_t(scCtrl | scShift | VK_F5), true, u"Ctrl+Shift+F5"},
      {uint16_t(scAlt | scCtrl | scShift | VK_F5), true, u"Alt+Ctrl+Shift+F5"},
      {112, true, u"F1"},
      {123, true, u"F12"},
      {124, true, u"F13"},
      {135, true, u"F24"},
      {uint16_t(scCtrl | 'S'), true, u"Ctrl+S"},
      {uint16_t(scCtrl | 'S'), false, u"Ctrl+S"},
      {uint16_t(0x200 | scCtrl | 'S'), false, u"Win+Ctrl+S"},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuShortCutText(c.ShortCut, c.International), c.Text) << c.ShortCut;
}

// A capital survives at the start and after an opening bracket, but not after a space: "LOCK"
// becomes "lock" while "(ENTER)" becomes "(Enter)".
TEST(MenuShortCuts, KeyNamesAreCapitalised) {
  EXPECT_EQ(CapitalizeKeyName(u"NUM LOCK"), u"Num lock");
  EXPECT_EQ(CapitalizeKeyName(u"NUM (ENTER)"), u"Num (Enter)");
  EXPECT_EQ(CapitalizeKeyName(u""), u"");
  EXPECT_EQ(KeyName(VK_CONTROL), u"Ctrl");
}
