// The office status bar of the main window: read from a text form, its
// panels laid out, its timer stepped, driven by the mouse and keyboard and
// rendered with its stylers and gauges.
#include <gtest/gtest.h>

#include "controls/VadOfficeStatusBar.h"
#include "controls/VadOfficeStatusBarPaint.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/HintAction.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/OpenedUrls.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"

namespace {

// RGB puts red in the low byte, so Rgb(136, 174, 228) is 0xE4AE88. The casts keep the low eight
// bits of each argument; pass 0 to 255.
constexpr TColor Rgb(int r, int g, int b) { return TColor(RGB(BYTE(r), BYTE(g), BYTE(b))); }

// A bar that counts how often each panel is drawn.
class TCountingStatusBar : public TVadOfficeStatusBar {
  KES_CLASS(TCountingStatusBar, TVadOfficeStatusBar)

 public:
  using TVadOfficeStatusBar::TVadOfficeStatusBar;
  // Grows for the life of the bar and is not reset, so tests compare it before and after a step.
  // It counts panels, not paints: one paint of the whole bar can add three.
  int Draws = 0;

 protected:
  void DrawPanel(TVadOfficeStatusPanel* panel, const TRect& r) override {
    ++Draws;
    TVadOfficeStatusBar::DrawPanel(panel, r);
  }
};

}  // namespace

// The body is empty because the class adds no properties; what the form text sets on it comes from
// its base.
KES_PUBLISHED(TCountingStatusBar) {}

namespace {

// The panels ask for 100 + 50 + 80 = 230 of the bar's 400 pixels, and the layout test depends on
// the 170 left over. Panel 0 holds a link of each kind, panel 1 is the button, and panel 2 is a
// gauge until a test changes its style.
const char16_t* const kMainForm =
    uR"(object MainWindow: TForm
  Left = 0
  Top = 0
  ClientWidth = 400
  ClientHeight = 120
  object StatusBarStyler: TVadOfficeStatusBarOfficeStyler
    Style = psWindows10
  end
  object StatusBar: TCountingStatusBar
    Left = 0
    Top = 100
    Width = 400
    Height = 20
    Styler = StatusBarStyler
    Panels = <
      item
        Text = '<b>0</b> <a href="mailto:burn@example.org">mail</a> <a href="details">info</a>'
        Width = 100
      end
      item
        Style = psText
        Text = 'ready'
        Button = True
        Width = 50
      end
      item
        Style = psProgress
        Width = 80
      end>
  end
end
)";

class StatusBarTest : public testing::Test {
 protected:
  // The classes are registered before the form text is read, since the text names them.
  void SetUp() override {
    RegisterOfficeStatusBarClasses();
    RegisterClasses<TCountingStatusBar>();
    Form = ShowTextForm(kMainForm);
    Bar = static_cast<TCountingStatusBar*>(Form->FindComponent(u"StatusBar"));
    Styler = static_cast<TVadOfficeStatusBarOfficeStyler*>(Form->FindComponent(u"StatusBarStyler"));
    // The tests step the timer themselves.
    KillTimer(Bar->Handle(), TVadOfficeStatusBar::kTimerId);
  }
  // Several tests change the environment profile; putting it back here works even when a test
  // stops early.
  void TearDown() override { ResetEnvironment(); }
  // Perform hands the message to the bar directly, so the effect of the tick is there when the
  // call returns, with no pumping of messages.
  void Tick() { Bar->Perform(WM_TIMER, TVadOfficeStatusBar::kTimerId, 0); }
  // The count runs from 0 to 10 and back to 0, so this takes ten ticks at most. Tests that record
  // the count at which something happens start here.
  void TickToCycleStart() {
    while (Bar->TimerCount() != 0) Tick();
  }
  TVadOfficeStatusPanel& Panel(int i) { return *Bar->Panels()->Items(i); }

