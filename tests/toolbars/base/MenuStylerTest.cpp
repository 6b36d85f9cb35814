// The menu styler's records: the icon bar's least size, indexed colours and
// their index check, what Assign copies and where a background picture sits.
#include <gtest/gtest.h>

#include <functional>

#include "toolbarbase/VadMenuStyler.h"

using namespace vad_toolbar;
using namespace vad_toolbar::menus;

TEST(MenuRecords, IconBarSizeAndIndexedColours) {
  TIconBar bar;
  // 16 is the least size: a smaller value is raised to it and not refused, so 10 reads back as 16
  // while 30 is kept.
  bar.SetSize(10);
  EXPECT_EQ(bar.Size(), 16);
  bar.SetSize(30);
  EXPECT_EQ(bar.Size(), 30);
  bar.SetCheckColor(1, clRed);
  EXPECT_EQ(bar.CheckColor(1), clRed);
  // Writing index 1 must leave its neighbour at the default.
  EXPECT_EQ(bar.CheckColor(0), TColor(0x6FC0FF));
  TRootItem root;
  root.SetHoverColor(3, clBlue);
  EXPECT_EQ(root.HoverColor(3), clBlue);
  struct Case {
    // Holding the call in a function delays it until the try block below, where the text of the
    // exception can be compared as well as its type.
    std::function<void()> Call;
    const char16_t* Message;
  };
  const Case cases[] = {
      {[&] { bar.SetCheckColor(5, clRed); }, u"Invalid property index 5."},
      {[&] { (void)bar.RadioColor(2); }, u"Invalid property index 2."},
      {[&] { (void)root.SelectedColor(4); }, u"Invalid property index 4."},
      {[&] { root.SetHoverColor(-1, clRed); }, u"Invalid property index -1."},
      {[&] { (void)bar.GetColor(5); }, u"Invalid property index 5."},
  };
  // The limit belongs to the property and not to the record: RadioColor already refuses 2,
  // SelectedColor refuses 4, and the check colours refuse 5. Reading is checked like writing, and
  // a negative index is refused with its sign kept in the message.
  for (const Case& c : cases) {
    try {
      c.Call();
      // Reached when the call returns normally; without this line an index that slipped through
      // would go unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidPropertyIndex& error) {
      EXPECT_EQ(error.Message(), c.Message);
    }
  }
}

TEST(MenuRecords, AssignKeepsWhatThePartsLeave) {
  TRootItem source, target;
  source.SetHoverColor(0, clRed);
  source.SetHoverColor(2, clGreen);
  source.SetSelectedColor(3, clBlue);
  // HoverColor 2 is left out when a root item is copied. The source has clGreen there, but the
  // target keeps its own clYellow, while index 0 and SelectedColor 3 are taken over.
  target.SetHoverColor(2, clYellow);
  target.Assign(source);
  EXPECT_EQ(target.HoverColor(0), clRed);
  EXPECT_EQ(target.HoverColor(2), clYellow);
  EXPECT_EQ(target.SelectedColor(3), clBlue);
  TSelectedItem selected, copy;
  selected.SetColor(0, clRed);
  selected.SetColorMirror(clGreen);
  selected.SetRadioColor(1, clBlue);
  copy.Assign(selected);
  // The bar's own Color is not among what a selected item copies.
  EXPECT_EQ(copy.Color(), TColor(0xC2EEFF));
  EXPECT_EQ(copy.ColorMirror(), clGreen);
  EXPECT_EQ(copy.RadioColor(1), clBlue);
  EXPECT_EQ(copy.NotesFont()->Size(), copy.Font()->Size() - 2);
  TCustomVadMenuStyler from(nullptr), to(nullptr);
  from.SetMenuBorderColor(clRed);
  from.IconBar()->SetSize(40);
  from.Separator()->SetMargin(7);
  // The styler's Assign reaches into its records, so the icon bar's size and the separator's
  // margin arrive. The border colour is the styler's own value and stays at its default in the
  // target.
  to.Assign(from);
  EXPECT_EQ(to.MenuBorderColor(), TColor(0x7C7C94));
  EXPECT_EQ(to.IconBar()->Size(), 40);
  EXPECT_EQ(to.Separator()->Margin(), 7);
}

