/*
 * Links two windows to one language dispatcher and checks that a switch, the defaults and the
 * shared lists reach both. The fixture sets the dispatcher to Czech, language 2, before linking
 * the windows, so they start out in agreement. Tests then act mostly through the dispatcher and
 * read captions, languages and event counts from the windows. Windows may also join later, by a
 * direct link or by being read from a stream, and must take the language active at that moment.
 */
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Application.h"
#include "tests/localisation/LxFixture.h"

namespace {

// The about window: its caption and a close button, stored in Czech.
struct TAboutWindow {
  // Must stay the first member: the button and the language component are both made from this
  // form, and members are initialised in the order they are declared.
  std::unique_ptr<TFrmAbout> Form = std::make_unique<TFrmAbout>(nullptr);
  TGraphicControl* Close = MakeButton(Form.get(), u"btnClose", u"Zavřít");
  TlxLang* Lang = MakeCzechLang(Form.get());

  TAboutWindow() {
    Form->SetCaption(u"O programu");
    // The form's caption is filed under the class name TFrmAbout, so it is still found after a
    // test names the form FrmAbout.
    TMainWindow::Add(Lang->Captions(),
                     {Entry(u"TFrmAbout", u"About", u"O programu"), Entry(u"btnClose", u"Close", u"Zavřít")});
  }
};

class Dispatcher : public testing::Test {
 protected:
  void SetUp() override {
    // A stream refers to a component on another form by names, here FrmMain and Dispatcher, so the
    // form needs its name before the link is written.
    Main.Form->SetName(u"FrmMain");
    MakeCzechDispatcher(Switch);
    Main.Lang->SetLangDispatcher(Switch);
    About.Lang->SetLangDispatcher(Switch);
    About.Lang->OnChangeLanguage = [this](TComponent*) { ++AboutChanges; };
    Switch->OnLanguageChanged = [this](TComponent*) { ++DispatcherChanges; };
  }

  // Gives the message of a language error, or a marker text when the action succeeds. Exceptions
  // of other types pass through and fail the test.
  static String ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const ELanguageError& e) {
      return e.Message();
    }
    return u"(no error)";
  }

  // The order matters: the dispatcher is made from the main form, and the about window, declared
  // last, is destroyed first and unlinks while the dispatcher still exists.
  TMainWindow Main;
  TlxLangDispatcher* Switch = MakeNamed<TlxLangDispatcher>(Main.Form.get(), u"Dispatcher");
  TAboutWindow About;
  int AboutChanges = 0;
  int DispatcherChanges = 0;
};

TEST_F(Dispatcher, SwitchesEveryLinkedWindowOnce) {
  ASSERT_EQ(Switch->LxLangsCount(), 2);
  EXPECT_EQ(Main.Changes + AboutChanges, 0) << "linking in Czech applies nothing";
  Switch->SetLanguage(u"Czech");
  EXPECT_EQ(Main.Changes + AboutChanges + DispatcherChanges, 0);

  Switch->SetLanguage(u"English");
  EXPECT_EQ(Main.Form->Caption(), u"Main");
  EXPECT_EQ(Main.Save->Caption(), u"Save");
  // This button has no English text, so it keeps its Czech caption instead of going blank.
  EXPECT_EQ(Main.Open->Caption(), u"Otevřít");
  EXPECT_TRUE(Main.Open->ParentFont());
  EXPECT_EQ(About.Form->Caption(), u"About");
  EXPECT_EQ(About.Close->Caption(), u"Close");
  EXPECT_EQ(Main.Lang->GetTextOrDefault(u"IDS_1"), u"Yes");
  EXPECT_EQ(Main.Changes, 1);
  EXPECT_EQ(AboutChanges, 1);
  EXPECT_EQ(DispatcherChanges, 1);
  EXPECT_EQ(About.Lang->Language(), u"English");

  // Names match without regard to case. Coming from English this is a real switch, and the name
  // reads back as listed, Czech; when language 2 is already active the name is kept as typed.
  Switch->SetLanguage(u"czech");
  EXPECT_EQ(Switch->Language(), u"Czech");
  EXPECT_EQ(Switch->ActiveLanguage(), 2);
  EXPECT_EQ(About.Close->Caption(), u"Zavřít");
  Switch->SetLanguage(u"czech");
  EXPECT_EQ(Switch->Language(), u"czech") << "language 2 was already active";
}

