/*
 * Checks the block of data in which a component carries its translations inside a window's stream.
 * The block is a run of section headers, each followed by its entries, one to a line: headers
 * ending in _Unicode go with UTF-16, the older ones with 8-bit text that is decoded by character
 * set or as UTF-8. Most tests pass the block straight through Read and Written; others stream a
 * whole window, for which the classes must be registered first. The last tests cover extended
 * values and the published settings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "tests/localisation/LxFixture.h"

namespace {

// The order is that of the written block, and the expected bytes are built from it, so moving a
// name here changes what the test demands.
const char16_t* const kHeaders[] = {u"stCaptions",   u"stHints",        u"stDisplayLabels", u"stFonts",
                                    u"stMultiLines", u"stDlgsCaptions", u"stStrings",       u"stOtherStrings",
                                    u"stLocales",    u"stCollections",  u"stCharSets"};

// Puts the low byte of each character first, whatever the machine's own order: "ř", U+0159,
// becomes 59 01.
TBytes Utf16(const String& text) {
  TBytes bytes;
  for (WideChar c : text) {
    bytes.push_back(static_cast<Byte>(c & 0xFF));
    bytes.push_back(static_cast<Byte>(c >> 8));
  }
  return bytes;
}

TBytes Ansi(const std::string& text) { return TBytes(text.begin(), text.end()); }

class TranslationData : public testing::Test {
 protected:
  void Read(const TBytes& bytes) {
    TMemoryStream stream(bytes);
    Lang->ReadTranslationData(stream);
  }
  TBytes Written() {
    TMemoryStream stream;
    Lang->WriteTranslationData(stream);
    return stream.Bytes();
  }

  // The form comes before the component because members are initialised in this order, and the
  // component is created with the form as its owner, which also frees it.
  std::unique_ptr<TFrmAbout> Form = std::make_unique<TFrmAbout>(nullptr);
  TlxLang* Lang = MakeCzechLang(Form.get());
};

TEST_F(TranslationData, WrittenBytesFollowTheLayout) {
  // The expected block has nothing under the dialog captions, so the entries that are there from
  // the start have to go.
  Lang->DlgsCaptions()->Clear();
  Lang->Captions()->Add(Entry(u"TFrmAbout", u"About", u"O programu"));
  Lang->Captions()->Add(Entry(u"btnOK", u"OK", u""));
  Lang->Strings()->Add(Entry(u"IDS_1", u"Two\r\nlines", u"Dva\nřádky"));
  String expected;
  for (const char16_t* header : kHeaders) {
    // A header is written for every kind, even when its list is empty.
    expected += String(header) + u"_Unicode\r\n";
    // Making a String of the literal compares the characters; two bare pointers would be compared
    // by address.
    if (header == String(u"stCaptions"))
      expected += Entry(u"TFrmAbout", u"About", u"O programu") + u"\r\n" + Entry(u"btnOK", u"OK", u"") + u"\r\n";
    // An entry has to stay on one line, so a carriage return inside a text is written as 19 and a
    // line feed as 1A.
    if (header == String(u"stStrings")) expected += Entry(u"IDS_1", u"Two\x19\x1Alines", u"Dva\x1Ařádky") + u"\r\n";
  }
  EXPECT_EQ(Written(), Utf16(expected));

  TStringList captions;
  // Copies are taken first, because reading fills the same lists again.
  captions.Assign(*Lang->Captions());
  const String strings = Lang->Strings()->Text();
  // Without the inherited flag a section replaces its list; with it the entries would be merged
  // into the old ones.
  Lang->SetIsInheritedOwner(false);
  Read(Written());
  EXPECT_TRUE(Lang->Captions()->Equals(captions));
  EXPECT_EQ(Lang->Strings()->Text(), strings);
  // The lone line feed comes back as it was and does not grow into a pair.
  EXPECT_EQ(Lang->GetTextOrDefault(u"IDS_1"), u"Dva\nřádky");
}

TEST_F(TranslationData, TravelsInsideTheWindowStream) {
  // The reader creates objects from the class names in the stream, so both classes must be known
  // before it runs.
  RegisterClasses<TFrmAbout, TlxLang>();
  Lang->Captions()->Add(Entry(u"TFrmAbout", u"About", u"O programu"));
  Lang->Hints()->Add(Entry(u"TFrmAbout", u"Line\rbreak", u"Zalomení\r\n"));
  Form->SetName(u"FrmAbout");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(*Form);
  const TBytes block = Written();
  const TBytes bytes = stream.Bytes();
  // The block must appear in the window's stream byte for byte, with nothing put in between its
  // parts.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), block.begin(), block.end()), bytes.end());

  // Writing leaves the position at the end, and the reader starts from wherever the stream stands.
  stream.SetPosition(0);
  std::unique_ptr<TComponent> copy(TReader(stream).ReadRootComponent(nullptr));
  auto* lang = dynamic_cast<TlxLang*>(copy->FindComponent(u"lxLang1"));
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(lang->ActiveLanguage(), 2);
  EXPECT_EQ(lang->Language(), u"Czech");
  EXPECT_EQ(lang->LangDelim(), 1);
  for (TStringsType kind : {stCaptions, stHints, stDlgsCaptions, stStrings})
    EXPECT_EQ(lang->GetPropListByType(kind)->Text(), Lang->GetPropListByType(kind)->Text());
}

TEST_F(TranslationData, OlderWindowIsBroughtUpToDateWhenLoaded) {
  RegisterClasses<TFrmAbout, TlxLang>();
  // Only the first eleven labels are added, as in a window saved before month and day names
  // existed; loading has to supply the other four.
  for (size_t k = 0; k < 11; ++k) Lang->Locales()->Add(Entry(kLocaleLabels[k], u"x", u"y"));
  Lang->Captions()->Add(Entry(u"TFrmAbout", u"About", u"O programu"));
  // Changing the delimiter rewrites the entries already in the lists, which the next check
  // confirms: they are now split by tabs, character 9.
  Lang->SetLangDelim(9);
  ASSERT_EQ(Lang->Captions()->Strings(0), u"TFrmAbout\tAbout\tO programu\t");
  Form->SetName(u"FrmAbout");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(*Form);
  stream.SetPosition(0);
  std::unique_ptr<TComponent> copy(TReader(stream).ReadRootComponent(nullptr));
  auto* lang = dynamic_cast<TlxLang*>(copy->FindComponent(u"lxLang1"));
  ASSERT_NE(lang, nullptr);
  // Loading turns the delimiter back to 1 and rewrites the entries to match.
  EXPECT_EQ(lang->LangDelim(), 1);
  EXPECT_EQ(lang->Captions()->Strings(0), Entry(u"TFrmAbout", u"About", u"O programu"));
  // Stops the test if the list is shorter, since the next check reads the entry at index 14.
  ASSERT_EQ(lang->Locales()->Count(), 15) << "month and day names complete the locales";
  EXPECT_EQ(EntryPath(lang->Locales()->Strings(14), 1), u"Long Day Names");
}

TEST_F(TranslationData, SectionsReplaceTheirLists) {
  // These entries are there to be lost: the data holds the headers for hints and fonts with
  // nothing under them, which must empty both lists.
  Lang->Hints()->Add(Entry(u"btnOld", u"old", u"staré"));
  Lang->Fonts()->Add(Entry(u"btnOld", u"Tahoma", u"Tahoma"));
  // Lines end in CR LF, LF or CR alone, one header is in capitals, and the text before the first
  // header belongs to no section.
  const String text =
      u"ignored line\r\n"
      u"STCAPTIONS_UNICODE\r\n" +
      Entry(u"btnA", u"A", u"Á") + u"\n" + Entry(u"TFrmAbout", u"About", u"O") +
      u"\rstUnknown_Unicode\r\n"
      u"stHints_Unicode\r\n"
      u"stFonts_Unicode";
  Read(Utf16(text));
  ASSERT_EQ(Lang->Captions()->Count(), 3) << "the unknown header is an entry";
  // The window's own entry came second in the data but is moved to the front.
  EXPECT_EQ(Lang->Captions()->Strings(0), Entry(u"TFrmAbout", u"About", u"O"));
  EXPECT_EQ(Lang->Hints()->Count(), 0);
  EXPECT_EQ(Lang->Fonts()->Count(), 0) << "a final header is an empty section";
}

TEST_F(TranslationData, InheritedWindowMergesEntries) {
  Lang->Captions()->Add(Entry(u"a", u"x", u"y"));
  Lang->Captions()->Add(Entry(u"keep", u"k", u"l"));
  Lang->SetIsInheritedOwner(true);
  // The entry for "a" has an empty first value, then "z" and "w". The empty one leaves "x" alone,
  // "z" replaces "y", and "w" is added as a third language.
  Read(Utf16(u"stCaptions_Unicode\r\na\x01\x01z\x01w\x01\r\n" + Entry(u"new", u"n", u"m") + u"\r\n"));
  ASSERT_EQ(Lang->Captions()->Count(), 3);
  EXPECT_EQ(Lang->Captions()->Strings(0), u"a\x01x\x01z\x01w\x01");
  // An entry that the data does not mention stays, and a new key goes to the end.
  EXPECT_EQ(Lang->Captions()->Strings(1), Entry(u"keep", u"k", u"l"));
  EXPECT_EQ(Lang->Captions()->Strings(2), Entry(u"new", u"n", u"m"));
}

TEST_F(TranslationData, OlderEightBitForms) {
  // Old headers: each language's bytes are in its charset's code page (Czech: 1250).
  Read(
      Ansi("stCharSets\r\nTFrmAbout\x01"
           "DEFAULT_CHARSET\x01"
           "EASTEUROPE_CHARSET\x01\r\n"
           "stCaptions\r\nbtnOpen\x01Op\xE9n\x01Otev\xF8\xEDt\x01\r\n"));
  // In code page 1250 the bytes F8 and ED are "ř" and "í", so the Czech is right only if its own
  // character set was used.
  EXPECT_EQ(Lang->Captions()->Strings(0), Entry(u"btnOpen", u"Opén", u"Otevřít"));
  // The current character set comes from the data too: 238 is the value of EASTEUROPE_CHARSET.
  EXPECT_EQ(Lang->CurrentCharset(), 238);

  // Bytes the system code page leaves undefined still reach the language's own code page.
  Read(
      Ansi("stCharSets\r\nTFrmAbout\x01"
           "DEFAULT_CHARSET\x01"
           "EASTEUROPE_CHARSET\x01\r\n"
           "stCaptions\r\nbtnBack\x01"
           "Back\x01"
           "Vra\x9Dte \x8D\x8F\x01\r\n"));
  // The bytes 9D, 8D and 8F have no character in code page 1252 but are "ť", "Ť" and "Ź" in 1250,
  // so a detour through the former must not lose them.
  EXPECT_EQ(Lang->Captions()->Strings(0), Entry(u"btnBack", u"Back", u"Vraťte ŤŹ"));

  // New headers in 8-bit data: no per-language conversion.
  Read(Ansi("stCaptions_Unicode\r\nbtnOpen\x01Op\xE9n\x01\x01\r\n"));
  EXPECT_EQ(Lang->Captions()->Strings(0), Entry(u"btnOpen", u"Opén", u""));

  // UTF-8 data stays Unicode in memory and is decoded once.
  Lang->SetStoreAsUTF8(true);
  Read(Ansi("stCaptions\r\nbtnOpen\x01Open\x01Otev\xC5\x99\xC3\xADt\x01\r\n"));
  // C5 99 has become the single character "ř"; decoding a second time would spoil it.
  EXPECT_EQ(Lang->Captions()->Strings(0), Entry(u"btnOpen", u"Open", u"Otevřít"));
}

TEST_F(TranslationData, MalformedDataNeverBreaksTheLists) {
  const TBytes cases[] = {
      {},
      {0x41},
      Utf16(u"stCaptions_Unicode\r\nbtn\x01"
            u"A"),  // truncated entry
      [] {
        // Dropping the last byte cuts the closing delimiter in half, which leaves the data with an
        // odd length.
        TBytes b = Utf16(u"stHints_Unicode\r\nx\x01y\x01");
        b.pop_back();
        return b;
      }(),
      Utf16(String(u"stCaptions_Unicode\r\n") + u'\0' + u"stHints_Unicode\r\n"),
      Ansi("stCaptions\r\n\xFF\xFE\x01\x01\x01\x01\x01\x01\x01\x01\r\nstCharSets\r\n"),
      Ansi("\xC3stCaptions\r\n\xF0\x9F\r\n"),
  };
  // The cases run under both settings, because the 8-bit ones are decoded along a different path
  // when UTF-8 is on.
  for (bool utf8 : {false, true}) {
    Lang->SetStoreAsUTF8(utf8);
    for (const TBytes& bytes : cases) {
      EXPECT_NO_THROW(Read(bytes));
      // A lookup after each read shows that the lists can still be used, not only that reading got
      // through.
      EXPECT_NO_THROW(Lang->GetTextOrDefault(u"IDS_1"));
      // Recognises the halved case by its address, so its place in the table matters. The
      // incomplete last character is dropped and the entry ends at "y".
      if (&bytes == &cases[3]) {
        EXPECT_EQ(Lang->Hints()->Strings(0), u"x\x01y");
      }
    }
  }
}

// A value holding U+0000 travels whole, and so does everything after it.
TEST_F(TranslationData, NulInsideAValueKeepsTheRestOfTheData) {
  // Joined from pieces because a literal passed as a pointer would end at the zero character.
  const String withNul = String(u"Two") + u'\0' + u"parts";
  Lang->Captions()->Clear();
  Lang->Captions()->Add(Entry(u"btnOK", withNul, u"OK"));
  // Strings are written after captions, so this entry comes back only if reading goes on past the
  // zero character.
  Lang->Strings()->Clear();
  Lang->Strings()->Add(Entry(u"IDS_1", u"One", u"Jedna"));
  Lang->SetIsInheritedOwner(false);
  Read(Written());
  ASSERT_EQ(Lang->Captions()->Count(), 1);
  EXPECT_EQ(Lang->Captions()->Strings(0), Entry(u"btnOK", withNul, u"OK"));
  ASSERT_EQ(Lang->Strings()->Count(), 1);
  EXPECT_EQ(Lang->Strings()->Strings(0), Entry(u"IDS_1", u"One", u"Jedna"));
}

TEST(ValuesEx, RoundTripAndOlderForms) {
  TFrmAbout form(nullptr);
  TlxLang* lang = MakeCzechLang(&form);
  TlxExtendedItem* item = lang->ExtendedTranslations()->Add();
  item->SetValues(u" \x01 \x01");
  TMemoryStream stream;
  item->WriteValuesEx(stream);
  // The mark FF FE comes first, then two bytes for each of the four characters, low byte first.
  EXPECT_EQ(stream.Bytes(), (TBytes{0xFF, 0xFE, 0x20, 0, 1, 0, 0x20, 0, 1, 0}));

  struct Case {
    TBytes bytes;
    String values;
  };
  // The rows are the bytes just written, no data, a four-byte prefix before marked and before
  // 8-bit text, plain 8-bit text where E9 is read as "é", and a mark followed by half a character,
  // which gives an empty value.
  const Case cases[] = {
      {stream.Bytes(), u" \x01 \x01"},
      {{}, u""},
      {{0x4F, 0x04, 0x4E, 0x00, 0xFF, 0xFE, 0x4E, 0, 0x4F, 0, 1, 0}, u"NO\x01"},
      {{0x4F, 0x04, 0x4E, 0x00, 'N', 'o', 1}, u"No\x01"},  // only the prefix goes
      {{'A', 0xE9, 1}, u"Aé\x01"},
      {{0xFF, 0xFE, 0x41}, u""},
  };
  for (const Case& c : cases) {
    TMemoryStream input(c.bytes);
    item->ReadValuesEx(input);
    EXPECT_EQ(item->Values(), c.values);
  }
}

// Each published setting read from a window's text form comes back under its own name, and a
// setting left at its default is not written.
TEST(PublishedSettings, ReadFromATextFormAndWrittenBack) {
  RegisterClasses<TFrmAbout, TlxLang>();
  // Each value must differ from the setting's default, otherwise it would be left out when the
  // form is written and the search below would fail.
  const char16_t* const settings[] = {
      u"IsInheritedOwner = True",      u"TranslateExtendedFirst = True",
      u"UseDefaultLanguage = True",    u"AutoSkipEmpties = False",
      u"StoreAsUTF8 = True",           u"UseTaskMsgDlg = False",
      u"TranslateType = ttGetDefault", u"Options = [loUseExtUDStrings, loUseExtCommonStrings]",
      u"ChangingCursor = -11",         u"DoRaiseExceptions = True",
  };
  String text = u"object FrmAbout: TFrmAbout\n  object lxLang1: TlxLang\n";
  for (const char16_t* setting : settings) text += u"    " + String(setting) + u"\n";
  text += u"  end\nend\n";
  // The reader takes only the binary form, so the text is converted first, just as the written
  // form is turned back into text before it is searched.
  TMemoryStream stream(ObjectTextToBinary(text));
  std::unique_ptr<TComponent> form(TReader(stream).ReadRootComponent(nullptr));
  auto* lang = dynamic_cast<TlxLang*>(form->FindComponent(u"lxLang1"));
  ASSERT_NE(lang, nullptr);
  EXPECT_TRUE(lang->IsInheritedOwner());
  EXPECT_TRUE(lang->TranslateExtendedFirst());
  EXPECT_TRUE(lang->UseDefaultLanguage());
  EXPECT_FALSE(lang->AutoSkipEmpties());
  EXPECT_TRUE(lang->StoreAsUTF8());
  EXPECT_FALSE(lang->UseTaskMsgDlg());
  EXPECT_EQ(lang->TranslateType(), ttGetDefault);
  EXPECT_EQ(lang->Options(), (TlxLangOptions{loUseExtUDStrings, loUseExtCommonStrings}));
  EXPECT_EQ(lang->ChangingCursor(), -11);
  EXPECT_TRUE(lang->DoRaiseExceptions());

  TMemoryStream written;
  TWriter(written).WriteRootComponent(*form);
  const String back = ObjectBinaryToText(written.Bytes());
  for (const char16_t* setting : settings)
    EXPECT_NE(back.find(setting), String::npos) << Utf8(setting) << " in\n" << Utf8(back);

  // An untouched component shows the other side: none of the ten names may appear in its text.
  TFrmAbout plain(nullptr);
  MakeNamed<TlxLang>(&plain, u"lxLang1");
  plain.SetName(u"FrmAbout");
  TMemoryStream plainStream;
  TWriter(plainStream).WriteRootComponent(plain);
  const String plainText = ObjectBinaryToText(plainStream.Bytes());
  for (const char16_t* setting : settings) {
    // Keeps what stands before the first space, so "StoreAsUTF8 = True" gives "StoreAsUTF8".
    const String name(setting, std::u16string_view(setting).find(u' '));
    // The indent and the equals sign are part of the search, so a name cannot be found inside a
    // longer one.
    EXPECT_EQ(plainText.find(u"    " + name + u" = "), String::npos) << Utf8(plainText);
  }
}

}  // namespace