  std::unique_ptr<TForm> Form;
  // Bar and Styler belong to Form and are borrowed here; a test that deletes one must not use its
  // pointer again.
  TCountingStatusBar* Bar = nullptr;
  TVadOfficeStatusBarOfficeStyler* Styler = nullptr;
};

TEST_F(StatusBarTest, PanelsLayOutWithAndWithoutAStretchPanel) {
  const int h = Bar->Height() - 1;
  // With no stretch panel the first two keep 100 and 50, and the last runs to 399, one pixel short
  // of the bar's edge. With panel 1 stretching, the last keeps its 80 at the right end, from 320,
  // and panel 1 gets 400 - 100 - 80 = 220.
  struct Case {
    int stretch;
    TRect expected[3];
  } cases[] = {
      {-1, {{0, 1, 100, h}, {100, 1, 150, h}, {150, 1, 399, h}}},
      {1, {{0, 1, 100, h}, {100, 1, 320, h}, {320, 1, 399, h}}},
  };
  for (const Case& c : cases) {
    Bar->SetStretchPanel(c.stretch);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bar->GetPanelRect(i), c.expected[i]) << c.stretch << " panel " << i;
  }
  // x = 100 is the right edge of panel 0 and the left edge of panel 1; the earlier panel wins.
  EXPECT_EQ(Bar->GetPanel(100), 0);
  EXPECT_EQ(Bar->GetPanel(400), -1);
  EXPECT_EQ(Bar->GetPanelRect(3), (TRect{-1, -1, -1, -1}));
  // The outer panels now ask for 600 of 400 pixels; the stretch panel between them must end at
  // width 0, not a negative one.
  Panel(0).SetWidth(300), Panel(2).SetWidth(300);
  EXPECT_EQ(Bar->GetPanelRect(1).Right - Bar->GetPanelRect(1).Left, 0);
  // There is no panel 7, so the setting is refused and the earlier 1 stays.
  Bar->SetStretchPanel(7);
  EXPECT_EQ(Bar->StretchPanel(), 1);
}

// The form text asks for 20; an even height goes up by one. Tests that work from Bar->Height()
// therefore see 21.
TEST_F(StatusBarTest, HeightIsMadeOddAfterLoading) { EXPECT_EQ(Bar->Height(), 21); }

TEST_F(StatusBarTest, TimerCountsElevenTicksAndBlinkRepaintsTwicePerCycle) {
  Panel(0).SetText(u"<blink>burning</blink>");
  TickToCycleStart();
  std::vector<int> repaintedAt;
  for (int count = 0; count <= 10; ++count) {
    EXPECT_EQ(Bar->TimerCount(), count);
    // Draws is read on both sides of one tick, so a repaint is put down to the count the bar had
    // before that tick.
    const int before = Bar->Draws;
    Tick();
    if (Bar->Draws != before) repaintedAt.push_back(count);
  }
  EXPECT_EQ(Bar->TimerCount(), 0);
  EXPECT_EQ(repaintedAt, (std::vector<int>{5, 10}));
}

TEST_F(StatusBarTest, AnimationWithDelayTwoAdvancesEveryThirdTick) {
  TImageList frames(nullptr);
  frames.SetSize(16, 16);
  TBitmap frame;
  frame.SetSize(16, 16);
  // The same blank bitmap serves as all five frames, as the test looks at the frame index and not
  // at the picture.
  for (int i = 0; i < 5; ++i) frames.Add(&frame, nullptr);
  Panel(1).SetStyle(psAnimation);
  Panel(1).SetAnimationImages(&frames);
  Panel(1).SetAnimationDelay(2);
  // A negative delay is ignored and the 2 set before it stays.
  Panel(1).SetAnimationDelay(-4);
  EXPECT_EQ(Panel(1).AnimationDelay(), 2);
  TickToCycleStart();
  const int start = Panel(1).AnimationIndex();
  std::vector<int> advancedAt;
  for (int count = 0; count <= 10; ++count) {
    const int before = Panel(1).AnimationIndex();
    Tick();
    if (Panel(1).AnimationIndex() != before) advancedAt.push_back(count);
  }
  EXPECT_EQ(advancedAt, (std::vector<int>{0, 3, 6, 9}));
  // Four advances in one cycle, wrapping round the five frames: from frame 3 the index goes 4, 0,
  // 1, 2, and (3 + 4) % 5 is 2.
  EXPECT_EQ(Panel(1).AnimationIndex(), (start + 4) % 5);
  // The image list is a local and goes at the end of this test, before the form that holds the
  // panel, so the panel must let go of it first.
  Panel(1).SetAnimationImages(nullptr);
}

