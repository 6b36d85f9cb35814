/*
 * Decides what the dialog does from the arguments alone, without touching a window or keeping
 * state, so the window procedure can ask at any moment and carry out the answer itself.
 */
#include "crashreport/dialogs/kovExceptDialogRules.h"

#include "platform/vcl/controls/Windowing.h"

TBoxAction CloseRule(const TBoxRecord& record) {
  switch (record.focusedButton) {
    case bContinueApplication: return baContinue;
    case bRestartApplication: return baRestart;
    case bCloseApplication: return baClose;
    default: break;
  }
  if (record.Visible(bContinueApplication) && record.canContinue) return baContinue;
  if (record.Visible(bCloseApplication)) return baClose;
  if (record.Visible(bRestartApplication)) return baRestart;
  // With no button to stand for, a simple box still closes, while a full box gets baNone and stays
  // open.
  return record.SimpleBox() ? baClose : baNone;
}

TBoxAction ButtonRule(int32_t button, bool canContinue) {
  switch (button) {
    case bSendBugReport: return baSend;
    case bSaveBugReport: return baSave;
    case bPrintBugReport: return baPrint;
    case bShowBugReport: return baDetails;
    // A simple box has its OK button in this slot, so it must still lead somewhere when continuing
    // is impossible.
    case bContinueApplication: return canContinue ? baContinue : baClose;
    case bRestartApplication: return baRestart;
    case bCloseApplication: return baClose;
    default: return baNone;
  }
}

std::optional<TStretch> StretchRule(UINT flags, SIZE wanted, SIZE current, int32_t minHeight) {
  if (flags & (SWP_NOSIZE | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) return std::nullopt;
  if (wanted.cy < minHeight || current.cy < minHeight) return std::nullopt;
  const TStretch stretch{int32_t(wanted.cx - current.cx), int32_t(wanted.cy - current.cy)};
  if (stretch.dx == 0 && stretch.dy == 0) return std::nullopt;
  return stretch;
}

int32_t CountdownBar(uint32_t elapsedMs, int32_t width, int32_t delaySeconds, bool noOwnerDraw) {
  // Adding d * 500 rounds to the nearest pixel, and 64 bits hold the products. Halfway through 10
  // seconds at width 100, both forms give 50.
  const int64_t d = delaySeconds, t = elapsedMs;
  if (noOwnerDraw) return int32_t((t * (width - 11) + d * 500) / (d * 1000) + 5);
  return int32_t((t * width + d * 500) / (d * 1000));
}

bool CountdownOver(int32_t bar, int32_t width, bool noOwnerDraw) { return noOwnerDraw ? bar > width - 6 : bar > width; }
