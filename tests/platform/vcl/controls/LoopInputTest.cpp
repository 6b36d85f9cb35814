// Input given while a loop of the program's own runs waits in the queue for
// that loop, as a person's input does: a drag loop takes the moves and the
// release through its GetMessage, and a modal loop hands the keys to the
// message filter hooks before the focused control sees them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Hooks.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/platform/vcl/support/ClickClosingABox.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

TEST(LoopInput, DragLoopTakesTheMovesAndTheReleaseItself) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  auto* source = new TDragSource(&form);
  source->SetParent(&form);
  source->SetBounds(10, 10, 200, 100);
  form.Show();
  Application->ProcessMessages();
  WhileModal([source] { return GetCapture() == source->Handle(); },
             [source] {
               InputMouseMove(*source, Point(40, 20));
               InputMouseMove(*source, Point(90, 60));
               InputMouseUp(*source, mbLeft, Point(90, 60));
               // Input that went past the loop leaves it a way out.
               PostMessage(source->Handle(), WM_CANCELMODE, 0, 0);
             });
  InputMouseMove(*source, Point(5, 5));
  InputMouseDown(*source, mbLeft, Point(5, 5));

  std::vector<std::pair<UINT, TPoint>> seen;
  for (const MSG& msg : source->Seen)
    seen.emplace_back(msg.message,
                      Point(static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))));
  const std::vector<std::pair<UINT, TPoint>> expected = {
      {WM_MOUSEMOVE, Point(40, 20)}, {WM_MOUSEMOVE, Point(90, 60)}, {WM_LBUTTONUP, Point(90, 60)}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetCapture(), nullptr);
}

std::vector<MSG> gFiltered;

LRESULT NoteDialogKeys(int code, WPARAM, LPARAM lParam) {
  const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) gFiltered.push_back(msg);
  return 0;
}

TEST(LoopInput, ModalLoopGivesTheKeysToTheMessageFilterFirst) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(10, 10, 150, 23);
  gFiltered.clear();
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, &NoteDialogKeys, nullptr, 0);
  WhileModal([&form] { return form.Showing(); },
             [&form, edit] {
               edit->SetFocus();
               InputKey('A');
               PostMessage(form.Handle(), WM_CLOSE, 0, 0);
             });
  form.ShowModal();
  UnhookWindowsHookEx(hook);

  std::vector<std::pair<UINT, WPARAM>> filtered;
  for (const MSG& msg : gFiltered) {
    EXPECT_EQ(msg.hwnd, edit->Handle());
    filtered.emplace_back(msg.message, msg.wParam);
  }
  const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}};
  EXPECT_EQ(filtered, expected);
  EXPECT_EQ(edit->Text(), u"a");
}

// The mouse queued for a control freed before the loop read it goes to the form beneath, as
// the desktop gives it there: a press there is a press, not the second of a double click begun
// on the freed control, in the form's own client coordinates.
TEST(LoopInput, MouseForAControlFreedMeanwhileReachesTheFormBeneathAsItsOwn) {
  struct Case {
    const char* Name;
    std::function<void(TCustomControl& control)> FreeOnFirstClick;
    std::function<void(TCustomControl& control)> Give;
    std::vector<std::string> Expected;
  };
  const auto freeOnClick = [](TCustomControl& c) { c.OnClick = [&c](TPersistent*) { delete &c; }; };
  const auto freeOnPress = [](TCustomControl& c) {
    c.OnMouseDown = [&c](TPersistent*, TMouseButton, TShiftState, int, int) { delete &c; };
  };
  const Case cases[] = {
      {"the first click of a double click frees the control",
       freeOnClick,
       [](TCustomControl& c) { InputDoubleClick(c, Point(10, 10)); },
       {"down 160,110", "up 160,110"}},
      {"the press frees the control",
       freeOnPress,
       [](TCustomControl& c) { InputClick(c, Point(10, 10)); },
       {"up 160,110"}},
      {"a release posted by code goes with the control it was posted to",
       freeOnPress,
       [](TCustomControl& c) {
         const HWND window = c.Handle();
         InputClick(c, Point(10, 10));
         PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
       },
       {"up 160,110"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    auto* control = new TCustomControl(&form);
    control->SetParent(&form);
    control->SetBounds(150, 100, 80, 40);
    c.FreeOnFirstClick(*control);
    std::vector<std::string> formSaw;
    const auto note = [&formSaw](const char* what, int x, int y) {
      formSaw.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    form.OnMouseDown = [&note](TPersistent*, TMouseButton, TShiftState, int x, int y) { note("down", x, y); };
    form.OnMouseUp = [&note](TPersistent*, TMouseButton, TShiftState, int x, int y) { note("up", x, y); };
    form.OnDblClick = [&formSaw](TPersistent*) { formSaw.push_back("double click"); };
    WhileModal([&form] { return form.Showing(); },
               [&form, control, &c] {
                 c.Give(*control);
                 PostMessage(form.Handle(), WM_CLOSE, 0, 0);
               });
    form.ShowModal();
    EXPECT_EQ(formSaw, c.Expected);
  }
}

// A click whose press closes a modal form leaves its release to the window beneath, as the desktop
// does; a release alone clicks nothing there.
TEST(LoopInput, AClickThatClosesAModalFormClicksNothingBeneathIt) {
  struct Case {
    const char* Name;
    std::function<TControl*(TForm& owner)> Make;
  };
  const Case cases[] = {
      {"button", [](TForm& owner) -> TControl* { return new TButton(&owner); }},
      {"check box", [](TForm& owner) -> TControl* { return new TCheckBox(&owner); }},
      {"custom control", [](TForm& owner) -> TControl* { return new TCustomControl(&owner); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm mainForm(nullptr);
    mainForm.SetBounds(40, 40, 300, 200);
    TControl* beneath = c.Make(mainForm);
    beneath->SetParent(&mainForm);
    beneath->SetBounds(100, 80, 100, 30);
    int clicks = 0;
    beneath->OnClick = [&clicks](TPersistent*) { ++clicks; };
    mainForm.Show();
    ClickClosingABoxOver(beneath->ClientToScreen(Point(50, 15)));
    EXPECT_EQ(clicks, 0);
  }
}

}  // namespace
