// Assistant forms on the screen, driven by the keys and clicks a person gives.
#include "crashreport/dialogs/kovAssistantForm.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/kovAssistantForms.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileUtils.h"
#include "platform/win/InputQueue.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/Environment.h"
#include "platform/win/Registry.h"
#include "tests/crashreport/dialogs/AssistantTestForms.h"
#include "tests/crashreport/dialogs/DetailsTestText.h"
#include "tests/crashreport/dialogs/DialogInput.h"

namespace {

namespace fs = std::filesystem;

// SetUp clears two values under this key, and the contact form tests seed and read them here.
constexpr char16_t kContactKey[] = u"Software\\kovrin\\ContactForm";

// Filled by RecordActions and emptied by SetUp, so a test sees the actions of its own forms alone.
std::vector<TNVAction> gActions;

// Records first and skips after, so a form named "Skipped" still leaves its nvaFormShow in the
// list.
void RecordActions(TNVForm& form, TNVAction action, TNVItem*, const IKEException&) {
  gActions.push_back(action);
  if (action == nvaFormShow && form.Name() == u"Skipped") form.Skip();
}

// Form ties the helpers together: Open sets it, Pump passes messages to it, and Focused and Shot
// look at it. Input reaches the controls only when Pump runs, so each input helper ends with it.
class AssistantFormTest : public testing::Test {
 protected:
  // Remembered values from an earlier test would fill the contact form and put the starting focus
  // on ContinueBtn, and typing would then go to the wrong control.
  void SetUp() override {
    gActions.clear();
    DeleteRegistryValue(HKEY_CURRENT_USER, kContactKey, u"RememberName");
    DeleteRegistryValue(HKEY_CURRENT_USER, kContactKey, u"RememberEmail");
  }

  // Shows the form as step 1 of 2 and leaves it open without a modal loop, so the test itself
  // decides when messages are served.
  INVForm Open(const std::string& text, const IKEException& exc = nullptr) {
    Form = NewForm(nullptr, u"Bug report", Description(text.c_str()), exc, 1, 2);
    // A handler the description names in OnAction stays; the recorder would replace it, and the
    // contact and screenshot forms would lose their behaviour.
    if (!Form->OnAction()) Form->SetOnAction(RecordActions);
    EXPECT_TRUE(Form->Open(nullptr));
    // Centred on the desktop the platform reports; the pointer reaches only the test screen.
    RECT place;
    GetWindowRect(Form->Handle(), &place);
    // The margins are halved in whole pixels: a window 401 wide on a screen of 1280 gives 879 / 2,
    // so a left edge at 439.
    EXPECT_EQ(place.left, (GetSystemMetrics(SM_CXSCREEN) - (place.right - place.left)) / 2);
    EXPECT_EQ(place.top, (GetSystemMetrics(SM_CYSCREEN) - (place.bottom - place.top)) / 2);
    // The move waits until the centring checks have read the first place. It keeps the size, so
    // the layout is not disturbed.
    MoveWindow(Form->Handle(), 40, 40, place.right - place.left, place.bottom - place.top, TRUE);
    Pump();
    return Form;
  }

  // Serves what is queued and returns as soon as the queue is empty; it never waits for a message.
  void Pump() {
    MSG msg;
    while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
      // Asked anew for each message, because a handler run by the one before may have reset Form.
      if (Form) {
        Form->ProcessMessage(msg);
      } else {
        TranslateMessage(msg);
        DispatchMessage(msg);
      }
    }
  }

