// Windows of the family written by hand with unusual values: right-to-left, large fonts, hidden
// parts, nested panels, controls in toolbars and ribbon groups, Czech texts with line breaks,
// empty texts and the largest numbers. Read, written, read and written again, each line the text
// set is in the written text and the second write is the first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ShellControls.h"
#include "controls/VadBalloonHint.h"
#include "controls/VadMetroButton.h"
#include "controls/VadOfficeButtons.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeStatusBar.h"
#include "controls/VadSmoothLabel.h"
#include "controls/VadSmoothTabPager.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsPages.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ReadBackSupport.h"
#include "tests/support/FormText.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace read_back_family_texts {
using read_back_support::ExpectEmptiedTextsStayEmpty;
using read_back_support::ExpectTextReadsBack;
using read_back_support::Place;
using read_back_support::Read;
using read_back_support::Window;

// Makes every class a form text may name known to the reader. Two other test sources declare this
// function themselves instead of taking it from a header, so its namespace, name and signature
// must stay as they are; a mismatch there shows up only when linking. Each test that needs the
// classes calls it first, so it may run several times in one process, and a registration added
// here must bear being repeated.
void RegisterAll() {
  RegisterOfficeStatusBarClasses();
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  RegisterToolBarButtonClasses();
  RegisterToolBarControlClasses();
  RegisterGlowButtonClasses();
  RegisterDockPanelClasses();
  RegisterQuickAccessClasses();
  RegisterSmoothLabelClasses();
  RegisterMetroTileClasses();
  RegisterSmoothTabPagerClasses();
  RegisterCustomizerClasses();
  RegisterVadMenuClasses();
  RegisterOfficeButtonClasses();
  RegisterMetroButtonClasses();
  RegisterBalloonHintClasses();
  RegisterShellControlsClasses();
  // The platform's own classes have to be registered beside the family's, because the texts name
  // them too: TForm as the root, TPanel, TLabel and TEdit nested among the family's controls,
  // TPageControl and TTabSheet in the test of moved tabs.
  RegisterClasses<TForm, TPanel, TLabel, TButton, TMemo, TEdit, TPageControl, TTabSheet>();
}

// One hand-written window: a short name for failure messages and the components it holds.
struct TTextCase {
  const char* What;
  // The lines between the form's opening line and its closing end, which Window is left to supply.
  // They start indented by two spaces, one level below the form, and each nested object goes two
  // further.
  std::u16string Body;
};

