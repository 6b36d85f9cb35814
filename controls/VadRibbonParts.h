#pragma once
// What the office status bar asks of the ribbon-style window it sits on and of
// that window's ribbon pager; both are built by the toolbar family above this
// library and implement these.
#include "platform/vcl/graphics/GraphicsColors.h"

// A ribbon-style window: without composition it draws its own frame, into
// whose corners the status bar paints.
class IVadRibbonForm {
 public:
  virtual ~IVadRibbonForm() = default;
};

// A ribbon pager: its window is sized by the status bar's grip whatever its border.
class IVadRibbonPager {
 public:
  virtual ~IVadRibbonPager() = default;
  // The caption text colour of the styler in force, which the window's corners take.
  virtual TColor StylerCaptionTextColor() const = 0;
};
