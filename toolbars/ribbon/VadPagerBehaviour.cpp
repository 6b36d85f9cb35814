// The pager's life cycle as the ribbon library runs it: creation of the
// owned office styler, the parent rules, loading, sizing and the upkeep of
// its pages when children come and go.
#include <cmath>
#include <memory>

#include "controls/VadHintInfo.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/painting/VadToolBarStyleServices.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadPagerWiring.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Holds no fields: what it works on lies in the pager passed to each call, or in the handlers that
// Created sets on that pager. One instance can therefore serve many pagers.
class TRibbonPagerBehaviour : public TPagerBehaviour {
 public:
  void Created(TVadToolBarPager& P) override {
    // Glass needs each of these conditions at creation. CheckParent can take it away later but
    // does not give it back.
    P.FData->FIsAeroVista = IsComCtl6() && IsVistaOrLater() && IsStyleServicesEnabled() && IsDwmCompositionEnabled() &&
                     !P.Designing();
    if (P.FData->FIsAeroVista) {
      TControlStyle Style = P.ControlStyle();
      P.SetControlStyle(Style.Include(csParentBackground));
    }
    P.FData->FOfficeHint = std::make_unique<TVadHintInfo>();
    P.FData->FDblClickTimer->OnTimer = [&P](TPersistent*) { P.DblClickTimerTick(); };
    P.ConnectRecords();
    WireRibbonPieces(P);
    WireCompactFocus(P);
    // FOfficeToolBarStyler owns the styler, while FCurrentToolBarStyler only points to it, so the
    // pointer is taken before the move empties Office. The style is set last, when the pager is
    // already registered with the styler and has it as its current one.
    auto Office = std::make_unique<TVadToolBarOfficeStyler>(nullptr);
    Office->AddControl(&P);
    P.FData->FCurrentToolBarStyler = Office.get();
    P.FData->FOfficeToolBarStyler = std::move(Office);
    static_cast<TVadToolBarOfficeStyler&>(*P.FData->FOfficeToolBarStyler).SetStyle(bsOffice2007Luna);
    P.FData->FHelpButtonPicture = std::make_unique<TGDIPPicture>();
    P.FData->FHelpButtonPicture->OnChange = [&P](TPersistent*) { P.UpdateHelpButton(); };
    P.FData->FHints->OnChange = [&P](TPersistent*) { P.UpdateButtonHints(); };
    // The double click on the pager, after its own handling.
    P.WindowProc = [&P, Inner = P.WindowProc](TMessage& M) {
      Inner(M);
      if (M.Msg == WM_LBUTTONDBLCLK)
        P.DblClickAt(static_cast<int16_t>(LOWORD(M.LParam)), static_cast<int16_t>(HIWORD(M.LParam)));
    };
  }

  // A compact popup closing with the mouse over another compact button of the
  // active page opens that one, so a person moves from group to group.
  static void WireCompactFocus(TVadToolBarPager& P) {
    // Only compared by address, never reached through.
    auto Dropped = std::make_shared<TControl*>(nullptr);
    P.OnCompactButtonDropped = [Dropped](TControl* Button) { *Dropped = Button; };
    P.OnFocusCompactButtonUnderMouse = [&P, Dropped] {
      // FChangeByKeyPress holds for one closing only: it is used up here, so that a popup closed
      // by a key does not open whatever lies under the mouse.
      if (P.Designing() || !P.ActivePage() || P.FData->FChangeByKeyPress) {
        P.FData->FChangeByKeyPress = false;
        *Dropped = nullptr;
        return;
      }
      POINT Cursor{};
      GetCursorPos(Cursor);
      TVadGlowButton* Button = P.ActivePage()->FindCompactButton(WindowFromPoint(Cursor));
      // The button remembered as dropped is left alone, or a click meant to close its popup would
      // open it again.
      if (!Button || Button == *Dropped) return;
      Button->SetFocus();
      Button->Invalidate();
      Button->PerformClick();
    };
  }

