// Toolbar buttons on a fixed toolbar read from a text form: automatic sizes,
// groups, check buttons, presses dragged off and back, the drop-down zone,
// hot tracking and the disabled glyph, driven by synthetic mouse input and
// rendered to PNG in their states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenuPopupFrame.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;
using toolbar_tests::TChangeCounter;

namespace {

// The buttons give no sizes, so these have to come from the automatic sizing, with the bar's
// height of 26 as the base. The order in the text fixes the indexes, btnNew 0 to btnOpen 5.
// btnLeft, btnCentre and btnRight share group 1, and btnLeft is read as the one that is down.
const char16_t* const kButtonForm =
    uR"(object ButtonForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 90
  Color = 15790320
  object ToolBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 300
    Height = 26
    object btnNew: TVadToolBarButton
      Left = 2
      Top = 2
      Caption = 'New'
    end
    object btnBold: TVadToolBarButton
      Left = 30
      Top = 2
      Caption = 'Bold'
      ShowCaption = True
      Style = tasCheck
    end
    object btnLeft: TVadToolBarButton
      Left = 80
      Top = 2
      Caption = 'L'
      GroupIndex = 1
      Down = True
    end
    object btnCentre: TVadToolBarButton
      Left = 104
      Top = 2
      Caption = 'C'
      GroupIndex = 1
    end
    object btnRight: TVadToolBarButton
      Left = 128
      Top = 2
      Caption = 'R'
      GroupIndex = 1
    end
    object btnOpen: TVadToolBarButton
      Left = 160
      Top = 2
      Caption = 'Open'
      ShowCaption = True
      DropDownButton = True
    end
  end
end
)";

// What the fixed toolbar does not answer yet: AutoPositionControls, a single
// hot button, the click's upkeep.
class PanelHost : public IToolBarButtonHost {
 public:
  explicit PanelHost(TControl* panel) : FPanel(panel) {}
  // Null until a test sets Styler; the hot face then shows the same colour as a button whose
  // ParentStyler is off.
  TCustomVadToolBarStyler* CurrentToolBarStyler() const override { return Styler; }
  TCustomImageList* Images() const override { return HostImages; }
  TCustomImageList* DisabledImages() const override { return nullptr; }
  // A Height of 0 stands for the panel's real height, so a test needs to set it just when it wants
  // to pretend another one.
  int HostHeight() const override { return Height ? Height : FPanel->Height(); }
  int ShownCaptionHeight() const override { return CaptionHeight; }
  bool Floating() const override { return IsFloating; }
  int SizeAtDock() const override { return DockSize; }
  bool AutoPositionControls() const override { return AutoPosition; }
  void ButtonHotChanged(TControl* button, bool hot) override {
    // The old button is cooled before the new one is stored. If its SetHot reports back here with
    // false, HotButton drops to null, and the next line then stores the new button. The cast
    // relies on the hot button being a TVadCustomToolBarButton.
    if (hot && HotButton && HotButton != button) static_cast<TVadCustomToolBarButton*>(HotButton)->SetHot(false);
    if (hot) HotButton = button;
    else if (HotButton == button) HotButton = nullptr;
  }
  void AfterButtonClick(TControl*) override { ++Clicks; }
  bool MenuDropped() const override { return Dropped; }
  bool Glass() const override { return OnGlass; }
  bool GlassTextWhite() const override { return OnGlass; }
  // Counts the request and reports success without opening a menu, so a test can check when a
  // press asks for one and is not held up in a menu loop.
  bool DropButtonMenu(TControl*) override {
    ++MenuDrops;
    return true;
  }

  TCustomImageList* HostImages = nullptr;
  TCustomVadToolBarStyler* Styler = nullptr;
  TControl* HotButton = nullptr;
  int Clicks = 0;
  // What the toolbar would answer about a menu being open. It is set by hand, as DropButtonMenu
  // does not change it.
  bool Dropped = false;
  int MenuDrops = 0;
  // Feeds both Glass and GlassTextWhite, so one flag stands for a button on glass whose text is
  // white.
  bool OnGlass = false;
  int Height = 0, CaptionHeight = 0, DockSize = 0;
  bool IsFloating = false, AutoPosition = true;

 private:
  TControl* FPanel;
};

// Handles the messages waiting in the queue. The tests call it after input or a change and before
// they read state or pixels, so that queued work is done by then.
void PumpButtons() { Application->ProcessMessages(); }

class ToolBarButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both registrations come first, since the form reader needs the class names, and the host
    // comes after the form, since it wraps the toolbar found in it.
    RegisterToolBarClasses();
    RegisterToolBarButtonClasses();
    Form = toolbar_tests::ShowTextForm(kButtonForm);
    Bar = static_cast<TWinControl*>(Form->FindComponent(u"ToolBar"));
    Host = std::make_unique<PanelHost>(Bar);
    // The buttons read from the form get this host in place of the toolbar's own answers. Buttons
    // that a test creates later have to be given a host or a toolbar themselves.
    for (int i = 0; i < Bar->ControlCount(); ++i)
      if (auto* button = dynamic_cast<TVadCustomToolBarButton*>(Bar->Controls(i))) button->SetToolBarHost(Host.get());
    PumpButtons();
  }
  TVadToolBarButton& Button(const char16_t* name) {
    // The cast is unchecked and the result is dereferenced, so the name must be one from
    // kButtonForm.
    return *static_cast<TVadToolBarButton*>(Form->FindComponent(name));
  }

  // Declared before Form and so destroyed after it: the buttons hold a plain pointer to the host
  // and must be gone first.
  std::unique_ptr<PanelHost> Host;
  std::unique_ptr<TForm> Form;
  TWinControl* Bar = nullptr;
};