TEST_F(StatusBarTest, LockKeyPanelsFollowTheKeyboard) {
  Panel(0).SetStyle(psNumLock), Panel(1).SetStyle(psCapsLock), Panel(2).SetStyle(psScrollLock);
  EnvironmentProfile profile = Environment();
  profile.NumLock = true;
  SetEnvironment(profile);
  // The panels' texts are read after a tick, since the timer is what brings them up to date with
  // the keys.
  Tick();
  EXPECT_EQ(Panel(0).Text(), u"NUM");
  EXPECT_EQ(Panel(1).Text(), u"");
  Bar->SetFocus();
  InputKey(VK_CAPITAL);
  InputKey(VK_SCROLL);
  Tick();
  EXPECT_EQ(Panel(1).Text(), u"CAP");
  EXPECT_EQ(Panel(2).Text(), u"SCRL");
  // A lock key toggles: the second press turns Caps Lock off, and the next tick empties the panel.
  InputKey(VK_CAPITAL);
  Tick();
  EXPECT_EQ(Panel(1).Text(), u"");
}

TEST(StatusBarDrawing, PathsShortenFromTheFront) {
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  TCanvas& canvas = *bitmap.Canvas();
  // Long folder names make every step narrower than the one before.
  const String path = u"C:\\alpha\\beta\\gamma\\name.txt";
  const String steps[] = {path,
                          u"C:\\...\\beta\\gamma\\name.txt",
                          u"C:\\...\\gamma\\name.txt",
                          u"C:\\...\\name.txt",
                          u"...\\name.txt",
                          u"name.txt"};
  // Each step is given exactly its own width, so it just fits while the wider steps before it do
  // not.
  for (const String& expected : steps)
    EXPECT_EQ(ShortenPathToWidth(path, &canvas, canvas.TextWidth(expected)), expected);
  // Nothing fits in one pixel; the bare file name is the last step and is returned whole, not cut
  // or emptied.
  EXPECT_EQ(ShortenPathToWidth(path, &canvas, 1), u"name.txt");
  // The folder steps of a path of one-letter folders.
  const String folders[] = {u"\\a\\b\\c\\", u"\\...\\b\\c\\", u"\\...\\c\\", u"\\...\\"};
  // Each result is the input of the next step, so the three calls walk the chain down to the lone
  // dots.
  for (int i = 0; i + 1 < 4; ++i) EXPECT_EQ(CutFirstDirectory(folders[i]), folders[i + 1]);
  EXPECT_EQ(CutFirstDirectory(u"...\\"), u"");
  EXPECT_EQ(CutFirstDirectory(u"\\"), u"");
  const String shortPath = u"C:\\a\\b\\c\\name.txt";
  // With one-letter folders, putting dots for a folder makes the text longer:
  // "C:\...\b\c\name.txt" is wider than the path itself. The shortening has to carry on past such
  // steps until one fits.
  EXPECT_EQ(ShortenPathToWidth(shortPath, &canvas, canvas.TextWidth(u"...\\name.txt")), u"...\\name.txt");
  EXPECT_EQ(ShortenPathToWidth(shortPath, &canvas, canvas.TextWidth(shortPath)), shortPath);
}

