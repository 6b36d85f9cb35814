/*
 * Holds one property table per module in a list shared across the process, and gives settings
 * objects typed access to it. The list is found through a named mapping whose bytes hold its
 * address. Constructing an attached settings object opens the buffer and counts a use of the
 * module's table; its destructor gives both back. Reads try the object's own table first and then
 * fall back to the defaults or the main settings, while writes go to the own table alone. Where
 * both locks are needed, the list's lock is taken before a table's lock.
 */
#include "crashreport/core/kovSettings.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovNamedObjects.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/FileMapping.h"
#include "platform/win/SyncObjs.h"

namespace {

// The process-wide header; the named mapping's bytes hold its address.
struct TKESettingsBuffer {
  // Counts the successful opens, across the copies that share the buffer. It is changed under the
  // named mutex, while the recursive lock below guards the module list.
  int32_t refCount = 0;
  // The handle of the copy that created the mapping, kept open until the last close so that later
  // openers still find the name.
  HANDLE mapping = nullptr;
  std::recursive_mutex lock;
  std::vector<TPKESettingsModule> modules;
};

// This copy's view of the mapping.
std::atomic<TKESettingsBuffer**> gView{nullptr};

TKESettingsBuffer* Buffer() {
  TKESettingsBuffer** view = gView;
  return view ? *view : nullptr;
}

std::mutex gMainLock;

// Made on first use, by start-up, and never destroyed: the unit object's
// destructor releases the settings it holds.
IKEModuleSettings& MainSettingsSlot() {
  static auto* settings = new IKEModuleSettings;
  return *settings;
}

TKovMessageProc gMessageProc = WriteKovMessageToStandardError;

// The named mutex around opening and closing the buffer.
class TBufferMutex {
 public:
  TBufferMutex() : FHandle(CreateMutex(nullptr, FALSE, KovObjectName(u"kovExceptSettingsMtx"))) {
    if (FHandle) WaitForSingleObject(FHandle, INFINITE);
  }
  ~TBufferMutex() {
    if (!FHandle) return;
    ReleaseMutex(FHandle);
    CloseHandle(FHandle);
  }
  TBufferMutex(const TBufferMutex&) = delete;
  TBufferMutex& operator=(const TBufferMutex&) = delete;

 private:
  HANDLE FHandle;
};

// The caller must hold the named mutex: otherwise two copies could both fail to open the mapping
// and both set up a header.
bool MapBuffer() {
  const String name = KovObjectName(u"kovExceptSettingsBuf2");
  HANDLE mapping = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name);
  const bool existed = mapping != nullptr;
  // The mapping has room for a single pointer. That is enough because its users share one address
  // space.
  if (!mapping) mapping = CreateFileMapping(nullptr, 0, sizeof(TKESettingsBuffer*), name);
  if (!mapping) {
    KovMessage(u"internal error (opening settings buffer)");
    return false;
  }
  gView = static_cast<TKESettingsBuffer**>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS));
  if (existed) {
    // The view stays usable without this second handle; the creator's handle is the one kept in
    // the header.
    CloseHandle(mapping);
    return true;
  }
  auto header = std::make_unique<TKESettingsBuffer>();
  header->mapping = mapping;
  *gView.load() = header.release();  // owned through the mapping until the last close
  return true;
}

String EntryString(const TKESettingsModule& table, std::string_view name) {
  const int32_t index = IndexOfProperty(table, name);
  return index < 0 ? String() : table.props[size_t(index)].vStr;
}

// Replaces the stored passwords in place, so it may run only once after each parse; a second run
// would try to decode plain text. Server and account come from the same table, which is why the
// whole table must be parsed first.
void DecipherPasswords(TKESettingsModule& table) {
  struct TPassword {
    const char* password;
    const char* server;
    const char* account;
  };
  static const TPassword kPasswords[] = {{"SmtpPassword", "SmtpServer", "SmtpAccount"},
                                         {"HttpPassword", "HttpServer", "HttpAccount"},
                                         {"BugTrPassword", "HttpServer", "BugTrAccount"}};
  for (const TPassword& entry : kPasswords) {
    const int32_t index = IndexOfProperty(table, entry.password);
    if (index < 0 || table.props[size_t(index)].vStr.empty()) continue;
    table.props[size_t(index)].vStr = DecipherPasswordProperty(
        table.props[size_t(index)].vStr, EntryString(table, entry.account), EntryString(table, entry.server));
  }
}

void LoadPropertyTable(HMODULE module, TKESettingsModule& table) {
  ParsePropertyStream(module, table);
  DecipherPasswords(table);
}

