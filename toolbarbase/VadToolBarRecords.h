#pragma once
// The toolbar family's small shared records: where a layout is saved, the
// range-checked list, the application-button colours, the ribbon's hint
// texts, the eight registered messages and the two unit-wide tone records.
#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Component.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/graphics/GraphicsColors.h"

class TCustomIniFile;

namespace vad_toolbar {

using TNotifyEvent = std::function<void(TPersistent* sender)>;

// Stores a value that differs from `field` and reports the change to `event`.
template <class T>
void StoreChanged(T& field, const T& value, const TNotifyEvent& event, TPersistent* sender) {
  if (field == value) return;
  field = value;
  Fire(event, sender);
}

enum TPersistenceLocation : uint8_t { plRegistry, plIniFile };

class TPersistence : public TPersistent {
  KES_CLASS(TPersistence, TPersistent)

 public:
  explicit TPersistence(TComponent* owner) : FOwner(owner) {}
  void Assign(const TPersistent& source) override;

  const String& Key() const { return FKey; }
  void SetKey(const String& value);
  const String& Section() const { return FSection; }
  void SetSection(const String& value);
  TPersistenceLocation Location() const { return FLocation; }
  void SetLocation(TPersistenceLocation value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  TComponent* Owner() const { return FOwner; }
  // The store Location names, on Key (the INI file, or the key path under the
  // current user); `nullptr` when Key or Section is empty. While a TStoreBatch is open
  // on the same location and key, its one writer is handed out instead.
  std::shared_ptr<TCustomIniFile> OpenStore() const;

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, const T& value);

  TComponent* FOwner;
  String FKey;
  String FSection;
  TPersistenceLocation FLocation = plRegistry;
  bool FEnabled = false;
};

// One writer for everything saved to a store while the batch lives (a window
// closing saves its panel's layout and each toolbar's settings): the store is
// freed, and so written, once, when the outermost batch on it ends.
class TStoreBatch {
 public:
  explicit TStoreBatch(const TPersistence& persistence);
  ~TStoreBatch();
  TStoreBatch(const TStoreBatch&) = delete;
  TStoreBatch& operator=(const TStoreBatch&) = delete;

  // Whether a batch holds the writer of that store: a save then leaves the writing to it.
  static bool Holds(const TPersistence& persistence);
  // Writes what the batch's writer holds, raising as its UpdateFile does, so a failed last
  // write is not lost in a destructor.
  void UpdateFile();

 private:
  bool FOwnsEntry = false;
};

// Every toolbar, control, row, page and panel list of the family.
class TDbgList : public TList {
 public:
  // Raises Exception "Index out of bounds in list read access" at or past the count.
  void* GetItemsEx(int index) const;
  // Raises Exception "Index out of bounds in list write access" at or past the count.
  void SetItemsEx(int index, void* item);
  void AssignList(const TList& list);
};

class TAppColor : public TPersistent {
  KES_CLASS(TAppColor, TPersistent)

 public:
  // Copies every colour but HoverBorderColor, without OnChange.
  void Assign(const TPersistent& source) override;

#define KES_APP_COLOR(Name, Initial)      \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor value) { Store(F##Name, value); }
#define KES_APP_COLORS(X)                  \
  X(AppButtonColor, TColor(0xC67200))      \
  X(AppButtonHoverColor, TColor(0xFFAC3C)) \
  X(TextColor, clWhite)                    \
  X(HoverColor, TColor(0xF7E6CD))          \
  X(HoverTextColor, clBlack)               \
  X(HoverBorderColor, TColor(0xE7BE7A))    \
  X(SelectedColor, TColor(0xE7BE7A))       \
  X(SelectedTextColor, clBlack)            \
  X(SelectedBorderColor, TColor(0xE7BE7A))
  KES_APP_COLORS(KES_APP_COLOR)
#undef KES_APP_COLOR

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();

 private:
  void Store(TColor& field, TColor value);
#define KES_APP_FIELD(Name, Initial) TColor F##Name = Initial;
  KES_APP_COLORS(KES_APP_FIELD)
#undef KES_APP_FIELD
};

class TPagerHints : public TPersistent {
  KES_CLASS(TPagerHints, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

  const String& MDICloseBtnHint() const { return FMDICloseBtnHint; }
  void SetMDICloseBtnHint(const String& value) { Store(FMDICloseBtnHint, value); }
  const String& MDIMinimizeBtnHint() const { return FMDIMinimizeBtnHint; }
  void SetMDIMinimizeBtnHint(const String& value) { Store(FMDIMinimizeBtnHint, value); }
  const String& MDIMaximizeBtnHint() const { return FMDIMaximizeBtnHint; }
  void SetMDIMaximizeBtnHint(const String& value) { Store(FMDIMaximizeBtnHint, value); }
  const String& HelpBtnHint() const { return FHelpBtnHint; }
  void SetHelpBtnHint(const String& value) { Store(FHelpBtnHint, value); }

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();

 private:
  void Store(String& field, const String& value);

  String FMDICloseBtnHint = u"Close";
  String FMDIMinimizeBtnHint = u"Minimize";
  String FMDIMaximizeBtnHint = u"Maximize";
  String FHelpBtnHint = u"Help";
};

// The family's private window messages, 0 until start-up registers them.
extern uint16_t WM_TBCOMPACTWINHIDE;
extern uint16_t WM_TBSETAEROVISTA;
extern uint16_t WM_TBPSETIGNOREALT;
extern uint16_t WM_TBFUPDATECONTEXTMENU;
extern uint16_t WM_TBSETMETRO;
extern uint16_t WM_TBREVERTMETRO;
extern uint16_t WM_TBSETOFFICE2013;
extern uint16_t WM_TBSHOWSHORTCUTHINT;

// The registered names in registration order.
extern const char16_t* const ToolBarMessageNames[8];

// The current flat (metro) tones and the Office 2013 tones.
TColorTones& MetroTones();
TColorTones& Office2013Tones();

// Start-up of the toolbar unit: clears both tone records, then registers the messages.
void InitToolBarUnit();

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TPersistenceLocation, u"plRegistry", u"plIniFile")
