/*
 * Builds assistants from form descriptions and runs them. NewAssistant makes one form per
 * description, and LoadAssistantResources first fetches those descriptions from a module. NewForm
 * fills a form and announces it to its handler; AssistantCreatedHook sees the assistant once all
 * forms are there. RunAssistant then shows the forms in order until one is cancelled.
 */
#include "crashreport/dialogs/kovAssistantForms.h"

#include <algorithm>

#include "crashreport/core/kovLiveSymbols.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/classes/ResourceTypes.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/dialogs/Dialogs.h"

// Read at each binding, so replacing one affects only the forms bound afterwards.
TNVActionHandler ContactFormHandler = HandleContactForm;
TNVActionHandler ScreenshotFormHandler = HandleScreenshotForm;
void (*AssistantCreatedHook)(TNVAssistant& assistant, const IKEException& exc) = nullptr;

TBytes AssistantFormDescription(HMODULE module, const String& formName) {
  // The name is put in upper case behind the prefix: "Contact" is looked up as TKECONTACT.
  HRSRC resource = FindResource(module, TResourceId(u"TKE" + UpperTextW(formName)), TResourceId(RT_RCDATA));
  if (!resource) return {};
  const uint8_t* data = LoadResource(module, resource);
  // The bytes are copied, since the resource memory belongs to the module.
  return data ? TBytes(data, data + SizeofResource(module, resource)) : TBytes();
}

namespace {

// The handler's parameters as the program's symbols spell them.
constexpr char16_t kHandlerParameters[] = u"(TNVForm&, TNVAction, TNVItem*, std::shared_ptr<TIKEException> const&)";

TNVActionHandler OwnProcedure(String name) {
  // Each dot becomes "::", so Main.TForm.Act turns into Main::TForm::Act. The search goes on two
  // characters later, behind what was just inserted.
  for (size_t dot = name.find(u'.'); dot != String::npos; dot = name.find(u'.', dot + 2)) name.replace(dot, 1, u"::");
  // The parameters are part of the name looked up, so a procedure of the same name with other
  // parameters doesn't match.
  const uint64_t address = LiveProcedureAddress(name + kHandlerParameters);
  return address ? reinterpret_cast<TNVActionHandler>(address) : nullptr;
}

}  // namespace

void ShowDescriptionError(const String& text, const String& caption) { MessageBox(nullptr, text, caption, MB_OK); }

void TNVAssistant::SetTitle(const String& value) {
  FTitle = value;
  for (const INVForm& form : FForms) form->SetTitle(value);
}

INVForm TNVAssistant::FormAt(int32_t index) const {
  return index >= 0 && index < FormCount() ? FForms[static_cast<size_t>(index)] : nullptr;
}

INVForm TNVAssistant::FormNamed(const String& name) const {
  // Searched from the end, so of several forms with one name the last added is found.
  for (auto form = FForms.rbegin(); form != FForms.rend(); ++form) {
    if (LowerTextW((*form)->Name()) == LowerTextW(name)) return *form;
  }
  return nullptr;
}

TNVModalResult TNVAssistant::RunAssistant(HWND parent) {
  const bool disabled = parent && IsWindowEnabled(parent);
  if (disabled) EnableWindow(parent, FALSE);
  FModalResult = nvmOk;
  // A form's handler may free this assistant, its forms with it: the run then ends cancelled.
  const TLives assistant(this);
  bool cancelled = false;
  // The guard is tested right after each form, before FForms is read again, as the list goes with
  // the assistant. A skipped form doesn't stop the run, and the result stays nvmOk.
  for (size_t i = 0; !cancelled && i < FForms.size(); ++i)
    cancelled = FForms[i]->RunForm(parent) == nvmCancel || !assistant;
  if (disabled) EnableWindow(parent, TRUE);
  if (!assistant) return nvmCancel;
  if (cancelled) FModalResult = nvmCancel;
  return FModalResult;
}

TNVActionHandler BindActionHandler(const String& name) {
  const String lower = LowerTextW(name);
  if (lower == u"kovexcept.handlecontactform") return ContactFormHandler;
  if (lower == u"kovexcept.handlescreenshotform") return ScreenshotFormHandler;
  // The name goes on as it was spelled; ignoring case holds only for the two names above.
  return OwnProcedure(name);
}

INVForm NewForm(TNVAssistant* assistant, const String& title, const TBytes& description, const IKEException& exc,
                int32_t step, int32_t steps, const TDescriptionError& error) {
  auto form = std::make_shared<TNVForm>(assistant, title, step, steps);
  form->SetException(exc);
  static constexpr uint8_t kSignature[] = {'T', 'P', 'F', '0'};
  // Without the signature the description is ignored and the form keeps just its main buttons. The
  // reader expects the first object at once, so the four bytes are cut off.
  if (description.size() >= 4 && std::equal(kSignature, kSignature + 4, description.begin())) {
    ReadFormDescription(*form, TBytes(description.begin() + 4, description.end()), error);
  }
  // Comes after the reading, so the handler finds the items and the exception in place.
  form->NotifyAction(nvaFormCreate, nullptr);
  return form;
}

INVAssistant NewAssistant(const String& title, const std::vector<TBytes>& descriptions, const IKEException& exc) {
  auto assistant = std::make_shared<TNVAssistant>();
  assistant->SetException(exc);
  assistant->SetTitle(title);
  const auto steps = static_cast<int32_t>(descriptions.size());
  for (int32_t i = 0; i < steps; ++i) {
    // Steps count from 1, so three descriptions give 1 of 3 to 3 of 3. An empty description still
    // makes a form and counts as a step.
    assistant->AddForm(NewForm(assistant.get(), title, descriptions[static_cast<size_t>(i)], exc, i + 1, steps));
  }
  if (AssistantCreatedHook) AssistantCreatedHook(*assistant, exc);
  return assistant;
}

INVAssistant LoadAssistantResources(HMODULE module, const String& title, const std::vector<String>& formNames,
                                    const IKEException& exc) {
  std::vector<TBytes> descriptions;
  for (const String& name : formNames) descriptions.push_back(AssistantFormDescription(module, name));
  return NewAssistant(title, descriptions, exc);
}
