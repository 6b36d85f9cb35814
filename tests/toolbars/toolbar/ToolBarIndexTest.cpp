// A toolbar's place among its ribbon page's toolbars: read from the window's
// text form, moved by writing it (clamped), the page re-arranged and the tab
// order following, and the order kept when the window is written to text and
// read again into a new window.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

// The three toolbars on the page stand 3 px apart, starting at 3: 3 + 100 + 3 = 106 and 106 + 120
// + 3 = 229. None carries a ToolBarIndex, so the first places come from the text as it stands.
// Docked sits on the window itself, outside the page, for the case of a toolbar that has no place
// in a page.
const char16_t* const kIndexedPageWindow =
    u"object RibbonWindow: TForm\n"
    u"  Width = 600\n"
    u"  Height = 300\n"
    u"  object Ribbon: TVadToolBarPager\n"
    u"    object Home: TVadPage\n"
    u"      Caption = 'Home'\n"
    u"      object Clipboard: TVadToolBar\n"
    u"        Left = 3\n"
    u"        Width = 100\n"
    u"      end\n"
    u"      object Font: TVadToolBar\n"
    u"        Left = 106\n"
    u"        Width = 120\n"
    u"      end\n"
    u"      object Paragraph: TVadToolBar\n"
    u"        Left = 229\n"
    u"        Width = 80\n"
    u"      end\n"
    u"    end\n"
    u"  end\n"
    u"  object Docked: TVadToolBar\n"
    u"    Top = 200\n"
    u"  end\n"
    u"end\n";

// The classes are registered before reading because the text names them and the reader has to find
// them by name. This runs on every call, so registering again must stay harmless.
std::unique_ptr<TForm> ReadWindow(const String& text) {
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  return toolbar_tests::ShowTextForm(text.c_str());
}

// Goes through the binary form, as streaming does, and turns that into text. The writer is a
// temporary and is gone before the bytes are taken from the stream.
String WrittenText(TForm& window) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(window);
  return ObjectBinaryToText(stream.Bytes());
}

// The defaulted comparison covers name, index, left and tab order, so comparing two lists of
// places compares the whole arrangement.
struct TPlace {
  std::string Name;
  int Index, Left, TabOrder;
  bool operator==(const TPlace&) const = default;
};

// Walks the page's own list and also notes the index each toolbar reports, so a test can tell when
// the two disagree. The page is looked up by name and used without a check: the window must have a
// component called Home.
std::vector<TPlace> PlacesOn(TForm& window) {
  auto& page = *static_cast<TVadPage*>(window.FindComponent(u"Home"));
  std::vector<TPlace> places;
  for (int i = 0; i < page.VadToolBarCount(); ++i) {
    TVadToolBar* t = page.VadToolBars(i);
    places.push_back({StringToUtf8(t->Name()), t->ToolBarIndex(), t->Left(), t->TabOrder()});
  }
  return places;
}

// The name must exist in the window and belong to a toolbar; neither is checked.
TVadToolBar& ToolBarOf(TForm& window, const char16_t* name) {
  return *static_cast<TVadToolBar*>(window.FindComponent(name));
}

TEST(ToolBarIndex, WritingMovesTheToolBarAndTheOrderIsStreamedWithTheWindow) {
  auto window = ReadWindow(kIndexedPageWindow);
  EXPECT_EQ(ToolBarOf(*window, u"Clipboard").ToolBarIndex(), 0);
  EXPECT_EQ(ToolBarOf(*window, u"Paragraph").ToolBarIndex(), 2);
  EXPECT_EQ(ToolBarOf(*window, u"Docked").ToolBarIndex(), -1);
  // Off a page the index reads -1, and writing one changes nothing.
  ToolBarOf(*window, u"Docked").SetToolBarIndex(1);
  EXPECT_EQ(ToolBarOf(*window, u"Docked").ToolBarIndex(), -1);
  // The steps build on each other. 99 is clamped to 2, the last place, and -7 to 0; the last step
  // puts Paragraph between Clipboard and Font.
  const struct {
    const char16_t* Name;
    int Written;
    std::vector<std::string> Order;
  } steps[] = {
      {u"Clipboard", 99, {"Font", "Paragraph", "Clipboard"}},
      {u"Clipboard", -7, {"Clipboard", "Font", "Paragraph"}},
      {u"Paragraph", 1, {"Clipboard", "Paragraph", "Font"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Written);
    ToolBarOf(*window, s.Name).SetToolBarIndex(s.Written);
    const auto places = PlacesOn(*window);
    ASSERT_EQ(places.size(), s.Order.size());
    int left = 3;
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].Name, s.Order[i]);
      EXPECT_EQ(places[i].Index, static_cast<int>(i));
      EXPECT_EQ(places[i].Left, left);
      // The next toolbar starts 3 px after this one. After the first step that gives 3 for Font,
      // 126 for Paragraph and 209 for Clipboard.
      left += ToolBarOf(*window, Utf8ToString(places[i].Name).c_str()).Width() + 3;
    }
    EXPECT_EQ(ToolBarOf(*window, s.Name).TabOrder(), ToolBarOf(*window, s.Name).ToolBarIndex());
  }
  const String text = WrittenText(*window);
  EXPECT_NE(text.find(u"ToolBarIndex = 1"), String::npos);
  const auto before = PlacesOn(*window);
  // The places are noted first because this frees the window and its toolbars; the second window
  // is then built from the text alone.
  window.reset();
  auto again = ReadWindow(text);
  EXPECT_EQ(PlacesOn(*again), before);
}

}  // namespace

namespace {

// A page of four toolbars in child order A, B, C, D carrying the given
// indices; B and D hidden, every Left stale (as a hidden toolbar keeps it).
String IndexedPageText(const int (&indices)[4]) {
  std::string text =
      "object RibbonWindow: TForm\n  Width = 600\n  Height = 300\n"
      "  object Ribbon: TVadToolBarPager\n    object Home: TVadPage\n      Caption = 'Home'\n";
  const char* const names[] = {"A", "B", "C", "D"};
  // Sorting by these would give neither the child order nor, in general, the order of the indices,
  // so a reader that went by Left would fail the test.
  const int lefts[] = {300, 3, 150, 3};
  for (int i = 0; i < 4; ++i)
    text += std::string("      object ") + names[i] + ": TVadToolBar\n        Left = " + std::to_string(lefts[i]) +
            "\n        Width = 80\n        ToolBarIndex = " + std::to_string(indices[i]) + "\n" +
            (i % 2 == 1 ? "        Visible = False\n" : "") + "      end\n";
  return Utf8ToString(text + "    end\n  end\nend\n");
}

}  // namespace

TEST(ToolBarIndex, EveryStreamedOrderComesBackWithHiddenToolBars) {
  // Must start in ascending order: next_permutation then passes through all 24 orders and returns
  // false after the last.
  int indices[4] = {0, 1, 2, 3};
  do {
    std::vector<std::string> expected(4);
    // Turns the indices round, from place by toolbar to toolbar by place. Indices 2, 0, 1, 3 put A
    // at 2, B at 0, C at 1 and D at 3, so B, C, A, D is expected.
    for (int i = 0; i < 4; ++i) expected[static_cast<size_t>(indices[i])] = std::string(1, char('A' + i));
    auto window = ReadWindow(IndexedPageText(indices));
    std::vector<std::string> order;
    for (const TPlace& p : PlacesOn(*window)) order.push_back(p.Name);
    EXPECT_EQ(order, expected) << indices[0] << indices[1] << indices[2] << indices[3];
  } while (std::next_permutation(std::begin(indices), std::end(indices)));
}