  // The modifier goes down first and comes up last, so the key arrives while it is held: Shift+Tab
  // is Shift down, Tab down, Tab up, Shift up. Pump runs once all of them are queued.
  void Key(WORD key, WORD modifier = 0) {
    if (modifier) keybd_event(static_cast<BYTE>(modifier), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
    if (modifier) keybd_event(static_cast<BYTE>(modifier), 0, KEYEVENTF_KEYUP, 0);
    Pump();
  }

  // Letters as keys; "@" and "." as the characters a keyboard layout makes of its keys.
  void Type(const std::string& text) {
    for (char c : text) {
      // A letter's virtual key code is its capital's character code: 'j' is 106 - 97 + 65 = 74,
      // the code of 'J'. No Shift is held, so the edit receives the small letter.
      if (c >= 'a' && c <= 'z') {
        Key(static_cast<WORD>(c - 'a' + 'A'));
      } else {
        // The focus is read for each character, and pumping after each one keeps posted characters
        // and typed keys in the order of the text.
        PostMessage(GetFocus(), WM_CHAR, static_cast<WPARAM>(c), 0);
        Pump();
      }
    }
  }

  // Aims at the middle of the control, which must therefore be visible and uncovered on the test
  // screen.
  void Click(HWND control) {
    SendClick(control, CentreOf(control));
    Pump();
  }

  // An item that has no window counts as not enabled.
  bool Enabled(const TNVItem& item) { return item.Handle() && IsWindowEnabled(item.Handle()); }
  // Names the item whose window has the focus, or gives "?" when no item matches, so a failed
  // check prints something readable.
  String Focused() {
    for (int32_t i = 0; i < Form->ItemCount(); ++i) {
      if (Form->ItemAt(i)->Handle() == GetFocus()) return Form->ItemAt(i)->Name();
    }
    return u"?";
  }

  // With KES_SCREENSHOT_DIR set the picture is kept there; otherwise it goes to the temporary
  // folder and is removed after the check. Reading it back with QImage proves that it is a picture
  // and not just a file.
  void Shot(const char* name) {
    const char* keep = std::getenv("KES_SCREENSHOT_DIR");
    const fs::path shot = (keep ? fs::path(keep) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(RenderWindowToPng(Form->Handle(), shot.u16string()));
    EXPECT_FALSE(QImage(QString::fromStdString(shot.string())).isNull());
    if (!keep) fs::remove(shot);
  }

  // A test may also set this without Open, when it needs its own handler before the form shows or
  // expects no window at all.
  INVForm Form;
};

// Short is required because it does not say otherwise, and Long is optional, so Short alone
// decides whether Continue is enabled. The three lines of Long give Enter its other meaning.
const std::string kTwoEdits = R"(object Notes: TForm
  Message = 'What happened?'
  object Short: TNVEdit
  end
  object Long: TNVEdit
    Lines = 3
    Optional = True
  end
end
)";

// Long stays empty throughout, so the change at Continue comes from the text in Short.
TEST_F(AssistantFormTest, ContinueWaitsForTheRequiredText) {
  Open(kTwoEdits);
  EXPECT_EQ(Narrow(Focused()), "Short") << "the first item after the cancel button";
  EXPECT_FALSE(Enabled(Form->ContinueButton()));
  Type("ab");
  EXPECT_TRUE(Enabled(Form->ContinueButton()));
  Shot("kovassistantnotes.png");
}

// The same key does two things: in Short it passes the focus on, in Long it stays and adds a line
// break.
TEST_F(AssistantFormTest, EnterMovesOnFromOneLineAndBreaksLinesInMany) {
  Open(kTwoEdits);
  Type("x");
  Key(VK_RETURN);
  EXPECT_EQ(Narrow(Focused()), "Long");
  Type("a");
  Key(VK_RETURN);
  Type("b");
  // The break is held as a carriage return and a line feed, whichever way the control keeps it.
  EXPECT_EQ(Narrow(Form->EditNamed(u"Long")->Text()), "a\r\nb");
  // Enter belongs to the text here, so Tab with Shift is the way back.
  Key(VK_TAB, VK_SHIFT);
  EXPECT_EQ(Narrow(Focused()), "Short");
}

// The click destroys the window but not the form object, which still answers for its result and
// its texts.
TEST_F(AssistantFormTest, ContinueClosesWithTheTextsKept) {
  Open(kTwoEdits);
  Type("done");
  Click(Form->ContinueButton().Handle());
  EXPECT_FALSE(IsWindow(Form->Handle()));
  EXPECT_EQ(Form->ModalResult(), nvmOk);
  EXPECT_EQ(Narrow(Form->EditNamed(u"Short")->Text()), "done");
  EXPECT_EQ(gActions.back(), nvaFormClose);
  Form->FinishRun();
}

// A handler that writes texts while the form shows changes what its controls show.
TEST_F(AssistantFormTest, TextsWrittenWhileShownReachTheControls) {
  Open(R"(object Notes: TForm
  object Hint: TNVLabel
    Caption = 'Before'
  end
  object Short: TNVEdit
  end
  object Go: TNVButton
  end
end
)");
  // Short is required and starts empty, so this write must also enable Continue, as checked
  // further down.
  Form->EditNamed(u"Short")->SetText(u"written");
  Form->LabelNamed(u"Hint")->SetCaption(u"After");
  Form->ButtonNamed(u"Go")->SetCaption(u"Again");
  Pump();
  const std::pair<const char16_t*, const char*> shown[] = {{u"Short", "written"}, {u"Hint", "After"}, {u"Go", "Again"}};
  for (const auto& [name, text] : shown) {
    // The texts are read from the windows themselves; asking the items would pass even if the
    // controls still showed the old ones.
    HWND control = nullptr;
    for (int32_t i = 0; i < Form->ItemCount(); ++i)
      if (Form->ItemAt(i)->Name() == name) control = Form->ItemAt(i)->Handle();
    char16_t buffer[32] = {};
    // The returned length bounds the string, so the unused rest of the buffer stays out of the
    // comparison.
    const int length = GetWindowText(control, buffer, 32);
    EXPECT_EQ(Narrow(String(buffer, size_t(length))), text) << Narrow(name);
  }
  EXPECT_TRUE(Enabled(Form->ContinueButton())) << "the required edit has its text";
  Click(Form->CancelButton().Handle());
  Form->FinishRun();
}

// The first form closes with nvmCancel; the second has its cancel button disabled, and the same
// key leaves its window standing.
TEST_F(AssistantFormTest, EscapeCancelsOnlyWhileCancelIsEnabled) {
  Open(kTwoEdits);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(Form->Handle()));
  EXPECT_EQ(Form->ModalResult(), nvmCancel);
  Form->FinishRun();

