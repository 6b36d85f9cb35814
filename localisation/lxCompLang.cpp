// The translation component's languages: the active language, the language names and
// count, the link to the dispatcher and the processing after the window is read.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/forms/Application.h"
#include "platform/rtl/Fire.h"

namespace {

// Keeps four values of a translation component in step: the active number FActLang, its name
// FLanguage, the name list FLangNames and the count FNumLang. A change of language is checked for
// range, offered to the event, stored and then shown by ChangeLanguage. While the window is being
// read the setters mostly just store what arrives, in whatever order. Loaded then brings the
// default language into range, repairs the delimiters and lists, and links the component to its
// dispatcher.
constexpr WideChar kTab = 9;

// Shows the changing cursor while it lives, when the default cursor was showing.
class TChangingCursor {
 public:
  TChangingCursor(int32_t cursor, bool designing) {
    // The cursor -1 switches this off. In nested changes the inner object finds a cursor other
    // than the default, stays inactive and leaves the restoring to the outer one.
    if (cursor == -1 || designing || !Screen || Screen->Cursor() != crDefault) return;
    FActive = true;
    Screen->SetCursor(static_cast<TCursor>(cursor));
  }
  ~TChangingCursor() {
    if (FActive && Screen) Screen->SetCursor(crDefault);
  }
  TChangingCursor(const TChangingCursor&) = delete;
  TChangingCursor& operator=(const TChangingCursor&) = delete;

 private:
  bool FActive = false;
};

// A window resource names the unit's components; the stream finds them from the start.
const bool kClassesRegistered = [] {
  RegisterClasses<TlxLang, TlxLangDispatcher>();
  return true;
}();

}  // namespace

// Keeps the names already there and works at the end only: one name grown to three gains "Language
// N2" and "Language N3". Afterwards the list holds exactly count names, on which callers rely when
// they index it.
void FitLanguageNames(TStringList& names, int32_t count) {
  while (names.Count() < count) names.Add(u"Language N" + IntToStr(names.Count() + 1));
  while (names.Count() > count) names.Delete(names.Count() - 1);
}

String TlxCustomLang::RangeErrorText(int32_t language) const {
  const String limits = Format(u"Value must be within [1..%d]!", {FNumLang});
  if (Owner())
    return Format(u"%s: %d - is not a valid property value!", {Owner()->ClassName(), language}) + u"\r" + limits;
  return Format(u"%d - is not a valid property value!", {language}) + u"\r" + limits;
}

void TlxCustomLang::SetActiveLanguage(int32_t language) {
  if (language == FActLang) return;
  if (language < 1 || language > FNumLang) {
    // While the window is read, a number out of range is dropped without an error and the former
    // one stays.
    if (IsLoading()) return;
    throw ELanguageError(RangeErrorText(language));
  }
  // Clears the list kind that AssignList leaves here, so this change is not tied to a single list.
  FPropForChange = -1;
  TChangingCursor cursor(FChangingCursor, IsDesigning());
  bool allow = true;
  // The event stays silent during a switch by the dispatcher, which has already asked for
  // permission.
  if (!IsLoading() && !FDontFireChanging) Fire(OnLanguageChanging, this, language, allow);
  if (!allow) return;
  FActLang = language;
  // While loading, only the number is stored; showing the texts has to wait until the window is
  // read.
  if (IsLoading()) return;
  if (FLangNames->Count() >= language) FLanguage = FLangNames->Strings(language - 1);
  ChangeLanguage();
}

void TlxCustomLang::SetLanguage(const String& name) {
  if (name == FLanguage) return;
  if (FLangNames->IndexOf(name) < 0) {
    if (!IsLoading()) throw ELanguageError(u"Language name shall be included in LangNames property!");
    // While loading, the name may come before the list that holds it, so it is added instead of
    // refused.
    FLangNames->Add(name);
  }
  FLanguage = name;
  if (IsLoading() || FLXBLoading) return;
  const int index = FLangNames->IndexOf(FLanguage);
  if (index >= 0) SetActiveLanguage(index + 1);
}

void TlxCustomLang::SetLangNames(TStringList* names) {
  if (!names || names == FLangNames.get()) return;
  FLangNames->Assign(*names);
  // The name follows the active number. If the new list is too short for that number,
  // ClampLanguages corrects both: with language 4 active and two names, language 2 becomes active.
  if (FLangNames->Count() >= FActLang) FLanguage = FLangNames->Strings(FActLang - 1);
  // A component without languages could answer no lookup at all.
  FNumLang = std::max(FLangNames->Count(), 1);
  ClampLanguages();
}

