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

void ResetDPICache(bool FormIsScaled) {
  ToolBarDPI().FormIsScaled = FormIsScaled;
  ToolBarDPI().CacheValid = false;
}

int GetTextHeightAtDPI(int PixelsPerInch, int PointSize) {
  HDC screen = GetDC(nullptr);
  int height = 0;
  {
    auto canvas = std::make_unique<TCanvas>();
    canvas->SetHandle(screen);
    canvas->Font()->SetPixelsPerInch(PixelsPerInch);
    canvas->Font()->SetSize(PointSize);
    height = canvas->TextHeight(u"0");
    canvas->SetHandle(nullptr);
  }
  ReleaseDC(nullptr, screen);
  return height;
}

float ComputeDPIScale(HDC DC) {
  if (!ToolBarDPI().FormIsScaled) return 1.0f;
  HDC screen = DC ? nullptr : GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(DC ? DC : screen, LOGPIXELSX);
  if (screen) ReleaseDC(nullptr, screen);
  if (pixelsPerInch == 96) return 1.0f;
  return static_cast<float>(GetTextHeightAtDPI(pixelsPerInch, 9)) / static_cast<float>(GetTextHeightAtDPI(96, 9));
}

float GetDPIScale(HDC DC) {
  TToolBarDPI& dpi = ToolBarDPI();
  if (dpi.CacheValid) return dpi.Factor;
  dpi.Factor = ComputeDPIScale(DC);
  dpi.CacheValid = true;
  dpi.Metric16 = static_cast<int>(std::nearbyint(16.0 * dpi.Factor));
  dpi.CaptionMetric = static_cast<int>(std::nearbyint(26.0 * dpi.Factor));
  return dpi.Factor;
}

int DPIScaled(int Pixels) { return static_cast<int>(std::nearbyint(Pixels * ToolBarDPI().Factor)); }

}  // namespace vad_toolbar
