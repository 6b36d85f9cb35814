// A window with a menu bar and three toolbars docked in a panel, read from
// its text form as a program ships it: it closes cleanly, and a layout the
// person made comes back in a new window exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Registry.h"
#include "tests/toolbars/dock/DockedWindow.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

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
  } cases[] = {{"plain", false, 400}, {"persistent", true, 400}, {"narrow", true, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TDockedWindow window({.PersistenceLines = c.Persistent ? IniLines() : u"", .ClientWidth = c.Width});
    ASSERT_EQ(window.ToolBar(u"MenuBar").ToolBarControlCount(), 2);
    window.Close();
  }
}

}  // namespace

// The ribbon's collapsed state, kept where its persistence says (the registry
// by default); a value damaged by hand reads as expanded.
TEST_F(DockedWindowTest, RibbonStateComesBackFromEitherStore) {
  RegisterRibbonClasses();
  const auto ribbonWindow = [](const std::u16string& lines) {
    return toolbar_tests::ShowTextForm((u"object RibbonWindow: TForm\n  Width = 500\n  Height = 300\n"
                                        u"  object Ribbon: TVadToolBarPager\n" +
                                        lines +
                                        u"    object Home: TVadPage\n      Caption = 'Home'\n    end\n  end\nend\n")
                                           .c_str());
  };
  const auto pager = [](TForm& window) { return static_cast<TVadToolBarPager*>(window.FindComponent(u"Ribbon")); };
  const std::u16string registry =
      u"    Persistence.Key = 'Software\\Tresilo\\Ribbon'\n    Persistence.Section = "
      u"'Ribbon'\n    Persistence.Enabled = True\n";
  const std::u16string ini = u"    Persistence.Location = plIniFile\n    Persistence.Key = '" + PathOf("ribbon.ini") +
                             u"'\n    Persistence.Section = 'Ribbon'\n    Persistence.Enabled = True\n";
  for (const std::u16string& lines : {registry, ini}) {
    SCOPED_TRACE(StringToUtf8(lines));
    auto first = ribbonWindow(lines);
    pager(*first)->Collaps();
    first.reset();
    auto second = ribbonWindow(lines);
    EXPECT_FALSE(pager(*second)->Expanded());
    pager(*second)->Expand();
    pager(*second)->Persistence()->OpenStore()->WriteString(u"Ribbon", u"Minimized", u"lots");
    pager(*second)->Persistence()->SetEnabled(false);
    second.reset();
    EXPECT_TRUE(pager(*ribbonWindow(lines))->Expanded());
  }
}

namespace {

const TPoint kGrip(4, 12);

// Presses the toolbar's grip and lets go Dx, Dy from there, passing above its row.
void DragBy(TVadToolBar& toolBar, int dx, int dy) {
  const TPoint from = toolBar.ClientToScreen(kGrip);
  toolbar_tests::DragThrough(toolBar, kGrip, {TPoint(from.X + 10, from.Y - 20), TPoint(from.X + dx, from.Y + dy)});
}

class DockedLayoutTest : public DockedWindowTest {};

// Three toolbars dragged into one row of a window too narrow for them all,
// and the menu bar dragged off to float, kept in an INI file or the registry.
TEST_F(DockedLayoutTest, LayoutComesBackInANewWindowAsItWas) {
  const struct {
    const char* Where;
    std::u16string Lines;
  } cases[] = {{"ini file", IniLines()}, {"registry", RegistryLines()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    TDockedWindow first({.PersistenceLines = c.Lines, .ClientWidth = 250});
    DragBy(first.ToolBar(u"View"), 200, -54);
    DragBy(first.ToolBar(u"Format"), 100, -27);
    DragBy(first.ToolBar(u"MenuBar"), 60, 160);
    const auto before = LookOf(first);
    ASSERT_EQ(first.ToolBar(u"View").Row(), first.ToolBar(u"Standard").Row());
    ASSERT_EQ(first.ToolBar(u"Format").Row(), first.ToolBar(u"Standard").Row());
    ASSERT_GT(before[3].HiddenButtons, 0);
    ASSERT_TRUE(before[0].Floating);
    first.Close();
    TDockedWindow second({.PersistenceLines = c.Lines, .ClientWidth = 250});
    EXPECT_EQ(LookOf(second), before);
  }
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Tresilo\\Layout\\Dock"));
  EXPECT_EQ(registry.ReadInteger(u"ToolBarCount"), 3);
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"\\Software\\Tresilo\\Layout\\UnDockedVadToolBars"));
  EXPECT_EQ(registry.ReadString(u"MenuBar.Name"), u"MenuBar");
}