// A 16 x 16 glyph: a blue square on a white background (bottom-left pixel).
std::unique_ptr<TBitmap> SquareGlyph(TColor colour) {
  // The caller owns the bitmap. Many tests pass it as a temporary with get(), and it dies at the
  // end of that statement, so the receiving setter has to keep its own copy.
  auto glyph = std::make_unique<TBitmap>(16, 16);
  glyph->Canvas()->Brush()->SetColor(clWhite);
  glyph->Canvas()->FillRect(TRect(0, 0, 16, 16));
  glyph->Canvas()->Brush()->SetColor(colour);
  // Fills pixels 3 to 12 both ways, as the right and bottom edges are left out. Pixel (8, 8),
  // probed in several tests, lies well inside and (2, 2) in the white rim.
  glyph->Canvas()->FillRect(TRect(3, 3, 13, 13));
  return glyph;
}

int Brightness(TColor colour) {
  // System colours such as clBtnShadow are turned into real RGB values first; the result is a
  // plain sum from 0 to 765.
  const COLORREF c = ColorToRGB(colour);
  return GetRValue(c) + GetGValue(c) + GetBValue(c);
}

// Within Tolerance summed over the three channels (the toolbar's gradient runs across a button).
bool Near(TColor a, TColor b, int tolerance) {
  // Three channel differences are added and compared with a strict less-than, so a sum equal to
  // the tolerance no longer counts as near.
  const COLORREF x = ColorToRGB(a), y = ColorToRGB(b);
  return std::abs(GetRValue(x) - GetRValue(y)) + std::abs(GetGValue(x) - GetGValue(y)) +
             std::abs(GetBValue(x) - GetBValue(y)) <
         tolerance;
}

}  // namespace

TEST_F(ToolBarButtonTest, AutomaticSizesFromImageCaptionAndToolBar) {
  TVadToolBarButton& plain = Button(u"btnNew");
  // Neither image nor shown caption: 8 raised to 15, toolbar height less 4 across.
  EXPECT_EQ(plain.Width(), 15);
  EXPECT_EQ(plain.Height(), 22);
  plain.SetGlyph(SquareGlyph(clBlue).get());
  // 16 for the image plus 8 for the margins.
  EXPECT_EQ(plain.Width(), 24);
  plain.SetShowCaption(true);
  TBitmap measure(1, 1);
  // The text width depends on the font that the machine supplies, so the test measures it with the
  // button's own font and does not fix a number.
  measure.Canvas()->SetFont(plain.Font());
  const int text = measure.Canvas()->TextWidth(u"New");
  // Image, gap, text, margins. The drop-down part adds 12 more below.
  EXPECT_EQ(plain.Width(), 16 + 4 + text + 8);
  plain.SetDropDownButton(true);
  EXPECT_EQ(plain.Width(), 16 + 4 + text + 8 + 12);
  // Turned by a quarter on a vertical toolbar: the along size becomes the height.
  plain.SetPosition(daLeft);
  EXPECT_EQ(plain.Height(), 16 + 4 + text + 8 + 12);
  // A button that may not rotate keeps lying flat on the vertical toolbar, so the long size goes
  // back to the width.
  plain.SetCanRotate(false);
  EXPECT_EQ(plain.Width(), 16 + 4 + text + 8 + 12);
}

TEST_F(ToolBarButtonTest, GroupButtonsAreExclusive) {
  TVadToolBarButton& left = Button(u"btnLeft");
  TVadToolBarButton& centre = Button(u"btnCentre");
  EXPECT_TRUE(left.Down());
  // Down = True in the form text has already put the button into its pressed-in state before any
  // click.
  EXPECT_EQ(left.State(), absExclusive);
  InputClick(centre, TPoint(5, 10));
  PumpButtons();
  EXPECT_TRUE(centre.Down());
  EXPECT_FALSE(left.Down());
  EXPECT_EQ(left.State(), absUp);
  // Clicking the pressed one again leaves it down.
  InputClick(centre, TPoint(5, 10));
  PumpButtons();
  EXPECT_TRUE(centre.Down());
  // The second click changed nothing in the group, yet the host was told of it: the click's upkeep
  // runs for both.
  EXPECT_EQ(Host->Clicks, 2);
  EXPECT_EQ(Button(u"btnNew").Index(), 0);
  EXPECT_EQ(Button(u"btnOpen").Index(), 5);
  // A button with no toolbar has no place in a list and answers -1.
  EXPECT_EQ(TVadToolBarButton(nullptr).Index(), -1);
  Button(u"btnNew").SetVersion(u"1.0.0.0");
  // Setting the version has no effect; the property reads back its fixed text.
  EXPECT_EQ(Button(u"btnNew").Version(), u"6.3.3.2");
  // A plain button cannot be set down.
  Button(u"btnNew").SetDown(true);
  EXPECT_FALSE(Button(u"btnNew").Down());
  centre.SetAllowAllUp(true);
  // The setting was made on btnCentre and is read from btnRight: a group shares it, so that its
  // members agree on whether they may all be up.
  EXPECT_TRUE(Button(u"btnRight").AllowAllUp());
  // This is possible because AllowAllUp was set just before; without it the group keeps one button
  // down.
  centre.SetDown(false);
  EXPECT_FALSE(centre.Down());
}

