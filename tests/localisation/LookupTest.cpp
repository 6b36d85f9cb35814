/*
 * Checks how texts are found by identifier, position, button or another language's text, and how
 * missing ones are replaced, raised or distorted. Lookup fills a string list and calls
 * UpdateStrCollections, which builds the collection that identifier lookups answer from. A test
 * that adds or swaps entries has to call it again, whereas ReplaceStringValue shows through at
 * once and captions are read straight from their list. TestMode adds a dispatcher and swaps the
 * shared text-measuring function until TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/vcl/dialogs/Dialogs.h"
#include "tests/localisation/LxFixture.h"

namespace {

class Lookup : public testing::Test {
 protected:
  void SetUp() override {
    // The order counts: strsDotaz stands at position 2, counted from zero, where GetStringID and
    // GetIDIndex look for it. IDS_3 is written out by hand because Entry would close its last
    // value.
    for (const String& entry : {Entry(u"IDS_1", u"Yes", u"Ano"), Entry(u"IDS_2", u"Only English", u""),
                                Entry(u"strsDotaz", u"Question", u"Dotaz"), Entry(u"12", u"Twelve", u"Dvanáct"),
                                Entry(u"IDS_Č", u"Upper", u"Velké"), String(u"IDS_3\x01Open\x01Otevřít")})
      Lang->Strings()->Add(entry);
    Lang->UpdateStrCollections();
  }

  // Members are initialised in the order they are declared, so the form has to stand before Lang,
  // whose initialiser uses it as owner.
  std::unique_ptr<TFrmMain> Form = std::make_unique<TFrmMain>(nullptr);
  TlxLang* Lang = MakeCzechLang(Form.get());
};

TEST_F(Lookup, TextsOfBothLanguagesWithTheirFallbacks) {
  // The three results differ only where the identifier exists but its value is empty or unclosed:
  // for IDS_2 in Czech, GetText gives an empty string under ttNoChange, while the other two fall
  // back to "Only English".
  struct Case {
    int language;
    const char16_t* id;
    const char16_t* orDefault;
    const char16_t* noChange;
    const char16_t* getDefault;
  };
  const Case cases[] = {
      {2, u"IDS_1", u"Ano", u"Ano", u"Ano"},
      {1, u"IDS_1", u"Yes", u"Yes", u"Yes"},
      {2, u"IDS_2", u"Only English", u"", u"Only English"},
      {2, u"ids_1", u"Ano", u"Ano", u"Ano"},  // a-z ignore case
      {2, u"STRSDOTAZ", u"Dotaz", u"Dotaz", u"Dotaz"},
      {2, u"IDS_č", u"", u"", u""},  // other letters keep their case
      {2, u"IDS_99", u"", u"", u""},
      {2, u"IDS_3", u"Open", u"", u"Open"},  // the last value lacks its delimiter
      {1, u"IDS_3", u"Open", u"Open", u"Open"},
  };
  for (const Case& c : cases) {
    Lang->SetActiveLanguage(c.language);
    EXPECT_EQ(Lang->GetTextOrDefault(c.id), c.orDefault) << Utf8(c.id);
    Lang->SetTranslateType(ttNoChange);
    EXPECT_EQ(Lang->GetText(c.id), c.noChange) << Utf8(c.id);
    Lang->SetTranslateType(ttGetDefault);
    EXPECT_EQ(Lang->GetText(c.id), c.getDefault) << Utf8(c.id);
  }
  Lang->SetTranslateType(ttNoChange);
  Lang->SetActiveLanguage(2);
  EXPECT_EQ(Lang->GetTextbyInt(12), u"Dvanáct");
  EXPECT_EQ(Lang->GetTextOrDefined(u"IDS_2", 1), u"Only English");
  EXPECT_EQ(Lang->ActiveLanguage(), 2);
}

TEST_F(Lookup, MissingIdentifierRaisesOnlyWhenAsked) {
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_99"), u"");
  Lang->SetDoRaiseExceptions(true);
  try {
    Lang->GetTextOrDefault(u"IDS_99");
    FAIL() << "no exception";
  } catch (const ELanguageError& e) {
    EXPECT_EQ(e.Message(), u"String identifier \"IDS_99\" not found!");
  }
  EXPECT_THROW(Lang->GetTextFrom(Lang->Captions(), u"btnNone", true), ELanguageError);
  EXPECT_EQ(Lang->GetText(u"IDS_1"), u"Ano");
}

TEST_F(Lookup, DefaultLanguageServesEmptyValues) {
  Lang->Strings()->Add(Entry(u"IDS_4", u"", u"Jen česky"));
  Lang->UpdateStrCollections();
  Lang->SetActiveLanguage(1);
  Lang->SetUseDefaultLanguage(true);
  Lang->SetDefaultLanguage(2);
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_4"), u"Jen česky");
  EXPECT_EQ(Lang->ActiveLanguage(), 1);
  Lang->SetDefaultLanguage(3);  // out of range: ignored
  EXPECT_EQ(Lang->DefaultLanguage(), 2);
}

TEST_F(Lookup, CollectionAnswersUntilRebuilt) {
  TStringList replaced;
  replaced.Add(Entry(u"IDS_1", u"New", u"Nový"));
  Lang->SetStrings(&replaced);
  // The list already says "Nový" but the collection still answers "Ano". After the rebuild only
  // the new list counts, so strsDotaz is gone.
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
  Lang->UpdateStrCollections();
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Nový");
  EXPECT_EQ(Lang->GetTextOrDefault(u"strsDotaz"), u"");
}

TEST_F(Lookup, OtherListsAndSingleValues) {
  TStringList* captions = Lang->Captions();
  captions->Add(Entry(u"btnSave", u"Save", u"Uložit"));
  captions->Add(Entry(u"btnSave", u"Store", u"Uschovat"));
  // Two entries share the identifier: GetTextFrom returns the first, ignoring case, while
  // GetStringValue returns the second.
  EXPECT_EQ(Lang->GetTextFrom(captions, u"BTNSAVE", false), u"Uložit");
  EXPECT_EQ(Lang->GetStringValue(captions, u"btnSave", 1), u"Store");  // the last one wins
  EXPECT_EQ(Lang->GetTextFromByIndex(captions, 1, false), u"Uschovat");
  EXPECT_EQ(Lang->GetTextFromByIndex(captions, 2, false), u"");

  struct Case {
    String entry;
    int language;
    String expected;
  };
  const Case cases[] = {
      {Entry(u"a", u"x", u"y"), 2, Entry(u"a", u"x", u"NEW")},
      {Entry(u"a", u"x", u"y"), 1, Entry(u"a", u"NEW", u"y")},
      {u"a\x01x\x01y", 2, Entry(u"a", u"x", u"NEW")},  // a closing delimiter is added
      {u"a\x01x", 2, u"a\x01x"},                       // too few delimiters: unchanged
  };
  for (const Case& c : cases) {
    TStringList list;
    list.Add(c.entry);
    // The identifier matches without regard to case, "A" finding "a", and the language picks the
    // value: 1 puts NEW in place of x, 2 in place of y.
    Lang->ReplaceStringValue(&list, u"NEW", u"A", c.language);
    EXPECT_EQ(list.Strings(0), c.expected);
  }
  Lang->ReplaceStringValue(Lang->Strings(), u"Jo", u"IDS_1", 2);
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Jo");
  EXPECT_EQ(Lang->GetStringID(2), u"strsDotaz");
  EXPECT_EQ(Lang->GetIDIndex(u"STRSDOTAZ"), 2);
  EXPECT_THROW(Lang->GetStringID(99), EListError);
}

TEST_F(Lookup, ButtonCaptionsComeFromTheDialogTexts) {
  EXPECT_EQ(Lang->GetButtonCaption(mbNoToAll), u"N&o to All");
  Lang->DlgsCaptions()->SetStrings(4, Entry(u"Yes", u"&Yes", u"&Ano"));
  EXPECT_EQ(Lang->GetButtonCaption(mbYes), u"&Ano");
  EXPECT_EQ(Lang->GetButtonCaption(mbClose), u"Close") << "the untranslated text without all dialog texts";
  Lang->SetNeedAllDlgs(true);
  Lang->ReplaceStringValue(Lang->DlgsCaptions(), u"Zavřít", u"Close", 2);
  EXPECT_EQ(Lang->GetButtonCaption(mbClose), u"Zavřít");
}

// Finding an item by its text in one language, in a collection sorted by that language.
TEST_F(Lookup, TranslationByAnotherLanguagesText) {
  TlxStringsCollection collection(Lang);
  for (const auto& [id, english, czech] : {std::tuple{u"IDS_1", u"Yes", u"Ano"},
                                           {u"IDS_2", u"No", u"Ne"},
                                           {u"IDS_3", u"Open", u""},
                                           {u"IDS_4", u"Close", u"Zavřít"}}) {
    TlxStringsCollectionItem& item = collection.Add(id);
    item.Values = {english, czech};
  }
  collection.SetSortID(1);
  collection.Sort(true);
  // A text not found comes back unchanged from GetTranslationByLang but empty from
  // GetTranslationByLang2. Open is found with an empty Czech value, so both give an empty string.
  // Case counts here, unlike in identifiers: "yes" does not find "Yes".
  struct Case {
    String Text;
    String ByLang, ByLang2;
  };
  const Case cases[] = {{u"Yes", u"Ano", u"Ano"}, {u"Close", u"Zavřít", u"Zavřít"},
                        {u"No", u"Ne", u"Ne"},    {u"Open", u"", u""},
                        {u"yes", u"yes", u""},    {u"Maybe", u"Maybe", u""}};
  for (const Case& c : cases) {
    EXPECT_EQ(collection.GetTranslationByLang(c.Text, 2), c.ByLang) << Utf8(c.Text);
    EXPECT_EQ(collection.GetTranslationByLang2(c.Text, 2), c.ByLang2) << Utf8(c.Text);
  }
  EXPECT_EQ(TlxStringsCollection(Lang).GetTranslationByLang(u"Yes", 2), u"Yes");
}

TEST_F(Lookup, EscapesDecodedOnlyForCppUse) {
  // The stored text holds real backslashes. Decoded, \n becomes a line feed, \x4 the character 4
  // and octal \101 the letter A (64 + 1), while the unknown \q and the lone final backslash stay.
  Lang->Strings()->Add(Entry(u"IDS_5", u"", u"a\\nb \\x4 \\q \\101\\"));
  Lang->UpdateStrCollections();
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_5"), u"a\\nb \\x4 \\q \\101\\");
  Lang->SetUsedInCPP(true);
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_5"), u"a\nb \x04 \\q A\\");
  struct Case {
    const char16_t* text;
    const char16_t* decoded;
  };
  // At most two hex digits are read, so \x414 gives character 0x41, A, followed by a plain 4; with
  // no digit after it, \x stays as written.
  for (const Case& c :
       {Case{u"\\t\\\"\\'\\?\\\\", u"\t\"'?\\"}, Case{u"\\xg", u"\\xg"}, Case{u"\\x", u"\\x"}, Case{u"\\x414", u"A4"}})
    EXPECT_EQ(DecodeCppEscapes(c.text), c.decoded);
  // The expected string is built by length, since a bare literal would end at its first null and
  // compare as empty.
  EXPECT_EQ(DecodeCppEscapes(u"\\0"), String(1, u'\0'));
}

TEST(DelimitedWords, CountEmptyWordsButNoLeadingOne) {
  const String s = u",a,,b";
  // The comma in front opens no word of its own, so word 1 is a; the two commas in the middle
  // enclose an empty word 2.
  EXPECT_EQ(CountDelimiters(s, u","), 3);
  EXPECT_EQ(ExtractDelimitedWord(1, s, u","), u"a");
  EXPECT_EQ(ExtractDelimitedWord(2, s, u","), u"");
  EXPECT_EQ(ExtractDelimitedWord(3, s, u","), u"");  // starts at the last character
  EXPECT_EQ(ExtractDelimitedWord(3, u"x.y.zz", u"."), u"zz");
  EXPECT_EQ(DelimitedWordPosition(9, s, u","), 5);
  EXPECT_EQ(GetDelimitedField(u"p\x01one\x01two", 2, 1), u"");
  EXPECT_EQ(GetDelimitedField(u"p\x01one\x01two", 1, 1), u"one");
}

// Widths counted in characters, so that the widening can be followed exactly.
class TestMode : public Lookup {
 protected:
  void SetUp() override {
    Lookup::SetUp();
    Lang->SetLangDispatcher(MakeCzechDispatcher(Dispatcher));
    Dispatcher->TestModeInfo()->Active = true;
    LxTextWidth = [](const String& text) { return static_cast<int>(text.size()); };
  }
  void TearDown() override { LxTextWidth = ScreenWidth; }

  // Taken when the fixture is constructed, before SetUp swaps the function, so TearDown can
  // restore the real measure; otherwise later tests would count characters.
  const TTextWidthFunc ScreenWidth = LxTextWidth;
  TlxLangDispatcher* Dispatcher = MakeNamed<TlxLangDispatcher>(Form.get(), u"Dispatcher");
};

TEST_F(TestMode, DistortsOnlyMissingTexts) {
  TTestModeInfo& info = *Dispatcher->TestModeInfo();
  info.Kind = tmkExpandChars;
  EXPECT_EQ(Lang->ApplyTestMode(u"OK"), u"O*K*");
  EXPECT_EQ(Lang->ApplyTestMode(u"50 %"), u"50 %");
  info.Kind = tmkFlipCase;
  EXPECT_EQ(Lang->ApplyTestMode(u"Save"), u"sAVE");
  // IDS_2 has no Czech text, so its English fallback is distorted; IDS_1 has one and stays as it
  // is.
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_2"), u"oNLY eNGLISH");
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
  info.Kind = tmkExpandWidth;
  // Two characters grow to four, 100 percent more, before any percentage is set; below, 50 percent
  // takes four characters to six.
  EXPECT_EQ(Lang->ApplyTestMode(u"ab"), u"A**B");
  info.ExpandWidthPercent = 50;
  EXPECT_EQ(Lang->ApplyTestMode(u"abcd"), u"A*BC*D");
}

TEST_F(TestMode, WideningEndsForEveryMeasure) {
  TTestModeInfo& info = *Dispatcher->TestModeInfo();
  const String widened = Lang->ApplyTestMode(u"Save");
  LxTextWidth = ScreenWidth;
  const String onScreen = Lang->ApplyTestMode(u"Save");
  EXPECT_GE(ScreenWidth(onScreen), 2 * ScreenWidth(u"Save"));
  EXPECT_NE(onScreen, widened) << "the screen measures the face, not the characters";
  info.ExpandWidthPercent = 1'000'000'000;
  // Stars count as zero here, so "ab" still measures 2 after the first star and would never reach
  // the wanted width; the widening has to end when a star adds nothing.
  LxTextWidth = [](const String& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](WideChar c) { return c != u'*'; }));
  };
  EXPECT_EQ(Lang->ApplyTestMode(u"ab"), u"A*B");  // a fill without width stops at once
  LxTextWidth = [](const String& text) { return static_cast<int>(text.size()); };
  // One letter and ten stars: the billion percent set above acts like 1000 percent.
  EXPECT_EQ(Lang->ApplyTestMode(u"a").size(), 11u);  // the percentage is bounded
}

}  // namespace
