// The assistant a settings object names, what a finished assistant adds to
// the report, the assistant's trip to the dialog helper and back, and the
// crashed program's own windows as the screenshot form's picture.
#include "crashreport/dialogs/kovAssistantReport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/helper/kovExceptAssistantWire.h"
#include "crashreport/dialogs/kovAssistantFormCache.h"
#include "crashreport/dialogs/kovExceptScreenShot.h"
#include "platform/rawctl/RawControls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"
#include "tests/crashreport/dialogs/AssistantTestForms.h"
#include "tests/crashreport/dialogs/DetailsTestText.h"

namespace {

// Every call makes a new exception on the settings that ModuleSettings(nullptr) returns, so a test
// that changes those settings has to put them back itself.
IKEException NewException(TExceptEvent event = {}) {
  auto exception = std::make_shared<TIKEException>(nullptr, event, ModuleSettings(nullptr));
  exception->SetDontCompleteYet(true);
  return exception;
}

// Joins the names with commas and no blanks, so a whole list compares as one string and a failure
// prints it readably; an empty list gives an empty string.
std::string FormList(const std::vector<String>& items) {
  std::string text;
  for (const String& item : items) text += (text.empty() ? "" : ",") + Narrow(item);
  return text;
}

TEST(AssistantReportTest, EntriesAreFoundByNameWithTheScreenshotFormOnlyWithAScreenshot) {
  // The second entry has blanks around its parts and an empty part between two bars. The expected
  // values show both dropped: the title is "Tell us more" and the forms are notesForm, ScrShotForm
  // and detailsForm. The third has a name alone, which is still found, with an empty title and no
  // forms.
  const std::vector<String> entries = {u"send|Send the report|contactForm|ScrShotForm",
                                       u"Notes | Tell us more |  notesForm | | ScrShotForm |detailsForm", u"short"};
  struct Case {
    const char16_t* name;
    // ScrShotForm stays in the list only when the depth is not 0 and createShot is true; the SEND
    // case turns it off by depth, the second notes case by the flag.
    int depth;
    bool createShot;
    bool found;
    const char* title;
    const char* forms;
  } const cases[] = {
      {u"send", 24, true, true, "Send the report", "contactForm,ScrShotForm"},
      {u"SEND", 0, true, true, "Send the report", "contactForm"},
      {u"notes", 24, true, true, "Tell us more", "notesForm,ScrShotForm,detailsForm"},
      {u"notes", 24, false, true, "Tell us more", "notesForm,detailsForm"},
      {u"short", 24, true, true, "", ""},
      {u"missing", 24, true, false, "", ""},
      {u"", 24, true, false, "", ""},
  };
  // One exception serves all the cases, so each case sets both screenshot properties again before
  // it searches.
  const IKEException exception = NewException();
  for (size_t n = 0; n < entries.size(); ++n)
    ASSERT_TRUE(exception->SetPropStr("Assistant" + std::to_string(n + 1), entries[n]));
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name) + " " + std::to_string(c.depth));
    exception->SetScreenShotDepth(c.depth);
    exception->SetCreateScreenShot(c.createShot);
    TAssistantEntry entry;
    ASSERT_EQ(FindAssistantEntry(*exception, c.name, entry), c.found);
    // For a name that is not found, what the search leaves in the entry is not checked.
    if (!c.found) continue;
    EXPECT_EQ(Narrow(entry.title), c.title);
    EXPECT_EQ(FormList(entry.forms), c.forms);
  }
  // The search stops at the first empty entry.
  exception->SetPropStr("Assistant2", u"");
  // The entry named "short" is still stored as Assistant3, but with Assistant2 empty the search
  // ends before it, and GetAssistant then returns null.
  TAssistantEntry entry;
  EXPECT_FALSE(FindAssistantEntry(*exception, u"short", entry));
  EXPECT_EQ(GetAssistant(*exception, u"short", exception), nullptr);
  // Empties the numbered entries again, so that they do not stay behind in settings which other
  // tests may use.
  for (size_t n = 0; n < entries.size(); ++n) exception->SetPropStr("Assistant" + std::to_string(n + 1), u"");
}

// Each control stands for one rule of the report: a check box with an output name and one without,
// a single-line edit for the header, two otOwnSection edits of which only Long has several lines,
// and an optional edit left empty. Short is not marked Optional, and it is typed into before
// continue is pressed.
constexpr char kOutputsForm[] = R"(object Outputs: TForm
  Message = 'About the crash'
  object Agree: TNVCheckBox
    Caption = 'send my details'
    OutputName = 'Details allowed'
  end
  object Unnamed: TNVCheckBox
    Caption = 'not in the report'
  end
  object Short: TNVEdit
    OutputName = 'Short note'
  end
  object Long: TNVEdit
    Lines = 3
    Optional = True
    OutputName = 'Long note'
    OutputType = otOwnSection
  end
  object OneLine: TNVEdit
    Optional = True
    OutputName = 'One line'
    OutputType = otOwnSection
  end
  object Empty: TNVEdit
    Optional = True
    OutputName = 'Nothing typed'
  end