TEST_F(ToolBarButtonTest, AButtonItsGroupReleasesUnchecksItsAction) {
  // The list and the action are owned by the form but live on the stack. They are destroyed at the
  // end of the test, ahead of the fixture's form, and take themselves out of its list.
  TActionList actions(Form.get());
  TAction action(Form.get());
  action.SetActionList(&actions);
  // The action uses the button's own group number, so linking it leaves the button in group 1 with
  // its two neighbours.
  action.SetGroupIndex(1);
  action.SetChecked(true);
  TVadToolBarButton& left = Button(u"btnLeft");
  left.SetAction(&action);
  ASSERT_TRUE(left.Down());
  InputClick(Button(u"btnRight"), TPoint(5, 10));
  PumpButtons();
  EXPECT_FALSE(left.Down());
  EXPECT_EQ(left.State(), absUp);
  // The button was released by its neighbour and not by the action, so the change has to travel
  // back to the action. Otherwise the two would disagree about the checked state.
  EXPECT_FALSE(action.Checked());
}

TEST_F(ToolBarButtonTest, CheckButtonTogglesOnlyOnReleaseInside) {
  TVadToolBarButton& bold = Button(u"btnBold");
  int clicks = 0;
  bold.OnClick = [&](TPersistent*) { ++clicks; };
  InputClick(bold, TPoint(5, 10));
  PumpButtons();
  EXPECT_TRUE(bold.Down());
  auto checked = RenderToPicture(*Bar, "tbbutton-checked.png");
  // Checked face: the checked colour inside, the checked border around.
  EXPECT_EQ(PixelAt(*checked, bold.Left() + 5, bold.Top() + 3), TColor(0xD8D5D4));
  EXPECT_EQ(PixelAt(*checked, bold.Left(), bold.Top() + 10), TColor(0x6A240A));
  InputMouseDown(bold, mbLeft, TPoint(5, 10));
  // Row 60 is far below a button 22 high, so the release on the next line falls outside it.
  InputMouseMove(bold, TPoint(5, 60));
  InputMouseUp(bold, mbLeft, TPoint(5, 60));
  PumpButtons();
  // Neither the state nor the click count moved: a press that ends outside is dropped as a whole.
  EXPECT_TRUE(bold.Down());
  EXPECT_EQ(clicks, 1);
  InputClick(bold, TPoint(5, 10));
  PumpButtons();
  EXPECT_FALSE(bold.Down());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ToolBarButtonTest, PressDraggedOffAndBackClicksOnlyWhenReleasedInside) {
  TVadToolBarButton& button = Button(u"btnNew");
  int clicks = 0;
  button.OnClick = [&](TPersistent*) { ++clicks; };
  InputMouseMove(button, TPoint(5, 10));
  InputMouseDown(button, mbLeft, TPoint(5, 10));
  PumpButtons();
  // The state turns to absDown while the mouse button is held; OnClick has not run yet, as the
  // count of 0 further on shows.
  EXPECT_EQ(button.State(), absDown);
  auto pressed = RenderToPicture(*Bar, "tbbutton-pressed.png");
  EXPECT_EQ(PixelAt(*pressed, button.Left() + 5, button.Top() + 3), TColor(0xB59285));
  // Row 40 is off the button, yet the button must still hear of the move, since it has to pop up
  // while the press goes on.
  InputMouseMove(button, TPoint(5, 40));
  PumpButtons();
  EXPECT_EQ(button.State(), absUp);
  InputMouseMove(button, TPoint(5, 10));
  PumpButtons();
  EXPECT_EQ(button.State(), absDown);
  EXPECT_EQ(clicks, 0);
  InputMouseMove(button, TPoint(5, 40));
  // Released outside after having been dragged back in once: what counts is where the mouse is at
  // the release, not where it has been.
  InputMouseUp(button, mbLeft, TPoint(5, 40));
  PumpButtons();
  EXPECT_EQ(clicks, 0);
  InputClick(button, TPoint(5, 10));
  PumpButtons();
  EXPECT_EQ(clicks, 1);
  // A plain button springs back after its click, unlike the check and group buttons above.
  EXPECT_EQ(button.State(), absUp);
  // The button has no accelerator: Alt with its caption's marked letter does nothing.
  button.SetCaption(u"&New");
  InputKey(u'N', TShiftState{ssAlt});
  PumpButtons();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToolBarButtonTest, DropDownZoneIsTheLastFourteenPixels) {
  TVadToolBarButton& open = Button(u"btnOpen");
  int dropDowns = 0, clicks = 0;
  open.OnDropDown = [&](TPersistent*) { ++dropDowns; };
  open.OnClick = [&](TPersistent*) { ++clicks; };
  // Width - 13 lies inside the last 14 pixels and Width - 15 just before them. The zone is 2
  // pixels wider than the 12-pixel part that is painted.
  InputClick(open, TPoint(open.Width() - 13, 10));
  PumpButtons();
  EXPECT_EQ(dropDowns, 1);
  // A press in the drop-down zone raises OnDropDown in place of OnClick; neither place raises
  // both.
  EXPECT_EQ(clicks, 0);
  InputClick(open, TPoint(open.Width() - 15, 10));
  PumpButtons();
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(clicks, 1);
  // Without the split the whole button drops down.
  open.SetDropDownSplit(false);
  // Column 3 is far from the arrow, so a drop-down here shows that the zone now covers the
  // button's face too.
  InputClick(open, TPoint(3, 10));
  PumpButtons();
  EXPECT_EQ(dropDowns, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToolBarButtonTest, HotTrackingKeepsOneHotButtonAndShowsTheHotFace) {
  TVadToolBarButton& open = Button(u"btnOpen");
  TVadToolBarButton& bold = Button(u"btnBold");
  // Taken before the mouse moves, as the idle picture that the hot one is compared with.
  auto normal = RenderToPicture(*Form, "tbbutton-normal.png");
  InputMouseMove(open, TPoint(5, 10));
  PumpButtons();
  EXPECT_TRUE(open.Hot());
  EXPECT_TRUE(open.MouseInControl());
  auto hot = RenderToPicture(*Form, "tbbutton-hot.png");
  // Transparent when idle (the toolbar shows through as in the idle button before it),
  // the hot colour with its border when hot; the arrow in black.
  const int y = open.Top() + 3;
  EXPECT_TRUE(Near(PixelAt(*normal, open.Left() + 5, y), PixelAt(*normal, open.Left() - 3, y), 8));
  EXPECT_EQ(PixelAt(*hot, open.Left() + 5, open.Top() + 3), TColor(0xD2BDB6));
  EXPECT_EQ(PixelAt(*hot, open.Left(), open.Top() + 10), TColor(0x6A240A));
  // The painted part starts at Width - 12 and the arrow 3 pixels later. Its second row, three
  // pixels long, starts one further on, at Width - 8, and lies at row 11.
  EXPECT_EQ(PixelAt(*hot, open.Left() + open.Width() - 8, open.Top() + 11), clBlack);
  InputMouseMove(bold, TPoint(5, 10));
  PumpButtons();
  EXPECT_TRUE(bold.Hot());
  // btnOpen may not have had a leave message; the host cools it when btnBold reports itself hot.
  EXPECT_FALSE(open.Hot());
  EXPECT_EQ(Host->HotButton, &bold);
  InputMouseMove(bold, TPoint(5, 50));
  PumpButtons();
  EXPECT_FALSE(bold.Hot());
  // The mouse left for a spot with no button, so the host is back to having no hot button.
  EXPECT_EQ(Host->HotButton, nullptr);
}

TEST_F(ToolBarButtonTest, DisabledGlyphIsBuiltOnceAndDrawnWhenDisabled) {
  TVadToolBarButton& button = Button(u"btnNew");
  button.SetGlyph(SquareGlyph(clBlue).get());
  const TColor grey = PixelAt(*button.GlyphDisabled(), 8, 8);
  // Blue has the mean 255 / 3 = 85, so its grey is 85 / 2 + 96 = 138. Red has the same mean, and
  // the second glyph below is expected to show the same grey.
  EXPECT_EQ(grey, TColor(RGB(138, 138, 138)));
  button.SetGlyph(SquareGlyph(clRed).get());
  EXPECT_EQ(PixelAt(*button.GlyphDisabled(), 8, 8), grey);
  auto enabled = RenderToPicture(*Bar, "tbbutton-glyph.png");
  // The image starts at (4, 3) in the button: the margin of 4, and (22 - 16) / 2 = 3. The 8 added
  // to both leads to the middle of the square.
  EXPECT_EQ(PixelAt(*enabled, button.Left() + 4 + 8, button.Top() + 3 + 8), clRed);
  button.SetEnabled(false);
  PumpButtons();
  auto disabled = RenderToPicture(*Bar, "tbbutton-disabled.png");
  EXPECT_EQ(button.State(), absDisabled);
  // The pixel that was red while the button was enabled now has the colour of the disabled glyph's
  // own pixel.
  EXPECT_EQ(PixelAt(*disabled, button.Left() + 4 + 8, button.Top() + 3 + 8), grey);
}

TEST_F(ToolBarButtonTest, HotGlyphShowsItsGreyShadeAndRemovedImagesResetTheIndex) {
  TVadToolBarButton& button = Button(u"btnNew");
  button.SetGlyph(SquareGlyph(clBlue).get());
  InputMouseMove(button, TPoint(5, 10));
  PumpButtons();
  auto hot = RenderToPicture(*Bar, "tbbutton-shade.png");
  // The square at (7, 6) of the button; its shade 2 px lower right shows below and right of it.
  const int x = button.Left() + 4, y = button.Top() + 3;
  EXPECT_EQ(PixelAt(*hot, x + 8, y + 8), clBlue);
  // The blue square ends at pixel 12. Its shade, moved by 2, reaches from 5 to 14, so (14, 14) is
  // the last pixel of the shade and free of blue.
  EXPECT_EQ(PixelAt(*hot, x + 14, y + 14), TColor(0x808080));

  auto* images = new TImageList(Form.get());
  images->SetSize(16, 16);
  images->Add(SquareGlyph(clGreen).get(), nullptr);
  // The button asks its host for the image list, so the list has to be in place before the index
  // is used.
  Host->HostImages = images;
  button.SetImageIndex(0);
  EXPECT_EQ(button.ImageIndex(), 0);
  delete images;
  // Freeing the list must be noticed by the button without any call from the test; an index into a
  // list that is gone would be stale.
  EXPECT_EQ(button.ImageIndex(), -1);
}

TEST_F(ToolBarButtonTest, TurnedCaptionsOnVerticalButtonsAndEmbossedDisabledCaptions) {
  // Ink of the caption inside a button: its bounding box on the rendered form.
  auto inkBox = [](TBitmap& picture, const TControl& button) {
    // The box starts inside out, so the first dark pixel sets its four sides. With no ink at all
    // the height stays negative and the size checks below fail.
    TRect box(10000, 10000, -1, -1);
    for (int y = button.Top(); y < button.Top() + button.Height(); ++y)
      for (int x = button.Left(); x < button.Left() + button.Width(); ++x)
        if (GetRValue(ColorToRGB(PixelAt(picture, x, y))) < 100) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          // One is added so that Right and Bottom lie just past the ink, as in other rectangles,
          // and the differences give true sizes.
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  };
  std::vector<TVadToolBarButton*> turned;
  for (TRotateDirection direction : {rdNormal, rdReverse}) {
    auto* button = new TVadToolBarButton(Form.get());
    button->SetParent(Form.get());
    // These two buttons sit on the form and not on a toolbar, so they need the host handed to
    // them.
    button->SetToolBarHost(Host.get());
    button->SetCaption(u"Otevřít");
    button->SetShowCaption(true);
    button->SetRotateDirection(direction);
    // Each rotation direction is paired with the side of the form it is tried on, and both
    // positions make the button vertical.
    button->SetPosition(direction == rdNormal ? daLeft : daRight);
    // Below the toolbar, whose window would hide them.
    button->SetLeft(direction == rdNormal ? 210 : 250);
    button->SetTop(28);
    turned.push_back(button);
  }
  TVadToolBarButton& bold = Button(u"btnBold");
  bold.SetEnabled(false);
  PumpButtons();
  auto picture = RenderToPicture(*Form, "tbbutton-vertical.png");
  for (TVadToolBarButton* button : turned) {
    EXPECT_GT(button->Height(), button->Width());
    const TRect ink = inkBox(*picture, *button);
    // The whole caption inside the button, turned: tall and narrow.
    EXPECT_GT(ink.Bottom - ink.Top, 30) << int(button->RotateDirection());
    // A caption lying flat would be wider than tall, so twice as tall as wide can come just from
    // turned text.
    EXPECT_GT(ink.Bottom - ink.Top, 2 * (ink.Right - ink.Left)) << int(button->RotateDirection());
  }
  // Disabled: the highlight one pixel lower right, the shadow on top; drawn on navy to see both.
  ASSERT_EQ(bold.State(), absDisabled);
  auto plate = toolbar_tests::WhiteBitmap(bold.Width(), bold.Height());
  plate->Canvas()->Brush()->SetColor(clNavy);
  plate->Canvas()->FillRect(TRect(0, 0, bold.Width(), bold.Height()));
  // Draws straight onto the plate and skips the face. The black passed in is a marker: it must not
  // turn up among the pixels counted below.
  bold.DrawGlyphAndCaption(plate->Canvas(), TRect(0, 0, bold.Width(), bold.Height()), nullptr, clBlack);
  toolbar_tests::SavePng(*plate, "tbbutton-embossed.png");
  // Measured and not fixed, as the shadow is a system colour. Pixels more than 60 above it in the
  // sum count as highlight.
  const int shadowSum = Brightness(clBtnShadow);
  int highlight = 0, shadow = 0, black = 0;
  for (int y = 0; y < bold.Height(); ++y)
    for (int x = 0; x < bold.Width(); ++x) {
      const TColor pixel = PixelAt(*plate, x, y);
      highlight += Brightness(pixel) > shadowSum + 60;
      shadow += Near(pixel, clBtnShadow, 40);
      black += Near(pixel, clBlack, 40);
    }
  EXPECT_GT(highlight, 5);
  EXPECT_GT(shadow, 5);
  EXPECT_EQ(black, 0) << "the text colour is not used while disabled";
}

TEST_F(ToolBarButtonTest, MenuButtonFollowsItsItemAndDropsTheToolBarMenu) {
  TPopupMenu menu(Form.get());
  auto* file = new TMenuItem(&menu);
  file->SetCaption(u"&Soubor");
  file->SetHint(u"Práce se soubory");
  menu.Items()->Add(file);
  // One visible and one hidden entry, so the count of 1 below proves that hidden items are left
  // out.
  for (bool visible : {true, false}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(u"Otevřít");
    item->SetVisible(visible);
    file->Add(item);
  }
  auto* button = new TVadToolBarMenuButton(Form.get());
  button->SetParent(Form.get());
  button->SetBounds(10, 30, 60, 22);
  button->SetToolBarHost(Host.get());
  // Linking the item copies its caption and hint onto the button, with the & mark kept in the
  // caption.
  button->SetMenuItem(file);
  EXPECT_TRUE(button->IsMenuButton());
  EXPECT_EQ(button->Caption(), u"&Soubor");
  EXPECT_EQ(button->Hint(), u"Práce se soubory");
  EXPECT_EQ(button->VisibleMenuItemCount(), 1);
  struct Press {
    bool Dropped, BeingClosed, Internal;
    // Running total over the rows, not per press: the first press makes it 1, the next two add
    // nothing, and the internal click adds one though a menu counts as dropped.
    int Drops;
  };
  // A press drops the menu unless one is dropped or the press only closed it;
  // the toolbar's own click always drops it.
  const Press presses[] = {
      {false, false, false, 1}, {true, false, false, 1}, {false, true, false, 1}, {true, false, true, 2}};
  for (const Press& p : presses) {
    // The three flags are set again before each press, so no row depends on what an earlier press
    // left in them.
    Host->Dropped = p.Dropped;
    button->SetMenuBeingClosed(p.BeingClosed);
    button->SetInternalClick(p.Internal);
    InputMouseDown(*button, mbLeft, TPoint(5, 5));
    PumpButtons();
    EXPECT_EQ(Host->MenuDrops, p.Drops) << p.Dropped << p.BeingClosed << p.Internal;
    // The release ends the press, so that the next row starts a new one.
    InputMouseUp(*button, mbLeft, TPoint(5, 5));
    PumpButtons();
  }
  EXPECT_EQ(button->State(), absDropDown);
  delete file;
  // The button still pointed at this item when it was deleted. It has to drop the pointer itself,
  // and the count below must then cope with having no item.
  EXPECT_EQ(button->MenuItem(), nullptr);
  EXPECT_EQ(button->VisibleMenuItemCount(), 0);
}

TEST_F(ToolBarButtonTest, PictureShowsWithoutGlyphAndItsDisabledFormWhenDisabled) {
  TVadToolBarButton& button = Button(u"btnNew");
  TPicture picture, disabled;
  picture.SetGraphic(SquareGlyph(clRed).get());
  disabled.SetGraphic(SquareGlyph(clGreen).get());
  button.SetPicture(&picture);
  // The picture and its disabled form are two separate images; no grey is worked out here, as the
  // green pixel at the end shows.
  button.SetPictureDisabled(&disabled);
  EXPECT_EQ(button.Width(), 16 + 8);
  const int x = button.Left() + 4 + 8, y = button.Top() + 3 + 8;
  auto shown = RenderToPicture(*Bar, "tbbutton-picture.png");
  EXPECT_EQ(PixelAt(*shown, x, y), clRed);
  // The picture's white background is left out: the toolbar shows through.
  EXPECT_TRUE(Near(PixelAt(*shown, x - 6, y - 6), PixelAt(*shown, button.Left() + 1, y - 6), 8));
  button.SetEnabled(false);
  PumpButtons();
  EXPECT_EQ(PixelAt(*RenderToPicture(*Bar, "tbbutton-picture-disabled.png"), x, y), clGreen);
}

TEST_F(ToolBarButtonTest, FollowsTheToolBarStylerAndItsAction) {
  TVadToolBarButton& button = Button(u"btnNew");
  TCustomVadToolBarStyler styler(Form.get());
  styler.ButtonAppearance()->SetColorHot(clLime);
  // The host hands out this styler from now on; the mouse move that follows makes the button paint
  // its hot face with it.
  Host->Styler = &styler;
  InputMouseMove(button, TPoint(5, 10));
  PumpButtons();
  const TPoint probe(button.Left() + 5, button.Top() + 3);
  EXPECT_EQ(PixelAt(*RenderToPicture(*Bar, "tbbutton-styler.png"), probe.X, probe.Y), clLime);
  // The button is still hot and now turns to its own colours, so the same probe changes from lime
  // to the button's own hot colour.
  button.SetParentStyler(false);
  PumpButtons();
  EXPECT_EQ(PixelAt(*RenderToPicture(*Bar, "tbbutton-own.png"), probe.X, probe.Y), TColor(0xD2BDB6));

  TActionList actions(Form.get());
  TAction action(Form.get());
  action.SetActionList(&actions);
  action.SetGroupIndex(2);
  action.SetImageIndex(1);
  action.SetChecked(true);
  // Linking copies the group, image index and checked state. An index of 1 is kept although the
  // host has no image list here.
  button.SetAction(&action);
  EXPECT_EQ(button.GroupIndex(), 2);
  EXPECT_EQ(button.ImageIndex(), 1);
  EXPECT_TRUE(button.Down());
  // Unchecking the action does not raise the button: its group, number 2, would be left with no
  // button down.
  action.SetChecked(false);
  EXPECT_TRUE(button.Down()) << "a down group button is raised only by another of its group";
}

TEST_F(ToolBarButtonTest, DrawPositionPlacesTheImageAndTheTimerEndsAStaleHighlight) {
  TVadToolBarButton& button = Button(u"btnNew");
  button.SetGlyph(SquareGlyph(clBlue).get());
  TChangeCounter changes;
  button.DrawPosition()->OnChange = changes.Event();
  button.DrawPosition()->SetImageX(-2);
  button.DrawPosition()->SetImageY(-2);
  button.DrawPosition()->SetEnabled(true);
  button.DrawPosition()->SetEnabled(true);
  // X, Y and the first SetEnabled count as changes; the second SetEnabled repeats the value and
  // raises no event.
  EXPECT_EQ(changes.Count, 3);
  auto placed = RenderToPicture(*Bar, "tbbutton-drawposition.png");
  // The square (3..12 of the glyph) now starts at the button's (1, 1).
  EXPECT_EQ(PixelAt(*placed, button.Left() + 1, button.Top() + 1), clBlue);

  InputMouseMove(button, TPoint(5, 10));
  PumpButtons();
  ASSERT_TRUE(button.Hot());
  EXPECT_TRUE(button.UnHotTimer()->Enabled());
  // The cursor moves away without a leave message; the next tick ends the highlight.
  const TPoint away = Form->ClientToScreen(TPoint(5, 80));
  // Moves the real cursor and does not go through the input helpers. The point (5, 80) lies below
  // the 26-pixel toolbar but still on the form.
  SetCursorPos(away.X, away.Y);
  // The handler is called directly, so the test need not wait for the interval. It has to look up
  // the cursor itself, and it switches its own timer off when it ends the highlight.
  button.UnHotTimer()->OnTimer(button.UnHotTimer());
  EXPECT_FALSE(button.Hot());
  EXPECT_FALSE(button.MouseInControl());
  EXPECT_FALSE(button.UnHotTimer()->Enabled());
}

TEST_F(ToolBarButtonTest, TheToolBarItselfAnswersForButtonsWithoutAHost) {
  auto* toolBar = static_cast<TVadCustomToolBar*>(Bar);
  // The colour is set on the toolbar's own styler, so finding lime later proves that the button
  // asked the toolbar and no other host.
  toolBar->CurrentToolBarStyler()->ButtonAppearance()->SetColorHot(clLime);
  std::vector<TVadToolBarButton*> own;
  for (int i = 0; i < 2; ++i) {
    auto* button = new TVadToolBarButton(Form.get());
    // No SetToolBarHost here, unlike in the fixture: joining the toolbar is enough to make it the
    // one that answers.
    button->SetVadToolBar(toolBar);
    own.push_back(button);
  }
  PumpButtons();
  EXPECT_EQ(own[0]->Height(), toolBar->Height() - 4);
  InputMouseMove(*own[0], TPoint(5, 10));
  PumpButtons();
  EXPECT_TRUE(own[0]->Hot());
  auto hot = RenderToPicture(*Bar, "tbbutton-toolbar-hot.png");
  EXPECT_EQ(PixelAt(*hot, own[0]->Left() + 5, own[0]->Top() + 3), clLime);
  // Hot is set directly, as the menu bar does, without the mouse leaving the first.
  own[1]->SetHot(true);
  EXPECT_TRUE(own[1]->Hot());
  EXPECT_FALSE(own[0]->Hot());

  // The toolbar's image list gives the image; freeing it resets the index.
  auto* images = new TImageList(Form.get());
  images->SetSize(24, 24);
  // The temporary bitmap dies at the end of the statement, so the list must have copied it; the
  // width of 24 + 8 below then follows the list's image size.
  images->Add(std::make_unique<TBitmap>(24, 24).get(), nullptr);
  toolBar->SetImages(images);
  own[0]->SetImageIndex(0);
  EXPECT_EQ(own[0]->Width(), 24 + 8);
  delete images;
  EXPECT_EQ(own[0]->ImageIndex(), -1);
}

TEST_F(ToolBarButtonTest, InTheDesignerAnEmptyButtonIsOutlinedAndACaptionIsShown) {
  auto* button = new TVadToolBarButton(Form.get());
  // The designing state is set before the button gets its parent and is first painted.
  button->SetDesigning(true);
  button->SetParent(Form.get());
  button->SetBounds(10, 40, 23, 22);
  PumpButtons();
  auto outlined = RenderToPicture(*Form, "tbbutton-designer.png");
  int blue = 0;
  for (int x = 10; x < 10 + 22; ++x) blue += PixelAt(*outlined, x, 40) == clBlue;
  // The scan covers 22 of the 23 columns in the top row. More than 4 but fewer than 22 blue pixels
  // means a broken line, whatever the exact pattern of dots.
  EXPECT_GT(blue, 4);
  EXPECT_LT(blue, 22) << "dotted";
  EXPECT_NE(PixelAt(*outlined, 10 + 22, 50), clBlue) << "the right edge stops one pixel short";
  button->SetCaption(u"Nový");
  // In the designer, giving a caption turns ShowCaption on by itself; the test never sets it.
  EXPECT_TRUE(button->ShowCaption());
}

TEST_F(ToolBarButtonTest, OnGlassOfAMaximisedFormAnIdleButtonIsWhite) {
  TVadToolBarButton& open = Button(u"btnOpen");
  Host->OnGlass = true;
  // The flag is changed on the host behind the button's back, so the button has to be told to
  // repaint.
  open.Invalidate();
  PumpButtons();
  // The middle column of the arrow: the part starts at Width - 12, and the five-pixel row starts 3
  // further on and has its middle at 5.
  const TPoint arrow(open.Left() + open.Width() - 12 + 5, open.Top() + 11);
  auto idle = RenderToPicture(*Bar, "tbbutton-glass-idle.png");
  EXPECT_EQ(PixelAt(*idle, arrow.X, arrow.Y), clWhite);
  InputMouseMove(open, TPoint(5, 10));
  PumpButtons();
  auto hot = RenderToPicture(*Bar, "tbbutton-glass-hot.png");
  // Hot, the button paints its own face over the glass, and the arrow turns from white back to
  // black.
  EXPECT_EQ(PixelAt(*hot, arrow.X, arrow.Y), clBlack);
}

TEST_F(ToolBarButtonTest, TheAcrossSizeFollowsTheToolBarsStateAndCaption) {
  TVadToolBarButton& button = Button(u"btnNew");
  TBitmap measure(1, 1);
  measure.Canvas()->SetFont(button.Font());
  // Measured with one tall letter and one that goes below the line, so the full text height
  // counts.
  const int textHeight = measure.Canvas()->TextHeight(u"gh");
  struct Case {
    const char* Name;
    int Height, CaptionHeight, DockSize;
    bool Floating, AutoPosition;
    // Expected across sizes: 30 - 4 = 26 when docked; 42 - 16 - 4 = 22 with a caption band; 34 - 4
    // = 30 from the docked size while floating. In the last row 10 - 4 = 6 would be too small, so
    // 8 plus the text height wins.
    int Expected;
  };
  const Case cases[] = {
      {"docked", 30, 0, 0, false, true, 26},
      {"docked with a caption band", 42, 16, 0, false, true, 22},
      {"floating: the size it had docked", 0, 0, 34, true, false, 30},
      {"placed by hand: the height is kept", 30, 0, 0, false, false, 50},
      {"no smaller than image and text", 10, 0, 0, false, true, 8 + textHeight},
  };
  for (const Case& c : cases) {
    // The floating row has Height 0, so the host gives the panel's real height there; the expected
    // 30 shows that it is not used.
    Host->Height = c.Height;
    Host->CaptionHeight = c.CaptionHeight;
    Host->DockSize = c.DockSize;
    Host->IsFloating = c.Floating;
    Host->AutoPosition = c.AutoPosition;
    // Starting from 50 in every row makes a skipped calculation visible. The row placed by hand is
    // the one that expects 50 to stay.
    button.SetBounds(button.Left(), button.Top(), button.Width(), 50);
    // The host's fields change without notice to the button; switching AutoSize off and on again
    // makes it work out its size anew.
    button.SetAutoSize(false);
    button.SetAutoSize(true);
    EXPECT_EQ(button.Height(), c.Expected) << c.Name;
    EXPECT_EQ(button.Width(), 15) << c.Name;
  }
}

TEST_F(ToolBarButtonTest, TheDropDownMenuOpensUnderTheButtonFramedInTheMenuBorderColour) {
  auto* toolBar = static_cast<TVadCustomToolBar*>(Bar);
  auto* open = new TVadToolBarButton(Form.get());
  open->SetCaption(u"Otevřít");
  open->SetShowCaption(true);
  open->SetDropDownButton(true);
  // Joining the real toolbar matters here, as the border colour and the menu's styler checked
  // below come from it.
  open->SetVadToolBar(toolBar);
  TVadPopupMenu menu(Form.get());
  std::vector<String> chosen;
  for (const char16_t* caption : {u"Nedávné", u"Procházet"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(caption);
    item->OnClick = [&chosen, caption](TPersistent*) { chosen.push_back(caption); };
    menu.Items()->Add(item);
  }
  open->SetDropDownMenu(&menu);
  PumpButtons();
  bool framed = false;
  TPoint shownAt;
  // Runs while the menu is coming up, the one moment when the button is marked as selected and its
  // frame can be photographed. The result is kept in framed and checked after the menu has closed.
  menu.OnPopup = [&](TPersistent*) {
    EXPECT_TRUE(open->MenuSel());
    auto picture = RenderToPicture(*Bar, "tbbutton-menu-open.png");
    const TColor border = toolBar->CurrentToolBarStyler()->CurrentVadMenuStyler()->MenuBorderColor();
    // Row 5 is probed at the first and last column, so both upright sides of the frame must have
    // the border colour.
    framed = PixelAt(*picture, open->Left(), open->Top() + 5) == border &&
             PixelAt(*picture, open->Left() + open->Width() - 1, open->Top() + 5) == border;
  };
  // Set up before the mouse press, because the press does not return until the menu is closed. Two
  // Down keys reach the second entry and Return picks it, which ends the menu.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [&shownAt] {
               shownAt = ActiveMenuWindow()->BoundsRect().TopLeft();
               toolbar_tests::PressKeys({VK_DOWN, VK_DOWN, VK_RETURN});
             });
  // Width - 5 lies within the drop-down zone, so the press opens the menu and does not click the
  // button.
  InputMouseDown(*open, mbLeft, TPoint(open->Width() - 5, 10));
  InputMouseUp(*open, mbLeft, TPoint(open->Width() - 5, 10));
  PumpButtons();
  EXPECT_TRUE(framed);
  EXPECT_EQ(menu.GetMenuStyler(), toolBar->CurrentToolBarStyler()->CurrentVadMenuStyler());
  // The mark lasts as long as the menu; it has to be gone again or the button would keep the menu
  // frame.
  EXPECT_FALSE(open->MenuSel());
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], u"Procházet");
  // Under the button's bottom-left corner.
  const TPoint below = Bar->ClientToScreen(TPoint(open->Left(), open->Top() + open->Height()));
  EXPECT_EQ(shownAt.Y, below.Y);
}

