#include "platform/vcl/forms/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <iostream>
#include <mutex>
#include <utility>

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/forms/DisplayChanges.h"
#include "platform/vcl/forms/HintAction.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/InputQueue.h"
#include "platform/win/Libraries.h"
#include "platform/win/MessageLoop.h"

TApplication* Application = nullptr;

namespace {

std::mutex gExceptionHooksLock;
TApplicationExceptionHooks gExceptionHooks;

TApplicationExceptionHooks ExceptionHooks() {
  std::lock_guard lock(gExceptionHooksLock);
  return gExceptionHooks;
}

// A function-local static: the dialogs unit installs its box from a static initialiser.
TApplicationMessageBox& InstalledMessageBox() {
  static TApplicationMessageBox box = nullptr;
  return box;
}

}  // namespace

void SetApplicationExceptionHooks(TApplicationExceptionHooks hooks) {
  std::lock_guard lock(gExceptionHooksLock);
  gExceptionHooks = hooks;
}

void SetApplicationMessageBox(TApplicationMessageBox box) { InstalledMessageBox() = box; }

namespace {

constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
constexpr int kHintShortPause = 50;
constexpr int kHintCursorOffset = 20;

int gQtArgc = 1;
char gQtProgramName[] = "program";
char* gQtArgv[] = {gQtProgramName, nullptr};

// The program file's name without its extension, as the class library titles an application.
String ProgramFileTitle() { return ChangeFileExt(ExtractFileName(GetModuleFileName(nullptr)), String()); }

bool IsKeyMessage(UINT msg) { return msg >= WM_KEYDOWN && msg <= WM_SYSCHAR; }

bool CancelsHint(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN ||
         msg == WM_MBUTTONDOWN;
}

void HintHook(TControl* control, TMessage& message) {
  if (Application) Application->HintMouseMessage(control, message);
}

// The text before "|" is the short hint shown in the hint window.
String ShortHint(const String& hint) {
  size_t bar = hint.find(u'|');
  return bar == String::npos ? hint : hint.substr(0, bar);
}

// The control whose hint shows: the one under the cursor or the nearest
// parent that shows hints.
TControl* HintControlAt(TControl* control) {
  while (control && !control->ShowHint()) control = control->Parent();
  return control;
}

// The hint of the control or, when it has none, of its nearest parent that has one.
String HintOf(TControl* control) {
  while (control && control->Hint().empty()) control = control->Parent();
  return control ? control->Hint() : String();
}

// The desktop's MDI keys, while an MDI child of the main form is active: Ctrl+F6 and
// Ctrl+Shift+F6 go round the children, Ctrl+F4 closes the active one.
bool IsMDIMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
  if (msg.wParam != VK_F6 && msg.wParam != VK_F4) return false;
  TCustomForm* frame = Application ? Application->MainForm() : nullptr;
  TCustomForm* child = frame && frame->FormStyle() == fsMDIForm ? frame->ActiveMDIChild() : nullptr;
  if (!child) return false;
  WPARAM command = SC_CLOSE;
  if (msg.wParam == VK_F6) command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
  SendMessage(child->Handle(), WM_SYSCOMMAND, command, 0);
  return true;
}

TControl* DeepestControlAt(TWinControl* top, POINT screen) {
  TControl* found = top;
  for (TWinControl* container = top; container;) {
    TControl* child = container->ControlAtPos(container->ScreenToClient(screen), true, true);
    if (!child) break;
    found = child;
    container = dynamic_cast<TWinControl*>(child);
  }
  return found;
}

// A name edited in place in a list or tree takes its keys as any text box does: Ctrl+A selects
// the text, Del deletes a letter.
bool EditsInPlace() {
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QWidget* viewport = editor ? editor->parentWidget() : nullptr;
  return viewport && qobject_cast<QAbstractItemView*>(viewport->parentWidget());
}

bool IsMenuKey(TWinControl& control, WORD key, TShiftState shift) {
  if (EditsInPlace()) return false;
  for (TControl* each = &control; each != nullptr; each = each->Parent())
    if (TPopupMenu* menu = each->PopupMenu(); menu && menu->IsShortCut(key, shift)) return true;
  TCustomForm* form = GetParentForm(&control);
  if (form && form->IsShortCut(key, shift)) return true;
  // An MDI child lies inside its frame's window, whose menus hear the child's keys after it.
  TCustomForm* frame = form && form->FormStyle() == fsMDIChild ? Application->MainForm() : nullptr;
  return frame && frame != form && frame->Enabled() && frame->IsShortCut(key, shift);
}

}  // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  if (!QCoreApplication::instance()) FOwnQtApplication = std::make_unique<QApplication>(gQtArgc, gQtArgv);
  FTitle = ProgramFileTitle();
  // Windows without a caption of their own are named after the program, not Qt's stand-in name.
  if (FOwnQtApplication) QCoreApplication::setApplicationName(QString::fromStdU16String(FTitle));
  if (!Application) Application = this;
  if (!Screen) new TScreen(this);
  if (Application == this) WatchDisplayChanges();
  InstallMenuWindows();
  FHintWindowClass = [](TComponent* hintOwner) { return new THintWindow(hintOwner); };
  FUtilWindow = AllocateHWnd([this](TMessage& message) { WndProc(message); });
  SetHintMouseHook(&HintHook);
  SetInputFilter([](MSG& msg) {
    if (Application && CancelsHint(msg.message)) Application->CancelHint();
    if (DragKeyMessage(msg)) return true;
    if (!IsKeyMessage(msg.message)) return false;
    if (IsMDIMessage(msg)) return true;
    TWinControl* control = FindControl(msg.hwnd);
    if (!control) return false;
    // A released control takes no key by any route: its own, its menus' or its form's.
    if (ReleasePending(control)) return true;
    // Menu short cuts come before the control's own keys: the popup menus of the control and
    // its parents first, then the form's menu and action lists.
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
        IsMenuKey(*control, static_cast<WORD>(msg.wParam), KeyDataToShiftState(msg.lParam)))
      return true;
    return control->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
  });
  SetLoopExceptionHandler([](std::exception_ptr error) {
    if (!Application) return;
    try {
      std::rethrow_exception(error);
    } catch (...) {
      Application->HandleException(Application);
    }
  });
}