end
)";

// Its edit gets text before the form is cancelled, so a missing output is due to the cancel and
// not to an empty input.
constexpr char kCancelledForm[] = R"(object Later: TForm
  object Ignored: TNVEdit
    Optional = True
    OutputName = 'Cancelled'
  end
end
)";

// No picture is named in the text; the test expects ScrShotImg to hold the program's shot once the
// form is open.
constexpr char kScreenShotForm[] = R"(object ScreenShot: TForm
  OnAction = 'kovExcept.HandleScreenshotForm'
  Message = 'The screenshot'
  object ScrShotImg: TNVImage
    Border = True
  end
end
)";

// Takes every message waiting for this thread, whichever window it is for, and returns when the
// queue is empty instead of waiting for more.
void Pump(TNVForm& form) {
  MSG msg;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) form.ProcessMessage(msg);
}

// Characters as the keyboard gives them to the edit (Return breaks the line of a multi-line one).
void TypeInto(TNVForm& form, const char16_t* edit, const std::string& text) {
  // The characters are posted, not sent, so nothing is in the edit until Pump has run. Each char
  // becomes one WM_CHAR, which suits plain ASCII text but not UTF-8 sequences of several bytes.
  for (char c : text) PostMessage(form.EditNamed(edit)->Handle(), WM_CHAR, WPARAM(c), 0);
  Pump(form);
}

// Ends an opened form with the given button, pumping its own loop.
TNVModalResult EndWith(TNVForm& form, TNVButton& button) {
  // The click is sent and so handled before the call returns; the pump then deals with whatever it
  // posted, and only after that is the result collected. The form has to be open, as the button
  // needs its window handle.
  SendMessage(button.Handle(), BM_CLICK, 0, 0);
  Pump(form);
  return form.FinishRun();
}

// The outputs form filled in and ended with continue, the later form typed into and cancelled.
void AnswerOutputsAndCancelLater(const TNVAssistant& assistant) {
  TNVForm& outputs = *assistant.FormAt(0);
  ASSERT_TRUE(outputs.Open(nullptr));
  outputs.CheckBoxNamed(u"Agree")->SetChecked(true);
  TypeInto(outputs, u"Short", "it froze");
  TypeInto(outputs, u"Long", "first\rsecond");
  TypeInto(outputs, u"OneLine", "single");
  ASSERT_EQ(EndWith(outputs, outputs.ContinueButton()), nvmOk);
  TNVForm& later = *assistant.FormAt(1);
  ASSERT_TRUE(later.Open(nullptr));
  TypeInto(later, u"Ignored", "typed");
  ASSERT_EQ(EndWith(later, later.CancelButton()), nvmCancel);
}

TEST(AssistantReportTest, FormsEndedWithContinueAddTheirOutputs) {
  const IKEException exception = NewException();
  const INVAssistant assistant =
      NewAssistant(u"Report", {Description(kOutputsForm), Description(kCancelledForm)}, exception);
  ASSERT_NO_FATAL_FAILURE(AnswerOutputsAndCancelLater(*assistant));

  // Works from the state the two forms ended in, so it has to come after both have been answered.
  PutAssistantIntoReport(*assistant, exception);
  const IKEFields header = exception->GetBugReportHeader();
  const IKEFields sections = exception->GetBugReportSections();
  EXPECT_EQ(Narrow(header->GetContent(u"Details allowed")), "yes");
  EXPECT_EQ(Narrow(header->GetContent(u"Short note")), "it froze");
  // Only an edit of several lines makes a section of its own.
  EXPECT_EQ(Narrow(sections->GetContent(u"Long note")), "first\r\nsecond");
  // FindItem gives -1 for a missing name. Long note must be in one place only, so its absence from
  // the header is checked as well as its section.
  EXPECT_EQ(header->FindItem(u"Long note"), -1);
  EXPECT_EQ(Narrow(header->GetContent(u"One line")), "single");
  // Three different reasons to be left out: an empty edit, a cancelled form, and a check box
  // without an output name, which is looked for by its caption.
  for (const char16_t* absent : {u"Nothing typed", u"Cancelled", u"not in the report"})
    EXPECT_EQ(header->FindItem(absent), -1) << Narrow(absent);
}

