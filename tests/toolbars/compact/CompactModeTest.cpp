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

// Makes the page, toolbar and glow button classes known by name, so it has to run before a text
// form that mentions them is read. The page fixture calls it before each test and the stored form
// test calls it again, so registration is repeated within one process. The step tests construct
// their objects directly and do without it.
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
  // For a separator this must stay bsLarge: the step test compares it with States(), which reports
  // bsLarge for whatever is not a glow button.
  TButtonSizeState State = bsLarge;
  TButtonSizeState Min = bsGlyph;
  TButtonSizeState Max = bsLarge;
  // When false the button takes no part in steps, even with room left between Min and Max.
  bool AutoSize = true;
  // When true, AddControls creates a separator and ignores the size limits and AutoSize.
  bool Separator = false;
};

// These three leave Min and Max at their defaults, so they may move over the whole range from
// bsGlyph to bsLarge.
constexpr TStepControl L{bsLarge}, LB{bsLabel}, G{bsGlyph};
// Min equals State, so shrinking is blocked, while Max stays at bsLarge.
constexpr TStepControl kLabelAtLeast{bsLabel, bsLabel};
constexpr TStepControl kLargeAtMost{bsLarge, bsGlyph, bsLarge};
// Max equals State, so growing is blocked, while Min stays at bsGlyph.
constexpr TStepControl kLabelAtMost{bsLabel, bsGlyph, bsLabel};
constexpr TStepControl kFixedLarge{bsLarge, bsGlyph, bsLarge, false};
constexpr TStepControl kSeparator{bsLarge, bsGlyph, bsLarge, true, true};

// One row of the step table: the controls to start from, the direction, and the level and states
// expected after a single step.
struct TStepCase {
  const char* Name;
  std::vector<TStepControl> Controls;
  bool Shrink;
  // The level matches the size the buttons arrive at: 0 for image-only, 1 for labelled, 2 for
  // large. Shrinking large buttons and growing image-only ones therefore both give 1.
  int Level;                            // -1: no step
  // Needs one entry per control, separators included, because it is compared as a whole with
  // States().
  std::vector<TButtonSizeState> After;  // separators keep bsLarge in this list
};

// A step changes a group of neighbours, not the whole toolbar. Of four large buttons the last
// three become labels and the first stays large. In L, L, separator, L the last button has no
// neighbour on its side of the separator, so the step falls to the pair before it.
const TStepCase kStepCases[] = {
    {"three large become one labelled column", {L, L, L}, true, 1, {bsLabel, bsLabel, bsLabel}},
    {"four large: the last three step", {L, L, L, L}, true, 1, {bsLarge, bsLabel, bsLabel, bsLabel}},
    {"a lone large button at the end is passed over",
     {L, L, kSeparator, L},
     true,
     1,
     {bsLabel, bsLabel, bsLarge, bsLarge}},
    {"a labelled column becomes image-only", {LB, LB, LB}, true, 0, {bsGlyph, bsGlyph, bsGlyph}},
    {"labels held at their lowest state stay", {kLabelAtLeast, kLabelAtLeast}, true, -1, {bsLabel, bsLabel}},
    {"buttons that do not size themselves stay", {kFixedLarge, kFixedLarge}, true, -1, {bsLarge, bsLarge}},
    {"an image-only column gets its labels back", {G, G, G}, false, 1, {bsLabel, bsLabel, bsLabel}},
    {"a labelled column grows to large buttons", {LB, LB, LB}, false, 2, {bsLarge, bsLarge, bsLarge}},
    {"labels held at their highest state stay", {kLabelAtMost, kLabelAtMost}, false, -1, {bsLabel, bsLabel}},
    {"large buttons cannot grow", {kLargeAtMost, L}, false, -1, {bsLarge, bsLarge}},
};

