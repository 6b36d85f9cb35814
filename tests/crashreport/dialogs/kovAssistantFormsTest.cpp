/*
 * Checks how descriptions become forms and assistants, and how an assistant's run passes from form
 * to form. Description turns readable text into the bytes that NewForm and NewAssistant take, and
 * many of the tests then look at the objects without opening a window. The tests of a run call
 * RunAssistant, which returns when the run is over, so its input has to come from handlers or from
 * messages posted beforehand. Those handlers are plain functions and share the assistant and the
 * list of shown forms through globals, which each test sets before it runs.
 */
#include "crashreport/dialogs/kovAssistantForms.h"

#include <gtest/gtest.h>

#include "platform/classes/ResourceTypes.h"
#include "platform/classes/Resources.h"
#include "platform/rawctl/RawControls.h"
#include "platform/win/HiddenWindow.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "tests/crashreport/dialogs/AssistantTestForms.h"
#include "tests/crashreport/dialogs/DialogInput.h"
#include "tests/crashreport/dialogs/DetailsTestText.h"

// Handlers of the test program, found by name in its symbols as a program's own would be.
namespace KovTestUnit {
int gWrongShapeCalls = 0;
// Does nothing, as only its address matters: the test compares it with what the lookup by name
// returns.
void HandleNotes(TNVForm&, TNVAction, TNVItem*, const IKEException&) {}
// Can be found by name like HandleNotes, but takes an int, so the lookup has to compare the
// parameters as well.
void WrongShape(int calls) { gWrongShapeCalls += calls; }
}  // namespace KovTestUnit

namespace {

TEST(AssistantFormsTest, IsValidMailAddressCases) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"a.b@c.d", true},
      {u"first.last+tag@mail.example.com", true},
      {u"o'brien@example.ie", true},
      {u"a.b@cd", false},   // no dot after the "@"
      {u".ab@c.d", false},  // a dot first
      {u"ab@.cd", false},   // a dot right after the "@"
      {u"ab@c.d.", false},  // a dot last
      {u"a b@c.d", false},  // a blank inside
      {u"a@b@c.d", false},  // two "@"
      {u"@ab.cd", false},   // "@" first
      {u"", false},
      {u" a.b@c.d", false},        // a leading blank
      {u"a.b@c.d\t", false},       // a trailing control character
      {u"ab@cd.ef\u00e9", false},  // a letter beyond A to Z
      {u"abc", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidMailAddress(text), valid) << Narrow(text);
}

// The three main buttons come first whatever the description holds, then its own items in their
// order. That makes eight, so 7 is the last index, and 8 and -1 both give null.
TEST(AssistantFormsTest, DescriptionMakesTheItemsInStreamOrderAndBindsTheHandler) {
  const INVForm form = NewForm(nullptr, u"Report", Description(kContactFormText), nullptr, 1, 2);
  EXPECT_EQ(Narrow(form->Name()), "ContactForm");
  EXPECT_EQ(Narrow(form->Message()), "Your contact");
  EXPECT_EQ(form->OnAction(), &HandleContactForm);
  std::vector<std::string> names;
  for (int32_t i = 0; i < form->ItemCount(); ++i) names.push_back(Narrow(form->ItemAt(i)->Name()));
  EXPECT_EQ(names, (std::vector<std::string>{"ContinueBtn", "SkipBtn", "CancelBtn", "NameLabel", "NameEdit",
                                             "EmailLabel", "EmailEdit", "MemCheck"}));
  EXPECT_EQ(Narrow(form->CancelButton().Caption()), "Stop") << "AbortBtn configures the cancel button";
  ASSERT_NE(form->LabelNamed(u"NameLabel"), nullptr) << "the first letter of a class name is read as T";
  EXPECT_TRUE(form->EditNamed(u"NameEdit")->Optional());
  EXPECT_EQ(form->EditNamed(u"NameLabel"), nullptr) << "a name finds only items of the asked kind";
  EXPECT_EQ(form->ItemAt(8), nullptr);
  EXPECT_EQ(form->ItemAt(-1), nullptr);
}

