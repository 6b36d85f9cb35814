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

class PopupPanelTest : public testing::Test {
 public:
  int CaptionWidth(const char16_t* Caption) { return vad_toolbar::CaptionWidth(Panel().Font(), Caption); }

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
    Window.reset();
    Form.reset();
  }
  TVTBPopupPanel& Panel() { return *Window->PopupPanel(); }
  TVTBMenuItem& Root() { return *Window->RootItems(); }
  TVadToolBarButton& Button(const char16_t* Name) { return *static_cast<TVadToolBarButton*>(Form->FindComponent(Name)); }
  TVTBMenuItem& AddItem(TVTBMenuItem& Parent, const char16_t* Caption) {
    TVTBMenuItem& Item = *Parent.Add();
    Item.Caption = Caption;
    return Item;
  }
  // Arranges the items and opens the window at (200, 150).
  void ShowAt() {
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
    std::function<int(PopupPanelTest&)> Width;
    int Height;
  };
  const Case cases[] = {
      {"icon bar, two captions", {u"Bold", u"Strike through text"}, -1, true,
       [](PopupPanelTest& T) { return T.CaptionWidth(u"Strike through text") + 7 + 24 + 4; }, 2 + 2 * 26},
      {"three rows", {u"Bold", u"Strike through text", u"Italic"}, -1, true,
       [](PopupPanelTest& T) { return T.CaptionWidth(u"Strike through text") + 7 + 24 + 4; }, 80},
      {"short caption, no bars: the minimum", {u"A"}, -1, false, [](PopupPanelTest&) { return 70 + 4; }, 28},
      {"a sub-menu row widens by 30", {u"Strike through text", u"Bold"}, 0, false,
       [](PopupPanelTest& T) { return T.CaptionWidth(u"Strike through text") + 7 + 30 + 4; }, 54},
      {"the width stays as the sub-menu row left it when a later caption is shorter", {u"Bold", u"Strike through text"}, 0,
       false,
       [](PopupPanelTest& T) {
         return std::max(T.CaptionWidth(u"Bold") + 7 + 30, T.CaptionWidth(u"Strike through text") + 7) + 4;
       },
       54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Root().Clear();
    Panel().SetShowIconBar(c.IconBar);
    for (const char16_t* Caption : c.Captions) AddItem(Root(), Caption);
    if (c.WithChildren >= 0) AddItem(*Root().GetItem(c.WithChildren), u"child");
    Panel().ArrangeItems();
    EXPECT_EQ(Panel().Width(), c.Width(*this));
    EXPECT_EQ(Panel().Height(), c.Height);
    EXPECT_EQ(Root().GetItem(0)->FBoundRect, Rect(2, 2, Panel().Width() - 2, 26));
  }
}

TEST_F(PopupPanelTest, ALinkedButtonWithAnImageSwitchesTheImageBarOn) {
  AddItem(Root(), u"New").Objects = &Button(u"btnNew");
  Panel().SetShowIconBar(false);
  Panel().ArrangeItems();
  EXPECT_FALSE(Panel().ShowImageBar());
  EXPECT_EQ(Panel().Width(), 74);
  Button(u"btnNew").SetImageIndex(0);
  Panel().ArrangeItems();
  EXPECT_TRUE(Panel().ShowImageBar());
  EXPECT_EQ(Panel().Width(), std::max(70, CaptionWidth(u"New") + 7 + 20) + 4);
}

TEST_F(PopupPanelTest, IndexOfItemAtTakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
  AddItem(Root(), u"First");
  AddItem(Root(), u"Second");
  Panel().ArrangeItems();
  const int Right = Root().GetItem(0)->FBoundRect.Right;
  const struct {
    TPoint P;
    int Index;
  } cases[] = {{{2, 2}, 0},  {{Right - 1, 25}, 0}, {{Right, 10}, -1}, {{1, 10}, -1},
               {{5, 26}, -1}, {{5, 27}, -1},       {{5, 28}, 1},      {{5, 54}, -1}};
  for (const auto& c : cases) EXPECT_EQ(Panel().IndexOfItemAt(c.P.X, c.P.Y), c.Index) << c.P.X << "," << c.P.Y;
}