// Keeps the active and the default language among the languages after the count changed,
// and shows the language that is active now.
void TlxCustomLang::ClampLanguages() {
  FDefaultLanguage = std::clamp(FDefaultLanguage, 1, FNumLang);
  const int32_t active = std::clamp(FActLang, 1, FNumLang);
  // Nothing is redrawn while the active number is still valid.
  if (active == FActLang) return;
  FActLang = active;
  if (FLangNames->Count() >= active) FLanguage = FLangNames->Strings(active - 1);
  if (!IsLoading() && !IsDesigning()) ChangeLanguage();
}

// The columns moved: the active number goes where its language went (or to the language
// now at its place when it was deleted), and the window shows the columns' new contents.
void TlxCustomLang::FollowActiveLanguage(int32_t active) {
  // An unchanged number is no reason to stop here, unlike in ClampLanguages: its column may now
  // hold another language.
  FActLang = active;
  if (FLangNames->Count() >= active) FLanguage = FLangNames->Strings(active - 1);
  if (!IsLoading() && !IsDesigning()) ChangeLanguage();
}

void TlxCustomLang::SetNumOfLanguages(int32_t count) {
  if (count == FNumLang) return;
  if (count < 1)
    throw ELanguageError(IntToStr(count) + u" - is not a valid property value !\r" + u"Value must be more than ZERO !");
  if (count < FNumLang) CutLanguagesFrom(count);
  // Must be set before the lists are normalized, because NormalizeList fills each entry up to
  // FNumLang. From two to three languages, "Id|A|B|" becomes "Id|A|B||".
  FNumLang = count;
  if (IsDesigning() && !IsLoading()) NormalizeStringLists();
  FitLanguageNames(*FLangNames, count);
  if (!IsDesigning() && !IsLoading()) {
    NormalizeStringLists();
    UpdateStrCollections();
  }
  ClampLanguages();
}

void TlxCustomLang::SetDefaultLanguage(int32_t language) {
  // The stream gives the default before the count; Loaded brings it into range.
  const bool inRange = language >= 1 && (language <= FNumLang || IsLoading());
  if (inRange) FDefaultLanguage = language;
}

void TlxCustomLang::SetLangDispatcher(TlxLangDispatcher* dispatcher) {
  if (dispatcher != FLangDispatcher && FLangDispatcher) FLangDispatcher->UnlinkComponent(this);
  FLangDispatcher = dispatcher;
  if (!dispatcher) return;
  // Makes the dispatcher report its destruction, upon which Notification clears the pointer.
  dispatcher->FreeNotification(this);
  if (IsLoading()) {
    // Only the numbers are taken over while loading; Loaded makes the link. The count is needed
    // early, as SetActiveLanguage drops a number above it.
    FNumLang = dispatcher->NumOfLanguages();
    FDefaultLanguage = dispatcher->DefaultLanguage();
    FUseDefaultLanguage = dispatcher->UseDefaultLanguage();
  } else if (Owner() && !FLXBLoading) {
    dispatcher->LinkComponent(this);
  }
}

void TlxCustomLang::SetFontsInfoHolder(TlxCustomLang* holder) {
  FFontsInfoHolder = holder;
  if (holder) holder->FreeNotification(this);
}

void TlxCustomLang::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // These two pointers are cleared before the designer's exception below, which only protects the
  // translation entries.
  if (operation == opRemove && component == FLangDispatcher) FLangDispatcher = nullptr;
  if (operation == opRemove && component == FFontsInfoHolder) FFontsInfoHolder = nullptr;
  if (operation != opRemove || (IsDesigning() && FIgnoreRemoval)) return;
  if (dynamic_cast<TlxCustomLang*>(component) || dynamic_cast<TlxLangDispatcher*>(component)) return;
  if (const int listed = FDoNotList->IndexOf(component->Name()); listed >= 0) FDoNotList->Delete(listed);
  RemoveAllEntriesOf(component, operation);
  // Backwards because of the deletions. The dot in the comparison keeps the removal of Edit1 from
  // taking the items of Edit10.
  for (int i = FExtendedTranslations->Count() - 1; i >= 0; --i)
    if (FExtendedTranslations->GetItems(i)->Identifier().starts_with(component->Name() + u"."))
      FExtendedTranslations->Delete(i);
}

void TlxCustomLang::AssignList(TStringsType kind, TStringList* list) {
  // Assigning a list to itself is left out, as is a null list.
  if (!list || list == List(kind)) return;
  List(kind)->Assign(*list);
  FPropForChange = kind;
  ChangeLanguage();
}

