/*
 * Keeps the settings records of the toolbar family, the sharing of one settings store between
 * reads and writes, and the window messages the family registers. A TPersistence opens its ini
 * file or registry store through OpenStore, and while a TStoreBatch for the same location and key
 * lives on the thread, such calls share one store object. The records' setters pass changes on to
 * OnChange, while their Assign methods copy the fields silently. InitToolBarUnit has to run before
 * the message variables or tone sets are used, since the messages are 0 until then. The closing
 * blocks publish the records' properties under their text names.
 */
#include "toolbarbase/VadToolBarRecords.h"

#include <utility>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/classes/Published.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/MessageLoop.h"
#include "toolbarbase/VadRegistryIniFile.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// The four setters below go through here, so OnChange is handed along with the field in one place.
template <class T>
void TPersistence::Store(T& field, const T& value) {
  StoreChanged(field, value, OnChange, this);
}

void TPersistence::SetKey(const String& value) { Store(FKey, value); }
void TPersistence::SetSection(const String& value) { Store(FSection, value); }
void TPersistence::SetLocation(TPersistenceLocation value) { Store(FLocation, value); }
void TPersistence::SetEnabled(bool value) { Store(FEnabled, value); }

namespace {

// Store stays null until the first OpenStore call inside the batch, so a batch that is never used
// opens nothing.
struct TOpenBatch {
  TPersistenceLocation Location;
  String Key;
  std::shared_ptr<TCustomIniFile> Store;
};

// The batches open on this thread, innermost last.
thread_local std::vector<TOpenBatch> tOpenBatches;

// The section takes no part in the match: two records with one key but different sections share a
// store. The pointer is good only until a batch is opened or closed, as the vector may then move
// its entries.
TOpenBatch* FindBatch(TPersistenceLocation location, const String& key) {
  for (TOpenBatch& b : tOpenBatches)
    if (b.Location == location && b.Key == key) return &b;
  return nullptr;
}

// The same key text serves as the ini file name or as the registry key, depending on the location.
std::shared_ptr<TCustomIniFile> NewStore(TPersistenceLocation location, const String& key) {
  if (location == plIniFile) return std::make_shared<TIniFile>(key);
  return std::make_shared<TRegistryIniFile>(key);
}

}  // namespace

// Returns null when the key or the section is empty, so callers must test the result. Outside a
// batch each call makes a new store; inside one, the first call makes it and later calls get the
// same object.
std::shared_ptr<TCustomIniFile> TPersistence::OpenStore() const {
  if (FKey.empty() || FSection.empty()) return nullptr;
  TOpenBatch* batch = FindBatch(FLocation, FKey);
  if (!batch) return NewStore(FLocation, FKey);
  if (!batch->Store) batch->Store = NewStore(FLocation, FKey);
  return batch->Store;
}

// A batch inside another for the same location and key adds no entry and leaves closing to the
// outer one. With batches A, B, A opened in turn, the list holds A and B, and the third owns
// nothing.
TStoreBatch::TStoreBatch(const TPersistence& persistence) {
  if (persistence.Key().empty() || FindBatch(persistence.Location(), persistence.Key())) return;
  tOpenBatches.push_back({persistence.Location(), persistence.Key(), nullptr});
  FOwnsEntry = true;
}

bool TStoreBatch::Holds(const TPersistence& persistence) {
  const TOpenBatch* batch = FindBatch(persistence.Location(), persistence.Key());
  return batch && batch->Store;
}

// The last entry is taken to be this batch's own, so call it only while no later batch with an
// entry is open.
void TStoreBatch::UpdateFile() {
  if (FOwnsEntry && tOpenBatches.back().Store) tOpenBatches.back().Store->UpdateFile();
}

// The entry leaves the list before its store is freed, which writes it.
TStoreBatch::~TStoreBatch() {
  if (!FOwnsEntry) return;
  // Moving the pointer out keeps the store alive past pop_back. It is freed on return, unless a
  // caller of OpenStore still holds it.
  std::shared_ptr<TCustomIniFile> store = std::move(tOpenBatches.back().Store);
  tOpenBatches.pop_back();
}

// A source of another type is ignored without an error, and the target keeps its own OnChange.
void TPersistence::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TPersistence*>(&aSource);
  if (!source) return;
  FLocation = source->FLocation;
  FKey = source->FKey;
  FSection = source->FSection;
  FEnabled = source->FEnabled;
}

void* TDbgList::GetItemsEx(int index) const {
  if (index >= Count()) throw Exception(u"Index out of bounds in list read access");
  return Get(index);
}

void TDbgList::SetItemsEx(int index, void* item) {
  if (index >= Count()) throw Exception(u"Index out of bounds in list write access");
  Put(index, item);
}

// Copies the pointers, not the items they point to.
void TDbgList::AssignList(const TList& list) {
  Clear();
  for (int i = 0; i < list.Count(); ++i) Add(list.Get(i));
}