TEST(MenuRecords, BackgroundPicturePositions) {
  struct Case {
    TBackgroundPosition Position;
    int X, Y;
  };
  // R = (10, 20, 110, 220), picture 30 x 40, offsets 3 and 4.
  const Case cases[] = {
      {bpTopLeft, 13, 24},      {bpTopRight, 83, 24},  {bpBottomLeft, 13, 184},
      {bpBottomRight, 83, 184}, {bpTopCenter, 48, 24}, {bpBottomCenter, 48, 184},
      {bpCenter, 48, 104},      {bpTiled, 10, 20},     {bpStretched, 10, 20},
      {bpXY, 10, 20},
  };
  TBackground background;
  background.SetOffsetX(3);
  background.SetOffsetY(4);
  for (const Case& c : cases) {
    background.SetPosition(c.Position);
    int x = 0, y = 0;
    // The offsets are added at every edge, also at the right and bottom, where they move the
    // picture outwards: bpTopRight gives x = 110 - 30 + 3 = 83, and bpBottomLeft gives y = 220 -
    // 40 + 4 = 184. Centred, x is 10 + (100 - 30) / 2 + 3 = 48 and y is 20 + (200 - 40) / 2 + 4 =
    // 104. bpTiled, bpStretched and bpXY return the bare corner without offsets.
    background.CalcPicturePosition(TRect(10, 20, 110, 220), TSize{30, 40}, x, y);
    EXPECT_EQ(x, c.X) << int(c.Position);
    EXPECT_EQ(y, c.Y) << int(c.Position);
  }
  int x = 0, y = 0;
  background.CalcPicturePosition(TRect(10, 20, 110, 220), TSize{0, 0}, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

namespace {

// A menu as the records see it: counts how it is asked to refresh.
class TCountingMenu : public TComponent, public IMenuRefresh {
 public:
  // The menu has no owner, so the test that creates it also has to delete it.
  TCountingMenu() : TComponent(nullptr) {}
  // The conditional yields one of the two counters itself, so the increment lands in the chosen
  // field: true counts a rebuild, false a repaint.
  void RefreshMenu(bool rebuild) override { ++(rebuild ? Rebuilds : Repaints); }
  int Repaints = 0, Rebuilds = 0;
};

}  // namespace

TEST(MenuRecords, ChangesRefreshTheServedMenuAsTheyShould) {
  TCustomVadMenuStyler styler(nullptr);
  auto* menu = new TCountingMenu;
  // Setting the menu on the styler also hands it to the records the styler owns, which is how a
  // change in the icon bar can refresh the menu directly. The records inside the side bar are left
  // without one.
  styler.SetMenu(menu);
  EXPECT_EQ(styler.IconBar()->Menu(), menu);
  EXPECT_EQ(styler.SideBar()->Menu(), menu);
  EXPECT_EQ(styler.SideBar()->Background()->Menu(), nullptr) << "the side bar's own records serve no menu";
  TBitmap arrow;
  arrow.SetSize(5, 9);
  TFont big;
  big.SetSize(20);
  TPicture picture;
  picture.Bitmap()->SetSize(8, 8);
  // A case expects one call of the named kind and none of the other, or no call at all.
  enum TExpect { None, Repaint, Rebuild };
  struct Case {
    const char* name;
    std::function<void()> change;
    TExpect expect;
  };
  const Case cases[] = {
      {"the selected item's colour", [&] { styler.SelectedItem()->SetColor(0, clRed); }, None},
      {"the selected item's check colour", [&] { styler.SelectedItem()->SetCheckColor(0, clRed); }, Repaint},
      {"the icon bar's radio colour", [&] { styler.IconBar()->SetRadioColor(1, clRed); }, Repaint},
      {"the icon bar's size", [&] { styler.IconBar()->SetSize(30); }, Rebuild},
      {"a root item's hover colour", [&] { styler.RootItem()->SetHoverColor(2, clRed); }, Rebuild},
      {"the check glyph", [&] { styler.Glyphs()->SetCheck(&arrow); }, Repaint},
      {"the background picture", [&] { styler.Background()->SetImage(&picture); }, Repaint},
      {"the side bar's font", [&] { styler.SideBar()->SetFont(&big); }, Rebuild},
      {"the side bar shown on a menu that is no main menu", [&] { styler.SideBar()->SetVisible(true); }, None},
      {"the whole side bar", [&] { styler.SetSideBar(styler.SideBar()); }, Rebuild},
      {"the separator record", [&] { styler.SetSeparator(styler.Separator()); }, Repaint},
      {"anti-aliasing", [&] { styler.SetAntiAlias(aaClearType); }, Rebuild},
      {"the notes font", [&] { styler.SetNotesFont(&big); }, Rebuild},
      {"the border colour", [&] { styler.SetMenuBorderColor(clRed); }, None},
  };
  // The kind of refresh does not follow from the kind of value: the selected item's colour asks
  // for nothing, its check colour for a repaint and a root item's hover colour for a rebuild. The
  // size and font changes in the table rebuild, while the glyph and the picture repaint.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One menu and one styler serve the whole table, so the counts start again from zero for each
    // case.
    menu->Repaints = menu->Rebuilds = 0;
    c.change();
    EXPECT_EQ(menu->Repaints, c.expect == Repaint ? 1 : 0);
    EXPECT_EQ(menu->Rebuilds, c.expect == Rebuild ? 1 : 0);
  }
  // Freeing the menu must clear the pointer in the styler and in its records. The two changes at
  // the end would otherwise ask a destroyed object to refresh.
  delete menu;
  EXPECT_EQ(styler.Menu(), nullptr) << "the freed menu is forgotten";
  EXPECT_EQ(styler.SelectedItem()->Menu(), nullptr);
  EXPECT_EQ(styler.Glyphs()->Menu(), nullptr);
  styler.IconBar()->SetSize(40);
  styler.Glyphs()->SetRadio(&arrow);
}

TEST(MenuRecords, StylerAssignAndButtonAppearanceEvents) {
  TCustomVadMenuStyler from(nullptr), to(nullptr);
  from.SideBar()->SetCaption(u"Vypalování");
  from.SideBar()->SetSize(40);
  TBitmap check;
  check.SetSize(9, 9);
  from.Glyphs()->SetCheck(&check);
  from.SetAntiAlias(aaAntiAlias);
  from.ButtonAppearance()->SetColor(menus::TButtonAppearance::ciColor, clRed);
  // The copy covers the side bar and the glyphs but passes over anti-aliasing and the button look,
  // so both keep their defaults in the target although the source changed them.
  to.Assign(from);
  EXPECT_EQ(to.SideBar()->Caption(), u"Vypalování");
  EXPECT_EQ(to.SideBar()->Size(), 40);
  EXPECT_EQ(to.Glyphs()->Check()->Width(), 9);
  EXPECT_EQ(to.AntiAlias(), aaNone) << "not copied";
  EXPECT_EQ(to.ButtonAppearance()->Color(menus::TButtonAppearance::ciColor), clNone) << "not copied";
  menus::TButtonAppearance look;
  int changes = 0;
  look.OnChange = [&changes](TPersistent*) { ++changes; };
  // Writes back the colour just read, which has to count as no change.
  look.SetColor(menus::TButtonAppearance::ciHoverColor, look.Color(menus::TButtonAppearance::ciHoverColor));
  look.SetGradientDirection(menus::gdVertical);
  EXPECT_EQ(changes, 0) << "an unchanged value fires nothing";
  look.SetColor(menus::TButtonAppearance::ciDownColor, clRed);
  look.SetGradientDirection(menus::gdHorizontal);
  EXPECT_EQ(changes, 2);
  // The trip through a font of its own and back replaces the name Courier, and none of the three
  // steps raises OnChange: the count stays at the 2 reached above.
  look.SetUseSystemFont(false);
  look.CaptionFont()->SetName(u"Courier");
  look.SetUseSystemFont(true);
  EXPECT_NE(look.CaptionFont()->Name(), u"Courier") << "the system font's name again";
  EXPECT_EQ(changes, 2) << "without an event";
}
