#pragma once
// An assistant form: a plain top-level window with a heading, a step indicator,
// content items and the three main buttons, run modally with its own loop.
// Whatever happens on it goes to the action handlers.
#include <memory>
#include <vector>

#include "crashreport/core/kovExceptObject.h"
#include "crashreport/dialogs/kovAssistantItems.h"
#include "platform/rtl/Guard.h"

class TNVAssistant;
class TNVForm;
using INVForm = std::shared_ptr<TNVForm>;

enum TNVModalResult { nvmInvalid, nvmOk, nvmSkip, nvmCancel };
enum TNVAction { nvaFormCreate, nvaFormShow, nvaFormClose, nvaItemEvent };
using TNVActionHandler = void (*)(TNVForm& form, TNVAction action, TNVItem* item, const IKEException& exc);

// Called with any exception that escapes the form's window procedure; AssistantExceptionHook
// (the central handling) unless replaced.
extern void (*FormExceptionHook)();
void AssistantExceptionHook();

constexpr UINT_PTR kFormTimer = 777;

class TNVForm {
 public:
  TNVForm(TNVAssistant* assistant, const String& title, int32_t step, int32_t steps);
  ~TNVForm();
  TNVForm(const TNVForm&) = delete;
  TNVForm& operator=(const TNVForm&) = delete;

  TNVAssistant* Assistant() const { return FParent.Get(); }
  const String& Name() const { return FName; }
  void SetName(const String& name) { FName = name; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value) { FTitle = value; }
  const String& Message() const { return FMessage; }
  void SetMessage(const String& value) { FMessage = value; }
  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
  INVItem ItemAt(int32_t index) const;
  TNVButton& ContinueButton() const { return static_cast<TNVButton&>(*FItems[0]); }
  TNVButton& SkipButton() const { return static_cast<TNVButton&>(*FItems[1]); }
  TNVButton& CancelButton() const { return static_cast<TNVButton&>(*FItems[2]); }
  const String& ActiveControl() const { return FActiveControl; }
  void SetActiveControl(const String& value) { FActiveControl = value; }
  int32_t Timer() const { return FTimer; }
  HWND Handle() const { return FHandle; }
  TNVModalResult ModalResult() const { return FModalResult; }
  TNVActionHandler OnAction() const { return FOnAction; }
  void SetOnAction(TNVActionHandler handler) { FOnAction = handler; }
  std::shared_ptr<TNVEdit> EditNamed(const String& name) const { return Named<TNVEdit>(name); }
  std::shared_ptr<TNVLabel> LabelNamed(const String& name) const { return Named<TNVLabel>(name); }
  std::shared_ptr<TNVButton> ButtonNamed(const String& name) const { return Named<TNVButton>(name); }
  std::shared_ptr<TNVCheckBox> CheckBoxNamed(const String& name) const { return Named<TNVCheckBox>(name); }
  std::shared_ptr<TNVImage> ImageNamed(const String& name) const { return Named<TNVImage>(name); }
  void Skip() { FSkip = true; }
  const IKEException& Exception() const { return FException; }
  void SetException(const IKEException& exc) { FException = exc; }
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int32_t Step() const { return FStep; }
  int32_t Steps() const { return FSteps; }

  void AddItem(const INVItem& item);  // appended in tab order
  void ApplyProperty(const String& name, const String& value);
  // False when a handler freed the form.
  bool NotifyAction(TNVAction action, TNVItem* item);
  const TGuardToken& GuardToken() const { return FGuardToken; }

  // The modal run: Open, then the loop until the window is gone.
  TNVModalResult RunForm(HWND parent);
  // Steps 1 to 12 of a run: false when the form was skipped.
  bool Open(HWND parent);
  // One message of the form's loop.
  void ProcessMessage(MSG& msg);
  // Closes the run that Open started: the result, the parent enabled again.
  TNVModalResult FinishRun();
  // Item sizes and places, the form's size: the layout without a window.
  void Layout(const TNVMetrics& metrics);
  void UpdateContinueButton();
  void FocusNextItem(TNVItem* item, bool forward);
  HFONT Font() const { return FFont; }

 private:
  template <class T>
  std::shared_ptr<T> Named(const String& name) const {
    for (const INVItem& item : FItems) {
      auto typed = std::dynamic_pointer_cast<T>(item);
      if (typed && item->Name() == name) return typed;
    }
    return nullptr;
  }
  void CreateFormWindow(HWND parent);
  void PlaceMainButtons();
  void FormWndMethod(TMessage& message);
  void HandleFormMessage(TMessage& message);
  void HandleCommand(TMessage& message);
  void ClickItem(TNVItem& item);
  void CloseWithButton(TNVModalResult result);
  void StopTimer();
  TNVItem* ItemOfWindow(HWND window) const;
  TNVImage* ClickableImageAt(POINT point) const;
  void PaintForm(HDC dc);
  void EraseBackground(HDC dc);
  void CenterOnScreen();

  // A handler may free the assistant while the form lives on.
  TGuard<TNVAssistant> FParent;
  String FName;
  String FTitle;
  String FMessage;
  int32_t FStep;
  int32_t FSteps;
  std::vector<INVItem> FItems;
  TNVActionHandler FOnAction = nullptr;
  HWND FHandle = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  HFONT FFont = nullptr;
  int32_t FMinWidth = 0;
  HWND FLastFocus = nullptr;
  String FActiveControl;
  int32_t FTimer = 0;
  TNVImage* FCap = nullptr;
  TNVModalResult FModalResult = nvmInvalid;
  IKEException FException;
  void* FData = nullptr;
  bool FSkip = false;
  WNDPROC FStub = nullptr;
  WNDPROC FClassProc = nullptr;
  HWND FRunParent = nullptr;
  bool FParentDisabled = false;
  TGuardToken FGuardToken;
};

// Tahoma 11 and Arial 15 as the form draws them, measured on a memory context.
TNVMetrics ScreenMetrics();
