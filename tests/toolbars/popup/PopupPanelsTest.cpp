// The popup menu panels: rows laid out from the captions and bars, hovering
// that opens and closes sub-menus, clicks that show and hide the linked
// toolbar buttons, the check marks, the chain of windows closing together on
// deactivation, all driven by synthetic mouse input and rendered to PNG.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/popup/VadPopupPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using namespace popup_tests;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;

namespace {

// Checks the popup menu panel through its rows: their size and hit areas, sub-menus, linked
// buttons, check marks and images. The fixture opens the panel's window for a toolbar on a form,
// and the tests add items below Root(). Rectangles come from ArrangeItems, so a test either calls
// it or uses ShowAt before asking for a BoundRect. Mouse input is followed by pumping, because
// windows open and close through messages and timers.
class PopupPanelTest : public testing::Test {
 public:
  // Public because the functions in the width table reach it through a PopupPanelTest&, which C++
  // does not allow for a protected member from the derived class TEST_F makes. The namespace is
  // spelled out since the member hides the free function of the same name.
  int CaptionWidth(const char16_t* caption) { return vad_toolbar::CaptionWidth(Panel().Font(), caption); }

 protected:
  void SetUp() override {
    Form = ShowStandardToolBarForm();
    Bar = static_cast<TVadCustomToolBar*>(Form->FindComponent(u"ToolBar"));
    Styler = new TVadMenuStyler(Form.get());
    Window = std::make_unique<TVTBPopupWindow>(Form.get());
    Window->SetUpAsPopup();
    Window->SetVadToolBar(Bar);
    Window->CreateItems();
    Panel().SetVadMenuStyler(Styler);
    Panel().SetShowIconBar(true);
  }
  void TearDown() override {
    // The window goes first: the form is its owner and would free it too, leaving the unique_ptr
    // to delete it a second time.
    Window.reset();
    Form.reset();
  }
  TVTBPopupPanel& Panel() { return *Window->PopupPanel(); }
  TVTBMenuItem& Root() { return *Window->RootItems(); }
  TVadToolBarButton& Button(const char16_t* name) {
    return *static_cast<TVadToolBarButton*>(Form->FindComponent(name));
  }
  TVTBMenuItem& AddItem(TVTBMenuItem& parent, const char16_t* caption) {
    TVTBMenuItem& item = *parent.Add();
    item.SetCaption(caption);
    return item;
  }
  // Arranges the items and opens the window at (200, 150).
  void ShowAt() {
    // The rows are laid out before the window takes its size from SetWindowSize, and SetBounds
    // then keeps that size while placing it.
    Panel().ArrangeItems();
    Window->SetWindowSize();
    Window->SetBounds(200, 150, Window->Width(), Window->Height());
    Window->Show();
    PumpPopups();
  }
  std::unique_ptr<TForm> Form;
  TVadCustomToolBar* Bar = nullptr;
  TVadMenuStyler* Styler = nullptr;
  std::unique_ptr<TVTBPopupWindow> Window;
};

TEST_F(PopupPanelTest, ItemsAreLaidOutInRowsWideEnoughForTheLongestCaptionAndTheBars) {
  struct Case {
    const char* Name;
    std::vector<const char16_t*> Captions;
    int WithChildren;  // index of the item given a child, -1 for none
    bool IconBar;
    // A function, since the caption's width depends on the font and is measured when the case
    // runs.
    std::function<int(PopupPanelTest&)> Width;
    int Height;
  };
  // The width is the widest row plus 2 on either side. A row needs its caption + 7, plus 24 for
  // the icon bar and 30 for a sub-menu, but at least 70. The height is 2 plus 26 for a row, 24 of
  // them the row itself and 2 the space below: 28, 54 and 80 for one, two and three rows.
  const Case cases[] = {
      {"icon bar, two captions",
       {u"Bold", u"Strike through text"},
       -1,
       true,
       [](PopupPanelTest& t) { return t.CaptionWidth(u"Strike through text") + 7 + 24 + 4; },
       2 + 2 * 26},
      {"three rows",
       {u"Bold", u"Strike through text", u"Italic"},
       -1,
       true,
       [](PopupPanelTest& t) { return t.CaptionWidth(u"Strike through text") + 7 + 24 + 4; },
       80},
      {"short caption, no bars: the minimum", {u"A"}, -1, false, [](PopupPanelTest&) { return 70 + 4; }, 28},
      {"a sub-menu row widens by 30",
       {u"Strike through text", u"Bold"},
       0,
       false,
       [](PopupPanelTest& t) { return t.CaptionWidth(u"Strike through text") + 7 + 30 + 4; },
       54},
      {"the width stays as the sub-menu row left it when a later caption is shorter",
       {u"Bold", u"Strike through text"},
       0,
       false,
       [](PopupPanelTest& t) {
         // The 30 counts for the row with the child alone, so the wider of the two rows decides,
         // whichever caption is longer.
         return std::max(t.CaptionWidth(u"Bold") + 7 + 30, t.CaptionWidth(u"Strike through text") + 7) + 4;
       },
       54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Root().Clear();
    Panel().SetShowIconBar(c.IconBar);
    for (const char16_t* caption : c.Captions) AddItem(Root(), caption);
    // The child is there just to give the row a sub-menu; it adds nothing to the height of this
    // panel.
    if (c.WithChildren >= 0) AddItem(*Root().GetItem(c.WithChildren), u"child");
    Panel().ArrangeItems();
    EXPECT_EQ(Panel().Width(), c.Width(*this));
    EXPECT_EQ(Panel().Height(), c.Height);
    EXPECT_EQ(Root().GetItem(0)->BoundRect(), Rect(2, 2, Panel().Width() - 2, 26));
  }
}

TEST_F(PopupPanelTest, ALinkedButtonWithAnImageSwitchesTheImageBarOn) {
  AddItem(Root(), u"New").SetObjects(&Button(u"btnNew"));
  Panel().SetShowIconBar(false);
  Panel().ArrangeItems();
  EXPECT_FALSE(Panel().ShowImageBar());
  // The caption is short, so the minimum of 70 holds, plus the margins of 4.
  EXPECT_EQ(Panel().Width(), 74);
  Button(u"btnNew").SetImageIndex(0);
  // The image bar is decided anew while arranging, so the new image index shows in the width after
  // this call. The bar adds 20 to the caption's row.
  Panel().ArrangeItems();
  EXPECT_TRUE(Panel().ShowImageBar());
  EXPECT_EQ(Panel().Width(), std::max(70, CaptionWidth(u"New") + 7 + 20) + 4);
}

TEST_F(PopupPanelTest, IndexOfItemAtTakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
  AddItem(Root(), u"First");
  AddItem(Root(), u"Second");
  Panel().ArrangeItems();
  const int right = Root().GetItem(0)->BoundRect().Right;
  // The rows cover y 2 to 25 and 28 to 51. The points at 26 and 27 fall into the space between
  // them, and 54 is already the panel's height. Sideways the last column that counts is right - 1.
  const struct {
    TPoint P;
    int Index;
  } cases[] = {{{2, 2}, 0},   {{right - 1, 25}, 0}, {{right, 10}, -1}, {{1, 10}, -1},
               {{5, 26}, -1}, {{5, 27}, -1},        {{5, 28}, 1},      {{5, 54}, -1}};
  for (const auto& c : cases) EXPECT_EQ(Panel().IndexOfItemAt(c.P.X, c.P.Y), c.Index) << c.P.X << "," << c.P.Y;
}

TEST_F(PopupPanelTest, HoveringARowWithChildrenOpensItsSubMenuBesideItAndAnotherRowClosesIt) {
  TVTBMenuItem& files = AddItem(Root(), u"Files");
  AddItem(files, u"Recent");
  AddItem(files, u"Pinned");
  AddItem(Root(), u"Edit");
  ShowAt();
  const TRect first = Root().GetItem(0)->BoundRect();
  InputMouseMove(Panel(), MiddleOf(first));
  PumpPopups();
  EXPECT_EQ(Panel().HotItem(), 0);
  EXPECT_EQ(Panel().PopupItem(), 0);
  TVTBPopupWindow* sub = Panel().ItemPopup();
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->Visible());
  // A row ends 2 pixels before the panel's right edge, so adding 2 puts the sub-menu flush against
  // the panel, level with the top of its row.
  const TPoint corner = Panel().ClientToScreen(TPoint(first.Right + 2, first.Top));
  EXPECT_EQ(sub->Left(), corner.X);
  EXPECT_EQ(sub->Top(), corner.Y);
  // The sub-menu's panel works on the very item that was hovered, not on a copy, so changes to its
  // children are shared.
  EXPECT_EQ(sub->PopupPanel()->Items(), &files);
  // The open sub-menu holds the activation, so the parent must not hide on losing it. Closing the
  // sub-menu switches this back on, as the end of the test checks.
  EXPECT_FALSE(Window->HideOnDeActivate());
  RenderToPicture(*Window, "popup-panel-hot.png");
  RenderToPicture(*sub, "popup-panel-sub.png");

  InputMouseMove(Panel(), MiddleOf(Root().GetItem(1)->BoundRect()));
  PumpPopups();
  EXPECT_EQ(Panel().HotItem(), 1);
  // The sub-menu is hidden and not freed, so the pointer can still be asked.
  EXPECT_FALSE(sub->Visible());
  EXPECT_EQ(Panel().PopupItem(), -1);
  EXPECT_TRUE(Window->HideOnDeActivate());
}

TEST_F(PopupPanelTest, ClickingALinkedItemHidesAndShowsItsButton) {
  TVadToolBarButton& open = Button(u"btnOpen");
  TVTBMenuItem& item = AddItem(Root(), u"Open");
  item.SetAutoCheck(true);
  // Starts checked to agree with the button, which is visible at first. The first click then hides
  // the button and clears the mark, the second brings both back.
  item.SetChecked(true);
  item.SetObjects(&open);
  TVTBMenuItem& plain = AddItem(Root(), u"Not linked");
  plain.SetAutoCheck(true);
  ShowAt();
  // Read after ShowAt, because the row has no place before it is arranged.
  const TPoint at = MiddleOf(item.BoundRect());
  for (const bool shown : {false, true}) {
    InputClick(Panel(), at);
    PumpPopups();
    EXPECT_EQ(open.Visible(), shown);
    EXPECT_EQ(item.Checked(), shown);
  }
  // An item without a linked control changes nothing.
  InputClick(Panel(), MiddleOf(plain.BoundRect()));
  PumpPopups();
  EXPECT_FALSE(plain.Checked());
}

TEST_F(PopupPanelTest, ACheckedButDisabledItemShowsNoCheckMark) {
  // Gives row 0 enabled and checked, row 1 checked but disabled; the unchecked row 2 added below
  // is what row 1 has to look like.
  for (const bool enabled : {true, false}) {
    TVTBMenuItem& item = AddItem(Root(), enabled ? u"Enabled" : u"Disabled");
    item.SetAutoCheck(true);
    item.SetChecked(true);
    item.SetEnabled(enabled);
  }
  AddItem(Root(), u"Unchecked").SetAutoCheck(true);
  ShowAt();
  auto picture = RenderToPicture(*Window, "popup-panel-checks.png");
  const TColor check = Styler->IconBar()->Marks().CheckColor;
  // Inside the check box, clear of the glyph in its middle.
  const auto fill = [&](int row) { return PixelAt(*picture, 5, Root().GetItem(row)->BoundRect().Top + 3); };
  // The style colour may be a system colour constant, while a pixel holds plain RGB, so it is
  // converted before comparing.
  EXPECT_EQ(fill(0), ColorToRGB(check));
  EXPECT_NE(fill(1), ColorToRGB(check));
  EXPECT_EQ(fill(1), fill(2));
}

TEST_F(PopupPanelTest, TheSubMenuLosingActivationHidesTheWholeChain) {
  TVTBMenuItem& files = AddItem(Root(), u"Files");
  AddItem(files, u"Recent");
  int closed = 0;
  // Counts the calls, because two windows close together and the handler of the lower one must run
  // once for the whole chain.
  Window->OnDeActivateHide = [&closed](TPersistent*) { ++closed; };
  ShowAt();
  InputMouseMove(Panel(), MiddleOf(files.BoundRect()));
  PumpPopups();
  TVTBPopupWindow* sub = Panel().ItemPopup();
  ASSERT_TRUE(sub && sub->Visible());
  // Neither window of the chain is active after this. They hide on a later timer tick, which the
  // pumping waits for.
  SetActiveWindow(Form->Handle());
  PumpPopupsUntil([&] { return !Window->Visible(); });
  EXPECT_FALSE(sub->Visible());
  EXPECT_FALSE(Window->Visible());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Panel().HotItem(), -1);
}

