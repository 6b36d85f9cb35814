// Docked toolbars read from text, written and read again, generation after generation: every
// control stands where it stood, the texts match, and once the window is widened the read
// window shows what the first one shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

using toolbar_tests::ControlPlaces;

namespace toolbar_written_layout {

// A glow button 50 wide with its own lines.
std::u16string Button(const std::u16string& name, const std::u16string& lines = u"") {
  return u"        object " + name + u": TVadGlowButton\n          Width = 50\n          Height = 22\n" + lines +
         u"          Caption = '" + name + u"'\n        end\n";
}

std::u16string Bar(const std::u16string& name, const std::u16string& lines, const std::u16string& buttons) {
  return u"      object " + name + u": TVadToolBar\n" + lines + buttons + u"      end\n";
}

std::u16string Window(int clientWidth, const std::u16string& bars) {
  return u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = " +
         Utf8ToString(std::to_string(clientWidth)) + u"\n  ClientHeight = 200\n  object Dock: TVadDockPanel\n" + bars +
         u"  end\nend\n";
}

// Buttons named "<stem>1" to "<stem><count>".
std::u16string Buttons(const std::u16string& stem, int count) {
  std::u16string buttons;
  for (int i = 1; i <= count; ++i) buttons += Button(stem + Utf8ToString(std::to_string(i)));
  return buttons;
}

// A toolbar button 40 wide that does not size itself to its caption, with its lines in the order given.
std::u16string SetWidthButton(const std::vector<std::u16string>& lines) {
  std::u16string button = u"        object Burn: TVadToolBarButton\n";
  for (const std::u16string& line : lines) button += u"          " + line + u"\n";
  return button + u"        end\n";
}

// The writer's order: the control's lines before the button's own.
std::u16string SetWidthButton(const std::u16string& source) {
  return SetWidthButton({u"Left = 59", u"Top = 2", u"Width = 40", u"Height = 22", source, u"AutoSize = False"});
}

// Open 50, Burn 40, Save 50 and Print 36 wide, in this order: the toolbar is 199 long.
std::u16string BurnBar(const std::u16string& burn) {
  std::u16string print = Button(u"Print", u"          Left = 149\n");
  print.replace(print.find(u"Width = 50"), 10, u"Width = 36");
  return Bar(u"Bar", u"",
             Button(u"Open", u"          Left = 9\n") + burn + Button(u"Save", u"          Left = 99\n") + print);
}

// The window with the action list whose action gives Burn its caption.
std::u16string WithActions(const std::u16string& window) {
  return window.substr(0, window.size() - 4) +
         u"  object Actions: TActionList\n    object ActBurn: TAction\n      Caption = 'Burn'\n    end\n  end\nend\n";
}

struct TCase {
  const char* Name;
  std::u16string Text;
};

std::vector<TCase> Cases() {
  return {
      {"controls hidden for want of room", Window(180, Bar(u"Bar", u"", Buttons(u"B", 6)))},
      {"two toolbars on a row too short for both",
       Window(260, Bar(u"Left", u"        Left = 0\n        Top = 0\n", Buttons(u"L", 3)) +
                       Bar(u"Right", u"        Left = 170\n        Top = 0\n", Buttons(u"R", 3)))},
      {"a captioned button of a set width", Window(700, BurnBar(SetWidthButton(u"Caption = 'Burn'")))},
      {"a button of a set width captioned by its action",
       WithActions(Window(700, BurnBar(SetWidthButton(u"Action = ActBurn"))))},
  };
}

void RegisterFamily() {
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterActionClasses();
  RegisterClasses<TForm, TVadToolBarOfficeStyler>();
}

// Reads the text, writes it, and reads and writes again twice: every generation stands as the
// first and writes the same text; the last shows the same as the first once both are widened.
void ExpectGenerationsAsTheFirst(const std::u16string& text) {
  TForm first(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(first, text));
  std::u16string written = test_support::WrittenFormText(first);
  for (int generation = 2; generation <= 3; ++generation) {
    SCOPED_TRACE(generation);
    TForm again(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(again, written));
    EXPECT_EQ(ControlPlaces(again), ControlPlaces(first)) << StringToUtf8(written);
    const std::u16string rewritten = test_support::WrittenFormText(again);
    EXPECT_EQ(StringToUtf8(rewritten), StringToUtf8(written));
    written = rewritten;
  }
  TForm last(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(last, written));
  for (TForm* window : {&first, &last}) {
    window->Show();
    window->SetClientWidth(900);
    Application->ProcessMessages();
  }
  EXPECT_EQ(ControlPlaces(last), ControlPlaces(first)) << "widened";
}

TEST(WrittenToolBarLayout, EveryGenerationStandsAsTheFirstAndShowsTheSameOnceWidened) {
  RegisterFamily();
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    ExpectGenerationsAsTheFirst(c.Text);
  }
}

