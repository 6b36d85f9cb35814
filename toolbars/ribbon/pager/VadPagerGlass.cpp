// The pager's window region on glass: the top-right corner, where the system
// draws its caption buttons, is cut away. Without composition (this platform
// has none) the pager never has glass, and no region is set.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/win/Environment.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

// Computes the size of the corner cut and sets or clears the matching window region. GlassCutSize
// gathers the system version, window state and DPI, GlassCut does the arithmetic on those values
// alone, and SetGlassRegion turns the size into a polygon. FRegionSet records whether a region is
// in force.
int Rounded(double value) { return static_cast<int>(std::nearbyint(value)); }

bool IsWin10OrLater() { return Environment().MajorVersion >= 10; }

bool IsWin7OrLater() {
  const EnvironmentProfile e = Environment();
  return e.MajorVersion > 6 || (e.MajorVersion == 6 && e.MinorVersion != 0);
}

}  // namespace

// The DPI scales the cut only on a ribbon-style window; elsewhere it stays at 96. On Windows 10 at
// 144 DPI and factor 1.5 the width is 130 * 1.5 = 195 and the height the smaller of 33 and 39 - 5,
// so 33.
TSize GlassCut(const TGlassCutInput& in) {
  int width = 100;
  int dpi = 96;
  if (in.Glass && in.Win7 && !in.Designing) {
    width = in.Win10 ? 130 : 110;
    if (in.InRibbonForm) {
      dpi = in.Dpi;
      width = Rounded(width * dpi / 96.0);
    }
  }
  const int height = Rounded((in.ShadedMaximized ? 25 : 22) * dpi / 96.0);
  return TSize{width, std::min(height, Rounded(in.Factor * 26) - 5)};
}

TSize TVadToolBarPager::GlassCutSize() const {
  TGlassCutInput in;
  in.Glass = FData->FIsAeroVista;
  in.Win7 = IsWin7OrLater();
  in.Win10 = IsWin10OrLater();
  in.Designing = Designing();
  in.InRibbonForm = RibbonFormOf(*this) && HandleAllocated();
  if (in.InRibbonForm) in.Dpi = GetDeviceCaps(Canvas()->Handle(), LOGPIXELSX);
  in.ShadedMaximized = IsShadedGlassMaximized();
  in.Factor = ToolBarDPI().Factor;
  return GlassCut(in);
}

void TVadToolBarPager::ClearGlassRegion() {
  if (HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
  FData->FRegionSet = false;
}

void TVadToolBarPager::SetGlassRegion() {
  if (!FData->FIsAeroVista || !HandleAllocated()) return;
  if (FData->FRegionSet) ClearGlassRegion();
  const TSize cut = GlassCutSize();
  const int w = Width(), h = Height();
  const POINT points[] = {{0, 0}, {w - cut.cx, 0}, {w - cut.cx, cut.cy}, {w, cut.cy}, {w, h}, {0, h}, {0, 0}};
  // The system owns the region after this call, so it must not be deleted here. The polygon holds
  // the current width and height and has to be rebuilt after a resize.
  SetWindowRgn(Handle(), CreatePolygonRgn(points, 7, WINDING), TRUE);
  FData->FRegionSet = true;
}

}  // namespace vad_toolbar