TEST_F(Dispatcher, WindowCreatedLaterTakesTheLanguage) {
  RegisterClasses<TFrmAbout, TlxLang, TGraphicControl>();
  // Lets the reader find FrmMain by name when it resolves the link to the dispatcher.
  AddGlobalComponent(Main.Form.get());
  TAboutWindow later;
  later.Form->SetName(u"FrmAbout");
  later.Lang->SetLangDispatcher(Switch);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(*later.Form);
  // The link is in the stream by now. Unlinking the original brings the count back to 2, so the
  // later 3 can only come from the window that was read.
  later.Lang->SetLangDispatcher(nullptr);
  ASSERT_EQ(Switch->LxLangsCount(), 2);

  // The stream holds Czech captions, so English ones after reading show that the window took the
  // dispatcher's language as it loaded.
  Switch->SetLanguage(u"English");
  stream.SetPosition(0);
  std::unique_ptr<TComponent> read(TReader(stream).ReadRootComponent(nullptr));
  auto* form = dynamic_cast<TFrmAbout*>(read.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Switch->LxLangsCount(), 3);
  EXPECT_EQ(form->Caption(), u"About");
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent(u"btnClose"))->Caption(), u"Close");
  read.reset();
  EXPECT_EQ(Switch->LxLangsCount(), 2) << "a window unlinks as it goes";
  // The global list must not keep a pointer to a form that the fixture is about to destroy.
  RemoveGlobalComponent(Main.Form.get());
}

// The unit makes its classes known itself: a stream naming the dispatcher loads without the
// caller registering it.
TEST(DispatcherStream, LoadsWithoutTheCallerRegisteringTheUnitsClasses) {
  RegisterClasses<TFrmMain>();
  TFrmMain form(nullptr);
  form.SetName(u"FrmMain");
  MakeNamed<TlxLangDispatcher>(&form, u"Dispatcher")->SetNumOfLanguages(2);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(form);
  stream.SetPosition(0);
  std::unique_ptr<TComponent> read(TReader(stream).ReadRootComponent(nullptr));
  auto* dispatcher = dynamic_cast<TlxLangDispatcher*>(read->FindComponent(u"Dispatcher"));
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_EQ(dispatcher->NumOfLanguages(), 2);
  // TlxLang is not in the stream, so finding it shows that more is registered than the one class
  // that was loaded.
  EXPECT_NE(GetClass(u"TlxLang"), nullptr);
}

