// The glow button on a form read from its text form: the painter's drop-down
// geometry, the glow timing, groups, key-tip placement, and the button driven
// by synthetic mouse and keys and rendered to PNG in its states.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/win/WindowStyles.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/glow/GlowButtonPainter.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

namespace {

// The tests rely on these positions and sizes: btnOpen is 100 wide with a drop-down part, btnLeft
// and btnRight share group 1 with btnLeft down at the start, and btnPlain belongs to no group.
const char16_t* const kGlowForm =
    uR"(object GlowForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 320
  ClientHeight = 140
  Color = 15790320
  object btnSave: TVadGlowButton
    Left = 10
    Top = 10
    Width = 100
    Height = 32
    Caption = '&Save'
    TabOrder = 0
  end
  object btnOpen: TVadGlowButton
    Left = 120
    Top = 10
    Width = 100
    Height = 32
    Caption = 'Open'
    DropDownButton = True
    TabOrder = 1
  end
  object btnLeft: TVadGlowButton
    Left = 10
    Top = 60
    Width = 60
    Height = 28
    Caption = 'Left'
    GroupIndex = 1
    Down = True
    Position = bpLeft
  end
  object btnRight: TVadGlowButton
    Left = 70
    Top = 60
    Width = 60
    Height = 28
    Caption = 'Right'
    GroupIndex = 1
    Position = bpRight
  end
  object btnPlain: TVadGlowButton
    Left = 150
    Top = 60
    Width = 60
    Height = 28
    Caption = 'Plain'
  end
end
)";

// Two buttons in a face the screen knows: one drawn with DrawText, one anti-aliased through GDI+.
const char16_t* const kCaptionForm =
    uR"(object CaptionForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 260
  ClientHeight = 60
  Color = 15790320
  object btnPlain: TVadGlowButton
    Left = 10
    Top = 10
    Width = 110
    Height = 32
    AntiAlias = aaNone
    Appearance.SystemFont = False
    Caption = '&Burn disc'
    Font.Name = 'DejaVu Sans'
    Font.Size = 10
    TabOrder = 0
  end
  object btnSmooth: TVadGlowButton
    Left = 130
    Top = 10
    Width = 110
    Height = 32
    AntiAlias = aaClearType
    Appearance.SystemFont = False
    Caption = '&Burn disc'
    Font.Name = 'DejaVu Sans'
    Font.Size = 10
    TabOrder = 1
  end
end
)";

// Pixels of the caption's colour range (dark) in a rendered button.
int DarkPixels(TBitmap& bitmap) {
  int dark = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = PixelAt(bitmap, x, y);
      // Dark means that the three channels add up to less than 288: grey 0x444444 gives 204 and
      // counts, 0x7F7F7F gives 381 and does not.
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 0x60) ++dark;
    }
  return dark;
}

std::unique_ptr<TForm> ShowGlowForm() {
  RegisterGlowButtonClasses();
  return toolbar_tests::ShowTextForm(kGlowForm);
}

void Pump() { Application->ProcessMessages(); }

// Ticks the glow timer until the animation ends; the number of ticks.
int TicksToEnd(TVadCustomGlowButton& button) {
  int ticks = 0;
  // The timer is asked for afresh on each pass, since the tick that ends the animation leaves the
  // button without one. OnTimer is called directly, so the count does not depend on the clock.
  while (TTimer* timer = button.GlowTimer()) {
    timer->OnTimer(timer);
    // An animation that never ends gives 101 here instead of hanging the test.
    if (++ticks > 100) break;
  }
  return ticks;
}

// Gives each test a shown GlowForm. The glow speed is shared by the glow buttons and not kept per
// form, so it is set to 20 before the form is made and again after the test.
class GlowButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    SetGlowSpeed(20);
    Form = ShowGlowForm();
  }
  void TearDown() override { SetGlowSpeed(20); }
  TVadGlowButton& Button(const char16_t* name) { return *static_cast<TVadGlowButton*>(Form->FindComponent(name)); }

  std::unique_ptr<TForm> Form;
};

}  // namespace

