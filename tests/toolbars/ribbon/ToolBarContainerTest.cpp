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
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadToolBarContainer.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

// A control that remembers the named style it was given.
class TStyleRecorder : public TGraphicControl, public IVadStyle {
 public:
  explicit TStyleRecorder(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void SetComponentStyle(TVadStyle AStyle) override { Style = AStyle; }
  std::optional<TVadStyle> Style;
};

class ToolBarContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 200);
    Bar.SetParent(&Form);
    Bar.SetAutoSize(false);
    Container.SetParent(&Form);
    Container.SetBounds(10, 10, 200, 70);
  }
  TControl& AddChild(TControl* Child, TRect Bounds) {
    Child->SetParent(&Container);
    Child->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    return *Child;
  }

  TForm Form{nullptr};
  TVadToolBar& Bar = *new TVadToolBar(&Form);
  TVadToolBarContainer& Container = *new TVadToolBarContainer(&Form);
};

TEST_F(ToolBarContainerTest, MarginsOutsideZeroToFourteenAreIgnored) {
  struct Case {
    int Set;
    int Expected;
  };
  Container.SetMargins(3);
  for (const Case& C : {Case{15, 3}, Case{-1, 3}, Case{14, 14}, Case{0, 0}}) {
    Container.SetMargins(C.Set);
    EXPECT_EQ(Container.Margins(), C.Expected) << C.Set;
  }
}

TEST_F(ToolBarContainerTest, ChildrenAreMovedInsideTheMarginsButNeverResized) {
  struct Case {
    int Margins;
    TRect Placed;
    TPoint Expected;
  };
  const Case Cases[] = {
      {5, {0, 0, 20, 20}, {5, 5}},         // above and left of the margins
      {5, {190, 60, 210, 80}, {175, 45}},  // beyond the right and bottom
      {5, {50, 30, 70, 50}, {50, 30}},     // inside: stays
      {0, {0, 0, 20, 20}, {0, 0}},         // no margin: touches the edges
  };
  for (const Case& C : Cases) {
    Container.SetMargins(0);
    TControl& Child = AddChild(new TStyleRecorder(&Form), C.Placed);
    Container.SetMargins(C.Margins);
    EXPECT_EQ(Child.Left(), C.Expected.X) << C.Placed.Left;
    EXPECT_EQ(Child.Top(), C.Expected.Y) << C.Placed.Left;
    EXPECT_EQ(Child.Width(), 20);
    EXPECT_EQ(Child.Height(), 20);
    delete &Child;
  }
}

TEST_F(ToolBarContainerTest, ToolBarControlsAreLinkedToTheToolBarButStayInTheContainer) {
  auto* Separator = new TVadToolBarSeparator(&Form);
  Separator->SetParent(&Container);
  Container.SetVadToolBar(&Bar);
  EXPECT_EQ(Separator->VadToolBar(), &Bar);
  EXPECT_EQ(Separator->Parent(), &Container);
  Container.SetVadToolBar(nullptr);
  EXPECT_EQ(Separator->VadToolBar(), nullptr);
  // A toolbar freed while linked leaves neither the container nor its controls pointing at it.
  auto* Other = new TVadToolBar(&Form);
  Container.SetVadToolBar(Other);
  delete Other;
  EXPECT_EQ(Container.VadToolBar(), nullptr);
  EXPECT_EQ(Separator->VadToolBar(), nullptr);
}

TEST_F(ToolBarContainerTest, GlowButtonsHandTheirKeysToTheToolBarOnceThereIsOne) {
  WORD Received = 0;
  Bar.OnKeyDown = [&Received](TPersistent*, WORD& Key, TShiftState) { Received = Key; };
  auto* Before = new TVadGlowButton(&Form);
  Before->SetParent(&Container);
  EXPECT_FALSE(Before->OnInternalKeyDown);
  Container.SetVadToolBar(&Bar);
  auto* After = new TVadGlowButton(&Form);
  After->SetParent(&Container);
  for (TVadGlowButton* Button : {Before, After}) {
    ASSERT_TRUE(Button->OnInternalKeyDown);
    Received = 0;
    WORD Key = VK_RIGHT;
    Button->OnInternalKeyDown(Button, Key, TShiftState{});
    EXPECT_EQ(Received, VK_RIGHT);
  }
  // A button moved out of the container no longer reaches its toolbar.
  Before->SetParent(&Form);
  Received = 0;
  WORD Key = VK_RIGHT;
  Before->OnInternalKeyDown(Before, Key, TShiftState{});
  EXPECT_EQ(Received, 0);
}

