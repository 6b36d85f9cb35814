// Form texts as a person or program writes them by hand: Czech texts with line
// breaks, empty and negative values, nested records and the Parent* flags in
// either order. Read, written, read and written again, each line the text set is
// in the written text and the second write is the first.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "controls/VadOfficeStatusBar.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsComboEx.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/Spin.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ReadBackSupport.h"
#include "tests/support/FormText.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace read_back_texts {
using read_back_support::ExpectTextReadsBack;
using read_back_support::Read;
using read_back_support::Window;
namespace {

void RegisterAll() {
  RegisterOfficeStatusBarClasses();
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterToolBarControlClasses();
  RegisterClasses<TForm, TPanel, TLabel, TButton, TMemo, TEdit, TSpinEdit, TListView, TStatusBar, TTrackBar,
                  TComboBoxEx>();
}

template <class T>
T& Named(TForm& form, const char16_t* name) {
  auto* found = dynamic_cast<T*>(form.FindComponent(name));
  if (!found) throw std::runtime_error("no " + StringToUtf8(name));
  return *found;
}

TEST(ReadBackTexts, HandWrittenTextsReadBackLineByLine) {
  RegisterAll();
  const std::u16string cases[] = {
      // Czech with line breaks and an empty caption.
      Window(u"  object L: TLabel\n    Caption = 'Příliš žluťoučký'#13#10'kůň úpěl ďábelské ódy'\n"
             u"    Hint = 'Řádek'#10'druhý'\n  end\n"),
      Window(u"  object B: TButton\n    Caption = ''\n  end\n"),
      Window(u"  object E: TEdit\n    Text = ''\n  end\n"),
      // Negative and large numbers.
      Window(u"  object P: TPanel\n    Left = -20\n    Top = -5\n    Tag = -2147483648\n  end\n"),
      Window(u"  object P: TPanel\n    Tag = 2147483647\n  end\n"),
      Window(u"  object S: TSpinEdit\n    MaxValue = -10\n    MinValue = -100\n    Value = -50\n  end\n"),
      Window(u"  object T: TTrackBar\n    Max = -1\n    Min = -10\n    Position = -5\n  end\n"),
      // Sets at their ends.
      Window(u"  object P: TPanel\n    Anchors = []\n  end\n"),
      Window(u"  object L: TLabel\n    Font.Style = [fsBold, fsItalic, fsUnderline, fsStrikeOut]\n  end\n"),
      // Each style of an image combo box, the one it is made with among them.
      Window(u"  object C: TComboBoxEx\n    Style = csDropDown\n  end\n"),
      Window(u"  object C: TComboBoxEx\n    Style = csSimple\n  end\n"),
      // Nested records with Czech texts.
      Window(u"  object SB: TStatusBar\n    Panels = <\n      item\n        Alignment = taRightJustify\n"
             u"        Text = 'Zbývá: 4,7 GB'\n        Width = 150\n      end\n      item\n"
             u"        Text = ''\n        Width = 0\n      end>\n  end\n"),
      Window(u"  object LV: TListView\n    Columns = <\n      item\n        Alignment = taCenter\n"
             u"        Caption = 'Název souboru'\n        Width = 300\n      end\n      item\n"
             u"        Caption = 'Velikost'\n        Width = -1\n      end>\n    ViewStyle = vsReport\n  end\n"),
  };
  for (const std::u16string& text : cases) ExpectTextReadsBack(text);
}

// An empty caption or text is what the window shows after a write and a read, not the control's name.
TEST(ReadBackTexts, EmptyCaptionsAndTextsStayEmpty) {
  RegisterAll();
  auto first =
      Read(Window(u"  object B: TButton\n    Caption = ''\n  end\n  object E: TEdit\n    Text = ''\n  end\n"
                  u"  object L: TLabel\n    Caption = ''\n  end\n"));
  auto second = Read(test_support::WrittenFormText(*first));
  for (TForm* window : {first.get(), second.get()}) {
    EXPECT_EQ(StringToUtf8(Named<TButton>(*window, u"B").Caption()), "");
    EXPECT_EQ(StringToUtf8(Named<TEdit>(*window, u"E").Text()), "");
    EXPECT_EQ(StringToUtf8(Named<TLabel>(*window, u"L").Caption()), "");
  }
}

// A memo's text ends with a line break or not, as the person typed it.
TEST(ReadBackTexts, AMemosTextReadsBackWithAndWithoutItsLastLineBreak) {
  RegisterAll();
  const std::u16string texts[] = {u"Řádek jedna\r\nŘádek dvě", u"Řádek jedna\r\nŘádek dvě\r\n", u"", u"\r\n",
                                  u"první\r\n\r\n"};
  for (const std::u16string& typed : texts) {
    SCOPED_TRACE(StringToUtf8(typed));
    auto first = Read(Window(u"  object M: TMemo\n  end\n"));
    Named<TMemo>(*first, u"M").SetText(typed);
    const std::u16string written = test_support::WrittenFormText(*first);
    auto second = Read(written);
    EXPECT_EQ(StringToUtf8(Named<TMemo>(*second, u"M").Text()), StringToUtf8(typed)) << StringToUtf8(written);
    EXPECT_EQ(test_support::WrittenFormText(*second), written);
  }
}

// ParentFont written before or after the font's own lines: the font the control
// shows after one read is the font it shows after a write and a second read.
TEST(ReadBackTexts, ParentFlagsInEitherOrderKeepTheFontThroughAWrite) {
  RegisterAll();
  const std::u16string labels[] = {
      u"    ParentFont = True\n    Font.Name = 'Courier New'\n    Font.Height = -20\n",
      u"    Font.Name = 'Courier New'\n    Font.Height = -20\n    ParentFont = True\n",
      u"    ParentFont = False\n    Font.Name = 'Courier New'\n",
      u"    Font.Name = 'Courier New'\n    ParentFont = False\n",
      u"    ParentColor = True\n    Color = clRed\n",
      u"    Color = clRed\n    ParentColor = True\n",
      u"    ParentShowHint = True\n    ShowHint = True\n",
      u"    ShowHint = True\n    ParentShowHint = True\n",
  };
  for (const std::u16string& label : labels) {
    SCOPED_TRACE(StringToUtf8(label));
    const std::u16string text = Window(
        u"  object P: TPanel\n    Color = clBlue\n    Font.Name = 'Tahoma'\n"
        u"    Font.Height = -11\n    object L: TLabel\n" +
        label + u"    end\n  end\n");
    auto first = Read(text);
    const TLabel& shown = Named<TLabel>(*first, u"L");
    const std::u16string written = test_support::WrittenFormText(*first);
    auto second = Read(written);
    const TLabel& again = Named<TLabel>(*second, u"L");
    EXPECT_EQ(StringToUtf8(again.Font()->Name()), StringToUtf8(shown.Font()->Name())) << StringToUtf8(written);
    EXPECT_EQ(again.Font()->Height(), shown.Font()->Height());
    EXPECT_EQ(again.ParentFont(), shown.ParentFont());
    EXPECT_EQ(again.Color(), shown.Color());
    EXPECT_EQ(again.ParentColor(), shown.ParentColor());
    EXPECT_EQ(again.ShowHint(), shown.ShowHint());
    EXPECT_EQ(test_support::WrittenFormText(*second), written);
  }
}

std::string PageOrder(const TVadToolBarPager& pager) {
  std::string order;
  for (int i = 0; i < pager.VadPageCount(); ++i) order += StringToUtf8(pager.VadPages(i)->Caption()) + "|";
  return order + "active " + (pager.ActivePage() ? StringToUtf8(pager.ActivePage()->Caption()) : "none");
}

// Pages listed in the text in another order than their PageIndex, each active in turn:
// the tabs stand as PageIndex says, through a write and a second read.
TEST(ReadBackTexts, RibbonPagesStandByTheirPageIndexThroughAWriteForEachActivePage) {
  RegisterAll();
  for (const char16_t* active : {u"Home", u"Insert", u"View"}) {
    SCOPED_TRACE(StringToUtf8(active));
    const std::u16string text =
        Window(u"  object Pager: TVadToolBarPager\n    ActivePage = " + std::u16string(active) +
               u"\n"
               u"    object Home: TVadPage\n      Caption = 'Domů'\n      PageIndex = 2\n    end\n"
               u"    object Insert: TVadPage\n      Caption = 'Vložení'\n      PageIndex = 0\n    end\n"
               u"    object View: TVadPage\n      Caption = 'Zobrazení'\n      PageIndex = 1\n    end\n"
               u"  end\n");
    auto first = Read(text);
    const std::string order = PageOrder(Named<TVadToolBarPager>(*first, u"Pager"));
    EXPECT_EQ(order, "Vložení|Zobrazení|Domů|active " + StringToUtf8(Named<TVadPage>(*first, active).Caption()));
    const std::u16string written = test_support::WrittenFormText(*first);
    auto second = Read(written);
    EXPECT_EQ(PageOrder(Named<TVadToolBarPager>(*second, u"Pager")), order) << StringToUtf8(written);
    EXPECT_EQ(test_support::WrittenFormText(*second), written);
  }
}

// An auto-sized panel of each style with a Czech text, on a bar read, shown and
// resized: the text it writes reads back shown to the same text.
TEST(ReadBackTexts, AutoSizedStatusPanelsOfEachStyleWriteTheSameTextShownAndResized) {
  RegisterAll();
  for (const char16_t* style : {u"psHTML", u"psText", u"psOwnerDraw", u"psNumLock", u"psProgress", u"psImage",
                                u"psEllipsText", u"psFileEllipsText"}) {
    SCOPED_TRACE(StringToUtf8(style));
    const std::u16string text = Window(
        u"  Width = 500\n  Height = 200\n  object SB: TVadOfficeStatusBar\n    Panels = <\n      item\n"
        u"        AutoSize = True\n        MinWidth = 5\n        Style = " +
        std::u16string(style) +
        u"\n        Text = 'Zápis: čtení disku v mechanice „E:“ — 47 %'\n      end\n      item\n"
        u"        AutoSize = True\n        Text = 'Připraveno'\n      end>\n    SizeGrip = True\n  end\n");
    auto first = Read(text);
    first->Show();
    Pump();
    first->SetWidth(320);
    Pump();
    const std::u16string written = test_support::WrittenFormText(*first);
    auto second = Read(written);
    second->Show();
    Pump();
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*second)), StringToUtf8(written));
  }
}

// A toolbar holding one button or separator, read and written over and over: each
// write gives the text the one before gave.
TEST(ReadBackTexts, AToolBarsItemsStandStillThroughRepeatedWritesAndReads) {
  RegisterAll();
  const std::u16string items[] = {
      u"    object Item: TVadToolBarButton\n      Align = alClient\n      Caption = 'Otevřít'\n    end\n",
      u"    object Item: TVadToolBarSeparator\n    end\n",
  };
  for (const std::u16string& item : items) {
    SCOPED_TRACE(StringToUtf8(item));
    std::u16string written = test_support::WrittenFormText(
        *Read(Window(u"  object TB: TVadToolBar\n    Left = 10\n    Top = 10\n" + item + u"  end\n")));
    for (int round = 0; round < 3; ++round) {
      const std::u16string again = test_support::WrittenFormText(*Read(written));
      EXPECT_EQ(StringToUtf8(again), StringToUtf8(written)) << "round " << round;
      written = again;
    }
  }
}

}  // namespace
}  // namespace read_back_texts