TEST_F(Dispatcher, SharedListsServeOtherWindows) {
  // With these options a text missing from the window's own lists is taken from another window
  // linked to the same dispatcher. IDS_1 and Warning both come from the main window.
  About.Lang->SetOptions(TlxLangOptions{loUseExtUDStrings, loUseExtCommonStrings});
  About.Lang->DlgsCaptions()->Clear();
  Main.Lang->DlgsCaptions()->SetStrings(0, Entry(u"Warning", u"Warning", u"Varování"));
  EXPECT_EQ(About.Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
  EXPECT_EQ(About.Lang->GetTextFrom(About.Lang->DlgsCaptions(), u"Warning", true), u"Varování");
  EXPECT_EQ(About.Lang->GetTextFromByIndex(About.Lang->DlgsCaptions(), 0, true), u"Varování");
  // The index lookup finds nothing here although IDS_1 was found by its name: in this list,
  // sharing works by name only.
  EXPECT_EQ(About.Lang->GetTextFromByIndex(About.Lang->Strings(), 0, true), u"");
  About.Lang->SetLangDispatcher(nullptr);
  EXPECT_EQ(About.Lang->GetTextOrDefault(u"IDS_1"), u"") << "no dispatcher, no shared lists";
}

TEST_F(Dispatcher, DefaultsAndCharsetsReachLinkedWindows) {
  Switch->SetUseDefaultLanguage(true);
  Switch->SetDefaultLanguage(2);
  // There are two languages, so 5 is ignored without an error and the default stays 2.
  Switch->SetDefaultLanguage(5);
  EXPECT_TRUE(About.Lang->UseDefaultLanguage());
  EXPECT_EQ(About.Lang->DefaultLanguage(), 2);
  // The about window names no charsets: the main window's stand in.
  EXPECT_EQ(About.Lang->GetCharsetForLanguage(2), 238);
  EXPECT_EQ(About.Lang->GetCharsetForLanguage(1), 1);
  EXPECT_EQ(About.Lang->FontsInfoHolder(), Main.Lang);
}

TEST_F(Dispatcher, VetoKeepsEveryWindow) {
  // One window's refusal must hold back the main window too, so every window has to be asked
  // before any text is applied.
  About.Lang->OnLanguageChanging = [](TComponent*, int32_t, bool& allow) { allow = false; };
  Switch->SetLanguage(u"English");
  EXPECT_EQ(Switch->ActiveLanguage(), 2);
  EXPECT_EQ(Main.Save->Caption(), u"Uložit");
  EXPECT_EQ(Main.Changes + AboutChanges + DispatcherChanges, 0);
  About.Lang->OnLanguageChanging = nullptr;
  // The handler gets the language being switched to: 1 is refused, so the windows stay at 2.
  Switch->OnLanguageChanging = [](TComponent*, int32_t language, bool& allow) { allow = language != 1; };
  Switch->SetActiveLanguage(1);
  EXPECT_EQ(Main.Lang->ActiveLanguage(), 2);
}

TEST_F(Dispatcher, ErrorTextsAreExact) {
  EXPECT_EQ(ErrorOf([&] { Main.Lang->SetActiveLanguage(3); }),
            u"TFrmMain: 3 - is not a valid property value!\rValue must be within [1..2]!");
  // Without an owner the message has no class name in front, and with a single language the range
  // is [1..1].
  TlxLang ownerless(nullptr);
  EXPECT_EQ(ErrorOf([&] { ownerless.SetActiveLanguage(0); }),
            u"0 - is not a valid property value!\rValue must be within [1..1]!");
  EXPECT_EQ(ErrorOf([&] { Switch->SetLanguage(u"German"); }),
            u"Language name shall be included in LangNames property!");
  EXPECT_EQ(ErrorOf([&] { Main.Lang->SetLanguage(u"German"); }),
            u"Language name shall be included in LangNames property!");
  EXPECT_EQ(ErrorOf([&] { Main.Lang->SetNumOfLanguages(0); }),
            u"0 - is not a valid property value !\rValue must be more than ZERO !");
  EXPECT_EQ(ErrorOf([&] { Switch->SetNumOfLanguages(0); }),
            u"0 - is not a valid property value !\rValue must be more than ZERO !");
  EXPECT_EQ(Switch->NumOfLanguages(), 2);
  EXPECT_EQ(Main.Lang->ActiveLanguage(), 2);
  // The form already has a language component, and a second one is refused.
  EXPECT_THROW(std::make_unique<TlxLang>(Main.Form.get()), Exception);
}

// A number outside the languages is refused before any window or the dispatcher changes,
// so a window linked afterwards still takes the active language.
TEST_F(Dispatcher, OutOfRangeLanguageChangesNothing) {
  // The numbers just below and just above the range 1 to 2.
  for (int32_t language : {0, 3}) {
    EXPECT_EQ(ErrorOf([&] { Switch->SetActiveLanguage(language); }),
              IntToStr(language) + u" - is not a valid property value!\rValue must be within [1..2]!");
    EXPECT_EQ(Switch->ActiveLanguage(), 2);
    EXPECT_EQ(Main.Lang->ActiveLanguage(), 2);
  }
  EXPECT_EQ(DispatcherChanges, 0);
  TAboutWindow later;
  EXPECT_NO_THROW(later.Lang->SetLangDispatcher(Switch));
  EXPECT_EQ(later.Lang->ActiveLanguage(), 2);
  later.Lang->SetLangDispatcher(nullptr);
}

TEST_F(Dispatcher, FewerLanguagesKeepTheActiveOneInRange) {
  // With one language left, a default of 2 would point past the end; it must drop to 1 along with
  // the active language.
  Main.Lang->SetDefaultLanguage(2);
  TStringList english;
  english.Add(u"English");
  Switch->SetLangNames(&english);
  for (TlxCustomLang* lang : {static_cast<TlxCustomLang*>(Main.Lang), static_cast<TlxCustomLang*>(About.Lang)}) {
    EXPECT_EQ(lang->NumOfLanguages(), 1);
    EXPECT_EQ(lang->ActiveLanguage(), 1);
    EXPECT_EQ(lang->DefaultLanguage(), 1);
    EXPECT_EQ(lang->Language(), u"English");
  }
  EXPECT_EQ(Switch->ActiveLanguage(), 1);
  EXPECT_EQ(Main.Save->Caption(), u"Save") << "the remaining language is applied";
  EXPECT_EQ(Main.Lang->GetTextOrDefault(u"IDS_1"), u"Yes");
  // The Czech text is cut from the entry itself, leaving the path and one text.
  EXPECT_EQ(Main.Lang->Captions()->Strings(1), u"btnSave\x01Save\x01");

  EXPECT_EQ(Switch->Language(), u"English");
  // An empty list of names does not take the count to zero: one language and its texts remain.
  TStringList none;
  Main.Lang->SetLangNames(&none);
  EXPECT_EQ(Main.Lang->NumOfLanguages(), 1);
  EXPECT_EQ(Main.Lang->GetTextOrDefault(u"IDS_1"), u"Yes");
}

TEST_F(Dispatcher, ChangingCursorShowsOnlyWhileApplying) {
  TCursor during = crDefault;
  Main.Lang->SetChangingCursor(crHourGlass);
  bool fail = true;
  // Notes the cursor while the language is being applied. The first call then throws, to show that
  // the cursor is put back even when a handler fails.
  Main.Lang->OnChangeLanguage = [&during, &fail](TComponent*) {
    during = Screen->Cursor();
    if (fail) throw Exception(u"handler failed");
  };
  EXPECT_THROW(Main.Lang->SetActiveLanguage(1), Exception);
  EXPECT_EQ(during, crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  fail = false;
  // A cursor that is already set takes precedence: the hourglass does not replace the hand, and
  // the hand is still there afterwards.
  Screen->SetCursor(crHandPoint);
  Main.Lang->SetActiveLanguage(2);
  EXPECT_EQ(during, crHandPoint);
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  // The screen is shared by all tests in the process, so its cursor is reset.
  Screen->SetCursor(crDefault);
}

}  // namespace
