// The toolbar customizer's two layouts in the INI file: the designed one saved
// at loading, the customised one applied over it, the designed one restored.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/controls/ActnList.h"
#include "tests/toolbars/customizer/CustomizerScene.h"

using namespace vad_toolbar;

namespace {

using CustomizerTest = customizer_tests::CustomizerScene;

// The file starts without any section, so what is read back was written while the form loaded.
// Comparing whole vectors checks the order of the keys as well as their presence.
TEST_F(CustomizerTest, LoadingSavesTheDesignedLayoutKeyByKeyWithClassTags) {
  Load();
  ASSERT_EQ(Bar->Customizer(), Cust);
  const std::vector<std::string> button = {".ClassName",   ".ImageIndex", ".Visible",
                                           ".ShowCaption", ".Caption",    ".Hint"};
  std::vector<std::string> expected = {"VTBCaption", "GlyphPosition", "LargeIcon", "ToolBarItemCount"};
  // Builds the keys of one item. With properties it adds 7 (the name, its class and five more),
  // without them 2, so the toolbar's 4 keys, three buttons and two other controls give 4 + 21 + 4
  // = 29. The loop starts at 1 because .ClassName is already added.
  auto item = [&](int i, bool withProperties) {
    const std::string key = "Name" + std::to_string(i);
    expected.push_back(key);
    expected.push_back(key + ".ClassName");
    if (withProperties)
      for (size_t k = 1; k < button.size(); ++k) expected.push_back(key + button[k]);
  };
  item(0, true);
  item(1, false);
  item(2, true);
  item(3, true);
  item(4, false);
  EXPECT_EQ(Section("CustOrg"), expected);
  const std::vector<std::string> lines = Section("CustOrg", true);
  // Spot checks of values. The glow button is stored under the tag VADCUSTOMGLOWBUTTON rather than
  // its declared class name, and the edit field, which has no tag of its own, gets -1.
  for (const char* line :
       {"VTBCaption=Standard", "GlyphPosition=0", "LargeIcon=1", "ToolBarItemCount=5", "Name0=btnNew",
        "Name0.ClassName=VADTOOLBARBUTTON", "Name0.Hint=New file", "Name1=sepFile",
        "Name1.ClassName=VADTOOLBARSEPARATOR", "Name2.ShowCaption=1", "Name3=glwSave",
        "Name3.ClassName=VADCUSTOMGLOWBUTTON", "Name3.Caption=Save", "Name4=edtFind", "Name4.ClassName=-1"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  EXPECT_TRUE(Section("Cust").empty());
}

TEST_F(CustomizerTest, AnEmptyCustomisedLayoutEmptiesTheToolBarAndRestoreBringsEveryControlBackInOrder) {
  // A count of 0 is a real layout with no items. A section without the count key leaves the items
  // alone, as ImagesFollowTheLargeIconSwitch shows.
  Load("[Cust]\nToolBarItemCount=0\n");
  EXPECT_TRUE(Names().empty());
  // Controls taken off the toolbar are kept alive without a parent in DeleteItems, and the form
  // still finds them by name. Restoring can therefore put the same objects back.
  EXPECT_EQ(Cust->DeleteItems()->Count(), 5);
  EXPECT_EQ(Find<TControl>(u"btnNew")->Parent(), nullptr);
  Cust->RestoreOriginalLayout();
  EXPECT_EQ(Names(), (std::vector<std::string>{"btnNew", "sepFile", "btnOpen", "glwSave", "edtFind"}));
  EXPECT_EQ(Cust->DeleteItems()->Count(), 0);
  EXPECT_TRUE(Section("Cust").empty()) << "the customised section is emptied";
}

TEST_F(CustomizerTest, TheCustomisedLayoutReordersKeepsWhatItLeavesOutAndRestoreDestroysWhatItMade) {
  // Four entries cover the ways an item is resolved: btnOpen exists, BTNNEW finds btnNew despite
  // its case, and the last two match no component, so a button and a separator are made.
  Load(
      "[Cust]\nVTBCaption=Mine\nGlyphPosition=2\nToolBarItemCount=4\n"
      "Name0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\nName0.Caption=Open it\n"
      "Name1=BTNNEW\nName1.ClassName=VADTOOLBARBUTTON\n"
      "Name2=VADTOOLBARBUTTON1\nName2.ClassName=VADTOOLBARBUTTON\nName2.CommandID=0\nName2.Caption=Print\n"
      "Name3=VadToolBarSeparator1\nName3.ClassName=VADTOOLBARSEPARATOR\n");
  EXPECT_EQ(Bar->Caption(), u"Mine");
  EXPECT_EQ(Names(), (std::vector<std::string>{"btnOpen", "btnNew", "VADTOOLBARBUTTON1", "VadToolBarSeparator1"}));
  auto* made = dynamic_cast<TVadToolBarButton*>(Bar->GetToolBarControls(2));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->CustomizerCreated());
  // Made controls belong to the toolbar, whereas the designed ones belong to the form. That is why
  // the final check looks for the made button through Bar.
  EXPECT_EQ(made->Owner(), Bar);
  EXPECT_EQ(made->Caption(), u"Print");
  EXPECT_EQ(made->CommandID(), -1) << "the command list was empty while the form loaded";
  EXPECT_EQ(Find<TVadToolBarButton>(u"btnOpen")->Caption(), u"Open it");
  // GlyphPosition=2 is a key of the toolbar, not of an item, yet it reaches the buttons on it.
  EXPECT_EQ(Find<TVadToolBarButton>(u"btnNew")->GlyphPosition(), gpRight);
  // Two of the five designed controls are listed, so sepFile, glwSave and edtFind wait here: 5 - 2
  // = 3.
  EXPECT_EQ(Cust->DeleteItems()->Count(), 3);
  Cust->RestoreOriginalLayout();
  EXPECT_EQ(Names(), (std::vector<std::string>{"btnNew", "sepFile", "btnOpen", "glwSave", "edtFind"}));
  EXPECT_EQ(Bar->Caption(), u"Standard");
  EXPECT_EQ(Find<TVadToolBarButton>(u"btnOpen")->Caption(), u"Open");
  EXPECT_EQ(Find<TVadToolBarButton>(u"btnNew")->GlyphPosition(), gpLeft);
  EXPECT_EQ(Bar->FindComponent(u"VADTOOLBARBUTTON1"), nullptr) << "made by the customised layout, destroyed";
}

// The keys do not share one reading of numbers: ShowCaption is true for 1 alone among the tested
// values, so 2 reads as false, while Visible and ForceImageIndex take 2 as true.
TEST_F(CustomizerTest, ItemKeysReadAsTheirNumbersSay) {
  const struct {
    const char* Key;
    const char* Value;
    bool Expected;
  } cases[] = {
      {"ShowCaption", "0", false},     {"ShowCaption", "1", true},     {"ShowCaption", "2", false},
      {"Visible", "0", false},         {"Visible", "1", true},         {"Visible", "2", true},
      {"ForceImageIndex", "0", false}, {"ForceImageIndex", "2", true},
  };
  Load();
  // Visible is not applied by default, so without this switch its cases would show the value set
  // below instead of the one read.
  Cust->ButtonProperties()->SetVisible(true);
  auto* open = Find<TVadToolBarButton>(u"btnOpen");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
    SetCustomSection(std::string("ToolBarItemCount=1\nName0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\nName0.") +
                     c.Key + "=" + c.Value + "\n");
    // All three start opposite to the expected value, so a key that is ignored fails the check.
    // For ShowCaption=2 the button starts with its caption shown and must end with it hidden.
    open->SetShowCaption(!c.Expected);
    open->SetVisible(!c.Expected);
    open->SetForceImageIndex(!c.Expected);
    Cust->ApplyCustomLayout();
    const std::string key = c.Key;
    const bool read = key == "ShowCaption" ? open->ShowCaption()
                      : key == "Visible"   ? open->Visible()
                                           : open->ForceImageIndex();
    EXPECT_EQ(read, c.Expected);
    // Puts the designed layout back, so the next case again starts with all five controls on the
    // toolbar.
    Cust->RestoreOriginalLayout();
  }
}

TEST_F(CustomizerTest, SwitchedOffButtonPropertiesAreNotApplied) {
  Load();
  auto* theNew = Find<TVadToolBarButton>(u"btnNew");
  SetCustomSection(
      "ToolBarItemCount=1\nName0=btnNew\nName0.ClassName=VADTOOLBARBUTTON\n"
      "Name0.Visible=0\nName0.Caption=Other\nName0.Hint=Other hint\n");
  // Caption is switched off here and Visible is off already, but Hint stays on. The changed hint
  // proves that the entry was read and that the other two were held back by their switches.
  Cust->ButtonProperties()->SetCaption(false);
  Cust->ApplyCustomLayout();
  EXPECT_TRUE(theNew->Visible()) << "Visible is off by default";
  EXPECT_EQ(theNew->Caption(), u"New");
  EXPECT_EQ(theNew->Hint(), u"Other hint");
}

// Entries the customizer must not trust: names that are no identifiers, a
// name whose control is of another class, a name some other component has.
TEST_F(CustomizerTest, DoubtfulEntriesAreSkippedAndUnnamedControlsLeftAlone) {
  const struct {
    const char* Name;
    const char* Entry;
  } cases[] = {
      {"a name that is no identifier", "Name1=Bad Name\nName1.ClassName=VADTOOLBARBUTTON\n"},
      {"an empty name", "Name1=\nName1.ClassName=VADTOOLBARSEPARATOR\n"},
      {"a separator's name with a button's tag", "Name1=sepFile\nName1.ClassName=VADTOOLBARBUTTON\n"},
      {"the name of the customizer itself", "Name1=Cust\nName1.ClassName=VADTOOLBARBUTTON\n"},
      {"an unknown class tag", "Name1=Other\nName1.ClassName=TBUTTON\n"},
  };
  Load();
  // A control without a name cannot be addressed by a layout entry, so neither applying nor
  // restoring may move it.
  auto* unnamed = new TVadToolBarButton(Form.get());
  unnamed->SetParent(Bar);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A valid btnOpen entry comes before the doubtful one, so the case shows that one bad entry is
    // skipped without giving up the layout.
    SetCustomSection(std::string("ToolBarItemCount=2\nName0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\n") + c.Entry);
    // Made controls are owned by the toolbar, so an unchanged component count proves that none was
    // created.
    const int components = Bar->ComponentCount();
    Cust->ApplyCustomLayout();
    EXPECT_EQ(Bar->ComponentCount(), components) << "nothing made";
    EXPECT_EQ(Bar->GetToolBarControls(0)->Name(), u"btnOpen");
    EXPECT_EQ(unnamed->Parent(), Bar);
    // btnOpen and the unnamed button make 2. After restoring, the five designed controls and the
    // unnamed one make 6.
    EXPECT_EQ(Bar->ToolBarControlCount(), 2);
    Cust->RestoreOriginalLayout();
    EXPECT_EQ(unnamed->Parent(), Bar);
    EXPECT_EQ(Bar->ToolBarControlCount(), 6);
  }
}