TEST(StatusBarDrawing, ColoursMixAndProgressClamps) {
  const TColor c = Rgb(10, 100, 200);
  // The percentage is the share of the first colour: 100 gives it unchanged, 0 gives the second.
  EXPECT_EQ(MixColors(c, clWhite, 100), c);
  EXPECT_EQ(MixColors(c, clWhite, 0), clWhite);
  EXPECT_EQ(MixColors(Rgb(0, 0, 0), Rgb(200, 100, 50), 50), Rgb(100, 50, 25));
  // Positions outside the range are held to 0 or 100, and an empty or reversed range gives 0
  // without dividing. Halves go to the even number: 1 of 200 is 0.5 and gives 0, 3 of 200 is 1.5
  // and gives 2.
  struct Case {
    int min, max, position, percent;
  } cases[] = {{0, 100, 50, 50}, {0, 100, 150, 100}, {0, 100, -5, 0}, {10, 10, 5, 0},
               {20, 10, 15, 0},  {10, 20, 15, 50},   {0, 200, 1, 0},  {0, 200, 3, 2}};
  for (const Case& k : cases) EXPECT_EQ(ProgressPercent(k.min, k.max, k.position), k.percent) << k.position;
}

// A gauge drawn on white: is the pixel painted by it?
class GaugeTest : public testing::Test {
 protected:
  // Stacked also turns on the smooth bar, so only the plain gauge is cut into blocks. The gradient
  // is off so that pixels can be compared with the exact level colours.
  void Draw(int percent, bool stacked) {
    Picture.SetSize(120, 20);
    TCanvas& canvas = *Picture.Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, 120, 20});
    TGaugeSettings s;
    s.Level0Color = clLime, s.Level0ColorTo = 14811105, s.Level1Color = clYellow, s.Level1ColorTo = 13303807;
    s.Level2Color = 5483007, s.Level2ColorTo = 11064319, s.Level3Color = clRed, s.Level3ColorTo = 13290239;
    s.Stacked = stacked;
    s.ShowGradient = false;
    s.CompletionSmooth = stacked;
    s.Font = canvas.Font();
    DrawProgressGauge(&canvas, TRect{0, 0, 120, 20}, percent, s);
  }
  TColor At(int x, int y) { return Picture.Canvas()->Pixels(x, y); }
  // Looks for the percentage text in the middle third of the gauge. Red and green must both be
  // below 0x60, which neither white nor the lime bar meets, so only dark text counts.
  bool HasDarkPixels() {
    for (int y = 0; y < 20; ++y)
      for (int x = 40; x < 80; ++x)
        if ((ColorToRGB(At(x, y)) & 0xFF) < 0x60 && (ColorToRGB(At(x, y)) >> 8 & 0xFF) < 0x60) return true;
    return false;
  }
  TBitmap Picture;
};

TEST_F(GaugeTest, HalfGaugeIsCutIntoBlocksAndZeroShowsOnlyText) {
  Draw(50, false);
  // Inner width 118: the bar runs from x = 2 to 59, with gaps at 10-11, 19-20, ...
  EXPECT_EQ(At(5, 10), clLime);
  EXPECT_EQ(At(10, 10), clWhite);
  EXPECT_EQ(At(14, 10), clLime);
  EXPECT_EQ(At(19, 10), clWhite);
  EXPECT_EQ(At(100, 10), clWhite);
  EXPECT_TRUE(HasDarkPixels());  // "50%"
  Draw(0, false);
  EXPECT_EQ(At(5, 10), clWhite);
  EXPECT_TRUE(HasDarkPixels());  // "0%"
}

TEST_F(GaugeTest, StackedGaugeShowsThreeLevels) {
  // The level widths are 70, 20 and 5 per cent of 118, which is 82.6, 23.6 and 5.9, rounded to 83,
  // 24 and 6. The bar ends near x = 113, so x = 116 is still white.
  Draw(95, true);
  // Inner width 118: 83 px level 0, 24 px level 1, 6 px level 2.
  EXPECT_EQ(At(3, 3), clLime);
  EXPECT_EQ(At(82, 3), clLime);
  EXPECT_EQ(At(85, 3), clYellow);
  EXPECT_EQ(At(107, 3), clYellow);
  EXPECT_EQ(At(110, 3), TColor(5483007));
  EXPECT_EQ(At(116, 3), clWhite);
}