  Open("object F: TForm\nobject CancelBtn: TNVButton\nEnabled = False\nend\nend\n");
  Key(VK_ESCAPE);
  EXPECT_TRUE(IsWindow(Form->Handle()));
  Form->FinishRun();
}

// Plain is as invalid as Invalid but has Colored off, so it must keep black text.
TEST_F(AssistantFormTest, EditTextColourShowsValidity) {
  Open(R"(object F: TForm
  object Valid: TNVEdit
  end
  object Invalid: TNVEdit
    Valid = False
  end
  object Plain: TNVEdit
    Colored = False
    Valid = False
  end
end
)");
  // A COLORREF holds blue, green and red from the high byte down, so 0x008000 is a dark green and
  // 0x000080 a dark red.
  const std::pair<const char16_t*, COLORREF> cases[] = {{u"Valid", 0x008000}, {u"Invalid", 0x000080}, {u"Plain", 0}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& [name, colour] : cases) {
    // Asks the form as a control does before it paints: the answer sets the text colour in the
    // device context and returns the brush for the background. A memory context is enough, since
    // nothing is drawn.
    const LRESULT brush = SendMessage(Form->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(Form->EditNamed(name)->Handle()));
    EXPECT_EQ(GetTextColor(dc), colour) << Narrow(name);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW))) << Narrow(name);
  }
  // Only the context is deleted; the brush is a system colour brush, which the system owns.
  DeleteDC(dc);
  EXPECT_FALSE(Enabled(Form->ContinueButton())) << "an invalid edit holds the form";
  Form->FinishRun();
}

// Uses RunForm in place of the fixture's Open, which expects the form to show. RecordActions skips
// the form during nvaFormShow, so the run ends there, with no nvaFormClose recorded and no window
// handle.
TEST_F(AssistantFormTest, SkipDuringShowReturnsWithoutAWindow) {
  Form = NewForm(nullptr, u"t", Description("object Skipped: TForm\nend\n"), nullptr, 1, 1);
  Form->SetOnAction(RecordActions);
  EXPECT_EQ(Form->RunForm(nullptr), nvmSkip);
  EXPECT_EQ(gActions, (std::vector<TNVAction>{nvaFormShow}));
  EXPECT_EQ(Form->Handle(), nullptr);
}

// The second click shows that the box toggles and is not merely set.
TEST_F(AssistantFormTest, CheckBoxTogglesOnAClick) {
  Open("object F: TForm\nobject Attach: TNVCheckBox\nCaption = 'attach the screenshot'\nend\nend\n");
  const auto box = Form->CheckBoxNamed(u"Attach");
  Click(box->Handle());
  EXPECT_TRUE(box->Checked());
  Shot("kovassistantcheck.png");
  Click(box->Handle());
  EXPECT_FALSE(box->Checked());
  Form->FinishRun();
}

