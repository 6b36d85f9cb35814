// The toolbar container: its margins and the children kept inside them, the
// toolbar it links its toolbar controls and glow buttons to, the styler
// passed on to its buttons, and its frame painted over what lies behind it.
#include <gtest/gtest.h>

#include <optional>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/Messages.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

// A control that remembers the named style it was given.
class TStyleRecorder : public TGraphicControl, public IVadStyle {
 public:
  explicit TStyleRecorder(TComponent* owner) : TGraphicControl(owner) {}
  void SetComponentStyle(TVadStyle style) override { Style = style; }
  // Empty until a style is handed over, which lets a test tell "no style was passed on" from
  // "tsCustom was passed on".
  std::optional<TVadStyle> Style;
};

class ToolBarContainerTest : public testing::Test {
 protected:
  // Bar and Container are siblings on the form and are not linked here; a test that needs the link
  // calls SetVadToolBar itself, so the unlinked state can be checked too.
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 200);
    Bar.SetParent(&Form);
    Bar.SetAutoSize(false);
    Container.SetParent(&Form);
    Container.SetBounds(10, 10, 200, 70);
  }
  // The parent is set before the bounds, so the bounds are already in the container's coordinates
  // and subject to its margins. The child's owner is whatever the caller gave its constructor.
  TControl& AddChild(TControl* child, TRect bounds) {
    child->SetParent(&Container);
    child->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return *child;
  }

  // Form must stay declared before the two references, because their initialisers pass its address
  // as the owner. As their owner it also frees both components, so the fixture deletes neither.
  TForm Form{nullptr};
  TVadToolBar& Bar = *new TVadToolBar(&Form);
  TVadToolBarContainer& Container = *new TVadToolBarContainer(&Form);
};

TEST_F(ToolBarContainerTest, MarginsOutsideZeroToFourteenAreIgnored) {
  struct Case {
    int Set;
    int Expected;
  };
  // Starting from 3 tells a refused value from a clamped one: after 15 or -1 the margin is still
  // 3, not 14 or 0. Both limits, 14 and 0, are accepted.
  Container.SetMargins(3);
  for (const Case& c : {Case{15, 3}, Case{-1, 3}, Case{14, 14}, Case{0, 0}}) {
    Container.SetMargins(c.Set);
    EXPECT_EQ(Container.Margins(), c.Expected) << c.Set;
  }
}

TEST_F(ToolBarContainerTest, ChildrenAreMovedInsideTheMarginsButNeverResized) {
  struct Case {
    int Margins;
    TRect Placed;
    TPoint Expected;
  };
  // The container is 200 x 70 and each child 20 x 20. With a margin of 5 the furthest position is
  // 200 - 5 - 20 = 175 across and 70 - 5 - 20 = 45 down, which is where the child placed at 190,
  // 60 ends up.
  const Case cases[] = {
      {5, {0, 0, 20, 20}, {5, 5}},         // above and left of the margins
      {5, {190, 60, 210, 80}, {175, 45}},  // beyond the right and bottom
      {5, {50, 30, 70, 50}, {50, 30}},     // inside: stays
      {0, {0, 0, 20, 20}, {0, 0}},         // no margin: touches the edges
  };
  for (const Case& c : cases) {
    // The margin is taken back to 0 before the child is placed, so raising it afterwards is what
    // moves the child. Otherwise the margin left by the previous case would already act while the
    // child is being placed.
    Container.SetMargins(0);
    TControl& child = AddChild(new TStyleRecorder(&Form), c.Placed);
    Container.SetMargins(c.Margins);
    EXPECT_EQ(child.Left(), c.Expected.X) << c.Placed.Left;
    EXPECT_EQ(child.Top(), c.Expected.Y) << c.Placed.Left;
    EXPECT_EQ(child.Width(), 20);
    EXPECT_EQ(child.Height(), 20);
    // Frees the child before its owner does, so the next case starts with an empty container.
    delete &child;
  }
}