// The lines of the component named in the text, without those of its children.
std::u16string ComponentLines(const std::u16string& text, const std::u16string& name) {
  const size_t from = text.find(u"object " + name + u":");
  return from == std::u16string::npos ? std::u16string() : text.substr(from, text.find(u" end\n", from) - from);
}

// A captioned button of a set width reads back at its width whatever order its lines stand in, its
// caption taken from its action or its own; the controls after it keep their places, the toolbar
// its length, and the window writes the same text generation after generation. A caption that
// comes from the action is the action's to write.
TEST(WrittenToolBarLayout, ACaptionedButtonOfASetWidthKeepsItsWidthWhateverTheOrderOfItsLines) {
  RegisterFamily();
  const std::u16string places =
      u"Bar 3,1 199x26;Burn 59,2 40x22;Dock 0,0 700x28;Open 9,2 50x22;Print 149,2 36x22;"
      u"Save 99,2 50x22;";
  const struct {
    const char* Name;
    std::u16string Text;
    bool CaptionWritten;
  } cases[] = {
      {"caption, in the writer's order", Window(700, BurnBar(SetWidthButton(u"Caption = 'Burn'"))), true},
      {"caption, AutoSize first",
       Window(700, BurnBar(SetWidthButton({u"AutoSize = False", u"Caption = 'Burn'", u"Left = 59", u"Width = 40"}))),
       true},
      {"caption, the width last",
       Window(700, BurnBar(SetWidthButton({u"Caption = 'Burn'", u"AutoSize = False", u"Left = 59", u"Width = 40"}))),
       true},
      {"action, in the writer's order", WithActions(Window(700, BurnBar(SetWidthButton(u"Action = ActBurn")))), false},
      {"action and its caption, as an older writer wrote them",
       WithActions(Window(700, BurnBar(SetWidthButton({u"Left = 59", u"Width = 40", u"Action = ActBurn",
                                                       u"Caption = 'Burn'", u"AutoSize = False"})))),
       false},
      {"action, AutoSize first",
       WithActions(Window(
           700, BurnBar(SetWidthButton({u"AutoSize = False", u"Action = ActBurn", u"Left = 59", u"Width = 40"})))),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm first(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(first, c.Text));
    EXPECT_EQ(ControlPlaces(first), StringToUtf8(places));
    const std::u16string written = test_support::WrittenFormText(first);
    EXPECT_EQ(ComponentLines(written, u"Burn").find(u" Caption = ") != std::u16string::npos, c.CaptionWritten)
        << StringToUtf8(written);
    TForm again(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(again, written));
    EXPECT_EQ(ControlPlaces(again), StringToUtf8(places)) << StringToUtf8(written);
    EXPECT_EQ(StringToUtf8(static_cast<TControl*>(again.FindComponent(u"Burn"))->Caption()), "Burn");
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(again)), StringToUtf8(written));
  }
}

