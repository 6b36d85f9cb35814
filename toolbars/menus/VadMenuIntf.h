#pragma once
// What styler records, painters and the toolbar family reach an owner-drawn
// menu through, whatever its class.
#include "platform/vcl/menus/Menus.h"
#include "toolbarbase/VadMenuStyler.h"

namespace vad_toolbar {

class IVadMenu : public menus::IMenuRefresh {
 public:
  virtual void UpdateItems() = 0;
  virtual TMenu* GetMenu() = 0;
  virtual TCustomVadMenuStyler* GetMenuStyler() const = 0;
  virtual TCustomVadMenuStyler* GetCurrentMenuStyler() const = 0;
  virtual void SetMenuStyler(TCustomVadMenuStyler* value) = 0;
  virtual uint8_t GetOpacity() const = 0;
  virtual void SetOpacity(uint8_t value) = 0;
  virtual bool GetShowNotes() const = 0;
  virtual void SetShowNotes(bool value) = 0;
  virtual bool GetIntlKeybShortCuts() const = 0;
  virtual void SetIntlKeybShortCuts(bool value) = 0;

 protected:
  ~IVadMenu() = default;
};

// The owner-drawn menu an item belongs to; nullptr for other menus.
IVadMenu* VadMenuOf(const TMenuItem& item);

}  // namespace vad_toolbar
