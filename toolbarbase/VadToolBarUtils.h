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
void ResetDPICache(bool formIsScaled);

int GetTextHeightAtDPI(int pixelsPerInch, int pointSize);
float ComputeDPIScale(HDC dc);
float GetDPIScale(HDC dc);
// Pixels at 96 dpi times the DPI factor.
int DPIScaled(int pixels);

void GetWindowsVersion(int& theMajor, int& theMinor);
bool IsComCtl6();
bool IsDwmCompositionEnabled();
bool IsTaskBarAutoHide();
// The work area of the screen nearest to a screen point, else the system's.
TRect WorkAreaAt(TPoint screen);
int GetCornerRadius();

// `modern`: "Segoe UI" 9 pt, else "Tahoma" 8 pt.
void SetDefaultFont(TFont* font, bool modern);
// SetDefaultFont for this system (modern on Vista or later).
void SetSystemDefaultFont(TFont* font);
bool IsVectorFont(TCanvas* canvas);

bool IsControlShowing(const TControl* control);
// Whether the focused window lies inside `pager` (the pager window itself does not count).
bool IsFocusInside(TWinControl* pager);
// Drops hint windows and windowed controls that cannot take the focus.
void RemoveUnfocusableControls(TDbgList* list);
void CenterRect(TRect& r, int w, int h);

using ARGB = uint32_t;
ARGB ColorToGPColor(TColor color);
TColor BlendColor(TColor color1, TColor color2, int percent);
TColor DarkenColor(TColor color, int percent);
// Relative luminance (0 to 1) of a colour, system colours resolved, and the
// contrast ratio of two colours (1 to 21), as readable-text rules measure them.
double RelativeLuminance(TColor color);
double ColorContrast(TColor a, TColor b);
TColor AdjustColor(TColor color, int percent);

}  // namespace vad_toolbar