// Two arrows share one sheet: one points down from (5, 5), the other sideways from (12, 5). Each
// has three lines of 5, 3 and 1 pixels, read as rows for the first and as columns for the second.
TEST(GlowPainter, DropDownArrowRowsAndPartSizeAt96Dpi) {
  auto bitmap = WhiteBitmap(20, 20);
  DrawGlowDropArrow(bitmap->Canvas(), TPoint(5, 5), clBlack, true);
  DrawGlowDropArrow(bitmap->Canvas(), TPoint(12, 5), clBlack, false);
  SavePng(*bitmap, "glow-arrows.png");
  EXPECT_EQ(GlowDropDownSize(), 14);
  auto inkInRow = [&](int y, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) n += PixelAt(*bitmap, x, y) == clBlack;
    return n;
  };
  auto inkInColumn = [&](int x, int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y) n += PixelAt(*bitmap, x, y) == clBlack;
    return n;
  };
  const int rows[3] = {5, 3, 1};
  for (int i = 0; i < 3; ++i) {
    // Stopping before column 11 keeps the second arrow, which starts at column 12, out of the row
    // count.
    EXPECT_EQ(inkInRow(5 + i, 0, 11), rows[i]) << i;
    EXPECT_EQ(inkInColumn(12 + i, 0, 20), rows[i]) << i;
  }
  EXPECT_EQ(PixelAt(*bitmap, 5, 5), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 7, 7), clBlack);
  EXPECT_EQ(inkInRow(8, 0, 11), 0);
}

TEST(GlowPainter, KeyTipBandsRunFromColourToColour) {
  auto bitmap = WhiteBitmap(10, 16);
  DrawGlowBands(bitmap->Canvas(), TRect(0, 0, 10, 16), clWhite, clBlack, 16, true);
  EXPECT_EQ(PixelAt(*bitmap, 5, 0), clWhite);
  // Band 8 of 16: 255 less 127.5 rounded to even.
  EXPECT_EQ(PixelAt(*bitmap, 5, 8), TColor(0x7F7F7F));
  // Band 15 of 16: 15 x 255 / 16 is 239.06, taken as 239, and 255 less 239 is 16, or 0x10. The end
  // colour itself is not reached.
  EXPECT_EQ(PixelAt(*bitmap, 5, 15), TColor(0x101010));
  // With a count of 0 there is no fade: even the last row has the first colour.
  DrawGlowBands(bitmap->Canvas(), TRect(0, 0, 10, 16), clRed, clBlue, 0, true);
  EXPECT_EQ(PixelAt(*bitmap, 5, 15), clRed);
}

TEST(KeyTips, PlacementForAButtonAt100200) {
  // Columns: 106 is the button's left plus 6, 130 centres the tip (100 + (80 - 20) / 2), 161 is
  // the right edge less the tip's width plus 1, and 170 leaves half the tip past the right edge.
  // Rows: 184 is a full tip above the button, 192 half a tip above, 212 centred, 232 half a tip
  // past the bottom edge and 240 wholly below it.
  struct Case {
    TShortCutHintPos Pos;
    int X, Y;
  };
  // Button 80 x 40 at (100, 200), tip 20 x 16.
  const Case cases[] = {
      {shpLeft, 106, 212},
      {shpTop, 130, 192},
      {shpRight, 170, 212},
      {shpBottom, 130, 232},
      {shpCenter, 130, 212},
      {shpAuto, 130, 192},
      {shpTopLeft, 106, 192},
      {shpTopRight, 161, 192},
      {shpAboveTop, 130, 184},
      {shpAboveTopLeft, 106, 184},
      {shpAboveTopRight, 161, 184},
      {shpBottomLeft, 106, 232},
      {shpBottomRight, 161, 232},
      {shpBelowBottom, 130, 240},
      {shpBelowBottomCenter, 130, 240},
      {shpBelowBottomLeft, 106, 240},
      {shpBelowBottomRight, 161, 240},
  };
  for (const Case& c : cases) {
    const TPoint p = ShortCutHintOrigin(c.Pos, TPoint(100, 200), TSize{80, 40}, TSize{20, 16});
    EXPECT_EQ(p.X, c.X) << int(c.Pos);
    EXPECT_EQ(p.Y, c.Y) << int(c.Pos);
  }
}