// Builds a ribbon page with one toolbar in code, so that each test chooses its own controls. Form
// is declared first because the initializers of Page and ToolBar pass it as owner. It frees both,
// and the controls still alive, when the fixture is destroyed.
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
    // The toolbar has to sit on the page: steps are refused when its parent is the plain form, as
    // NoStepsWithoutAutoSizeOrOffAPage checks.
    ToolBar.SetParent(&Page);
  }
  // Creates the controls in list order, gives each button the size that belongs to its state, and
  // lays out the toolbar once at the end. Widths read afterwards are therefore those of a finished
  // layout. Captions repeat after four controls, so a fifth button is "Paste" again.
  void AddControls(const std::vector<TStepControl>& specs) {
    static const char16_t* const captions[] = {u"Paste", u"Format Painter", u"Cut", u"Copy"};
    for (size_t i = 0; i < specs.size(); ++i) {
      const TStepControl& s = specs[i];
      if (s.Separator) {
        Controls.push_back(new TVadToolBarSeparator(&Form));
      } else {
        auto* b = new TVadGlowButton(&Form);
        b->SetCaption(captions[i % 4]);
        b->SetAutoSize(s.AutoSize);
        b->SetMinButtonSizeState(s.Min);
        b->SetButtonSizeState(s.State);
        b->SetMaxButtonSizeState(s.Max);
        // The state is set again after the maximum so that the button ends in the state of the
        // case, whatever the limits did to it on the way.
        b->SetButtonSizeState(s.State);
        int w = 0, h = 0;
        // The button is measured for its state and given those bounds before it joins the toolbar,
        // so the layout starts from real sizes.
        b->GetSizeForState(s.State, w, h);
        b->SetBounds(0, 0, w, h);
        Controls.push_back(b);
      }
      ToolBar.AddToolBarControl(Controls.back());
      Controls.back()->SetParent(&ToolBar);
    }
    ToolBar.PositionControls(true);
  }
  // Keeps one entry per control so that positions line up with the case lists; anything but a glow
  // button counts as bsLarge.
  std::vector<TButtonSizeState> States() const {
    std::vector<TButtonSizeState> result;
    for (TControl* c : Controls) {
      auto* b = dynamic_cast<TVadGlowButton*>(c);
      result.push_back(b ? b->ButtonSizeState() : bsLarge);
    }
    return result;
  }
};

// Runs each case twice over the same controls: first measured, which must leave the buttons
// untouched, then applied, which must give the same width. Page code can only plan with the
// measured value if the two agree.
TEST_F(CompactStepTest, StepsAsMeasuredAndApplied) {
  for (const TStepCase& theCase : kStepCases) {
    SCOPED_TRACE(theCase.Name);
    // The toolbar is shared by all cases, so the controls of the previous one are deleted first.
    // The list is cleared as well, or States() would read freed controls.
    for (TControl* c : Controls) delete c;
    Controls.clear();
    AddControls(theCase.Controls);
    const int before = ToolBar.Width();
    // Both levels start outside the valid 0 to 2, so a step that forgets to report its level fails
    // the comparison below.
    int measuredLevel = -1, level = -1;
    const int measured =
        theCase.Shrink ? ToolBar.MeasureShrinkStep(measuredLevel) : ToolBar.MeasureGrowStep(measuredLevel);
    std::vector<TButtonSizeState> unchanged;
    for (const TStepControl& s : theCase.Controls) unchanged.push_back(s.State);
    EXPECT_EQ(States(), unchanged) << "measuring changed a button";
    const int result = theCase.Shrink ? ToolBar.ShrinkStep(true, level) : ToolBar.GrowStep(true, level);
    EXPECT_EQ(States(), theCase.After);
    EXPECT_EQ(result, measured);
    // Without a step the result is 0 and the width stays put. The level is not compared in this
    // case.
    if (theCase.Level < 0) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(ToolBar.Width(), before);
      continue;
    }
    EXPECT_EQ(level, theCase.Level);
    EXPECT_EQ(measuredLevel, theCase.Level);
    EXPECT_GT(result, 0);
    // What the step frees or costs is what the toolbar's width changes by.
    EXPECT_EQ(ToolBar.Width(), theCase.Shrink ? before - result : before + result);
  }
}

// Equal left edges with increasing tops show that the three buttons are stacked in one column,
// which the state list alone cannot tell.
TEST_F(CompactStepTest, ThreeLargeButtonsShareOneColumnAfterTheStep) {
  AddControls({L, L, L});
  int level = 0;
  ToolBar.ShrinkStep(true, level);
  EXPECT_EQ(Controls[0]->Left(), Controls[1]->Left());
  EXPECT_EQ(Controls[1]->Left(), Controls[2]->Left());
  EXPECT_LT(Controls[0]->Top(), Controls[1]->Top());
  EXPECT_LT(Controls[1]->Top(), Controls[2]->Top());
}

