/*
 * Drives the real main window from a test and answers the dialogs it opens. SetUp makes a hidden
 * window whose messages run queued work, and hooks the screen's change of active form. Start then
 * makes the main window. When a dialog becomes active, the hook records its text, caption and
 * place and queues a key or click, which whatever message loop is then running delivers. Answers
 * are taken from the front of the test's queues, so they must be filled before the dialog opens.
 */
#include "ProgramFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/Program.h"
#include "app/UnitInputBox.h"
#include "app/UpdateCheck.h"
#include "controls/VadSmoothLabel.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/dialogs/DialogsForm.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Registry.h"

namespace e2e {

namespace {

constexpr UINT kRunLater = WM_USER + 1;

// The input box keeps its question in txDotaz. Other dialogs are searched for a "Message" and then
// a "Prompt" component, and one with neither gives its window caption.
String DialogText(TCustomForm& form) {
  if (auto* box = dynamic_cast<TFrmInputBox*>(&form)) return box->txDotaz->Caption()->Text();
  for (const char16_t* name : {u"Message", u"Prompt"})
    if (auto* label = dynamic_cast<TControl*>(form.FindComponent(name))) return label->Caption();
  return form.Caption();
}

}  // namespace

// An empty variable counts as unset, so the picture then goes into root.
String PictureFile(const fs::path& root, const std::string& name) {
  const char* folder = std::getenv("KESTRUNE_SCREENSHOTS");
  return U16((folder && *folder ? fs::path(folder) : root) / name);
}

// The picture is drawn onto a bitmap of its own size first, since the pixel is read from a
// bitmap's canvas.
TColor PixelOfPicture(const String& file, int x, int y) {
  TPicture picture;
  picture.LoadFromFile(file);
  TBitmap bitmap;
  bitmap.SetSize(picture.Width(), picture.Height());
  bitmap.Canvas()->Draw(0, 0, picture.Graphic());
  return bitmap.Canvas()->Pixels(x, y);
}

std::vector<std::string> TreeLines(const TTreeView& tree) {
  std::vector<std::string> lines;
  for (int i = 0; i < tree.Items()->Count(); ++i) {
    const TTreeNode* node = tree.Items()->Item(i);
    lines.push_back(std::string(2 * node->Level(), ' ') + Utf8(node->Text()));
  }
  return lines;
}

void ProgramTest::SetUp() {
  ASSERT_TRUE(FSandbox.Make("kestrune-e2e", {"registry"}));
  Root = FSandbox.Root();
  SetRegistryFolder((Root / "registry").string());
  FSandbox.Announce();
  // The first paint's update check reaches no server unless a test gives it one.
  UpdateSource = TUpdateSource{};
  UpdateSource.Url.clear();
  // One message runs one piece of work. The work leaves the queue before it runs, because it may
  // open a dialog whose own loop handles further messages here.
  FLater = AllocateHWnd([this](TMessage& message) {
    if (message.Msg != kRunLater || FLaterWork.empty()) return;
    std::function<void()> work = std::move(FLaterWork.front());
    FLaterWork.pop_front();
    work();
  });
  Screen->OnActiveFormChange = [this](TPersistent*) {
    TCustomForm* active = Screen->ActiveForm();
    // The platform's dialogs, the program's input box and the translated message boxes.
    const bool box = dynamic_cast<TDialogForm*>(active) || dynamic_cast<TFrmInputBox*>(active) ||
                     (active && active->FindComponent(u"Message"));
    if (active && active != Main && box) AnswerDialog(*active);
  };
}

// The hook goes first, so that no form activated while Main is deleted reaches AnswerDialog.
// CurrentDiscDir and SortColumn are globals that outlive the windows and would carry over into the
// next test.
void ProgramTest::TearDown() {
  Screen->OnActiveFormChange = nullptr;
  delete Main;
  Main = nullptr;
  DeallocateHWnd(FLater);
  FLaterWork.clear();
  CurrentDiscDir = u"\\";
  SortColumn = 0;
  FSandbox.Remove();
}

void ProgramTest::Later(std::function<void()> work) {
  FLaterWork.push_back(std::move(work));
  PostMessage(FLater, kRunLater, 0, 0);
}

// Each step posts the next only after it has run: of three steps, the second is queued when the
// first returns. An empty list ends the chain.
void ProgramTest::LaterSteps(std::deque<std::function<void()>> steps) {
  if (steps.empty()) return;
  std::function<void()> first = std::move(steps.front());
  steps.pop_front();
  // Posted after the input the step gives, so the loop takes that input first.
  Later([this, first = std::move(first), rest = std::move(steps)]() mutable {
    first();
    LaterSteps(std::move(rest));
  });
}

void ProgramTest::AnswerDialog(TCustomForm& form) {
  // A dialog becomes the active form again when it gets the focus back; it is answered once.
  constexpr int64_t kAnswered = 0x4B45;
  // File dialogs are answered by their tests.
  if (form.Tag() == kAnswered || form.FindComponent(u"FileName")) return;
  form.SetTag(kAnswered);
  Boxes.push_back(Utf8(DialogText(form)));
  BoxCaptions.push_back(Utf8(form.Caption()));
  TRect ok{};
  if (auto* button = dynamic_cast<TControl*>(form.FindComponent(u"OK")))
    ok = Bounds(button->ClientToScreen(TPoint(0, 0)).X, button->ClientToScreen(TPoint(0, 0)).Y, button->Width(),
                button->Height());
  // Boxes, BoxCaptions and BoxPlaces each gain one entry per answered dialog, so one index fits
  // all three.
  BoxPlaces.push_back({form.BoundsRect(), ok});
  if (SeeBox) SeeBox(form);
  auto* value = dynamic_cast<TEdit*>(form.FindComponent(u"Value"));
  if (!value) value = dynamic_cast<TEdit*>(form.FindComponent(u"edVstup"));
  // The program's input box is made once and shown again: it is answered at every showing.
  const bool reused = dynamic_cast<TFrmInputBox*>(&form) != nullptr;
  // Only a dialog without an edit field takes a name from BoxButtons. A name that matches no
  // button is still used up, and the dialog gets Escape below.
  if (!value && !BoxButtons.empty()) {
    const std::string name = BoxButtons.front();
    BoxButtons.pop_front();
    if (name.empty()) return;
    auto* button = dynamic_cast<TControl*>(form.FindComponent(Utf8ToString(name)));
    if (button) {
      Later([button] { InputClick(*button, TPoint(5, 5)); });
      return;
    }
  }
  if (!value || InputAnswers.empty() || !InputAnswers.front()) {
    if (value && !InputAnswers.empty()) InputAnswers.pop_front();
    // The tag is cleared only after the key, or a regained focus could queue a second answer. Only
    // the reused form is touched then, as it outlives its showing.
    Later([&form, reused] {
      InputKey(VK_ESCAPE);
      if (reused) form.SetTag(0);
    });
    return;
  }
  const String typed = Utf8ToString(*InputAnswers.front());
  InputAnswers.pop_front();
  Later([&form, reused, value, typed] {
    value->SetText(typed);
    InputKey(VK_RETURN);
    if (reused) form.SetTag(0);
  });
}

void ProgramTest::UseDrives(const std::string& drives) const { FSandbox.UseDrives(drives); }

// Drives and language are written before the windows are made, so that they are there to be read
// at creation.
void ProgramTest::Start(const std::string& lang, const std::string& drives) {
  UseDrives(drives);
  if (!lang.empty()) WriteRegistryString(u"Lang", Utf8ToString(lang));
  Main = CreateProgramWindows();
  Main->SetChooseJob([] { return -1; });
}

void ProgramTest::StartDataDisc(const std::string& lang) {
  Start(lang);
  Main->SetChooseJob([] { return 1; });
  Main->btnNewClick(nullptr);
}

std::string ProgramTest::RegistryValue(const char16_t* name) const {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(kSettingsKey) || !registry.ValueExists(name)) return "<none>";
  if (registry.GetDataType(name) == rdInteger) return std::to_string(registry.ReadInteger(name));
  return Utf8(registry.ReadString(name));
}