// Keeps empty parts: "a||b" gives "a", "" and "b". Empty text gives one empty part, so callers
// test for an empty list before splitting.
std::vector<String> SplitText(const String& text, char16_t separator) {
  std::vector<String> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == String::npos ? String::npos : end - start));
    if (end == String::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

int32_t AppendProperty(TKESettingsModule& table, const TKEProperty& property) {
  // A full table grows by a fixed step, for example from 147 to 167. Growing may move the
  // properties, so references taken before an append must not be used after it; the returned index
  // stays good.
  if (int32_t(table.props.size()) == table.propCap) {
    table.propCap += kPropCapStep;
    table.props.reserve(size_t(table.propCap));
  }
  table.props.push_back(property);
  return int32_t(table.props.size()) - 1;
}

// Names are compared exactly, including case, and the first of several equal names wins.
int32_t IndexOfProperty(const TKESettingsModule& table, std::string_view name) {
  for (size_t i = 0; i < table.props.size(); ++i)
    if (table.props[i].name == name) return int32_t(i);
  return -1;
}

String DecipherPasswordProperty(const String& stored, const String& account, const String& server) {
  AnsiString bytes = Base64DecodeStr(WideToAnsi1252(stored));
  // The server name is applied as Windows-1252 bytes and the account name as UTF-8 bytes. Changing
  // either encoding would break stored passwords whose names go beyond ASCII. An empty name skips
  // its step.
  if (!server.empty()) DecipherStr(bytes, WideToAnsi1252(server), 0x4E7A2C19);
  if (!account.empty()) DecipherStr(bytes, WideStrToUtf8(account), 0x6B3D5A08);
  return Utf8ToWideStr(bytes);
}

// Maps the buffer only if this copy has no view yet, but counts each call, so each success needs
// one CloseSettingsBuffer.
bool OpenSettingsBuffer() {
  TBufferMutex guard;
  if (!gView && !MapBuffer()) return false;
  ++Buffer()->refCount;
  return true;
}

void CloseSettingsBuffer() {
  TBufferMutex guard;
  TKESettingsBuffer* header = Buffer();
  if (!header) return;
  if (header->refCount > 1) {
    --header->refCount;
    return;
  }
  // The last close takes the header over. It is declared after guard and so is deleted before the
  // named mutex is released, and its mapping handle can still be read below.
  std::unique_ptr<TKESettingsBuffer> owned(header);
  TKESettingsBuffer** view = gView.exchange(nullptr);
  UnmapViewOfFile(view);
  CloseHandle(owned->mapping);
}

bool SettingsBufferOpen() { return gView != nullptr; }

TPKESettingsModule AttachModuleSettings(HMODULE module) {
  // The resource is checked first, so a module without settings does not raise the buffer's count.
  // A nullptr result leaves nothing to detach.
  if (!HasSettingsResource(module) || !OpenSettingsBuffer()) return nullptr;
  TKESettingsBuffer* header = Buffer();
  std::lock_guard lock(header->lock);
  TPKESettingsModule entry;
  for (const TPKESettingsModule& candidate : header->modules)
    if (candidate->module == module) entry = candidate;
  if (!entry) {
    entry = std::make_shared<TKESettingsModule>();
    entry->module = module;
    // Parsing happens under the list's lock and before the entry is listed, so two threads cannot
    // load the same module twice and no one finds a half-filled table.
    LoadPropertyTable(module, *entry);
    header->modules.push_back(entry);
  }
  ++entry->refCount;
  return entry;
}

// entry must be a reference held outside the module list, as the settings object's own is: the
// erase below destroys the list's pointer, and the table is still used after it.
void DetachModuleSettings(const TPKESettingsModule& entry) {
  if (TKESettingsBuffer* header = Buffer()) {
    std::lock_guard lock(header->lock);
    if (entry->refCount == 1) {
      std::erase(header->modules, entry);
      std::lock_guard tableLock(entry->lock);
      entry->props.clear();
      entry->propCap = 0;
    }
    --entry->refCount;
  }
  // Gives back the open made by AttachModuleSettings. The list's lock has to be released by now,
  // because the last close deletes the header that holds it.
  CloseSettingsBuffer();
}

// Takes the module out of the list without touching its use count or the buffer's. Settings
// objects that hold the table keep working and still detach as usual, while a later attach of the
// same handle loads a new table.
void UnlinkModuleEntry(HMODULE module) {
  TKESettingsBuffer* header = Buffer();
  if (!header) return;
  std::lock_guard lock(header->lock);
  auto& modules = header->modules;
  for (auto entry = modules.begin(); entry != modules.end(); ++entry) {
    if ((*entry)->module != module) continue;
    modules.erase(entry);
    return;
  }
}

int32_t ModuleEntryCount() {
  TKESettingsBuffer* header = Buffer();
  if (!header) return 0;
  std::lock_guard lock(header->lock);
  return int32_t(header->modules.size());
}

TIKESettings::TIKESettings(HMODULE module, bool attach) {
  // An object that is not attached has no table: its reads go straight to the fallbacks and its
  // writes return false.
  if (!attach) return;
  if (!module) module = LibraryModule();  // the executable
  FSettings = AttachModuleSettings(module);
  FValid = FSettings != nullptr;
  if (FValid) FModule = module;
}

TIKESettings::~TIKESettings() {
  // These lists are shared and may outlive this object, yet they point back to it, so that link is
  // cut first.
  if (FAddAttachs) FAddAttachs->ClearParent();
  if (FAddFields) FAddFields->ClearMesParent();
  if (FSettings) DetachModuleSettings(FSettings);
}

// Compares modules, not objects, so a second settings object of the main module is primary too.
// The main settings are primary themselves, which ends the fallback in ReadProp after one step.
bool TIKESettings::IsPrimary() const {
  const IKEModuleSettings main = MainSettings();
  return !main || main->Module() == FModule;
}

std::optional<TKEProperty> TIKESettings::FindProp(std::string_view name, bool allowDefault) {
  return FindOwnProp(name, allowDefault);
}

std::optional<TKEProperty> TIKESettings::FindOwnProp(std::string_view name, bool allowDefault) {
  if (FSettings) {
    std::lock_guard lock(FSettings->lock);
    const int32_t index = IndexOfProperty(*FSettings, name);
    // Returns a copy made under the lock, so the caller's value does not change when the table
    // does.
    if (index >= 0) return FSettings->props[size_t(index)];
  }
  if (allowDefault)
    if (const TKEProperty* fallback = FindDefaultProperty(name)) return *fallback;
  return std::nullopt;
}

std::optional<TKEProperty> TIKESettings::ReadProp(std::string_view name) {
  const bool primary = IsPrimary();
  // Defaults are allowed only for a primary object. For another module they would hide a value set
  // in the main settings, which have to be asked before the defaults.
  if (auto found = FindProp(name, primary)) return found;
  if (primary) return std::nullopt;
  return MainSettings()->ReadProp(name);
}

bool TIKESettings::GetPropBool(std::string_view name) {
  const auto found = ReadProp(name);
  return found && found->vBool;
}

int32_t TIKESettings::GetPropInt(std::string_view name) {
  const auto found = ReadProp(name);
  return found ? found->vInt : 0;
}

String TIKESettings::GetPropStr(std::string_view name) {
  const auto found = ReadProp(name);
  String value = found ? found->vStr : String();
  // This text is returned with its placeholders unexpanded.
  if (name == "FrozenMsg") return value;
  String exceptClass, exceptMessage, bugReport, errorDetails;
  PlaceholderValues(exceptClass, exceptMessage, bugReport, errorDetails);
  ExpandPlaceholders(value, FModule, exceptClass, exceptMessage, bugReport, errorDetails, FVersionVar);
  return value;
}

void TIKESettings::PlaceholderValues(String& exceptClass, String& exceptMessage, String& bugReport,
                                     String& errorDetails) {
  // There is no exception at hand here, so each placeholder gets its own name as value and stays
  // in the text. An override can supply real values.
  exceptClass = u"%exceptClass%";
  exceptMessage = u"%exceptMsg%";
  bugReport = u"%bugReport%";
  errorDetails = u"%errorDetails%";
}

// Finds the property in the own table, or adds it with the given type, and runs change on it under
// the table's lock. An existing property of another type is left alone and the result is false.
template <class Change>
bool TIKESettings::WriteProp(std::string_view name, TPropertyType typ, Change change) {
  if (!FValid || !FSettings) return false;
  std::lock_guard lock(FSettings->lock);
  int32_t index = IndexOfProperty(*FSettings, name);
  if (index < 0) index = AppendProperty(*FSettings, TKEProperty{AnsiString(name), typ, false, 0, {}});
  // Taken only after the append, which may have moved the properties.
  TKEProperty& property = FSettings->props[size_t(index)];
  if (property.typ != typ) return false;
  change(property);
  return true;
}

bool TIKESettings::SetPropBool(std::string_view name, bool value) {
  return WriteProp(name, ptBoolean, [value](TKEProperty& p) { p.vBool = value; });
}

bool TIKESettings::SetPropInt(std::string_view name, int32_t value) {
  return WriteProp(name, ptInteger, [value](TKEProperty& p) { p.vInt = value; });
}

bool TIKESettings::SetPropStr(std::string_view name, const String& value) {
  return WriteProp(name, ptString, [&value](TKEProperty& p) { p.vStr = value; });
}

void TIKESettings::Reload() {
  if (!FSettings || !SettingsBufferOpen()) return;
  // Held over both parsing and deciphering, so a reader cannot pick up a password that is still
  // enciphered.
  std::lock_guard lock(FSettings->lock);
  LoadPropertyTable(FModule, *FSettings);
}

bool TIKESettings::GetPluginEnabled(const String& name) {
  return HasListItemNoCaseW(GetPropStr("Plugins"), name, u'|');
}

void TIKESettings::SetPluginEnabled(const String& name, bool enabled) {
  // An early return when nothing changes also keeps a name from being listed twice.
  if (GetPluginEnabled(name) == enabled) return;
  // This read may fall back to the main settings or the defaults, so the first change here copies
  // the inherited list into the own table.
  String list = GetPropStr("Plugins");
  if (enabled) {
    SetPropStr("Plugins", list.empty() ? name : list + u"|" + name);
    return;
  }
  // Outer separators let whole names match at both ends too. Removing b from "a|b|c" turns
  // "|a|b|c|" into "|a|c|" and then "a|c"; removing the only name leaves "|", which is stored as
  // an empty list.
  list = u"|" + list + u"|";
  ReplaceEveryNoCaseW(list, u"|" + name + u"|", u"|", true);
  SetPropStr("Plugins", list.size() <= 2 ? String() : list.substr(1, list.size() - 2));
}

IKEFields TIKESettings::GetAdditionalFields() {
  std::lock_guard lock(FListsLock);
  if (FAddFields) return FAddFields;
  FAddFields = std::make_shared<TIKEFields>();
  FAddFields->AcceptData();
  const String list = GetPropStr("AddFields");
  if (!list.empty())
    for (const String& item : SplitText(list, u'|')) {
      const std::vector<String> parts = SplitText(item, u'=');
      // An item without '=' is skipped.
      if (parts.size() >= 2) FAddFields->SetContent(parts[0], parts[1]);
    }
  // The parent is set only once the list is filled. Changes write back through it, so setting it
  // earlier would rewrite the property while its items are being loaded.
  FAddFields->SetMesParent(this);
  return FAddFields;
}

IKEFields TIKESettings::GetFormCache() {
  std::lock_guard lock(FListsLock);
  // This list gets no parent, so what is put into it is not written back to the settings.
  if (!FFormCache) {
    FFormCache = std::make_shared<TIKEFields>();
    FFormCache->AcceptData();
  }
  return FFormCache;
}

IKEAttachments TIKESettings::GetAdditionalAttachments() {
  std::lock_guard lock(FListsLock);
  if (FAddAttachs) return FAddAttachs;
  FAddAttachs = std::make_shared<TIKEAttachments>();
  const String list = GetPropStr("AddAttachs");
  if (!list.empty())
    for (const String& item : SplitText(list, u'|')) {
      std::vector<String> parts = SplitText(item, u'>');
      // Brings each item to exactly four parts: "a>b" becomes "a", "b", "" and "", so the indexes
      // below exist.
      parts.resize(4);
      FAddAttachs->Add(parts[0], parts[1], parts[2], parts[3]);
    }
  FAddAttachs->SetParent(this);
  return FAddAttachs;
}

IKEModuleSettings MainSettings() {
  std::lock_guard lock(gMainLock);
  // Returns a shared pointer, so a caller's settings stay alive even if SetMainSettings replaces
  // them meanwhile.
  return MainSettingsSlot();
}

void SetMainSettings(IKEModuleSettings settings) {
  std::lock_guard lock(gMainLock);
  // The replaced settings may be destroyed right here with gMainLock held. Their destructor must
  // therefore not call MainSettings, as this lock is not recursive.
  MainSettingsSlot() = std::move(settings);
}

IKEModuleSettings SearchLinkedSettings() {
  if (!HasSettingsResource(nullptr)) return nullptr;
  return std::make_shared<TIKESettings>(nullptr, true);
}

IKEModuleSettings ModuleSettings(HMODULE module) {
  auto settings = std::make_shared<TIKESettings>(module, true);
  // A module without valid settings gets its invalid object back, so callers have to check
  // IsValid. Only a valid module with NoSettings set moves on to the executable's settings, and it
  // keeps its own if those cannot be used.
  if (!settings->IsValid() || settings->LinkInSettings()) return settings;
  IKEModuleSettings linked = SearchLinkedSettings();
  if (linked && linked->IsValid() && linked->LinkInSettings()) return linked;
  return settings;
}

void WriteKovMessageToStandardError(const String& text, const String& caption) {
  std::fprintf(stderr, "%s: %s\n", WideStrToUtf8(caption).c_str(), WideStrToUtf8(text).c_str());
}

// A null proc restores the default, which lets KovMessage call the pointer without a test.
void SetKovMessageProc(TKovMessageProc proc) { gMessageProc = proc ? proc : WriteKovMessageToStandardError; }

void KovMessage(const String& text, const String& caption) { gMessageProc(text, caption); }
