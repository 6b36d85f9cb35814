// A toolbar's place among its ribbon page's toolbars: read from the window's
// text form, moved by writing it (clamped), the page re-arranged and the tab
// order following, and the order kept when the window is written to text and
// read again into a new window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;

namespace {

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

std::unique_ptr<TForm> ReadWindow(const String& Text) {
  RegisterRibbonClasses();
  RegisterToolBarClasses();
  return toolbar_tests::ShowTextForm(Text.c_str());
}

String WrittenText(TForm& Window) {
  TMemoryStream Stream;
  TWriter(Stream).WriteRootComponent(Window);
  return ObjectBinaryToText(Stream.Bytes());
}

struct TPlace {
  std::string Name;
  int Index, Left, TabOrder;
  bool operator==(const TPlace&) const = default;
};

std::vector<TPlace> PlacesOn(TForm& Window) {
  auto& Page = *static_cast<TVadPage*>(Window.FindComponent(u"Home"));
  std::vector<TPlace> Places;
  for (int I = 0; I < Page.VadToolBarCount(); ++I) {
    TVadToolBar* T = Page.VadToolBars(I);
    Places.push_back({StringToUtf8(T->Name()), T->ToolBarIndex(), T->Left(), T->TabOrder()});
  }
  return Places;
}

TVadToolBar& ToolBarOf(TForm& Window, const char16_t* Name) {
  return *static_cast<TVadToolBar*>(Window.FindComponent(Name));
}

TEST(ToolBarIndex, WritingMovesTheToolBarAndTheOrderIsStreamedWithTheWindow) {
  auto Window = ReadWindow(kIndexedPageWindow);
  EXPECT_EQ(ToolBarOf(*Window, u"Clipboard").ToolBarIndex(), 0);
  EXPECT_EQ(ToolBarOf(*Window, u"Paragraph").ToolBarIndex(), 2);
  EXPECT_EQ(ToolBarOf(*Window, u"Docked").ToolBarIndex(), -1);
  ToolBarOf(*Window, u"Docked").SetToolBarIndex(1);
  EXPECT_EQ(ToolBarOf(*Window, u"Docked").ToolBarIndex(), -1);
  const struct {
    const char16_t* Name;
    int Written;
    std::vector<std::string> Order;
  } Steps[] = {
      {u"Clipboard", 99, {"Font", "Paragraph", "Clipboard"}},
      {u"Clipboard", -7, {"Clipboard", "Font", "Paragraph"}},
      {u"Paragraph", 1, {"Clipboard", "Paragraph", "Font"}},
  };
  for (const auto& S : Steps) {
    SCOPED_TRACE(S.Written);
    ToolBarOf(*Window, S.Name).SetToolBarIndex(S.Written);
    const auto Places = PlacesOn(*Window);
    ASSERT_EQ(Places.size(), S.Order.size());
    int Left = 3;
    for (size_t I = 0; I < Places.size(); ++I) {
      EXPECT_EQ(Places[I].Name, S.Order[I]);
      EXPECT_EQ(Places[I].Index, static_cast<int>(I));
      EXPECT_EQ(Places[I].Left, Left);
      Left += ToolBarOf(*Window, Utf8ToString(Places[I].Name).c_str()).Width() + 3;
    }
    EXPECT_EQ(ToolBarOf(*Window, S.Name).TabOrder(), ToolBarOf(*Window, S.Name).ToolBarIndex());
  }
  const String Text = WrittenText(*Window);
  EXPECT_NE(Text.find(u"ToolBarIndex = 1"), String::npos);
  const auto Before = PlacesOn(*Window);
  Window.reset();
  auto Again = ReadWindow(Text);
  EXPECT_EQ(PlacesOn(*Again), Before);
}

}  // namespace