// Goes through the whole life of the values: typed, checked, stored on Continue, put into the
// exception's sender, and found again by a new form.
TEST_F(AssistantFormTest, ContactFormRemembersAndSetsTheSender) {
  TExceptEvent event;
  auto exception = std::make_shared<TIKEException>(nullptr, event, ModuleSettings(nullptr));
  exception->SetDontCompleteYet(true);
  Open(kContactFormText, exception);
  Type("jan");
  Key(VK_TAB);
  // "jan@x" has no dot after the "@", so it is not valid yet; the ".cz" typed later completes it.
  Type("jan@x");
  EXPECT_FALSE(Form->EditNamed(u"EmailEdit")->Valid());
  EXPECT_FALSE(Enabled(Form->ContinueButton())) << "an invalid address keeps the form here";
  Shot("kovassistantcontact.png");
  Type(".cz");
  EXPECT_TRUE(Enabled(Form->ContinueButton()));
  // The box starts cleared because SetUp removed the remembered values; ticking it before Continue
  // is what has them stored.
  Click(Form->CheckBoxNamed(u"MemCheck")->Handle());
  Click(Form->ContinueButton().Handle());
  EXPECT_EQ(Narrow(ReadRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberEmail")), "jan@x.cz");
  // Name and address are joined into one sender, the address in angle brackets.
  EXPECT_EQ(Narrow(exception->MailFrom()), "jan <jan@x.cz>");
  Form->FinishRun();

  // This form is never opened: the remembered values are already there when NewForm returns.
  const INVForm again = NewForm(nullptr, u"t", Description(kContactFormText), nullptr, 1, 1);
  EXPECT_EQ(Narrow(again->EditNamed(u"NameEdit")->Text()), "jan");
  EXPECT_TRUE(again->CheckBoxNamed(u"MemCheck")->Checked());
  EXPECT_EQ(Narrow(again->ActiveControl()), "ContinueBtn");
}

// Cancel must leave the stored values alone even though the form read them; only Continue with the
// box cleared empties them.
TEST_F(AssistantFormTest, ContactFormForgetsWithTheBoxClearedAndKeepsOnCancel) {
  WriteRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberName", u"eva");
  WriteRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberEmail", u"eva@x.cz");
  Open(kContactFormText);
  EXPECT_EQ(Narrow(Focused()), "ContinueBtn") << "remembered values let the user go on at once";
  Click(Form->CancelButton().Handle());
  EXPECT_EQ(Narrow(ReadRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberName")), "eva");
  Form->FinishRun();

  Open(kContactFormText);
  // The remembered values have ticked the box already, so this click clears it.
  Click(Form->CheckBoxNamed(u"MemCheck")->Handle());
  Click(Form->ContinueButton().Handle());
  EXPECT_EQ(Narrow(ReadRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberName")), "");
  EXPECT_EQ(Narrow(ReadRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberEmail")), "");
  Form->FinishRun();
}

// At namespace scope because the counting hook is a lambda without captures.
int gHookCalls = 0;

// Needs an item, so the form's timer events, which name none, do not throw and would not add to
// the count.
void ThrowOnItemEvent(TNVForm&, TNVAction action, TNVItem* item, const IKEException&) {
  if (action == nvaItemEvent && item) throw std::runtime_error("handler fault");
}

void ThrowOnShow(TNVForm&, TNVAction action, TNVItem*, const IKEException&) {
  if (action == nvaFormShow) throw std::runtime_error("handler fault");
}

// A fault in the form's handler, as it shows or as its check box is clicked, goes to the hook
// once, and the form goes on showing.
TEST_F(AssistantFormTest, AFaultInAHandlerGoesToTheHookAndTheFormGoesOn) {
  const struct {
    const char* When;
    TNVActionHandler Handler;
    bool ClickTheBox;
  } cases[] = {{"a click on its check box", ThrowOnItemEvent, true}, {"its showing", ThrowOnShow, false}};
  EXPECT_EQ(FormExceptionHook, &AssistantExceptionHook) << "the central handling by default";
  // Replaces the central handling for these cases; it is put back at the end, because the hook is
  // shared by the whole program.
  FormExceptionHook = [] { ++gHookCalls; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.When);
    gHookCalls = 0;
    Form = NewForm(nullptr, u"t", Description("object F: TForm\nobject Box: TNVCheckBox\nend\nend\n"), nullptr, 1, 1);
    // The handler has to be in place before Open raises nvaFormShow. The fixture's Open would
    // install RecordActions instead, so the form is made by hand.
    Form->SetOnAction(c.Handler);
    ASSERT_TRUE(Form->Open(nullptr));
    MoveWindow(Form->Handle(), 40, 40, Form->Width() + 8, Form->Height() + 30, TRUE);
    Pump();
    if (c.ClickTheBox) Click(Form->CheckBoxNamed(u"Box")->Handle());
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_TRUE(IsWindowVisible(Form->Handle()));
    Form->FinishRun();
  }
  FormExceptionHook = AssistantExceptionHook;
}

// The test's hold on the assistant. The form gets a plain pointer to it, so resetting this frees
// the assistant while the form lives on.
INVAssistant gOwner;
std::function<void()> gFree;

void FreeOnAnItemsEvent(TNVForm&, TNVAction action, TNVItem* item, const IKEException&) {
  // The exchange empties gFree before the call, so a further event cannot free anything twice, and
  // the empty gFree tells the test that the handler ran.
  if (action == nvaItemEvent && item && gFree) std::exchange(gFree, nullptr)();
}

// The form's handler frees the assistant the form belongs to, whose handler would be told next,
// or the form itself: the form goes on alone, or the click ends with it (run under ASan).
TEST_F(AssistantFormTest, AHandlerFreeingItsAssistantOrItsFormEndsWhatItFreed) {
  const struct {
    const char* Name;
    bool WholeForm;
  } cases[] = {{"frees the assistant", false}, {"frees the form", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    gOwner = std::make_shared<TNVAssistant>();
    // The assistant's own handler comes after the form's, so there is a call still due at the
    // moment the assistant is freed.
    gOwner->SetOnAction(RecordActions);
    Form =
        NewForm(gOwner.get(), u"t", Description("object F: TForm\nobject Box: TNVCheckBox\nend\nend\n"), nullptr, 1, 1);
    Form->SetOnAction(FreeOnAnItemsEvent);
    ASSERT_TRUE(Form->Open(nullptr));
    MoveWindow(Form->Handle(), 40, 40, Form->Width() + 8, Form->Height() + 30, TRUE);
    Pump();
    // Kept apart, since Form is null once the handler has freed the form.
    const HWND window = Form->Handle();
    gFree = [this, whole = c.WholeForm] {
      if (whole) Form.reset();
      else gOwner.reset();
    };
    Click(Form->CheckBoxNamed(u"Box")->Handle());
    EXPECT_EQ(gFree, nullptr) << "the handler ran";
    if (c.WholeForm) {
      EXPECT_FALSE(IsWindow(window));
      // In this case the assistant outlived its form, and it is released before the next round.
      gOwner.reset();
      continue;
    }
    EXPECT_EQ(gOwner, nullptr);
    // The form must drop its plain pointer when the assistant goes, or a later event would follow
    // it into freed memory.
    EXPECT_EQ(Form->Assistant(), nullptr);
    EXPECT_TRUE(Form->CheckBoxNamed(u"Box")->Checked());
    EXPECT_TRUE(IsWindow(Form->Handle()));
    Form->FinishRun();
  }
}

TEST_F(AssistantFormTest, CzechDescriptionReadsAndShows) {
  Open(R"(object Kontakt: TForm
  Message = 'Váš kontakt'
  object Jmeno: TNVLabel
    Caption = 'Vaše jméno:'
  end
  object JmenoEdit: TNVEdit
    Text = 'Jiří Žák'
  end
  object Pamatovat: TNVCheckBox
    Caption = 'zapamatovat si mě'
  end
  object ContinueBtn: TNVButton
    Caption = 'Další >'
  end
  object SkipBtn: TNVButton
    Caption = 'Přeskočit'
  end
  object CancelBtn: TNVButton
    Caption = 'Zrušit'
  end
end
)");
  EXPECT_EQ(Form->LabelNamed(u"Jmeno")->Caption(), u"Va\u0161e jm\u00e9no:");
  EXPECT_EQ(Form->EditNamed(u"JmenoEdit")->Text(), u"Ji\u0159\u00ed \u017d\u00e1k");
  EXPECT_EQ(Form->SkipButton().Caption(), u"P\u0159esko\u010dit");
  Shot("kovassistantczech.png");
  Form->FinishRun();
}

// What the replaced hooks hand out and take back; the hooks are lambdas without captures, so both
// bitmaps live outside the test.
INVBitmap gScreenShot;
INVBitmap gEdited;

// Gives a bitmap of one colour with four bytes to a pixel: blue, green, red, and 255 for opaque.
INVBitmap Filled(int32_t width, int32_t height, uint8_t blue, uint8_t green, uint8_t red) {
  INVBitmap bitmap = TINVBitmap::Create(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Pixel x starts at byte 4 * x of its row, so pixel 3 starts at byte 12.
      uint8_t* pixel = bitmap->Row(y) + 4 * x;
      pixel[0] = blue;
      pixel[1] = green;
      pixel[2] = red;
      pixel[3] = 255;
    }
  }
  return bitmap;
}

// Follows the picture out and back: the first click saves it, the second opens it, a newer file is
// taken over at a timer tick, and Continue stores the choice and removes the file.
TEST_F(AssistantFormTest, ScreenshotFormTakesBackTheEditedFile) {
  gScreenShot = Filled(64, 48, 0, 0, 200);
  gEdited = nullptr;
  const auto installedGet = GetScreenShotHook;
  const auto installedSet = SetScreenShotHook;
  GetScreenShotHook = [](const IKEException&) { return gScreenShot; };
  SetScreenShotHook = [](const IKEException&, const INVBitmap& bitmap) { gEdited = bitmap; };
  TExceptEvent event;
  auto exception = std::make_shared<TIKEException>(nullptr, event, ModuleSettings(nullptr));
  exception->SetDontCompleteYet(true);
  // This is why AttachCheck starts cleared; ticking it must turn the setting on when Continue is
  // clicked.
  exception->SetAppendScreenShot(false);
  Open(R"(object ScreenShot: TForm
  OnAction = 'kovExcept.HandleScreenshotForm'
  Message = 'The screenshot'
  object ScrShotImg: TNVImage
    Clickable = True
    Border = True
  end
  object AttachCheck: TNVCheckBox
    Caption = 'attach the screenshot'
  end
end
)",
       exception);
  const auto image = Form->ImageNamed(u"ScrShotImg");
  ASSERT_NE(image->Bitmap(), nullptr);
  // The item is 8 wider than its 64 pixel bitmap, here with Border on.
  EXPECT_EQ(image->Width(), 64 + 8);
  EXPECT_FALSE(Form->CheckBoxNamed(u"AttachCheck")->Checked());
  Shot("kovassistantscreenshot.png");

  // The item's rectangle counts from the form's client area, while mouse input needs screen
  // positions. 20 pixels in from the corner is well inside a picture of 64 by 48.
  POINT inside{image->Rect().left + 20, image->Rect().top + 20};
  ClientToScreen(Form->Handle(), inside);
  INPUT inputs[] = {MouseInputAt(inside, MOUSEEVENTF_MOVE), MouseInputAt(inside, MOUSEEVENTF_LEFTDOWN),
                    MouseInputAt(inside, MOUSEEVENTF_LEFTUP)};
  SendInput(3, inputs, sizeof(INPUT));
  Pump();
  const String file = LibraryTempFolder() + u"screenShot.bmp";
  ASSERT_TRUE(FileExists(file)) << "a click on the picture saves it for editing";
  // A second click hands it to the desktop's program for pictures.
  String opened;
  // The opener only notes the address and reports success, so no program starts. It refers to a
  // local variable, and the installed one returns right after the click.
  const TUrlOpener installedOpener = SetUrlOpener([&opened](const String& url) {
    opened = url;
    return true;
  });
  SendInput(3, inputs, sizeof(INPUT));
  Pump();
  SetUrlOpener(installedOpener);
  EXPECT_TRUE(opened.starts_with(u"file://") && opened.ends_with(u"/screenShot.bmp")) << StringToUtf8(opened);

  // Stands for the person's edit; the new size of 32 lets the later checks tell this bitmap from
  // the first.
  ASSERT_TRUE(Filled(32, 32, 0, 160, 0)->SaveBmp(file));
  // One day ahead, as dates count in days, so the file is surely newer than the saved one, however
  // coarse the file system's times are.
  FileSetDate(file, Now() + 1);
  // The tick is posted by hand, so the test need not wait for the real timer.
  PostMessage(Form->Handle(), WM_TIMER, kFormTimer, 0);
  Pump();
  ASSERT_NE(gEdited, nullptr) << "the next tick takes the edited file back";
  EXPECT_EQ(gEdited->GetWidth(), 32);
  EXPECT_EQ(image->Bitmap()->GetWidth(), 32);

  Click(Form->CheckBoxNamed(u"AttachCheck")->Handle());
  Click(Form->ContinueButton().Handle());
  EXPECT_TRUE(exception->GetAppendScreenShot());
  EXPECT_FALSE(FileExists(file)) << "the edit file goes with the form";
  Form->FinishRun();
  GetScreenShotHook = installedGet;
  SetScreenShotHook = installedSet;
}

}  // namespace
