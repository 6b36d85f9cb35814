/*
 * Checks how a window's translation lists are filled and tidied from its components while the
 * window is being designed. A case changes the window or a list, triggers an update, then looks
 * entries up by path with EntryOf. An entry is one string: the path, then the English and the
 * Czech text, each part closed by \x01. Czech is active, so changed live text is expected in the
 * second text of an existing entry, while a component new to the lists has its text in the first.
 */
#include <gtest/gtest.h>

#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/localisation/LxFixture.h"

namespace {

// The window as its designer holds it: every component designed, Czech active.
class BuildList : public testing::Test, public TMainWindow {
 protected:
  void SetUp() override { Form->SetDesigning(true); }

  // The entry of path in list ("" when there is none).
  static String EntryOf(TStringList* list, const String& path) {
    // Closing the path with \x01 makes the match exact: btnSave finds the entry btnSave\x01Save...
    // but not one for btnSave.Font.Colour. The first match wins.
    for (int i = 0; i < list->Count(); ++i)
      if (list->Strings(i).starts_with(path + u'\x01')) return list->Strings(i);
    return String();
  }
};

TEST_F(BuildList, EntriesOfComponentsNestedObjectsAndCollections) {
  // The components made here have no entries yet. An empty caption and the menu line's "-" hold
  // nothing to translate, so neither may get one.
  MakeButton(Form.get(), u"btnNew", u"OK");
  MakeButton(Form.get(), u"lblEmpty", u"");
  MakeNamed<TMenuItem>(Form.get(), u"mnuLine")->SetCaption(u"-");
  auto* kinds = MakeNamed<TTestList>(Form.get(), u"lstKinds");
  kinds->Items()->SetCommaText(u"CD,DVD");
  auto* column = static_cast<TTestColumn*>(kinds->Columns()->Add());
  column->Caption = u"Druh";
  column->Lines()->SetCommaText(u"a,b");
  // The list already has a translated column, so this one becomes Columns[1] and its entry has no
  // Czech text yet.
  static_cast<TTestColumn*>(Modes->Columns()->Add())->Caption = u"Velikost";
  Lang->BuildList();

  struct Case {
    TStringList* List;
    const char16_t* Path;
    String Entry;  // "" when the path must have none
  };
  // Some literals are split after \x01 because a hex escape takes in every hex digit that follows:
  // \x01CD would read as one character. OK and Velikost start with no hex digit and need no split.
  const Case cases[] = {
      {Lang->Captions(), u"btnNew", u"btnNew\x01OK\x01\x01"},
      {Lang->Captions(), u"btnSave", Entry(u"btnSave", u"Save", u"Uložit")},
      {Lang->Captions(), u"TFrmMain", Entry(u"TFrmMain", u"Main", u"Hlavní")},
      {Lang->Captions(), u"lblEmpty", u""},
      {Lang->Captions(), u"mnuLine", u""},
      {Lang->MultiLines(), u"lstKinds.Items",
       u"lstKinds.Items\x01"
       u"CD,DVD\x01\x01"},
      {Lang->MultiLines(), u"lstMode.Items", Entry(u"lstMode.Items", u"Data,Audio", u"Data,Zvuk")},
      {Lang->Collections(), u"lstKinds.Columns[0].Caption",
       u"lstKinds.Columns[0].Caption\x01"
       u"Druh\x01\x01"},
      {Lang->Collections(), u"lstKinds.Columns[0].Lines",
       u"lstKinds.Columns[0].Lines\x01"
       u"a,b\x01\x01"},
      {Lang->Collections(), u"lstMode.Columns[0].Caption", Entry(u"lstMode.Columns[0].Caption", u"Name", u"Název")},
      {Lang->Collections(), u"lstMode.Columns[1].Caption", u"lstMode.Columns[1].Caption\x01Velikost\x01\x01"},
      {Lang->Fonts(), u"btnSave", Entry(u"btnSave", u"Segoe UI", u"Segoe UI Semilight")},
      {Lang->CharSets(), u"btnSave", Entry(u"btnSave", u"DEFAULT_CHARSET", u"EASTEUROPE_CHARSET")},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryOf(c.List, c.Path), c.Entry) << Utf8(c.Path);
  // Field 0 is the path, so field 1 is the first language's text.
  const String nestedFont = EntryOf(Lang->OtherStrings(), u"btnNew.Font.Name");
  EXPECT_EQ(GetDelimitedField(nestedFont, 1, u'\x01'), Modes->Font()->Name())
      << "a string property of an object the component holds";
  EXPECT_EQ(EntryOf(Lang->OtherStrings(), u"btnNew.Caption"), u"") << "captions have a kind of their own";
}

TEST_F(BuildList, ChangedTextUpdatesTheActiveLanguageOnly) {
  int changes = 0;
  Lang->OnDFMDataChangedEvent = [&changes](TComponent*) { ++changes; };
  // Only the Czech text may follow the new caption; the English Save stays beside it. The handler
  // counts over both the caption change and the rebuild, and must run once in all.
  Save->SetCaption(u"Uložit vše");
  Lang->BuildList();
  EXPECT_EQ(EntryOf(Lang->Captions(), u"btnSave"), Entry(u"btnSave", u"Save", u"Uložit vše"));
  EXPECT_EQ(changes, 1);
}

// A component that gets a new name keeps its translations: its old entries are set aside and
// reused because their values equal its texts.
TEST_F(BuildList, RenamedComponentReusesTheSetAsideEntries) {
  Save->SetName(u"btnStore");
  Lang->BuildList();
  EXPECT_EQ(EntryOf(Lang->Captions(), u"btnStore"), Entry(u"btnStore", u"Save", u"Uložit"));
  EXPECT_EQ(EntryOf(Lang->Hints(), u"btnStore"), Entry(u"btnStore", u"Saves", u"Uloží"));
  EXPECT_EQ(EntryOf(Lang->Fonts(), u"btnStore"), Entry(u"btnStore", u"Segoe UI", u"Segoe UI Semilight"));
  EXPECT_EQ(EntryOf(Lang->CharSets(), u"btnStore"), Entry(u"btnStore", u"DEFAULT_CHARSET", u"EASTEUROPE_CHARSET"));
  // The old path must be gone from each list, or the texts would be there twice under two names.
  for (TStringList* list : {Lang->Captions(), Lang->Hints(), Lang->Fonts(), Lang->CharSets()})
    EXPECT_EQ(EntryOf(list, u"btnSave"), u"");
}

TEST_F(BuildList, RenameNotificationReplacesEveryOccurrence) {
  // This entry's texts equal the old component name, so a plain replace of lstMode throughout the
  // lists would spoil them. Only paths may change.
  Lang->Captions()->Add(Entry(u"lblMode", u"lstMode", u"lstMode"));
  Lang->ComponentRenamed(u"lstMode", u"lstKind");
  EXPECT_EQ(EntryOf(Lang->MultiLines(), u"lstKind.Items"), Entry(u"lstKind.Items", u"Data,Audio", u"Data,Zvuk"));
  EXPECT_EQ(EntryOf(Lang->Collections(), u"lstKind.Columns[0].Caption"),
            Entry(u"lstKind.Columns[0].Caption", u"Name", u"Název"));
  EXPECT_EQ(EntryOf(Lang->Captions(), u"lblMode"), Entry(u"lblMode", u"lstMode", u"lstMode"))
      << "an entry of another component keeps its values";
}

TEST_F(BuildList, RemovedComponentAndVanishedPropertyLoseTheirEntries) {
  // No such property exists on the button, so the entry stands for one that has vanished. It goes
  // at the next BuildList, whereas the entries of a deleted component go without one.
  Lang->OtherStrings()->Add(Entry(u"btnSave.Font.Colour", u"red", u"červená"));
  delete Open;
  EXPECT_EQ(EntryOf(Lang->Captions(), u"btnOpen"), u"") << "removed at once while designing";
  EXPECT_EQ(EntryOf(Lang->Fonts(), u"btnOpen"), u"");
  EXPECT_EQ(EntryOf(Lang->CharSets(), u"btnOpen"), u"");
  Lang->BuildList();
  EXPECT_EQ(EntryOf(Lang->OtherStrings(), u"btnSave.Font.Colour"), u"");
  EXPECT_EQ(EntryOf(Lang->OtherStrings(), u"lstMode.Font.Name"),
            Entry(u"lstMode.Font.Name", u"Arial", Modes->Font()->Name()));
}

TEST_F(BuildList, ExcludedPropertiesLoseTheirEntries) {
  // The two forms of exclusion: ! with a class name covers that property on components of the
  // class, here lstMode, and a plain path covers one component. The caption of btnOpen matches
  // neither and stays, though its English text is empty.
  TStringList smart;
  smart.Add(u"!TTestList.Items");
  smart.Add(u"btnSave.Caption");
  Lang->SetSmartExcludeProps(&smart);
  Lang->BuildList();
  EXPECT_EQ(EntryOf(Lang->MultiLines(), u"lstMode.Items"), u"");
  EXPECT_EQ(EntryOf(Lang->Captions(), u"btnSave"), u"");
  EXPECT_EQ(EntryOf(Lang->Captions(), u"btnOpen"), Entry(u"btnOpen", u"", u"Otevřít"));
}

}  // namespace