// The separator splits the buttons into groups of three and two, so reaching the ends takes more
// than one group. Growing back must restore the exact starting width, not just the states.
TEST_F(CompactStepTest, SmallestAndLargestRoundTrip) {
  AddControls({L, L, L, kSeparator, L, L});
  const int full = ToolBar.Width();
  ToolBar.ShrinkToSmallest();
  EXPECT_EQ(States(), (std::vector<TButtonSizeState>{bsGlyph, bsGlyph, bsGlyph, bsLarge, bsGlyph, bsGlyph}));
  EXPECT_LT(ToolBar.Width(), full);
  ToolBar.GrowToLargest();
  EXPECT_EQ(States(), (std::vector<TButtonSizeState>{bsLarge, bsLarge, bsLarge, bsLarge, bsLarge, bsLarge}));
  EXPECT_EQ(ToolBar.Width(), full);
}

TEST_F(CompactStepTest, NoStepsWithoutAutoSizeOrOffAPage) {
  AddControls({L, L, L});
  // Adds the results of both directions with the flag off and on. A step that happens reports a
  // positive width, so a sum of 0 means that none of the four did.
  auto steps = [this] {
    int level = 0;
    return ToolBar.ShrinkStep(false, level) + ToolBar.GrowStep(false, level) + ToolBar.ShrinkStep(true, level) +
           ToolBar.GrowStep(true, level);
  };
  ToolBar.SetAutoSize(false);
  EXPECT_EQ(steps(), 0);
  // Auto size is switched on again so that the second check depends on the parent alone.
  ToolBar.SetAutoSize(true);
  ToolBar.SetParent(&Form);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(States(), (std::vector<TButtonSizeState>{bsLarge, bsLarge, bsLarge}));
}

TEST_F(CompactStepTest, LargeButtonsTakeTheHeightBelowTheCaption) {
  AddControls({L, LB});
  struct {
    TControl* Button;
    int Expected;
  } const cases[] = {{Controls[0], ToolBar.Height() - (ToolBar.CaptionHeight() + 5)}, {Controls[1], 40}};
  // The method adjusts the size passed in. The large button gets the toolbar height less the
  // caption height and 5; a height of 92 and a caption of 17 would give 70. The labelled button
  // keeps the 40 it came with, and the width of 10 passes through in both cases.
  for (const auto& theCase : cases) {
    int w = 10, h = 40;
    ToolBar.GetLargeButtonHeight(theCase.Button, w, h);
    EXPECT_EQ(h, theCase.Expected);
    EXPECT_EQ(w, 10);
  }
}

// ---- compact mode on a page read from its text form ----

const char16_t* const kPageForm =
    uR"(object PageForm: TForm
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

// Reads the page from text, so the controls have names and fixed bounds that the tests can look up
// after they have moved. Form owns everything; Page and ToolBar are only borrowed pointers into
// it.
class CompactModeTest : public testing::Test {
 protected:
  void SetUp() override {
    toolbar_tests::RegisterCompactTestClasses();
    Form = toolbar_tests::ShowTextForm(kPageForm);
    Page = static_cast<TTestRibbonPage*>(Form->FindComponent(u"Page"));
    ToolBar = static_cast<TVadToolBar*>(Form->FindComponent(u"Clipboard"));
  }
  // Searches the whole form, so a control is found whether it currently sits in the toolbar or in
  // the clone. The cast is unchecked, so the name must belong to a control.
  TControl* Named(const char16_t* name) const { return static_cast<TControl*>(Form->FindComponent(name)); }
  // Lists names in toolbar order, which lets the original and the clone be compared directly.
  std::vector<String> ControlNames(const TVadCustomToolBar& bar) const {
    std::vector<String> names;
    for (int i = 0; i < bar.ToolBarControlCount(); ++i) names.push_back(bar.GetToolBarControls(i)->Name());
    return names;
  }

