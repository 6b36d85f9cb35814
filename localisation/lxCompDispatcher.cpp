// The dispatcher: one language for every linked translation component.
#include <algorithm>

#include "localisation/lxComp.h"
#include "localisation/lxFileInternal.h"
#include "localisation/lxLXB.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Fire.h"

namespace {

// Keeps one active language, language count, name list and default language for a group of linked
// translation components, and passes changes of these on to them. The components are held as plain
// pointers in FSIComponents: LinkComponent adds one and gives it the current state or the
// dispatcher's file, and unlinking or destruction takes it out again. A language change runs in a
// fixed order: range check, permission from the events, the dispatcher's own number, the
// components, the closing event. While the dispatcher itself is being read, the range check is
// skipped and names are only stored.
const String kNotInLangNames = u"Language name shall be included in LangNames property!";

// Marks a component as switched by the dispatcher while it lives.
class TDispatcherSwitch {
 public:
  // The destructor clears the flag even when the switch throws; otherwise the component would stay
  // silent in later changes. It writes false, not the former value, so two marks on one flag must
  // not nest.
  explicit TDispatcherSwitch(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TDispatcherSwitch() { FFlag = false; }
  TDispatcherSwitch(const TDispatcherSwitch&) = delete;
  TDispatcherSwitch& operator=(const TDispatcherSwitch&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

void TTestModeInfo::Assign(const TPersistent& source) {
  const auto* info = dynamic_cast<const TTestModeInfo*>(&source);
  if (!info) return TPersistent::Assign(source);
  Active = info->Active;
  PaddingChar = info->PaddingChar;
  ExpandCharsPercent = info->ExpandCharsPercent;
  ExpandWidthPercent = info->ExpandWidthPercent;
  Kind = info->Kind;
}

TlxLangDispatcher::TlxLangDispatcher(TComponent* owner)
    : TComponent(owner), FLangNames(std::make_unique<TStringList>()), FTestModeInfo(std::make_unique<TTestModeInfo>()) {
  // One name from the start matches the default of 1 that NumOfLanguages publishes.
  FLangNames->Add(u"Language N1");
}

TlxLangDispatcher::~TlxLangDispatcher() {
  while (!FSIComponents.empty()) {
    TlxCustomLang* lang = FSIComponents.back();
    // The entry goes before the component is told: SetLangDispatcher(nullptr) calls back into
    // UnlinkComponent, which then finds nothing to erase. A component that already points to
    // another dispatcher keeps it.
    FSIComponents.pop_back();
    if (lang->FLangDispatcher == this) lang->SetLangDispatcher(nullptr);
  }
}

void TlxLangDispatcher::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove)
    if (auto* lang = dynamic_cast<TlxCustomLang*>(component)) UnlinkComponent(lang);
}

void TlxLangDispatcher::SetLanguage(const String& name) {
  if (name == FLanguage) return;
  // An empty name list accepts any name, but then the name is only stored and no switch follows.
  if (FLangNames->Count() > 0 && FLangNames->IndexOf(name) < 0) throw ELanguageError(kNotInLangNames);
  FLanguage = name;
  if (IsLoading() || FLangNames->Count() == 0) return;
  // Names are counted from 0 and languages from 1: the name at index 2 is language 3.
  SetActiveLanguage(FLangNames->IndexOf(FLanguage) + 1);
}

bool TlxLangDispatcher::AllowedByEvents(int32_t language) {
  bool allow = true;
  // The dispatcher's own handler is asked first, then the components' handlers until one refuses.
  // The answer must be known before the switch starts, so that no component changes when another
  // one objects.
  Fire(OnLanguageChanging, this, language, allow);
  for (size_t i = 0; allow && i < FSIComponents.size(); ++i)
    Fire(FSIComponents[i]->OnLanguageChanging, FSIComponents[i], language, allow);
  return allow;
}

void TlxLangDispatcher::SetActiveLanguage(int32_t language) {
  if (language == FActiveLanguage) return;
  // Refused before anything changes: a number the components refuse would also stop every
  // window linked later from being created.
  if (!IsLoading() && (language < 1 || language > FNumOfLanguages))
    throw ELanguageError(Format(u"%d - is not a valid property value!", {language}) + u"\r" +
                         Format(u"Value must be within [1..%d]!", {FNumOfLanguages}));
  if (!AllowedByEvents(language)) return;
  // Set before the components switch, so a component linked by one of their handlers already gets
  // the new number from LinkComponent.
  FActiveLanguage = language;
  // The loop runs over a copy because a switch can run event code that links or unlinks
  // components.
  for (TlxCustomLang* lang : std::vector<TlxCustomLang*>(FSIComponents)) {
    // The component's OnLanguageChanging was already asked in AllowedByEvents; the mark keeps
    // SetActiveLanguage from firing it a second time.
    TDispatcherSwitch mark(lang->FDontFireChanging);
    lang->SetActiveLanguage(language);
  }
  if (!IsLoading() && FLangNames->Count() >= language) FLanguage = FLangNames->Strings(language - 1);
  Fire(OnLanguageChanged, this);
}

void TlxLangDispatcher::SetNumOfLanguages(int32_t count) {
  if (count < 1)
    throw ELanguageError(IntToStr(count) + u" - is not a valid property value !\r" + u"Value must be more than ZERO !");
  FNumOfLanguages = count;
  // Leaves exactly count names, which makes the lookup of name count - 1 at the end valid.
  FitLanguageNames(*FLangNames, count);
  for (TlxCustomLang* lang : std::vector<TlxCustomLang*>(FSIComponents)) lang->SetNumOfLanguages(count);
  // The dispatcher's own numbers follow its components'.
  FDefaultLanguage = std::clamp(FDefaultLanguage, 1, count);
  // Only the dispatcher's number and name are corrected here, without events, since the components
  // clamp their own. With language 5 active and a count of 3, language 3 becomes active and takes
  // the name at index 2.
  if (FActiveLanguage <= count) return;
  FActiveLanguage = count;
  if (!IsLoading()) FLanguage = FLangNames->Strings(count - 1);
}

void TlxLangDispatcher::SetLangNames(TStringList* names) {
  if (!names || names == FLangNames.get()) return;
  FLangNames->Assign(*names);
  // The active number stays and the name follows it, so renaming the active language does not
  // switch languages.
  if (FActiveLanguage - 1 < FLangNames->Count()) FLanguage = FLangNames->Strings(FActiveLanguage - 1);
  for (TlxCustomLang* lang : std::vector<TlxCustomLang*>(FSIComponents)) {
    // The names must arrive before SetLanguage, which looks the name up in the component's own
    // list.
    lang->FLangNames->Assign(*FLangNames);
    lang->SetLanguage(FLanguage);
  }
  // An empty list still leaves one language, and FitLanguageNames then names it "Language N1".
  SetNumOfLanguages(std::max(FLangNames->Count(), 1));
}

void TlxLangDispatcher::SetDefaultLanguage(int32_t language) {
  // A number out of range is ignored here, while SetActiveLanguage throws for one.
  if (language < 1 || language > FNumOfLanguages || language == FDefaultLanguage) return;
  FDefaultLanguage = language;
  for (TlxCustomLang* lang : FSIComponents) lang->SetDefaultLanguage(language);
}

void TlxLangDispatcher::SetUseDefaultLanguage(bool use) {
  if (use == FUseDefaultLanguage) return;
  FUseDefaultLanguage = use;
  for (TlxCustomLang* lang : FSIComponents) lang->SetUseDefaultLanguage(use);
}

void TlxLangDispatcher::UnlinkComponent(TlxCustomLang* lang) {
  auto found = std::find(FSIComponents.begin(), FSIComponents.end(), lang);
  if (found != FSIComponents.end()) FSIComponents.erase(found);
}

void TlxLangDispatcher::LinkComponent(TlxCustomLang* lang) {
  // Both SetLangDispatcher and Loaded may link the same component; the second call must not add it
  // twice.
  if (std::find(FSIComponents.begin(), FSIComponents.end(), lang) != FSIComponents.end()) return;
  FSIComponents.push_back(lang);
  // Asks for a notification when the component is destroyed, also when it has another owner;
  // Notification then drops the pointer.
  FreeNotification(lang);
  // The count comes first: the component refuses an active number above its own count, and its
  // names are fitted to the count before the real ones replace them.
  lang->SetNumOfLanguages(FNumOfLanguages);
  lang->FLangNames->SetText(FLangNames->Text());
  // Written to the field, because SetLanguage would start a switch before the link event and the
  // file have had their turn.
  lang->FLanguage = FLanguage;
  const bool designing = ComponentState().Contains(csDesigning);
  if (!designing) Fire(OnLinkToDispatcher, this, lang);
  // A window created while another language is active switches at once.
  if (designing || !LoadLinkedFile(lang)) lang->SetActiveLanguage(FActiveLanguage);
  lang->UpdateCurrentCharset();
}

// The dispatcher's translation file, when it names one that exists, loaded into a newly
// linked component; the file's languages become the dispatcher's.
bool TlxLangDispatcher::LoadLinkedFile(TlxCustomLang* lang) {
  // The result false tells LinkComponent to switch the component itself; true means that the file
  // has been loaded.
  if (FFileName.empty()) return false;
  String fileName = FFileName;
  if (!FileExists(fileName)) fileName = ExpandFileName(fileName);
  if (!FileExists(fileName)) return false;
  // Goes straight into the field: SetActiveLanguage would check the number against the old count
  // and fire the event before the file is read.
  lang->FActLang = FActiveLanguage;
  if (IsLxbFileName(fileName)) {
    if (!FLXBManager) FLXBManager = std::make_unique<TLXBFileManager>();
    lang->LoadAllFromBinaryFile(fileName);
  } else {
    lang->LoadAllFromFile(fileName, true);
  }
  // Only the dispatcher's own list and count are set here; the setters would pass them on to the
  // linked components.
  FLangNames->Assign(*lang->FLangNames);
  FNumOfLanguages = lang->FNumLang;
  return true;
}

void TlxLangDispatcher::LoadAllFromFile(const String& fileName) {
  if (IsLxbFileName(fileName)) {
    for (TlxCustomLang* lang : FSIComponents) lang->LoadAllFromBinaryFile(fileName);
  } else {
    LoadSharedTextFile(fileName);
  }
  if (!FSIComponents.empty()) {
    // The first linked component speaks for the group: its names and count after loading become
    // the dispatcher's and go to the others.
    TlxCustomLang* first = FSIComponents.front();
    TStringList names;
    names.Assign(*first->LangNames());
    SetLangNames(&names);
    SetNumOfLanguages(first->NumOfLanguages());
  }
  // Repeats the processing that follows the reading of a window. The LinkComponent call inside it
  // returns at once, as these components are linked already.
  for (TlxCustomLang* lang : std::vector<TlxCustomLang*>(FSIComponents)) lang->Loaded();
}

// One parse of the file serves every linked window.
void TlxLangDispatcher::LoadSharedTextFile(const String& fileName) {
  if (!FileExists(fileName)) return;
  TBytesStream stream(LoadFileBytes(fileName));
  const std::unique_ptr<TlxMemIniFile> ini = lx_file::ParseBytes(lx_file::ReadFrom(stream, 0));
  {
    SharedTranslationIni = ini.get();
    // The pointer is only lent for the loop. It is cleared on leaving the block, also after an
    // exception, and so before ini destroys the parsed file.
    TScopeExit forget([] { SharedTranslationIni = nullptr; });
    for (TlxCustomLang* lang : FSIComponents) lang->LoadAllFromStream(nullptr, true, true);
  }
  for (TlxCustomLang* lang : FSIComponents) {
    // Excluded entries must go before ChangeLanguage, or their texts would still be written to the
    // window.
    lang->ExcludeProperties();
    lang->ChangeLanguage();
  }
}

void TlxLangDispatcher::SaveAllToFile(const String& fileName, const String& delimiter) {
  for (TlxCustomLang* lang : FSIComponents) lang->SaveAllToFile(fileName, delimiter);
}

KES_PUBLISHED_CPP(TTestModeInfo) {
  b.Property(u"Active", &TTestModeInfo::Active, &TTestModeInfo::Active).Default(false);
  b.Property(u"Kind", &TTestModeInfo::Kind, &TTestModeInfo::Kind).Default(tmkExpandWidth);
  b.Property(u"ExpandWidthPercent", &TTestModeInfo::ExpandWidthPercent, &TTestModeInfo::ExpandWidthPercent)
      .Default(100);
  b.Property(u"ExpandCharsPercent", &TTestModeInfo::ExpandCharsPercent, &TTestModeInfo::ExpandCharsPercent)
      .Default(100);
  b.Property(u"PaddingChar", &TTestModeInfo::PaddingChar, &TTestModeInfo::PaddingChar).Default(u'*');
}

KES_PUBLISHED_CPP(TlxLangDispatcher) {
  // ActiveLanguage is listed ahead of NumOfLanguages, so a stored number can arrive before the
  // count that permits it; SetActiveLanguage skips its range check while loading for that case.
  b.Property(u"ActiveLanguage", &TlxLangDispatcher::ActiveLanguage, &TlxLangDispatcher::SetActiveLanguage).Default(1);
  b.Property(u"NumOfLanguages", &TlxLangDispatcher::NumOfLanguages, &TlxLangDispatcher::SetNumOfLanguages).Default(1);
  b.Property(u"LangNames", &TlxLangDispatcher::LangNames, &TlxLangDispatcher::SetLangNames);
  b.Property(u"Language", &TlxLangDispatcher::Language, &TlxLangDispatcher::SetLanguage);
  b.Property(u"FileName", &TlxLangDispatcher::FileName, &TlxLangDispatcher::SetFileName);
  b.Property(u"OnLinkToDispatcher", &TlxLangDispatcher::OnLinkToDispatcher, &TlxLangDispatcher::OnLinkToDispatcher);
  b.Property(u"TestModeInfo", &TlxLangDispatcher::TestModeInfo, &TlxLangDispatcher::SetTestModeInfo);
  b.Property(u"UseDefaultLanguage", &TlxLangDispatcher::UseDefaultLanguage, &TlxLangDispatcher::SetUseDefaultLanguage)
      .Default(false);
  b.Property(u"DefaultLanguage", &TlxLangDispatcher::DefaultLanguage, &TlxLangDispatcher::SetDefaultLanguage)
      .Default(1);
  b.Property(u"OnLanguageChanging", &TlxLangDispatcher::OnLanguageChanging, &TlxLangDispatcher::OnLanguageChanging);
  b.Property(u"OnLanguageChanged", &TlxLangDispatcher::OnLanguageChanged, &TlxLangDispatcher::OnLanguageChanged);
}
