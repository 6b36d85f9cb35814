// A window with a menu bar and three toolbars docked in a panel, read from
// its text form as a program ships it: it closes cleanly, and a layout the
// person made comes back in a new window exactly as it was.
#include <gtest/gtest.h>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Registry.h"
#include "tests/toolbars/dock/DockedWindow.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/VadPage.h"

using namespace vad_toolbar;
using toolbar_tests::LookOf;
using toolbar_tests::TDockedWindow;
using toolbar_tests::TDockedWindowOptions;

namespace {

// The registry of the windows read here lives in the test's folder.
class DockedWindowTest : public toolbar_tests::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SetRegistryFolder(StringToUtf8(PathOf("")));
  }
  void TearDown() override {
    TempFolderTest::TearDown();
    SetRegistryFolder(StringToUtf8(PathOf("")));  // an empty store nobody keeps
  }
  std::u16string IniLines() const {
    return u"    Persistence.Location = plIniFile\n    Persistence.Key = '" + PathOf("layout.ini") +
           u"'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n";
  }
  // The location left at its default.
  static std::u16string RegistryLines() {
    return u"    Persistence.Key = 'Software\\Tresilo\\Layout'\n    Persistence.Section = 'Dock'\n"
           u"    Persistence.Enabled = True\n";
  }
};

// Freeing the panel frees the docked menu bar, whose menu buttons go first.
TEST_F(DockedWindowTest, WindowWithADockedMenuBarClosesCleanly) {
  const struct {
    const char* What;
    bool Persistent;
    int Width;
  } Cases[] = {{"plain", false, 400}, {"persistent", true, 400}, {"narrow", true, 120}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TDockedWindow Window({.PersistenceLines = C.Persistent ? IniLines() : u"", .ClientWidth = C.Width});
    ASSERT_EQ(Window.ToolBar(u"MenuBar").ToolBarControlCount(), 2);
    Window.Close();
  }
}

}  // namespace

// The ribbon's collapsed state, kept where its persistence says (the registry
// by default); a value damaged by hand reads as expanded.
TEST_F(DockedWindowTest, RibbonStateComesBackFromEitherStore) {
  RegisterRibbonClasses();
  const auto RibbonWindow = [](const std::u16string& Lines) {
    return toolbar_tests::ShowTextForm((u"object RibbonWindow: TForm\n  Width = 500\n  Height = 300\n"
                                        u"  object Ribbon: TVadToolBarPager\n" +
                                        Lines +
                                        u"    object Home: TVadPage\n      Caption = 'Home'\n    end\n  end\nend\n")
                                           .c_str());
  };
  const auto Pager = [](TForm& Window) { return static_cast<TVadToolBarPager*>(Window.FindComponent(u"Ribbon")); };
  const std::u16string Registry = u"    Persistence.Key = 'Software\\Tresilo\\Ribbon'\n    Persistence.Section = "
                                  u"'Ribbon'\n    Persistence.Enabled = True\n";
  const std::u16string Ini = u"    Persistence.Location = plIniFile\n    Persistence.Key = '" + PathOf("ribbon.ini") +
                             u"'\n    Persistence.Section = 'Ribbon'\n    Persistence.Enabled = True\n";
  for (const std::u16string& Lines : {Registry, Ini}) {
    SCOPED_TRACE(StringToUtf8(Lines));
    auto First = RibbonWindow(Lines);
    Pager(*First)->Collaps();
    First.reset();
    auto Second = RibbonWindow(Lines);
    EXPECT_FALSE(Pager(*Second)->Expanded());
    Pager(*Second)->Expand();
    Pager(*Second)->Persistence()->OpenStore()->WriteString(u"Ribbon", u"Minimized", u"lots");
    Pager(*Second)->Persistence()->SetEnabled(false);
    Second.reset();
    EXPECT_TRUE(Pager(*RibbonWindow(Lines))->Expanded());
  }
}

