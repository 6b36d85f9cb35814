// The office check box of the job window: read from a text form, clicked,
// typed at, its links followed, and drawn with its bitmap glyphs.
#include <gtest/gtest.h>

#include "controls/VOBXPVS.h"
#include "controls/VadOfficeButtons.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/win/Environment.h"
#include "tests/controls/ControlsFixture.h"

namespace {

const char16_t* const kOptionsForm =
    uR"(object JobOptions: TForm
  Left = 0
  Top = 0
  ClientWidth = 420
  ClientHeight = 200
  object chkEject: TVadOfficeCheckBox
    Left = 8
    Top = 8
    Width = 200
    Height = 20
    Caption = '&nbsp;Eject after burn'
    Checked = True
    Themed = True
    TabStop = True
    Version = '0'
  end
  object chkVerify: TVadOfficeCheckBox
    Left = 8
    Top = 40
    Width = 200
    Height = 20
    Caption = 'Verify'
    State = cbGrayed
    TabStop = True
  end
  object chkLinks: TVadOfficeCheckBox
    Left = 8
    Top = 72
    Width = 400
    Height = 20
    Caption = '<a href="https://example.org">web</a> <a href="file:///etc/passwd">file</a> <a href="help">help</a>'
    TabStop = True
  end
end
)";

class OfficeCheckBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = ShowTextForm(kOptionsForm);
    for (const char16_t* name : {u"chkEject", u"chkVerify", u"chkLinks"})
      Box(name).OnClick = [this, name](TPersistent*) { Clicks.push_back(name); };
    // SetUrlOpener hands back the opener it replaces, which TearDown restores; this one captures
    // the fixture and must not outlive it.
    FPreviousOpener = SetUrlOpener([this](const String& url) {
      Opened.push_back(url);
      return true;
    });
  }
  void TearDown() override { SetUrlOpener(FPreviousOpener); }
  TVadOfficeCheckBox& Box(const char16_t* name) { return *static_cast<TVadOfficeCheckBox*>(Form->FindComponent(name)); }
  // The first client point whose link is the given one.
  TPoint LinkPoint(TVadOfficeCheckBox& box, const String& reference) {
    // Columns are scanned from the left and rows two apart, so the point is in the leftmost column
    // where a scanned row meets the link. Without a match the test is marked failed but goes on
    // with (0, 0).
    for (int x = 17; x < box.Width(); ++x)
      for (int y = 4; y < box.Height(); y += 2)
        if (box.AnchorAt(x, y) == reference) return {x, y};
    ADD_FAILURE() << "no link found";
    return {0, 0};
  }

  std::unique_ptr<TForm> Form;
  std::vector<String> Clicks;
  std::vector<String> Opened;
  TUrlOpener FPreviousOpener;
};

// The numbers come in blocks of four, unchecked from 1, checked from 5 and grayed from 9, in the
// order normal, hot, pressed, disabled. The flags are enabled, pressed and hot. Pressed wins over
// hot, so unchecked gives 1 + 2 = 3, and disabled wins over both, so checked gives 5 + 3 = 8.
TEST(OfficeCheckBoxRules, ThemedStateNumbersAndAccelerators) {
  EXPECT_EQ(ThemedCheckStateNumber(cbUnchecked, true, false, true), 2);
  EXPECT_EQ(ThemedCheckStateNumber(cbUnchecked, true, true, true), 3);
  EXPECT_EQ(ThemedCheckStateNumber(cbChecked, true, false, false), 5);
  EXPECT_EQ(ThemedCheckStateNumber(cbChecked, false, true, true), 8);
  EXPECT_EQ(ThemedCheckStateNumber(cbGrayed, true, false, true), 10);
  EXPECT_EQ(ThemedCheckStateNumber(cbGrayed, false, false, false), 12);
  // The entity is not decoded here: its & counts as the accelerator mark and the n after it as the
  // key. A doubled & is a literal character, so the second caption skips the pair and gives p, in
  // lower case.
  EXPECT_EQ(CaptionAccelerator(u"&nbsp;Eject"), u'n');
  EXPECT_EQ(CaptionAccelerator(u"Salt && &Pepper"), u'p');
  EXPECT_EQ(CaptionAccelerator(u"R&&B"), 0);
  EXPECT_EQ(CheckGlyphName(cbGrayed, true, true), u"VADOFCGD");
  EXPECT_EQ(CheckGlyphName(cbUnchecked, false, true), u"VADOFCUH");
}

