/*
 * Turns an assistant named in the settings into a loaded set of forms, and the answers of a
 * finished one into bug report entries. GetAssistant looks up the entry, loads its forms and hands
 * them to the form cache to be filled; it does not show them. After the forms have been completed,
 * PutAssistantIntoReport first collects the answers as plain fields and then adds those to the
 * report, and the two steps can also be called separately.
 */
#include "crashreport/dialogs/kovAssistantReport.h"

#include <string>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/dialogs/kovAssistantFormCache.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Returns at least one item, even for empty text, so a caller can read items[0] without a check.
// Empty items are kept: "a| b |" gives "a", "b" and "".
std::vector<String> SplitItems(const String& text) {
  std::vector<String> items;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find(u'|', start);
    items.push_back(Trim(text.substr(start, bar == String::npos ? String::npos : bar - start)));
    if (bar == String::npos) return items;
    start = bar + 1;
  }
}

}  // namespace

bool TakesScreenShot(TIKESettings& settings) {
  auto* exc = dynamic_cast<TIKEException*>(&settings);
  return (!exc || exc->GetCreateScreenShot()) && settings.ScreenShotDepth() != 0;
}

bool FindAssistantEntry(TIKESettings& settings, const String& name, TAssistantEntry& entry) {
  // The numbering must have no gap: the first empty property ends the search, so with only
  // "Assistant1" and "Assistant3" set, the latter is not reached.
  for (int n = 1;; ++n) {
    const String text = settings.GetPropStr("Assistant" + std::to_string(n));
    if (text.empty()) return false;
    std::vector<String> items = SplitItems(text);
    if (!SameText(items[0], name)) continue;
    entry.title = items.size() > 1 ? items[1] : String();
    entry.forms.clear();
    const bool shot = TakesScreenShot(settings);
    for (size_t i = 2; i < items.size(); ++i)
      if (!items[i].empty() && (shot || !SameText(items[i], u"ScrShotForm"))) entry.forms.push_back(items[i]);
    return true;
  }
}

INVAssistant GetAssistant(TIKESettings& settings, const String& name, const IKEException& exc) {
  TAssistantEntry entry;
  if (!FindAssistantEntry(settings, name, entry)) return nullptr;
  const INVAssistant assistant = LoadAssistantResources(settings.Module(), entry.title, entry.forms, exc);
  if (assistant) ReadFormCache(*FormCacheOf(settings), *assistant);
  return assistant;
}

std::vector<TAssistantField> AssistantReportFields(const TNVAssistant& assistant) {
  std::vector<TAssistantField> fields;
  for (int32_t f = 0; f < assistant.FormCount(); ++f) {
    const INVForm form = assistant.FormAt(f);
    if (form->ModalResult() != nvmOk) continue;
    for (int32_t i = 0; i < form->ItemCount(); ++i) {
      const INVItem item = form->ItemAt(i);
      if (item->OutputName().empty()) continue;
      if (auto* box = dynamic_cast<TNVCheckBox*>(item.get())) {
        fields.push_back({false, item->OutputName(), box->Checked() ? u"yes" : u"no"});
      } else if (auto* edit = dynamic_cast<TNVEdit*>(item.get())) {
        const String text = edit->Text();
        // A one-line answer goes into the header even when its item asks for a section of its own.
        const bool section = edit->OutputType() == otOwnSection && edit->Lines() > 1;
        if (!text.empty()) fields.push_back({section, item->OutputName(), text});
      }
    }
  }
  return fields;
}

void AddAssistantFields(const IKEException& exc, const std::vector<TAssistantField>& fields) {
  for (const TAssistantField& field : fields)
    (field.section ? exc->GetBugReportSections() : exc->GetBugReportHeader())->Add(field.name, field.content);
}

void PutAssistantIntoReport(const TNVAssistant& assistant, const IKEException& exc) {
  AddAssistantFields(exc, AssistantReportFields(assistant));
}