TEST_F(CustomizerTest, AMadeButtonRunsItsCommandAndAGlowButtonGetsTheToolBarImages) {
  Load();
  int runs = 0;
  TVTBCommand* command = Cust->Commands()->Add();
  command->SetCaption(u"Print");
  command->OnExecute = [&](TPersistent*) { ++runs; };
  // The list is a local owned by the form and is destroyed before the fixture frees the form, so
  // the toolbar lets go of it at the end of the test.
  TImageList images(Form.get());
  Bar->SetImages(&images);
  // CommandID is an index into Commands, which holds one entry: 0 links the Print command, while 7
  // is out of range and ends as -1.
  SetCustomSection(
      "ToolBarItemCount=2\n"
      "Name0=VADTOOLBARBUTTON1\nName0.ClassName=VADTOOLBARBUTTON\nName0.CommandID=0\n"
      "Name1=Print\nName1.ClassName=VADCUSTOMGLOWBUTTON\nName1.CommandID=7\n");
  Cust->ApplyCustomLayout();
  auto* button = dynamic_cast<TVadToolBarButton*>(Bar->GetToolBarControls(0));
  auto* glow = dynamic_cast<TVadGlowButton*>(Bar->GetToolBarControls(1));
  ASSERT_TRUE(button && glow);
  EXPECT_EQ(button->CommandID(), 0);
  // The made button has no click handler of its own here, so the count can rise only through the
  // linked command.
  button->Click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(glow->CommandID(), -1) << "an index outside the commands links nothing";
  EXPECT_TRUE(glow->CustomizerCreated());
  EXPECT_EQ(glow->Images(), &images);
  EXPECT_TRUE(glow->AutoSize());
  Bar->SetImages(nullptr);
}

