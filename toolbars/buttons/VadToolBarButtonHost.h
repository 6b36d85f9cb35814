#pragma once
// What a toolbar button asks of the toolbar that holds it beyond the control
// base: the styler it follows, the image lists, the sizes that bound its own,
// and the toolbar's part in hot tracking and clicks.
#include <cstdint>

#include "toolbars/hosts/VadToolBarTypes.h"

class TCustomImageList;
class TControl;

namespace vad_toolbar {

class TCustomVadToolBarStyler;

class IToolBarButtonHost {
 public:
  virtual ~IToolBarButtonHost() = default;
  virtual TCustomVadToolBarStyler* CurrentToolBarStyler() const = 0;
  virtual TCustomImageList* HostImages() const = 0;
  virtual TCustomImageList* HostDisabledImages() const = 0;
  virtual int HostHeight() const = 0;
  // 0 when the toolbar shows no caption.
  virtual int ShownCaptionHeight() const = 0;
  virtual bool Floating() const = 0;
  virtual int SizeAtDock() const = 0;
  virtual bool AutoPositionControls() const = 0;
  // The toolbar keeps a single hot button.
  virtual void HotChanged(TControl* button, bool hot) = 0;
  virtual bool MenuLoopFocused() const { return false; }
  // Menu-bar mode: the toolbar shows a menu, one of its menus is dropped,
  // and it drops a button's menu under the button and runs it.
  virtual bool HasMenu() const { return false; }
  // A quick access toolbar on glass draws its buttons in glass mode; idle
  // ones in white while it is not full size and its form is maximised.
  virtual bool Glass() const { return false; }
  virtual bool GlassTextWhite() const { return false; }
  virtual bool MenuDropped() const { return false; }
  virtual bool DropDownButtonMenu(TControl* /*button*/) { return false; }
  // Before and after a button's own click: the option window hides; the
  // button is marked used and the controls are placed and fitted again.
  virtual void BeforeButtonClick() {}
  virtual void AfterButtonClick(TControl* button) = 0;
};

}  // namespace vad_toolbar