  // The key hook and the form's subclassing go first, since both could still call into a pager
  // that is being taken apart.
  void Destroying(TVadToolBarPager& P) override {
    P.RemoveKeyHook();
    P.UnsubclassForm();
    P.FData->FTonesDetached = true;
    P.FreeMinimizedRibbonWindow();
    // A store that cannot be written must not end the program from a destructor.
    try {
      P.SaveState();
    } catch (const Exception&) {
    }
    P.HookMDIForm(false);
    // A page that kept its reference would point to freed memory once the pager is gone.
    for (int I = 0; I < P.VadPageCount(); ++I) P.VadPages(I)->SetPagerReference(nullptr);
  }

  // Throws for a parent in which a pager may not stand. A null parent passes, but like any parent
  // other than a TVadToolBarForm it turns glass off outside the designer.
  void CheckParent(TVadToolBarPager& P, TWinControl* Parent) override {
    if (dynamic_cast<TVadDockPanel*>(Parent) || dynamic_cast<TVadCustomToolBar*>(Parent) ||
        dynamic_cast<TVadToolBarPager*>(Parent) || dynamic_cast<TVadPage*>(Parent))
      throw Exception(u"Invalid Parent");
    if (P.FData->FIsAeroVista && !P.Designing() && !dynamic_cast<TVadToolBarForm*>(Parent)) {
      P.FData->FIsAeroVista = false;
      TControlStyle Style = P.ControlStyle();
      P.SetControlStyle(Style.Exclude(csParentBackground));
    }
  }

  // Finishes what had to wait for the whole pager to be read: scaled defaults first, then caption
  // and tabs, then the hooks, and last the settings that depend on other parts.
  void Loaded(TVadToolBarPager& P) override {
    const float Factor = ToolBarDPI().Factor;
    P.FData->FDefTabHeight = DefTabHeightFor(P.FData->FTabSettings->Height(), Factor);
    // Rounds to the nearest whole number, with halves going to the even one by default: a margin
    // of 6 at a factor of 1.25 is 7.5 and gives 8, while 2 is 2.5 and gives 2.
    P.FData->FDefTabMargin = static_cast<int>(std::nearbyint(P.FData->FTabSettings->StartMargin() * Factor));
    P.FData->FDesignedHeight = P.Height();
    P.UpdateCaptionButtons(true);
    // From here on Resized also refreshes the caption buttons.
    P.FData->FPropertiesLoaded = true;
    P.ForceCaptionHeight();
    P.ResetTabFitting();
    P.LayoutTabs();
    P.ResetTabScroller();
    if (P.FData->FToolBarStyler) P.FData->FToolBarStyler->ReapplyStyle();
    if (!P.Designing()) {
      P.InstallKeyHook();
      P.SubclassForm();
    }
    // The flag was only stored while reading. It is cleared first, so that the setter sees a
    // change from false to true and does its work.
    if (P.FData->FAutoMDIButtons) {
      P.FData->FAutoMDIButtons = false;
      P.SetAutoMDIButtons(true);
    }
    P.UpdateHelpButton();
    P.UpdateExpandCollapseButton();
    // SetPublishedFlag parks the value here during loading, because the toolbar it concerns may
    // not exist yet; it is applied now that the children are there.
    if (P.FData->FQATBelowRead) {
      P.FData->FQATBelowRead = false;
      P.SetShowQATBelow(true);
    }
    // Comes last, so that the state stored by Destroying meets a pager whose properties and layout
    // are settled.
    P.LoadState();
  }

  void BoundsChanged(TVadToolBarPager& P) override {
    TCustomForm* Form = GetParentForm(&P);
    // Without a form or a window there is no device context to measure with, so the scale is asked
    // for without one.
    if (!Form || !P.HandleAllocated()) {
      GetDPIScale(nullptr);
      return;
    }
    ResetDPICache(Form->Scaled());
    HDC DC = GetDC(P.Handle());
    GetDPIScale(DC);
    ReleaseDC(P.Handle(), DC);
    // Set from the kept default and not from the current height, so repeated changes of bounds do
    // not add up. During loading it is skipped, as Loaded is what computes that default.
    if (!P.LoadingState()) P.FData->FTabSettings->SetHeight(P.FData->FDefTabHeight);
  }

