/*
 * Checks how the lists of a translation component follow changes of its languages and settings.
 * Each test starts with a fresh window in English and Czech, Czech being active, changes the
 * component and then compares the raw entries, the looked-up texts and what the controls show. An
 * entry is a key followed by one value per language, each part closed by the delimiter, so a
 * language number is also a value's place in the entry.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/vcl/controls/ActnList.h"
#include "tests/localisation/LxFixture.h"

namespace {

class Lists : public testing::Test, public TMainWindow {};

TEST_F(Lists, FewerLanguagesCutTheirValues) {
  MakeButton(Form.get(), u"btnOne", u"x");
  Lang->SetAutoSkipEmpties(false);
  // Has one value for two languages, so the cut to one language must leave it alone.
  Lang->Captions()->Add(u"btnOne\x01only\x01");
  Lang->SetNumOfLanguages(1);
  EXPECT_EQ(Lang->Captions()->Strings(1), u"btnSave\x01Save\x01");
  EXPECT_EQ(Lang->Captions()->Strings(3), u"btnOne\x01only\x01");
  EXPECT_EQ(Lang->LangNames()->Count(), 1);
  // The dropped Czech values do not come back; growing again adds empty places or none, depending
  // on the list.
  Lang->SetNumOfLanguages(3);
  EXPECT_EQ(Lang->Strings()->Strings(0), u"IDS_1\x01Yes\x01\x01\x01") << "Strings are padded";
  EXPECT_EQ(Lang->Captions()->Strings(1), u"btnSave\x01Save\x01") << "other lists are not";
  EXPECT_EQ(Lang->LangNames()->Strings(2), u"Language N3");
}

TEST_F(Lists, DeleteAndMoveLanguageColumns) {
  TlxExtendedItem* item = Lang->ExtendedTranslations()->Add();
  item->SetIdentifier(u"TFrmMain.Hint");
  // Split because the C would otherwise be read as a digit of the \x01 escape.
  item->SetValues(
      u"E\x01"
      u"C\x01");
  Lang->InsertLanguage(3, u"German");
  EXPECT_EQ(Lang->Captions()->Strings(1), u"btnSave\x01Save\x01Uložit\x01\x01");
  Lang->ReplaceStringValue(Lang->Captions(), u"Speichern", u"btnSave", 3);
  item->SetValues(
      u"a\x01"
      u"b\x01"
      u"c\x01");
  // Takes column 1 out and puts it back as column 3, so English, Czech, German becomes Czech,
  // German, English and the active Czech goes from 2 to 1.
  Lang->MoveLanguage(1, 3);
  EXPECT_EQ(Lang->Captions()->Strings(1), u"btnSave\x01Uložit\x01Speichern\x01Save\x01");
  EXPECT_EQ(item->Values(),
            u"b\x01"
            u"c\x01"
            u"a\x01")
      << "moved like the columns";
  EXPECT_EQ(Lang->LangNames()->Text(), u"Czech\r\nGerman\r\nEnglish\r\n");
  EXPECT_EQ(Lang->ActiveLanguage(), 1) << "the active number follows Czech";
  EXPECT_EQ(Lang->Language(), u"Czech");
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
  EXPECT_EQ(Save->Caption(), u"Uložit") << "the window shows Czech still";

  Lang->SetActiveLanguage(3);
  // The active language itself goes, and number 3 no longer exists, so German at 2 takes over.
  Lang->DeleteLanguage(3);
  EXPECT_EQ(Lang->Captions()->Strings(1), u"btnSave\x01Uložit\x01Speichern\x01");
  EXPECT_EQ(item->Values(),
            u"b\x01"
            u"c\x01");
  EXPECT_EQ(Lang->NumOfLanguages(), 2);
  EXPECT_EQ(Lang->ActiveLanguage(), 2) << "kept in range and applied";
  EXPECT_EQ(Save->Caption(), u"Speichern");
  Lang->DeleteLanguage(1);
  // The last language cannot be deleted, and with one language left a move to 2 is out of range.
  EXPECT_THROW(Lang->DeleteLanguage(1), ELanguageError);
  EXPECT_THROW(Lang->MoveLanguage(1, 2), ELanguageError);
  // Only btnSave was given a German text above; an entry whose remaining value is empty leaves the
  // list.
  EXPECT_EQ(Lang->Captions()->Text(), u"btnSave\x01Speichern\x01\r\n") << "the rest had no values";
  EXPECT_EQ(Lang->ActiveLanguage(), 1);
}

// The active number follows its language through moves and deletions of other columns.
TEST_F(Lists, ActiveLanguageFollowsItsColumn) {
  Lang->InsertLanguage(3, u"German");
  Lang->ReplaceStringValue(Lang->Captions(), u"Speichern", u"btnSave", 3);
  Lang->SetActiveLanguage(2);
  struct Step {
    std::function<void()> Change;
    int32_t Active;
    const char16_t* Caption;
  };
  // The steps build on each other, so their order matters; the languages after a step stand beside
  // it. The caption is checked too, since a right number over wrongly moved columns would show
  // another text.
  const Step steps[] = {
      {[&] { Lang->MoveLanguage(2, 1); }, 1, u"Uložit"},  // Czech, English, German
      {[&] { Lang->MoveLanguage(3, 1); }, 2, u"Uložit"},  // German, Czech, English
      {[&] { Lang->MoveLanguage(1, 3); }, 1, u"Uložit"},  // Czech, English, German
      {[&] { Lang->DeleteLanguage(2); }, 1, u"Uložit"},  // Czech, German
      {[&] { Lang->SetActiveLanguage(2); }, 2, u"Speichern"},
      {[&] { Lang->DeleteLanguage(1); }, 1, u"Speichern"},  // German
  };
  for (const Step& step : steps) {
    step.Change();
    EXPECT_EQ(Lang->ActiveLanguage(), step.Active) << Utf8(Lang->LangNames()->CommaText());
    EXPECT_EQ(Save->Caption(), step.Caption) << Utf8(Lang->LangNames()->CommaText());
  }
  EXPECT_EQ(Lang->Language(), u"German");
}

TEST_F(Lists, AddAndDeleteSingleTexts) {
  // Values are fitted to the two languages: the third one here is dropped, and the single one of
  // IDS_8 gets an empty second.
  EXPECT_TRUE(Lang->AddString(u"IDS_7", {u"One", u"Jedna", u"Eins"}));
  EXPECT_TRUE(Lang->AddString(u"IDS_8", {u"Only"}));
  // A known key is replaced, not doubled. The new entry goes to the end, which is why IDS_7 is
  // first below.
  EXPECT_TRUE(Lang->AddString(u"IDS_1", {u"Yes!", u"Ano!"}));
  EXPECT_EQ(Lang->Strings()->Count(), 3);
  EXPECT_EQ(Lang->Strings()->Strings(0), u"IDS_7\x01One\x01Jedna\x01");
  EXPECT_EQ(Lang->Strings()->Strings(1), u"IDS_8\x01Only\x01\x01");
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_7"), u"Jedna");
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Ano!");
  EXPECT_TRUE(Lang->DeleteString(u"IDS_7"));
  EXPECT_FALSE(Lang->DeleteString(u"ids_7"));
  // Texts come from a lookup apart from the list. AddString brings it up to date, DeleteString
  // does not.
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_7"), u"Jedna") << "until the lookup is rebuilt";
}

TEST_F(Lists, Utf8StorageKeepsUnicodeInMemory) {
  Lang->SetStoreAsUTF8(true);
  EXPECT_TRUE(Lang->AddString(u"IDS_9", {u"Save", u"Uložit"}));
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_9"), u"Uložit");
  EXPECT_EQ(Lang->Strings()->Strings(1), Entry(u"IDS_9", u"Save", u"Uložit"));
  // Going to English and back makes the window take its Czech caption from the list again.
  Lang->SetActiveLanguage(1);
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(Save->Caption(), u"Uložit");
  EXPECT_EQ(Lang->GetStringProperty(Save, GetPropInfo(*Save, u"Caption")), u"Uložit");
}

TEST_F(Lists, DialogCaptionsFollowNeedAllDlgs) {
  EXPECT_EQ(Lang->DlgsCaptions()->Count(), 15);
  // The key is the plain text and the value carries the accelerator mark.
  EXPECT_EQ(Lang->DlgsCaptions()->Strings(12), u"No To All\x01N&o to All\x01");
  Lang->SetNeedAllDlgs(true);
  ASSERT_EQ(Lang->DlgsCaptions()->Count(), 86);
  EXPECT_EQ(Lang->DlgsCaptions()->Strings(85),
            u"Find\x01"
            u"Find\x01");
  EXPECT_EQ(Lang->DlgsCaptions()->Strings(16), u"Look in:\x01Look &in:\x01");
  Lang->SetNeedAllDlgs(false);
  EXPECT_EQ(Lang->DlgsCaptions()->Count(), 15);
}

TEST_F(Lists, ExcludedPropertiesAndDelimiters) {
  Lang->OtherStrings()->Add(Entry(u"dlgOpen.FileName", u"a.txt", u"b.txt"));
  Lang->Collections()->Add(Entry(u"lstMode.Columns[0].Width", u"5", u"6"));
  // Added before SetExcludedProperties, so that the rule is there when the lists are cleaned.
  Lang->SmartExcludeProps()->Add(u"btnSave.Hint");
  TStringList names;
  names.Add(u"FileName");
  names.Add(u"Width");
  names.Add(u"Charset");
  Lang->SetExcludedProperties(&names);
  EXPECT_EQ(Lang->Fonts()->Count(), 3);
  EXPECT_EQ(Lang->CharSets()->Count(), 0);
  // Only the FileName entry added above matches an excluded name; the other entry stays.
  EXPECT_EQ(Lang->OtherStrings()->Count(), 1);
  EXPECT_EQ(Lang->Collections()->Count(), 1);
  EXPECT_EQ(Lang->Hints()->Count(), 0);
  EXPECT_TRUE(Lang->IsPropertyExcluded(u"lstMode", u"Name"));
  // The last part of a nested path is enough to exclude it.
  EXPECT_TRUE(Lang->IsPropertyExcluded(u"lstMode", u"Items.Width"));
  // With the exclamation mark the rule names a class instead of a component, and it counts without
  // another clean-up.
  Lang->SmartExcludeProps()->Add(u"!TTestList.Items");
  EXPECT_TRUE(Lang->IsPropertyExcluded(u"lstMode", u"Items"));

  // Rewrites the stored entries, and lookups must still split them rightly.
  Lang->SetLangDelim(2);
  EXPECT_EQ(Lang->Captions()->Strings(1), u"btnSave\x02Save\x02Uložit\x02");
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
}

TEST_F(Lists, ActionCaptionsStayTheActions) {
  auto* action = MakeNamed<TAction>(Form.get(), u"actSave");
  action->SetCaption(u"Uložit");
  Save->SetAction(action);
  EXPECT_TRUE(Lang->IsActionLinked(Save, stCaptions));
  EXPECT_FALSE(Lang->IsActionLinked(Save, stFonts));
  Lang->SetActiveLanguage(1);
  // English is active now, yet the caption is still the action's. The button's own entry is gone
  // from the list, as the action supplies that text.
  EXPECT_EQ(Save->Caption(), u"Uložit");
  EXPECT_EQ(Lang->Captions()->IndexOf(Entry(u"btnSave", u"Save", u"Uložit")), -1);
  // With the override the button's caption counts as its own again, even though the action stays
  // assigned.
  Lang->SetOverrideActionsValues(true);
  EXPECT_FALSE(Lang->IsActionLinked(Save, stCaptions));
}

}  // namespace