  std::unique_ptr<TForm> Form;
  TTestRibbonPage* Page = nullptr;
  TVadToolBar* ToolBar = nullptr;
};

// Loose sits on the form itself, so the request is ignored, no window is created, and the compact
// width falls back to the current width.
TEST_F(CompactModeTest, CompactOnlyOnARibbonPage) {
  auto& loose = *static_cast<TVadToolBar*>(Named(u"Loose"));
  loose.SetCompact(true);
  EXPECT_FALSE(loose.IsCompact());
  EXPECT_EQ(loose.CompactWindow(), nullptr);
  EXPECT_EQ(loose.GetCompactWidth(), loose.Width());
}

// The controls themselves are reparented, not copied: Cut keeps its left edge of 62 and its down
// state from the form. The caption moves along to the clone, and SelfClone() links the two
// toolbars in both directions.
TEST_F(CompactModeTest, CompactMovesTheControlsIntoANamedClone) {
  const std::vector<String> order = ControlNames(*ToolBar);
  ToolBar->SetCompact(true);
  ASSERT_TRUE(ToolBar->IsCompact());
  EXPECT_FALSE(ToolBar->CanAutoCompact());
  EXPECT_EQ(Page->Fitted, 1);
  TVadCustomToolBar* clone = ToolBar->SelfClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Name(), u"Clipboard_SelfClone");
  EXPECT_EQ(ToolBar->CompactWindow()->Name(), u"Clipboard_CompactWindow");
  EXPECT_EQ(clone->SelfClone(), ToolBar);
  EXPECT_EQ(clone->Parent(), ToolBar->CompactWindow());
  EXPECT_EQ(ControlNames(*clone), order);
  EXPECT_EQ(clone->CtrlVisList(), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(clone->ShowCaption());
  EXPECT_FALSE(ToolBar->ShowCaption());
  EXPECT_EQ(clone->Text(), u"Clipboard");
  EXPECT_EQ(Named(u"Cut")->Left(), 62);
  EXPECT_TRUE(static_cast<TVadGlowButton*>(Named(u"Cut"))->Down());
  // Without a compact caption the toolbar is as narrow as it gets.
  EXPECT_EQ(ToolBar->Width(), 45);
  TVadGlowButton* button = ToolBar->CompactButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Parent(), ToolBar);
  EXPECT_TRUE(button->DropDownButton());
  EXPECT_EQ(button->DropDownPosition(), dpBottom);
  EXPECT_EQ(button->Style(), bsCheck);
  EXPECT_EQ(button->Layout(), blGlyphTop);
  EXPECT_EQ(button->Height(), ToolBar->Height());
  // The compact toolbar no longer lays itself out.
  EXPECT_FALSE(ToolBar->AutoPositionControls());
  EXPECT_FALSE(ToolBar->AutoSize());
}

TEST_F(CompactModeTest, TheCompactButtonShowsTheCompactImage) {
  // The list lives on the stack and is destroyed at the end of the test body, before the fixture
  // destroys the form that owns it.
  TCustomImageList images(Form.get());
  ToolBar->SetImages(&images);
  ToolBar->SetCompactImageIndex(2);
  ToolBar->SetCompact(true);
  TVadGlowButton& button = *ToolBar->CompactButton();
  EXPECT_EQ(button.Images(), &images);
  EXPECT_EQ(button.ImageIndex(), 2);
  // The first index was picked up when the compact button was created. Later changes have to reach
  // the existing button, including -1 for no image.
  ToolBar->SetCompactImageIndex(4);
  EXPECT_EQ(button.ImageIndex(), 4);
  ToolBar->SetCompactImageIndex(-1);
  EXPECT_EQ(button.ImageIndex(), -1);
}

TEST_F(CompactModeTest, CompactCaptionWidensTheToolBar) {
  ToolBar->SetCompactCaption(u"Clipboard and pasting");
  ToolBar->SetCompact(true);
  TVadGlowButton* button = ToolBar->CompactButton();
  EXPECT_EQ(button->Caption(), u"Clipboard and pasting");
  int w = 0, h = 0;
  button->GetSizeForState(bsLarge, w, h);
  // If the caption fitted into the minimum of 45, the width checks below could not show that the
  // caption has an effect.
  ASSERT_GT(w, 45);
  EXPECT_EQ(ToolBar->GetCompactWidth(), w);
  EXPECT_EQ(ToolBar->Width(), w);
  ToolBar->SetCompactCaption(u"Clip");
  EXPECT_EQ(button->Caption(), u"Clip");
}