TEST_F(StatusBarTest, StylerPresetsAndWhatRepaints) {
  TVadOfficeStatusBarOfficeStyler fresh(nullptr);
  EXPECT_EQ(fresh.Style(), psOffice2003Blue);
  EXPECT_EQ(fresh.BorderColor(), Rgb(136, 174, 228));
  EXPECT_EQ(fresh.PanelAppearanceLight()->Color(), Rgb(198, 221, 250));
  EXPECT_EQ(fresh.PanelAppearanceDark()->ColorDownTo(), Rgb(239, 154, 29));
  fresh.SetStyle(psOffice2016Black);
  EXPECT_EQ(fresh.PanelAppearanceDark()->ColorHot(), Rgb(94, 94, 94));
  EXPECT_EQ(fresh.PanelAppearanceDark()->ColorDown(), Rgb(68, 68, 68));
  fresh.SetComponentStyleAndAppColor(tsOffice2016Black, clRed);
  // The application colour passed was red, yet the hot colour is the black style's own grey.
  EXPECT_EQ(fresh.PanelAppearanceLight()->ColorHot(), Rgb(94, 94, 94));

  // Paints still waiting from the form's showing are done first, so they are not counted as an
  // answer to the colour changes.
  Pump();
  const int before = Bar->Draws;
  // No panel is hot, and changing the light hot colour must not repaint the bar; changing the down
  // colour below must.
  Styler->PanelAppearanceLight()->SetColorHot(clRed);
  Pump();
  EXPECT_EQ(Bar->Draws, before);
  Styler->PanelAppearanceLight()->SetColorDown(clRed);
  Pump();
  EXPECT_GT(Bar->Draws, before);
}

TEST_F(StatusBarTest, AnAssignedStylerThatGoesAwayLeavesTheInternalOne) {
  EXPECT_EQ(Bar->CurrentStyler(), Styler);
  delete Styler;
  EXPECT_EQ(Bar->Styler(), nullptr);
  // CurrentStyler falls back to the bar's own styler, so painting still has one after the assigned
  // styler is deleted. The fixture's Styler pointer is dead from here on.
  EXPECT_EQ(Bar->CurrentStyler()->Name(), u"InternalStyler");
}

TEST_F(StatusBarTest, ButtonPanelTurnsHotAndPressedAndLinksAreFollowed) {
  std::vector<int> clicks;
  std::vector<String> anchors;
  TOpenedUrls opened;
  Bar->OnPanelClick = [&](TPersistent*, int i) { clicks.push_back(i); };
  Bar->OnAnchorClick = [&](TPersistent*, const String& a) { anchors.push_back(a); };
  const int y = Bar->Height() / 2;
  // x = 120 lies in panel 1, which spans 100 to 150 and is the only panel with Button set. The
  // pixels checked at x = 146 are near its right end, away from the text.
  InputMouseMove(*Bar, TPoint{120, y});
  EXPECT_EQ(Bar->HotPanel(), 1);
  auto hot = RenderAndRead(*Bar, "statusbar-hot.png");
  EXPECT_EQ(hot->Canvas()->Pixels(146, 3), Rgb(232, 239, 247));
  InputMouseDown(*Bar, mbLeft, TPoint{120, y});
  EXPECT_EQ(Bar->DownPanel(), 1);
  auto pressed = RenderAndRead(*Bar, "statusbar-pressed.png");
  EXPECT_EQ(pressed->Canvas()->Pixels(146, 3), Rgb(201, 224, 247));
  InputMouseUp(*Bar, mbLeft, TPoint{120, y});
  EXPECT_EQ(Bar->DownPanel(), -1);
  InputMouseLeave(*Bar);
  EXPECT_EQ(Bar->HotPanel(), -1);

  // Where the links lie depends on the font, so the panel is searched pixel by pixel. Each link is
  // clicked once: "details" must reach the handler, and the mailto link must be opened without
  // reaching it.
  for (int x = 1; x < 100 && (anchors.empty() || opened.Urls.empty()); ++x) {
    String anchor, title;
    if (!Bar->AnchorAt(x, y, anchor, title)) continue;
    if ((anchor == u"details" && anchors.empty()) || (anchor != u"details" && opened.Urls.empty()))
      InputClick(*Bar, TPoint{x, y});
  }
  EXPECT_EQ(anchors, (std::vector<String>{u"details"}));
  EXPECT_EQ(opened.Urls, (std::vector<String>{u"mailto:burn@example.org"}));
  // Only the first entry is checked, as the clicks on the links may add panel clicks of their own.
  EXPECT_EQ(clicks.front(), 1);
}