// An auto-sized toolbar counts a control aligned to fill it at the width it was given, so each
// read makes the toolbar longer by the controls placed beside it.
TEST(WrittenToolBarLayout, AControlFillingAnAutoSizedToolBarKeepsItsLength) {
  RegisterFamily();
  ExpectGenerationsAsTheFirst(
      Window(700, Bar(u"Bar", u"", Button(u"Fill", u"          Align = alClient\n") + Button(u"Plain"))));
}

// Two aligned controls with a control placed in line between them: the one filling the room
// takes only what the others leave, and the toolbar keeps its length read after read.
TEST(WrittenToolBarLayout, ControlsAlignedOnBothSidesOfAnInLineControlKeepTheToolBarsLength) {
  RegisterFamily();
  const TCase cases[] = {
      {"left, in line, filling",
       Window(700, Bar(u"Bar", u"",
                       Button(u"Lead", u"          Align = alLeft\n") + Button(u"Mid") +
                           Button(u"Fill", u"          Align = alClient\n") + Button(u"Plain")))},
      {"filling, in line, right", Window(700, Bar(u"Bar", u"",
                                                  Button(u"Fill", u"          Align = alClient\n") + Button(u"Mid") +
                                                      Button(u"Tail", u"          Align = alRight\n")))},
      {"filling, with controls hidden for want of room",
       Window(180, Bar(u"Bar", u"", Button(u"Fill", u"          Align = alClient\n") + Buttons(u"B", 5)))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectGenerationsAsTheFirst(c.Text);
  }
}

// The controls hidden for want of room move into the option window while it is open: a window
// written then, or once it closed again, reads back as the window read from the first text.
TEST(WrittenToolBarLayout, AWindowWrittenAfterItsOptionWindowOpenedReadsBackAsTheFirst) {
  RegisterFamily();
  const std::u16string text = Window(180, Bar(u"Bar", u"", Buttons(u"B", 6)));
  TForm reference(nullptr);
  test_support::ReadFormText(reference, text);
  reference.Show();
  Application->ProcessMessages();
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed again" : "open");
    TForm window(nullptr);
    test_support::ReadFormText(window, text);
    window.Show();
    Application->ProcessMessages();
    auto& bar = *static_cast<TVadToolBar*>(window.FindComponent(u"Bar"));
    ASSERT_GT(bar.LUHidedControls()->Count(), 0);
    InputClick(bar, TPoint(bar.Width() - 6, bar.Height() / 2));
    Application->ProcessMessages();
    ASSERT_TRUE(bar.OptionWindow() && bar.OptionWindow()->Visible());
    if (closed) bar.HideOptionWindow();
    const std::u16string written = test_support::WrittenFormText(window);
    bar.HideOptionWindow();
    TForm again(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(again, written));
    again.Show();
    Application->ProcessMessages();
    EXPECT_EQ(ControlPlaces(again), ControlPlaces(reference)) << StringToUtf8(written);
  }
}

