#pragma once
// Where the crash dialog puts its message, icon, buttons and report tabs, and how
// large it is, computed from its record with the text measurement passed in.
#include <array>
#include <functional>

#include "crashreport/dialogs/kovExceptDialogRecord.h"
#include "platform/gdi/GdiTypes.h"

struct TBoxMeasure {
  // The pixel width of a one-line caption, its access key's "&" left out.
  std::function<int32_t(const String& text)> width;
  // The size of a text word-wrapped in the given width.
  std::function<SIZE(const String& text, int32_t wrapWidth)> wrapped;
  int32_t screenWidth = 1024, screenHeight = 768, captionHeight = 20;
};

struct TBoxLayout {
  std::array<int32_t, kButtonCount> widths{};  // 39 + caption width, 0 when hidden
  std::array<RECT, kButtonCount> buttons{};    // empty when the button is not made
  int32_t defaultButton = -1;                  // gets BS_DEFPUSHBUTTON and the focus
  int32_t buttonHeight = 0;
  int32_t columnWidth = 0;  // R: the widest of continue, restart and close
  int32_t rows = 0;
  bool twoRows = false;
  int32_t margin = 0;  // G: the width kept free of text
  bool icon = false;
  RECT iconRect{};
  SIZE text{};
  RECT textRect{};
  int32_t clientWidth = 0, clientHeight = 0;
  int32_t reportTop = 0;  // B: where the report area starts, 0 without one
  RECT tabs{};            // the report tabs, empty without them
  int32_t scratchWidth = 0;
};

TBoxLayout LayoutBox(const TBoxRecord& record, const TBoxMeasure& measure);
// The continue button is disabled when the program cannot continue but may be closed or
// restarted.
bool ContinueDisabled(const TBoxRecord& record);