// Unit and procedure are matched without regard to case, as "KOVEXCEPT.handleContactForm" shows. A
// name that finds no fitting handler leaves OnAction null, and the form is still made.
TEST(AssistantFormsTest, OnActionFindsTheProgramsOwnHandlerByName) {
  KovTestUnit::WrongShape(1);
  const std::pair<const char*, TNVActionHandler> cases[] = {
      {"KovTestUnit.HandleNotes", &KovTestUnit::HandleNotes},
      {"KOVEXCEPT.handleContactForm", &HandleContactForm},
      {"kovExcept.HandleScreenshotForm", &HandleScreenshotForm},
      {"KovTestUnit.WrongShape", nullptr},  // not a handler's parameters: never called as one
      {"KovTestUnit.Missing", nullptr},
      {"HandleNotes", nullptr},  // a procedure alone names a global one
  };
  for (const auto& [name, handler] : cases) {
    const std::string text = std::string("object F: TForm\nOnAction = '") + name + "'\nend\n";
    EXPECT_EQ(NewForm(nullptr, u"t", Description(text.c_str()), nullptr, 1, 1)->OnAction(), handler) << name;
  }
}

TEST(AssistantFormsTest, PropertiesReachFormsAndItems) {
  // The form's class here is not TForm, and its properties are read all the same.
  const INVForm form = NewForm(nullptr, u"t", Description(R"(object Shot: TScreenShotForm
  MinWidth = 400
  Timer = 250
  ActiveControl = 'Notes'
  OnAction = 'Unknown.Procedure'
  object Notes: TNVEdit
    Text = 'one%LF%two%lf%'
    Lines = 3
    OutputType = 'otOwnSection'
    OutputName = 'notes'
    Colored = False
    Valid = 'yes'
    Spacing = 9
  end
  object Single: TNVEdit
    OutputType = 'OwnSection'
  end
  object Attach: TNVCheckBox
    Text = 'attach'
    Checked = True
    Enabled = False
  end
  object SkipBtn: TNVButton
    Visible = False
    NoOwnerDraw = True
    MinWidth = 99
  end
end
)"),
                               nullptr, 1, 1);
  EXPECT_EQ(form->Timer(), 250);
  EXPECT_EQ(Narrow(form->ActiveControl()), "Notes");
  EXPECT_EQ(form->OnAction(), nullptr) << "an unknown procedure binds nothing";
  const auto notes = form->EditNamed(u"Notes");
  // Each %LF% mark, in capitals or small letters, becomes a carriage return and a line feed, so
  // the two marks give two line ends.
  EXPECT_EQ(Narrow(notes->Text()), "one\r\ntwo\r\n");
  EXPECT_EQ(notes->Lines(), 3);
  EXPECT_EQ(notes->OutputType(), otOwnSection);
  EXPECT_EQ(Narrow(notes->OutputName()), "notes");
  EXPECT_FALSE(notes->Colored());
  // The description gives a text here where a truth value belongs, and the edit still counts as
  // valid.
  EXPECT_TRUE(notes->Valid());
  EXPECT_EQ(notes->Spacing(), 9);
  // Lines decides this: Notes has three and keeps its own section, while Single asks for one and
  // falls back to the header.
  EXPECT_EQ(form->EditNamed(u"Single")->OutputType(), otHeader) << "a one-line edit has no section of its own";
  const auto attach = form->CheckBoxNamed(u"Attach");
  // A check box has no text besides its caption, so Text ends up there.
  EXPECT_EQ(Narrow(attach->Caption()), "attach");
  EXPECT_TRUE(attach->Checked());
  EXPECT_FALSE(attach->Enabled());
  // Visible = False comes out as Invisible, the same property with its sense turned round.
  EXPECT_TRUE(form->SkipButton().Invisible());
  EXPECT_TRUE(form->SkipButton().NoOwnerDraw());
  EXPECT_EQ(form->SkipButton().MinWidth(), 99);
}