// The drop-down lies under the button once its frame is drawn, the second time as the first: the
// lift that lays a menu bar's drop-down over its bar item is not for a menu opened at a point.
TEST_F(ToolBarButtonTest, AFramedDropDownStaysUnderTheButtonEachTimeItOpens) {
  auto* open = new TVadToolBarButton(Form.get());
  open->SetDropDownButton(true);
  open->SetVadToolBar(static_cast<TVadCustomToolBar*>(Bar));
  TVadPopupMenu menu(Form.get());
  auto* item = new TMenuItem(&menu);
  item->SetCaption(u"Nedávné");
  menu.Items()->Add(item);
  open->SetDropDownMenu(&menu);
  PumpButtons();
  const TPoint below = Bar->ClientToScreen(TPoint(open->Left(), open->Top() + open->Height()));
  // A menu window alone is not enough: the test waits until the window's procedure is
  // PopupWindowProc. A position read earlier could be the one from before the frame code moved the
  // window.
  const auto framed = [] {
    TCustomForm* window = ActiveMenuWindow();
    return window && GetWindowLongPtr(window->Handle(), GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&PopupWindowProc);
  };
  for (int time = 1; time <= 2; ++time) {
    TPoint shownAt;
    // The wait is set up again in each round, and shownAt starts fresh there, so the second
    // opening is measured on its own.
    WhileModal(framed, [&shownAt] {
      shownAt = ActiveMenuWindow()->BoundsRect().TopLeft();
      // Escape closes the menu without choosing, so the next round starts with the menu shut.
      toolbar_tests::PressKeys({VK_ESCAPE});
    });
    InputMouseDown(*open, mbLeft, TPoint(open->Width() - 5, 10));
    InputMouseUp(*open, mbLeft, TPoint(open->Width() - 5, 10));
    PumpButtons();
    EXPECT_EQ(shownAt.Y, below.Y) << "time " << time;
    EXPECT_EQ(shownAt.X, below.X - 1) << "moved left over the pixel its region cuts, time " << time;
  }
}