TApplication::~TApplication() {
  // What was released and not freed yet goes with the program: the forms' posted releases
  // are served, the released controls freed.
  if (Application == this) {
    MSG release;
    while (PeekMessage(release, nullptr, CM_RELEASE, CM_RELEASE, PM_REMOVE)) DispatchMessage(release);
    FreeAllReleasedControls();
  }
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TCustomForm*>(Components(i))) form->BeforeDestruction();
  // The forms' widgets go while the Qt application they belong to still exists.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  if (Application == this) {
    SetInputFilter(nullptr);
    SetHintMouseHook(nullptr);
    SetLoopExceptionHandler(nullptr);
  }
  DeallocateHWnd(FUtilWindow);
  if (Application == this) Application = nullptr;
}

// Reading the form and its OnCreate may free it: a freed form is no main form.
void TApplication::LoadForm(TCustomForm& form) {
  const TLives made(&form);
  InitComponentRes(form);
  if (!made) return;
  form.AfterConstruction();
  if (made && !FMainForm) FMainForm = &form;
}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  // A handler's exception is the application's to show; the loop goes on.
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Terminate() {
  if (FTerminated) return;
  FTerminated = true;
  PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
  TMessageLoopMark loop;
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

namespace {

// ProcessMessages hands a handler's exception to the loop's handler, as the platform's own does.
void DispatchUnlessHandled(MSG& msg, const TMessageEvent& onMessage, bool guarded) {
  THandlerFrame frame;  // OnMessage is a handler like any other
  bool handled = false;
  Fire(onMessage, msg, handled);
  if (handled) return;
  if (!guarded) {
    DispatchMessage(msg);
    return;
  }
  try {
    DispatchMessage(msg);
  } catch (...) {
    HandleLoopException(std::current_exception());
  }
}

}  // namespace

bool TApplication::ProcessMessage(MSG& msg) {
  if (!PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return false;
  }
  DispatchUnlessHandled(msg, OnMessage, true);
  return true;
}

void TApplication::HandleMessage() {
  TMessageLoopMark loop;
  MSG msg;
  if (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) FTerminated = true;
    else DispatchUnlessHandled(msg, OnMessage, false);
    return;
  }
  Idle();
  if (FTerminated) return;
  if (!GetMessage(msg, nullptr, 0, 0)) {
    FTerminated = true;
    return;
  }
  DispatchUnlessHandled(msg, OnMessage, false);
}

int TApplication::HookMainWindow(TWindowHook hook) {
  static int next = 0;
  FWindowHooks.emplace_back(++next, std::move(hook));
  return next;
}

void TApplication::UnhookMainWindow(int hook) {
  std::erase_if(FWindowHooks, [hook](const auto& entry) { return entry.first == hook; });
}

// The idle handlers run outside any message: they get a handler frame of their own.
void TApplication::Idle() {
  THandlerFrame frame;
  bool done = true;
  HintSourceGone();
  if (!Fire(OnIdle, this, done)) return;
  // Actions update themselves (OnUpdate) whenever the queue runs dry.
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (i < Screen->FormCount()) Screen->Forms(i)->UpdateActions();
}

void TApplication::HandleException(TPersistent* sender) {
  THandlerFrame frame;  // OnException may run after the message's own frame has ended
  if (auto hook = ExceptionHooks().handleException; hook && hook(sender)) return;
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const Exception& error) {
    if (OnException) Fire(OnException, sender, error);
    else ShowException(error);
  } catch (const std::exception& error) {
    Exception wrapped(Utf8ToString(error.what()));
    if (OnException) Fire(OnException, sender, wrapped);
    else ShowException(wrapped);
  }
}