TEST_F(CustomizerTest, ImagesFollowTheLargeIconSwitch) {
  Load();
  TImageList large(Form.get()), small(Form.get());
  Cust->SetLargeImages(&large);
  Cust->SetSmallImages(&small);
  // The large list needs both the key in the file and the switch in DialogSettings. In the first
  // case the switch alone gives the small list, and in the third the key alone does.
  const struct {
    const char* Name;
    bool LargeIcon;
    const char* Ini;
    TCustomImageList* Expected;
  } cases[] = {
      {"no keys: the small list", true, "", &small},
      {"LargeIcon 1 while offered", true, "LargeIcon=1\n", &large},
      {"LargeIcon 1 while not offered", false, "LargeIcon=1\n", &small},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Cust->DialogSettings()->LargeIcon = c.LargeIcon;
    SetCustomSection(c.Ini);
    // Cleared before applying, so the list found afterwards was set by this case and is not left
    // from the one before.
    Bar->SetImages(nullptr);
    Cust->ApplyCustomLayout();
    EXPECT_EQ(Bar->Images(), c.Expected);
    // These sections have no ToolBarItemCount, so the five controls stay, unlike with a count of
    // 0.
    EXPECT_EQ(Names().size(), 5u) << "items left alone";
  }
  Bar->SetImages(nullptr);
}

