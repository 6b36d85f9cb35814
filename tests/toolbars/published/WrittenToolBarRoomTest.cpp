// Toolbars outside a dock whose controls need more room than one line gives: a toolbar floating
// in several rows, and a toolbar its author sized shorter than its controls. Each is written,
// read into a new window and written again: it stands as it stood and the texts match.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace written_toolbar_room {

// A glow button 50 x 22 with its own lines.
std::u16string Button(const std::u16string& name, const std::u16string& lines = u"") {
  return u"    object " + name + u": TVadGlowButton\n      Width = 50\n      Height = 22\n" + lines +
         u"      Caption = '" + name + u"'\n    end\n";
}

// A window holding one toolbar on itself, never docked.
std::u16string Window(const std::u16string& barLines, const std::u16string& buttons) {
  return u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = 700\n  ClientHeight = 200\n"
         u"  object Bar: TVadToolBar\n    Left = 8\n    Top = 8\n" +
         barLines + buttons + u"  end\nend\n";
}

// The toolbar's size and where each of its controls stands in it, "Name x,y wxh;".
std::string Shape(TVadToolBar& bar) {
  std::string shape = std::to_string(bar.Width()) + "x" + std::to_string(bar.Height()) + ":";
  for (int i = 0; i < bar.ControlCount(); ++i) {
    TControl* c = bar.Controls(i);
    shape += StringToUtf8(c->Name()) + " " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
             std::to_string(c->Width()) + "x" + std::to_string(c->Height()) + (c->Visible() ? "" : " hidden") + ";";
  }
  return shape;
}

void RegisterFamily() {
  RegisterToolBarClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterClasses<TForm>();
}

// Lets the floating timer follow the form.
void PumpAWhile() {
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Application->ProcessMessages();
  }
}

std::unique_ptr<TForm> ReadAndShow(const std::u16string& text) {
  auto window = std::make_unique<TForm>(nullptr);
  test_support::ReadFormText(*window, text);
  window->Show();
  PumpAWhile();
  return window;
}

TVadToolBar& BarOf(TForm& window) { return *static_cast<TVadToolBar*>(window.FindComponent(u"Bar")); }

// A person drags the floating window's edge until the toolbar wraps into two or three rows; the
// window is written: read back, the toolbar floats in as many rows, its window as large.
TEST(WrittenToolBarRoom, AToolBarFloatingInSeveralRowsReadsBackInAsMany) {
  RegisterFamily();
  for (const int rows : {2, 3}) {
    SCOPED_TRACE(rows);
    const std::unique_ptr<TForm> window =
        ReadAndShow(Window(u"", Button(u"B1") + Button(u"B2") + Button(u"B3") + Button(u"B4")));
    TVadToolBar& bar = BarOf(*window);
    bar.SetToolBarFloating(TPoint(150, 160));
    bar.SetFloatingRows(rows);
    PumpAWhile();
    ASSERT_EQ(bar.FloatingRows(), rows);
    std::u16string written = test_support::WrittenFormText(*window);
    for (int generation = 2; generation <= 3; ++generation) {
      SCOPED_TRACE(generation);
      const std::unique_ptr<TForm> again = ReadAndShow(written);
      TVadToolBar& read = BarOf(*again);
      ASSERT_EQ(read.ToolBarState(), tsFloating);
      ASSERT_NE(read.FloatingWindow(), nullptr);
      EXPECT_EQ(read.FloatingRows(), rows) << StringToUtf8(written);
      EXPECT_EQ(Shape(read), Shape(bar));
      EXPECT_EQ(read.FloatingWindow()->Width(), bar.FloatingWindow()->Width());
      EXPECT_EQ(read.FloatingWindow()->Height(), bar.FloatingWindow()->Height());
      const std::u16string rewritten = test_support::WrittenFormText(*again);
      EXPECT_EQ(StringToUtf8(rewritten), StringToUtf8(written));
      written = rewritten;
    }
  }
}

// A toolbar sized by its author shorter than its controls, with a control aligned to its end:
// that control stands inside the toolbar, before the popup indicator, read after read.
TEST(WrittenToolBarRoom, AnEndAlignedControlOfAShortToolBarStandsBeforeItsIndicator) {
  RegisterFamily();
  const struct {
    const char* What;
    const char* Picture;
    std::u16string Buttons;
  } cases[] = {
      {"end-aligned last", "short-toolbar-tail-last.png",
       Button(u"B1") + Button(u"B2") + Button(u"B3") + Button(u"B4") + Button(u"Tail", u"      Align = alRight\n")},
      {"end-aligned first", "short-toolbar-tail-first.png",
       Button(u"Tail", u"      Align = alRight\n") + Button(u"B1") + Button(u"B2") + Button(u"B3") + Button(u"B4")},
      {"beside a filling control", "short-toolbar-tail-fill.png",
       Button(u"B1") + Button(u"Fill", u"      Align = alClient\n") + Button(u"B2") + Button(u"B3") + Button(u"B4") +
           Button(u"Tail", u"      Align = alRight\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::unique_ptr<TForm> first =
        ReadAndShow(Window(u"    Width = 160\n    Height = 30\n    AutoSize = False\n", c.Buttons));
    TVadToolBar& bar = BarOf(*first);
    ASSERT_EQ(bar.Width(), 160);
    const int indicator = bar.Width() - 14;
    auto* tail = static_cast<TControl*>(first->FindComponent(u"Tail"));
    EXPECT_LE(tail->Left() + tail->Width(), indicator) << Shape(bar);
    EXPECT_GE(tail->Left(), 0) << Shape(bar);
    // Nothing stands over it or under it.
    for (int i = 0; i < bar.ControlCount(); ++i) {
      TControl* other = bar.Controls(i);
      if (other == tail || other->Top() >= bar.Height() || other->Width() == 0) continue;
      EXPECT_LE(other->Left() + other->Width(), tail->Left()) << StringToUtf8(other->Name()) << " " << Shape(bar);
    }
    std::u16string written = test_support::WrittenFormText(*first);
    for (int generation = 2; generation <= 3; ++generation) {
      SCOPED_TRACE(generation);
      const std::unique_ptr<TForm> again = ReadAndShow(written);
      EXPECT_EQ(Shape(BarOf(*again)), Shape(bar));
      const std::u16string rewritten = test_support::WrittenFormText(*again);
      EXPECT_EQ(StringToUtf8(rewritten), StringToUtf8(written));
      written = rewritten;
    }
    toolbar_tests::RenderToPicture(*first, c.Picture);
  }
}

}  // namespace written_toolbar_room