const char16_t* const kHintedForm =
    uR"(object HintedWindow: TForm
  ClientWidth = 300
  ClientHeight = 120
  object Burn: TPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 40
    Hint = 'Burn|Burns the chosen files'
  end
  object Plain: TPanel
    Left = 150
    Top = 10
    Width = 100
    Height = 40
  end
  object StatusBar: TVadOfficeStatusBar
    Left = 0
    Top = 100
    Width = 300
    Height = 20
    AutoHint = True
    Panels = <
      item
        Style = psText
        Width = 200
      end>
  end
end
)";

// The hint of the control under the mouse reaches an AutoHint bar through the application's hint
// action: its long part, into the first panel or, with a simple panel, the simple text.
TEST(StatusBarHints, AutoHintShowsTheHintOfTheControlUnderTheMouse) {
  RegisterOfficeStatusBarClasses();
  RegisterClasses<TPanel>();
  for (bool simple : {false, true}) {
    SCOPED_TRACE(simple ? "simple panel" : "first panel");
    std::unique_ptr<TForm> form = ShowTextForm(kHintedForm);
    Screen->SetActiveForm(form.get());  // the window the person works in
    auto* bar = static_cast<TVadOfficeStatusBar*>(form->FindComponent(u"StatusBar"));
    bar->SetSimplePanel(simple);
    auto shown = [&] { return simple ? bar->SimpleText() : bar->Panels()->Items(0)->Text(); };
    InputMouseMove(*static_cast<TControl*>(form->FindComponent(u"Burn")), TPoint{20, 20});
    EXPECT_EQ(shown(), u"Burns the chosen files");
    EXPECT_EQ(ApplicationHint(), u"Burns the chosen files");
    InputMouseMove(*static_cast<TControl*>(form->FindComponent(u"Plain")), TPoint{20, 20});
    // Plain has no hint, so moving onto it must clear the text and not leave the last one
    // standing.
    EXPECT_EQ(shown(), u"");

    // A handler of the bar's own, or of the application's, takes the hint instead.
    int barHints = 0;
    // The mouse is on Plain at this point, so the move to Burn is one change of hint, and the
    // bar's text stays empty because the handler took it.
    bar->OnHint = [&](TPersistent*) { ++barHints; };
    InputMouseMove(*static_cast<TControl*>(form->FindComponent(u"Burn")), TPoint{20, 20});
    EXPECT_EQ(barHints, 1);
    EXPECT_EQ(shown(), u"");
    bar->OnHint = nullptr;
    int appHints = 0;
    Application->OnHint = [&](TPersistent*) { ++appHints; };
    InputMouseMove(*static_cast<TControl*>(form->FindComponent(u"Plain")), TPoint{20, 20});
    InputMouseMove(*static_cast<TControl*>(form->FindComponent(u"Burn")), TPoint{20, 20});
    Application->OnHint = nullptr;
    // One call for the clearing on Plain and one for the hint on Burn.
    EXPECT_EQ(appHints, 2);
    EXPECT_EQ(shown(), u"");
    // The application's hint outlives this form; left set, it would already equal Burn's hint when
    // the second pass moves there, and no change would be told.
    SetApplicationHint(String());
  }
}