TEST(OfficeCheckBoxRules, StylesLibraryMissingAFunctionCountsAsUnbound) {
  UnbindVisualStylesLibrary();
  EnvironmentProfile profile = Environment();
  profile.AbsentLibraries.erase(u"UXTHEME.DLL");
  SetEnvironment(profile);
  // The library is present but exports one function only, so binding must not throw and must still
  // count as unbound. The plus turns the lambda into a plain function pointer, which the cast
  // needs.
  RegisterBuiltinModule(u"UXTHEME.DLL", {{"IsThemeActive", reinterpret_cast<FARPROC>(+[]() -> BOOL { return 1; })}});
  EXPECT_NO_THROW(BindVisualStylesLibrary());
  EXPECT_FALSE(VisualStylesBound());
  ResetEnvironment();
}

// The fakes below are plain functions and cannot capture, so they reach the test's list through
// this pointer; while it is null nothing is recorded.
std::vector<int>* gThemeStates = nullptr;

BOOL FakeIsThemeActive() { return 1; }
HTHEME FakeOpenThemeData(HWND, const char16_t*) { return reinterpret_cast<HTHEME>(1); }
LONG FakeDrawThemeBackground(HTHEME, HDC, int part, int state, const RECT*, const RECT*) {
  if (gThemeStates && part == 3) gThemeStates->push_back(state);
  return 0;
}
LONG FakeCloseThemeData(HTHEME) { return 0; }

TEST_F(OfficeCheckBoxTest, ThemedBoxAsksTheStylesLibraryForItsState) {
  // Any earlier binding is dropped first, so that the bind below takes its functions from the
  // module registered here.
  UnbindVisualStylesLibrary();
  EnvironmentProfile profile = Environment();
  profile.AbsentLibraries.erase(u"UXTHEME.DLL");
  SetEnvironment(profile);
  RegisterBuiltinModule(u"UXTHEME.DLL", {{"IsThemeActive", reinterpret_cast<FARPROC>(&FakeIsThemeActive)},
                                         {"OpenThemeData", reinterpret_cast<FARPROC>(&FakeOpenThemeData)},
                                         {"DrawThemeBackground", reinterpret_cast<FARPROC>(&FakeDrawThemeBackground)},
                                         {"CloseThemeData", reinterpret_cast<FARPROC>(&FakeCloseThemeData)}});
  BindVisualStylesLibrary();
  ASSERT_TRUE(VisualStylesBound());
  std::vector<int> states;
  gThemeStates = &states;
  TVadOfficeCheckBox& eject = Box(u"chkEject");
  RenderAndRead(eject, "checkbox_themed.png");
  eject.SetEnabled(false);
  RenderAndRead(eject, "checkbox_themed_disabled.png");
  // The count is kept so that the third drawing, with the older common controls, can be shown to
  // add nothing to it.
  const size_t themedPaints = states.size();
  // Common controls older than version 6 cannot draw themed parts: the box draws its own glyph.
  profile.CommonControlsMajor = 5;
  SetEnvironment(profile);
  RenderAndRead(eject, "checkbox_old_common_controls.png");
  EXPECT_EQ(states.size(), themedPaints);
  // The clean-up stands before the ASSERT, which leaves the function when it fails: gThemeStates
  // would otherwise keep pointing at a vector that is gone.
  gThemeStates = nullptr;
  UnbindVisualStylesLibrary();
  ResetEnvironment();
  ASSERT_GE(states.size(), 2u);
  // A box may be painted more than once, so only the two ends are compared: 5 is checked and
  // normal, 8 is checked and disabled.
  EXPECT_EQ(states.front(), 5);
  EXPECT_EQ(states.back(), 8);
}

