#pragma once
// What a toolbar button asks of what holds it: the styler it follows, the
// image lists, the sizes that bound its own, and the holder's part in hot
// tracking, menus and clicks. The toolbar answers as part of the face it shows
// its pieces (VadAbstractToolBar.h); a button set to another holder asks that.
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
  virtual TCustomImageList* Images() const = 0;
  virtual TCustomImageList* DisabledImages() const = 0;
  virtual int HostHeight() const = 0;
  // 0 when the holder shows no caption.
  virtual int ShownCaptionHeight() const = 0;
  virtual bool Floating() const = 0;
  virtual int SizeAtDock() const = 0;
  virtual bool AutoPositionControls() const = 0;
  // The holder keeps a single hot button.
  virtual void ButtonHotChanged(TControl* button, bool hot) = 0;
  // Menu-bar mode: the keyboard menu runs, the holder shows a menu, one of its
  // menus is dropped, and it drops a button's menu under the button and runs it.
  virtual bool MenuFocused() const { return false; }
  virtual bool HasMenu() const { return false; }
  virtual bool MenuDropped() const { return false; }
  virtual bool DropButtonMenu(TControl* /*button*/) { return false; }
  // A quick access toolbar on glass draws its buttons in glass mode; idle
  // ones in white while it is not full size and its form is maximised.
  virtual bool Glass() const { return false; }
  virtual bool GlassTextWhite() const { return false; }
  // Before and after a button's own click: the option window hides; the
  // button is marked used and the controls are placed and fitted again.
  virtual void BeforeButtonClick() {}
  virtual void AfterButtonClick(TControl* button) = 0;
};

}  // namespace vad_toolbar
