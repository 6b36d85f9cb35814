#pragma once
// The cursor the screen shows over every control while it is not crDefault (a drag's),
// which the screen keeps; controls set and read it through this interface.
#include "platform/vcl/graphics/Cursors.h"

class IScreenCursor {
 public:
  virtual TCursor Cursor() const = 0;
  virtual void SetCursor(TCursor value) = 0;

 protected:
  ~IScreenCursor() = default;
};

// The screen's cursor; nullptr while there is no screen. The screen names itself on
// creation and takes itself back on destruction.
IScreenCursor* ScreenCursor();
void SetScreenCursor(IScreenCursor* screen);