TEST_F(OfficeCheckBoxTest, StreamsStateWithoutClicksAndReportsItsVersion) {
  EXPECT_TRUE(Box(u"chkEject").Checked());
  EXPECT_TRUE(Box(u"chkEject").Themed());
  EXPECT_EQ(Box(u"chkVerify").State(), cbGrayed);
  EXPECT_EQ(Box(u"chkEject").Version(), u"1.4.0.3");
  TVadOfficeCheckBox fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 120);
  EXPECT_EQ(fresh.Height(), 20);
  fresh.SetChecked(true);
  EXPECT_EQ(fresh.State(), cbChecked);
}

TEST_F(OfficeCheckBoxTest, AllowGrayedCyclesThroughThreeStates) {
  TVadOfficeCheckBox& box = Box(u"chkVerify");
  box.SetState(cbUnchecked);
  box.SetAllowGrayed(true);
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    box.Toggle();
    seen.push_back(box.State());
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
}

TEST_F(OfficeCheckBoxTest, SetCheckMessageClicksOnlyForZeroAndOne) {
  TVadOfficeCheckBox& box = Box(u"chkVerify");
  box.SetState(cbChecked);
  struct Case {
    WPARAM Value;
    TCheckBoxState State;
    // A running total over the loop, not a count for one message. SetState before the loop adds
    // nothing, so the 0 brings it to 1 and the 1 to 2; after that 2 and 3 leave it there with the
    // box grayed.
    size_t Clicks;
  };
  const Case cases[] = {{0, cbUnchecked, 1}, {1, cbChecked, 2}, {2, cbGrayed, 2}, {3, cbGrayed, 2}};
  for (const Case& c : cases) {
    box.Perform(BM_SETCHECK, c.Value, 0);
    EXPECT_EQ(box.State(), c.State) << c.Value;
    EXPECT_EQ(Clicks.size(), c.Clicks) << c.Value;
  }
}

TEST_F(OfficeCheckBoxTest, MouseKeyboardAndAcceleratorToggle) {
  TVadOfficeCheckBox& eject = Box(u"chkEject");
  InputMouseDown(eject, mbLeft, {40, 10});
  // x 300 is past the box's width of 200, so this release neither toggles nor clicks.
  InputMouseUp(eject, mbLeft, {300, 10});
  Pump();
  EXPECT_TRUE(eject.Checked());
  EXPECT_TRUE(Clicks.empty());
  // Clicking an unfocused box focuses it and toggles on release.
  InputClick(eject, {40, 10});
  Pump();
  EXPECT_FALSE(eject.Checked());
  EXPECT_TRUE(eject.Focused());
  InputKey(VK_SPACE);
  Pump();
  EXPECT_TRUE(eject.Checked());
  // The focus moves away first, so the accelerator has to reach a box that is not focused. The key
  // is N because of the &nbsp; in its caption.
  Box(u"chkVerify").SetFocus();
  InputKey('N', TShiftState{ssAlt});
  Pump();
  EXPECT_FALSE(eject.Checked());
  EXPECT_EQ(Clicks, (std::vector<String>{u"chkEject", u"chkEject", u"chkEject"}));
  // Read-only: the click still fires, the state stays.
  eject.SetReadOnly(true);
  InputClick(eject, {40, 10});
  Pump();
  EXPECT_FALSE(eject.Checked());
  EXPECT_EQ(Clicks.size(), 4u);
}