  void Resized(TVadToolBarPager& P) override {
    P.ResizePages();
    P.LayoutTabs();
    P.ResetTabScroller();
    if (P.FData->FPropertiesLoaded) P.UpdateCaptionButtons(false);
    // The field holds a plain control, so the cast also covers the case of no toolbar at all.
    if (auto* Bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(P.FData->FQuickAccessToolBar)) {
      Bar->UpdateSize();
      Bar->UpdateHiddenControls();
      Bar->ArrangeControls();
    }
    if (P.HandleAllocated() && P.FData->FIsAeroVista) P.SetGlassRegion();
    if (P.FData->FHelpBtn) P.UpdateHelpButton();
    if (P.FData->FExpCollapsBtn) P.UpdateExpandCollapseButton();
  }

  void Updated(TVadToolBarPager& P) override { P.UpdateLayout(); }

  void ControlAligned(TVadToolBarPager& P, TControl* Control) override {
    // Other children, such as the quick access toolbar, are left where they are.
    if (auto* Page = dynamic_cast<TVadPage*>(Control); Page && P.IndexOfPage(Page) >= 0) P.PositionPage(Page);
  }

  void ControlChanged(TVadToolBarPager& P, TControl* Control, bool Inserted) override {
    // By address on removal: a toolbar being freed no longer has its class.
    if (!Inserted && P.FData->FQuickAccessToolBar == Control) P.FData->FQuickAccessToolBar = nullptr;
    if (Inserted && dynamic_cast<TVadCustomQuickAccessToolBar*>(Control)) P.FData->FQuickAccessToolBar = Control;
  }

  // The image lists can be freed while the pager lives on; dropping the pointer here keeps it from
  // being used afterwards.
  void ComponentRemoved(TVadToolBarPager& P, TComponent* Component) override {
    if (Component == P.FData->FImages) P.SetImages(nullptr);
    if (Component == P.FData->FDisabledImages) P.SetDisabledImages(nullptr);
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

  void Paint(TVadToolBarPager& P) override {
    // Brought up to date first, so that the painting below shows the current state.
    P.UpdateMDIState();
    P.PaintPager();
  }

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
  // ---- colour tones ----
  void StylerChanged(TVadToolBarPager& P, int Kind) override { P.StylerChanged(Kind); }
  void SetColorTones(TVadToolBarPager& P, const TColorTones& Tones) override { P.ApplyColorTones(Tones); }
  // ---- keyboard and key tips ----
  bool KeysMessage(TVadToolBarPager& P, TMessage& Message) override { return P.KeysMessage(Message); }
  void UpdateHelpButton(TVadToolBarPager& P) override { P.PlaceHelpButton(); }
  // ---- published flags and window creation ----
  void SetPublishedFlag(TVadToolBarPager& P, TPublishedFlag Flag, bool Value) override {
    switch (Flag) {
      case pfShowHelpButton:
        return P.SetShowHelpButton(Value);
      case pfShowExpandCollapsButton:
        return P.SetShowExpandCollapsButton(Value);
      case pfAutoMDIButtons:
        return P.SetAutoMDIButtons(Value);
      case pfShowQATBelow:
        // The quick access toolbar is read after the pager's own properties.
        if (P.LoadingState()) P.FData->FQATBelowRead = Value;
        else P.SetShowQATBelow(Value);
        return;
    }
  }
  void BrandingChanged(TVadToolBarPager& P) override { P.RepaintBranding(); }
  // As the class library's window creation does: a pager made in code, never loaded, watches its form from here.
  void WindowCreated(TVadToolBarPager& P) override {
    // A window region belongs to one window handle, so a newly created window starts without it.
    P.FData->FRegionSet = false;
    if (!P.Designing() && !P.LoadingState()) P.SubclassForm();
  }
};

TPagerBehaviour& RibbonPagerBehaviour() {
  // Built on the first call and kept until the program ends, so the reference stays valid for the
  // pagers that hold it.
  static TRibbonPagerBehaviour Behaviour;
  return Behaviour;
}

}  // namespace vad_toolbar
