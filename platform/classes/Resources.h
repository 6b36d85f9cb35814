#pragma once
// Resources compiled into the module: raw data (RCDATA), bitmaps and string tables.
// The build embeds them with kes_resources() (cmake/KesResources.cmake).
#include <cstddef>
#include <cstdint>

#include "platform/classes/ResourceTypes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

class TComponent;

KES_DECLARE_EXCEPTION(EResNotFound, Exception)

// One compiled-in resource. Named resources have Id -1; string-table entries have no name.
// A bitmap holds the picture file without its 14-byte file header, as the platform keeps it.
struct TResourceEntry {
  uint16_t Type;
  const char16_t* Name;
  int32_t Id;
  const uint8_t* Data;
  uint32_t Size;
};
using HRSRC = const TResourceEntry*;

// Called by the generated table of a module, once, before main.
void RegisterResources(const TResourceEntry* entries, size_t count);

// Another module's resources (a library loaded beside the program): the handle
// FindResource takes for them, valid until the module is unregistered.
HMODULE RegisterResourceModule(const TResourceEntry* entries, size_t count);
void UnregisterResourceModule(HMODULE module);

// A resource name or a numeric id ("#12" as text also means id 12).
class TResourceId {
 public:
  TResourceId(int id) : FId(id) {}                                  // NOLINT: ids convert as the platform's do
  TResourceId(const char16_t* name) : TResourceId(String(name)) {}  // NOLINT
  TResourceId(const String& name);                                  // NOLINT
  bool IsId() const { return FId >= 0; }
  int Id() const { return FId; }
  const String& Name() const { return FName; }
  String Text() const;  // the name, or "#id"

 private:
  int FId = -1;
  String FName;
};

// This module's handle; nullptr also means this module.
HINSTANCE HInstance();

// nullptr when the module has no such resource; names compare ignoring ASCII case.
HRSRC FindResource(HMODULE module, const TResourceId& name, const TResourceId& type);
uint32_t SizeofResource(HMODULE module, HRSRC resource);
const uint8_t* LoadResource(HMODULE module, HRSRC resource);
// A string-table entry; "" when there is none.
String LoadStr(HINSTANCE module, uint32_t id);

// A resource string as code refers to it: the variable holding the handle of the module whose
// string table has it, and its number there; or, with Text set, the compiled text itself.
struct TResStringRec {
  HINSTANCE* Module;
  uint32_t Identifier;
  const char16_t* Text = nullptr;
};
// Every resource string is loaded here: through the installed loader when there is one.
String LoadResString(const TResStringRec* rec);
// The string as compiled ("" without a record); what an installed loader starts from.
String LoadCompiledResString(const TResStringRec* rec);
// The program's own string by number, and the same used as a Format pattern.
String LoadStr(uint32_t id);
String FmtLoadStr(uint32_t id, std::initializer_list<TVarRec> args);
// Routes resource-string loading through loader (nullptr: as compiled again); gives back the
// loader that was installed. Safe to call while other threads load strings.
using TResStringLoader = String (*)(const TResStringRec* rec);
TResStringLoader SetResStringLoader(TResStringLoader loader);

// A read-only stream over a resource's bytes.
class TResourceStream : public TCustomMemoryStream {
 public:
  // Raises EResNotFound "Resource %s not found".
  TResourceStream(HINSTANCE module, const TResourceId& name, const TResourceId& type);
  TResourceStream(HINSTANCE module, int id, const TResourceId& type) : TResourceStream(module, TResourceId(id), type) {}
  int32_t Write(const void* buffer, int32_t count) override;  // raises EStreamError
};

// Reads the window stream kept as RCDATA named like instance's class into instance.
// False when the module has no such resource.
bool InitComponentRes(TComponent& instance);
