// The pager's life cycle as the ribbon library runs it: creation of the
// owned office styler, the parent rules, loading, sizing and the upkeep of
// its pages when children come and go.
#include <cmath>

#include "controls/VadHintInfo.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbars/base/VadToolBarUtils.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/painting/VadToolBarStyleServices.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

class TRibbonPagerBehaviour : public TPagerBehaviour {
 public:
  void Created(TVadToolBarPager& P) override {
    P.FIsAeroVista = IsComCtl6() && IsVistaOrLater() && IsStyleServicesEnabled() && IsDwmCompositionEnabled() &&
                     !P.Designing();
    if (P.FIsAeroVista) {
      TControlStyle Style = P.ControlStyle();
      P.SetControlStyle(Style.Include(csParentBackground));
    }
    P.FOfficeHint = std::make_unique<TVadHintInfo>();
    P.FDblClickTimer->OnTimer = [&P](TPersistent*) { P.DblClickTimerTick(); };
    P.ConnectRecords();
    auto Office = std::make_unique<TVadToolBarOfficeStyler>(nullptr);
    Office->AddControl(&P);
    P.FCurrentToolBarStyler = Office.get();
    P.FOfficeToolBarStyler = std::move(Office);
    static_cast<TVadToolBarOfficeStyler&>(*P.FOfficeToolBarStyler).SetStyle(bsOffice2007Luna);
  }

  void Destroying(TVadToolBarPager& P) override {
    for (int I = 0; I < P.VadPageCount(); ++I) P.VadPages(I)->SetPagerReference(nullptr);
  }

  void CheckParent(TVadToolBarPager& P, TWinControl* Parent) override {
    if (dynamic_cast<TVadDockPanel*>(Parent) || dynamic_cast<TVadCustomToolBar*>(Parent) ||
        dynamic_cast<TVadToolBarPager*>(Parent) || dynamic_cast<TVadPage*>(Parent))
      throw Exception(u"Invalid Parent");
    if (P.FIsAeroVista && !P.Designing() && !dynamic_cast<TVadToolBarForm*>(Parent)) {
      P.FIsAeroVista = false;
      TControlStyle Style = P.ControlStyle();
      P.SetControlStyle(Style.Exclude(csParentBackground));
    }
  }

  void Loaded(TVadToolBarPager& P) override {
    const float Factor = ToolBarDPI().Factor;
    P.FDefTabHeight = DefTabHeightFor(P.FTabSettings->Height(), Factor);
    P.FDefTabMargin = static_cast<int>(std::nearbyint(P.FTabSettings->StartMargin() * Factor));
    P.FDesignedHeight = P.Height();
    P.UpdateCaptionButtons(true);
    P.FPropertiesLoaded = true;
    P.ForceCaptionHeight();
    P.ResetTabFitting();
    P.LayoutTabs();
    P.ResetTabScroller();
    if (P.FToolBarStyler) P.FToolBarStyler->ReapplyStyle();
  }

  void BoundsChanged(TVadToolBarPager& P) override {
    TCustomForm* Form = GetParentForm(&P);
    if (!Form || !P.HandleAllocated()) {
      GetDPIScale(nullptr);
      return;
    }
    ResetDPICache(Form->Scaled());
    HDC DC = GetDC(P.Handle());
    GetDPIScale(DC);
    ReleaseDC(P.Handle(), DC);
    if (!P.LoadingState()) P.FTabSettings->SetHeight(P.FDefTabHeight);
  }

  void Resized(TVadToolBarPager& P) override {
    P.ResizePages();
    P.LayoutTabs();
    P.ResetTabScroller();
    if (P.FPropertiesLoaded) P.UpdateCaptionButtons(false);
  }

  void Updated(TVadToolBarPager& P) override { P.UpdateLayout(); }

  void ControlAligned(TVadToolBarPager& P, TControl* Control) override {
    if (auto* Page = dynamic_cast<TVadPage*>(Control); Page && P.IndexOfPage(Page) >= 0) P.PositionPage(Page);
  }

  void ControlChanged(TVadToolBarPager&, TControl*, bool) override {}

  void ComponentRemoved(TVadToolBarPager& P, TComponent* Component) override {
    if (Component == P.FImages) P.SetImages(nullptr);
    if (Component == P.FDisabledImages) P.SetDisabledImages(nullptr);
  }

  void StylerAttached(TVadToolBarPager& P) override {
    for (int I = 0; I < P.VadPageCount(); ++I) {
      TVadPage* Page = P.VadPages(I);
      for (int C = 0; C < Page->ControlCount(); ++C)
        if (auto* ToolBar = dynamic_cast<TVadToolBar*>(Page->Controls(C)))
          ToolBar->SetParentStyler(ToolBar->ParentStyler());
      Page->Invalidate();
    }
  }

  void Paint(TVadToolBarPager& P) override { P.PaintPager(); }

  // ---- mouse and hints ----
  void MouseDown(TVadToolBarPager& P, TMouseButton B, TShiftState S, int X, int Y) override {
    P.PagerMouseDown(B, S, X, Y);
  }
  void MouseMove(TVadToolBarPager& P, TShiftState S, int X, int Y) override { P.PagerMouseMove(S, X, Y); }
  void MouseUp(TVadToolBarPager& P, TMouseButton B, TShiftState S, int X, int Y) override {
    P.PagerMouseUp(B, S, X, Y);
  }
  void MouseLeft(TVadToolBarPager& P) override { P.PagerMouseLeave(); }
  void HintShow(TVadToolBarPager& P, THintInfo& Info) override { P.PagerHintShow(Info); }
};

TPagerBehaviour& RibbonPagerBehaviour() {
  static TRibbonPagerBehaviour Behaviour;
  return Behaviour;
}

}  // namespace vad_toolbar
