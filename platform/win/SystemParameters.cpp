#include "platform/win/SystemParameters.h"

#include <atomic>
#include <cstring>

#include "platform/win/Environment.h"

namespace {

std::atomic<UINT> gErrorMode{0};

BOOL ReportSwitch(bool on, void* target) {
  BOOL value = on ? TRUE : FALSE;
  std::memcpy(target, &value, sizeof value);
  return TRUE;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* pvParam, UINT) {
  EnvironmentProfile profile = Environment();
  if (action == SPI_SETMENUANIMATION) {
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
      int32_t edges[4];
      for (size_t i = 0; i < 4; ++i) edges[i] = profile.WorkArea[i];
      std::memcpy(pvParam, edges, sizeof edges);
      return TRUE;
    }
    case SPI_GETMENUANIMATION: return ReportSwitch(profile.MenuAnimation, pvParam);
    case SPI_GETTOOLTIPANIMATION: return ReportSwitch(profile.ToolTipAnimation, pvParam);
    case SPI_GETTOOLTIPFADE: return ReportSwitch(profile.ToolTipFade, pvParam);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

UINT SetErrorMode(UINT mode) { return gErrorMode.exchange(mode); }

UINT GetErrorMode() { return gErrorMode.load(); }