// A failed ASSERT here leaves only this function; the calling test goes on.
void ProgramTest::WriteRegistryString(const char16_t* name, const String& value) const {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.WriteString(name, value);
}

fs::path ProgramTest::WriteSource(const std::string& relative, const std::string& contents) const {
  return FSandbox.WriteSource(relative, contents);
}

std::vector<std::string> ProgramTest::Rows() const {
  std::vector<std::string> rows;
  for (int i = 0; i < Main->FileList->Items()->Count(); ++i) {
    TListItem* row = Main->FileList->Items()->Item(i);
    rows.push_back(Utf8(row->Caption() + u"|" + row->SubItems()->Strings(0)));
  }
  return rows;
}

std::vector<std::string> ProgramTest::Captions() const {
  std::vector<std::string> captions;
  for (int i = 0; i < Main->FileList->Items()->Count(); ++i)
    captions.push_back(Utf8(Main->FileList->Items()->Item(i)->Caption()));
  return captions;
}

// Rows not named are deselected. A caption that matches no row passes silently.
void ProgramTest::SelectRows(const std::vector<std::string>& captions) const {
  for (int i = 0; i < Main->FileList->Items()->Count(); ++i) {
    TListItem* row = Main->FileList->Items()->Item(i);
    row->SetSelected(std::find(captions.begin(), captions.end(), Utf8(row->Caption())) != captions.end());
  }
}

