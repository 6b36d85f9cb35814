// The menus' shortcut texts as a table of cases.
#include <gtest/gtest.h>

#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbarbase/VadMenuUtil.h"
#include "toolbars/menus/VadMenuWindowList.h"

using namespace vad_toolbar;

TEST(MenuShortCuts, InternationalAndClassLibraryTexts) {
  struct Case {
    uint16_t ShortCut;
    bool International;
    const char16_t* Text;
  };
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
  // The modifiers come out in a fixed order, with Win before Ctrl and Alt before Ctrl and Shift,
  // and 0x200 is the bit shown as Win. The plain numbers 112, 123, 124 and 135 are the key codes
  // of F1, F12, F13 and F24.
  for (const Case& c : cases) EXPECT_EQ(MenuShortCutText(c.ShortCut, c.International), c.Text) << c.ShortCut;
}

TEST(MenuShortCuts, KeyNamesAreCapitalised) {
  EXPECT_EQ(CapitalizeKeyName(u"NUM LOCK"), u"Num lock");
  // A letter after an opening bracket is a capital again, but one after a space is not, as NUM
  // LOCK shows.
  EXPECT_EQ(CapitalizeKeyName(u"NUM (ENTER)"), u"Num (Enter)");
  EXPECT_EQ(CapitalizeKeyName(u""), u"");
  EXPECT_EQ(KeyName(VK_CONTROL), u"Ctrl");
}

TEST(WindowMenuList, RefreshingNeverGrowsTheMenu) {
  using namespace vad_toolbar::menus;
  TMenuItem window(nullptr);
  for (const char16_t* caption : {u"&Cascade", u"&Tile"}) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(caption);
    window.Add(item);
  }
  // An item of the program's own that happens to carry the marker's shortcut.
  window.Items(1)->SetShortCut(kWindowListMarker);
  HWND first = reinterpret_cast<HWND>(0x10), second = reinterpret_cast<HWND>(0x20);
  const std::vector<TMdiChildEntry> children = {{u"Zeta", first}, {u"Alpha", second}};
  int clicks = 0;
  for (int refresh = 0; refresh < 3; ++refresh) {
    RefreshWindowList(&window, children, first, [&](TPersistent*) { ++clicks; });
    // Two items of the program, one separator and two windows make five, however often the list is
    // rebuilt.
    ASSERT_EQ(window.Count(), 5) << refresh;
  }
  EXPECT_EQ(window.Items(1)->Caption(), u"&Tile");
  EXPECT_EQ(window.Items(2)->Caption(), u"-");
  EXPECT_TRUE(window.Items(2)->Visible());
  // The windows are sorted by caption before they are numbered, so Alpha comes first although it
  // was passed second. The check mark follows the active handle and lands on Zeta.
  EXPECT_EQ(window.Items(3)->Caption(), u"1 Alpha");
  EXPECT_EQ(window.Items(4)->Caption(), u"2 Zeta");
  EXPECT_TRUE(window.Items(4)->Checked());
  EXPECT_FALSE(window.Items(3)->Checked());
  EXPECT_EQ(window.Items(3)->Tag(), 0x20);
  EXPECT_EQ(window.Items(3)->GroupIndex(), 205);
  window.Items(3)->Click();
  EXPECT_EQ(clicks, 1);
  // With no windows left their entries go, but the separator stays in the menu, hidden, which
  // makes three.
  RefreshWindowList(&window, {}, nullptr, nullptr);
  EXPECT_EQ(window.Count(), 3);
  EXPECT_FALSE(window.Items(2)->Visible());
}
