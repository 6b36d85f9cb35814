/*
 * Keeps the resource entries of this program and of other modules in one table behind a mutex, and
 * finds, reads and loads from them. Registration stores pointers, so the caller's entries must
 * outlive their use here. String loading, resource streams and component loading all search
 * through FindResource, whose lock covers the search but not later use of the entry found. Strings
 * loaded by number for the program also pass through a loader that can be swapped at run time.
 */
#include "platform/classes/Resources.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

struct ModuleTable {
  std::mutex guard;
  std::vector<const TResourceEntry*> entries;
  // Other modules: each handle is the address of its own entry list.
  std::map<HMODULE, std::unique_ptr<std::vector<const TResourceEntry*>>> others;
};

ModuleTable& Table() {
  // Built on first use, so registrations that run before main find it ready whatever the order of
  // static initialisation.
  static ModuleTable table;
  return table;
}

// The handle is the address of the table: unique to this module.
HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&Table()); }

bool Matches(const TResourceEntry& entry, const TResourceId& id) {
  if (id.IsId()) return !entry.Name && entry.Id == id.Id();
  return entry.Name && SameText(entry.Name, id.Name());
}

}  // namespace

void RegisterResources(const TResourceEntry* entries, size_t count) {
  ModuleTable& table = Table();
  std::lock_guard lock(table.guard);
  for (size_t i = 0; i < count; ++i) table.entries.push_back(&entries[i]);
}

HMODULE RegisterResourceModule(const TResourceEntry* entries, size_t count) {
  auto list = std::make_unique<std::vector<const TResourceEntry*>>();
  for (size_t i = 0; i < count; ++i) list->push_back(&entries[i]);
  // The vector stays at its heap address when the unique_ptr moves into the map, so the handle
  // remains valid as a key.
  HMODULE module = reinterpret_cast<HMODULE>(list.get());
  ModuleTable& table = Table();
  std::lock_guard lock(table.guard);
  table.others[module] = std::move(list);
  return module;
}

void UnregisterResourceModule(HMODULE module) {
  ModuleTable& table = Table();
  std::lock_guard lock(table.guard);
  table.others.erase(module);
}

TResourceId::TResourceId(const String& name) : FName(name) {
  // "#123" names the id 123.
  if (name.size() < 2 || name[0] != u'#') return;
  int id = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    // The bound is tested before the multiplication, so id can't pass 65535 * 10 + 9 = 655359 and
    // overflow. Text such as "#12a" leaves FId at -1 and stays a name.
    if (name[i] < u'0' || name[i] > u'9' || id > 0xFFFF) return;
    id = id * 10 + (name[i] - u'0');
  }
  FId = id;
}

String TResourceId::Text() const { return IsId() ? u"#" + Utf8ToString(std::to_string(FId)) : FName; }

HINSTANCE HInstance() { return ThisModule(); }

HRSRC FindResource(HMODULE module, const TResourceId& name, const TResourceId& type) {
  if (!type.IsId()) return nullptr;  // every type here is one of the platform's numbers
  ModuleTable& table = Table();
  std::lock_guard lock(table.guard);
  const std::vector<const TResourceEntry*>* entries = &table.entries;
  if (module && module != ThisModule()) {
    auto other = table.others.find(module);
    if (other == table.others.end()) return nullptr;
    entries = other->second.get();
  }
  // When several entries match, the one registered first wins.
  for (const TResourceEntry* entry : *entries)
    if (entry->Type == type.Id() && Matches(*entry, name)) return entry;
  return nullptr;
}

uint32_t SizeofResource(HMODULE, HRSRC resource) { return resource ? resource->Size : 0; }

const uint8_t* LoadResource(HMODULE, HRSRC resource) { return resource ? resource->Data : nullptr; }

String LoadStr(HINSTANCE module, uint32_t id) {
  // The bound also keeps the cast to int from going negative, which TResourceId would treat as a
  // name.
  if (id > 0xFFFF) return {};
  HRSRC entry = FindResource(module, TResourceId(static_cast<int>(id)), RT_STRING);
  if (!entry) return {};
  return Utf8ToString(std::string_view(reinterpret_cast<const char*>(entry->Data), entry->Size));
}

namespace {

std::atomic<TResStringLoader> gResStringLoader{nullptr};

}  // namespace

String LoadCompiledResString(const TResStringRec* rec) {
  if (!rec) return {};
  if (rec->Text) return rec->Text;
  return LoadStr(rec->Module ? *rec->Module : nullptr, rec->Identifier);
}

String LoadResString(const TResStringRec* rec) {
  // Read once, so a loader removed by another thread between the test and the call can't turn this
  // into a call through null.
  const TResStringLoader loader = gResStringLoader.load();
  return loader ? loader(rec) : LoadCompiledResString(rec);
}

String LoadStr(uint32_t id) {
  // The record refers to a variable holding the handle, not to the handle itself, so the handle
  // needs storage of its own.
  static HINSTANCE program = HInstance();
  const TResStringRec rec{&program, id};
  return LoadResString(&rec);
}

String FmtLoadStr(uint32_t id, std::initializer_list<TVarRec> args) { return Format(LoadStr(id), args); }

TResStringLoader SetResStringLoader(TResStringLoader loader) { return gResStringLoader.exchange(loader); }

TResourceStream::TResourceStream(HINSTANCE module, const TResourceId& name, const TResourceId& type) {
  HRSRC entry = FindResource(module, name, type);
  if (!entry) throw EResNotFound(u"Resource " + name.Text() + u" not found");
  FData.assign(entry->Data, entry->Data + entry->Size);
}

int32_t TResourceStream::Write(const void*, int32_t) {
  throw EStreamError(u"Can't write to a read-only resource stream");
}

bool InitComponentRes(TComponent& instance) {
  // Looked up first so that a class without a resource gives false instead of the stream's
  // EResNotFound.
  if (!FindResource(HInstance(), instance.ClassName(), RT_RCDATA)) return false;
  TResourceStream stream(HInstance(), instance.ClassName(), RT_RCDATA);
  TReader(stream).ReadRootComponent(&instance);
  return true;
}
