// A ribbon toolbar giving up width: its auto-sized glow buttons stepping
// through their size states, and the whole toolbar collapsing into one
// compact button whose controls move into a clone and come back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/win/Messages.h"
#include "tests/toolbars/compact/CompactHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::TTestRibbonPage;

namespace toolbar_tests {

void RegisterCompactTestClasses() {
  RegisterClasses<TTestRibbonPage>();
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
}

}  // namespace toolbar_tests

KES_PUBLISHED_CPP(TTestRibbonPage) {}

namespace {

// One control of a step case: a glow button in a size state (with its lowest
// and highest state and auto size), or a separator.
struct TStepControl {
  TButtonSizeState State = bsLarge;
  TButtonSizeState Min = bsGlyph;
  TButtonSizeState Max = bsLarge;
  bool AutoSize = true;
  bool Separator = false;
};

constexpr TStepControl L{bsLarge}, Lb{bsLabel}, G{bsGlyph};
constexpr TStepControl LabelAtLeast{bsLabel, bsLabel};
constexpr TStepControl LargeAtMost{bsLarge, bsGlyph, bsLarge};
constexpr TStepControl LabelAtMost{bsLabel, bsGlyph, bsLabel};
constexpr TStepControl FixedLarge{bsLarge, bsGlyph, bsLarge, false};
constexpr TStepControl Sep{bsLarge, bsGlyph, bsLarge, true, true};

struct TStepCase {
  const char* Name;
  std::vector<TStepControl> Controls;
  bool Shrink;
  int Level;  // -1: no step
  std::vector<TButtonSizeState> After;  // separators keep bsLarge in this list
};

const TStepCase kStepCases[] = {
    {"three large become one labelled column", {L, L, L}, true, 1, {bsLabel, bsLabel, bsLabel}},
    {"four large: the last three step", {L, L, L, L}, true, 1, {bsLarge, bsLabel, bsLabel, bsLabel}},
    {"a lone large button at the end is passed over", {L, L, Sep, L}, true, 1, {bsLabel, bsLabel, bsLarge, bsLarge}},
    {"a labelled column becomes image-only", {Lb, Lb, Lb}, true, 0, {bsGlyph, bsGlyph, bsGlyph}},
    {"labels held at their lowest state stay", {LabelAtLeast, LabelAtLeast}, true, -1, {bsLabel, bsLabel}},
    {"buttons that do not size themselves stay", {FixedLarge, FixedLarge}, true, -1, {bsLarge, bsLarge}},
    {"an image-only column gets its labels back", {G, G, G}, false, 1, {bsLabel, bsLabel, bsLabel}},
    {"a labelled column grows to large buttons", {Lb, Lb, Lb}, false, 2, {bsLarge, bsLarge, bsLarge}},
    {"labels held at their highest state stay", {LabelAtMost, LabelAtMost}, false, -1, {bsLabel, bsLabel}},
    {"large buttons cannot grow", {LargeAtMost, L}, false, -1, {bsLarge, bsLarge}},
};

class CompactStepTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TTestRibbonPage& Page = *new TTestRibbonPage(&Form);
  TVadToolBar& ToolBar = *new TVadToolBar(&Form);
  std::vector<TControl*> Controls;

  void SetUp() override {
    Form.SetBounds(0, 0, 700, 200);
    Page.SetParent(&Form);
    Page.SetBounds(0, 0, 700, 120);
    ToolBar.SetParent(&Page);
  }
  void AddControls(const std::vector<TStepControl>& Specs) {
    static const char16_t* const Captions[] = {u"Paste", u"Format Painter", u"Cut", u"Copy"};
    for (size_t I = 0; I < Specs.size(); ++I) {
      const TStepControl& S = Specs[I];
      if (S.Separator) {
        Controls.push_back(new TVadToolBarSeparator(&Form));
      } else {
        auto* B = new TVadGlowButton(&Form);
        B->SetCaption(Captions[I % 4]);
        B->SetAutoSize(S.AutoSize);
        B->SetMinButtonSizeState(S.Min);
        B->SetButtonSizeState(S.State);
        B->SetMaxButtonSizeState(S.Max);
        B->SetButtonSizeState(S.State);
        int W = 0, H = 0;
        B->GetSizeForState(S.State, W, H);
        B->SetBounds(0, 0, W, H);
        Controls.push_back(B);
      }
      ToolBar.AddToolBarControl(Controls.back());
      Controls.back()->SetParent(&ToolBar);
    }
    ToolBar.PositionControls(true);
  }
  std::vector<TButtonSizeState> States() const {
    std::vector<TButtonSizeState> Result;
    for (TControl* C : Controls) {
      auto* B = dynamic_cast<TVadGlowButton*>(C);
      Result.push_back(B ? B->ButtonSizeState() : bsLarge);
    }
    return Result;
  }
};