// The blanks are replaced whichever way the caption arrives: set directly, taken from a linked
// action or copied by Assign.
TEST_F(CustomizerTest, CommandCaptionsTakeUnderscoresForBlanks) {
  Load();
  TAction action(Form.get());
  action.SetCaption(u"Save All Files");
  TVTBCommand* typed = Cust->Commands()->Add();
  typed->SetCaption(u"Save File");
  TVTBCommand* linked = Cust->Commands()->Add();
  linked->SetAction(&action);
  TVTBCommand* copy = Cust->Commands()->Add();
  copy->Assign(*typed);
  EXPECT_EQ(typed->Caption(), u"Save_File");
  EXPECT_EQ(linked->Caption(), u"Save_All_Files");
  EXPECT_EQ(copy->Caption(), u"Save_File");
  // No ItemIndex was given to the copied command, so the copy reads -1, meaning none.
  EXPECT_EQ(copy->ItemIndex(), -1);
}

// The image goes 5 from the action, then 1 set by hand while forced, which the action's change to
// 3 does not touch. Once the force is off, the action's next change, to 4, comes through again.
TEST_F(CustomizerTest, AForcedImageIndexOutlastsTheLinkedActionsImage) {
  Load();
  TAction action(Form.get());
  action.SetImageIndex(5);
  auto* theNew = Find<TVadToolBarButton>(u"btnNew");
  theNew->SetAction(&action);
  EXPECT_EQ(theNew->ImageIndex(), 5);
  theNew->SetForceImageIndex(true);
  theNew->SetImageIndex(1);
  action.SetImageIndex(3);
  EXPECT_EQ(theNew->ImageIndex(), 1);
  theNew->SetForceImageIndex(false);
  action.SetImageIndex(4);
  EXPECT_EQ(theNew->ImageIndex(), 4);
  // The action is a local and dies before the form, so the button is unlinked first.
  theNew->SetAction(nullptr);
}

