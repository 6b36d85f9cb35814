#pragma once
// The crash library's settings: per module, a property table parsed once per
// process from the module's "TKOVEXCEPT" resource and shared by every
// settings object of that module; typed reads and writes by property name,
// with the compiled-in defaults and the library's main settings behind them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "crashreport/core/kovFields.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

enum TPropertyType : uint8_t { ptString, ptInteger, ptBoolean, ptBinary };

struct TKEProperty {
  AnsiString name;
  TPropertyType typ = ptString;
  bool vBool = false;
  int32_t vInt = 0;
  String vStr;
};

// One module's table. Its lock guards every read and change of the table, so
// a table that grows never moves under a reader.
struct TKESettingsModule {
  int32_t refCount = 0;
  HMODULE module = nullptr;
  int32_t propCap = 0;
  std::vector<TKEProperty> props;
  std::recursive_mutex lock;
};
using TPKESettingsModule = std::shared_ptr<TKESettingsModule>;

// The tables start with room for 147 properties and grow by 20.
constexpr int32_t kInitialPropCap = 147;
constexpr int32_t kPropCapStep = 20;
int32_t AppendProperty(TKESettingsModule& table, const TKEProperty& property);
int32_t IndexOfProperty(const TKESettingsModule& table, std::string_view name);

// The compiled-in defaults, in their documented order.
const std::vector<TKEProperty>& DefaultProperties();
const TKEProperty* FindDefaultProperty(std::string_view name);

// The module's settings resource parsed into table; false when the module
// has none or its header differs (the table is then left empty).
bool ParsePropertyStream(HMODULE module, TKESettingsModule& table);
// The same for the resource's bytes.
bool ParsePropertyBytes(const uint8_t* data, size_t size, TKESettingsModule& table);
bool HasSettingsResource(HMODULE module);

// A stored password: Base64 of the text enciphered under the server and the
// account names. Anyone holding the resource can undo this: it keeps a
// password out of plain sight, it does not protect it.
String DecipherPasswordProperty(const String& stored, const String& account, const String& server);

// The process-wide module list behind the named mapping
// "kovExceptSettingsBuf2$<pid>" and the mutex "kovExceptSettingsMtx$<pid>".
bool OpenSettingsBuffer();
void CloseSettingsBuffer();
bool SettingsBufferOpen();
TPKESettingsModule AttachModuleSettings(HMODULE module);
void DetachModuleSettings(const TPKESettingsModule& entry);
void UnlinkModuleEntry(HMODULE module);
// How many module entries the buffer lists (tests and shut-down checks).
int32_t ModuleEntryCount();

class TIKEException;

class TIKESettings : public TListSettings, public std::enable_shared_from_this<TIKESettings> {
 public:
  TIKESettings(HMODULE module, bool attach);
  virtual ~TIKESettings();
  TIKESettings(const TIKESettings&) = delete;
  TIKESettings& operator=(const TIKESettings&) = delete;

  bool IsValid() const { return FValid; }
  HMODULE Module() const { return FModule; }
  const String& VersionVar() const { return FVersionVar; }

  bool GetPropBool(std::string_view name);
  int32_t GetPropInt(std::string_view name);
  uint32_t GetPropDw(std::string_view name) { return uint32_t(GetPropInt(name)); }
  String GetPropStr(std::string_view name);
  bool SetPropBool(std::string_view name, bool value);
  bool SetPropInt(std::string_view name, int32_t value);
  bool SetPropDw(std::string_view name, uint32_t value) { return SetPropInt(name, int32_t(value)); }
  bool SetPropStr(std::string_view name, const String& value) override;
  void Reload();

#define KOV_BOOL(Key, Getter, Setter)        \
  bool Getter() { return GetPropBool(Key); } \
  void Setter(bool value) { SetPropBool(Key, value); }
#define KOV_BOOL_GET(Key, Getter) \
  bool Getter() { return GetPropBool(Key); }
#define KOV_INT(Key, Getter, Setter)           \
  int32_t Getter() { return GetPropInt(Key); } \
  void Setter(int32_t value) { SetPropInt(Key, value); }
#define KOV_INT_GET(Key, Getter) \
  int32_t Getter() { return GetPropInt(Key); }
#define KOV_STR(Key, Getter, Setter)          \
  String Getter() { return GetPropStr(Key); } \
  void Setter(const String& value) { SetPropStr(Key, value); }
#include "crashreport/core/kovSettingsProps.inc"
#undef KOV_BOOL
#undef KOV_BOOL_GET
#undef KOV_INT
#undef KOV_INT_GET
#undef KOV_STR

  // Derived switches.
  bool LinkInSettings() { return !GetPropBool("NoSettings"); }
  bool LinkInMapFile() { return GetPropStr("MinDebugInfo").empty(); }
  bool CrashOnOverrun() { return GetPropBool("CrashOnBuffer") && !GetPropBool("CrashOnUnderrun"); }
  bool CrashOnUnderrun() { return GetPropBool("CrashOnBuffer") && GetPropBool("CrashOnUnderrun"); }
  bool GetPluginEnabled(const String& name);
  void SetPluginEnabled(const String& name, bool enabled);
  // The same list objects on every call; changes write back into the settings.
  IKEFields GetAdditionalFields();
  IKEAttachments GetAdditionalAttachments();
  // The inputs of finished assistants by item name, offered again to the next assistant;
  // made on first use, kept as long as this object.
  IKEFields GetFormCache();
  // The property as this object's own table holds it, no fallback.
  std::optional<TKEProperty> TableProp(std::string_view name) { return FindOwnProp(name, false); }

 protected:
  // The property as a lookup finds it: the own table (created there when asked
  // and the type given), else the defaults when allowed.
  virtual std::optional<TKEProperty> FindProp(std::string_view name, bool allowDefault);
  std::optional<TKEProperty> FindOwnProp(std::string_view name, bool allowDefault);
  // The four values placeholders get from this object.
  virtual void PlaceholderValues(String& exceptClass, String& exceptMessage, String& bugReport, String& errorDetails);
  template <class Change>
  bool WriteProp(std::string_view name, TPropertyType typ, Change change);

  bool FValid = false;
  HMODULE FModule = nullptr;
  TPKESettingsModule FSettings;
  String FVersionVar;
  IKEAttachments FAddAttachs;
  IKEFields FAddFields;
  IKEFields FFormCache;
  std::mutex FListsLock;

 private:
  bool IsPrimary() const;
  std::optional<TKEProperty> ReadProp(std::string_view name);
};
using IKESettings = std::shared_ptr<TIKESettings>;
using IKEModuleSettings = std::shared_ptr<TIKESettings>;

// The library's main settings (of the module it is linked into), set at start-up.
IKEModuleSettings MainSettings();
void SetMainSettings(IKEModuleSettings settings);

// Settings of a module (nullptr: the executable), with the fallback to a
// module whose settings are linked in.
IKEModuleSettings ModuleSettings(HMODULE module);
IKEModuleSettings SearchLinkedSettings();

// Shows the library's messages: on the error stream, or in a box where the class library's
// half is linked; tests replace it to read them.
using TKovMessageProc = void (*)(const String& text, const String& caption);
void SetKovMessageProc(TKovMessageProc proc);
void WriteKovMessageToStandardError(const String& text, const String& caption);
void KovMessage(const String& text, const String& caption = u"kovExcept");