TEST_F(CompactStepTest, StepsAsMeasuredAndApplied) {
  for (const TStepCase& Case : kStepCases) {
    SCOPED_TRACE(Case.Name);
    for (TControl* C : Controls) delete C;
    Controls.clear();
    AddControls(Case.Controls);
    const int Before = ToolBar.Width();
    int MeasuredLevel = -1, Level = -1;
    const int Measured = Case.Shrink ? ToolBar.MeasureShrinkStep(MeasuredLevel) : ToolBar.MeasureGrowStep(MeasuredLevel);
    std::vector<TButtonSizeState> Unchanged;
    for (const TStepControl& S : Case.Controls) Unchanged.push_back(S.State);
    EXPECT_EQ(States(), Unchanged) << "measuring changed a button";
    const int Result = Case.Shrink ? ToolBar.ShrinkStep(true, Level) : ToolBar.GrowStep(true, Level);
    EXPECT_EQ(States(), Case.After);
    EXPECT_EQ(Result, Measured);
    if (Case.Level < 0) {
      EXPECT_EQ(Result, 0);
      EXPECT_EQ(ToolBar.Width(), Before);
      continue;
    }
    EXPECT_EQ(Level, Case.Level);
    EXPECT_EQ(MeasuredLevel, Case.Level);
    EXPECT_GT(Result, 0);
    // What the step frees or costs is what the toolbar's width changes by.
    EXPECT_EQ(ToolBar.Width(), Case.Shrink ? Before - Result : Before + Result);
  }
}

TEST_F(CompactStepTest, ThreeLargeButtonsShareOneColumnAfterTheStep) {
  AddControls({L, L, L});
  int Level = 0;
  ToolBar.ShrinkStep(true, Level);
  EXPECT_EQ(Controls[0]->Left(), Controls[1]->Left());
  EXPECT_EQ(Controls[1]->Left(), Controls[2]->Left());
  EXPECT_LT(Controls[0]->Top(), Controls[1]->Top());
  EXPECT_LT(Controls[1]->Top(), Controls[2]->Top());
}

TEST_F(CompactStepTest, SmallestAndLargestRoundTrip) {
  AddControls({L, L, L, Sep, L, L});
  const int Full = ToolBar.Width();
  ToolBar.ShrinkToSmallest();
  EXPECT_EQ(States(), (std::vector<TButtonSizeState>{bsGlyph, bsGlyph, bsGlyph, bsLarge, bsGlyph, bsGlyph}));
  EXPECT_LT(ToolBar.Width(), Full);
  ToolBar.GrowToLargest();
  EXPECT_EQ(States(), (std::vector<TButtonSizeState>{bsLarge, bsLarge, bsLarge, bsLarge, bsLarge, bsLarge}));
  EXPECT_EQ(ToolBar.Width(), Full);
}

TEST_F(CompactStepTest, NoStepsWithoutAutoSizeOrOffAPage) {
  AddControls({L, L, L});
  auto Steps = [this] {
    int Level = 0;
    return ToolBar.ShrinkStep(false, Level) + ToolBar.GrowStep(false, Level) + ToolBar.ShrinkStep(true, Level) +
           ToolBar.GrowStep(true, Level);
  };
  ToolBar.SetAutoSize(false);
  EXPECT_EQ(Steps(), 0);
  ToolBar.SetAutoSize(true);
  ToolBar.SetParent(&Form);
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(States(), (std::vector<TButtonSizeState>{bsLarge, bsLarge, bsLarge}));
}

TEST_F(CompactStepTest, LargeButtonsTakeTheHeightBelowTheCaption) {
  AddControls({L, Lb});
  struct {
    TControl* Button;
    int Expected;
  } const Cases[] = {{Controls[0], ToolBar.Height() - (ToolBar.CaptionHeight() + 5)}, {Controls[1], 40}};
  for (const auto& Case : Cases) {
    int W = 10, H = 40;
    ToolBar.GetLargeButtonHeight(Case.Button, W, H);
    EXPECT_EQ(H, Case.Expected);
    EXPECT_EQ(W, 10);
  }
}

