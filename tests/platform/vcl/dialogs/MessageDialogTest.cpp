/*
 * Drives modal boxes with synthetic clicks and keys, and checks the answers, captions, layout and
 * clipboard text they give. The call that shows a box blocks, so a test first queues a step
 * through OnDialog or WhileModal and then makes the call. The step runs inside the box's own loop,
 * copies what it sees into the test's locals and ends the box, which lets the call return. What
 * the step stored is compared only after that. The exception is the test that takes the box away
 * from the application: it queues no step because no window opens.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/PinnedDesktop.h"

namespace {

// Null both when no form is active and when the active one is not modal, so it serves as the
// signal that a box is up and, after a call, as proof that none is left.
TCustomForm* ModalForm() {
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

// Runs step on the dialog once it shows.
void OnDialog(std::function<void(TCustomForm&)> step) {
  // OnDialog returns before the box exists, so the step is copied into the closure. Locals the
  // step captures by reference must live until the modal call that follows has returned.
  WhileModal([] { return ModalForm() != nullptr; }, [step] { step(*ModalForm()); });
}

// Null when the name is missing and also when the component is not a TButton.
TButton* ButtonOf(TCustomForm& form, const String& name) { return dynamic_cast<TButton*>(form.FindComponent(name)); }

void Press(TCustomForm& form, const String& name) {
  TButton* button = ButtonOf(form, name);
  // A failed assertion returns from Press alone: the calling step goes on, and the box has not
  // been answered.
  ASSERT_TRUE(button) << StringToUtf8(name);
  InputClick(*button, Point(5, 5));
}

TEST(MessageDialogs, ConfirmationWithYesAndNo) {
  String caption;
  // These start as the opposite of what is expected, so a step that never ran fails the test.
  bool yesIsDefault = false, noIsCancel = false, hasIcon = false;
  OnDialog([&](TCustomForm& form) {
    caption = form.Caption();
    yesIsDefault = ButtonOf(form, u"Yes")->Default();
    // With no Cancel button in the set, No takes the cancel role.
    noIsCancel = ButtonOf(form, u"No")->Cancel();
    hasIcon = form.FindComponent(u"Image") != nullptr;
    Press(form, u"No");
  });
  EXPECT_EQ(MessageDlg(u"Replace the disc?", mtConfirmation, mbYesNo, 0), mrNo);
  EXPECT_EQ(caption, u"Confirm");
  EXPECT_TRUE(yesIsDefault);
  EXPECT_TRUE(noIsCancel);
  EXPECT_TRUE(hasIcon);
}

TEST(MessageDialogs, ShowMessageHasTheTitleAndOneOkButton) {
  Application->SetTitle(u"Kestrune");
  String caption, message;
  // Starts true because the test expects no icon; a false here would pass even if the step had not
  // looked.
  bool hasIcon = true, okIsBoth = false;
  OnDialog([&](TCustomForm& form) {
    caption = form.Caption();
    message = dynamic_cast<TLabel*>(form.FindComponent(u"Message"))->Caption();
    hasIcon = form.FindComponent(u"Image") != nullptr;
    // The single button takes both roles, so Enter and Escape alike can answer the box.
    okIsBoth = ButtonOf(form, u"OK")->Default() && ButtonOf(form, u"OK")->Cancel();
    EXPECT_EQ(form.FindComponent(u"Cancel"), nullptr);
    Press(form, u"OK");
  });
  ShowMessage(u"Operation finished.");
  EXPECT_EQ(caption, u"Kestrune");
  EXPECT_EQ(message, u"Operation finished.");
  EXPECT_FALSE(hasIcon);
  EXPECT_TRUE(okIsBoth);
}

// One box style with the way it is answered. Both names are component names, which do not change
// with the caption's language or its ampersand.
struct TBoxCase {
  UINT type;
  const char16_t* press;  // nullptr: the box is closed instead
  int answer;
  const char16_t* defaultButton;
};

TEST(MessageDialogs, MessageBoxAnswersTheButtonIds) {
  // Closing a box answers according to its buttons: OK alone gives IDOK, a set with Cancel gives
  // IDCANCEL, Yes/No gives IDNO and Abort/Retry/Ignore gives IDABORT. The default follows the
  // MB_DEFBUTTON number, so MB_DEFBUTTON2 on Yes/No/Cancel is No. A number beyond the last button
  // falls back to the first: MB_DEFBUTTON4 with two buttons leaves Retry as the default.
  const TBoxCase cases[] = {
      {MB_OK, u"OK", IDOK, u"OK"},
      {MB_OK, nullptr, IDOK, u"OK"},
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING, u"Yes", IDYES, u"No"},
      {MB_YESNOCANCEL, nullptr, IDCANCEL, u"Yes"},
      {MB_YESNO, nullptr, IDNO, u"Yes"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, u"Retry", IDRETRY, u"Ignore"},
      {MB_ABORTRETRYIGNORE, nullptr, IDABORT, u"Abort"},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, u"Cancel", IDCANCEL, u"Retry"},
      {MB_CANCELTRYCONTINUE, u"Continue", IDCONTINUE, u"Cancel"},
  };
  for (const TBoxCase& c : cases) {
    bool rightDefault = false;
    OnDialog([&](TCustomForm& form) {
      // The null test turns a missing button into a failed expectation instead of a crash inside
      // the modal loop.
      rightDefault = ButtonOf(form, c.defaultButton) && ButtonOf(form, c.defaultButton)->Default();
      if (c.press) Press(form, c.press);
      else form.Close();
    });
    EXPECT_EQ(MessageBox(nullptr, u"Text", u"Caption", c.type), c.answer) << c.type;
    EXPECT_TRUE(rightDefault) << c.type;
  }
}

// A long message wraps at the blanks, a word too long for a line (a path) is broken where the
// line ends, and the box is as big as the wrapped text: all of it inside the box, above the
// buttons.
TEST(MessageDialogs, MessageBoxWrapsItsTextAndSizesToIt) {
  const String words =
      u"The engine could not write the disc because the medium in the drive reported a failure while "
      u"writing sector 123456 of the second track, so the disc cannot be read back.";
  // 156 characters without a blank, so wrapping at blanks alone cannot fit it on a line.
  const String path = u"/home/person/Documents/projects/" + String(120, u'x') + u".iso";
  for (const String& text : {words, u"Cannot open " + path + u"\r\nCheck the medium."}) {
    SCOPED_TRACE(StringToUtf8(text));
    TRect label, ok;
    int clientWidth = 0, needWidth = 0, needHeight = 0;
    String shown;
    OnDialog([&](TCustomForm& form) {
      auto* message = dynamic_cast<TLabel*>(form.FindComponent(u"Message"));
      label = message->BoundsRect();
      ok = ButtonOf(form, u"OK")->BoundsRect();
      clientWidth = form.ClientWidth();
      shown = message->Caption();
      // The text is measured again on a separate canvas with the label's own font, so the result
      // can be compared with the label's size.
      TBitmap measure;
      measure.Canvas()->Font()->Assign(*message->Font());
      // DT_CALCRECT draws nothing. It takes the label's width as the wrapping width, moves bottom
      // to the end of the last line, and widens right if a word does not fit. A word left unbroken
      // therefore shows up as needWidth greater than the label's width.
      RECT need{0, 0, label.Width(), 0};
      DrawText(measure.Canvas()->Handle(), shown.c_str(), static_cast<int>(shown.size()), &need,
               DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
      needWidth = need.right;
      needHeight = need.bottom;
      Press(form, u"OK");
    });
    MessageBox(nullptr, text, u"Kestrune", MB_OK | MB_ICONERROR);
    EXPECT_LE(label.Right, clientWidth);
    EXPECT_LE(label.Width(), Screen->Width() / 2);
    EXPECT_LE(needWidth, label.Width()) << "no line goes past the box";
    EXPECT_LE(needHeight, label.Height()) << "every line is shown";
    EXPECT_GT(label.Height(), 2 * needHeight / 3) << "the box is as high as its lines";
    EXPECT_LE(label.Bottom, ok.Top);
    // Breaks are removed from both sides because the second text brings a line break of its own.
    // Blanks are kept, so a wrap that replaced a blank with a break would fail here.
    String joined = shown;
    std::erase(joined, u'\r');
    std::erase(joined, u'\n');
    String given = text;
    std::erase(given, u'\r');
    std::erase(given, u'\n');
    EXPECT_EQ(joined, given) << "only line breaks are added";
  }
}

// The system's message box speaks the desktop's language, whatever the program speaks; the
// class library's message dialogs keep their compiled texts.
TEST(MessageDialogs, MessageBoxSpeaksTheDesktopsLanguage) {
  struct Case {
    const char* lang;
    std::vector<String> buttons;
    String caption;
    String dialogYes;
  };
  // The last field is the same in both rows: the Yes of MessageDlg must not follow the desktop,
  // while the Yes of MessageBox must.
  const Case cases[] = {
      {"C.UTF-8", {u"&Yes", u"&No", u"Cancel"}, u"Error", u"&Yes"},
      {"cs_CZ.UTF-8", {u"&Ano", u"&Ne", u"Storno"}, u"Chyba", u"&Yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Lives for one round of the loop, so both boxes below are shown under the same language.
    const kes_test::TPinnedDesktop pinned(c.lang);
    std::vector<String> buttons;
    String caption, dialogYes;
    OnDialog([&](TCustomForm& form) {
      for (const char16_t* name : {u"Yes", u"No", u"Cancel"}) buttons.push_back(ButtonOf(form, name)->Caption());
      caption = form.Caption();
      Press(form, u"Cancel");
    });
    // No caption is passed, so the title compared below is the one the box chooses for itself.
    MessageBox(nullptr, u"Abort the job and quit?", String(), MB_YESNOCANCEL | MB_ICONQUESTION);
    OnDialog([&](TCustomForm& form) {
      dialogYes = ButtonOf(form, u"Yes")->Caption();
      Press(form, u"No");
    });
    MessageDlg(u"Replace the disc?", mtConfirmation, mbYesNo, 0);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(dialogYes, c.dialogYes);
  }
}

TEST(MessageDialogs, ApplicationMessageBoxAnswersLikeMessageBox) {
  String caption;
  OnDialog([&](TCustomForm& form) {
    caption = form.Caption();
    Press(form, u"No");
  });
  EXPECT_EQ(Application->MessageBox(u"Eject the disc?", u"Writer", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(caption, u"Writer");
}

// A program without the dialogs unit still answers a box: the text goes to the error stream
// and the answer is that of a box closed without a choice. No window opens.
TEST(MessageDialogs, ApplicationMessageBoxWithoutTheBoxWritesTheErrorStream) {
  // The box is reached through a replaceable function. It is put back right after the call, before
  // the expectations, because the application object is shared with the other tests.
  SetApplicationMessageBox(nullptr);
  testing::internal::CaptureStderr();
  // MB_OKCANCEL has a Cancel button, so the answer without a choice is IDCANCEL.
  const int answer = Application->MessageBox(u"No disc in the drive", u"Writer", MB_OKCANCEL | MB_ICONSTOP);
  const std::string written = testing::internal::GetCapturedStderr();
  SetApplicationMessageBox(ApplicationMessageBox);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_NE(written.find("No disc in the drive"), std::string::npos) << written;
  EXPECT_EQ(ModalForm(), nullptr);
}

TEST(MessageDialogs, InputQueryChangesTheValueOnlyOnOk) {
  String value = u"old";
  OnDialog([](TCustomForm& form) {
    dynamic_cast<TEdit*>(form.FindComponent(u"Value"))->SetText(u"new name");
    Press(form, u"OK");
  });
  EXPECT_TRUE(InputQuery(u"Rename", u"New name:", value));
  EXPECT_EQ(value, u"new name");

  OnDialog([](TCustomForm& form) {
    dynamic_cast<TEdit*>(form.FindComponent(u"Value"))->SetText(u"discarded");
    Press(form, u"Cancel");
  });
  EXPECT_FALSE(InputQuery(u"Rename", u"New name:", value));
  // Still the text from the first query: the edit held "discarded" when Cancel was pressed, and
  // none of it reached the variable.
  EXPECT_EQ(value, u"new name");

  OnDialog([](TCustomForm& form) { Press(form, u"Cancel"); });
  // InputBox has no success flag, so a cancelled one hands back the default it was given.
  EXPECT_EQ(InputBox(u"Label", u"Volume label:", u"DISC"), u"DISC");
}

// A handler (here a timer's) that frees the box while it shows ends it as cancelled, and the
// call that showed it leaves the freed box alone. Run under ASan.
TEST(MessageDialogs, ABoxFreedWhileItShowsEndsCancelled) {
  String value = u"old";
  // Show wraps each call as a function returning int, so a modal result and a bool can share the
  // loop; a cancelled InputQuery counts as 0, which is false.
  const struct {
    const char* Name;
    std::function<int()> Show;
    int Cancelled;
  } cases[] = {
      {"MessageDlg",
       [] {
         return MessageDlg(u"Erase the disc?", mtConfirmation, {mbYes, mbNo}, 0);
       },
       mrCancel},
      {"InputQuery", [&value] { return static_cast<int>(InputQuery(u"Rename", u"New name:", value)); }, 0},
  };
  for (const auto& c : cases) {
    // The form is destroyed from inside its own modal loop, so the call has to find its result
    // without touching the form again.
    OnDialog([](TCustomForm& form) { delete &form; });
    EXPECT_EQ(c.Show(), c.Cancelled) << c.Name;
    EXPECT_EQ(ModalForm(), nullptr) << c.Name;
  }
  EXPECT_EQ(value, u"old");
}

TEST(MessageDialogs, CtrlCCopiesTheDialogAsText) {
  // A known text makes it visible that Ctrl+Shift+C copied nothing.
  Clipboard()->SetAsText(u"before");
  OnDialog([](TCustomForm&) {
    InputKey('C', {ssCtrl, ssShift});
    // The dialog's loop has taken the key when its next step runs.
    OnDialog([](TCustomForm& form) {
      EXPECT_EQ(Clipboard()->AsText(), u"before");
      InputKey('C', {ssCtrl});
      Press(form, u"Cancel");
    });
  });
  MessageDlg(u"Erase the disc?", mtWarning, mbOKCancel, 0);
  // The copied text has four rules of 27 dashes, around the caption, the message and the buttons.
  // Each button caption is followed by a tab, the last one too, and nothing follows the final
  // rule.
  const String dashes(27, u'-');
  EXPECT_EQ(Clipboard()->AsText(), dashes + u"\r\nWarning\r\n" + dashes + u"\r\nErase the disc?\r\n" + dashes +
                                       u"\r\nOK\tCancel\t\r\n" + dashes);
}

TEST(MessageDialogs, ControlsAreRetitledByIdWhileShowing) {
  String shown;
  OnDialog([&](TCustomForm& form) {
    EXPECT_TRUE(SetDlgItemText(form.Handle(), IDOK, u"Budiž"));
    const String text = u"Zrušit";
    // The LPARAM is a pointer to a String, not to characters. SendMessage returns only after the
    // message is handled, so a local is enough.
    SendMessage(form.Handle(), CDM_SETCONTROLTEXT, IDCANCEL, reinterpret_cast<LPARAM>(&text));
    // One label is set by function and read from the button, the other is set by message and read
    // by id, so both routes must reach the same controls.
    shown = ButtonOf(form, u"OK")->Caption() + u"/" + GetDlgItemText(form.Handle(), IDCANCEL);
    // An id that no control has is reported as false.
    EXPECT_FALSE(SetDlgItemText(form.Handle(), 4242, u"none"));
    Press(form, u"Cancel");
  });
  EXPECT_EQ(MessageBox(nullptr, u"Text", u"Caption", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(shown, u"Budiž/Zrušit");
}

// The desktop reports activations late: a window activated just before a box
// shows must not take the activation (and the keys) from the box it is disabled by.
TEST(MessageDialogs, ABoxKeepsTheActivationFromTheWindowItDisables) {
  TForm owner(nullptr);
  TForm other(nullptr);
  owner.Show();
  other.Show();
  Application->ProcessMessages();
  SetActiveWindow(owner.Handle());
  bool boxActive = false;
  bool boxFocused = false;
  int ticks = 0;
  // Searches all forms instead of using ModalForm, which needs the box to be active. If the box
  // lost the activation, ModalForm would stay null and the step would never run to report it.
  auto box = [] {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->FormState().Contains(fsModal)) return Screen->Forms(i);
    return static_cast<TCustomForm*>(nullptr);
  };
  // Ticks count only while a box exists, and the condition first holds on the sixth count (6 > 5).
  // The polls before that leave time for a late activation to arrive.
  WhileModal([&] { return box() && ++ticks > 5; },
             [&] {
               boxActive = Screen->ActiveForm() == box();
               // The focus sits on a control, so its parent form is compared with the box.
               boxFocused = GetParentForm(FindControl(GetFocus())) == box();
               box()->Close();
             });
  EXPECT_EQ(MessageBox(owner.Handle(), u"Text", u"Caption", MB_OKCANCEL), IDCANCEL);
  EXPECT_TRUE(boxActive);
  EXPECT_TRUE(boxFocused);
}

}  // namespace
