#pragma once
// The application object (forms, the message loop, exceptions, hints) and
// the screen object (forms, cursor, fonts, monitors).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/classes/Resources.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/ScreenCursor.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/HintWindow.h"

using TExceptionEvent = std::function<void(TPersistent* sender, const Exception& e)>;
using TIdleEvent = std::function<void(TPersistent* sender, bool& done)>;
// Sees each message the program's loop takes before it is dispatched; `handled` stops it.
using TMessageEvent = std::function<void(MSG& msg, bool& handled)>;
// Sees each message to the application's window first; true: handled.
using TWindowHook = std::function<bool(TMessage& message)>;
using TShowHintEvent = std::function<void(String& hintStr, bool& canShow, THintInfo& hintInfo)>;

class TApplication : public TComponent {
  KES_CLASS(TApplication, TComponent)

 public:
  // The first application made becomes Application and makes Screen (and the
  // Qt application object when there is none yet).
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  void Initialize() {}
  // Makes a form owned by the application, reads its window description
  // (the resource named like its class), then runs its OnCreate. The first
  // form made becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto* form = new T(this);
    reference = form;
    LoadForm(*form);
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();
  // Takes one message from the queue and handles it (OnMessage first); false when there was none.
  bool ProcessMessage(MSG& msg);
  // The application's own hidden window.
  HWND Handle() const { return FUtilWindow; }
  // Hooks on the application's window, called in the order added; the answer names the hook for UnhookMainWindow.
  int HookMainWindow(TWindowHook hook);
  void UnhookMainWindow(int hook);
  // Waits for one message and handles it; runs OnIdle when the queue is empty.
  void HandleMessage();
  // Shows the message of the exception in flight (or gives it to OnException).
  void HandleException(TPersistent* sender);
  void ShowException(const Exception& error);
  // A message box over the active form: MB_* flags in, the ID* of the answer out.
  int MessageBox(const String& text, const String& caption, UINT flags);

  TCustomForm* MainForm() const { return FMainForm; }
  void ForgetMainForm() { FMainForm = nullptr; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value) { FTitle = value; }
  bool MainFormOnTaskbar() const { return FMainFormOnTaskbar; }
  void SetMainFormOnTaskbar(bool value) { FMainFormOnTaskbar = value; }

  // Hints.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor value) { FHintColor = value; }
  void CancelHint();
  // Shows the hint of the control under the cursor now, without the pause.
  void ActivateHint(TPoint cursorPos);
  void HintMouseMessage(TControl* control, TMessage& message);
  THintWindow* HintWindow() const { return FHintWindow; }
  // Makes the hint window; a program may install its own hint window class.
  const std::function<THintWindow*(TComponent* owner)>& HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(std::function<THintWindow*(TComponent* owner)> value) { FHintWindowClass = std::move(value); }

  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnHint;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void LoadForm(TCustomForm& form);
  void Idle();
  void HintTimerExpired();
  void StartHintTimer(int delay);
  void StopHintTimer();
  void SetHintSource(TControl* control);
  void HintSourceGone();
  void WndProc(TMessage& message);

  TCustomForm* FMainForm = nullptr;
  String FTitle;
  bool FTerminated = false;
  bool FMainFormOnTaskbar = false;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  TColor FHintColor = clInfoBk;
  TControl* FHintControl = nullptr;
  // The control under the mouse, whose hint is the application's; gone when it was freed since.
  TControl* FHintSource = nullptr;
  bool FHintSourceGone = false;
  THintWindow* FHintWindow = nullptr;
  std::function<THintWindow*(TComponent* owner)> FHintWindowClass;
  bool FHintActive = false;
  HWND FUtilWindow = nullptr;
  std::vector<std::pair<int, TWindowHook>> FWindowHooks;
  std::unique_ptr<class QApplication> FOwnQtApplication;
};

// One display area.
class TMonitor {
 public:
  TMonitor(int index, const TRect& bounds, const TRect& workArea, bool primary)
      : FIndex(index), FBounds(bounds), FWorkArea(workArea), FPrimary(primary) {}
  int MonitorNum() const { return FIndex; }
  TRect BoundsRect() const { return FBounds; }
  TRect WorkareaRect() const { return FWorkArea; }
  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  bool Primary() const { return FPrimary; }

 private:
  int FIndex;
  TRect FBounds;
  TRect FWorkArea;
  bool FPrimary;
};

class TScreen : public TComponent, public IScreenCursor {
  KES_CLASS(TScreen, TComponent)

 public:
  explicit TScreen(TComponent* owner);
  ~TScreen() override;

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }

  // While not crDefault, the cursor shown over every window.
  TCursor Cursor() const override { return FCursor; }
  void SetCursor(TCursor value) override;
  // The program's own cursor pictures by cursor value (icons; nullptr for a
  // stock shape, which the desktop draws). The icons stay the caller's.
  HCURSOR Cursors(TCursor index) const;
  void SetCursors(TCursor index, HCURSOR cursor);
  TStrings* Fonts();
  TFont* HintFont() const { return FHintFont.get(); }
  TFont* MenuFont() const { return FMenuFont.get(); }
  TFont* IconFont() const { return FIconFont.get(); }
  int PixelsPerInch() const;
  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int MonitorCount() const;
  TMonitor* Monitors(int index);

  // Bookkeeping of the forms.
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);
  void SetActiveControl(TWinControl* control, TCustomForm* form);
  // A control leaving its form (freed or moved to another) takes the focused control's
  // record along when it holds it. Fires nothing: it may run inside a destructor.
  void DefocusControl(const TWinControl* control);
  void ActivateNextForm(TCustomForm* leaving);
  std::vector<TCustomForm*> DisableOtherForms(TCustomForm* modal);
  void EnableForms(const std::vector<TCustomForm*>& forms);

  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

 private:
  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  std::map<TCursor, HCURSOR> FCursors;
  std::unique_ptr<TStringList> FFonts;
  std::unique_ptr<TFont> FHintFont;
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FIconFont;
  std::vector<std::unique_ptr<TMonitor>> FMonitors;
};

extern TApplication* Application;
extern TScreen* Screen;

// The crash library's places in the application's exception paths: each runs
// first and returns true when it took the exception.
struct TApplicationExceptionHooks {
  // Inside the handler of the exception in flight.
  bool (*handleException)(TPersistent* sender) = nullptr;
  bool (*showException)(const Exception& error) = nullptr;
};
void SetApplicationExceptionHooks(TApplicationExceptionHooks hooks);

// The box TApplication::MessageBox shows: MB_* flags in, the ID* of the answer out. The
// dialogs unit installs its message box at start-up in every program linking this library;
// without a box the text goes to the error stream and the answer is that of a box closed
// without a choice.
using TApplicationMessageBox = int (*)(const String& text, const String& caption, UINT flags);
void SetApplicationMessageBox(TApplicationMessageBox box);