// The 1.5 is stored as a floating point value, a type the reader does not take. It cannot tell
// where such a value ends, so it gives up on all that follows.
TEST(AssistantFormsTest, AnUnknownValueTypeStopsTheReadingWithAMessage) {
  std::vector<std::pair<std::string, std::string>> shown;
  const INVForm form = NewForm(nullptr, u"t", Description(R"(object F: TForm
  object First: TNVLabel
    Caption = 'kept'
  end
  object Second: TNVLabel
    Ratio = 1.5
    Caption = 'lost'
  end
  object Third: TNVLabel
  end
end
)"),
                               nullptr, 1, 1, [&](const String& text, const String& caption) {
                                 // Collects the message and its caption in place of showing them,
                                 // so no box waits for an answer.
                                 shown.emplace_back(Narrow(text), Narrow(caption));
                               });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Internal error: Invalid assistant resource ($5).");
  EXPECT_EQ(shown[0].second, "kovExcept");
  // The three main buttons with First and Second make five; Third comes after the fault and is
  // never made.
  EXPECT_EQ(form->ItemCount(), 5) << "the form keeps what was read until then";
  // The caption "lost" stands after the fault, so the label still shows its own name.
  EXPECT_EQ(Narrow(form->LabelNamed(u"Second")->Caption()), "Second");
}

TEST(AssistantFormsTest, DescriptionsWithoutSignatureOrCutShortGiveWhatTheyHold) {
  TBytes cut = Description(kContactFormText);
  // Half the bytes reach past the first described item but not to the last, hence more than 3
  // items and fewer than 8.
  cut.resize(cut.size() / 2);
  const INVForm half = NewForm(nullptr, u"t", cut, nullptr, 1, 1);
  EXPECT_GT(half->ItemCount(), 3);
  EXPECT_LT(half->ItemCount(), 8);
  TBytes unsigned_ = Description(kContactFormText);
  // Spoils the signature "TPF0"; without it nothing is read and the form has its three main
  // buttons alone.
  unsigned_[0] = 'X';
  EXPECT_EQ(NewForm(nullptr, u"t", unsigned_, nullptr, 1, 1)->ItemCount(), 3);
  EXPECT_EQ(NewForm(nullptr, u"t", {}, nullptr, 1, 1)->ItemCount(), 3);
  TBytes nested = {'T', 'P', 'F', '0'};
  // Each five bytes begin an object: a class name of one letter, a name of one letter, and a zero
  // that ends its properties. No object is ever closed, so each lies inside the one before, 100000
  // deep, which would exhaust the stack of a reader that calls itself for each level.
  for (int i = 0; i < 100000; ++i) nested.insert(nested.end(), {1, 'T', 1, 'L', 0});
  EXPECT_EQ(NewForm(nullptr, u"t", nested, nullptr, 1, 1)->ItemCount(), 3) << "endless nesting is read no deeper";
}

// FormAt counts from 0 and Step from 1, so form 1 is step 2 of 3. Names are compared without
// regard to case, so forms 0 and 2 share one name and the later is found.
TEST(AssistantFormsTest, AssistantNumbersItsFormsAndFindsThemByName) {
  const INVAssistant assistant = NewAssistant(u"Bug report",
                                              {Description(kContactFormText), Description("object Other: TForm\nend\n"),
                                               Description("object contactform: TForm\nend\n")},
                                              nullptr);
  ASSERT_EQ(assistant->FormCount(), 3);
  EXPECT_EQ(assistant->FormAt(1)->Step(), 2);
  EXPECT_EQ(assistant->FormAt(2)->Steps(), 3);
  EXPECT_EQ(assistant->FormNamed(u"CONTACTFORM"), assistant->FormAt(2)) << "the last of that name";
  // A title set afterwards must reach the forms already made.
  assistant->SetTitle(u"New title");
  EXPECT_EQ(Narrow(assistant->FormAt(0)->Title()), "New title");
}

