/*
 * Checks that switching the active language writes the matching captions, hints, fonts, list
 * items, collection properties and locale settings into a form's controls. Tests on the Apply
 * fixture edit the translation lists of Lang, call SetActiveLanguage with 1 for English or 2 for
 * Czech, and read the controls back. Lists are applied on such a switch, so an edit made in place
 * stays invisible until the next one. The last test covers the sorted property list on its own.
 */
#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "tests/localisation/LxFixture.h"

namespace {

class Apply : public testing::Test, public TMainWindow {
 protected:
  // The cast is unchecked, so the index must name an existing column of the test's own column
  // type.
  TTestColumn* Column(int index) { return static_cast<TTestColumn*>(Modes->Columns()->Items(index)); }
};

TEST_F(Apply, EnglishReachesEveryKindOfProperty) {
  Lang->SetActiveLanguage(1);
  EXPECT_EQ(Form->Caption(), u"Main");
  EXPECT_EQ(Save->Caption(), u"Save");
  EXPECT_EQ(Open->Caption(), u"Otevřít") << "an empty English value keeps the caption";
  EXPECT_EQ(Save->Hint(), u"Saves");
  EXPECT_EQ(Save->Font()->Name(), u"Segoe UI");
  EXPECT_EQ(Save->Font()->Charset(), 1);
  EXPECT_EQ(Form->Font()->Charset(), 1);
  EXPECT_TRUE(Open->ParentFont());
  EXPECT_NE(Open->Font()->Name(), u"Lucida Console") << "a parent's font stays";
  EXPECT_EQ(Modes->Items()->CommaText(), u"Data,Audio");
  EXPECT_EQ(Modes->ItemIndex, 1);
  EXPECT_EQ(Modes->Font()->Name(), u"Arial");
  EXPECT_EQ(Column(0)->Caption, u"Name");
  EXPECT_EQ(Lang->CurrentCharset(), 1);
  // The counter rises by one for each switch of language, however many properties were written.
  EXPECT_EQ(Changes, 1);

  Lang->SetActiveLanguage(2);
  EXPECT_EQ(Save->Caption(), u"Uložit");
  EXPECT_EQ(Save->Font()->Name(), u"Segoe UI Semilight");
  EXPECT_EQ(Save->Font()->Charset(), 238);
  EXPECT_EQ(Column(0)->Caption, u"Název");
  EXPECT_EQ(Changes, 2);
}

TEST_F(Apply, AssignedListAloneIsAppliedUntilTheLanguageChanges) {
  TStringList captions;
  captions.Add(Entry(u"btnSave", u"Save", u"Uschovat"));
  Lang->Hints()->SetStrings(0, Entry(u"btnSave", u"Saves", u"Uschová"));
  // Assigning a whole list applies it at once in the active language, Czech here. The hint edited
  // in place just above is not applied along with it.
  Lang->SetCaptions(&captions);
  EXPECT_EQ(Save->Caption(), u"Uschovat");
  EXPECT_EQ(Save->Hint(), u"Uloží");
  // Goes to English and back, because Czech is already active and the edited hint needs a real
  // change of language.
  Lang->SetActiveLanguage(1);
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(Save->Hint(), u"Uschová");
}

TEST_F(Apply, StaleAndEmptyEntriesLeaveTheLists) {
  Lang->Captions()->Add(Entry(u"btnEmpty", u"", u""));
  // The button exists, so its entry can be dropped only for having no values and not for lacking a
  // component.
  MakeButton(Form.get(), u"btnEmpty", u"x");
  delete Open;
  Lang->SetActiveLanguage(1);
  EXPECT_EQ(Lang->Captions()->IndexOf(Entry(u"btnOpen", u"", u"Otevřít")), -1);
  EXPECT_EQ(Lang->Fonts()->Count(), 2);
  EXPECT_EQ(Lang->Captions()->Count(), 2) << "an entry without values is skipped";
  // With skipping off, the same empty entry stays in the list: the two that were left plus this
  // one make three.
  Lang->SetAutoSkipEmpties(false);
  Lang->Captions()->Add(Entry(u"btnEmpty", u"", u""));
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(Lang->Captions()->Count(), 3);
}

TEST_F(Apply, CollectionEntriesOfMissingPropertiesAreDeleted) {
  Modes->Columns()->Add();
  Add(Lang->Collections(),
      {Entry(u"lstMode.Columns[1].Lines", u"one\r\ntwo", u""), Entry(u"lstMode.Columns[1].Missing", u"x", u"y"),
       Entry(u"lstMode.Columns[1].Width", u"80", u"90"), Entry(u"lstMode.Columns[5].Caption", u"x", u"y")});
  // Applying drops the entry for the unknown property and the one for column 5, which does not
  // exist. Width thereby ends up last, at index 2.
  Lang->SetActiveLanguage(1);
  // A line list ends each line with a break when read as text, hence the extra one after "two".
  EXPECT_EQ(Column(1)->Lines()->Text(), u"one\r\ntwo\r\n");
  EXPECT_EQ(Column(1)->Width, 80);
  ASSERT_EQ(Lang->Collections()->Count(), 3);
  EXPECT_EQ(EntryPath(Lang->Collections()->Strings(2), 1), u"lstMode.Columns[1].Width");
}

TEST_F(Apply, LocalesOnlyWhenAsked) {
  // The format settings are global to the process, so they are copied here and restored before the
  // test ends.
  const TFormatSettings saved = FormatSettings;
  Add(Lang->Locales(), {Entry(u"Decimal Separator", u".", u","), Entry(u"Short Month Names", u"Jan", u"led,úno")});
  FormatSettings.DecimalSeparator = u'.';
  Lang->SetActiveLanguage(1);
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(FormatSettings.DecimalSeparator, u'.');
  Lang->SetChangeLocales(true);
  Lang->SetActiveLanguage(1);
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(FormatSettings.DecimalSeparator, u',');
  // The Czech entry lists two month names, so indexes 0 and 1 are replaced and index 2 keeps its
  // earlier name.
  EXPECT_EQ(FormatSettings.ShortMonthNames[1], u"úno");
  EXPECT_EQ(FormatSettings.ShortMonthNames[2], saved.ShortMonthNames[2]);
  FormatSettings = saved;
  Lang->Locales()->Clear();
  Lang->SetChangeLocales(false);
  // Switching the option on while the list is empty fills it again, which is why the list is
  // cleared and the option turned off first.
  Lang->SetChangeLocales(true);
  ASSERT_EQ(Lang->Locales()->Count(), 15) << "the settings found at construction";
  EXPECT_EQ(GetDelimitedField(Lang->Locales()->Strings(2), 1, 1), String(1, saved.DecimalSeparator));
}

TEST_F(Apply, ExtendedItemsFollowTheirPaths) {
  TlxExtendedItem* root = Lang->ExtendedTranslations()->Add();
  root->SetIdentifier(u"TFrmMain.Hint");
  // Values hold one field per language, each closed by the \x01 delimiter: the first is English
  // and the second Czech. An empty field means that the property is left alone in that language.
  root->SetValues(u"Main hint\x01Hlavní nápověda\x01");
  TlxExtendedItem* width = Lang->ExtendedTranslations()->Add();
  width->SetIdentifier(u"lstMode.Columns[0].Width");
  width->SetValues(u"120\x01\x01");
  TlxExtendedItem* czechOnly = Lang->ExtendedTranslations()->Add();
  czechOnly->SetIdentifier(u"btnSave.Hint");
  czechOnly->SetValues(u"\x01Jen česky\x01");
  Lang->SetActiveLanguage(1);
  EXPECT_EQ(Save->Hint(), u"Saves") << "an empty English value is no Czech one";
  EXPECT_EQ(Form->Hint(), u"Main hint");
  EXPECT_EQ(Column(0)->Width, 120);
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(Form->Hint(), u"Hlavní nápověda");
  EXPECT_EQ(Column(0)->Width, 120) << "an empty value leaves the property";
  EXPECT_TRUE(root->IsRoot());

  // A string list reads as comma text. A path that leads to no component gives tkUnknown and an
  // empty value, and so does a font object, whose parts must be addressed singly as in
  // lstMode.Font.Name.
  struct Case {
    const char16_t* path;
    TTypeKind kind;
    const char16_t* value;
  };
  const Case cases[] = {
      {u"lstMode.Items", tkClass, u"Data,Zvuk"},    {u"lstMode.Font", tkUnknown, u""},
      {u"lstMode.Font.Name", tkUString, u"Tahoma"}, {u"lstMode.Columns[0].Width", tkInteger, u"120"},
      {u"lstMode.Align", tkEnumeration, u"alNone"}, {u"lstMode.Anchors", tkSet, u"akLeft,akTop"},
      {u"btnNone.Caption", tkUnknown, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lang->GetPropTypeByPath(c.path), c.kind) << Utf8(c.path);
    EXPECT_EQ(Lang->GetPropValueByPath(c.path), c.value) << Utf8(c.path);
  }
  EXPECT_THROW(Lang->GetPropValueByPath(u"lstMode.Columns[x].Width"), EConvertError);
  // Text that does not fit the property's type is ignored without an exception, so the alignment
  // and the width of 120 remain. This differs from the malformed index above, which throws.
  Lang->SetPropValueByPath(u"lstMode.Align", u"alNowhere");
  Lang->SetPropValueByPath(u"lstMode.Columns[0].Width", u"wide");
  Lang->SetPropValueByPath(u"lstMode.Items", u"a,b,c");
  EXPECT_EQ(Lang->GetPropValueByPath(u"lstMode.Align"), u"alNone");
  EXPECT_EQ(Column(0)->Width, 120);
  EXPECT_EQ(Modes->Items()->Count(), 3);
}

TEST_F(Apply, ExtendedValuesAreMaintained) {
  TlxExtendedItem* font = Lang->ExtendedTranslations()->Add();
  font->SetIdentifier(u"lstMode.Font.Name");
  font->SetValues(u"Arial\x01Verdana\x01");
  Lang->ExtendedTranslations()->Add()->SetIdentifier(u"btnGone.Caption");
  const String current = Lang->GetPropValueByPath(u"lstMode.Font.Name");
  // Stores the present property value in the field of the active language. Czech is active, so
  // Verdana gives way to the current name while Arial stays in the English field.
  Lang->CaptureExtendedValues();
  ASSERT_EQ(Lang->ExtendedTranslations()->Count(), 1) << "a path to nothing goes";
  EXPECT_EQ(font->Values(), u"Arial\x01" + current + u"\x01");
  EXPECT_EQ(Lang->MakeSingleLanguageValues(u"X", 2), u"\x01X\x01");
  // Changes the delimiter from character 1 to character 2 inside the stored values and leaves the
  // texts between them alone.
  Lang->ReplaceExtendedDelim(1, 2);
  EXPECT_EQ(font->Values(), u"Arial\x02" + current + u"\x02");

  // Once tied to a component, the item takes the first part of its path from it and so follows a
  // rename. For the form itself that part is the class name, TFrmMain.
  font->SetRelComponent(Modes);
  Modes->SetName(u"lstModes");
  EXPECT_EQ(font->Identifier(), u"lstModes.Font.Name");
  font->SetRelComponent(Form.get());
  EXPECT_EQ(font->Identifier(), u"TFrmMain.Font.Name");
  EXPECT_EQ(Lang->ExtendedTranslations()->Find(u"tfrmmain.font.name"), font);
}

TEST(PropInfoList, SnapshotSortedByName) {
  EXPECT_THROW(TlxPropInfoList(nullptr, tkAny), Exception);
  TGraphicControl control(nullptr);
  TlxPropInfoList all(&control, tkAny);
  TlxPropInfoList strings(&control, TTypeKinds{tkUString});
  ASSERT_GT(all.Count(), strings.Count());
  // Strictly ascending order also rules out duplicate names.
  for (int i = 1; i < all.Count(); ++i) EXPECT_LT(CompareIdent(all.GetNames(i - 1), all.GetNames(i)), 0);
  EXPECT_EQ(all.Find(u"CAPTION"), strings.Find(u"Caption"));
  // Keeps only what both lists contain. The string properties are a subset of all properties, so
  // exactly their number remains.
  all.Intersect(strings);
  EXPECT_EQ(all.Count(), strings.Count());
}

}  // namespace
