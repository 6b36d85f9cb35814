// The family's shared records, its registered messages and the tone records.
#include <gtest/gtest.h>

#include "platform/classes/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/MessageLoop.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarRecords.h"

using namespace vad_toolbar;
using toolbar_tests::TChangeCounter;

// The three arrays run in parallel: index i gives the stored name, the expected name and the
// registered number of one message. A message added or moved has to change in both lists here at
// the same position.
TEST(FamilyMessages, EightNamesRegisteredInOrder) {
  const char16_t* expected[] = {u"TBCompactWinHide", u"TBSetAeroVista", u"TBPSetIgnoreALT", u"TBFUpdateContextMenu",
                                u"TBSetMetro",       u"TBRevertMetro",  u"TBSetOffice2013", u"TBShowShortCutHint"};
  const uint16_t numbers[] = {WM_TBCOMPACTWINHIDE, WM_TBSETAEROVISTA, WM_TBPSETIGNOREALT, WM_TBFUPDATECONTEXTMENU,
                              WM_TBSETMETRO,       WM_TBREVERTMETRO,  WM_TBSETOFFICE2013, WM_TBSHOWSHORTCUTHINT};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(String(ToolBarMessageNames[i]), String(expected[i]));
    // The same name gives the same number to every caller.
    EXPECT_EQ(numbers[i], RegisterWindowMessage(expected[i]));
    // RegisterWindowMessage hands out numbers from 0xC000 to 0xFFFF, so a smaller one would mean
    // that registration failed or never ran.
    EXPECT_GE(numbers[i], 0xC000);
    // Rising numbers show that the names were registered in the listed order; the first has no
    // predecessor to compare with.
    if (i > 0) {
      EXPECT_GT(numbers[i], numbers[i - 1]);
    }
  }
}

TEST(FamilyMessages, BothToneRecordsStartAsClNone) {
  // Both shared records are read as they stand, without a reset, so a test that changes them has
  // to put clNone back.
  for (const TColorTones* tones : {&MetroTones(), &Office2013Tones()}) {
    for (const TColorTone& tone :
         {tones->Background, tones->Foreground, tones->Selected, tones->Hover, tones->Disabled}) {
      EXPECT_EQ(tone.BrushColor, clNone);
      EXPECT_EQ(tone.BorderColor, clNone);
      EXPECT_EQ(tone.TextColor, clNone);
    }
    EXPECT_TRUE(IsColorTonesEmpty(*tones));
  }
}

TEST(DbgList, AccessAtOrPastTheCountRaisesItsOwnMessages) {
  TDbgList list;
  int a = 1, b = 2;
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(list.GetItemsEx(1), &b);
  // The write replaces slot 0 and leaves the length alone, so afterwards both slots hold &b.
  list.SetItemsEx(0, &b);
  EXPECT_EQ(list.GetItemsEx(0), &b);
  struct Case {
    int Index;
    bool Write;
    const char16_t* Message;
  };
  // With two items, index 2 is the first one past the end and 5 lies well beyond it. Reading and
  // writing raise different texts, so the message tells which access went wrong.
  for (const Case& c : {Case{2, false, u"Index out of bounds in list read access"},
                        Case{5, false, u"Index out of bounds in list read access"},
                        Case{2, true, u"Index out of bounds in list write access"}}) {
    try {
      if (c.Write) list.SetItemsEx(c.Index, &a);
      else list.GetItemsEx(c.Index);
      // Reached only when the call did not raise; without this line a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no exception at " << c.Index;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), String(c.Message));
    }
  }
  // A negative index reaches the list's own check.
  EXPECT_THROW(list.GetItemsEx(-1), EListError);
}

TEST(DbgList, AssignListReplacesTheItemsInOrder) {
  TDbgList list, source;
  int a = 1, b = 2, c = 3;
  // The target starts with an item of its own, so an AssignList that appended would give three
  // items instead of two.
  list.Add(&c);
  source.Add(&a);
  source.Add(&b);
  list.AssignList(source);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Get(1), &b);
}