// ---- compact mode on a page read from its text form ----

const char16_t* const kPageForm = uR"(object PageForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 500
  ClientHeight = 160
  object Page: TTestRibbonPage
    Left = 0
    Top = 0
    Width = 500
    Height = 120
    object Clipboard: TVadToolBar
      Left = 4
      Top = 2
      Width = 200
      Height = 92
      ShowCaption = True
      Caption = 'Clipboard'
      object Paste: TVadGlowButton
        Left = 2
        Top = 2
        Width = 60
        Height = 70
        Caption = 'Paste'
        Layout = blGlyphTop
      end
      object Cut: TVadGlowButton
        Left = 62
        Top = 2
        Width = 60
        Height = 22
        Caption = 'Cut'
        Style = bsCheck
        Down = True
      end
      object Copy: TVadGlowButton
        Left = 122
        Top = 2
        Width = 60
        Height = 22
        Caption = 'Copy'
        Style = bsCheck
      end
    end
  end
  object Loose: TVadToolBar
    Left = 0
    Top = 124
    Width = 100
    Height = 26
  end
end
)";

class CompactModeTest : public testing::Test {
 protected:
  void SetUp() override {
    toolbar_tests::RegisterCompactTestClasses();
    Form = toolbar_tests::ShowTextForm(kPageForm);
    Page = static_cast<TTestRibbonPage*>(Form->FindComponent(u"Page"));
    ToolBar = static_cast<TVadToolBar*>(Form->FindComponent(u"Clipboard"));
  }
  TControl* Named(const char16_t* Name) const { return static_cast<TControl*>(Form->FindComponent(Name)); }
  std::vector<String> ControlNames(const TVadCustomToolBar& Bar) const {
    std::vector<String> Names;
    for (int I = 0; I < Bar.ToolBarControlCount(); ++I) Names.push_back(Bar.GetToolBarControls(I)->Name());
    return Names;
  }

  std::unique_ptr<TForm> Form;
  TTestRibbonPage* Page = nullptr;
  TVadToolBar* ToolBar = nullptr;
};

TEST_F(CompactModeTest, CompactOnlyOnARibbonPage) {
  auto& Loose = *static_cast<TVadToolBar*>(Named(u"Loose"));
  Loose.SetCompact(true);
  EXPECT_FALSE(Loose.IsCompact());
  EXPECT_EQ(Loose.CompactWindow(), nullptr);
  EXPECT_EQ(Loose.GetCompactWidth(), Loose.Width());
}

TEST_F(CompactModeTest, CompactMovesTheControlsIntoANamedClone) {
  const std::vector<String> Order = ControlNames(*ToolBar);
  ToolBar->SetCompact(true);
  ASSERT_TRUE(ToolBar->IsCompact());
  EXPECT_FALSE(ToolBar->CanAutoCompact());
  EXPECT_EQ(Page->Fitted, 1);
  TVadCustomToolBar* Clone = ToolBar->SelfClone();
  ASSERT_NE(Clone, nullptr);
  EXPECT_EQ(Clone->Name(), u"Clipboard_SelfClone");
  EXPECT_EQ(ToolBar->CompactWindow()->Name(), u"Clipboard_CompactWindow");
  EXPECT_EQ(Clone->SelfClone(), ToolBar);
  EXPECT_EQ(Clone->Parent(), ToolBar->CompactWindow());
  EXPECT_EQ(ControlNames(*Clone), Order);
  EXPECT_EQ(Clone->CtrlVisList(), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(Clone->ShowCaption());
  EXPECT_FALSE(ToolBar->ShowCaption());
  EXPECT_EQ(Clone->Text(), u"Clipboard");
  EXPECT_EQ(Named(u"Cut")->Left(), 62);
  EXPECT_TRUE(static_cast<TVadGlowButton*>(Named(u"Cut"))->Down());
  // Without a compact caption the toolbar is as narrow as it gets.
  EXPECT_EQ(ToolBar->Width(), 45);
  TVadGlowButton* Button = ToolBar->CompactButton();
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Button->Parent(), ToolBar);
  EXPECT_TRUE(Button->DropDownButton());
  EXPECT_EQ(Button->DropDownPosition(), dpBottom);
  EXPECT_EQ(Button->Style(), bsCheck);
  EXPECT_EQ(Button->Layout(), blGlyphTop);
  EXPECT_EQ(Button->Height(), ToolBar->Height());
  // The compact toolbar no longer lays itself out.
  EXPECT_FALSE(ToolBar->AutoPositionControls());
  EXPECT_FALSE(ToolBar->AutoSize());
}