TEST_F(CustomizerTest, CommandsAndSwitchesAreReadFromTheTextForm) {
  // The second argument is inserted into the customizer's text right after its toolbar link, so
  // the link is read before the commands. CommandID=1 must still find the second command, which
  // works only if the layout is applied after those properties are read.
  Load("[Cust]\nToolBarItemCount=1\nName0=VADTOOLBARBUTTON1\nName0.ClassName=VADTOOLBARBUTTON\nName0.CommandID=1\n",
       "    Commands = <\n      item\n        Caption = 'Print'\n      end\n      item\n        Caption = 'Save File'\n"
       "        ItemIndex = 2\n      end>\n    ButtonProperties.Visible = True\n    Options.DeleteAll = True\n");
  ASSERT_EQ(Cust->Commands()->Count(), 2);
  EXPECT_EQ(Cust->Commands()->Items(1)->Caption(), u"Save_File");
  EXPECT_EQ(Cust->Commands()->Items(1)->ItemIndex(), 2);
  EXPECT_TRUE(Cust->ButtonProperties()->Visible());
  EXPECT_TRUE(Cust->Options()->DeleteAll());
  auto* made = dynamic_cast<TVadToolBarButton*>(Bar->GetToolBarControls(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->CommandID(), 1) << "the commands are read before the toolbar applies the layout";
}

TEST_F(CustomizerTest, OffSwitchesAndEmptyNamesTouchNoFile) {
  Load();
  // Loading has just written the file. With it removed, any write by the two calls below would
  // show as a new file.
  std::remove(StringToUtf8(File).c_str());
  Cust->SetEnablePersistence(false);
  Cust->SaveOriginalLayout();
  Cust->ApplyCustomLayout();
  EXPECT_FALSE(std::ifstream(StringToUtf8(File)).good());
  Cust->SetEnablePersistence(true);
  // With persistence on again, setting the name is enough to write the file; no call to save
  // follows.
  Cust->SetFileName(PathOf("other.ini"));
  EXPECT_TRUE(std::ifstream(StringToUtf8(PathOf("other.ini"))).good()) << "a new file name saves the design at once";
}

TEST_F(CustomizerTest, FreeingEitherSideClearsTheLink) {
  // The layout lists btnNew alone, so the other four controls sit in DeleteItems. They are still
  // owned by the form and can be freed from outside, which must remove them from the list.
  Load("[Cust]\nToolBarItemCount=1\nName0=btnNew\nName0.ClassName=VADTOOLBARBUTTON\n");
  ASSERT_EQ(Cust->DeleteItems()->Count(), 4);
  delete Find<TControl>(u"sepFile");
  EXPECT_EQ(Cust->DeleteItems()->Count(), 3) << "a kept control freed leaves the list";
  delete Cust;
  EXPECT_EQ(Bar->Customizer(), nullptr);
  // A second customizer is needed to test the other direction, as the first is gone. From here on
  // the fixture's Cust, and after the next delete also Bar, point to freed objects and must not be
  // used.
  auto* other = new TVadToolBarCustomizer(Form.get());
  other->SetVadToolBar(Bar);
  delete Bar;
  EXPECT_EQ(other->VadToolBar(), nullptr);
  // No toolbar is left to edit and nothing here would close a dialog, so the call has to return by
  // itself.
  other->ShowDialog();
}

}  // namespace
