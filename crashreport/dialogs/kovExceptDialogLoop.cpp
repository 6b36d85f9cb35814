// The crash dialog's modal loop and the reshow with the report.
#include <optional>

#include "crashreport/catching/kovHandling.h"
#include "crashreport/catching/kovUnderBox.h"
#include "crashreport/core/kovExcept.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/kovExceptDialog.h"
#include "platform/rawctl/RawControls.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

namespace {

void HandleExceptionUnderBox() {
  THandleArgs args;
  args.exceptObject = std::current_exception();
  args.source = esApplicationHandleException;
  HandleException(std::move(args));
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

void RunHelpHandlers(const IKEException& exception) {
  if (auto run = ExceptActionHooks().runActionHandlers) run(eaHelp, exception);
}

String ClipboardText(const TExceptionBox& box) {
  return box.Record().autoShowBugReport ? box.Exception()->GetBugReport(false, -1) : box.Record().message;
}

}  // namespace

bool PreprocessBoxMessage(TExceptionBox& box, MSG& msg) {
  const TBoxRecord& record = box.Record();
  // With Alt held the platform may report the key as a system key.
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (keyDown && record.detailsHotKey && msg.wParam == WPARAM(record.detailsHotKey) && CanReshow(record) &&
      !record.autoShowBugReport && KeyDown(VK_SHIFT) && KeyDown(VK_CONTROL) && KeyDown(VK_MENU)) {
    box.DoDetails();
    return true;
  }
  if (msg.message == WM_KEYDOWN) {
    if (msg.wParam == VK_ESCAPE) {
      msg.hwnd = box.Handle();
      msg.message = WM_CLOSE;
      msg.wParam = 0;
      msg.lParam = 0;
      Serve([&] { DispatchMessage(msg); });  // nothing of the box is touched after it here
      return true;
    }
    if (msg.wParam == VK_F1) RunHelpHandlers(box.Exception());
    if (msg.wParam == 'C' && KeyDown(VK_CONTROL)) {
      msg.wParam = 0;  // swallowed: the focused control never sees it
      CopyTextToClipboard(ClipboardText(box));
    }
  }
  return msg.hwnd != box.DetailsView() && IsDialogMessage(box.Handle(), msg);
}

void RunBoxes(const IKEException& exception, const TBoxRecord& first, const std::function<TBoxRecord()>& details) {
  bool reshow = false;
  {
    // The loop serves the program's own messages too: a crash they meet here is handled here.
    std::optional<TBoxOnThread> boxHere;
    if (LibraryArmed()) boxHere.emplace(exception);
    TExceptionBox box(exception, first);
    MSG msg;
    // A quit the program posts under the box waits for the person's answer, then goes to the
    // program's own loop, as after any modal loop.
    std::optional<int> quitCode;
    // The box is this frame's own, which no handler served here can free; one may destroy its
    // window, which each turn reads again.
    while (box.Handle() && IsWindow(box.Handle())) {
      BOOL got = 0;
      Serve([&] { got = GetMessage(msg, nullptr, 0, 0); });
      if (!got) {
        quitCode = int(msg.wParam);
        continue;
      }
      try {
        Serve([&] {
          if (!PreprocessBoxMessage(box, msg)) DispatchMessage(msg);
        });
      } catch (...) {
        // An exception out of the program's handler would take the box with it.
        if (!boxHere) throw;
        HandleExceptionUnderBox();
      }
    }
    reshow = CanReshow(first) && box.Reshow();
    if (quitCode) PostQuitMessage(*quitCode);
  }
  if (reshow) RunBoxes(exception, details(), details);
}

void RunExceptionBox(const IKEException& exception, TBoxKind kind, bool beep) {
  RunBoxes(exception, BoxRecordOf(exception, kind, beep), [&exception] { return DetailsRecordOf(exception); });
}
