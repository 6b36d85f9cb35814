/*
 * Moves what the user entered between an assistant's forms and a field list keyed by item name.
 * FillFormCache collects from the finished forms, and ReadFormCache writes the entries back into
 * the forms of a later assistant. The last two functions turn the list into plain pairs and
 * rebuild it from them. The item name is the whole key, so inputs with the same name on two forms
 * share one entry.
 */
#include "crashreport/dialogs/kovAssistantFormCache.h"

#include "crashreport/core/kovFieldPairs.h"

namespace {

// Fills the form's inputs from the cache; true when every input was there.
bool ReadForm(TIKEFields& cache, TNVForm& form, bool& filled) {
  bool complete = true;
  for (int32_t i = 0; i < form.ItemCount(); ++i) {
    const INVItem item = form.ItemAt(i);
    auto* edit = dynamic_cast<TNVEdit*>(item.get());
    auto* box = dynamic_cast<TNVCheckBox*>(item.get());
    if (!edit && !box) continue;
    // An absent entry leaves this input as it is, and the inputs after it are still filled.
    if (cache.FindItem(item->Name()) < 0) {
      complete = false;
      continue;
    }
    const String content = cache.GetContent(item->Name());
    if (edit) edit->SetText(content);
    else box->SetChecked(content == u"+");
    filled = true;
  }
  return complete;
}

}  // namespace

IKEFields FormCacheOf(TIKESettings& settings) {
  auto* exc = dynamic_cast<TIKEException*>(&settings);
  if (exc && exc->ModuleSettingsOf()) return exc->ModuleSettingsOf()->GetFormCache();
  return settings.GetFormCache();
}

void FillFormCache(TIKEFields& cache, const TNVAssistant& assistant) {
  for (int32_t f = 0; f < assistant.FormCount(); ++f) {
    const INVForm form = assistant.FormAt(f);
    // CloseWithButton has called StoreText on the edits of these forms while their windows still
    // existed.
    if (form->ModalResult() != nvmOk) continue;
    for (int32_t i = 0; i < form->ItemCount(); ++i) {
      const INVItem item = form->ItemAt(i);
      if (auto* edit = dynamic_cast<TNVEdit*>(item.get())) cache.SetContent(item->Name(), edit->Text());
      else if (auto* box = dynamic_cast<TNVCheckBox*>(item.get()))
        cache.SetContent(item->Name(), box->Checked() ? u"+" : u"-");
    }
  }
}

void ReadFormCache(TIKEFields& cache, const TNVAssistant& assistant) {
  for (int32_t f = 0; f < assistant.FormCount(); ++f) {
    TNVForm& form = *assistant.FormAt(f);
    bool filled = false;
    const bool complete = ReadForm(cache, form, filled);
    // A form without inputs comes back complete but not filled, and keeps its active control.
    if (!filled || !complete) continue;
    form.UpdateContinueButton();
    if (form.ContinueButton().EnabledNow()) form.SetActiveControl(form.ContinueButton().Name());
  }
}

TFormCacheEntries FormCacheEntries(TIKEFields& cache) { return FieldPairs(cache); }

void SetFormCacheEntries(TIKEFields& cache, const TFormCacheEntries& entries) {
  // Held over both the emptying and the refilling, which belong together.
  TListLock lock(cache);
  while (cache.GetItemCount() > 0) cache.Delete(cache.GetItemCount() - 1);
  for (const auto& [name, content] : entries) cache.SetContent(name, content);
}