// A layout saved before the program made Standard full-size, read by the new program.
TEST_F(DockedLayoutTest, FullSizeToolBarGetsARowOfItsOwn) {
  TDockedWindow old({.PersistenceLines = IniLines(), .ClientWidth = 300});
  DragBy(old.ToolBar(u"Format"), 100, -27);
  ASSERT_EQ(old.ToolBar(u"Format").Row(), old.ToolBar(u"Standard").Row());
  old.Close();
  TDockedWindow theNew(
      {.PersistenceLines = IniLines(), .ClientWidth = 300, .StandardLines = u"      FullSize = True\n"});
  const TVadToolBar& standard = theNew.ToolBar(u"Standard");
  const auto& row = *theNew.Dock().Rows().Items(standard.Row());
  EXPECT_EQ(row.Count(), 1);
  EXPECT_EQ(standard.Left(), 3);
  EXPECT_EQ(standard.Width(), theNew.Dock().ClientWidth() - 6);
  for (const char16_t* name : {u"MenuBar", u"Format", u"View"}) {
    const TVadToolBar& t = theNew.ToolBar(name);
    EXPECT_NE(t.Row(), standard.Row()) << StringToUtf8(name);
    EXPECT_LE(t.Left() + t.Width(), theNew.Dock().ClientWidth()) << StringToUtf8(name);
  }
}

// Two toolbars side by side, the window then narrowed until only one button
// of each fits: each keeps its grip, one button and its chevron inside the window.
TEST_F(DockedLayoutTest, NarrowedWindowKeepsEveryToolBarOfARowInside) {
  TDockedWindow window({.ClientWidth = 400});
  DragBy(window.ToolBar(u"Format"), 100, -27);
  ASSERT_EQ(window.ToolBar(u"Format").Row(), window.ToolBar(u"Standard").Row());
  for (int width : {250, 150, 100}) {
    SCOPED_TRACE(width);
    window.Form().SetClientWidth(width);
    Application->ProcessMessages();
    const int inside = window.Dock().ClientWidth();
    for (const char16_t* name : {u"Standard", u"Format"}) {
      const TVadToolBar& t = window.ToolBar(name);
      SCOPED_TRACE(StringToUtf8(name));
      EXPECT_GE(t.Left(), 0);
      EXPECT_LE(t.Left() + t.Width(), inside);
      EXPECT_LT(t.LUHidedControls()->Count(), 3);
    }
  }
  EXPECT_EQ(window.ToolBar(u"Standard").Width(), 46);
  EXPECT_EQ(window.ToolBar(u"Format").Width(), 46);
}

// The panel's rows as "MenuBar | Standard Format | View".
std::string RowsOf(const TDockedWindow& window) {
  std::string rows;
  const TRowCollection& all = window.Dock().Rows();
  for (int r = 0; r < all.Count(); ++r) {
    if (r > 0) rows += " | ";
    for (int i = 0; i < all.Items(r)->Count(); ++i)
      rows += (i > 0 ? " " : "") + StringToUtf8(all.Items(r)->ToolBar(i)->Name());
  }
  return rows;
}

// A shared row wraps while the window is narrow; widened again it has the rows
// the person made, and so has the window read back after a close.
TEST_F(DockedLayoutTest, ANarrowMomentLeavesTheRowsAsThePersonMadeThem) {
  const std::string designed = "MenuBar | Standard Format | View";
  TDockedWindow first({.PersistenceLines = IniLines(), .ClientWidth = 400});
  DragBy(first.ToolBar(u"Format"), 100, -27);
  ASSERT_EQ(RowsOf(first), designed);
  const struct {
    int Width;
    std::string Rows;
  } steps[] = {{60, "MenuBar | Standard | Format | View"}, {1000, designed}, {400, designed}};
  for (const auto& step : steps) {
    first.Form().SetClientWidth(step.Width);
    Application->ProcessMessages();
    EXPECT_EQ(RowsOf(first), step.Rows) << step.Width << " px";
  }
  first.Close();
  TDockedWindow second({.PersistenceLines = IniLines(), .ClientWidth = 400});
  EXPECT_EQ(RowsOf(second), designed);
}