// Each case goes through the same check, so covering a new kind of value takes a new row in the
// table and no new code. Classes are registered first, since a text naming an unregistered class
// cannot be read.
TEST(ReadBackFamilyTexts, UnusualValuesInWindowsOfTheFamilyReadBackLineByLine) {
  RegisterAll();
  // In these literals \n ends a line of the form text, while #13#10 outside the quotes belongs to
  // the value: 'Nový'#13#10'projekt' is a single caption of two lines. The numbers sit at the
  // edges of their types: 2147483647 and -2147483648 for 32 bits, 9223372036854775807 for 64. The
  // ribbon groups case gives the first group ToolBarIndex 1 and the second 0, so the index
  // disagrees with the order in the text.
  const TTextCase cases[] = {
      {"rtl toolbar",
       u"  object TB: TVadToolBar\n    BiDiMode = bdRightToLeft\n    ParentBiDiMode = False\n"
       u"    object B: TVadToolBarButton\n      Caption = 'Otevřít'\n    end\n  end\n"},
      {"rtl panel nested",
       u"  object P: TPanel\n    BiDiMode = bdRightToLeft\n    ParentBiDiMode = False\n"
       u"    object P2: TPanel\n      object L: TLabel\n        Caption = 'x'\n      end\n    end\n  end\n"},
      {"rtl status",
       u"  object SB: TVadOfficeStatusBar\n    BiDiMode = bdRightToLeft\n    ParentBiDiMode = False\n  end\n"},
      {"big font button",
       u"  object TB: TVadToolBar\n    object B: TVadToolBarButton\n      Caption = 'Zápis'\n"
       u"      Font.Height = -96\n      ParentFont = False\n    end\n  end\n"},
      {"big font toolbar",
       u"  object TB: TVadToolBar\n    Font.Height = -72\n    ParentFont = False\n"
       u"    object B: TVadToolBarButton\n      Caption = 'Zápis'\n    end\n  end\n"},
      {"hidden toolbar",
       u"  object TB: TVadToolBar\n    Visible = False\n"
       u"    object B: TVadToolBarButton\n      Caption = 'A'\n    end\n  end\n"},
      {"hidden button",
       u"  object TB: TVadToolBar\n    object B: TVadToolBarButton\n      Caption = 'A'\n"
       u"      Visible = False\n    end\n    object C: TVadToolBarButton\n      Caption = 'B'\n    end\n  end\n"},
      {"hidden glow", u"  object G: TVadGlowButton\n    Visible = False\n    Caption = 'Č'\n  end\n"},
      {"hidden status", u"  object SB: TVadOfficeStatusBar\n    Visible = False\n  end\n"},
      {"hidden page",
       u"  object Pager: TVadToolBarPager\n    object Home: TVadPage\n      Caption = 'Domů'\n"
       u"      TabVisible = False\n    end\n    object Insert: TVadPage\n      Caption = 'Vložení'\n    end\n  end\n"},
      {"nested panels aligned",
       u"  object P1: TPanel\n    Align = alClient\n    object P2: TPanel\n      Align = alLeft\n"
       u"      object P3: TPanel\n        Align = alBottom\n        object TB: TVadToolBar\n"
       u"          object B: TVadToolBarButton\n            Caption = 'Hluboko'\n          end\n"
       u"        end\n      end\n    end\n  end\n"},
      {"edit in container",
       u"  object TB: TVadToolBar\n    object Cont: TVadToolBarContainer\n"
       u"      object E: TEdit\n        Text = 'Čeština'\n      end\n    end\n  end\n"},
      {"ribbon groups",
       u"  object Pager: TVadToolBarPager\n    object Home: TVadPage\n      Caption = 'Domů'\n"
       u"      object G1: TVadToolBar\n        Caption = 'Schránka'\n        ToolBarIndex = 1\n"
       u"        object B1: TVadToolBarButton\n          Caption = 'Vložit'#13#10'text'\n        end\n      end\n"
       u"      object G2: TVadToolBar\n        Caption = 'Písmo'\n        ToolBarIndex = 0\n"
       u"        object B2: TVadToolBarButton\n          Caption = 'Tučné'\n        end\n      end\n"
       u"    end\n  end\n"},
      {"crlf czech button",
       u"  object TB: TVadToolBar\n    object B: TVadToolBarButton\n"
       u"      Caption = 'Příliš žluťoučký'#13#10'kůň'\n      Hint = 'Řádek'#13#10'druhý'#13#10\n    end\n  end\n"},
      {"crlf czech glow",
       u"  object G: TVadGlowButton\n    Caption = 'Ďábelské'#13#10'ódy'\n    Hint = 'Č'#10'Ř'\n  end\n"},
      {"crlf smooth label", u"  object L: TVadSmoothLabel\n    Caption.Text = 'Úpěl'#13#10'ďábelské'#13#10\n  end\n"},
      {"crlf metro tile", u"  object T: TVadMetroTile\n    Caption = 'Nový'#13#10'projekt'\n  end\n"},
      {"crlf page",
       u"  object Pager: TVadToolBarPager\n    object Home: TVadPage\n      Caption = 'Domů'#13#10'dva'\n    end\n  "
       u"end\n"},
      {"status panel crlf",
       u"  object SB: TVadOfficeStatusBar\n    Panels = <\n      item\n        Text = 'Zbývá'#13#10'4,7 GB'\n"
       u"        Width = 200\n      end\n      item\n        Text = ''\n        Width = 0\n      end>\n  end\n"},
      {"empty button caption",
       u"  object TB: TVadToolBar\n    object B: TVadToolBarButton\n      Caption = ''\n    end\n  end\n"},
      {"empty glow caption", u"  object G: TVadGlowButton\n    Caption = ''\n  end\n"},
      {"empty page caption",
       u"  object Pager: TVadToolBarPager\n    object Home: TVadPage\n      Caption = ''\n    end\n  end\n"},
      {"empty toolbar caption", u"  object TB: TVadToolBar\n    Caption = ''\n  end\n"},
      {"empty tile caption", u"  object T: TVadMetroTile\n    Caption = ''\n  end\n"},
      {"huge tag",
       u"  object TB: TVadToolBar\n    Tag = 2147483647\n    object B: TVadToolBarButton\n      Tag = -2147483648\n"
       u"      Caption = 'A'\n    end\n  end\n"},
      {"huge glow",
       u"  object G: TVadGlowButton\n    Left = -30000\n    Top = 30000\n    Tag = 9223372036854775807\n  end\n"},
      {"huge status width",
       u"  object SB: TVadOfficeStatusBar\n    Panels = <\n      item\n        Width = 2147483647\n      end>\n  "
       u"end\n"},
      {"smooth tab pager",
       u"  object TP: TVadSmoothTabPager\n    object T1: TVadSmoothTabPage\n      Caption = 'Čtení'#13#10'x'\n"
       u"    end\n    object T2: TVadSmoothTabPage\n      Caption = ''\n      TabVisible = False\n    end\n  end\n"},
      {"qat in pager",
       u"  object Pager: TVadToolBarPager\n    object Q: TVadQuickAccessToolBar\n"
       u"      object G: TVadGlowButton\n        Caption = 'Uložit'\n      end\n    end\n"
       u"    object Home: TVadPage\n      Caption = 'Domů'\n    end\n  end\n"},
  };
  for (const TTextCase& c : cases) {
    // The cases share one test body, so the trace is what tells which of them a failure belongs
    // to.
    SCOPED_TRACE(c.What);
    ExpectTextReadsBack(Window(c.Body));
  }
}