TEST_F(GlowButtonTest, VersionAndGroups) {
  TVadGlowButton& left = Button(u"btnLeft");
  TVadGlowButton& right = Button(u"btnRight");
  TVadGlowButton& plain = Button(u"btnPlain");
  EXPECT_EQ(plain.Version(), u"2.4.1.0");
  // The setter leaves the version as it is, so a value from outside cannot replace it.
  plain.SetVersion(u"9.9.9.9");
  EXPECT_EQ(plain.Version(), u"2.4.1.0");
  // plain has no GroupIndex, so setting it down has no effect.
  plain.SetDown(true);
  EXPECT_FALSE(plain.Down());
  EXPECT_TRUE(left.Down());
  // Setting one button of a group down lets the other one up.
  right.SetDown(true);
  EXPECT_TRUE(right.Down());
  EXPECT_FALSE(left.Down());
  // Without AllowAllUp a down grouped button cannot be set up.
  right.SetDown(false);
  EXPECT_TRUE(right.Down());
  right.SetAllowAllUp(true);
  right.SetDown(false);
  EXPECT_FALSE(right.Down());
}

TEST_F(GlowButtonTest, GlowTimingFollowsTheGlowSpeed) {
  TVadGlowButton& save = Button(u"btnSave");
  save.Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_NE(save.GlowTimer(), nullptr);
  EXPECT_EQ(save.GlowTimer()->Interval(), 20u);
  // Six ticks take the hover step to 100. Running them here also clears this timer, so the next
  // count covers the click alone.
  EXPECT_EQ(TicksToEnd(save), 6);
  EXPECT_EQ(save.StepHover(), 100);
  save.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  save.Perform(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  // After the release the push step stands at 100 and takes eleven ticks to fall back to 0.
  EXPECT_EQ(save.StepPush(), 100);
  EXPECT_EQ(TicksToEnd(save), 11);
  EXPECT_EQ(save.StepPush(), 0);
  // The fade's end makes the button leave even with the mouse over it.
  EXPECT_FALSE(save.Hot());

  SetGlowSpeed(0);
  TVadGlowButton& plain = Button(u"btnPlain");
  plain.Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(plain.GlowTimer(), nullptr);
  EXPECT_TRUE(plain.Hot());
}

TEST_F(GlowButtonTest, SplitZonesAtWidthLessThirteen) {
  TVadGlowButton& open = Button(u"btnOpen");
  int dropDowns = 0;
  open.OnDropDown = [&](TPersistent*) { ++dropDowns; };
  // At width 100 this is x = 87: one pixel left of the highlighted part, which starts at 88, yet a
  // press there already counts as a drop-down. At 85 the press belongs to the main part. The hover
  // border and the press border are therefore not the same and must not be merged.
  const int x = open.Width() - 13;
  // Hovering there highlights the main part: the part starts at Width - 12.
  InputMouseMove(open, TPoint(x, 10));
  Pump();
  TicksToEnd(open);
  auto hover = RenderToPicture(open, "glow-split-hover.png");
  // Main part hot: its upper half in the hot colour, the drop-down part darker.
  EXPECT_NE(PixelAt(*hover, 20, 8), PixelAt(*hover, open.Width() - 7, 8));
  InputMouseDown(open, mbLeft, TPoint(x, 10));
  InputMouseUp(open, mbLeft, TPoint(x, 10));
  Pump();
  EXPECT_EQ(dropDowns, 1);
  InputMouseDown(open, mbLeft, TPoint(x - 2, 10));
  InputMouseUp(open, mbLeft, TPoint(x - 2, 10));
  Pump();
  EXPECT_EQ(dropDowns, 1);
}

// Input goes through the synthetic mouse and keyboard and not straight to the button's methods, so
// a Pump lets the messages arrive before a result is read. The pictures are compared at the same
// point from one state to the next.
TEST_F(GlowButtonTest, DrivenAsAPersonWouldAndRenderedInItsStates) {
  TVadGlowButton& save = Button(u"btnSave");
  int clicks = 0;
  save.OnClick = [&](TPersistent*) { ++clicks; };
  auto normal = RenderToPicture(save, "glow-normal.png");
  InputMouseMove(save, TPoint(30, 12));
  Pump();
  // Ends the hover glow, so that the picture shows the final colours and not a step on the way.
  TicksToEnd(save);
  EXPECT_TRUE(save.Hot());
  auto hover = RenderToPicture(save, "glow-hover.png");
  // Hot face: the upper half takes the hot colours, not the white of the normal state.
  EXPECT_EQ(PixelAt(*normal, 50, 6), clWhite);
  EXPECT_NE(PixelAt(*hover, 50, 6), clWhite);
  InputMouseDown(save, mbLeft, TPoint(30, 12));
  Pump();
  EXPECT_EQ(save.State(), gbsDown);
  // The press glows from the hot colours to the down ones.
  TicksToEnd(save);
  auto pressed = RenderToPicture(save, "glow-pressed.png");
  EXPECT_NE(PixelAt(*pressed, 50, 20), PixelAt(*hover, 50, 20));
  InputMouseUp(save, mbLeft, TPoint(30, 12));
  Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(save.State(), gbsUp);

  // Keys: the focused button clicks on Space; Alt with its access key clicks it from elsewhere.
  save.SetFocus();
  Pump();
  auto focused = RenderToPicture(save, "glow-focused.png");
  EXPECT_EQ(PixelAt(*focused, 1, 16), TColor(0xE4AD89));
  InputKey(VK_SPACE);
  Pump();
  EXPECT_EQ(clicks, 2);
  // The focus moves away first, so that the third click can only come from the access key in
  // '&Save'.
  Button(u"btnPlain").SetFocus();
  InputKey(u'S', TShiftState{ssAlt});
  Pump();
  EXPECT_EQ(clicks, 3);
  save.SetEnabled(false);
  Pump();
  auto disabled = RenderToPicture(save, "glow-disabled.png");
  EXPECT_EQ(PixelAt(*disabled, 50, 6), TColor(0xF2F2F2));
}

TEST_F(GlowButtonTest, TheDropDownPartOpensItsMenuAndKeysChooseAnItem) {
  TVadGlowButton& open = Button(u"btnOpen");
  TPopupMenu menu(Form.get());
  std::vector<String> chosen;
  for (const char16_t* caption : {u"Recent", u"Browse"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(caption);
    // caption is copied, as the loop variable is gone by the time the item is clicked; chosen is
    // taken by reference, so the test sees what was added.
    item->OnClick = [&chosen, caption](TPersistent*) { chosen.push_back(caption); };
    menu.Items()->Add(item);
  }
  // DroppedDown holds only while the menu is up, so it is read from OnPopup; once the menu has
  // closed it is false again.
  bool droppedWhileOpen = false;
  menu.OnPopup = [&](TPersistent*) {
    droppedWhileOpen = open.DroppedDown();
    RenderToPicture(open, "glow-dropped.png");
  };
  open.SetDropDownMenu(&menu);
  // Once the menu shows, the keys go through its loop.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               // The first Down selects Recent, the second Browse, and Return chooses it. The keys
               // are arranged before the press, because the menu's loop keeps control until the
               // menu closes.
               toolbar_tests::PressKeys({VK_DOWN, VK_DOWN, VK_RETURN});
             });
  InputMouseDown(open, mbLeft, TPoint(open.Width() - 5, 12));
  InputMouseUp(open, mbLeft, TPoint(open.Width() - 5, 12));
  Pump();
  EXPECT_TRUE(droppedWhileOpen);
  EXPECT_FALSE(open.DroppedDown());
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], u"Browse");
}