// A toolbar docked at the window's top or left side (its controls stacked and hidden below),
// written while its option window is open: the text is the one its window writes with the option
// window closed, and the window read from it stands as the first, also once widened.
TEST(WrittenToolBarLayout, AToolBarWrittenWithItsOptionWindowOpenWritesTheTextOfItsWindowClosed) {
  RegisterFamily();
  const struct {
    const char* What;
    std::u16string Text;
    bool Stacked;
  } cases[] = {
      {"docked at the left",
       u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = 400\n  ClientHeight = 100\n"
       u"  object Dock: TVadDockPanel\n    Align = daLeft\n" +
           Bar(u"Bar", u"", Buttons(u"B", 6)) + u"  end\nend\n",
       true},
      {"docked at the top", Window(180, Bar(u"Bar", u"", Buttons(u"B", 6))), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TForm reference(nullptr);
    test_support::ReadFormText(reference, c.Text);
    reference.Show();
    Application->ProcessMessages();
    TForm window(nullptr);
    test_support::ReadFormText(window, c.Text);
    window.Show();
    Application->ProcessMessages();
    auto& bar = *static_cast<TVadToolBar*>(window.FindComponent(u"Bar"));
    ASSERT_GT(bar.LUHidedControls()->Count(), 0);
    InputClick(bar, c.Stacked ? TPoint(bar.Width() / 2, bar.Height() - 6) : TPoint(bar.Width() - 6, bar.Height() / 2));
    Application->ProcessMessages();
    ASSERT_TRUE(bar.OptionWindow() && bar.OptionWindow()->Visible());
    const std::u16string written = test_support::WrittenFormText(window);
    EXPECT_EQ(StringToUtf8(written), StringToUtf8(test_support::WrittenFormText(reference)));
    TForm again(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(again, written));
    again.Show();
    Application->ProcessMessages();
    EXPECT_EQ(ControlPlaces(again), ControlPlaces(reference)) << StringToUtf8(written);
    for (TForm* widened : {&again, &reference}) {
      widened->SetClientWidth(900);
      widened->SetClientHeight(600);
      Application->ProcessMessages();
    }
    EXPECT_EQ(ControlPlaces(again), ControlPlaces(reference)) << "widened";
  }
}

// A person floats a docked toolbar and the program then writes its window: the toolbar and its
// controls are in the text, so the window read from it has them all.
TEST(WrittenToolBarLayout, AToolBarFloatingWhileItsWindowIsWrittenIsInTheText) {
  RegisterFamily();
  TForm window(nullptr);
  test_support::ReadFormText(window, Window(700, Bar(u"Bar", u"", Buttons(u"B", 3))));
  window.Show();
  Application->ProcessMessages();
  auto& bar = *static_cast<TVadToolBar*>(window.FindComponent(u"Bar"));
  bar.SetToolBarFloating(TPoint(150, 150));
  Application->ProcessMessages();
  ASSERT_NE(bar.FloatingWindow(), nullptr);
  const std::u16string written = test_support::WrittenFormText(window);
  TForm again(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(again, written));
  for (const char16_t* name : {u"Bar", u"B1", u"B2", u"B3"})
    EXPECT_NE(again.FindComponent(name), nullptr) << StringToUtf8(name) << "\n" << StringToUtf8(written);
}

// A toolbar standing on the window itself, never docked, that the program floats: the window's
// text holds it and its controls, and the window read from it has it floating where it floated.
TEST(WrittenToolBarLayout, AToolBarFloatingThatWasNeverDockedIsWrittenAndReadBackFloating) {
  RegisterFamily();
  TForm window(nullptr);
  test_support::ReadFormText(window,
                             u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = 700\n"
                             u"  ClientHeight = 200\n  object Bar: TVadToolBar\n    Left = 8\n    Top = 8\n" +
                                 Buttons(u"B", 3) + u"  end\nend\n");
  window.Show();
  Application->ProcessMessages();
  auto& bar = *static_cast<TVadToolBar*>(window.FindComponent(u"Bar"));
  bar.SetToolBarFloating(TPoint(150, 160));
  Application->ProcessMessages();
  ASSERT_NE(bar.FloatingWindow(), nullptr);
  const std::u16string written = test_support::WrittenFormText(window);
  TForm again(nullptr);
  ASSERT_NO_THROW(test_support::ReadFormText(again, written));
  for (const char16_t* name : {u"Bar", u"B1", u"B2", u"B3"})
    ASSERT_NE(again.FindComponent(name), nullptr) << StringToUtf8(name) << "\n" << StringToUtf8(written);
  auto& read = *static_cast<TVadToolBar*>(again.FindComponent(u"Bar"));
  EXPECT_EQ(read.ToolBarState(), tsFloating);
  ASSERT_NE(read.FloatingWindow(), nullptr);
  // The window shows with its form, on the floating timer's next tick.
  again.Show();
  for (int i = 0; i < 50 && !read.FloatingWindow()->Visible(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
  EXPECT_TRUE(read.FloatingWindow()->Visible());
  EXPECT_EQ(read.FloatingWindow()->Left(), 150);
  EXPECT_EQ(read.FloatingWindow()->Top(), 160);
  EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(again)), StringToUtf8(written));
}

// Standard and Format side by side in one row, Format's buttons as given.
std::u16string SharedRow(const std::u16string& formatButtons) {
  return Window(700, Bar(u"Standard", u"        Left = 3\n        Top = 1\n", Buttons(u"S", 2)) +
                         Bar(u"Format", u"        Left = 120\n        Top = 1\n", formatButtons));
}

// A toolbar button sized by its caption, as a toolbar button is unless told otherwise.
std::u16string AutoSizedButton(const std::u16string& name) {
  return u"        object " + name + u": TVadToolBarButton\n          Caption = '" + name + u"'\n        end\n";
}

// A window on whose panel the program set a styler.
std::u16string StyledPanel(const std::u16string& row) {
  const std::u16string dock = u"  object Dock: TVadDockPanel\n";
  std::u16string text = row;
  text.replace(text.find(dock), dock.size(), dock + u"    ToolBarStyler = Styler\n");
  return text.substr(0, text.size() - 4) + u"  object Styler: TVadToolBarOfficeStyler\n  end\nend\n";
}

// The floating windows show with their form, on the floating timer's next tick.
void WaitForFloatingWindows(TForm& window) {
  const auto allShow = [&window] {
    for (int i = 0; i < window.ComponentCount(); ++i) {
      auto* bar = dynamic_cast<TVadToolBar*>(window.Components(i));
      if (bar && bar->FloatingWindow() && !bar->FloatingWindow()->Visible()) return false;
    }
    return true;
  };
  for (int i = 0; i < 50 && !allShow(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
}

// A person floats toolbars off the row they share and the program then writes its window: the
// window read from the text has each floating where it floats, its buttons as they float and the
// panel as they left it, and it writes the same text again.
TEST(WrittenToolBarLayout, ToolBarsFloatedOffTheirPanelAreReadBackFloatingWhereTheyFloat) {
  RegisterFamily();
  std::u16string sized;
  std::u16string autoSized;
  for (const char16_t* name : {u"Bold", u"Italic", u"Under"}) {
    sized += Button(name);
    autoSized += AutoSizedButton(name);
  }
  const struct {
    const char* Name;
    std::u16string Text;
    std::vector<std::pair<const char16_t*, TPoint>> Floated;
  } cases[] = {
      {"buttons of a set size", SharedRow(sized), {{u"Format", TPoint(300, 320)}}},
      {"buttons sized by their captions", SharedRow(autoSized), {{u"Format", TPoint(300, 320)}}},
      {"both toolbars of the row", SharedRow(sized), {{u"Format", TPoint(300, 320)}, {u"Standard", TPoint(500, 120)}}},
      {"a panel with a styler", StyledPanel(SharedRow(sized)), {{u"Format", TPoint(300, 320)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm window(nullptr);
    test_support::ReadFormText(window, c.Text);
    window.Show();
    Application->ProcessMessages();
    for (const auto& [name, place] : c.Floated) {
      static_cast<TVadToolBar*>(window.FindComponent(name))->SetToolBarFloating(place);
      Application->ProcessMessages();
    }
    const std::u16string written = test_support::WrittenFormText(window);
    TForm again(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(again, written));
    again.Show();
    WaitForFloatingWindows(again);
    for (const auto& [name, place] : c.Floated) {
      SCOPED_TRACE(StringToUtf8(name));
      auto& read = *static_cast<TVadToolBar*>(again.FindComponent(name));
      ASSERT_EQ(read.ToolBarState(), tsFloating) << StringToUtf8(written);
      ASSERT_NE(read.FloatingWindow(), nullptr);
      EXPECT_TRUE(read.FloatingWindow()->Visible());
      EXPECT_EQ(read.FloatingWindow()->Left(), place.X);
      EXPECT_EQ(read.FloatingWindow()->Top(), place.Y);
    }
    EXPECT_EQ(ControlPlaces(again), ControlPlaces(window)) << StringToUtf8(written);
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(again)), StringToUtf8(written));
  }
}

}  // namespace toolbar_written_layout