void TlxCustomLang::SetDlgsCaptions(TStringList* list) {
  // Unlike AssignList, this does not call ChangeLanguage, so the window is not refreshed.
  if (list && list != DlgsCaptions()) DlgsCaptions()->Assign(*list);
}

void TlxCustomLang::SetChangeLocales(bool change) {
  FSysChange = change;
  // Existing locale entries are kept; only an empty list is filled, with one value after each
  // label.
  if (!change || Locales()->Count() > 0) return;
  for (size_t k = 0; k < kLocaleLabels.size(); ++k)
    Locales()->Add(kLocaleLabels[k] + (Delim() + FMyLocales[k]) + Delim());
}

void TlxCustomLang::SetNeedAllDlgs(bool need) {
  FNeedAllDlgs = need;
  if (!IsLoading()) SyncDialogCaptions();
}

void TlxCustomLang::SetExcludedProperties(TStringList* names) {
  if (!names || names == FExProps.get()) return;
  FExProps->Assign(*names);
  // While loading this is left to Loaded. Entries are only removed here: taking a name off the
  // list later does not bring them back.
  if (!IsLoading()) ExcludeProperties();
}

void TlxCustomLang::SetDoNotTranslate(TStringList* names) {
  if (names && names != FDoNotList.get()) FDoNotList->Assign(*names);
}

void TlxCustomLang::SetLangDelim(uint8_t delim) {
  if (delim == FLangDelim) return;
  // While loading, only the delimiter is recorded, because the lists in the stream already use it.
  if (!IsLoading()) ChangeLangDelim(FLangDelim, delim);
  FLangDelim = delim;
}

// Tabs count as delimiters when the first dialog or locale entry holds one, or when the
// first caption, locale or hint entry holds exactly one per language and one more.
void TlxCustomLang::ReplaceTabDelimiters() {
  auto firstHasTab = [](TStringList* list) { return list->Count() > 0 && list->Strings(0).find(kTab) != String::npos; };
  auto firstHasFullTabs = [this](TStringList* list) {
    if (list->Count() == 0) return false;
    const String first = list->Strings(0);
    // A full entry closes its path and each language: with two languages, a path and two texts
    // hold three tabs.
    return std::count(first.begin(), first.end(), kTab) == FNumLang + 1;
  };
  const bool tabs = firstHasTab(DlgsCaptions()) || firstHasTab(Locales()) || firstHasFullTabs(Captions()) ||
                    firstHasFullTabs(Locales()) || firstHasFullTabs(Hints());
  if (!tabs) return;
  ForEachList([this](TStringsType, TStringList* list) {
    for (int i = 0; i < list->Count(); ++i) {
      String entry = list->Strings(i);
      std::replace(entry.begin(), entry.end(), kTab, Delim());
      list->SetStrings(i, entry);
    }
  });
}

void TlxCustomLang::CompleteLocales() {
  // Only a list of exactly 11 entries is completed, from position 11 on; an empty or longer one is
  // left alone.
  if (Locales()->Count() != 11) return;
  for (size_t k = 11; k < kLocaleLabels.size(); ++k)
    Locales()->Add(kLocaleLabels[k] + (Delim() + FMyLocales[k]) + Delim());
}

void TlxCustomLang::Loaded() {
  TComponent::Loaded();
  // SetDefaultLanguage accepts numbers above the count while loading, so the range is enforced
  // here.
  FDefaultLanguage = std::clamp(FDefaultLanguage, 1, FNumLang);
  if (FLXBLoading || !Owner()) return;
  SyncDialogCaptions();
  // Comes after SyncDialogCaptions, so the captions that it added are cleared too. CompleteLocales
  // then leaves the empty locale list empty.
  if (FOptions.Contains(loUseExtCommonStrings)) {
    DlgsCaptions()->Clear();
    Locales()->Clear();
  }
  if (FLangDelim == kTab) {
    // The entries and FLangDelim must change together, as the steps below split entries at
    // Delim().
    ChangeLangDelim(kTab, 1);
    FLangDelim = 1;
  }
  ReplaceTabDelimiters();
  CompleteLocales();
  // Needs the final delimiter, since the entries are taken apart to find their property names.
  ExcludeProperties();
  if (IsDesigning()) NormalizeStringLists();
  else UpdateStrCollections();
  // Linking can switch the language and write to the window, so the lists must be in order by now.
  if (FLangDispatcher) FLangDispatcher->LinkComponent(this);
  if (FIsInheritedOwner) ChangeLanguage();
  else UpdateCurrentCharset();
  SetUpResourceStrings();
}