TEST_F(CompactModeTest, ExpandingGivesEveryControlBack) {
  const std::vector<String> order = ControlNames(*ToolBar);
  // Compacting switches both settings off, so their values are taken beforehand to check that
  // expanding restores them.
  const bool autoPosition = ToolBar->AutoPositionControls(), autoSize = ToolBar->AutoSize();
  ToolBar->SetCompact(true);
  auto* copy = static_cast<TVadGlowButton*>(Named(u"Copy"));
  // Changed while the button is in the clone, so the state must survive the way back. The pointer
  // stays valid because the same button object is moved.
  copy->SetDown(true);
  ToolBar->SetCompact(false);
  EXPECT_FALSE(ToolBar->IsCompact());
  EXPECT_TRUE(ToolBar->CanAutoCompact());
  // One fitting pass for compacting and one for expanding.
  EXPECT_EQ(Page->Fitted, 2);
  EXPECT_EQ(ControlNames(*ToolBar), order);
  for (const char16_t* name : {u"Paste", u"Cut", u"Copy"}) EXPECT_EQ(Named(name)->Parent(), ToolBar);
  EXPECT_TRUE(static_cast<TVadGlowButton*>(Named(u"Cut"))->Down());
  EXPECT_TRUE(copy->Down());
  EXPECT_FALSE(static_cast<TVadGlowButton*>(Named(u"Paste"))->Down());
  EXPECT_EQ(ToolBar->CompactButton(), nullptr);
  EXPECT_EQ(ToolBar->CompactWindow(), nullptr);
  EXPECT_EQ(ToolBar->SelfClone(), nullptr);
  EXPECT_EQ(Form->FindComponent(u"Clipboard_SelfClone"), nullptr);
  EXPECT_TRUE(ToolBar->ShowCaption());
  EXPECT_EQ(ToolBar->AutoPositionControls(), autoPosition);
  EXPECT_EQ(ToolBar->AutoSize(), autoSize);
  EXPECT_GT(ToolBar->Width(), 45);
}

// SetCompact is the choice made by hand and SetCompactState the page's own. The page cannot expand
// a toolbar compacted by hand, but it can undo its own compacting.
TEST_F(CompactModeTest, ThePageLeavesAToolBarCompactedByHandAlone) {
  ToolBar->SetCompact(true);
  ToolBar->SetCompactState(false);
  EXPECT_TRUE(ToolBar->IsCompact());
  ToolBar->SetCompact(false);
  // The page's own switching: no fitting pass and CanAutoCompact stays.
  ToolBar->SetCompactState(true);
  EXPECT_TRUE(ToolBar->IsCompact());
  EXPECT_TRUE(ToolBar->CanAutoCompact());
  // Both passes come from the two SetCompact calls above; SetCompactState adds none, so a page may
  // call it while fitting without starting another pass.
  EXPECT_EQ(Page->Fitted, 2);
  ToolBar->SetCompactState(false);
  EXPECT_FALSE(ToolBar->IsCompact());
}

// The names are built from the toolbar's name plus a suffix. With no name to build on both stay
// empty, since a bare suffix would clash as soon as a second unnamed toolbar was compacted.
TEST_F(CompactModeTest, AnUnnamedToolBarGivesUnnamedWindowAndClone) {
  ToolBar->SetName(u"");
  ToolBar->SetCompact(true);
  ASSERT_TRUE(ToolBar->IsCompact());
  EXPECT_EQ(ToolBar->SelfClone()->Name(), u"");
  EXPECT_EQ(ToolBar->CompactWindow()->Name(), u"");
}

