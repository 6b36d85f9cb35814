/*
 * Checks that resource strings come back in the active language when a component serves them.
 * MakeLang fills a component with four entries and completes it as if its window had been read; a
 * serving one is then found in ResourceStringsLang, and LoadStr, FmtLoadStr and LoadResString give
 * its texts. Entries are matched by their text, or by number once MaxResStringNumber reaches that
 * number. Both variables are global, so what one test leaves in them would reach the next.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/classes/Resources.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/Buttons.h"
#include "tests/localisation/LxFixture.h"

namespace {

// A window's component whose window has just been read.
class TLoadedLang : public TlxLang {
 public:
  using TlxLang::TlxLang;
  // Loaded normally runs when a form has been streamed in; calling it here takes a component built
  // in code through the same step.
  void WindowRead() { Loaded(); }
};

// The record has no module and the number 0, so its text is all that an entry can be matched by.
String ByText(const char16_t* text) {
  const TResStringRec rec{nullptr, 0, text};
  return LoadResString(&rec);
}

class ResourceStrings : public testing::Test {
 protected:
  TLoadedLang* MakeLang(TComponent* window, bool serves) {
    // The window owns the component and frees it, so callers may keep the plain pointer.
    auto* lang = new TLoadedLang(window);
    TStringList names;
    names.Add(u"English");
    names.Add(u"Czech");
    lang->SetLangNames(&names);
    lang->SetHandleResourceStrings(serves);
    lang->Strings()->Add(Entry(u"IDS_Y", u"&Yes", u"&Ano"));
    // The English text differs on purpose from the compiled "Disk %s is full": a match by text
    // misses, and only the number in the key leads to the Czech.
    lang->Strings()->Add(Entry(u"IDS_RES_2002", u"Disk %s full", u"Disk %s je plný"));
    lang->Strings()->Add(Entry(u"IDS_N", u"&No", u"&Ne"));
    lang->Strings()->Add(Entry(u"IDS_C", u"Confirm", u"Potvrzení"));
    lang->WindowRead();
    return lang;
  }
  // The limit outlives the fixture, so it is put back to 0 for the next test.
  void TearDown() override { MaxResStringNumber = 0; }

  TFrmMain Window{nullptr};
};

TEST_F(ResourceStrings, WithoutAServingComponentStringsStayAsCompiled) {
  TLoadedLang* lang = MakeLang(&Window, false);
  lang->SetActiveLanguage(2);
  EXPECT_EQ(ResourceStringsLang, nullptr);
  EXPECT_EQ(LoadStr(2001u), u"&Yes");
  EXPECT_EQ(ByText(u"&Yes"), u"&Yes");
}

TEST_F(ResourceStrings, FollowTheServingComponentsLanguage) {
  TLoadedLang* lang = MakeLang(&Window, true);
  ASSERT_EQ(ResourceStringsLang, lang);
  EXPECT_EQ(LoadStr(2001u), u"&Yes") << "the resource language itself";
  lang->SetActiveLanguage(2);
  struct Case {
    String Loaded;
    String Expected;
  };
  // The strings are loaded while the table is being built, with Czech active and the number limit
  // still at 0.
  const Case cases[] = {
      {LoadStr(2001u), u"&Ano"},
      {ByText(u"&Yes"), u"&Ano"},
      {ByText(u"&yes"), u"&yes"},  // texts compare exactly
      {ByText(u"Unknown"), u"Unknown"},
      {FmtLoadStr(2002u, {u"D:"}), u"Disk D: is full"},  // by text only while no number is named
      {LoadStr(2003u), String(1023, u'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Loaded, c.Expected) << Utf8(c.Expected);

  MaxResStringNumber = 2002;
  EXPECT_EQ(FmtLoadStr(2002u, {u"D:"}), u"Disk D: je plný");
  String fromWorker;
  // The thread is joined before its result is read, so the two threads do not touch the string at
  // the same time.
  std::thread([&fromWorker] { fromWorker = LoadStr(2001u); }).join();
  EXPECT_EQ(fromWorker, u"&Yes") << "other threads never read the store";
}

// The class library's own texts load as resource strings, so the serving component reaches them.
TEST_F(ResourceStrings, ReachTheClassLibrarysOwnTexts) {
  TLoadedLang* lang = MakeLang(&Window, true);
  for (int language : {1, 2}) {
    SCOPED_TRACE(language);
    lang->SetActiveLanguage(language);
    const bool czech = language == 2;
    std::unique_ptr<TForm> dialog(CreateMessageDialog(u"Přepsat?", mtConfirmation, mbYesNo));
    EXPECT_EQ(dialog->Caption(), czech ? u"Potvrzení" : u"Confirm");
    EXPECT_EQ(static_cast<TButton*>(dialog->FindComponent(u"Yes"))->Caption(), czech ? u"&Ano" : u"&Yes");
    EXPECT_EQ(static_cast<TButton*>(dialog->FindComponent(u"No"))->Caption(), czech ? u"&Ne" : u"&No");
    TBitBtn button(nullptr);
    button.SetKind(bkYes);
    EXPECT_EQ(button.Caption(), czech ? u"&Ano" : u"&Yes");
  }
}

TEST_F(ResourceStrings, ResourceLanguageIndexChoosesTheKnownTexts) {
  TLoadedLang* lang = MakeLang(&Window, true);
  try {
    // Two languages are named, so 3 is just past the end of the accepted range.
    lang->SetResourceLanguageIndex(3);
    ADD_FAILURE() << "no error";
  } catch (const ELanguageError& error) {
    EXPECT_EQ(error.Message(), u"3 - is not a valid property value!\rValue must be within [1..2]!");
  }
  // With Czech as the language of the compiled texts, "&Ano" is what gets matched, and the active
  // English turns it into "&Yes".
  lang->SetResourceLanguageIndex(2);
  EXPECT_EQ(ByText(u"&Ano"), u"&Yes");
  lang->SetActiveLanguage(2);
  EXPECT_EQ(ByText(u"&Ano"), u"&Ano");
}

TEST_F(ResourceStrings, OneComponentServesUntilItGoes) {
  TLoadedLang* first = MakeLang(&Window, true);
  TFrmAbout about(nullptr);
  // The second component also asks to serve, but the first one keeps the place, so changing the
  // second's language has no effect.
  TLoadedLang* second = MakeLang(&about, true);
  EXPECT_EQ(ResourceStringsLang, first);
  second->SetActiveLanguage(2);
  EXPECT_EQ(LoadStr(2001u), u"&Yes");
  first->SetActiveLanguage(2);
  EXPECT_EQ(LoadStr(2001u), u"&Ano");
  // Its destructor takes it off its window's list, so the window does not free it again. The
  // second component does not step in, and strings are back to their compiled text.
  delete first;
  EXPECT_EQ(ResourceStringsLang, nullptr);
  EXPECT_EQ(LoadStr(2001u), u"&Yes");
}

}  // namespace
