/*
 * Opens the translated message dialogs and input prompts, works them as a user would, and checks
 * what they show, copy and return. A shown dialog blocks its caller, so a test first hands its
 * steps to OnDialog or WhileModalSteps and only then makes the call; the steps store what they see
 * in locals and press a button, and the assertions run once the call has returned. One test builds
 * the form without showing it and needs no steps. The fixture supplies a visible main window whose
 * component holds Czech dialog captions.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/localisation/DialogSteps.h"

namespace {

// The dialog captions of the message dialogs in Czech.
void AddCzechDialogCaptions(TlxLang& lang) {
  // The left text is the key of an entry in the dialog list and is spelled with spaces, while the
  // button component for "No To All" is reached as No_To_All further down.
  const std::pair<const char16_t*, const char16_t*> czech[] = {{u"Warning", u"Varování"},
                                                               {u"Error", u"Chyba"},
                                                               {u"Information", u"Informace"},
                                                               {u"Confirm", u"Potvrzení"},
                                                               {u"Yes", u"&Ano"},
                                                               {u"No", u"&Ne"},
                                                               {u"OK", u"OK"},
                                                               {u"Cancel", u"Storno"},
                                                               {u"Abort", u"&Přerušit"},
                                                               {u"Retry", u"&Opakovat"},
                                                               {u"Ignore", u"&Ignorovat"},
                                                               {u"All", u"&Vše"},
                                                               {u"No To All", u"N&e všem"},
                                                               {u"Yes To All", u"A&no všem"},
                                                               {u"Help", u"&Nápověda"}};
  // The 2 is the language being set, the same number that SetActiveLanguage takes for Czech.
  for (const auto& [id, text] : czech) lang.ReplaceStringValue(lang.DlgsCaptions(), text, id, 2);
}

class MessageDialog : public testing::Test {
 protected:
  void SetUp() override {
    Main.Form->Show();
    AddCzechDialogCaptions(*Main.Lang);
  }
  TMainWindow Main;
};

TEST_F(MessageDialog, ShowMessageHasTheTitleNoIconAndOneOkButton) {
  Application->SetTitle(u"Tresilo Kestrune");
  String caption;
  // Both flags start at the opposite of what is expected, so a step that never ran cannot pass the
  // test.
  bool hasIcon = true, okIsBoth = false;
  int buttons = 0;
  // The step captures the locals by reference, which works because ShowMessage does not return to
  // this scope until the dialog is closed.
  OnDialog([&](TCustomForm& form) {
    caption = form.Caption();
    hasIcon = form.FindComponent(u"Image") != nullptr;
    // As default and cancel button at once, OK answers both Enter and Esc.
    okIsBoth = ButtonOf(form, u"OK")->Default() && ButtonOf(form, u"OK")->Cancel();
    for (int i = 0; i < form.ComponentCount(); ++i) buttons += dynamic_cast<TButton*>(form.Components(i)) != nullptr;
    Press(form, u"OK");
  });
  Main.Lang->ShowMessage(u"Hotovo.");
  EXPECT_EQ(caption, u"Tresilo Kestrune");
  EXPECT_FALSE(hasIcon);
  EXPECT_TRUE(okIsBoth);
  EXPECT_EQ(buttons, 1);
}

// A word too long for a line (a path) is broken where the line ends, as the platform's own box
// breaks it; a list taller than the work area scrolls inside a box that stays on the screen.
TEST_F(MessageDialog, ALongMessageFitsTheWorkArea) {
  // The path has 618 characters and no space, so wrapping between words cannot make it fit.
  const String path = u"/home/person/" + String(600, u'p') + u"/link";
  String list = u"Entries left out of the project: 120";
  // With the heading this makes 121 lines, each kept apart by its own line break.
  for (int i = 0; i < 120; ++i) list += u"\r\nA link that leads nowhere: /home/person/" + IntToStr(i);
  struct Case {
    const char* Name;
    String Text;
    bool Scrolls;
  } cases[] = {{"a long path", u"Cannot open " + path, false}, {"a long list", list, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRect box, ok, work = Screen->WorkAreaRect();
    String shown;
    bool scrolls = false;
    // Starts at -1 because 0 is the passing value: a first line that was never asked for must not
    // look right.
    LRESULT topLine = -1;
    OnDialog([&](TCustomForm& form) {
      // The desktop's own moves of a box it would not keep where it was put come first.
      Application->ProcessMessages();
      box = form.BoundsRect();
      // BoundsRect gives the box in screen coordinates, so the corner of the button is converted
      // to the same system before the two are compared.
      const TPoint okAt = ButtonOf(form, u"OK")->ClientToScreen(TPoint(0, 0));
      ok = Bounds(okAt.X, okAt.Y, ButtonOf(form, u"OK")->Width(), ButtonOf(form, u"OK")->Height());
      // The text is shown by a different control when it has to scroll, so it is fetched through
      // the common base class and its real type then tells which of the two was used.
      auto* message = dynamic_cast<TControl*>(form.FindComponent(u"Message"));
      shown = message->Caption();
      scrolls = dynamic_cast<TMemo*>(message) != nullptr;
      // The edit control answers with the zero-based index of its topmost visible line.
      if (scrolls) topLine = static_cast<TMemo*>(message)->Perform(EM_GETFIRSTVISIBLELINE, 0, 0);
      Press(form, u"OK");
    });
    Main.Lang->MessageDlg(c.Text, mtWarning, TMsgDlgButtons{mbOK}, 0);
    EXPECT_EQ(scrolls, c.Scrolls);
    if (scrolls) {
      EXPECT_EQ(topLine, 0) << "the box opens on its first line";
    }
    EXPECT_LE(box.Width(), work.Width());
    EXPECT_LE(box.Height(), work.Height());
    // A box of the right size can still hang over an edge, so the position is checked as well as
    // the width and height.
    EXPECT_TRUE(box.Left >= work.Left && box.Top >= work.Top && box.Right <= work.Right && box.Bottom <= work.Bottom)
        << box.Left << "," << box.Top << " " << box.Width() << "x" << box.Height();
    EXPECT_TRUE(ok.Left >= box.Left && ok.Bottom <= box.Bottom) << "OK is on the box";
    // Wrapping adds line breaks and the list brings its own, so they are taken out of both texts;
    // what remains must match to the letter.
    String joined = shown;
    std::erase(joined, u'\r');
    std::erase(joined, u'\n');
    String given = c.Text;
    std::erase(given, u'\r');
    std::erase(given, u'\n');
    EXPECT_EQ(joined, given) << "only line breaks are added";
    // The long path has no break of its own, so finding one here shows that the word was split.
    EXPECT_NE(shown.find(u"\r\n"), String::npos);
  }
}

TEST_F(MessageDialog, AutomaticDefaultAndCancelButtons) {
  struct Case {
    TMsgDlgButtons Buttons;
    const char16_t* Default;  // nullptr: none
    const char16_t* Cancel;
    // The button to press is given by its component name, not by its caption, which changes with
    // the language.
    const char16_t* Press;
    int32_t Answer;
  };
  // Abort with Ignore offers neither a default nor a cancel button. With Yes and No, No becomes
  // the cancel button, but in the last row Cancel takes that part and No To All stays plain.
  const Case cases[] = {
      {TMsgDlgButtons{mbAbort, mbIgnore}, nullptr, nullptr, u"Ignore", 5},
      {mbYesNo, u"Yes", u"No", u"No", 7},
      {TMsgDlgButtons{mbYes, mbNoToAll, mbCancel}, u"Yes", u"Cancel", u"No_To_All", 13},
  };
  for (const Case& c : cases) {
    // Names are joined rather than overwritten, so a second default button would give "YesNo" and
    // fail the comparison.
    String defaults, cancels;
    OnDialog([&](TCustomForm& form) {
      for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(form.Components(i))) {
          if (button->Default()) defaults += button->Name();
          if (button->Cancel()) cancels += button->Name();
        }
      Press(form, c.Press);
    });
    EXPECT_EQ(Main.Lang->MessageDlg(u"Přepsat disk?", mtConfirmation, c.Buttons, 0), c.Answer);
    // A null pointer in the table stands for no such button and is compared as an empty text.
    EXPECT_EQ(defaults, c.Default ? c.Default : u"");
    EXPECT_EQ(cancels, c.Cancel ? c.Cancel : u"");
  }
}

TEST_F(MessageDialog, CtrlCCopiesSevenLinesAndCtrlShiftCNothing) {
  String copied, afterShift;
  // Each step runs once the dialog's loop has taken the input of the one before.
  WhileModalSteps([] { return ModalForm() != nullptr; },
                  {// Keys go to the focused window: a click on the text makes sure the dialog has it.
                   [] { InputClick(*static_cast<TControl*>(ModalForm()->FindComponent(u"Message")), Point(2, 2)); },
                   [] {
                     // A known text goes in first: if Ctrl+Shift+C copied anything, "before" would
                     // be gone in the next step.
                     Clipboard()->SetAsText(u"before");
                     InputKey('C', TShiftState{ssCtrl, ssShift});
                   },
                   [&] {
                     afterShift = Clipboard()->AsText();
                     InputKey('C', TShiftState{ssCtrl});
                   },
                   [&] {
                     copied = Clipboard()->AsText();
                     // The last step has to close the dialog, or the MessageDlg call below would
                     // not return.
                     Press(*ModalForm(), u"No");
                   }});
  Main.Lang->MessageDlg(u"Disk je plný.", mtWarning, mbYesNo, 0);
  EXPECT_EQ(afterShift, u"before");
  const String dashes(27, u'-');
  // The seven lines are rule, title, rule, message, rule, buttons and rule. Button captions keep
  // their ampersands, a tab follows each of them, and no line break follows the last rule.
  EXPECT_EQ(copied, dashes + u"\r\nVarování\r\n" + dashes + u"\r\nDisk je plný.\r\n" + dashes + u"\r\n&Ano\t&Ne\t\r\n" +
                        dashes);
}

TEST_F(MessageDialog, EveryButtonFollowsTheLanguage) {
  const TMsgDlgButtons all{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                           mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};
  // Czech comes first, so the English pass also shows that no caption of the earlier language is
  // left behind.
  for (int32_t language : {2, 1}) {
    Main.Lang->SetActiveLanguage(language);
    // The form is only built, not shown, and belongs to the caller, so the smart pointer frees it
    // after each pass.
    std::unique_ptr<TForm> form(Main.Lang->CreateMessageDialog(u"Text", mtError, all));
    String captions;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* button = dynamic_cast<TButton*>(form->Components(i))) captions += button->Caption() + u"|";
    EXPECT_EQ(form->Caption(), language == 2 ? u"Chyba" : u"Error");
    // Close has no entry in the short dialog list and keeps its untranslated caption.
    EXPECT_EQ(captions, language == 2 ? u"&Ano|&Ne|OK|Storno|&Přerušit|&Opakovat|&Ignorovat|&Vše|N&e všem|"
                                        u"A&no všem|&Nápověda|Close|"
                                      : u"&Yes|&No|OK|Cancel|&Abort|&Retry|&Ignore|&All|N&o to All|"
                                        u"Yes to &All|&Help|Close|");
  }
}

TEST_F(MessageDialog, InputQueryChangesTheValueOnlyOnOk) {
  String value = u"old", okCaption;
  OnDialog([&](TCustomForm& form) {
    // The caption read here is that of the Cancel button, which is why it is compared with
    // "Storno" below.
    okCaption = ButtonOf(form, u"Cancel")->Caption();
    // The field is changed before Cancel is pressed, otherwise an unchanged value would prove
    // nothing.
    dynamic_cast<TEdit*>(form.FindComponent(u"Value"))->SetText(u"discarded");
    Press(form, u"Cancel");
  });
  EXPECT_FALSE(Main.Lang->InputQuery(u"Přejmenovat", u"Nový název:", value));
  EXPECT_EQ(value, u"old");
  EXPECT_EQ(okCaption, u"Storno");

  wchar_t shown = 0;
  OnDialog([&](TCustomForm& form) {
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent(u"Value"));
    shown = edit->PasswordChar();
    edit->SetText(u"secret");
    Press(form, u"OK");
  });
  // InputBox returns the text itself instead of a yes or no, and its last argument is the
  // character that hides the typing.
  EXPECT_EQ(Main.Lang->InputBox(u"Heslo", u"Heslo:", u"", u'*'), u"secret");
  EXPECT_EQ(shown, L'*');
}

}  // namespace