TEST_F(GlowButtonTest, AKeyTipIsAtLeastAsWideAsOPlusEight) {
  TVadGlowButton& save = Button(u"btnSave");
  save.SetShortCutHint(u"I");
  save.ShowShortCutHint();
  Pump();
  TShortCutHintWindow* tip = save.ShortCutHintWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_GE(tip->Width(), MinShortCutHintWidth(tip->Font()));
  EXPECT_GT(MinShortCutHintWidth(tip->Font()), 8);
  EXPECT_EQ(tip->ColorTo(), save.Appearance()->Color());
  RenderToPicture(*tip, "glow-keytip.png");
  save.HideShortCutHint();
  // Hiding keeps the window: the same object comes back, and it still follows the button's
  // appearance when the colour changes.
  EXPECT_EQ(save.ShortCutHintWindow(), tip);
  save.Appearance()->SetColor(clYellow);
  EXPECT_EQ(tip->ColorTo(), clYellow);
}

TEST(GlowAppearanceDefaults, DownCheckedAndDisabledDeriveFromHotAndNormal) {
  const TGlowButtonAppearance a;
  struct Case {
    TColor Derived, From;
    int R, G, B;
  };
  // For the down and checked colours red and green drop by 10 and blue stays; the disabled ones
  // drop by 5 in all three channels. The expected value is worked out from the other colour, so a
  // new hot or normal default needs a matching derived one, while this table can stay.
  const Case cases[] = {
      {a.ColorDown(), a.ColorHot(), -10, -10, 0},
      {a.ColorDownTo(), a.ColorHotTo(), -10, -10, 0},
      {a.ColorMirrorDown(), a.ColorMirrorHot(), -10, -10, 0},
      {a.ColorMirrorDownTo(), a.ColorMirrorHotTo(), -10, -10, 0},
      {a.ColorChecked(), a.ColorHot(), -10, -10, 0},
      {a.ColorMirrorCheckedTo(), a.ColorMirrorHotTo(), -10, -10, 0},
      {a.ColorDisabled(), a.Color(), -5, -5, -5},
      {a.ColorMirrorDisabled(), a.ColorMirror(), -5, -5, -5},
      {a.ColorMirrorDisabledTo(), a.ColorMirrorTo(), -5, -5, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Derived, AdjustGlowColorChannels(c.From, c.R, c.G, c.B)) << c.From;
}

TEST_F(GlowButtonTest, ComponentStylesSetTheirPalettes) {
  TVadGlowButton& b = Button(u"btnPlain");
  TGlowButtonAppearance& a = *b.Appearance();
  // Two marks are planted: tsOffice2003Blue leaves the checked border as it was but replaces the
  // colour. tsOffice2007Luna then does set that border, so what a style touches differs from one
  // style to another.
  a.SetBorderColorChecked(clRed);
  a.SetColor(clGreen);
  b.SetComponentStyle(tsOffice2003Blue);
  EXPECT_EQ(a.BorderColorChecked(), clRed);
  EXPECT_EQ(a.Color(), TColor(0xEEDBC8));
  EXPECT_EQ(a.ColorHot(), TColor(0xEBFDFF));
  EXPECT_TRUE(b.Rounded());
  b.SetComponentStyle(tsOffice2007Luna);
  EXPECT_EQ(a.BorderColorChecked(), TColor(0x45667B));
  b.SetComponentStyle(tsOffice2016Black);
  EXPECT_TRUE(a.TranspHover());
  EXPECT_FALSE(b.Rounded());
  EXPECT_EQ(a.ColorDisabledTo(), clNone);
  EXPECT_EQ(a.BorderColorDisabled(), TColor(0x444444));
  EXPECT_EQ(b.Font()->Color(), TColor(0xA6A6A6));
  b.SetComponentStyle(tsWindows10);
  EXPECT_EQ(a.ColorTo(), clNone);
  EXPECT_EQ(a.ColorChecked(), TColor(0xDAA026));
  // tsCustom: only the text colours, hover transparency, the checked-hot border and rounding.
  const TColor hot = a.ColorHot();
  a.SetTranspHover(true);
  a.SetBorderColorCheckedHot(clRed);
  b.SetComponentStyle(tsCustom);
  EXPECT_EQ(a.ColorHot(), hot);
  EXPECT_FALSE(a.TranspHover());
  EXPECT_EQ(a.BorderColorCheckedHot(), clNone);
  EXPECT_FALSE(b.Rounded());
  EXPECT_EQ(b.Font()->Color(), TColor(0xFF000008));
  EXPECT_EQ(a.TextColorHot(), clBlack);
}

TEST_F(GlowButtonTest, ColourTonesStopEveryGlowButtonsAnimation) {
  TColorTones tones;
  tones.Background.BrushColor = clWhite;
  tones.Hover.BrushColor = clYellow;
  tones.Selected.BrushColor = clAqua;
  // Setting tones on one button sets the shared glow speed to 0, so btnSave, which was given no
  // tones, gets no timer either. TearDown brings the speed back for the next test.
  Button(u"btnPlain").SetColorTones(tones);
  EXPECT_EQ(GlowSpeed(), 0);
  TVadGlowButton& save = Button(u"btnSave");
  save.Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(save.GlowTimer(), nullptr);
  EXPECT_EQ(Button(u"btnPlain").Appearance()->ColorHot(), clYellow);
  EXPECT_EQ(Button(u"btnPlain").Appearance()->ColorHotTo(), clNone);
  EXPECT_FALSE(Button(u"btnPlain").Rounded());
}

TEST_F(GlowButtonTest, AutoSizeByLayoutAndSizeState) {
  auto* b = new TVadGlowButton(Form.get());
  b->SetParent(Form.get());
  b->SetBounds(10, 100, 50, 20);
  b->SetCaption(u"Measured");
  // With the system font off the button uses its own Font, which is the one measured below.
  b->Appearance()->SetSystemFont(false);
  b->SetSpacing(3);
  b->SetMarginVert(2);
  b->SetAutoSize(true);
  Pump();
  b->Repaint();
  const int leftHeight = b->Height(), leftWidth = b->Width();
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(*b->Font());
  const int textHeight = measure.Canvas()->TextHeight(u"Measured");
  const int textWidth = measure.Canvas()->TextWidth(u"Measured");
  // Glyph left: Spacing x 2 + (text + Spacing) + MarginVert x 2; width Spacing x 3 + (text + Spacing) + MarginHorz x 2 + 2.
  EXPECT_EQ(leftHeight, 3 * 2 + 3 + textHeight + 2 * 2);
  // 9 + text + 3 + 2 + 2, so 16 plus the text's width; MarginHorz is not set in this test and
  // counts as 1.
  EXPECT_EQ(leftWidth, 3 * 3 + textWidth + 3 + 2 + 2);
  b->SetLayout(blGlyphTop);
  // Turned off and on again so that the button is measured anew for the new layout.
  b->SetAutoSize(false);
  b->SetAutoSize(true);
  Pump();
  b->Repaint();
  // Glyph top: MarginVert x 2 + (text + Spacing): Spacing x 2 less than glyph left.
  EXPECT_EQ(b->Height(), leftHeight - 2 * 3);
  int w = 0, h = 0;
  b->GetSizeForState(bsLarge, w, h);
  // The height reported for bsLarge is Spacing x 2, here 6, more than the button's present height.
  EXPECT_EQ(h, b->Height() + 2 * 3);
  // The glyph size state drops the caption: "!" is measured in its place.
  b->SetButtonSizeState(bsGlyph);
  Pump();
  EXPECT_EQ(b->Layout(), blGlyphLeft);
  EXPECT_EQ(b->Width(), 3 * 3 + measure.Canvas()->TextWidth(u"!") + 3 + 2 + 2);
  b->SetButtonSizeState(bsLarge);
  // bsGlyph had switched the layout to glyph left; going to bsLarge brings glyph top back.
  EXPECT_EQ(b->Layout(), blGlyphTop);
}

TEST(GlowCaption, AccessKeysAreUnderlinedOnlyOnceTheKeyboardIsUsedOrAlways) {
  RegisterGlowButtonClasses();
  for (const char16_t* name : {u"btnPlain", u"btnSmooth"}) {
    SCOPED_TRACE(StringToUtf8(name));
    // Each button gets a new form, because the Alt press below turns the access-key underlines on
    // and they must start hidden for the second button too.
    auto form = toolbar_tests::ShowTextForm(kCaptionForm);
    auto& button = *static_cast<TVadGlowButton*>(form->FindComponent(name));
    const std::string path = StringToUtf8(name) == "btnPlain" ? "gdi" : "gdiplus";
    EXPECT_TRUE(SendMessage(form->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) << "no key yet";
    auto hidden = RenderToPicture(button, ("styling-glow-" + path + "-cues-hidden.png").c_str());
    // No key has been pressed yet, so an underline in this picture can only come from the setting.
    button.SetAlwaysShowAccel(true);
    Pump();
    auto always = RenderToPicture(button, ("styling-glow-" + path + "-always.png").c_str());
    button.SetAlwaysShowAccel(false);
    Pump();
    InputKey(VK_MENU);
    Pump();
    EXPECT_FALSE(SendMessage(button.Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) << "Alt shows them";
    auto shown = RenderToPicture(button, ("styling-glow-" + path + "-cues-shown.png").c_str());
    // The underline under "B" adds a short run of caption-coloured pixels.
    EXPECT_GT(DarkPixels(*shown), DarkPixels(*hidden) + 3);
    EXPECT_EQ(DarkPixels(*always), DarkPixels(*shown));
  }
}

TEST(GlowCaption, AnAntiAliasedCaptionIsMeasuredAndTrimmedByGdiPlus) {
  RegisterGlowButtonClasses();
  auto form = toolbar_tests::ShowTextForm(kCaptionForm);
  struct Case {
    const char16_t* name;
    bool smooth;
  };
  for (const Case& c : {Case{u"btnPlain", false}, Case{u"btnSmooth", true}}) {
    SCOPED_TRACE(StringToUtf8(c.name));
    auto& button = *static_cast<TVadGlowButton*>(form->FindComponent(c.name));
    // A glyph-top layout: the GDI+ block is the text's height, DrawText's adds Spacing.
    button.SetCaption(u"Burn disc");
    button.SetSpacing(5);
    button.SetMarginVert(2);
    button.SetLayout(blGlyphTop);
    button.SetAutoSize(true);
    Pump();
    button.Repaint();
    auto sheet = WhiteBitmap(10, 10);
    int textHeight = 0;
    if (c.smooth) {
      TGPGraphics graphics(sheet->Canvas()->Handle());
      TGPFont font(u"DejaVu Sans", 10, FontStyleRegular, UnitPoint);
      TGPStringFormat format(0);
      TGPRectF box{};
      // 9 is the length of the caption in characters. The 4096 x 4096 box leaves it room on one
      // line, so the height is that of a single line.
      graphics.MeasureString(u"Burn disc", 9, &font, BuildRectF(0, 0, 4096, 4096), &format, box);
      textHeight = static_cast<int>(std::nearbyint(box.Height));
    } else {
      sheet->Canvas()->Font()->Assign(*button.Font());
      // The 5 repeats SetSpacing(5) above and has to change with it.
      textHeight = sheet->Canvas()->TextHeight(u"Burn disc") + 5;
    }
    EXPECT_EQ(button.Height(), 2 * 2 + textHeight);
    // A caption too long for its button: only GDI+ ends it in an ellipsis.
    button.SetAutoSize(false);
    button.SetLayout(blGlyphLeft);
    button.SetWordWrap(false);
    // 70 pixels are too few for the new caption, and with word wrap off it cannot go on to a
    // second line.
    button.SetBounds(button.Left(), 10, 70, 32);
    button.SetCaption(u"Burn the whole disc layout");
    Pump();
    auto cut = RenderToPicture(button, "styling-glow-trim-none.png");
    button.SetTrimming(StringTrimmingEllipsisCharacter);
    Pump();
    auto ellipsis = RenderToPicture(button, "styling-glow-trim-ellipsis.png");
    // One check for both buttons: the trimming setting must change the number of dark pixels for
    // btnSmooth and leave it as it was for btnPlain.
    EXPECT_EQ(DarkPixels(*cut) != DarkPixels(*ellipsis), c.smooth);
  }
}

namespace glow_button_test {

struct TExitCase {
  const char* Name;
  const char16_t* Freed;  // what Save's OnExit frees: a button, or GlowForm for the form
};

void PrintTo(const TExitCase& c, std::ostream* out) { *out << c.Name; }

class AGlowButtonLeftByTheFocus : public testing::TestWithParam<TExitCase> {};

// Save has the focus and the program moves it to Plain: Save's OnExit frees Save or the form (a
// handler that closes its window as the focus moves on), and nothing reads what went.
TEST_P(AGlowButtonLeftByTheFocus, MayFreeItselfOrTheForm) {
  // The unique_ptr lets go of the form, because the handler may delete it and a second delete
  // would follow at the end of the test.
  TForm* form = ShowGlowForm().release();
  const TGuard<TForm> formLeft(form);
  auto* save = static_cast<TVadGlowButton*>(form->FindComponent(u"btnSave"));
  save->SetFocus();
  Pump();
  const std::u16string freed = GetParam().Freed;
  const TGuard<TComponent> victim(freed == u"GlowForm" ? form : form->FindComponent(GetParam().Freed));
  ASSERT_TRUE(victim);
  int runs = 0;
  // The run is counted before the delete and only the first one deletes, so a repeated OnExit
  // shows up in the check below and frees nothing twice. Nothing follows the delete, because the
  // handler belongs to Save and may go with it.
  save->OnExit = [&](TPersistent*) {
    if (runs++ == 0 && victim) delete victim.Get();
  };
  static_cast<TVadGlowButton*>(form->FindComponent(u"btnPlain"))->SetFocus();
  Pump();
  EXPECT_EQ(runs, 1) << "Save's OnExit ran once";
  EXPECT_FALSE(victim);
  // The form is still there only in the case that frees btnSave, and then the test has to delete
  // it.
  if (formLeft) delete form;
}

INSTANTIATE_TEST_SUITE_P(GlowButtonTest, AGlowButtonLeftByTheFocus,
                         testing::Values(TExitCase{"frees itself", u"btnSave"},
                                         TExitCase{"frees the form", u"GlowForm"}),
                         [](const testing::TestParamInfo<TExitCase>& info) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // Name with its spaces cannot be used. The choice goes by position:
                           // index 0 must stay the case that frees btnSave.
                           return std::string(info.index == 0 ? "FreesItself" : "FreesTheForm");
                         });

}  // namespace glow_button_test