TEST_F(PopupPanelTest, OnlyTheBottomRightCornerAnswersTheHitTest) {
  AddItem(Root(), u"First");
  ShowAt();
  const int w = Window->Width(), h = Window->Height();
  // The corner takes in the last 9 pixels both ways: 9 from the edges is still inside, and 10 in
  // one direction is enough to fall out even if the other is within.
  const struct {
    TPoint P;
    LRESULT Hit;
  } cases[] = {{{w - 5, h - 5}, HTBOTTOMRIGHT},
               {{w - 9, h - 9}, HTBOTTOMRIGHT},
               {{w - 10, h - 5}, HTNOWHERE},
               {{w - 5, h - 10}, HTNOWHERE},
               {{5, 5}, HTNOWHERE}};
  for (const auto& c : cases) {
    // WM_NCHITTEST carries screen coordinates, so the point in the window is converted first.
    const TPoint s = Window->ClientToScreen(c.P);
    EXPECT_EQ(SendMessage(Window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y)), c.Hit) << c.P.X << "," << c.P.Y;
  }
}

// A white square of Size with a green one inside, 4 pixels in from its edges.
std::unique_ptr<TBitmap> GreenSquare(int size) {
  // For size 16 the green runs from 4 to 12, for size 32 from 4 to 28. The white rim is what tells
  // a centred image from a stretched one.
  auto bitmap = std::make_unique<TBitmap>(size, size);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(TRect(0, 0, size, size));
  bitmap->Canvas()->Brush()->SetColor(clGreen);
  bitmap->Canvas()->FillRect(TRect(4, 4, size - 4, size - 4));
  return bitmap;
}