// The names of a pager's pages in tab order, then the active one.
template <class TPager>
std::string Order(TForm& window, int (TPager::*count)() const, auto(TPager::*page)(int) const) {
  // The window must hold a component named Pager of exactly the kind asked for or one derived from
  // it; the result of the cast is used without a check. The count and page functions come in as
  // member pointers because each pager class names them differently, and the page type is deduced
  // for the same reason.
  auto& pager = *dynamic_cast<TPager*>(window.FindComponent(u"Pager"));
  std::string order;
  for (int i = 0; i < (pager.*count)(); ++i) order += StringToUtf8((pager.*page)(i)->Name()) + "|";
  // With pages C, B and A and C active the result is "C|B|A|active C"; a pager with no active page
  // ends in "active none". Keeping both facts in one string lets a single comparison cover order
  // and active page.
  return order + "active " + (pager.ActivePage() ? StringToUtf8(pager.ActivePage()->Name()) : "none");
}

// What the test of moved tabs needs to know about one pager class. The functions hide the pager's
// and page's types, so one loop can serve classes that differ in their method names.
struct TPagerCase {
  // Both class names are pasted into the form text, so they must be spelled as registered and
  // agree with the types the two functions below cast to.
  const char* PagerClass;
  const char* PageClass;
  std::function<std::string(TForm&)> Order;
  // Moves the page of the given name to a position counted from 0.
  std::function<void(TForm&, const char16_t*, int)> Move;
};

