#pragma once
// The toolbar family's shared free routines: the DPI factor with its cached
// metrics, version and system tests, default fonts, control-tree tests and
// colour arithmetic. Real results round to the nearest integer, ties to even.
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"

namespace vad_toolbar {

class TDbgList;

// The process-wide DPI state; only GetDPIScale writes the factor and metrics.
struct TToolBarDPI {
  float Factor = 1.0f;
  int Metric16 = 16;
  int CaptionMetric = 26;
  bool CacheValid = false;
  bool FormIsScaled = true;
};
TToolBarDPI& ToolBarDPI();
// What the ribbon pager's SetBounds does: sets the switch and clears the cache.
void ResetDPICache(bool FormIsScaled);

int GetTextHeightAtDPI(int PixelsPerInch, int PointSize);
float ComputeDPIScale(HDC DC);
float GetDPIScale(HDC DC);
// Pixels at 96 dpi times the DPI factor.
int DPIScaled(int Pixels);

void GetWindowsVersion(int& Major, int& Minor);
bool IsComCtl6();
bool IsDwmCompositionEnabled();
bool IsTaskBarAutoHide();
// The work area of the screen nearest to a screen point, else the system's.
TRect WorkAreaAt(TPoint Screen);
int GetCornerRadius();

// Modern: "Segoe UI" 9 pt, else "Tahoma" 8 pt.
void SetDefaultFont(TFont* Font, bool Modern);
// SetDefaultFont for this system (modern on Vista or later).
void SetSystemDefaultFont(TFont* Font);
bool IsVectorFont(TCanvas* Canvas);

bool IsControlShowing(const TControl* Control);
// Whether the focused window lies inside Pager (the pager window itself does not count).
bool IsFocusInside(TWinControl* Pager);
// Drops hint windows and windowed controls that cannot take the focus.
void RemoveUnfocusableControls(TDbgList* List);
void CenterRect(TRect& R, int W, int H);

using ARGB = uint32_t;
ARGB ColorToGPColor(TColor Color);
TColor BlendColor(TColor Color1, TColor Color2, int Percent);
TColor DarkenColor(TColor Color, int Percent);
TColor AdjustColor(TColor Color, int Percent);

}  // namespace vad_toolbar