TEST_F(CompactModeTest, ExpandedWidthIsTheClonesAtItsSmallest) {
  std::vector<TVadGlowButton*> buttons;
  for (const char16_t* name : {u"Paste", u"Cut", u"Copy"}) {
    buttons.push_back(static_cast<TVadGlowButton*>(Named(name)));
    // Only buttons that size themselves can step down, and the buttons in the text form do not ask
    // for it.
    buttons.back()->SetAutoSize(true);
  }
  ToolBar->SetCompact(true);
  // Has to be read first, because GetExpandedWidth() really shrinks the clone instead of just
  // calculating. A second call finds it at its smallest and returns the same width.
  const int before = ToolBar->SelfClone()->Width();
  const int expanded = ToolBar->GetExpandedWidth();
  EXPECT_LT(expanded, before);
  EXPECT_EQ(expanded, ToolBar->SelfClone()->Width());
  for (TVadGlowButton* b : buttons) EXPECT_EQ(b->ButtonSizeState(), bsGlyph);
  EXPECT_EQ(ToolBar->GetExpandedWidth(), expanded);
}

TEST_F(CompactModeTest, TheCompactButtonTakesThePagersTones) {
  TGlowButtonAppearance tones;
  tones.SetColor(TColor(0x112233));
  tones.SetColorHot(TColor(0x445566));
  tones.SetBorderColorHot(TColor(0x778899));
  tones.SetSystemFont(false);
  tones.SetTextColor(TColor(0x0000AA));
  toolbar_tests::TTestPager pager;
  pager.Tones = &tones;
  // The pager is set before compacting, so its tones are available when the compact button is
  // created.
  Page->Pager = &pager;
  ToolBar->SetCompact(true);
  TVadGlowButton& button = *ToolBar->CompactButton();
  const TGlowButtonAppearance& a = *button.Appearance();
  EXPECT_EQ(a.Color(), TColor(0x112233));
  EXPECT_EQ(a.ColorHot(), TColor(0x445566));
  EXPECT_EQ(a.BorderColorHot(), TColor(0x778899));
  for (TColor none : {a.ColorMirrorTo(), a.ColorCheckedTo(), a.ColorMirrorChecked(), a.ColorMirrorCheckedTo()})
    EXPECT_EQ(none, clNone);
  EXPECT_FALSE(button.Rounded());
  EXPECT_EQ(button.Font()->Color(), TColor(0x0000AA));
}

TEST_F(CompactModeTest, AHiddenControlMakesThePageFitAgain) {
  std::vector<UINT> pageMessages;
  TWndMethod saved = Page->WindowProc();
  // Counts the size messages reaching the page and passes every message on to the saved procedure,
  // so the page keeps working as usual.
  Page->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_SIZE) pageMessages.push_back(m.Msg);
    saved(m);
  });
  ToolBar->SetCompact(true);
  ToolBar->UpdateControlsVisibility();
  EXPECT_TRUE(pageMessages.empty()) << "the clone is not at its smallest yet";
  // Called for its side effect: it brings the clone to its smallest, after which a visibility
  // update sends the page one WM_SIZE.
  ToolBar->GetExpandedWidth();
  ToolBar->UpdateControlsVisibility();
  EXPECT_EQ(pageMessages.size(), 1u);
  // The handler refers to locals of this test, and the form outlives them, so the old procedure
  // must be back before the test returns.
  Page->SetWindowProc(saved);
}

const char16_t* const kStoredCompactForm =
    uR"(object StoredForm: TForm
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

// Compact is stored ahead of the Bold button, so the toolbar cannot collapse at the moment the
// property is read. Finding Bold in the clone shows that the collapse waited for the children. A
// stored compact state counts as set by hand, which is why CanAutoCompact() is false.
TEST(CompactStored, AStoredCompactToolBarIsCompactOnceLoaded) {
  toolbar_tests::RegisterCompactTestClasses();
  auto form = toolbar_tests::ShowTextForm(kStoredCompactForm);
  auto& bar = *static_cast<TVadToolBar*>(form->FindComponent(u"Font1"));
  EXPECT_TRUE(bar.IsCompact());
  EXPECT_FALSE(bar.CanAutoCompact());
  ASSERT_NE(bar.SelfClone(), nullptr);
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent(u"Bold"))->Parent(), bar.SelfClone());
  EXPECT_EQ(bar.CompactButton()->Caption(), u"Font");
}

}  // namespace
