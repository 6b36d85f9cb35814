#pragma once
// The crash dialog: a plain top-level window with the message, the large icon,
// up to seven buttons painted by the library, a countdown that presses one of
// them, and, in the full box with the report shown, the report tabs.
#include <memory>

#include "crashreport/dialogs/kovExceptButtons.h"
#include "crashreport/dialogs/kovExceptDetailsPage.h"
#include "crashreport/dialogs/kovExceptDialogLayout.h"
#include "crashreport/dialogs/kovExceptDialogRules.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/menus/Menus.h"

constexpr UINT kDialogReportChanged = 1801;
constexpr WPARAM kReportChangedW = 1357;
constexpr LPARAM kReportChangedL = 2468;
constexpr UINT_PTR kCountdownTimer = 777;

// The window's text measurement for the layout: FFont1 in a scratch context.
TBoxMeasure WindowMeasure(HDC dc);

class TExceptionBox {
 public:
  // Builds and shows the dialog for the exception as the record describes it.
  TExceptionBox(const IKEException& exception, const TBoxRecord& record);
  ~TExceptionBox();
  TExceptionBox(const TExceptionBox&) = delete;
  TExceptionBox& operator=(const TExceptionBox&) = delete;

  HWND Handle() const { return FMainWnd; }
  HWND Button(TKEButton button) const { return FButtons[button]; }
  HWND Tabs() const { return FDetails ? FDetails->Handle() : nullptr; }
  // The list or edit of the selected report tab, nullptr without one.
  HWND DetailsView() const { return FDetails ? FDetails->View() : nullptr; }
  HWND TimerButton() const { return FTimerBtn; }
  bool CountdownRunning() const { return FTime != 0; }
  bool Reshow() const { return FReshow; }
  const TBoxRecord& Record() const { return FRecord; }
  const TBoxLayout& Layout() const { return FLayout; }
  const IKEException& Exception() const { return FExc; }

  void DoDetails();
  void CloseMainWnd();

 private:
  static void BugReportChanged(bool complete, const String& report, const IKEException& exception, void* data);
  static LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DialogWndMethod(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void MakeFonts();
  void MakeWindow();
  void MakeChildren();
  HWND CreateDialogButton(TKEButton button);
  HWND MakeChild(const char16_t* className, const String& text, DWORD style, const RECT& place, int id);
  void MakeTabs();
  void FitHeaderFields();
  void SizeAndPlace();
  void StartCountdown();
  void ShowDialog();
  // Message handlers.
  void OnClose();
  void OnCommand(WPARAM wParam, LPARAM lParam);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void PaintItem(const DRAWITEMSTRUCT& item);
  void OnFocusChange(HWND button, bool arrived);
  void OnTimer();
  void OnPosChanging(const WINDOWPOS& pos);
  void RunAction(TBoxAction action);
  void StopCountdown();
  void ClickFeedback(HWND button, TKEButton which);
  int32_t ButtonOf(HWND window) const;
  void Guarded(const std::exception_ptr& error);

  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  IKEException FExc;
  WNDPROC FDefProc = nullptr;
  TBoxRecord FRecord;
  TBoxLayout FLayout;
  HFONT FFont1 = nullptr, FFont2 = nullptr, FFont3 = nullptr;
  std::unique_ptr<TButtonPainter> FPainter;
  HWND FMainWnd = nullptr;
  HWND FReportWindow = nullptr;
  std::unique_ptr<TExceptDetailsPage> FDetails;
  HWND FText = nullptr;
  HWND FIcoWnd = nullptr;
  std::array<HWND, kButtonCount> FButtons{};
  HWND FTimerBtn = nullptr;
  HWND FFocusedButton = nullptr;  // the button that had the focus last
  bool FReshow = false;
  uint32_t FTime = 0;
  int32_t FMinWidth = 0, FMinHeight = 0;
  bool FSizingDone = false;
  bool FShuttingDown = false;
};

// Builds the box of the kind and runs its modal loop; shows a full box with the report
// afterwards when the user asked for the details.
void RunExceptionBox(const IKEException& exception, TBoxKind kind, bool beep);
// The message-loop step for a message taken from the queue: true when it was used up.
bool PreprocessBoxMessage(TExceptionBox& box, MSG& msg);
// The loop for a first box and the full box "details" opens.
void RunBoxes(const IKEException& exception, const TBoxRecord& first, const std::function<TBoxRecord()>& details);
// The crash dialog open in this process, nullptr when none.
HWND OpenExceptionBox();
// The frozen main thread answers again: the open box of the freeze closes, or, when the answer
// comes before the box is open, the box closes as it opens.
void WakeExceptionBox();