TEST_F(PopupPanelTest, ImagesFittingTheImageBarAreCentredAndLargerOnesStretched) {
  // The bar is 20 wide from x 2. A 16-pixel image centred in it starts at 4 and its green at 8, so
  // x 5 is white. A 32-pixel image shrunk to 20 has its green from about 2 + 4 * 20 / 32 = 4.5, so
  // x 5 is green. The middle at x 12 is green either way.
  const struct {
    const char* Name;
    bool Glow;
    int ListSize;  // 0: the control's own glyph
    int GlyphSize;
    bool GreenNearTheBarsEdge;
  } cases[] = {{"a 16-pixel list image is centred", false, 16, 0, false},
               {"a 32-pixel list image is stretched over the bar", false, 32, 0, true},
               {"a glyph that fits is centred", false, 0, 16, false},
               {"a larger glyph is stretched", false, 0, 32, true},
               {"a glow button's 16-pixel image is centred", true, 16, 0, false},
               {"a glow button's 32-pixel image is stretched", true, 32, 0, true}};
  TVadToolBarButton& theNew = Button(u"btnNew");
  // A local although the form is its owner: it is destroyed at the end of the test, before
  // TearDown, and takes itself out of the form's list.
  TVadGlowButton glow(Form.get());
  // Without the icon bar the image bar begins at x 2, where the pixels checked below expect it.
  Panel().SetShowIconBar(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImageList images(nullptr);
    // The size is set before adding, because an image list holds images of one size. The glyph
    // cases leave the list empty.
    images.SetSize(c.ListSize ? c.ListSize : 16, c.ListSize ? c.ListSize : 16);
    if (c.ListSize) images.Add(GreenSquare(c.ListSize).get(), nullptr);
    // A toolbar button draws from its toolbar's list, a glow button from its own.
    Bar->SetImages(c.ListSize && !c.Glow ? &images : nullptr);
    theNew.SetImageIndex(c.ListSize && !c.Glow ? 0 : -1);
    // An empty bitmap takes away the glyph of an earlier case, so that it cannot stand in for the
    // list image.
    theNew.SetGlyph(c.GlyphSize ? GreenSquare(c.GlyphSize).get() : std::make_unique<TBitmap>().get());
    glow.SetImages(&images);
    glow.SetImageIndex(0);
    Root().Clear();
    // The cast gives both branches the common type TControl*, which the conditional operator needs
    // for two unrelated button classes.
    AddItem(Root(), u"New").SetObjects(c.Glow ? static_cast<TControl*>(&glow) : &theNew);
    ShowAt();
    ASSERT_TRUE(Panel().ShowImageBar());
    auto picture = RenderToPicture(*Window, "popup-panel-image.png");
    // The bar runs from x 2 to 22 over the row from y 2 to 26.
    EXPECT_EQ(PixelAt(*picture, 12, 14), clGreen);
    EXPECT_EQ(PixelAt(*picture, 5, 14) == clGreen, c.GreenNearTheBarsEdge);
    Window->Hide();
    // The list lives for one round only, so the toolbar and the glow button must let go of it
    // before it is destroyed.
    Bar->SetImages(nullptr);
    glow.SetImages(nullptr);
  }
}

}  // namespace
