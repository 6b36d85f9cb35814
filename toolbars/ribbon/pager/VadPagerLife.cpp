// The pager's life cycle as the ribbon library runs it: creation of the
// owned office styler, the parent rules, loading, sizing and the upkeep of
// its pages when children come and go.
#include <cmath>
#include <memory>

#include "controls/VadHintInfo.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/painting/VadToolBarStyleServices.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TPagerLife::Created(TVadToolBarPager& p) {
  p.FData->FIsAeroVista =
      IsComCtl6() && IsVistaOrLater() && IsStyleServicesEnabled() && IsDwmCompositionEnabled() && !p.Designing();
  if (p.FData->FIsAeroVista) {
    TControlStyle style = p.ControlStyle();
    p.SetControlStyle(style.Include(csParentBackground));
  }
  p.FData->FIOptionPicture->OnChange = [&p](TPersistent*) { p.RepaintOptionPictures(); };
  p.FData->FIOptionDisabledPicture->OnChange = [&p](TPersistent*) { p.RepaintOptionPictures(); };
  p.FData->FDblClickTimer->OnTimer = [&p](TPersistent*) { p.DblClickTimerTick(); };
  p.ConnectRecords();
  p.FData->FLeftScrollBtn = p.MakeScrollButton(true);
  p.FData->FRightScrollBtn = p.MakeScrollButton(false);
  auto office = std::make_unique<TVadToolBarOfficeStyler>(nullptr);
  office->AddControl(&p);
  p.FData->FCurrentToolBarStyler = office.get();
  p.FData->FOfficeToolBarStyler = std::move(office);
  static_cast<TVadToolBarOfficeStyler&>(*p.FData->FOfficeToolBarStyler).SetStyle(bsOffice2007Luna);
  p.FData->FHelpButtonPicture = std::make_unique<TGDIPPicture>();
  p.FData->FHelpButtonPicture->OnChange = [&p](TPersistent*) { p.UpdateHelpButton(); };
  p.FData->FHints->OnChange = [&p](TPersistent*) { p.UpdateButtonHints(); };
  // The double click on the pager, after its own handling.
  p.SetWindowProc([&p, Inner = p.WindowProc()](TMessage& m) {
    Inner(m);
    if (m.Msg == WM_LBUTTONDBLCLK)
      p.DblClickAt(static_cast<int16_t>(LOWORD(m.LParam)), static_cast<int16_t>(HIWORD(m.LParam)));
  });
}

void TPagerLife::Destroying(TVadToolBarPager& p) {
  p.RemoveKeyHook();
  p.UnsubclassForm();
  p.FData->FTonesDetached = true;
  p.FreeMinimizedRibbonWindow();
  // A store that cannot be written must not end the program from a destructor.
  try {
    p.SaveState();
  } catch (const Exception&) {
  }
  p.HookMDIForm(false);
  for (int i = 0; i < p.VadPageCount(); ++i) p.VadPages(i)->SetPagerReference(nullptr);
}

void TPagerLife::CheckParent(TVadToolBarPager& p, TWinControl* parent) {
  if (dynamic_cast<TVadDockPanel*>(parent) || dynamic_cast<TVadCustomToolBar*>(parent) ||
      dynamic_cast<TVadToolBarPager*>(parent) || dynamic_cast<TVadPage*>(parent))
    throw Exception(u"Invalid Parent");
  if (p.FData->FIsAeroVista && !p.Designing() && !dynamic_cast<IVadPagerForm*>(parent)) {
    p.FData->FIsAeroVista = false;
    TControlStyle style = p.ControlStyle();
    p.SetControlStyle(style.Exclude(csParentBackground));
  }
}