TEST_F(ToolBarContainerTest, ToolBarControlsAreLinkedToTheToolBarButStayInTheContainer) {
  auto* separator = new TVadToolBarSeparator(&Form);
  separator->SetParent(&Container);
  // The separator is already in the container when the link is made, so linking has to reach
  // existing children. It sets their toolbar without changing their parent.
  Container.SetVadToolBar(&Bar);
  EXPECT_EQ(separator->VadToolBar(), &Bar);
  EXPECT_EQ(separator->Parent(), &Container);
  Container.SetVadToolBar(nullptr);
  EXPECT_EQ(separator->VadToolBar(), nullptr);
  // A toolbar freed while linked leaves neither the container nor its controls pointing at it.
  auto* other = new TVadToolBar(&Form);
  Container.SetVadToolBar(other);
  delete other;
  EXPECT_EQ(Container.VadToolBar(), nullptr);
  EXPECT_EQ(separator->VadToolBar(), nullptr);
}

TEST_F(ToolBarContainerTest, GlowButtonsHandTheirKeysToTheToolBarOnceThereIsOne) {
  // Zero stands for "no key arrived". It is set again before each call, so a key left from an
  // earlier call cannot satisfy a check.
  WORD received = 0;
  Bar.OnKeyDown = [&received](TPersistent*, WORD& key, TShiftState) { received = key; };
  auto* before = new TVadGlowButton(&Form);
  before->SetParent(&Container);
  EXPECT_FALSE(before->OnInternalKeyDown);
  Container.SetVadToolBar(&Bar);
  auto* after = new TVadGlowButton(&Form);
  after->SetParent(&Container);
  // One button was in the container before the toolbar was linked and the other joined afterwards;
  // both orders must end with a handler that leads to Bar's OnKeyDown.
  for (TVadGlowButton* button : {before, after}) {
    ASSERT_TRUE(button->OnInternalKeyDown);
    received = 0;
    WORD key = VK_RIGHT;
    button->OnInternalKeyDown(button, key, TShiftState{});
    EXPECT_EQ(received, VK_RIGHT);
  }
  // A button moved out of the container no longer reaches its toolbar.
  before->SetParent(&Form);
  received = 0;
  WORD key = VK_RIGHT;
  before->OnInternalKeyDown(before, key, TShiftState{});
  EXPECT_EQ(received, 0);
}

TEST_F(ToolBarContainerTest, TheStylersNamedStyleReachesStyledChildrenUnlessItIsCustom) {
  auto& recorder = static_cast<TStyleRecorder&>(AddChild(new TStyleRecorder(&Form), {5, 5, 25, 25}));
  struct Case {
    bool Office;
    TToolBarStyle Preset;
    std::optional<TVadStyle> Expected;
  };
  const Case cases[] = {
      {true, bsOffice2007Luna, tsOffice2007Luna},
      {true, bsCustom, std::nullopt},
      {false, bsCustom, std::nullopt},  // a styler without named styles
  };
  auto& office = *new TVadToolBarOfficeStyler(&Form);
  auto& plain = *new TCustomVadToolBarStyler(&Form);
  Container.SetVadToolBar(&Bar);
  for (const Case& c : cases) {
    // Clears what the previous case recorded. Without this the Luna style from the first case
    // would still be there when the next two expect nothing.
    recorder.Style.reset();
    if (c.Office) office.SetStyle(c.Preset);
    // The container is given no styler of its own; it finds the one to apply through the toolbar
    // it is linked to.
    Bar.SetToolBarStyler(c.Office ? static_cast<TCustomVadToolBarStyler*>(&office) : &plain);
    Container.ApplyStylerToButtons();
    EXPECT_EQ(recorder.Style, c.Expected) << c.Office << int(c.Preset);
  }
}

