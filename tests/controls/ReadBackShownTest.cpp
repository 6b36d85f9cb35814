// A form text a person or program writes, read, shown, written and read again:
// what the text set reads back, and the second write is the first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/VadMetroButton.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeStatusBar.h"
#include "controls/VadOfficeStatusBarStyler.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FormText.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace read_back_shown {
namespace {

void RegisterAll() {
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterOfficeStatusBarClasses();
  RegisterMetroTileClasses();
  RegisterMetroButtonClasses();
  RegisterClasses<TForm, TPanel>();
}

std::unique_ptr<TForm> ReadShown(const std::u16string& text) {
  auto form = std::make_unique<TForm>(nullptr);
  test_support::ReadFormText(*form, text);
  form->Show();
  Pump();
  return form;
}

TWinControl& Named(TForm& form, const char16_t* name) {
  auto* control = dynamic_cast<TWinControl*>(form.FindComponent(name));
  EXPECT_NE(control, nullptr) << StringToUtf8(name);
  return *control;
}

// A styler's theme notifier window takes no place in the window's tab order: a
// text without TabOrder lines naming the styler first gives the toolbar the first
// place, and the written text, styler after the controls, reads back the same.
TEST(ReadBackShown, AStylerNamedFirstDoesNotRenumberTheTabOrderOnTheSecondWrite) {
  RegisterAll();
  RegisterOfficeStatusBarStylerClasses();
  const std::u16string stylers[] = {
      u"  object Styler1: TVadToolBarOfficeStyler\n    Style = bsOffice2003Olive\n  end\n",
      u"  object Styler1: TVadOfficeStatusBarOfficeStyler\n    AutoThemeAdapt = True\n  end\n",
  };
  for (const std::u16string& styler : stylers) {
    SCOPED_TRACE(StringToUtf8(styler));
    auto first = ReadShown(u"object W: TForm\n  Width = 400\n  Height = 200\n" + styler +
                           uR"(  object TB: TVadToolBar
    Left = 10
    Top = 10
    Width = 200
    Height = 30
    object B1: TVadToolBarButton
      Caption = 'Nový'
    end
  end
end
)");
    EXPECT_EQ(Named(*first, u"TB").TabOrder(), 0);
    const std::u16string written = test_support::WrittenFormText(*first);
    auto second = ReadShown(written);
    EXPECT_EQ(test_support::WrittenFormText(*second), written);
  }
}

// A bar set to take its window's font keeps it when read, though UseSystemFont
// (its default) would give it the hint font.
TEST(ReadBackShown, AStatusBarSetToTakeItsWindowsFontReadsBackSo) {
  RegisterAll();
  auto first = ReadShown(
      uR"(object W: TForm
  Width = 400
  Height = 200
  Font.Height = -20
  Font.Name = 'Arial'
  object Bar: TVadOfficeStatusBar
  end
end
)");
  auto& bar = Named(*first, u"Bar");
  bar.SetParentFont(true);
  ASSERT_EQ(bar.Font()->Height(), -20);
  const std::u16string written = test_support::WrittenFormText(*first);
  auto second = ReadShown(written);
  auto& read = Named(*second, u"Bar");
  EXPECT_TRUE(read.ParentFont()) << StringToUtf8(written);
  EXPECT_EQ(read.Font()->Height(), -20) << StringToUtf8(written);
  EXPECT_EQ(test_support::WrittenFormText(*second), written);
}

// A tile read with DoubleBuffered = False stays so once shown, and writes the line.
TEST(ReadBackShown, AMetroTileReadWithoutDoubleBufferingKeepsItWhenShown) {
  RegisterAll();
  auto first = ReadShown(
      uR"(object W: TForm
  Width = 400
  Height = 200
  object Tile: TVadMetroTile
    Left = 8
    Top = 8
    Width = 80
    Height = 40
    Caption = 'Vypálit'
    DoubleBuffered = False
  end
end
)");
  EXPECT_FALSE(Named(*first, u"Tile").DoubleBuffered());
  const std::u16string written = test_support::WrittenFormText(*first);
  EXPECT_NE(written.find(u"DoubleBuffered = False"), std::u16string::npos) << StringToUtf8(written);
}

// An auto-sized panel is as wide as its text in the bar's font, with room for the
// grip when it is the last: it follows a grip or font changed at run time, and the
// width written is the width read.
TEST(ReadBackShown, AnAutoSizedPanelFollowsTheGripAndFontAndReadsBackAsShown) {
  RegisterAll();
  auto first = ReadShown(
      uR"(object W: TForm
  Width = 400
  Height = 200
  object Bar: TVadOfficeStatusBar
    Panels = <
      item
        AutoSize = True
        Style = psText
        Text = 'Připraveno k vypálení'
      end>
    UseSystemFont = False
  end
end
)");
  auto& bar = dynamic_cast<TVadOfficeStatusBar&>(Named(*first, u"Bar"));
  TVadOfficeStatusPanel& panel = *bar.Panels()->Items(0);
  const int withGrip = panel.Width();
  bar.SetSizeGrip(false);
  EXPECT_EQ(panel.Width(), withGrip - 16);
  const int small = panel.Width();
  bar.Font()->SetSize(bar.Font()->Size() * 2);
  EXPECT_GT(panel.Width(), small);
  const std::u16string written = test_support::WrittenFormText(*first);
  auto second = ReadShown(written);
  auto& read = dynamic_cast<TVadOfficeStatusBar&>(Named(*second, u"Bar"));
  EXPECT_EQ(read.Panels()->Items(0)->Width(), panel.Width()) << StringToUtf8(written);
  EXPECT_EQ(test_support::WrittenFormText(*second), written);
}

// A text that sets a control's own value and then has it take its parent's, as a
// person may write it: the parent's value wins once read, as it does when set in code.
TEST(ReadBackShown, AControlSetToTakeItsParentsValueTakesItWhenRead) {
  RegisterAll();
  auto form = ReadShown(
      uR"(object W: TForm
  Width = 400
  Height = 200
  BiDiMode = bdRightToLeft
  Color = clYellow
  Font.Height = -20
  ShowHint = True
  object P: TPanel
    BiDiMode = bdLeftToRight
    Color = clRed
    Font.Height = -9
    ShowHint = False
    ParentBiDiMode = True
    ParentColor = True
    ParentFont = True
    ParentShowHint = True
  end
end
)");
  const TControl& panel = Named(*form, u"P");
  EXPECT_EQ(panel.BiDiMode(), bdRightToLeft);
  EXPECT_EQ(panel.Color(), clYellow);
  EXPECT_EQ(panel.Font()->Height(), -20);
  EXPECT_TRUE(panel.ShowHint());
}

}  // namespace
}  // namespace read_back_shown
