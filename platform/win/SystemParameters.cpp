/*
 * Answers system parameter queries from the environment profile, filled in with screen and window
 * metrics. Each call works on its own copy of the profile, and the one action that changes
 * something writes that copy back through SetEnvironment. Results are copied bytewise into the
 * caller's memory, whose size is checked only for the non-client metrics, so for the others the
 * caller must provide enough room.
 */
#include "platform/win/SystemParameters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/win/Environment.h"
#include "platform/win/ScreenMetrics.h"

namespace {

// Atomic, so that SetErrorMode can store a mode and fetch the previous one in a single step.
std::atomic<UINT> gErrorMode{0};

BOOL ReportSwitch(bool on, void* target) {
  BOOL value = on ? TRUE : FALSE;
  std::memcpy(target, &value, sizeof value);
  return TRUE;
}

// The desktop's interface font, 9 points at the profile's resolution.
LOGFONT InterfaceFont(int dpi) {
  LOGFONT font;
  // A point is 1/72 inch, and adding 36 rounds to the nearest pixel: at 96 dpi (864 + 36) / 72
  // gives 12. The negative sign asks for character height rather than cell height.
  font.lfHeight = -(9 * dpi + 36) / 72;
  font.lfWeight = 400;
  font.lfCharSet = 1;  // DEFAULT_CHARSET
  std::u16string_view face = u"Segoe UI";
  std::copy(face.begin(), face.end(), font.lfFaceName);
  return font;
}

BOOL ReportNonClientMetrics(const EnvironmentProfile& profile, void* target) {
  NONCLIENTMETRICS metrics;
  std::memcpy(&metrics.cbSize, target, sizeof metrics.cbSize);
  const size_t size = metrics.cbSize;
  // Two layouts are accepted, with and without the trailing iPaddedBorderWidth; the caller's
  // cbSize tells which.
  if (size != sizeof(NONCLIENTMETRICS) && size != offsetof(NONCLIENTMETRICS, iPaddedBorderWidth)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  metrics.iBorderWidth = 1;
  metrics.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  metrics.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  metrics.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
  metrics.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
  metrics.iSmCaptionWidth = metrics.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
  metrics.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
  metrics.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
  metrics.lfCaptionFont = metrics.lfSmCaptionFont = metrics.lfMenuFont = metrics.lfStatusFont = metrics.lfMessageFont =
      InterfaceFont(profile.Dpi);
  // Four pixels at 96 dpi, scaled and rounded: at 120 dpi (480 + 48) / 96 gives 5.
  metrics.iPaddedBorderWidth = (4 * profile.Dpi + 48) / 96;
  // Copies only the size the caller declared, so the shorter layout is not overrun.
  std::memcpy(target, &metrics, size);
  return TRUE;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
  EnvironmentProfile profile = Environment();
  if (action == SPI_SETMENUANIMATION) {
    // The pointer itself carries the switch here, null meaning off, which is why this action is
    // handled before null is refused.
    profile.MenuAnimation = pvParam != nullptr;
    SetEnvironment(profile);
    return TRUE;
  }
  if (!pvParam) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (action) {
    case SPI_GETWORKAREA: {
      // A work area set in the profile takes precedence over the real screen's.
      const std::array<int, 4> area = profile.WorkArea.value_or(PrimaryWorkArea());
      int32_t edges[4];
      for (size_t i = 0; i < 4; ++i) edges[i] = area[i];
      std::memcpy(pvParam, edges, sizeof edges);
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: return ReportNonClientMetrics(profile, pvParam);
    case SPI_GETMENUANIMATION: return ReportSwitch(profile.MenuAnimation, pvParam);
    case SPI_GETTOOLTIPANIMATION: return ReportSwitch(profile.ToolTipAnimation, pvParam);
    case SPI_GETTOOLTIPFADE: return ReportSwitch(profile.ToolTipFade, pvParam);
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

UINT SetErrorMode(UINT mode) { return gErrorMode.exchange(mode); }

UINT GetErrorMode() { return gErrorMode.load(); }
