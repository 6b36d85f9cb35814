// Toolbars holding controls aligned to their start, end or to fill them, where the toolbar is not
// docked: floating, in a ribbon group, floated and docked again, closed while floating, and with
// aligned controls taken into the option window and given back. Each keeps its controls' lengths
// read after read and move after move.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace written_aligned_controls {

// A glow button 50 x 22 with its own lines.
std::u16string Button(const std::u16string& name, const std::u16string& lines = u"") {
  return u"        object " + name + u": TVadGlowButton\n          Width = 50\n          Height = 22\n" + lines +
         u"          Caption = '" + name + u"'\n        end\n";
}

// Lead aligned to the start, Mid in line, Fill filling, Tail aligned to the end.
std::u16string AlignedButtons(bool vertical = false) {
  return Button(u"Lead", vertical ? u"          Align = alTop\n" : u"          Align = alLeft\n") + Button(u"Mid") +
         Button(u"Fill", u"          Align = alClient\n") +
         Button(u"Tail", vertical ? u"          Align = alBottom\n" : u"          Align = alRight\n");
}

std::u16string Window(const std::u16string& size, const std::u16string& inside) {
  return u"object Window: TForm\n  Left = 40\n  Top = 40\n" + size + inside + u"end\n";
}

std::u16string Docked(const std::u16string& size, const std::u16string& dockLines, const std::u16string& buttons) {
  return Window(size, u"  object Dock: TVadDockPanel\n" + dockLines + u"    object Bar: TVadToolBar\n" + buttons +
                          u"    end\n  end\n");
}

const std::u16string kWide = u"  ClientWidth = 700\n  ClientHeight = 200\n";

// Every named control of the window, "Name x,y wxh;".
std::string Places(TComponent& window) {
  std::string places;
  for (int i = 0; i < window.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(window.Components(i));
    if (!c || c->Name().empty()) continue;
    places += StringToUtf8(c->Name()) + " " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
              std::to_string(c->Width()) + "x" + std::to_string(c->Height()) + (c->Visible() ? "" : " hidden") + ";";
  }
  return places;
}

// The toolbar's size and where each of its controls stands in it, wherever the toolbar stands.
std::string Shape(TVadToolBar& bar) {
  std::string shape = std::to_string(bar.Width()) + "x" + std::to_string(bar.Height()) + ":";
  for (int i = 0; i < bar.ControlCount(); ++i) {
    TControl* c = bar.Controls(i);
    shape += StringToUtf8(c->Name()) + " " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
             std::to_string(c->Width()) + "x" + std::to_string(c->Height()) + ";";
  }
  return shape;
}

void RegisterFamily() {
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterRibbonClasses();
  RegisterClasses<TForm, TVadToolBarForm>();
}

// Lets the floating timer follow the form.
void PumpAWhile() {
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
}

using TWindowMaker = std::function<std::unique_ptr<TForm>()>;

template <class Form>
TWindowMaker Maker() {
  return [] { return std::make_unique<Form>(nullptr); };
}

std::unique_ptr<TForm> ReadAndShow(const TWindowMaker& make, const std::u16string& text) {
  std::unique_ptr<TForm> window = make();
  test_support::ReadFormText(*window, text);
  window->Show();
  PumpAWhile();
  return window;
}

// A toolbar lays out what it floats with or what a ribbon group shows: its length comes from its
// controls, so a control filling it must not take the length the toolbar had, or the toolbar
// grows at each read.
TEST(WrittenAlignedControls, AToolBarOutsideADockKeepsItsLengthReadAfterRead) {
  RegisterFamily();
  const struct {
    const char* What;
    TWindowMaker Make;
    std::u16string Text;
  } cases[] = {
      {"floating, never docked", Maker<TForm>(),
       Window(kWide, u"  object Bar: TVadToolBar\n    FloatingLeft = 150\n    FloatingTop = 160\n" + Button(u"B1") +
                         Button(u"Fill", u"          Align = alClient\n") + u"  end\n")},
      {"floating, with controls aligned to both ends", Maker<TForm>(),
       Window(kWide, u"  object Bar: TVadToolBar\n    FloatingLeft = 150\n    FloatingTop = 160\n" + AlignedButtons() +
                         u"  end\n")},
      {"a ribbon group", Maker<TVadToolBarForm>(),
       Window(u"  Width = 620\n  Height = 320\n",
              u"  object Ribbon: TVadToolBarPager\n    object Home: TVadPage\n      Caption = 'Home'\n"
              u"      object Group: TVadToolBar\n        Left = 2\n        Top = 2\n        Caption = 'Group'\n" +
                  AlignedButtons() +
                  u"      end\n      object Other: TVadToolBar\n        Left = 300\n        Top = 2\n" + Button(u"P1") +
                  u"      end\n    end\n  end\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ClearColorTones(MetroTones());
    const std::unique_ptr<TForm> first = ReadAndShow(c.Make, c.Text);
    std::u16string written = test_support::WrittenFormText(*first);
    for (int generation = 2; generation <= 3; ++generation) {
      SCOPED_TRACE(generation);
      const std::unique_ptr<TForm> again = ReadAndShow(c.Make, written);
      EXPECT_EQ(Places(*again), Places(*first));
      const std::u16string rewritten = test_support::WrittenFormText(*again);
      EXPECT_EQ(StringToUtf8(rewritten), StringToUtf8(written));
      written = rewritten;
    }
  }
}

// A program floats a docked toolbar and docks it again, three times over: the toolbar comes back
// as long as it was, its filling control as long as before it floated.
TEST(WrittenAlignedControls, AToolBarFloatedAndDockedAgainKeepsItsLength) {
  RegisterFamily();
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "docked at the left" : "docked at the top");
    const std::unique_ptr<TForm> window =
        ReadAndShow(Maker<TForm>(), Docked(kWide, vertical ? u"    Align = daLeft\n" : u"", AlignedButtons(vertical)));
    auto& bar = *static_cast<TVadToolBar*>(window->FindComponent(u"Bar"));
    auto& dock = *static_cast<TVadDockPanel*>(window->FindComponent(u"Dock"));
    const std::string docked = Shape(bar);
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      bar.SetToolBarFloating(TPoint(150, 160));
      Application->ProcessMessages();
      ASSERT_EQ(bar.ToolBarState(), tsFloating);
      bar.SetParent(&dock);
      Application->ProcessMessages();
      ASSERT_EQ(bar.ToolBarState(), tsDocked);
      EXPECT_EQ(Shape(bar), docked);
    }
    toolbar_tests::RenderToPicture(*window, vertical ? "aligned-redocked-left.png" : "aligned-redocked-top.png");
  }
}