TEST_F(ToolBarContainerTest, GlowButtonsTakeTheStylersGlowAppearance) {
  auto& glow = static_cast<TVadGlowButton&>(AddChild(new TVadGlowButton(&Form), {5, 5, 45, 29}));
  auto& styler = *new TCustomVadToolBarStyler(&Form);
  styler.GlowButtonAppearance()->SetColor(TColor(0x123456));
  Bar.SetToolBarStyler(&styler);
  // This first call is made while the container has no toolbar. Bar already has the styler, so an
  // unchanged button shows that the link is what counts, and the same call after linking takes the
  // colour over.
  Container.ApplyStylerToButtons();
  EXPECT_NE(glow.Appearance()->Color(), TColor(0x123456)) << "nothing to take without a toolbar";
  Container.SetVadToolBar(&Bar);
  Container.ApplyStylerToButtons();
  EXPECT_EQ(glow.Appearance()->Color(), TColor(0x123456));
}

TEST_F(ToolBarContainerTest, TheFrameTakesTheStylersLineWhileParentStylerHolds) {
  auto& styler = *new TCustomVadToolBarStyler(&Form);
  styler.ContainerAppearance()->SetLineColor(TColor(0x0000FF));
  styler.ContainerAppearance()->SetLine3D(false);
  // Only the container's own line colour is set. Its Line3D stays at the default, which is why the
  // cases that fall back on the container's own values expect true.
  Container.SetLineColor(TColor(0x00FF00));
  Bar.SetToolBarStyler(&styler);
  struct Case {
    bool Linked;
    bool ParentStyler;
    TColor Line;
    bool Line3D;
  };
  // The styler's line is used only when both conditions hold. Linked without ParentStyler, or
  // ParentStyler without a toolbar, each leave the container's own 0x00FF00 and 3D line in force.
  for (const Case& c :
       {Case{true, true, 0x0000FF, false}, Case{true, false, 0x00FF00, true}, Case{false, true, 0x00FF00, true}}) {
    Container.SetVadToolBar(c.Linked ? &Bar : nullptr);
    Container.SetParentStyler(c.ParentStyler);
    EXPECT_EQ(Container.EffectiveLineColor(), c.Line) << c.Linked << c.ParentStyler;
    EXPECT_EQ(Container.EffectiveLine3D(), c.Line3D) << c.Linked << c.ParentStyler;
  }
}

TEST(ToolBarContainerLoading, AContainerReadIntoAToolBarBelongsToIt) {
  // The reader creates objects from the class names in the text, so the toolbar, glow button and
  // container classes have to be registered before the form is read.
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
  RegisterRibbonClasses();
  auto form = toolbar_tests::ShowTextForm(
      u"object Form1: TForm\n"
      u"  Width = 500\n"
      u"  Height = 200\n"
      u"  object Bar: TVadToolBar\n"
      u"    AutoSize = False\n"
      u"    Width = 300\n"
      u"    Height = 90\n"
      u"    object Group: TVadToolBarContainer\n"
      u"      Left = 4\n"
      u"      Top = 4\n"
      u"      Width = 200\n"
      u"      Height = 70\n"
      u"      Caption = 'Font'\n"
      u"      Margins = 4\n"
      u"      object Bold: TVadGlowButton\n"
      u"        Left = 10\n"
      u"        Top = 20\n"
      u"        Width = 30\n"
      u"        Height = 24\n"
      u"      end\n"
      u"    end\n"
      u"  end\n"
      u"end\n");
  auto* bar = static_cast<TVadToolBar*>(form->FindComponent(u"Bar"));
  auto* group = static_cast<TVadToolBarContainer*>(form->FindComponent(u"Group"));
  auto* bold = static_cast<TVadGlowButton*>(form->FindComponent(u"Bold"));
  // Stops the test if a component was not found, since the checks below dereference all three
  // pointers.
  ASSERT_TRUE(bar && group && bold);
  // The text has no property naming the toolbar; nesting Group inside Bar is enough to link them.
  // The button's key handler below follows from that same link, without a call to SetVadToolBar.
  EXPECT_EQ(group->VadToolBar(), bar);
  EXPECT_EQ(group->Caption(), u"Font");
  EXPECT_EQ(group->Margins(), 4);
  EXPECT_TRUE(bold->OnInternalKeyDown);
}

}  // namespace