// Closed while still narrow, a window saves the rows the person made: read
// back, wide or narrow, it has them at the width they were made at.
TEST_F(DockedLayoutTest, AWindowClosedWhileNarrowSavesTheRowsThePersonMade) {
  const std::string designed = "MenuBar | Standard Format | View";
  const std::string wrapped = "MenuBar | Standard | Format | View";
  for (const int readAt : {400, 60}) {
    SCOPED_TRACE(readAt);
    std::filesystem::remove(StringToUtf8(PathOf("layout.ini")));
    TDockedWindow first({.PersistenceLines = IniLines(), .ClientWidth = 400});
    DragBy(first.ToolBar(u"Format"), 100, -27);
    ASSERT_EQ(RowsOf(first), designed);
    first.Form().SetClientWidth(60);
    Application->ProcessMessages();
    ASSERT_EQ(RowsOf(first), wrapped);
    first.Close();
    TDockedWindow second({.PersistenceLines = IniLines(), .ClientWidth = readAt});
    second.Form().SetClientWidth(400);
    Application->ProcessMessages();
    EXPECT_EQ(RowsOf(second), designed);
    for (const auto& look : LookOf(second)) {
      EXPECT_EQ(look.HiddenButtons, 0) << look.Name;
      EXPECT_LE(look.Left + look.Width, second.Dock().ClientWidth()) << look.Name;
    }
    second.Close();
    TDockedWindow third({.PersistenceLines = IniLines(), .ClientWidth = 400});
    EXPECT_EQ(RowsOf(third), designed);
  }
}

}  // namespace

// While a batch is open on a store, every opening of that store hands out the
// one writer; another store is its own. What the batch's writer took is on disk
// once the batch ends.
TEST_F(DockedWindowTest, ABatchHandsOutOneWriterAndLeavesItsValuesOnDisk) {
  TPersistence layout(nullptr), other(nullptr);
  layout.SetLocation(plIniFile);
  layout.SetKey(PathOf("layout.ini"));
  layout.SetSection(u"Dock");
  other.Assign(layout);
  other.SetKey(PathOf("other.ini"));
  {
    TStoreBatch batch(layout);
    TStoreBatch inner(layout);
    const auto first = layout.OpenStore();
    EXPECT_EQ(layout.OpenStore(), first);
    EXPECT_NE(other.OpenStore(), first);
    first->WriteInteger(u"Dock", u"ToolBarCount", 4);
  }
  EXPECT_EQ(TIniFile(PathOf("layout.ini")).ReadInteger(u"Dock", u"ToolBarCount", 0), 4);
  TStoreBatch unkeyed{TPersistence(nullptr)};
  EXPECT_EQ(layout.OpenStore().use_count(), 1);
}

// A closed window's layout and its toolbars' settings are all in the file the
// moment the window is gone, beside the program's own settings.
TEST_F(DockedWindowTest, AClosedWindowsSettingsAreOnDiskAtOnce) {
  TIniFile(PathOf("layout.ini")).WriteString(u"Program", u"Recent", u"disc.iso");
  {
    TDockedWindow window({.PersistenceLines = IniLines()});
    window.ToolBar(u"Format").SetVisible(false);
  }
  TIniFile file(PathOf("layout.ini"));
  EXPECT_EQ(file.ReadInteger(u"Dock", u"ToolBarCount", 0), 4);
  EXPECT_EQ(file.ReadInteger(u"Dock", u"Format.Visible", 1), 0);
  EXPECT_EQ(file.ReadString(u"Dock", u"Name4", u""), u"Format");
  EXPECT_EQ(file.ReadString(u"Program", u"Recent", u""), u"disc.iso");
}
