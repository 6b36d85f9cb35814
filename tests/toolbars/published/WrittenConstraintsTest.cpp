// Toolbars with aligned controls read from text, written and read again: every control stands
// where it stood, the texts match, and limits the toolbar works out for itself are not written.
#include <gtest/gtest.h>

#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace toolbar_written_constraints {

// A button of the toolbar's line: "Name" with an optional alignment line.
std::u16string Button(const std::u16string& name, const std::u16string& align) {
  std::u16string text = u"        object " + name + u": TVadGlowButton\n";
  if (!align.empty()) text += u"          Align = " + align + u"\n";
  return text + u"          Caption = '" + name + u"'\n        end\n";
}

std::u16string Bar(const std::u16string& name, const std::u16string& lines, const std::u16string& buttons) {
  return u"      object " + name + u": TVadToolBar\n" + lines + buttons + u"      end\n";
}

std::u16string Window(const std::u16string& dockLines, const std::u16string& bars) {
  return u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = 700\n  ClientHeight = 200\n"
         u"  object Dock: TVadDockPanel\n" +
         dockLines + bars + u"  end\nend\n";
}

// Every control of the window with its place, "Name x,y wxh;".
std::string Places(TForm& window) {
  std::string places;
  for (int i = 0; i < window.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(window.Components(i));
    if (!c) continue;
    places += StringToUtf8(c->Name()) + " " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
              std::to_string(c->Width()) + "x" + std::to_string(c->Height()) + ";";
  }
  return places;
}

struct TCase {
  const char* Name;
  std::u16string Text;
  bool TextSetsConstraints;
};

std::vector<TCase> Cases() {
  const std::u16string aligned = Button(u"First", u"alLeft") + Button(u"Last", u"alRight") + Button(u"Middle", u"");
  const std::u16string stacked = Button(u"Head", u"alTop") + Button(u"Tail", u"alBottom") + Button(u"Plain", u"");
  return {
      {"left and right", Window(u"", Bar(u"Bar", u"", aligned)), false},
      {"vertical", Window(u"    Align = daLeft\n", Bar(u"Bar", u"", stacked)), false},
      {"the text's limits",
       Window(u"", Bar(u"Bar", u"        Constraints.MaxHeight = 80\n        Constraints.MinHeight = 30\n", aligned)),
       true},
  };
}

void RegisterFamily() {
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterClasses<TForm>();
}

TEST(WrittenConstraints, AlignedControlsStandAndNoWorkedOutLimitIsWritten) {
  RegisterFamily();
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TForm first(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(first, c.Text));
    const std::u16string written = test_support::WrittenFormText(first);
    EXPECT_EQ(written.find(u"Constraints.") != std::u16string::npos, c.TextSetsConstraints) << StringToUtf8(written);
    TForm second(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(second, written));
    EXPECT_EQ(Places(second), Places(first));
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(second)), StringToUtf8(written));
  }
}

// A toolbar standing on the window itself, sized by its author, whose limit the program sets
// through the control's Constraints (alone, or over a text's): the limit is written and holds
// in the window read from the text as in the window itself.
TEST(WrittenConstraints, ALimitAProgramSetsOnAToolBarIsWrittenAndHolds) {
  RegisterFamily();
  const struct {
    const char* What;
    std::u16string TextLines;
  } cases[] = {
      {"set by the program", u""},
      {"the text's limit changed by the program", u"    Constraints.MaxWidth = 260\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::u16string text =
        u"object Window: TForm\n  Left = 40\n  Top = 40\n  ClientWidth = 700\n"
        u"  ClientHeight = 200\n  object Bar: TVadToolBar\n    Left = 8\n    Top = 8\n"
        u"    Width = 200\n    Height = 30\n    AutoSize = False\n" +
        c.TextLines + Button(u"First", u"") + u"  end\nend\n";
    TForm first(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(first, text));
    auto& bar = *static_cast<TVadCustomToolBar*>(first.FindComponent(u"Bar"));
    ASSERT_FALSE(bar.AutoSize());
    bar.Constraints()->SetMaxWidth(150);
    bar.SetWidth(400);
    ASSERT_EQ(bar.Width(), 150);
    const std::u16string written = test_support::WrittenFormText(first);
    EXPECT_NE(written.find(u"Constraints.MaxWidth = 150"), std::u16string::npos) << StringToUtf8(written);
    TForm second(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(second, written));
    auto& again = *static_cast<TVadCustomToolBar*>(second.FindComponent(u"Bar"));
    again.SetWidth(400);
    EXPECT_EQ(again.Width(), 150) << StringToUtf8(written);
  }
}

}  // namespace toolbar_written_constraints
