// The dock panel's saved layout: the keys and values written for rows
// (A, B | C) with D hidden, nothing without a section, and loading it back,
// with toolbars the store does not name, rows it does not have, and a
// toolbar fetched from another panel of the form.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"

using namespace vad_toolbar;

namespace {

class DockPanelLayoutTest : public toolbar_tests::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    Form.SetClientWidth(300);
    Form.SetClientHeight(200);
    Panel.SetName(u"Panel");
    Panel.SetParent(&Form);
    Store = PathOf("layout.ini");
    Panel.Persistence()->SetLocation(plIniFile);
    Panel.Persistence()->SetKey(Store);
    Panel.Persistence()->SetSection(u"Dock");
    Form.Show();
  }
  TVadToolBar& Docked(const char16_t* name, TVadDockPanel& into) {
    auto& toolBar = *new TVadToolBar(&Form);
    toolBar.SetName(name);
    toolBar.SetParent(&into);
    return toolBar;
  }
  // Rows (A, B | C) and D hidden.
  void FourToolBars() {
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) Docked(name, Panel);
    Panel.Rows().MoveToolBarToRow(ToolBar(u"B"), 0);
    ToolBar(u"D")->SetVisible(false);
  }
  TVadCustomToolBar* ToolBar(const char16_t* name) { return static_cast<TVadCustomToolBar*>(Form.FindComponent(name)); }
  String Read(const char16_t* key) {
    TIniFile ini(Store);
    return ini.ReadString(u"Dock", key, u"(none)");
  }
  void Write(std::initializer_list<std::pair<const char16_t*, const char16_t*>> values) {
    TIniFile ini(Store);
    for (auto [key, value] : values) ini.WriteString(u"Dock", key, value);
  }

  TForm Form{nullptr};
  TVadDockPanel& Panel = *new TVadDockPanel(&Form);
  String Store;
};

TEST_F(DockPanelLayoutTest, SavesRowsThenHiddenToolBars) {
  FourToolBars();
  ASSERT_EQ(Panel.RowCount(), 2);
  Panel.SaveToolBarsPosition();
  EXPECT_EQ(Read(u"ToolBarCount"), u"4");
  EXPECT_EQ(Read(u"RowCount"), u"2");
  struct {
    const char16_t *Key, *Value;
  } const expected[] = {
      {u"Name1", u"A"},     {u"Name2", u"B"},    {u"Name3", u"C"},     {u"Name4", u"D"},     {u"A.Row", u"0"},
      {u"A.Left", u"3"},    {u"A.Top", u"1"},    {u"A.Width", u"60"},  {u"A.Height", u"26"}, {u"A.Visible", u"1"},
      {u"B.Row", u"0"},     {u"B.Left", u"65"},  {u"C.Row", u"1"},     {u"C.Left", u"3"},    {u"C.Top", u"28"},
      {u"C.Visible", u"1"}, {u"D.Width", u"60"}, {u"D.Height", u"26"}, {u"D.Visible", u"0"},
  };
  for (const auto& e : expected) EXPECT_EQ(Read(e.Key), e.Value) << StringToUtf8(e.Key);
  EXPECT_NE(Read(u"D.Row"), u"(none)");
  EXPECT_NE(Read(u"D.Left"), u"(none)");
  EXPECT_NE(Read(u"D.Top"), u"(none)");
}

TEST_F(DockPanelLayoutTest, EmptySectionNeitherSavesNorLoads) {
  FourToolBars();
  Panel.Persistence()->SetSection(u"");
  Panel.SaveToolBarsPosition();
  EXPECT_FALSE(std::filesystem::exists(StringToUtf8(Store)));
  Panel.Persistence()->SetSection(u"Dock");
  Write({{u"ToolBarCount", u"1"}, {u"RowCount", u"1"}, {u"Name1", u"C"}, {u"C.Row", u"0"}});
  Panel.Persistence()->SetSection(u"");
  Panel.LoadToolBarsPosition();
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(ToolBar(u"C")->Row(), 1);
}

TEST_F(DockPanelLayoutTest, LoadingPutsToolBarsBackAndUnnamedOnesLast) {
  FourToolBars();
  Panel.SaveToolBarsPosition();
  Panel.InsertRowForToolBar(ToolBar(u"B"));
  TVadToolBar& e = Docked(u"E", Panel);
  ASSERT_EQ(Panel.RowCount(), 4);
  Panel.LoadToolBarsPosition();
  ASSERT_EQ(Panel.RowCount(), 3);
  EXPECT_EQ(Panel.Rows().Items(0)->Count(), 2);
  EXPECT_EQ(ToolBar(u"B")->Row(), 0);
  EXPECT_EQ(ToolBar(u"B")->Left(), 65);
  EXPECT_EQ(ToolBar(u"C")->Row(), 1);
  EXPECT_EQ(e.Row(), 2);
  EXPECT_EQ(e.Top(), 55);
  EXPECT_FALSE(ToolBar(u"D")->Visible());
}

