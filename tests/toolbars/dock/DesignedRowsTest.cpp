// Toolbars with buttons designed side by side in a dock panel's text form come
// up in the rows and order the text places them in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/dock/VadDockRows.h"

using namespace vad_toolbar;

namespace {

struct TDesignedBar {
  const char* Name;
  int Left, Top;
};

std::u16string DecimalText(int n) { return Utf8ToString(std::to_string(n)); }

std::u16string DesignedToolBar(const TDesignedBar& bar) {
  const std::u16string name = Utf8ToString(bar.Name);
  std::u16string text = u"    object " + name + u": TVadToolBar\n      Left = " + DecimalText(bar.Left) +
                        u"\n      Top = " + DecimalText(bar.Top) + u"\n";
  for (int i = 1; i <= 4; ++i)
    text += u"      object " + name + u"Button" + DecimalText(i) + u": TVadToolBarButton\n        Left = " +
            DecimalText(i * 23) + u"\n        AutoSize = False\n        Width = 23\n        Height = 22\n      end\n";
  return text + u"    end\n";
}

std::u16string DesignedWindow(const std::vector<TDesignedBar>& bars) {
  std::u16string text =
      u"object DesignedWindow: TForm\n  Left = 60\n  Top = 60\n  ClientWidth = 420\n  ClientHeight = 300\n"
      u"  object Dock: TVadDockPanel\n";
  for (const TDesignedBar& bar : bars) text += DesignedToolBar(bar);
  return text + u"  end\nend\n";
}

// The rows as "A B | C D", left to right within a row.
std::string RowsOf(TVadDockPanel& dock) {
  std::string rows;
  for (int r = 0; r < dock.RowCount(); ++r) {
    if (r > 0) rows += " | ";
    for (int i = 0; i < dock.Rows().Items(r)->Count(); ++i) {
      TVadCustomToolBar* t = dock.Rows().Items(r)->ToolBar(i);
      if (i > 0) rows += " ";
      rows += StringToUtf8(t->Name());
      EXPECT_EQ(t->Row(), r) << rows;
      if (i > 0) {
        EXPECT_GT(t->Left(), dock.Rows().Items(r)->ToolBar(i - 1)->Left()) << rows;
      }
    }
  }
  return rows;
}

struct TDesignCase {
  const char* Title;
  std::vector<TDesignedBar> Bars;
  std::string Rows;
};

// Each toolbar is 4 buttons wide (about 120 px): three fit a 420 px row.
std::vector<TDesignCase> DesignCases() {
  std::vector<TDesignCase> cases = {
      {"ThreeInARow", {{"A", 3, 1}, {"B", 133, 1}, {"C", 263, 1}}, "A B C"},
      {"TwoByTwo", {{"A", 3, 1}, {"B", 133, 1}, {"C", 3, 28}, {"D", 133, 28}}, "A B | C D"},
      {"TwoByTwoListedOutOfOrder", {{"D", 133, 28}, {"B", 133, 1}, {"C", 3, 28}, {"A", 3, 1}}, "A B | C D"},
      {"OneAbove", {{"B", 3, 28}, {"A", 3, 1}}, "A | B"},
  };
  TDesignCase grid{"FourRowsOfThree", {}, ""};
  static const char* const kNames[] = {"R0C0", "R0C1", "R0C2", "R1C0", "R1C1", "R1C2",
                                       "R2C0", "R2C1", "R2C2", "R3C0", "R3C1", "R3C2"};
  std::string rows;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      const char* name = kNames[r * 3 + c];
      grid.Bars.push_back({name, 3 + 130 * c, 1 + 27 * r});
      rows += std::string(c == 0 ? (r == 0 ? "" : " | ") : " ") + name;
    }
  }
  grid.Rows = rows;
  cases.push_back(grid);
  return cases;
}

TEST(DesignedRows, ToolBarsComeUpInTheRowsTheirTextGives) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  RegisterToolBarButtonClasses();
  RegisterToolBarControlClasses();
  for (const TDesignCase& c : DesignCases()) {
    SCOPED_TRACE(c.Title);
    auto form = toolbar_tests::ShowTextForm(DesignedWindow(c.Bars).c_str());
    auto& dock = *static_cast<TVadDockPanel*>(form->FindComponent(u"Dock"));
    EXPECT_EQ(RowsOf(dock), c.Rows);
  }
}

}  // namespace

namespace {

// A shared row narrowed step by step: every toolbar's end, where its chevron is,
// stays inside the window; below the toolbars' least lengths the row wraps.
TEST(DesignedRows, ANarrowedRowKeepsEveryChevronInsideTheWindow) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  RegisterToolBarButtonClasses();
  RegisterToolBarControlClasses();
  auto form = toolbar_tests::ShowTextForm(DesignedWindow({{"A", 3, 1}, {"B", 133, 1}}).c_str());
  auto& dock = *static_cast<TVadDockPanel*>(form->FindComponent(u"Dock"));
  ASSERT_EQ(RowsOf(dock), "A B");
  for (int width : {300, 200, 140, 110, 98, 90, 70, 60}) {
    SCOPED_TRACE(width);
    form->SetClientWidth(width);
    Application->ProcessMessages();
    for (const char16_t* name : {u"A", u"B"}) {
      auto& t = *static_cast<TVadCustomToolBar*>(form->FindComponent(name));
      EXPECT_LE(t.Left() + t.Width(), dock.ClientWidth()) << StringToUtf8(name);
      EXPECT_GE(t.Left(), 0) << StringToUtf8(name);
    }
  }
  EXPECT_EQ(RowsOf(dock), "A | B");
}

}  // namespace