TEST_F(PopupPanelTest, HoveringARowWithChildrenOpensItsSubMenuBesideItAndAnotherRowClosesIt) {
  TVTBMenuItem& Files = AddItem(Root(), u"Files");
  AddItem(Files, u"Recent");
  AddItem(Files, u"Pinned");
  AddItem(Root(), u"Edit");
  ShowAt();
  const TRect First = Root().GetItem(0)->FBoundRect;
  InputMouseMove(Panel(), MiddleOf(First));
  PumpPopups();
  EXPECT_EQ(Panel().HotItem(), 0);
  EXPECT_EQ(Panel().PopupItem(), 0);
  TVTBPopupWindow* Sub = Panel().ItemPopup();
  ASSERT_NE(Sub, nullptr);
  EXPECT_TRUE(Sub->Visible());
  const TPoint Corner = Panel().ClientToScreen(TPoint(First.Right + 2, First.Top));
  EXPECT_EQ(Sub->Left(), Corner.X);
  EXPECT_EQ(Sub->Top(), Corner.Y);
  EXPECT_EQ(Sub->PopupPanel()->Items(), &Files);
  EXPECT_FALSE(Window->HideOnDeActivate());
  RenderToPicture(*Window, "popup-panel-hot.png");
  RenderToPicture(*Sub, "popup-panel-sub.png");

  InputMouseMove(Panel(), MiddleOf(Root().GetItem(1)->FBoundRect));
  PumpPopups();
  EXPECT_EQ(Panel().HotItem(), 1);
  EXPECT_FALSE(Sub->Visible());
  EXPECT_EQ(Panel().PopupItem(), -1);
  EXPECT_TRUE(Window->HideOnDeActivate());
}

TEST_F(PopupPanelTest, ClickingALinkedItemHidesAndShowsItsButton) {
  TVadToolBarButton& Open = Button(u"btnOpen");
  TVTBMenuItem& Item = AddItem(Root(), u"Open");
  Item.AutoCheck = true;
  Item.Checked = true;
  Item.Objects = &Open;
  TVTBMenuItem& Plain = AddItem(Root(), u"Not linked");
  Plain.AutoCheck = true;
  ShowAt();
  const TPoint At = MiddleOf(Item.FBoundRect);
  for (const bool Shown : {false, true}) {
    InputClick(Panel(), At);
    PumpPopups();
    EXPECT_EQ(Open.Visible(), Shown);
    EXPECT_EQ(Item.Checked, Shown);
  }
  // An item without a linked control changes nothing.
  InputClick(Panel(), MiddleOf(Plain.FBoundRect));
  PumpPopups();
  EXPECT_FALSE(Plain.Checked);
}

TEST_F(PopupPanelTest, ACheckedButDisabledItemShowsNoCheckMark) {
  for (const bool Enabled : {true, false}) {
    TVTBMenuItem& Item = AddItem(Root(), Enabled ? u"Enabled" : u"Disabled");
    Item.AutoCheck = true;
    Item.Checked = true;
    Item.Enabled = Enabled;
  }
  AddItem(Root(), u"Unchecked").AutoCheck = true;
  ShowAt();
  auto Picture = RenderToPicture(*Window, "popup-panel-checks.png");
  const TColor Check = Styler->IconBar()->Marks.CheckColor;
  // Inside the check box, clear of the glyph in its middle.
  const auto Fill = [&](int Row) { return PixelAt(*Picture, 5, Root().GetItem(Row)->FBoundRect.Top + 3); };
  EXPECT_EQ(Fill(0), ColorToRGB(Check));
  EXPECT_NE(Fill(1), ColorToRGB(Check));
  EXPECT_EQ(Fill(1), Fill(2));
}