// A floating toolbar its close button closed, written and read back: its window stays closed
// when the form shows, and opens again when the program shows the toolbar.
TEST(WrittenAlignedControls, AFloatingToolBarClosedWhenWrittenStaysClosedWhenReadBack) {
  RegisterFamily();
  const std::unique_ptr<TForm> window =
      ReadAndShow(Maker<TForm>(), Window(kWide, u"  object Bar: TVadToolBar\n    Left = 8\n    Top = 8\n" +
                                                    Button(u"B1") + Button(u"B2") + u"  end\n"));
  auto& bar = *static_cast<TVadToolBar*>(window->FindComponent(u"Bar"));
  bar.SetToolBarFloating(TPoint(150, 160));
  Application->ProcessMessages();
  bar.CloseFloating();
  Application->ProcessMessages();
  ASSERT_FALSE(bar.Visible());
  const std::unique_ptr<TForm> again = ReadAndShow(Maker<TForm>(), test_support::WrittenFormText(*window));
  auto& read = *static_cast<TVadToolBar*>(again->FindComponent(u"Bar"));
  ASSERT_EQ(read.ToolBarState(), tsFloating);
  ASSERT_NE(read.FloatingWindow(), nullptr);
  EXPECT_FALSE(read.Visible());
  EXPECT_FALSE(read.FloatingWindow()->Visible());
  read.SetVisible(true);
  PumpAWhile();
  EXPECT_TRUE(read.FloatingWindow()->Visible());
  EXPECT_EQ(read.FloatingWindow()->Left(), 150);
}

// Aligned controls hidden for want of room go into the option window and come back when it
// closes: once the window is made wide (or tall) enough, they stand as in a window whose option
// window never opened.
TEST(WrittenAlignedControls, AlignedControlsBackFromTheOptionWindowKeepTheirSize) {
  RegisterFamily();
  const struct {
    const char* What;
    std::u16string Text;
    bool Vertical;
  } cases[] = {
      {"docked at the top",
       Docked(u"  ClientWidth = 150\n  ClientHeight = 200\n", u"",
              Button(u"A") + Button(u"B") + Button(u"Fill", u"          Align = alClient\n") +
                  Button(u"Tail", u"          Align = alRight\n")),
       false},
      {"docked at the right",
       Docked(u"  ClientWidth = 400\n  ClientHeight = 60\n", u"    Align = daRight\n", AlignedButtons(true)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::unique_ptr<TForm> reference = ReadAndShow(Maker<TForm>(), c.Text);
    const std::unique_ptr<TForm> window = ReadAndShow(Maker<TForm>(), c.Text);
    auto& bar = *static_cast<TVadToolBar*>(window->FindComponent(u"Bar"));
    ASSERT_GT(bar.LUHidedControls()->Count(), 0);
    InputClick(bar, c.Vertical ? TPoint(bar.Width() / 2, bar.Height() - 6) : TPoint(bar.Width() - 6, bar.Height() / 2));
    Application->ProcessMessages();
    ASSERT_TRUE(bar.OptionWindow() && bar.OptionWindow()->Visible());
    bar.HideOptionWindow();
    Application->ProcessMessages();
    for (TForm* grown : {reference.get(), window.get()}) {
      grown->SetClientWidth(700);
      grown->SetClientHeight(400);
      Application->ProcessMessages();
    }
    EXPECT_EQ(Places(*window), Places(*reference));
    toolbar_tests::RenderToPicture(
        *window, c.Vertical ? "aligned-option-given-back-right.png" : "aligned-option-given-back-top.png");
  }
}

}  // namespace written_aligned_controls
