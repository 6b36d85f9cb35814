// Resource strings of the whole process served by one translation component: the platform's
// resource-string loader is routed through TranslatedLoadResString while it serves.
#include <limits>
#include <thread>

#include "localisation/lxComp.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

TlxCustomLang* ResourceStringsLang = nullptr;
int32_t MaxResStringNumber = 0;

namespace {

// Strings by number arrive through a buffer of this many characters, its last one the end mark.
constexpr size_t kResStringBuffer = 1024;
// A string given by its text has no number that could name it.
constexpr uint32_t kNoNumber = std::numeric_limits<uint32_t>::max();

// The store is changed on this thread only; other threads get the strings as compiled.
std::thread::id gInterfaceThread;

}  // namespace

String TranslatedLoadResString(const TResStringRec* rec) {
  if (!rec) return String();
  String loaded = LoadCompiledResString(rec);
  if (!rec->Text && loaded.size() >= kResStringBuffer) loaded.resize(kResStringBuffer - 1);
  if (std::this_thread::get_id() != gInterfaceThread || !ResourceStringsLang) return loaded;
  return ResourceStringsLang->TranslateResString(loaded, rec->Text ? kNoNumber : rec->Identifier);
}

String TlxCustomLang::TranslateResString(const String& loaded, uint32_t identifier) {
  if (FResourceLanguageIndex == FActLang) return loaded;
  String translation;
  if (MaxResStringNumber != 0 && identifier <= static_cast<uint32_t>(MaxResStringNumber))
    translation = GetTextFrom(Strings(), u"IDS_RES_" + IntToStr(static_cast<int64_t>(identifier)), false);
  if (translation.empty()) translation = FLangStringsColl.GetTranslationByLang(loaded, FActLang);
  return translation.empty() ? loaded : translation;
}

void TlxCustomLang::SetResourceLanguageIndex(uint16_t index) {
  if (index == FResourceLanguageIndex) return;
  if (!IsLoading() && (index < 1 || index > FNumLang))
    throw ELanguageError(Format(u"%d - is not a valid property value!", {static_cast<int32_t>(index)}) + u"\r" +
                         Format(u"Value must be within [1..%d]!", {FNumLang}));
  FResourceLanguageIndex = index;
  if (IsDesigning() || IsLoading()) return;
  FLangStringsColl.SetSortID(index);
  FLangStringsColl.Sort(true);
}

void TlxCustomLang::SetUpResourceStrings() {
  if (IsDesigning() || !FHandleResourceStrings || ResourceStringsLang || !Owner()) return;
  ResourceStringsLang = this;
  gInterfaceThread = std::this_thread::get_id();
  RebuildStringsCollection(FLangStringsColl, FResourceLanguageIndex);
  SetResStringLoader(&TranslatedLoadResString);
}

// Once the serving component is gone, resource strings load as compiled again.
void TlxCustomLang::EndResourceStrings() {
  if (ResourceStringsLang != this) return;
  SetResStringLoader(nullptr);
  ResourceStringsLang = nullptr;
}