TEST_F(OfficeCheckBoxTest, OnlyWebAndMailLinksReachTheShell) {
  TVadOfficeCheckBox& links = Box(u"chkLinks");
  std::vector<String> anchors, exits;
  links.OnAnchorClick = [&anchors](TPersistent*, const String& anchor) { anchors.push_back(anchor); };
  links.OnAnchorExit = [&exits](TPersistent*, const String& anchor) { exits.push_back(anchor); };
  links.SetFocus();
  Pump();
  // The web address goes to the opener and raises no OnAnchorClick; the file address and the bare
  // name go to the handler and open nothing.
  for (const char16_t* reference : {u"https://example.org", u"file:///etc/passwd", u"help"}) {
    const TPoint at = LinkPoint(links, reference);
    InputMouseMove(links, at);
    InputClick(links, at);
    Pump();
  }
  EXPECT_EQ(Opened, (std::vector<String>{u"https://example.org"}));
  EXPECT_EQ(anchors, (std::vector<String>{u"file:///etc/passwd", u"help"}));
  InputMouseMove(links, {395, 10});
  Pump();
  ASSERT_FALSE(exits.empty());
  EXPECT_EQ(exits.back(), u"");
}

TEST_F(OfficeCheckBoxTest, CachedBackgroundLastsUntilTheBoundsChange) {
  TVadOfficeCheckBox& verify = Box(u"chkVerify");
  verify.SetTransparentChaching(true);
  const TColor before = RenderAndRead(verify, "checkbox_cache1.png")->Canvas()->Pixels(150, 2);
  Form->SetColor(clYellow);
  EXPECT_EQ(RenderAndRead(verify, "checkbox_cache2.png")->Canvas()->Pixels(150, 2), before);
  // One more pixel of width is enough to drop the cached background. Until then the form's new
  // colour stays unseen at (150, 2), a point to the right of the short caption.
  verify.SetBounds(verify.Left(), verify.Top(), verify.Width() + 1, verify.Height());
  EXPECT_EQ(RenderAndRead(verify, "checkbox_cache3.png")->Canvas()->Pixels(150, 2), Resolved(clYellow));
}

TEST_F(OfficeCheckBoxTest, RendersGlyphLooksAndTheDisabledCaption) {
  TVadOfficeCheckBox& verify = Box(u"chkVerify");
  verify.SetState(cbUnchecked);
  // The glyph's top is the first row whose pixel in column 0 differs from the corner (0, 0), which
  // is taken as background. Three right and three down from there lies inside the glyph's border.
  // When no row differs clNone comes back, which matches none of the expected colours.
  auto glyphInside = [&](const char* file) {
    Pump();
    auto bitmap = RenderAndRead(verify, file);
    for (int y = 0; y < verify.Height(); ++y)
      if (bitmap->Canvas()->Pixels(0, y) != bitmap->Canvas()->Pixels(0, 0)) return bitmap->Canvas()->Pixels(3, y + 3);
    return TColor(clNone);
  };
  EXPECT_EQ(glyphInside("checkbox_normal.png"), Resolved(clWhite));
  InputMouseMove(verify, {100, 10});
  EXPECT_EQ(glyphInside("checkbox_hot.png"), Resolved(TColor(0xFFF0E0)));
  InputMouseDown(verify, mbLeft, {100, 10});
  EXPECT_EQ(glyphInside("checkbox_down.png"), Resolved(TColor(0xE0C8A0)));
  // The release completes a click, so the box is checked from here on; the leave then ends the hot
  // look.
  InputMouseUp(verify, mbLeft, {100, 10});
  InputMouseLeave(verify);
  Pump();
  auto focused = RenderAndRead(verify, "checkbox_focused.png");
  EXPECT_TRUE(verify.Checked());
  verify.SetEnabled(false);
  auto disabled = RenderAndRead(verify, "checkbox_disabled.png");
  // Inside the focus frame: the caption's ink, and no shifted white copy on this system version.
  const TColor background = disabled->Canvas()->Pixels(100, 2);
  int ink = 0, white = 0;
  for (int y = 6; y < 16; ++y)
    for (int x = 18; x < 50; ++x) {
      ink += disabled->Canvas()->Pixels(x, y) != background;
      white += disabled->Canvas()->Pixels(x, y) == Resolved(clWhite);
    }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(white, 0);
}

}  // namespace