// What a person entered in one assistant comes back in the next one of the same settings, also
// at the program's next exception; a cancelled form is not remembered.
TEST(AssistantReportTest, InputsOfFormsEndedWithContinueAreOfferedAgain) {
  // The exceptions made by exceptionOf share this one settings object, and that is what lets the
  // second find the inputs of the first.
  const auto settings = std::make_shared<TIKESettings>(nullptr, false);
  auto exceptionOf = [&settings] {
    auto exception = std::make_shared<TIKEException>(nullptr, TExceptEvent{}, settings);
    exception->SetDontCompleteYet(true);
    return exception;
  };
  const std::vector<TBytes> forms = {Description(kOutputsForm), Description(kCancelledForm)};
  const IKEException first = exceptionOf();
  const INVAssistant assistant = NewAssistant(u"Report", forms, first);
  ASSERT_NO_FATAL_FAILURE(AnswerOutputsAndCancelLater(*assistant));
  const IKEFields cache = FormCacheOf(*first);
  FillFormCache(*cache, *assistant);
  // The cache is keyed by control name and not by output name, so Unnamed is kept although it
  // never reaches the report. Check boxes are stored as + or -, and an unchecked one is kept too,
  // unlike an empty edit.
  const TFormCacheEntries remembered = {{u"Agree", u"+"},
                                        {u"Unnamed", u"-"},
                                        {u"Short", u"it froze"},
                                        {u"Long", u"first\r\nsecond"},
                                        {u"OneLine", u"single"}};
  EXPECT_EQ(FormCacheEntries(*cache), remembered) << "empty edits and the cancelled form are not kept";

  // The next exception of the program shares the cache.
  const IKEException second = exceptionOf();
  // Compares the pointers: both exceptions have to reach the same cache object, not two with equal
  // contents.
  ASSERT_EQ(FormCacheOf(*second), cache);
  const INVAssistant again = NewAssistant(u"Report", forms, second);
  // The new assistant starts from its descriptions; this call copies the remembered inputs into
  // its controls by name.
  ReadFormCache(*cache, *again);
  TNVForm& offered = *again->FormAt(0);
  EXPECT_TRUE(offered.CheckBoxNamed(u"Agree")->Checked());
  EXPECT_FALSE(offered.CheckBoxNamed(u"Unnamed")->Checked());
  EXPECT_EQ(offered.EditNamed(u"Short")->Text(), u"it froze");
  EXPECT_EQ(offered.EditNamed(u"Long")->Text(), u"first\r\nsecond");
  EXPECT_EQ(offered.EditNamed(u"OneLine")->Text(), u"single");
  EXPECT_EQ(offered.ActiveControl(), u"") << "its empty edit was not remembered";
  EXPECT_EQ(again->FormAt(1)->EditNamed(u"Ignored")->Text(), u"");

  // A form whose every input is remembered starts on its continue button.
  cache->SetContent(u"Ignored", u"noted");
  const INVAssistant complete = NewAssistant(u"Report", forms, second);
  ReadFormCache(*cache, *complete);
  EXPECT_EQ(complete->FormAt(1)->EditNamed(u"Ignored")->Text(), u"noted");
  EXPECT_EQ(complete->FormAt(1)->ActiveControl(), u"ContinueBtn");

  // An input emptied on a form ended with continue is forgotten.
  TNVForm& emptied = *again->FormAt(0);
  ASSERT_TRUE(emptied.Open(nullptr));
  emptied.EditNamed(u"Long")->SetText(u"");
  ASSERT_EQ(EndWith(emptied, emptied.ContinueButton()), nvmOk);
  FillFormCache(*cache, *again);
  EXPECT_EQ(cache->FindItem(u"Long"), -1);
  EXPECT_EQ(Narrow(cache->GetContent(u"Short")), "it froze");
}

// Makes a picture that differs from row to row and column to column, so shifted or swapped data
// shows up in a comparison. Only the first of a pixel's four bytes is set, to x * 7 + y cut to 8
// bits: pixel (4, 2) gets 30.
INVBitmap Striped(int32_t width, int32_t height) {
  INVBitmap bitmap = TINVBitmap::Create(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) bitmap->Row(y)[x * 4] = uint8_t(x * 7 + y);
  return bitmap;
}