// A person turns a window's tabs round, the last first: the window written and read again has
// its tabs in the order they were moved to.
TEST(ReadBackFamilyTexts, TabsMovedIntoTheReverseOrderStayThereThroughAWrite) {
  RegisterAll();
  // Each row ties the class names in the text to the matching C++ types. A row whose names and
  // casts disagree would get a null pointer from the cast and use it.
  const TPagerCase pagers[] = {
      {"TVadToolBarPager", "TVadPage",
       [](TForm& w) {
         return Order<TVadToolBarPager>(w, &TVadToolBarPager::VadPageCount, &TVadToolBarPager::VadPages);
       },
       [](TForm& w, const char16_t* name, int index) {
         dynamic_cast<TVadPage*>(w.FindComponent(name))->SetPageIndex(index);
       }},
      {"TVadSmoothTabPager", "TVadSmoothTabPage",
       [](TForm& w) {
         return Order<TVadSmoothTabPager>(w, &TVadSmoothTabPager::VadSmoothTabPageCount,
                                          &TVadSmoothTabPager::VadSmoothTabPages);
       },
       [](TForm& w, const char16_t* name, int index) {
         dynamic_cast<TVadSmoothTabPage*>(w.FindComponent(name))->SetPageIndex(index);
       }},
      {"TPageControl", "TTabSheet",
       [](TForm& w) { return Order<TPageControl>(w, &TPageControl::PageCount, &TPageControl::Pages); },
       [](TForm& w, const char16_t* name, int index) {
         dynamic_cast<TTabSheet*>(w.FindComponent(name))->SetPageIndex(index);
       }},
  };
  for (const TPagerCase& c : pagers) {
    SCOPED_TRACE(c.PagerClass);
    std::u16string text = u"object W: TForm\n  object Pager: " + Utf8ToString(c.PagerClass) + u"\n";
    // The pages are written in the order A, B, C, which is the starting order the moves below rely
    // on. They carry no captions, as pages are found and compared by name.
    for (const char16_t* name : {u"A", u"B", u"C"})
      text += u"    object " + std::u16string(name) + u": " + Utf8ToString(c.PageClass) + u"\n    end\n";
    text += u"  end\nend\n";
    auto first = Read(text);
    // Starting from A, B, C, moving C to 0 gives C, A, B, and moving B to 1 then gives C, B, A.
    // The second index counts on the first move having been made, so the two calls cannot be
    // swapped.
    c.Move(*first, u"C", 0);
    c.Move(*first, u"B", 1);
    const std::string moved = c.Order(*first);
    // Confirms that the moves took effect before anything is written; otherwise an unmoved order
    // could read back unchanged and the test would pass for nothing. The six characters cover the
    // three names and their separators, leaving out the active page, which this test does not
    // prescribe.
    ASSERT_EQ(moved.substr(0, 6), "C|B|A|");
    const std::u16string written = test_support::WrittenFormText(*first);
    auto second = Read(written);
    // The whole string is compared here, so the active page must survive the write as well as the
    // order.
    EXPECT_EQ(c.Order(*second), moved) << StringToUtf8(written);
    // A second write equal to the first shows that reading lost or added nothing the writer would
    // show. Both sides are turned into UTF-8 so that a failure prints legible text.
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(*second)), StringToUtf8(written));
  }
}

// A person clears a hint a component is made with (a window button's, a customizing dialog's):
// the window written and read again shows no hint, not the one the component is made with.
TEST(ReadBackFamilyTexts, HintsEmptiedStayEmptyThroughAWriteForEveryClass) {
  RegisterAll();
  // The name is matched by its ending, so besides Hint itself this takes in longer names that end
  // the same way, and the match is case-sensitive.
  ExpectEmptiedTextsStayEmpty([](const TPropInfo& prop) { return prop.Name.ends_with(u"Hint"); });
}

// Any other text a component is made with and a person clears (a shell view's root, a tab's
// status caption) stays cleared too.
TEST(ReadBackFamilyTexts, EveryTextEmptiedStaysEmptyThroughAWriteForEveryClass) {
  RegisterAll();
  // This filter turns no name away, so it also takes in the hints of the test above, and a hint
  // that comes back fails both. It is wider than the filter in the emptied texts test, which
  // passes over Name and any property with a stored function.
  ExpectEmptiedTextsStayEmpty([](const TPropInfo&) { return true; });
}

}  // namespace read_back_family_texts