TEST(AssistantFormsTest, ResourcesNameTheFormsInUpperCase) {
  const TBytes contact = Description(kContactFormText);
  // The entry points into the bytes of contact without copying them, so contact has to stay alive
  // while the module is registered.
  const TResourceEntry entries[] = {
      {RT_RCDATA, u"TKECONTACTFORM", -1, contact.data(), static_cast<uint32_t>(contact.size())}};
  HMODULE module = RegisterResourceModule(entries, std::size(entries));
  // The resource name is "TKE" and the form's name in capitals, so "contactForm" finds
  // TKECONTACTFORM.
  const INVAssistant assistant = LoadAssistantResources(module, u"Report", {u"contactForm", u"Missing"}, nullptr);
  // The module goes before the checks, which shows that the forms no longer need its resources.
  UnregisterResourceModule(module);
  ASSERT_EQ(assistant->FormCount(), 2);
  EXPECT_EQ(assistant->FormAt(0)->ItemCount(), 8);
  EXPECT_EQ(assistant->FormAt(1)->ItemCount(), 3) << "a missing description gives the main buttons alone";
}

// The names of the forms in the order in which they showed; cleared before a run.
std::vector<std::string> gSeen;

// Escape is posted and not sent, so it is served only after this handler has returned and the
// form's loop is running.
void SkipOrEscape(TNVForm& form, TNVAction action, TNVItem*, const IKEException&) {
  if (action != nvaFormShow) return;
  gSeen.push_back(Narrow(form.Name()));
  if (form.Name() == u"Skipped") form.Skip();
  else PostMessage(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
}

// A skipped form lets the run go on to the next, while a cancelled one ends it, so "Never" does
// not appear among the names seen.
TEST(AssistantFormsTest, RunAssistantStopsAtACancelledForm) {
  const INVAssistant assistant =
      NewAssistant(u"Report",
                   {Description("object Skipped: TForm\nend\n"), Description("object Escaped: TForm\nend\n"),
                    Description("object Never: TForm\nend\n")},
                   nullptr);
  assistant->SetOnAction(SkipOrEscape);
  gSeen.clear();
  RegisterRawControlClasses();
  HWND parent = CreateWindowEx(0, kDialogClass, u"Parent", 0, 0, 0, 100, 100, nullptr, 0, nullptr, 0);
  EXPECT_EQ(assistant->RunAssistant(parent), nvmCancel);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"Skipped", "Escaped"}));
  EXPECT_TRUE(IsWindowEnabled(parent)) << "the parent is enabled again";
  DestroyWindow(parent);

  const INVAssistant skipped = NewAssistant(u"Report", {Description("object Skipped: TForm\nend\n")}, nullptr);
  skipped->SetOnAction(SkipOrEscape);
  // Skipping the last form completes the run: the result is nvmOk, not nvmSkip.
  EXPECT_EQ(skipped->RunAssistant(nullptr), nvmOk);
}

// Holds the assistant for the handlers below. Resetting it frees the assistant while its own
// RunAssistant is still on the stack.
INVAssistant gHeld;