TEST_F(CompactModeTest, TheCompactButtonShowsTheCompactImage) {
  TCustomImageList Images(Form.get());
  ToolBar->SetImages(&Images);
  ToolBar->SetCompactImageIndex(2);
  ToolBar->SetCompact(true);
  TVadGlowButton& Button = *ToolBar->CompactButton();
  EXPECT_EQ(Button.Images(), &Images);
  EXPECT_EQ(Button.ImageIndex(), 2);
  ToolBar->SetCompactImageIndex(4);
  EXPECT_EQ(Button.ImageIndex(), 4);
  ToolBar->SetCompactImageIndex(-1);
  EXPECT_EQ(Button.ImageIndex(), -1);
}

TEST_F(CompactModeTest, CompactCaptionWidensTheToolBar) {
  ToolBar->SetCompactCaption(u"Clipboard and pasting");
  ToolBar->SetCompact(true);
  TVadGlowButton* Button = ToolBar->CompactButton();
  EXPECT_EQ(Button->Caption(), u"Clipboard and pasting");
  int W = 0, H = 0;
  Button->GetSizeForState(bsLarge, W, H);
  ASSERT_GT(W, 45);
  EXPECT_EQ(ToolBar->GetCompactWidth(), W);
  EXPECT_EQ(ToolBar->Width(), W);
  ToolBar->SetCompactCaption(u"Clip");
  EXPECT_EQ(Button->Caption(), u"Clip");
}

TEST_F(CompactModeTest, ExpandingGivesEveryControlBack) {
  const std::vector<String> Order = ControlNames(*ToolBar);
  const bool AutoPosition = ToolBar->AutoPositionControls(), AutoSize = ToolBar->AutoSize();
  ToolBar->SetCompact(true);
  auto* Copy = static_cast<TVadGlowButton*>(Named(u"Copy"));
  Copy->SetDown(true);
  ToolBar->SetCompact(false);
  EXPECT_FALSE(ToolBar->IsCompact());
  EXPECT_TRUE(ToolBar->CanAutoCompact());
  EXPECT_EQ(Page->Fitted, 2);
  EXPECT_EQ(ControlNames(*ToolBar), Order);
  for (const char16_t* Name : {u"Paste", u"Cut", u"Copy"}) EXPECT_EQ(Named(Name)->Parent(), ToolBar);
  EXPECT_TRUE(static_cast<TVadGlowButton*>(Named(u"Cut"))->Down());
  EXPECT_TRUE(Copy->Down());
  EXPECT_FALSE(static_cast<TVadGlowButton*>(Named(u"Paste"))->Down());
  EXPECT_EQ(ToolBar->CompactButton(), nullptr);
  EXPECT_EQ(ToolBar->CompactWindow(), nullptr);
  EXPECT_EQ(ToolBar->SelfClone(), nullptr);
  EXPECT_EQ(Form->FindComponent(u"Clipboard_SelfClone"), nullptr);
  EXPECT_TRUE(ToolBar->ShowCaption());
  EXPECT_EQ(ToolBar->AutoPositionControls(), AutoPosition);
  EXPECT_EQ(ToolBar->AutoSize(), AutoSize);
  EXPECT_GT(ToolBar->Width(), 45);
}

TEST_F(CompactModeTest, ThePageLeavesAToolBarCompactedByHandAlone) {
  ToolBar->SetCompact(true);
  ToolBar->SetCompactState(false);
  EXPECT_TRUE(ToolBar->IsCompact());
  ToolBar->SetCompact(false);
  // The page's own switching: no fitting pass and CanAutoCompact stays.
  ToolBar->SetCompactState(true);
  EXPECT_TRUE(ToolBar->IsCompact());
  EXPECT_TRUE(ToolBar->CanAutoCompact());
  EXPECT_EQ(Page->Fitted, 2);
  ToolBar->SetCompactState(false);
  EXPECT_FALSE(ToolBar->IsCompact());
}

TEST_F(CompactModeTest, AnUnnamedToolBarGivesUnnamedWindowAndClone) {
  ToolBar->SetName(u"");
  ToolBar->SetCompact(true);
  ASSERT_TRUE(ToolBar->IsCompact());
  EXPECT_EQ(ToolBar->SelfClone()->Name(), u"");
  EXPECT_EQ(ToolBar->CompactWindow()->Name(), u"");
}

