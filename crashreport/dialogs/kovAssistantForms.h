#pragma once
// Assistants assembled from their form descriptions (the binary component
// stream a form designer writes), the binding of a form's action handler by
// name, and the contact form's handler with its mail address check.
#include <functional>
#include <vector>

#include "crashreport/dialogs/kovAssistantForm.h"

class TNVAssistant;
using INVAssistant = std::shared_ptr<TNVAssistant>;

class TNVAssistant {
 public:
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value);
  int32_t FormCount() const { return static_cast<int32_t>(FForms.size()); }
  INVForm FormAt(int32_t index) const;
  INVForm FormNamed(const String& name) const;  // the last one, case ignored
  TNVModalResult ModalResult() const { return FModalResult; }
  TNVActionHandler OnAction() const { return FOnAction; }
  void SetOnAction(TNVActionHandler handler) { FOnAction = handler; }
  TNVModalResult RunAssistant(HWND parent);
  const IKEException& Exception() const { return FException; }
  void SetException(const IKEException& exc) { FException = exc; }
  void* Data() const { return FData; }
  void SetData(void* data) { FData = data; }
  void AddForm(const INVForm& form) { FForms.push_back(form); }
  const TGuardToken& GuardToken() const { return FGuardToken; }

 private:
  String FTitle;
  std::vector<INVForm> FForms;
  TNVModalResult FModalResult = nvmInvalid;
  TNVActionHandler FOnAction = nullptr;
  IKEException FException;
  void* FData = nullptr;
  TGuardToken FGuardToken;  // last: cleared before the forms go
};

// Shows a fault in a description; the message box "kovExcept" unless replaced.
using TDescriptionError = std::function<void(const String& text, const String& caption)>;
void ShowDescriptionError(const String& text, const String& caption);

// Items and properties of a description (after its "TPF0") into the form. Reading
// stops at an unknown value type, after the error is shown.
void ReadFormDescription(TNVForm& form, const TBytes& description,
                         const TDescriptionError& error = ShowDescriptionError);
// A form of the assistant: main buttons, the description when it starts with "TPF0", then nvaFormCreate.
INVForm NewForm(TNVAssistant* assistant, const String& title, const TBytes& description, const IKEException& exc,
                int32_t step, int32_t steps, const TDescriptionError& error = ShowDescriptionError);
INVAssistant NewAssistant(const String& title, const std::vector<TBytes>& descriptions, const IKEException& exc);
// The descriptions are the module's RCDATA resources "TKE" + the form name in upper case.
TBytes AssistantFormDescription(HMODULE module, const String& formName);
INVAssistant LoadAssistantResources(HMODULE module, const String& title, const std::vector<String>& formNames,
                                    const IKEException& exc);
extern void (*AssistantCreatedHook)(TNVAssistant& assistant, const IKEException& exc);

// The built-in handlers by their names; any other "Unit.Procedure" (or "Procedure") is the
// program's own function Unit::Procedure found in its symbols, taken only when its parameters
// are those of a handler.
TNVActionHandler BindActionHandler(const String& name);
extern TNVActionHandler ContactFormHandler;
extern TNVActionHandler ScreenshotFormHandler;

bool IsValidMailAddress(const String& text);
void HandleContactForm(TNVForm& form, TNVAction action, TNVItem* item, const IKEException& exc);
void HandleScreenshotForm(TNVForm& form, TNVAction action, TNVItem* item, const IKEException& exc);
// Where the screenshot form finds the report's screenshot and puts the edited one: the
// exception object (a lower layer) holds no bitmap, so its owner installs these.
extern INVBitmap (*GetScreenShotHook)(const IKEException& exc);
extern void (*SetScreenShotHook)(const IKEException& exc, const INVBitmap& bitmap);