// Encodes and decodes each message in memory and compares the parts. The values are picked to get
// lost easily: letters outside ASCII, an empty description beside a full one, a line break within
// a field, and a false flag.
TEST(AssistantWireTest, RequestAndOutcomeCrossThePipeWhole) {
  TAssistantRequest request;
  request.title = u"Hlášení chyby";
  request.descriptions = {Description(kCancelledForm), {}};
  request.screenShot = Striped(5, 3);
  request.appendScreenShot = false;
  request.formCache = {{u"NameEdit", u"Jiří"}, {u"MemCheck", u"+"}};
  TAssistantRequest read;
  ASSERT_TRUE(DecodeAssistantRequest(EncodeAssistantRequest(request), read));
  EXPECT_EQ(read.formCache, request.formCache);
  EXPECT_EQ(read.title, request.title);
  EXPECT_EQ(read.descriptions, request.descriptions);
  ASSERT_NE(read.screenShot, nullptr);
  EXPECT_EQ(read.screenShot->Bits(), request.screenShot->Bits());
  EXPECT_FALSE(read.appendScreenShot);

  TAssistantOutcome outcome;
  outcome.result = nvmOk;
  // The first member says whether the field becomes a section of its own; the other two are its
  // name and content.
  outcome.fields = {{false, u"Short note", u"it froze"}, {true, u"Long note", u"a\r\nb"}};
  outcome.formCache = {{u"NotesEdit", u"it froze"}};
  TAssistantOutcome back;
  ASSERT_TRUE(DecodeAssistantOutcome(EncodeAssistantOutcome(outcome), back));
  EXPECT_EQ(back.formCache, outcome.formCache);
  EXPECT_EQ(back.result, nvmOk);
  ASSERT_EQ(back.fields.size(), 2u);
  EXPECT_TRUE(back.fields[1].section);
  EXPECT_EQ(back.fields[1].content, u"a\r\nb");
  // No edited picture was set and the flag was left alone, so null and true have to come back.
  EXPECT_EQ(back.editedScreenShot, nullptr);
  EXPECT_TRUE(back.appendScreenShot);
}

TEST(AssistantWireTest, BrokenMessagesAreRefused) {
  TAssistantRequest request;
  request.screenShot = Striped(4, 4);
  const AnsiString whole = EncodeAssistantRequest(request);
  TAssistantRequest read;
  // The last 9 bytes are cut off, and a message that ends early is refused as a whole, with no
  // picture left in the result.
  EXPECT_FALSE(DecodeAssistantRequest(whole.substr(0, whole.size() - 9), read));
  EXPECT_EQ(read.screenShot, nullptr);
  // A picture whose bytes do not fill its stated size is no picture.
  TWireWriter out;
  out.Text(u"t");
  out.Int(0);
  out.Bool(true);
  out.Int(100000);
  out.Int(100000);
  out.Bytes("xxxx");
  out.Bool(true);
  // Copied before the count of remembered inputs is written, so both messages share the same
  // beginning and differ only in that last part.
  TWireWriter shortCache = out;
  out.Int(0);
  EXPECT_TRUE(DecodeAssistantRequest(out.Data(), read));
  EXPECT_EQ(read.screenShot, nullptr);
  // Fewer remembered inputs than counted.
  shortCache.Int(2);
  shortCache.Text(u"NameEdit");
  shortCache.Text(u"Jiří");
  EXPECT_FALSE(DecodeAssistantRequest(shortCache.Data(), read));
  TAssistantOutcome outcome;
  TWireWriter bad;
  // 99 is not accepted as a result, and the outcome must then read nvmInvalid rather than the raw
  // number.
  bad.Int(99);
  bad.Int(-1);
  EXPECT_FALSE(DecodeAssistantOutcome(bad.Data(), outcome));
  EXPECT_EQ(outcome.result, nvmInvalid);
}