// Scans down at x = 40 for the first hit: a row first met at y = 36 gives (40, 40). Only rows
// scrolled into view are found.
TPoint ProgramTest::RowPoint(TListView& list, const std::string& caption) const {
  for (int y = 0; y < list.ClientHeight(); ++y)
    if (TListItem* row = list.GetItemAt(40, y); row && Utf8(row->Caption()) == caption) return TPoint(40, y + 4);
  ADD_FAILURE() << "no row " << caption;
  return TPoint(0, 0);
}

// A folder showing on y = 40 to 55 gives {40, 56}. One that is not showing gives the tree's height
// twice, which FolderPoint takes as absent.
std::pair<int, int> ProgramTest::FolderRows(const std::string& name) const {
  const TShellTreeView& tree = *Main->lbDir;
  const auto named = [&](int y) {
    const TTreeNode* node = tree.GetNodeAt(tree.Width() / 2, y);
    return node && Utf8(node->Text()) == name;
  };
  int top = 0;
  while (top < tree.Height() && !named(top)) ++top;
  int bottom = top;
  while (bottom < tree.Height() && named(bottom)) ++bottom;
  return {top, bottom};
}

TPoint ProgramTest::FolderPoint(const std::string& name) const {
  const auto [top, bottom] = FolderRows(name);
  if (top == bottom) ADD_FAILURE() << "no folder " << name;
  return TPoint(Main->lbDir->Width() / 2, (top + bottom) / 2);
}

// The short move with the button down comes while the pointer is still near the row, so the drag
// begins in the list before it crosses to the tree.
void ProgramTest::DragToTree(const std::string& caption) {
  const TPoint from = RowPoint(*Main->lbFiles, caption);
  InputMouseMove(*Main->lbFiles, from);
  InputMouseDown(*Main->lbFiles, mbLeft, from);
  InputMouseMove(*Main->lbFiles, TPoint(from.X + 20, from.Y + 5));
  InputMouseMove(*Main->FileList, TPoint(60, 120));
  InputMouseUp(*Main->FileList, mbLeft, TPoint(60, 120));
  Pump();
}

// Nothing replaces the break: "ab\r\ncd" becomes "abcd". A lone "\n" stays.
std::string Unbroken(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
  return text;
}

void ProgramTest::Pump(int rounds) const {
  for (int i = 0; i < rounds; ++i) ProcessMessages();
}

}  // namespace e2e
