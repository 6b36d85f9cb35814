/*
 * Derives the DPI factor from measured text heights and caches it in one shared record.
 * GetDPIScale fills the record on its first call after a reset, and DPIScaled only reads it.
 */
#include <cmath>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

TToolBarDPI& ToolBarDPI() {
  static TToolBarDPI dpi;
  return dpi;
}

void ResetDPICache(bool formIsScaled) {
  ToolBarDPI().FormIsScaled = formIsScaled;
  ToolBarDPI().CacheValid = false;
}

int GetTextHeightAtDPI(int pixelsPerInch, int pointSize) {
  HDC screen = GetDC(nullptr);
  int height = 0;
  {
    auto canvas = std::make_unique<TCanvas>();
    canvas->SetHandle(screen);
    canvas->Font()->SetPixelsPerInch(pixelsPerInch);
    canvas->Font()->SetSize(pointSize);
    height = canvas->TextHeight(u"0");
    // The screen DC is borrowed: it is detached before the canvas dies and handed back by
    // ReleaseDC.
    canvas->SetHandle(nullptr);
  }
  ReleaseDC(nullptr, screen);
  return height;
}

float ComputeDPIScale(HDC dc) {
  if (!ToolBarDPI().FormIsScaled) return 1.0f;
  HDC screen = dc ? nullptr : GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(dc ? dc : screen, LOGPIXELSX);
  if (screen) ReleaseDC(nullptr, screen);
  if (pixelsPerInch == 96) return 1.0f;
  return static_cast<float>(GetTextHeightAtDPI(pixelsPerInch, 9)) / static_cast<float>(GetTextHeightAtDPI(96, 9));
}

float GetDPIScale(HDC dc) {
  TToolBarDPI& dpi = ToolBarDPI();
  // While the cache is valid, dc is ignored, even if it belongs to another device.
  if (dpi.CacheValid) return dpi.Factor;
  dpi.Factor = ComputeDPIScale(dc);
  dpi.CacheValid = true;
  dpi.Metric16 = static_cast<int>(std::nearbyint(16.0 * dpi.Factor));
  dpi.CaptionMetric = static_cast<int>(std::nearbyint(26.0 * dpi.Factor));
  return dpi.Factor;
}

// Never computes the factor itself: it uses 1.0 before the first GetDPIScale, and the old factor
// between a reset and the next GetDPIScale.
int DPIScaled(int pixels) { return static_cast<int>(std::nearbyint(pixels * ToolBarDPI().Factor)); }

}  // namespace vad_toolbar