// The program's windows, taken on the interface thread once per exception, kept with it,
// and replaced by an edited picture.
TEST(ScreenShotTest, ProgramWindowsAreTakenOnceAndKept) {
  EXPECT_EQ(GetScreenShotHook, ProgramScreenShot);
  EXPECT_EQ(SetScreenShotHook, KeepScreenShot);
  TForm form(nullptr);
  form.SetBounds(30, 30, 220, 140);
  form.SetColor(clRed);
  form.Show();
  Application->ProcessMessages();
  const IKEException exception = NewException();
  exception->SetScreenShotDepth(24);
  // Starts as a real picture, so the null seen afterwards must have come from the call.
  INVBitmap elsewhere = Striped(1, 1);
  // join keeps the interface thread from handling messages while the other thread asks for the
  // shot. The call therefore has to give up by itself, or the two threads would wait for each
  // other for ever.
  std::thread([&] { elsewhere = ProgramScreenShot(exception); }).join();
  EXPECT_EQ(elsewhere, nullptr) << "an interface thread that does not answer gives no picture";

  // Asked on the interface thread itself this time. That it succeeds also shows that the failed
  // attempt was not kept as the exception's answer.
  const INVBitmap shot = ProgramScreenShot(exception);
  ASSERT_NE(shot, nullptr);
  EXPECT_GE(shot->GetWidth(), form.Width());
  EXPECT_GE(shot->GetHeight(), form.Height());
  // The same object comes back, so the windows are not taken a second time.
  EXPECT_EQ(ProgramScreenShot(exception), shot);
  // Red inside the form's area, wherever the form lies on the shot.
  int red = 0;
  for (int32_t y = 0; y < shot->GetHeight(); ++y)
    for (int32_t x = 0; x < shot->GetWidth(); ++x) {
      const uint8_t* p = shot->Row(y) + x * 4;
      // The bytes of a pixel lie in the order blue, green, red, so pure red is 0, 0, 255.
      red += p[2] == 255 && p[1] == 0 && p[0] == 0;
    }
  // Half of the client area is enough, which leaves room for parts of the form that something else
  // covers.
  EXPECT_GT(red, form.ClientWidth() * form.ClientHeight() / 2);

  // The screenshot form shows it through the hooks the library installed.
  const INVForm shotForm = NewForm(nullptr, u"Report", Description(kScreenShotForm), exception, 1, 1);
  ASSERT_TRUE(shotForm->Open(nullptr));
  EXPECT_EQ(shotForm->ImageNamed(u"ScrShotImg")->Bitmap(), shot);
  // With the variable set, the form's picture is also written to that folder for a person to look
  // at; otherwise nothing is saved.
  if (const char* keep = std::getenv("KES_SCREENSHOT_DIR")) {
    EXPECT_TRUE(
        RenderWindowToPng(shotForm->Handle(), Utf8ToString(std::string(keep) + "/kovassistant-program-shot.png")));
  }
  EXPECT_EQ(EndWith(*shotForm, shotForm->CancelButton()), nvmCancel);

  const INVBitmap edited = Striped(8, 8);
  // From here on the exception hands out the edited picture in place of the one taken from the
  // windows.
  KeepScreenShot(exception, edited);
  EXPECT_EQ(ProgramScreenShot(exception), edited);

  const IKEException without = NewException();
  EXPECT_EQ(ProgramScreenShot(without), nullptr) << "no depth: no screenshot";
}

// Another thread (the handler thread) asks the interface thread for the shot and waits;
// a frozen interface thread, or the one that failed, is not asked.
TEST(ScreenShotTest, AnotherThreadGetsTheShotFromTheInterfaceThread) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 200, 120);
  form.SetColor(clLime);
  form.Show();
  Application->ProcessMessages();
  TExceptEvent frozen, failedHere, elsewhere;
  frozen.exceptType = etFrozen;
  failedHere.crashedThreadId = InterfaceThreadId();
  // Any id other than the interface thread's will do; the thread need not exist.
  elsewhere.crashedThreadId = InterfaceThreadId() + 1;
  const struct Case {
    const char* name;
    TExceptEvent event;
    bool shot;
  } cases[] = {{"failed elsewhere", elsewhere, true}, {"frozen", frozen, false}, {"failed here", failedHere, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IKEException exception = NewException(c.event);
    exception->SetScreenShotDepth(24);
    // Begins as a picture, so that null in the refused cases is the call's own answer.
    INVBitmap shot = Striped(1, 1);
    std::atomic<bool> done{false};
    // The request runs on a second thread while this one goes on handling messages, without which
    // the shot could not be taken here. done is set after shot has been stored, so the loop cannot
    // end before the answer is there.
    std::thread asking([&] {
      shot = ProgramScreenShot(exception);
      done = true;
    });
    while (!done) Application->ProcessMessages();
    // After the join, shot belongs to this thread alone and can be read without a lock.
    asking.join();
    if (!c.shot) {
      EXPECT_EQ(shot, nullptr);
      continue;
    }
    ASSERT_NE(shot, nullptr);
    int lime = 0;
    for (int32_t y = 0; y < shot->GetHeight(); ++y)
      for (int32_t x = 0; x < shot->GetWidth(); ++x) {
        const uint8_t* p = shot->Row(y) + x * 4;
        // Lime is 0, 255, 0 in blue, green, red order; the fourth byte must be 255 as well.
        lime += p[0] == 0 && p[1] == 255 && p[2] == 0 && p[3] == 255;
      }
    EXPECT_GT(lime, form.ClientWidth() * form.ClientHeight() / 2);
    EXPECT_EQ(ProgramScreenShot(exception), shot) << "kept with its exception";
  }
}

}  // namespace
