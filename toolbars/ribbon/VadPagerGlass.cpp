// The pager's window region on glass: the top-right corner, where the system
// draws its caption buttons, is cut away. Without composition (this platform
// has none) the pager never has glass, and no region is set.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/win/Environment.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

// Under the default rounding mode halves go to the even neighbour, so 37.5 gives 38 and 2.5 gives
// 2.
int Rounded(double Value) { return static_cast<int>(std::nearbyint(Value)); }

bool IsWin10OrLater() { return Environment().MajorVersion >= 10; }

bool IsWin7OrLater() {
  const EnvironmentProfile E = Environment();
  // Version 6.0 fails this test and 6.1 passes.
  return E.MajorVersion > 6 || (E.MajorVersion == 6 && E.MinorVersion != 0);
}

}  // namespace

// Off glass, before Windows 7 or while designing, the width stays 100 and Dpi 96. On Windows 10
// glass in a ribbon form at 144 dpi with Factor 1.5, the width is 130 * 1.5 = 195 and the height
// is min(33, 39 - 5) = 33.
TSize GlassCut(const TGlassCutInput& In) {
  int Width = 100;
  int Dpi = 96;
  if (In.Glass && In.Win7 && !In.Designing) {
    Width = In.Win10 ? 130 : 110;
    if (In.InRibbonForm) {
      Dpi = In.Dpi;
      Width = Rounded(Width * Dpi / 96.0);
    }
  }
  const int Height = Rounded((In.ShadedMaximized ? 25 : 22) * Dpi / 96.0);
  return TSize{Width, std::min(Height, Rounded(In.Factor * 26) - 5)};
}

TSize TVadToolBarPager::GlassCutSize() const {
  TGlassCutInput In;
  In.Glass = FData->FIsAeroVista;
  In.Win7 = IsWin7OrLater();
  In.Win10 = IsWin10OrLater();
  In.Designing = Designing();
  In.InRibbonForm = dynamic_cast<TVadToolBarForm*>(Parent()) && HandleAllocated();
  // GlassCut reads Dpi only when InRibbonForm is set, which also guarantees the handle that the
  // canvas needs here.
  if (In.InRibbonForm) In.Dpi = GetDeviceCaps(Canvas()->Handle(), LOGPIXELSX);
  In.ShadedMaximized = IsShadedGlassMaximized();
  In.Factor = ToolBarDPI().Factor;
  return GlassCut(In);
}

void TVadToolBarPager::ClearGlassRegion() {
  if (HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
  // Reset even without a handle, so the next SetGlassRegion does not clear a region first.
  FData->FRegionSet = false;
}

void TVadToolBarPager::SetGlassRegion() {
  if (!FData->FIsAeroVista || !HandleAllocated()) return;
  if (FData->FRegionSet) ClearGlassRegion();
  const TSize Cut = GlassCutSize();
  const int W = Width(), H = Height();
  const POINT Points[] = {{0, 0}, {W - Cut.cx, 0}, {W - Cut.cx, Cut.cy}, {W, Cut.cy}, {W, H}, {0, H}, {0, 0}};
  // After a successful call the system owns the region, so it must not be deleted or reused here.
  SetWindowRgn(Handle(), CreatePolygonRgn(Points, 7, WINDING), TRUE);
  FData->FRegionSet = true;
}

}  // namespace vad_toolbar