// Works in two steps: the showing posts the Escape that closes the form, and the closing frees the
// assistant.
void FreeOnClose(TNVForm& form, TNVAction action, TNVItem*, const IKEException&) {
  if (action == nvaFormShow) PostMessage(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  if (action == nvaFormClose) gHeld.reset();
}

// The earliest moment of the cases, before the form's loop has served a message.
void FreeOnShow(TNVForm&, TNVAction action, TNVItem*, const IKEException&) {
  if (action == nvaFormShow) gHeld.reset();
}

// The form's timer raises an item event naming no item.
void FreeOnATick(TNVForm&, TNVAction action, TNVItem* item, const IKEException&) {
  if (action == nvaItemEvent && !item) gHeld.reset();
}

// Asks for an item, so it answers to a click and leaves timer ticks alone.
void FreeOnAClick(TNVForm&, TNVAction action, TNVItem* item, const IKEException&) {
  if (action == nvaItemEvent && item) gHeld.reset();
}

// What the program's own message does as the loop serves it.
enum TProgramStep : WPARAM { psNone, psFree, psClickBox, psClickContinue };

// A message number for the program's own window, from the range left to window classes.
constexpr UINT kStep = WM_USER + 1;

void ClickMiddle(HWND control) { SendClick(control, CentreOf(control)); }

void TakeProgramStep(TProgramStep step) {
  // A hold of its own on the form, so the form stays alive until this function returns, even when
  // the next line frees the assistant.
  const INVForm shown = gHeld ? gHeld->FormAt(0) : nullptr;
  if (step == psFree) gHeld.reset();
  if (step == psClickBox && shown) ClickMiddle(shown->CheckBoxNamed(u"Box")->Handle());
  if (step == psClickContinue && shown) ClickMiddle(shown->ContinueButton().Handle());
}

// The program's own message, served by the form's loop, frees the assistant while its form
// shows, or the form's handler does as it shows, as the person closes it, clicks its items or its timer
// ticks: the run ends, the parent enabled again, and nothing of the freed forms is touched
// after (run under ASan).
TEST(AssistantFormsTest, AnAssistantFreedWhileItsFormShowsEndsItsRun) {
  // The window that stands for the rest of the program; its messages come through the same queue
  // that the form's loop serves.
  const HWND program = AllocateHWnd([](TMessage& message) {
    if (message.Msg == kStep) TakeProgramStep(static_cast<TProgramStep>(message.WParam));
  });
  const char* const plain = "object First: TForm\nend\n";
  // The short timer makes the first tick come almost at once, and FreeOnATick needs no other
  // input.
  const char* const ticking = "object First: TForm\nTimer = 1\nend\n";
  const char* const boxed = "object First: TForm\nobject Box: TNVCheckBox\nend\nend\n";
  const struct {
    const char* By;
    TNVActionHandler Handler;
    const char* FirstForm;
    TProgramStep Step;
  } cases[] = {
      {"a message of the program", nullptr, plain, psFree},
      {"the handler of the form's showing", FreeOnShow, plain, psNone},
      {"the handler of the form's closing", FreeOnClose, plain, psNone},
      {"the handler of the form's timer", FreeOnATick, ticking, psNone},
      {"the handler of a click on a check box", FreeOnAClick, boxed, psClickBox},
      {"the handler of a click on Continue", FreeOnAClick, plain, psClickContinue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.By);
    // The second form gives the run somewhere to go, so a run that went on after the freeing would
    // show it and not return by itself.
    gHeld = NewAssistant(u"Report", {Description(c.FirstForm), Description("object Second: TForm\nend\n")}, nullptr);
    gHeld->SetOnAction(c.Handler);
    // Posted before the run starts, as RunAssistant does not return until it ends; the message
    // waits in the queue until the form's loop takes it.
    if (c.Step != psNone) PostMessage(program, kStep, c.Step, 0);
    RegisterRawControlClasses();
    HWND parent = CreateWindowEx(0, kDialogClass, u"Parent", 0, 0, 0, 100, 100, nullptr, 0, nullptr, 0);
    // Called through gHeld, which is null by the time the call returns; a freed run reports
    // nvmCancel.
    EXPECT_EQ(gHeld->RunAssistant(parent), nvmCancel);
    EXPECT_EQ(gHeld, nullptr) << "the assistant was freed";
    EXPECT_TRUE(IsWindowEnabled(parent)) << "the parent is enabled again";
    DestroyWindow(parent);
  }
  // Destroyed after the last case, since every case that has a step posts to this window.
  DeallocateHWnd(program);
}

}  // namespace