TEST_F(CompactModeTest, ExpandedWidthIsTheClonesAtItsSmallest) {
  std::vector<TVadGlowButton*> Buttons;
  for (const char16_t* Name : {u"Paste", u"Cut", u"Copy"}) {
    Buttons.push_back(static_cast<TVadGlowButton*>(Named(Name)));
    Buttons.back()->SetAutoSize(true);
  }
  ToolBar->SetCompact(true);
  const int Before = ToolBar->SelfClone()->Width();
  const int Expanded = ToolBar->GetExpandedWidth();
  EXPECT_LT(Expanded, Before);
  EXPECT_EQ(Expanded, ToolBar->SelfClone()->Width());
  for (TVadGlowButton* B : Buttons) EXPECT_EQ(B->ButtonSizeState(), bsGlyph);
  EXPECT_EQ(ToolBar->GetExpandedWidth(), Expanded);
}

TEST_F(CompactModeTest, TheCompactButtonTakesThePagersTones) {
  TGlowButtonAppearance Tones;
  Tones.SetColor(TColor(0x112233));
  Tones.SetColorHot(TColor(0x445566));
  Tones.SetBorderColorHot(TColor(0x778899));
  Tones.SetSystemFont(false);
  Tones.SetTextColor(TColor(0x0000AA));
  toolbar_tests::TTestPager Pager;
  Pager.Tones = &Tones;
  Page->Pager = &Pager;
  ToolBar->SetCompact(true);
  TVadGlowButton& Button = *ToolBar->CompactButton();
  const TGlowButtonAppearance& A = *Button.Appearance();
  EXPECT_EQ(A.Color(), TColor(0x112233));
  EXPECT_EQ(A.ColorHot(), TColor(0x445566));
  EXPECT_EQ(A.BorderColorHot(), TColor(0x778899));
  for (TColor None : {A.ColorMirrorTo(), A.ColorCheckedTo(), A.ColorMirrorChecked(), A.ColorMirrorCheckedTo()})
    EXPECT_EQ(None, clNone);
  EXPECT_FALSE(Button.Rounded());
  EXPECT_EQ(Button.Font()->Color(), TColor(0x0000AA));
}

TEST_F(CompactModeTest, AHiddenControlMakesThePageFitAgain) {
  std::vector<UINT> PageMessages;
  TWndMethod Saved = Page->WindowProc;
  Page->WindowProc = [&](TMessage& M) {
    if (M.Msg == WM_SIZE) PageMessages.push_back(M.Msg);
    Saved(M);
  };
  ToolBar->SetCompact(true);
  ToolBar->UpdateControlsVisibility();
  EXPECT_TRUE(PageMessages.empty()) << "the clone is not at its smallest yet";
  ToolBar->GetExpandedWidth();
  ToolBar->UpdateControlsVisibility();
  EXPECT_EQ(PageMessages.size(), 1u);
  Page->WindowProc = Saved;
}

const char16_t* const kStoredCompactForm = uR"(object StoredForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 400
  ClientHeight = 120
  object Page: TTestRibbonPage
    Left = 0
    Top = 0
    Width = 400
    Height = 110
    object Font1: TVadToolBar
      Left = 0
      Top = 0
      Width = 150
      Height = 92
      Compact = True
      CompactCaption = 'Font'
      object Bold: TVadGlowButton
        Left = 2
        Top = 2
        Width = 40
        Height = 22
        Caption = 'Bold'
      end
    end
  end
end
)";

TEST(CompactStored, AStoredCompactToolBarIsCompactOnceLoaded) {
  toolbar_tests::RegisterCompactTestClasses();
  auto Form = toolbar_tests::ShowTextForm(kStoredCompactForm);
  auto& Bar = *static_cast<TVadToolBar*>(Form->FindComponent(u"Font1"));
  EXPECT_TRUE(Bar.IsCompact());
  EXPECT_FALSE(Bar.CanAutoCompact());
  ASSERT_NE(Bar.SelfClone(), nullptr);
  EXPECT_EQ(static_cast<TControl*>(Form->FindComponent(u"Bold"))->Parent(), Bar.SelfClone());
  EXPECT_EQ(Bar.CompactButton()->Caption(), u"Font");
}

}  // namespace