void TPagerLife::Loaded(TVadToolBarPager& p) {
  const float factor = ToolBarDPI().Factor;
  p.FData->FDefTabHeight = DefTabHeightFor(p.FData->FTabSettings->Height(), factor);
  p.FData->FDefTabMargin = static_cast<int>(std::nearbyint(p.FData->FTabSettings->StartMargin() * factor));
  p.FData->FDesignedHeight = p.Height();
  p.UpdateCaptionButtons(true);
  p.FData->FPropertiesLoaded = true;
  p.ForceCaptionHeight();
  p.ResetTabFitting();
  p.LayoutTabs();
  p.ResetTabScroller();
  if (p.FData->FToolBarStyler) p.FData->FToolBarStyler->ReapplyStyle();
  if (!p.Designing()) {
    p.InstallKeyHook();
    p.SubclassForm();
  }
  if (p.FData->FAutoMDIButtons) {
    p.FData->FAutoMDIButtons = false;
    p.SetAutoMDIButtons(true);
  }
  p.UpdateHelpButton();
  p.UpdateExpandCollapseButton();
  if (p.FData->FQATBelowRead) {
    p.FData->FQATBelowRead = false;
    p.SetShowQATBelow(true);
  }
  p.LoadState();
  // A window read narrow had its width before its pager: the pager takes that state now.
  if (auto* form = dynamic_cast<IVadPagerForm*>(GetParentForm(&p)); form && !p.Designing()) form->FitPagerToWidth();
}

void TPagerLife::BoundsChanged(TVadToolBarPager& p) {
  TCustomForm* form = GetParentForm(&p);
  if (!form || !p.HandleAllocated()) {
    GetDPIScale(nullptr);
    return;
  }
  ResetDPICache(form->Scaled());
  HDC dc = GetDC(p.Handle());
  GetDPIScale(dc);
  ReleaseDC(p.Handle(), dc);
  if (!p.LoadingState()) p.FData->FTabSettings->SetHeight(p.FData->FDefTabHeight);
}

void TPagerLife::Resized(TVadToolBarPager& p) {
  p.ResizePages();
  p.LayoutTabs();
  p.ResetTabScroller();
  // A pager made in code is never loaded, yet its caption buttons, once made, follow its width:
  // the quick access toolbar takes its room from where they stand.
  if (p.FData->FPropertiesLoaded || p.FData->FCaptionMinBtn) p.UpdateCaptionButtons(false);
  if (IVadPagerQuickAccess* bar = QuickAccessOf(p)) bar->FollowPagerSize();
  if (p.HandleAllocated() && p.FData->FIsAeroVista) p.SetGlassRegion();
  if (p.FData->FHelpBtn) p.UpdateHelpButton();
  if (p.FData->FExpCollapsBtn) p.UpdateExpandCollapseButton();
}

void TPagerLife::ControlAligned(TVadToolBarPager& p, TControl* control) {
  if (auto* page = dynamic_cast<TVadPage*>(control); page && p.IndexOfPage(page) >= 0) p.PositionPage(page);
}

void TPagerLife::ControlChanged(TVadToolBarPager& p, TControl* control, bool inserted) {
  // By address on removal: a toolbar being freed no longer has its class.
  if (!inserted && p.FData->FQuickAccessToolBar == control) p.QATRemoved(control);
  if (inserted && dynamic_cast<IVadPagerQuickAccess*>(control)) p.QATInserted(control);
  if (inserted && p.FData->FHideState) p.HideAddedWhileNarrow(control);
}

void TPagerLife::ComponentRemoved(TVadToolBarPager& p, TComponent* component) {
  if (component == p.FData->FImages) p.SetImages(nullptr);
  if (component == p.FData->FDisabledImages) p.SetDisabledImages(nullptr);
  p.FreedQATGone(component);
}

void TPagerLife::StylerAttached(TVadToolBarPager& p) {
  for (int i = 0; i < p.VadPageCount(); ++i) {
    TVadPage* page = p.VadPages(i);
    for (int c = 0; c < page->ControlCount(); ++c)
      if (auto* toolBar = dynamic_cast<TVadToolBar*>(page->Controls(c)))
        toolBar->SetParentStyler(toolBar->ParentStyler());
    page->Invalidate();
  }
}

// As the class library's window creation does: a pager made in code, never loaded, watches its form from here.
void TPagerLife::WindowCreated(TVadToolBarPager& p) {
  p.FData->FRegionSet = false;
  if (!p.Designing() && !p.LoadingState()) p.SubclassForm();
}

}  // namespace vad_toolbar