namespace {

const TPoint kGrip(4, 12);

// Presses the toolbar's grip and lets go Dx, Dy from there, passing above its row.
void DragBy(TVadToolBar& ToolBar, int Dx, int Dy) {
  const TPoint From = ToolBar.ClientToScreen(kGrip);
  toolbar_tests::DragThrough(ToolBar, kGrip, {TPoint(From.X + 10, From.Y - 20), TPoint(From.X + Dx, From.Y + Dy)});
}

class DockedLayoutTest : public DockedWindowTest {};

// Three toolbars dragged into one row of a window too narrow for them all,
// and the menu bar dragged off to float, kept in an INI file or the registry.
TEST_F(DockedLayoutTest, LayoutComesBackInANewWindowAsItWas) {
  const struct {
    const char* Where;
    std::u16string Lines;
  } Cases[] = {{"ini file", IniLines()}, {"registry", RegistryLines()}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Where);
    TDockedWindow First({.PersistenceLines = C.Lines, .ClientWidth = 250});
    DragBy(First.ToolBar(u"View"), 200, -54);
    DragBy(First.ToolBar(u"Format"), 100, -27);
    DragBy(First.ToolBar(u"MenuBar"), 60, 160);
    const auto Before = LookOf(First);
    ASSERT_EQ(First.ToolBar(u"View").Row(), First.ToolBar(u"Standard").Row());
    ASSERT_EQ(First.ToolBar(u"Format").Row(), First.ToolBar(u"Standard").Row());
    ASSERT_GT(Before[3].HiddenButtons, 0);
    ASSERT_TRUE(Before[0].Floating);
    First.Close();
    TDockedWindow Second({.PersistenceLines = C.Lines, .ClientWidth = 250});
    EXPECT_EQ(LookOf(Second), Before);
  }
  TRegistry Registry;
  ASSERT_TRUE(Registry.OpenKeyReadOnly(u"Software\\Tresilo\\Layout\\Dock"));
  EXPECT_EQ(Registry.ReadInteger(u"ToolBarCount"), 3);
  ASSERT_TRUE(Registry.OpenKeyReadOnly(u"\\Software\\Tresilo\\Layout\\UnDockedVadToolBars"));
  EXPECT_EQ(Registry.ReadString(u"MenuBar.Name"), u"MenuBar");
}

// A layout saved before the program made Standard full-size, read by the new program.
TEST_F(DockedLayoutTest, FullSizeToolBarGetsARowOfItsOwn) {
  TDockedWindow Old({.PersistenceLines = IniLines(), .ClientWidth = 300});
  DragBy(Old.ToolBar(u"Format"), 100, -27);
  ASSERT_EQ(Old.ToolBar(u"Format").Row(), Old.ToolBar(u"Standard").Row());
  Old.Close();
  TDockedWindow New({.PersistenceLines = IniLines(), .ClientWidth = 300, .StandardLines = u"      FullSize = True\n"});
  const TVadToolBar& Standard = New.ToolBar(u"Standard");
  const auto& Row = *New.Dock().Rows().Items(Standard.Row());
  EXPECT_EQ(Row.Count(), 1);
  EXPECT_EQ(Standard.Left(), 3);
  EXPECT_EQ(Standard.Width(), New.Dock().ClientWidth() - 6);
  for (const char16_t* Name : {u"MenuBar", u"Format", u"View"}) {
    const TVadToolBar& T = New.ToolBar(Name);
    EXPECT_NE(T.Row(), Standard.Row()) << StringToUtf8(Name);
    EXPECT_LE(T.Left() + T.Width(), New.Dock().ClientWidth()) << StringToUtf8(Name);
  }
}

// Two toolbars side by side, the window then narrowed until only one button
// of each fits: each keeps its grip, one button and its chevron inside the window.
TEST_F(DockedLayoutTest, NarrowedWindowKeepsEveryToolBarOfARowInside) {
  TDockedWindow Window({.ClientWidth = 400});
  DragBy(Window.ToolBar(u"Format"), 100, -27);
  ASSERT_EQ(Window.ToolBar(u"Format").Row(), Window.ToolBar(u"Standard").Row());
  for (int Width : {250, 150, 100}) {
    SCOPED_TRACE(Width);
    Window.Form().SetClientWidth(Width);
    Application->ProcessMessages();
    const int Inside = Window.Dock().ClientWidth();
    for (const char16_t* Name : {u"Standard", u"Format"}) {
      const TVadToolBar& T = Window.ToolBar(Name);
      SCOPED_TRACE(StringToUtf8(Name));
      EXPECT_GE(T.Left(), 0);
      EXPECT_LE(T.Left() + T.Width(), Inside);
      EXPECT_LT(T.LUHidedControls()->Count(), 3);
    }
  }
  EXPECT_EQ(Window.ToolBar(u"Standard").Width(), 46);
  EXPECT_EQ(Window.ToolBar(u"Format").Width(), 46);
}

}  // namespace