TEST_F(ToolBarContainerTest, TheStylersNamedStyleReachesStyledChildrenUnlessItIsCustom) {
  auto& Recorder = static_cast<TStyleRecorder&>(AddChild(new TStyleRecorder(&Form), {5, 5, 25, 25}));
  struct Case {
    bool Office;
    TToolBarStyle Preset;
    std::optional<TVadStyle> Expected;
  };
  const Case Cases[] = {
      {true, bsOffice2007Luna, tsOffice2007Luna},
      {true, bsCustom, std::nullopt},
      {false, bsCustom, std::nullopt},  // a styler without named styles
  };
  auto& Office = *new TVadToolBarOfficeStyler(&Form);
  auto& Plain = *new TCustomVadToolBarStyler(&Form);
  Container.SetVadToolBar(&Bar);
  for (const Case& C : Cases) {
    Recorder.Style.reset();
    if (C.Office) Office.SetStyle(C.Preset);
    Bar.SetToolBarStyler(C.Office ? static_cast<TCustomVadToolBarStyler*>(&Office) : &Plain);
    Container.ApplyStylerToButtons();
    EXPECT_EQ(Recorder.Style, C.Expected) << C.Office << int(C.Preset);
  }
}

TEST_F(ToolBarContainerTest, GlowButtonsTakeTheStylersGlowAppearance) {
  auto& Glow = static_cast<TVadGlowButton&>(AddChild(new TVadGlowButton(&Form), {5, 5, 45, 29}));
  auto& Styler = *new TCustomVadToolBarStyler(&Form);
  Styler.GlowButtonAppearance()->SetColor(TColor(0x123456));
  Bar.SetToolBarStyler(&Styler);
  Container.ApplyStylerToButtons();
  EXPECT_NE(Glow.Appearance()->Color(), TColor(0x123456)) << "nothing to take without a toolbar";
  Container.SetVadToolBar(&Bar);
  Container.ApplyStylerToButtons();
  EXPECT_EQ(Glow.Appearance()->Color(), TColor(0x123456));
}

TEST_F(ToolBarContainerTest, TheFrameTakesTheStylersLineWhileParentStylerHolds) {
  auto& Styler = *new TCustomVadToolBarStyler(&Form);
  Styler.ContainerAppearance()->SetLineColor(TColor(0x0000FF));
  Styler.ContainerAppearance()->SetLine3D(false);
  Container.SetLineColor(TColor(0x00FF00));
  Bar.SetToolBarStyler(&Styler);
  struct Case {
    bool Linked;
    bool ParentStyler;
    TColor Line;
    bool Line3D;
  };
  for (const Case& C : {Case{true, true, 0x0000FF, false}, Case{true, false, 0x00FF00, true},
                        Case{false, true, 0x00FF00, true}}) {
    Container.SetVadToolBar(C.Linked ? &Bar : nullptr);
    Container.SetParentStyler(C.ParentStyler);
    EXPECT_EQ(Container.EffectiveLineColor(), C.Line) << C.Linked << C.ParentStyler;
    EXPECT_EQ(Container.EffectiveLine3D(), C.Line3D) << C.Linked << C.ParentStyler;
  }
}

TEST(ToolBarContainerLoading, AContainerReadIntoAToolBarBelongsToIt) {
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
  RegisterRibbonClasses();
  auto Form = toolbar_tests::ShowTextForm(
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
  auto* Bar = static_cast<TVadToolBar*>(Form->FindComponent(u"Bar"));
  auto* Group = static_cast<TVadToolBarContainer*>(Form->FindComponent(u"Group"));
  auto* Bold = static_cast<TVadGlowButton*>(Form->FindComponent(u"Bold"));
  ASSERT_TRUE(Bar && Group && Bold);
  EXPECT_EQ(Group->VadToolBar(), Bar);
  EXPECT_EQ(Group->Caption(), u"Font");
  EXPECT_EQ(Group->Margins(), 4);
  EXPECT_TRUE(Bold->OnInternalKeyDown);
}

}  // namespace