TEST(Persistence, DefaultsChangesAndAssign) {
  TPersistence persistence(nullptr);
  EXPECT_EQ(persistence.Location(), plRegistry);
  EXPECT_TRUE(persistence.Key().empty());
  EXPECT_TRUE(persistence.Section().empty());
  EXPECT_FALSE(persistence.Enabled());
  TChangeCounter changes;
  persistence.OnChange = changes.Event();
  // The key is already empty, so setting it to empty is no change and fires nothing.
  persistence.SetKey(u"");
  EXPECT_EQ(changes.Count, 0);
  persistence.SetKey(u"layout.ini");
  persistence.SetLocation(plIniFile);
  persistence.SetSection(u"Bars");
  persistence.SetEnabled(true);
  // Four setters each received a value different from the default, which makes one event per
  // setter.
  EXPECT_EQ(changes.Count, 4);

  TPersistence copy(nullptr);
  TChangeCounter copyChanges;
  copy.OnChange = copyChanges.Event();
  // Assign carries over all four values but leaves the target's OnChange silent, so an owner that
  // relies on the event has to refresh by itself after an Assign.
  copy.Assign(persistence);
  EXPECT_EQ(copy.Key(), u"layout.ini");
  EXPECT_EQ(copy.Section(), u"Bars");
  EXPECT_EQ(copy.Location(), plIniFile);
  EXPECT_TRUE(copy.Enabled());
  EXPECT_EQ(copyChanges.Count, 0);
  // Another class is ignored.
  TAppColor colors;
  copy.Assign(colors);
  EXPECT_EQ(copy.Key(), u"layout.ini");
}

TEST(AppColor, DefaultsAndAssignKeepingHoverBorderColor) {
  TAppColor colors;
  EXPECT_EQ(colors.AppButtonColor(), TColor(0xC67200));
  EXPECT_EQ(colors.AppButtonHoverColor(), TColor(0xFFAC3C));
  EXPECT_EQ(colors.TextColor(), TColor(0xFFFFFF));
  EXPECT_EQ(colors.HoverColor(), TColor(0xF7E6CD));
  EXPECT_EQ(colors.HoverTextColor(), TColor(0));
  EXPECT_EQ(colors.HoverBorderColor(), TColor(0xE7BE7A));
  EXPECT_EQ(colors.SelectedColor(), TColor(0xE7BE7A));
  EXPECT_EQ(colors.SelectedTextColor(), TColor(0));
  EXPECT_EQ(colors.SelectedBorderColor(), TColor(0xE7BE7A));

  TAppColor source;
  source.SetAppButtonColor(clRed);
  // HoverBorderColor is the exception in Assign: the source holds green here, yet the target keeps
  // its default 0xE7BE7A, while the selected border colour is copied.
  source.SetHoverBorderColor(clGreen);
  source.SetSelectedBorderColor(clBlue);
  TAppColor target;
  TChangeCounter changes;
  target.OnChange = changes.Event();
  target.Assign(source);
  EXPECT_EQ(target.AppButtonColor(), clRed);
  EXPECT_EQ(target.SelectedBorderColor(), clBlue);
  EXPECT_EQ(target.HoverBorderColor(), TColor(0xE7BE7A));
  EXPECT_EQ(changes.Count, 0);
  // White is the 0xFFFFFF that TextColor already holds, so the count stays at 0; black then
  // differs and raises it to 1.
  target.SetTextColor(clWhite);
  EXPECT_EQ(changes.Count, 0);
  target.SetTextColor(clBlack);
  EXPECT_EQ(changes.Count, 1);
}

TEST(PagerHints, DefaultTextsAndAssign) {
  TPagerHints hints;
  EXPECT_EQ(hints.MDICloseBtnHint(), u"Close");
  EXPECT_EQ(hints.MDIMinimizeBtnHint(), u"Minimize");
  EXPECT_EQ(hints.MDIMaximizeBtnHint(), u"Maximize");
  EXPECT_EQ(hints.HelpBtnHint(), u"Help");
  TPagerHints czech;
  // Only two of the four hints are changed, with letters outside ASCII, to show that Assign copies
  // the text unaltered and, as in the other records, without an event.
  czech.SetMDICloseBtnHint(u"Zavřít");
  czech.SetHelpBtnHint(u"Nápověda");
  TChangeCounter changes;
  hints.OnChange = changes.Event();
  hints.Assign(czech);
  EXPECT_EQ(hints.MDICloseBtnHint(), u"Zavřít");
  EXPECT_EQ(hints.HelpBtnHint(), u"Nápověda");
  EXPECT_EQ(changes.Count, 0);
}