TEST_F(StatusBarTest, RendersBorderGripAndAGaugeThatStaysInItsPanel) {
  Panel(1).SetStyle(psProgress);
  Panel(1).Progress()->SetPosition(150);
  Panel(2).SetStyle(psText);
  auto picture = RenderAndRead(*Bar, "statusbar.png");
  // The bar is 21 high, so the grip starts at x = 382 and the dot checked below is at (394, 16).
  const int h = Bar->Height(), gripLeft = 400 - 18, gripBottom = h - 1;
  EXPECT_EQ(picture->Canvas()->Pixels(0, h / 2), Rgb(218, 219, 220));                       // left border
  EXPECT_EQ(picture->Canvas()->Pixels(60, h - 1), Rgb(218, 219, 220));                      // bottom border
  EXPECT_EQ(picture->Canvas()->Pixels(95, 3), clWhite);                                     // light panel fill
  EXPECT_EQ(picture->Canvas()->Pixels(gripLeft + 12, gripBottom - 4), Rgb(218, 219, 220));  // a dark grip dot
  // Red is tested by range, full red with green below 0x80, so the shading of the gauge does not
  // matter.
  const COLORREF full = ColorToRGB(picture->Canvas()->Pixels(105, h / 2));
  EXPECT_TRUE((full & 0xFF) == 0xFF && (full >> 8 & 0xFF) < 0x80) << std::hex << full;  // a full gauge is red
  // A position beyond Max draws a full gauge, not one that runs into the next panel.
  EXPECT_EQ(Panel(1).Progress()->Percent(), 100);
  EXPECT_EQ(picture->Canvas()->Pixels(170, h / 2), clWhite);
}

TEST_F(StatusBarTest, LastAutoSizePanelLeavesRoomForTheGrip) {
  Panel(2).SetStyle(psText);
  Panel(2).SetText(u"NUM");
  Panel(1).SetText(u"NUM");
  Panel(1).SetAutoSize(true);
  Panel(2).SetAutoSize(true);
  // Both panels hold the same text, so the 16 extra pixels are the room for the grip alone.
  EXPECT_EQ(Panel(2).Width(), Panel(1).Width() + 16);
  Panel(1).SetMinWidth(200);
  // Asks for the measuring again after the minimum changed; 200 is wider than the text needs, so
  // the minimum decides.
  Bar->AutoSizePanels();
  EXPECT_EQ(Panel(1).Width(), 200);
}

TEST_F(StatusBarTest, CornersOnAToolBarFormTakeThePagersCaptionColour) {
  EnvironmentProfile profile = Environment();
  profile.HasGetLocaleInfoEx = false;
  SetEnvironment(profile);
  // The form is a local that owns the pager and the bar, so both go with it. SetParent is still
  // needed: owning a control does not place it on the form.
  TVadToolBarForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* pager = new TVadToolBarPager(&form);
  pager->SetParent(&form);
  pager->CurrentStyler()->CaptionAppearance()->SetCaptionTextColor(clRed);
  auto* bar = new TVadOfficeStatusBar(&form);
  bar->SetParent(&form);
  form.Show();
  Pump();
  EXPECT_TRUE(bar->IsParentFormSizable());
  auto picture = RenderAndRead(*bar, "statusbar-toolbarform.png");
  // Both bottom corners must show the red given to the pager's caption text, a colour the bar's
  // own styler was not given.
  EXPECT_EQ(picture->Canvas()->Pixels(0, bar->Height() - 1), clRed);
  EXPECT_EQ(picture->Canvas()->Pixels(bar->Width() - 1, bar->Height() - 1), clRed);
}

}  // namespace