TEST_F(PopupPanelTest, TheSubMenuLosingActivationHidesTheWholeChain) {
  TVTBMenuItem& Files = AddItem(Root(), u"Files");
  AddItem(Files, u"Recent");
  int Closed = 0;
  Window->OnDeActivateHide = [&Closed](TPersistent*) { ++Closed; };
  ShowAt();
  InputMouseMove(Panel(), MiddleOf(Files.FBoundRect));
  PumpPopups();
  TVTBPopupWindow* Sub = Panel().ItemPopup();
  ASSERT_TRUE(Sub && Sub->Visible());
  SetActiveWindow(Form->Handle());
  PumpPopupsUntil([&] { return !Window->Visible(); });
  EXPECT_FALSE(Sub->Visible());
  EXPECT_FALSE(Window->Visible());
  EXPECT_EQ(Closed, 1);
  EXPECT_EQ(Panel().HotItem(), -1);
}

TEST_F(PopupPanelTest, OnlyTheBottomRightCornerAnswersTheHitTest) {
  AddItem(Root(), u"First");
  ShowAt();
  const int W = Window->Width(), H = Window->Height();
  const struct {
    TPoint P;
    LRESULT Hit;
  } cases[] = {{{W - 5, H - 5}, HTBOTTOMRIGHT}, {{W - 9, H - 9}, HTBOTTOMRIGHT}, {{W - 10, H - 5}, HTNOWHERE},
               {{W - 5, H - 10}, HTNOWHERE},   {{5, 5}, HTNOWHERE}};
  for (const auto& c : cases) {
    const TPoint S = Window->ClientToScreen(c.P);
    EXPECT_EQ(SendMessage(Window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(S.X, S.Y)), c.Hit) << c.P.X << "," << c.P.Y;
  }
}

// A white square of Size with a green one inside, 4 pixels in from its edges.
std::unique_ptr<TBitmap> GreenSquare(int Size) {
  auto Bitmap = std::make_unique<TBitmap>(Size, Size);
  Bitmap->Canvas()->Brush()->SetColor(clWhite);
  Bitmap->Canvas()->FillRect(TRect(0, 0, Size, Size));
  Bitmap->Canvas()->Brush()->SetColor(clGreen);
  Bitmap->Canvas()->FillRect(TRect(4, 4, Size - 4, Size - 4));
  return Bitmap;
}

TEST_F(PopupPanelTest, ImagesFittingTheImageBarAreCentredAndLargerOnesStretched) {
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
  TVadToolBarButton& New = Button(u"btnNew");
  TVadGlowButton Glow(Form.get());
  Panel().SetShowIconBar(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TImageList Images(nullptr);
    Images.SetSize(c.ListSize ? c.ListSize : 16, c.ListSize ? c.ListSize : 16);
    if (c.ListSize) Images.Add(GreenSquare(c.ListSize).get(), nullptr);
    // A toolbar button draws from its toolbar's list, a glow button from its own.
    Bar->SetImages(c.ListSize && !c.Glow ? &Images : nullptr);
    New.SetImageIndex(c.ListSize && !c.Glow ? 0 : -1);
    New.SetGlyph(c.GlyphSize ? GreenSquare(c.GlyphSize).get() : std::make_unique<TBitmap>().get());
    Glow.SetImages(&Images);
    Glow.SetImageIndex(0);
    Root().Clear();
    AddItem(Root(), u"New").Objects = c.Glow ? static_cast<TControl*>(&Glow) : &New;
    ShowAt();
    ASSERT_TRUE(Panel().ShowImageBar());
    auto Picture = RenderToPicture(*Window, "popup-panel-image.png");
    // The bar runs from x 2 to 22 over the row from y 2 to 26.
    EXPECT_EQ(PixelAt(*Picture, 12, 14), clGreen);
    EXPECT_EQ(PixelAt(*Picture, 5, 14) == clGreen, c.GreenNearTheBarsEdge);
    Window->Hide();
    Bar->SetImages(nullptr);
    Glow.SetImages(nullptr);
  }
}

}  // namespace