// An equal value returns early, so a handler that sets the same colour again starts no second
// notification.
void TAppColor::Store(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TAppColor::Changed() { Fire(OnChange, this); }

void TAppColor::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TAppColor*>(&aSource);
  if (!source) return;
  FAppButtonColor = source->FAppButtonColor;
  FAppButtonHoverColor = source->FAppButtonHoverColor;
  FTextColor = source->FTextColor;
  FHoverColor = source->FHoverColor;
  FHoverTextColor = source->FHoverTextColor;
  FSelectedColor = source->FSelectedColor;
  FSelectedTextColor = source->FSelectedTextColor;
  FSelectedBorderColor = source->FSelectedBorderColor;
}

void TPagerHints::Store(String& field, const String& value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TPagerHints::Changed() { Fire(OnChange, this); }

void TPagerHints::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TPagerHints*>(&aSource);
  if (!source) return;
  FMDICloseBtnHint = source->FMDICloseBtnHint;
  FMDIMinimizeBtnHint = source->FMDIMinimizeBtnHint;
  FMDIMaximizeBtnHint = source->FMDIMaximizeBtnHint;
  FHelpBtnHint = source->FHelpBtnHint;
}

uint16_t WM_TBCOMPACTWINHIDE = 0;
uint16_t WM_TBSETAEROVISTA = 0;
uint16_t WM_TBPSETIGNOREALT = 0;
uint16_t WM_TBFUPDATECONTEXTMENU = 0;
uint16_t WM_TBSETMETRO = 0;
uint16_t WM_TBREVERTMETRO = 0;
uint16_t WM_TBSETOFFICE2013 = 0;
uint16_t WM_TBSHOWSHORTCUTHINT = 0;

// The order must match targets in InitToolBarUnit: index 2 pairs TBPSetIgnoreALT with
// WM_TBPSETIGNOREALT.
const char16_t* const ToolBarMessageNames[8] = {u"TBCompactWinHide",     u"TBSetAeroVista",    u"TBPSetIgnoreALT",
                                                u"TBFUpdateContextMenu", u"TBSetMetro",        u"TBRevertMetro",
                                                u"TBSetOffice2013",      u"TBShowShortCutHint"};

// Callers get a reference to the one shared set, so a change made through it is seen by all of
// them.
TColorTones& MetroTones() {
  static TColorTones tones;
  return tones;
}

TColorTones& Office2013Tones() {
  static TColorTones tones;
  return tones;
}

// Also clears both tone sets, so a later call would drop tones set since. Registered message
// numbers end at 0xFFFF, so the cast to 16 bits loses nothing.
void InitToolBarUnit() {
  ClearColorTones(MetroTones());
  ClearColorTones(Office2013Tones());
  uint16_t* const targets[8] = {&WM_TBCOMPACTWINHIDE, &WM_TBSETAEROVISTA, &WM_TBPSETIGNOREALT, &WM_TBFUPDATECONTEXTMENU,
                                &WM_TBSETMETRO,       &WM_TBREVERTMETRO,  &WM_TBSETOFFICE2013, &WM_TBSHOWSHORTCUTHINT};
  for (int i = 0; i < 8; ++i) *targets[i] = static_cast<uint16_t>(RegisterWindowMessage(ToolBarMessageNames[i]));
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TPersistence) {
  using C = TPersistence;
  b.Property(u"Location", &C::Location, &C::SetLocation).Default(plRegistry);
  b.Property(u"Key", &C::Key, &C::SetKey);
  b.Property(u"Section", &C::Section, &C::SetSection);
  b.Property(u"Enabled", &C::Enabled, &C::SetEnabled).Default(false);
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}

KES_PUBLISHED_CPP(TAppColor) {
  using C = TAppColor;
  const TTypeInfo* color = ColorTypeInfo();
// For the name HoverColor this publishes u"HoverColor" with the accessors HoverColor and
// SetHoverColor, so each colour in the list needs both.
#define KES_APP_PUBLISH(Name, Initial) \
  b.Property(u## #Name, &C::Name, &C::Set##Name).AsNamedInteger(color).Default(Initial);
  KES_APP_COLORS(KES_APP_PUBLISH)
#undef KES_APP_PUBLISH
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}

KES_PUBLISHED_CPP(TPagerHints) {
  using C = TPagerHints;
  b.Property(u"MDICloseBtnHint", &C::MDICloseBtnHint, &C::SetMDICloseBtnHint).WrittenWhenEmpty();
  b.Property(u"MDIMinimizeBtnHint", &C::MDIMinimizeBtnHint, &C::SetMDIMinimizeBtnHint).WrittenWhenEmpty();
  b.Property(u"MDIMaximizeBtnHint", &C::MDIMaximizeBtnHint, &C::SetMDIMaximizeBtnHint).WrittenWhenEmpty();
  b.Property(u"HelpBtnHint", &C::HelpBtnHint, &C::SetHelpBtnHint).WrittenWhenEmpty();
  b.Property(u"OnChange", &C::OnChange, &C::OnChange);
}