void TApplication::ShowException(const Exception& error) {
  if (auto hook = ExceptionHooks().showException; hook && hook(error)) return;
  String text = error.Message();
  if (!text.empty() && text.back() > u'.') text += u'.';
  // A window cannot be answered without a desktop: there the message goes to
  // the error stream.
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    std::cerr << StringToUtf8(text) << std::endl;
    return;
  }
  MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const String& text, const String& caption, UINT flags) {
  if (TApplicationMessageBox box = InstalledMessageBox()) return box(text, caption, flags);
  std::cerr << StringToUtf8(text) << std::endl;
  return IDCANCEL;
}

// ---- hints ----

void TApplication::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  if (!value) CancelHint();
}

void TApplication::HintMouseMessage(TControl* control, TMessage& message) {
  // Telling that an earlier hint went may free the control.
  const TGuard<TControl> target(control);
  HintSourceGone();
  if (!target) return;
  TPoint local = PointFromLParam(message.LParam);
  TPoint screen = control->ClientToScreen(local);
  TWinControl* top = control->Parent() ? control->Parent() : dynamic_cast<TWinControl*>(control);
  while (top && top->Parent()) top = top->Parent();
  TControl* under = top ? DeepestControlAt(top, screen) : nullptr;
  // The program's OnHint may free the control under the mouse: its hint is not shown then.
  const TGuard<TControl> underLeft(under);
  SetHintSource(under);
  SetApplicationHint(GetLongHint(HintOf(under)));
  if (under && !underLeft) return CancelHint();
  if (!FShowHint) return;
  TControl* hintControl = HintControlAt(under);
  if (!hintControl || hintControl->Hint().empty()) {
    CancelHint();
    return;
  }
  if (hintControl == FHintControl) return;
  bool wasActive = FHintActive;
  CancelHint();
  FHintControl = hintControl;
  hintControl->FreeNotification(this);
  StartHintTimer(wasActive ? kHintShortPause : FHintPause);
}

void TApplication::SetHintSource(TControl* control) {
  FHintSource = control;
  if (control) control->FreeNotification(this);
}

// The control whose hint the application's was went: as nothing of it is under the mouse any
// more, the hint is told empty, so the next control's hint is told even when it reads the same.
void TApplication::HintSourceGone() {
  if (std::exchange(FHintSourceGone, false)) SetApplicationHint(String());
}

void TApplication::StartHintTimer(int delay) {
  SetTimer(FUtilWindow, kHintShowTimer, static_cast<UINT>(std::max(delay, 0)), nullptr);
}

void TApplication::StopHintTimer() {
  KillTimer(FUtilWindow, kHintShowTimer);
  KillTimer(FUtilWindow, kHintHideTimer);
}

void TApplication::WndProc(TMessage& message) {
  for (const auto& [id, hook] : std::vector<std::pair<int, TWindowHook>>(FWindowHooks))
    if (hook(message)) return;
  if (message.Msg != WM_TIMER) {
    message.Result = DefWindowProc(FUtilWindow, message.Msg, message.WParam, message.LParam);
    return;
  }
  if (message.WParam == kHintShowTimer) {
    KillTimer(FUtilWindow, kHintShowTimer);
    POINT cursor;
    GetCursorPos(cursor);
    ActivateHint(cursor);
  } else if (message.WParam == kHintHideTimer) {
    CancelHint();
  }
}

void TApplication::ActivateHint(TPoint cursorPos) {
  TControl* control = FHintControl;
  if (!control || !FShowHint) return;
  THintInfo info;
  info.HintControl = control;
  info.HintMaxWidth = Screen ? Screen->Width() : 800;
  info.HintColor = FHintColor;
  info.CursorRect = control->ClientRect();
  info.CursorPos = control->ScreenToClient(cursorPos);
  info.HideTimeout = FHintHidePause;
  info.HintStr = ShortHint(control->Hint());
  // The control's CM_HINTSHOW and OnShowHint may free it: no hint shows for it then.
  const TLives hinted(control);
  bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && hinted) Fire(OnShowHint, info.HintStr, canShow, info);
  FHintActive = canShow && hinted && !info.HintStr.empty();
  if (!FHintActive) return;
  if (!FHintWindow) FHintWindow = FHintWindowClass(this);
  FHintWindow->SetColor(info.HintColor);
  TRect rect = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  int left = cursorPos.X;
  int top = cursorPos.Y + kHintCursorOffset;
  FHintWindow->ActivateHint(Bounds(left, top, rect.Width(), rect.Height()), info.HintStr);
  if (info.HideTimeout > 0) SetTimer(FUtilWindow, kHintHideTimer, static_cast<UINT>(info.HideTimeout), nullptr);
}

void TApplication::CancelHint() {
  StopHintTimer();
  if (FHintWindow && FHintWindow->IsHintShowing()) FHintWindow->ReleaseHandle();
  FHintActive = false;
  FHintControl = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMainForm) FMainForm = nullptr;
  if (component == FHintWindow) FHintWindow = nullptr;
  if (component == FHintControl) CancelHint();
  // Told once the freeing is over, not from inside it: when the queue runs dry or the mouse moves.
  if (component == FHintSource) {
    FHintSource = nullptr;
    FHintSourceGone = true;
  }
}

KES_PUBLISHED_CPP(TApplication) {}

KES_PUBLISHED_CPP(TScreen) {}
