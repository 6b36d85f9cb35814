// The contact form's handler: name and mail address, remembered in the
// registry on request, and the mail address check.
#include <algorithm>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/kovAssistantForms.h"
#include "platform/win/Registry.h"

namespace {

constexpr char16_t kContactKey[] = u"Software\\kovrin\\ContactForm";

// The dot and the at sign are left out because IsValidMailAddress looks at what remains once these
// characters are removed. Letters outside ASCII remain too and make an address invalid.
bool IsAddressChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' ||
         c == u'+' || c == u'\'';
}

String EditText(TNVForm& form, const char16_t* name) {
  const auto edit = form.EditNamed(name);
  return edit ? edit->Text() : String();
}

// One remembered value is enough to fill the form. The box is ticked again because KeepContact
// deletes both values when it finds it clear.
void FillRemembered(TNVForm& form) {
  const String name = ReadRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberName");
  const String email = ReadRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberEmail");
  if (name.empty() && email.empty()) return;
  if (const auto edit = form.EditNamed(u"NameEdit")) edit->SetText(name);
  if (const auto edit = form.EditNamed(u"EmailEdit")) edit->SetText(email);
  if (const auto check = form.CheckBoxNamed(u"MemCheck")) check->SetChecked(true);
  // Brings the button up to date with the new texts before EnabledNow is asked.
  form.UpdateContinueButton();
  if (form.ContinueButton().EnabledNow()) form.SetActiveControl(u"ContinueBtn");
}

// A clear box erases what was remembered earlier; a form without the box leaves the registry
// alone. The sender is set in either case, as the name followed by the mail address in angle
// brackets, or the bare address when the name is empty.
void KeepContact(TNVForm& form, const IKEException& exc) {
  const String name = EditText(form, u"NameEdit");
  const String email = EditText(form, u"EmailEdit");
  if (const auto check = form.CheckBoxNamed(u"MemCheck")) {
    if (check->Checked()) {
      WriteRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberName", name);
      WriteRegistryText(HKEY_CURRENT_USER, kContactKey, u"RememberEmail", email);
    } else {
      DeleteRegistryValue(HKEY_CURRENT_USER, kContactKey, u"RememberName");
      DeleteRegistryValue(HKEY_CURRENT_USER, kContactKey, u"RememberEmail");
    }
  }
  if (exc && !email.empty()) exc->SetMailFrom(name.empty() ? email : name + u" <" + email + u">");
}

}  // namespace

// Checks the ends and the dots first, then strips the permitted characters. One letter on each
// side of the at sign and a dot near the end leave "@.", and without dots "@", which passes. A
// second at sign, an inner space or a bracket would be left over and fail. Reading text[at + 1]
// stays in range because a dot was already found behind the at sign.
bool IsValidMailAddress(const String& text) {
  if (text.empty() || text.front() <= 32 || text.back() <= 32) return false;
  const size_t at = text.rfind(u'@');
  if (at == String::npos || at == 0 || text.find(u'.', at + 1) == String::npos) return false;
  if (text.front() == u'.' || text.back() == u'.' || text[at + 1] == u'.') return false;
  String rest = text;
  const size_t before = rest.size();
  std::erase_if(rest, IsAddressChar);
  if (rest.size() == before) return false;
  const size_t withDots = rest.size();
  std::erase(rest, u'.');
  return rest.size() < withDots && rest == u"@";
}

// The contact is kept only when the form closes with nvmOk, so cancelling or skipping changes
// neither the registry nor the sender. The address is checked again on each event of its edit.
void HandleContactForm(TNVForm& form, TNVAction action, TNVItem* item, const IKEException& exc) {
  if (action == nvaFormCreate) {
    FillRemembered(form);
  } else if (action == nvaFormClose && form.ModalResult() == nvmOk) {
    KeepContact(form, exc);
  } else if (action == nvaItemEvent && item && item->Name() == u"EmailEdit") {
    if (auto* edit = dynamic_cast<TNVEdit*>(item)) edit->SetValid(IsValidMailAddress(edit->Text()));
  }
}