TEST_F(DockPanelLayoutTest, StoreWithoutToolBarsLeavesTheRows) {
  FourToolBars();
  Write({{u"ToolBarCount", u"0"}, {u"RowCount", u"5"}});
  Panel.LoadToolBarsPosition();
  EXPECT_EQ(Panel.RowCount(), 2);
  EXPECT_EQ(ToolBar(u"B")->Row(), 0);
}

// A row the store does not have would leave a docked toolbar in no row.
TEST_F(DockPanelLayoutTest, RowOutsideTheStoredRowsGivesARowOfItsOwn) {
  for (const char16_t* name : {u"A", u"B", u"C"}) Docked(name, Panel);
  Write({{u"ToolBarCount", u"3"},
         {u"RowCount", u"1"},
         {u"Name1", u"A"},
         {u"A.Row", u"0"},
         {u"Name2", u"B"},
         {u"B.Row", u"1"},
         {u"Name3", u"C"},
         {u"C.Row", u"-1"}});
  Panel.LoadToolBarsPosition();
  ASSERT_EQ(Panel.RowCount(), 3);
  for (const char16_t* name : {u"A", u"B", u"C"}) EXPECT_GE(Panel.Rows().IsToolBarAlreadyAdded(ToolBar(name)), 0);
  EXPECT_EQ(ToolBar(u"B")->Row(), 1);
  EXPECT_EQ(ToolBar(u"C")->Row(), 2);
}

TEST_F(DockPanelLayoutTest, ToolBarOfAnotherPanelIsFetchedByName) {
  auto& bottom = *new TVadDockPanel(&Form);
  bottom.SetName(u"Bottom");
  bottom.SetParent(&Form);
  bottom.SetAlign(daBottom);
  Docked(u"A", Panel);
  TVadToolBar& far = Docked(u"Far", bottom);
  Write({{u"ToolBarCount", u"2"},
         {u"RowCount", u"1"},
         {u"Name1", u"A"},
         {u"A.Row", u"0"},
         {u"Name2", u"FAR"},
         {u"FAR.Row", u"0"},
         {u"FAR.Left", u"100"}});
  Panel.LoadToolBarsPosition();
  EXPECT_EQ(far.Parent(), &Panel);
  EXPECT_EQ(far.VadDockPanel(), static_cast<IVadToolBarDockSite*>(&Panel));
  EXPECT_EQ(bottom.VadToolBarCount(), 0);
  EXPECT_EQ(Panel.RowCount(), 1);
  EXPECT_EQ(far.Row(), 0);
  EXPECT_EQ(Panel.VadToolBarCount(), 2);
}

TEST_F(DockPanelLayoutTest, EnabledPanelSavesWhenFreed) {
  FourToolBars();
  Panel.Persistence()->SetEnabled(true);
  delete &Panel;
  EXPECT_EQ(Read(u"ToolBarCount"), u"4");
  EXPECT_EQ(Read(u"Name3"), u"C");
}

// Store errors reach a caller, but not a destructor (which would end the program).
TEST_F(DockPanelLayoutTest, UnwritableStoreRaisesButFreeingGoesOn) {
  FourToolBars();
  Panel.Persistence()->SetKey(PathOf("missing/layout.ini"));
  EXPECT_THROW(Panel.SaveToolBarsPosition(), EIniFileException);
  Panel.Persistence()->SetEnabled(true);
  delete &Panel;
  EXPECT_FALSE(std::filesystem::exists(StringToUtf8(PathOf("missing"))));
}

// A write that fails only as the file is replaced (a full disc) reaches the caller, and from a
// closing panel the program's report, instead of vanishing in the writer's destructor.
TEST_F(DockPanelLayoutTest, AFailedLastWriteIsReported) {
  FourToolBars();
  // A folder where the file was cannot be replaced by a file.
  std::filesystem::remove(StringToUtf8(Store));
  std::filesystem::create_directory(StringToUtf8(Store));
  EXPECT_THROW(Panel.SaveToolBarsPosition(), EIniFileException);
  std::vector<String> reported;
  Application->OnException = [&](TPersistent*, const Exception& e) { reported.push_back(e.Message()); };
  Panel.Persistence()->SetEnabled(true);
  delete &Panel;
  Application->OnException = nullptr;
  EXPECT_EQ(reported, std::vector<String>{u"Unable to write to " + Store});
}

}  // namespace
