/*
 * Keeps the quick access toolbar's state and decides when it is laid out and restyled. Child
 * controls come and go through CM_CONTROLCHANGE, which WndProc passes to ControlChanged; that sets
 * a new control up and ends in Relayout, the common path for list, size, positions and hidden
 * controls. FInternalUpdatingControlPos keeps the bar's own moves from starting that path again,
 * and FUpdateCount holds back painting between BeginUpdate and EndUpdate. Controls that do not fit
 * are listed in FHiddenCtrlList and may have the overflow panel as parent, so code that walks the
 * children often has to look at that list too.
 */
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBar.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/painting/VadToolBarStyleServices.h"
#include "toolbars/popup/VadOptionSelector.h"

namespace vad_toolbar {

TVadCustomQuickAccessToolBar::TVadCustomQuickAccessToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // Glass needs all of these at once, and the designer never uses it.
  FIsAeroVista = IsComCtl6() && IsVistaOrLater() && IsStyleServicesEnabled() && IsDwmCompositionEnabled() &&
                 !Designing();
  int Major = 0, Minor = 0;
  GetWindowsVersion(Major, Minor);
  // Windows 7 is version 6.1, so 6.0 gives false and 6.1 or 10.0 gives true. Alpha blending of the
  // application icon starts out as the opposite.
  FIsWin7 = Major > 6 || (Major == 6 && Minor >= 1);
  FAppIconAlphaBlended = !FIsWin7;
  TControlStyle Style = ControlStyle();
  Style.Exclude(csOpaque);
  Style.Include(csAcceptsControls);
  if (FIsAeroVista) Style.Include(csParentBackground);
  SetControlStyle(Style);
  // Double buffering is the reverse of glass here, in SetParent and in SetAeroVista;
  // csParentBackground goes with glass. The three have to change together.
  SetDoubleBuffered(!FIsAeroVista);
  SetBounds(0, 0, 100, 26);
  if (!FIsAeroVista) return;
  FRefGlowButton = new TVadGlowButton(this);
  FRefGlowButton->SetBounds(1, 1, 1, 1);
  FRefGlowButton->SetTabStop(false);
  FRefGlowButton->SetTransparent(true);
  // The parent is set after the field, so ControlChanged already knows the button as
  // FRefGlowButton and does not treat it as a control of the user.
  FRefGlowButton->SetParent(this);
}

TVadCustomQuickAccessToolBar::~TVadCustomQuickAccessToolBar() = default;

// These are the bar's own parts, which Clear and the styling loops must pass over. Null is not
// special.
bool TVadCustomQuickAccessToolBar::IsSpecial(const TControl* Control) const {
  return Control && (Control == FScrollButton || Control == FCustomizeButton || Control == FRefGlowButton ||
                     Control == FApp || Control == FOverflowWindow || Control == FOverflowWindowPanel);
}

bool TVadCustomQuickAccessToolBar::IsHidden(const TControl* Control) const {
  return std::find(FHiddenCtrlList.begin(), FHiddenCtrlList.end(), Control) != FHiddenCtrlList.end();
}

void TVadCustomQuickAccessToolBar::AddToolBarControl(TControl* Control) {
  if (!Control) return;
  // The position is set before the parent, since SetParent leads to a layout through
  // ControlChanged, which should find the new place.
  if (Designing()) Control->SetLeft(GetFullWidth());
  Control->SetParent(this);
}

// The control is only detached, not freed. It can be a child of the bar, a hidden control still on
// the bar, or one that sits in the overflow panel, and it loses its parent in each case.
void TVadCustomQuickAccessToolBar::RemoveControl(TControl* Control) {
  if (!Control) return;
  if (Control->Parent() == this) Control->SetParent(nullptr);
  if (!IsHidden(Control)) return;
  std::erase(FHiddenCtrlList, Control);
  if (FOverflowWindowPanel && Control->Parent() == FOverflowWindowPanel) Control->SetParent(nullptr);
}

void TVadCustomQuickAccessToolBar::Clear() {
  if (ComponentState().Contains(csDestroying)) return;
  // The loop runs backwards because each deleted control drops out of the child list and moves the
  // later ones down.
  for (int I = ControlCount() - 1; I >= 0; --I) {
    TControl* C = Controls(I);
    if (IsSpecial(C)) continue;
    // The entry goes before the control does, or the loop over the hidden controls would delete it
    // a second time.
    std::erase(FHiddenCtrlList, C);
    delete C;
  }
  FCtrlList.clear();
  // The list is emptied before the first delete, so a layout started by a deletion does not meet
  // pointers to controls that are going, and the loop itself runs over a separate copy.
  for (TControl* C : std::exchange(FHiddenCtrlList, {})) {
    try {
      delete C;
    } catch (...) {
      // A control that fails to go is left; clearing goes on.
    }
  }
  // Nothing is hidden any more: the overflow button would open an empty window.
  SetOverflowButtonVisible(false);
  if (FShowCustomizeOption) {
    // SetShowCustomizeOption returns at once when the value stays the same, so the flag is cleared
    // first. The call then brings the button back to the bar with its size and appearance.
    FShowCustomizeOption = false;
    SetShowCustomizeOption(true);
  }
  Relayout();
}

void TVadCustomQuickAccessToolBar::BeginUpdate() {
  // A hidden bar is left alone: WM_SETREDRAW with a true value, sent at the end, would make
  // Windows mark the window as visible.
  if (!Visible()) return;
  // Calls may be nested; only the outermost one switches redrawing off, and only the matching
  // EndUpdate switches it on.
  if (FUpdateCount++ == 0 && HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TVadCustomQuickAccessToolBar::EndUpdate() {
  if (!Visible() || FUpdateCount == 0) return;
  if (--FUpdateCount > 0) return;
  // Redrawing has to be on again before Invalidate, or the request to repaint would be lost.
  if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
  Invalidate();
  Relayout();
}

void TVadCustomQuickAccessToolBar::Relayout() {
  UpdateControlList();
  UpdateSize();
  ArrangeControls();
  UpdateHiddenControls();
}

void TVadCustomQuickAccessToolBar::Update() {
  TCustomControl::Update();
  UpdateAppIcon();
  Relayout();
  ApplyStylerToControls();
}

void TVadCustomQuickAccessToolBar::Loaded() {
  TCustomControl::Loaded();
  UpdateAppIcon();
  Relayout();
  // ControlChanged gives no appearance to glow buttons while the bar is loading, so they get it
  // here in one go.
  ApplyStylerToControls();
}

void TVadCustomQuickAccessToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The bar does not own these objects. The setters and MouseMove ask for a free notification, and
  // here the pointer is dropped when its object is destroyed.
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
  if (AComponent == FDropDownPopupMenu) FDropDownPopupMenu = nullptr;
  if (AComponent == FHintCtrl) FHintCtrl = nullptr;
  if (AComponent == FImages || AComponent == FDisabledImages) Invalidate();
}

void TVadCustomQuickAccessToolBar::SetParent(TWinControl* Value) {
  // Null is allowed, as it takes the bar off its parent. The check comes before any change, so a
  // refused parent leaves the bar as it was.
  if (Value && !dynamic_cast<TVadToolBarPager*>(Value)) throw Exception(u"Invalid Parent");
  // Only a move from one parent to another can end glass here, when the new pager does not stand
  // on a TVadToolBarForm. The first parent is taken without this test.
  if (FIsAeroVista && Parent() && Value && !dynamic_cast<TVadToolBarForm*>(Value->Parent())) {
    FIsAeroVista = false;
    TControlStyle Style = ControlStyle();
    SetControlStyle(Style.Exclude(csParentBackground));
    SetDoubleBuffered(true);
  }
  TCustomControl::SetParent(Value);
}

void TVadCustomQuickAccessToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Another width can change which controls fit, so the hidden ones are worked out at each change
  // of bounds.
  UpdateSize();
  UpdateHiddenControls();
}

void TVadCustomQuickAccessToolBar::RequestAlign() {
  TCustomControl::RequestAlign();
  // CMVisibleChanged sets the flag, and the first alignment afterwards uses it up, so the glow
  // buttons are repainted once for each change of visibility. During an update the flag is cleared
  // without repainting; EndUpdate invalidates the bar.
  if (FVisibleChanged) {
    FVisibleChanged = false;
    if (FUpdateCount == 0 && Pager() && !Designing())
      for (TVadCustomGlowButton* B : GlowButtons())
        if (B->Visible()) B->Invalidate();
  }
  if (Parent()) Parent()->Invalidate();
}

void TVadCustomQuickAccessToolBar::AlignControls(TControl* Control, TRect& Rect) {
  TCustomControl::AlignControls(Control, Rect);
  // The flag is set while the bar itself moves or resizes controls; without the test each such
  // step would start a full layout inside the running one.
  if (!FInternalUpdatingControlPos) Relayout();
}

void TVadCustomQuickAccessToolBar::WndProc(TMessage& Message) {
  TCustomControl::WndProc(Message);
  // WParam carries the control and LParam tells whether it was inserted. The inherited handling
  // has already run by then.
  if (Message.Msg == CM_CONTROLCHANGE)
    ControlChanged(reinterpret_cast<TControl*>(Message.WParam), Message.LParam != 0);
}

namespace {
// The bar stands at the window's top edge, so a key tip that would stand
// above its button goes below it, inside the window.
TShortCutHintPos KeyTipBelowBar(TShortCutHintPos Pos) {
  switch (Pos) {
    case shpAuto:
    case shpTop:
    case shpAboveTop: return shpBelowBottom;
    case shpTopLeft:
    case shpAboveTopLeft: return shpBelowBottomLeft;
    case shpTopRight:
    case shpAboveTopRight: return shpBelowBottomRight;
    // Positions that are not above the button stay as the button chose them.
    default: return Pos;
  }
}
}  // namespace

void TVadCustomQuickAccessToolBar::ControlChanged(TControl* Control, bool Inserted) {
  if (FInternalUpdatingControlPos || Control == FOverflowWindow || Control == FOverflowWindowPanel ||
      Control == FRefGlowButton)
    return;
  if (Inserted) {
    if (auto* Button = dynamic_cast<TVadCustomToolBarControl*>(Control)) Button->SetVadQuickAccessToolBar(
        static_cast<TVadQuickAccessToolBar*>(this));
    // The application button is left out and keeps an appearance and handlers of its own.
    if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Control); Glow && Control != FApp) {
      TCustomVadToolBarStyler* S = GetStyler();
      if (S && !Loading() && !Glow->ComponentState().Contains(csDestroying))
        Glow->SetAppearance(S->GlowButtonAppearance());
      if (!Designing()) {
        // A glow button may be used from within the overflow window, which should close then. For
        // a button on the bar with no window open, HideOverflowWindow does nothing.
        Glow->OnInternalClick = [this](TPersistent*) { HideOverflowWindow(); };
        Glow->OnInternalDropDown = [this](TPersistent*) { HideOverflowWindow(); };
        Glow->SetInternalIsOnGlassQAT(FIsAeroVista);
        Glow->OnGetShortCutHintPos = [](TPersistent*, TButtonSizeState, TShortCutHintPos& Pos) {
          Pos = KeyTipBelowBar(Pos);
        };
      }
    }
  } else {
    // A control being destroyed comes through here as well, so its pointer has to leave the list
    // before Relayout runs.
    std::erase(FCtrlList, Control);
  }
  Relayout();
}

void TVadCustomQuickAccessToolBar::CMVisibleChanged(TMessage& Message) {
  TCustomControl::CMVisibleChanged(Message);
  FVisibleChanged = true;
  // The empty pair is there for what EndUpdate does: with no outer update open, a bar that has
  // become visible is invalidated and laid out. For one that has become hidden both calls return
  // at once.
  BeginUpdate();
  EndUpdate();
  if (TVadToolBarPager* P = Pager(); P && !Designing() && P->OnQATVisibilityChanged) P->OnQATVisibilityChanged();
}

void TVadCustomQuickAccessToolBar::WMEraseBkgnd(TMessage& Message) {
  // On glass nothing is erased, as a filled background would cover it. The result 1 tells Windows
  // that the background is dealt with in both cases.
  if (!FIsAeroVista || FFullSize) TCustomControl::WMEraseBkgnd(Message);
  Message.Result = 1;
}

void TVadCustomQuickAccessToolBar::SetFullSize(bool Value) {
  if (Value == FFullSize) return;
  FFullSize = Value;
  Relayout();
  ArrangeControls();
  UpdateAppIcon();
}

// Switching glass on later does not create FRefGlowButton, which only the constructor does, so
// code that uses it has to test for null.
void TVadCustomQuickAccessToolBar::SetAeroVista(bool Value) {
  if (Value == FIsAeroVista || (Value && Designing())) return;
  FIsAeroVista = Value;
  TControlStyle Style = ControlStyle();
  SetControlStyle(Value ? Style.Include(csParentBackground) : Style.Exclude(csParentBackground));
  SetDoubleBuffered(!Value);
}

void TVadCustomQuickAccessToolBar::SetCustomizeHint(const String& Value) {
  // The text is kept even without a button; SetShowCustomizeOption hands it over when it makes
  // one.
  FCustomizeHint = Value;
  if (FCustomizeButton) FCustomizeButton->SetHint(Value);
}

void TVadCustomQuickAccessToolBar::SetDropDownPopupMenu(TPopupMenu* Value) {
  // The old menu's notification is taken back before the field changes, so its later destruction
  // no longer concerns the bar.
  if (FDropDownPopupMenu) FDropDownPopupMenu->RemoveFreeNotification(this);
  FDropDownPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TVadCustomQuickAccessToolBar::SetAppIconAlphaBlended(bool Value) {
  if (Value == FAppIconAlphaBlended) return;
  FAppIconAlphaBlended = Value;
  if (!Designing()) UpdateAppIcon();
}

void TVadCustomQuickAccessToolBar::AdjustToolBarControls() {
  // Each AdjustSize could otherwise ask for an alignment and lay out the whole bar once per
  // control; callers arrange or repaint afterwards where needed.
  FInternalUpdatingControlPos = true;
  for (TControl* C : FCtrlList)
    if (auto* Button = dynamic_cast<TVadCustomToolBarControl*>(C)) Button->AdjustSize();
  FInternalUpdatingControlPos = false;
}

void TVadCustomQuickAccessToolBar::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) {
    FImages->RemoveFreeNotification(this);
    // The bar grows or shrinks by the difference between the image heights: at height 26, going
    // from 16 to 24 pixels gives 34, and taking a 16-pixel list away gives 10. The first list
    // assigned leaves the height alone.
    SetHeight(Height() + (Value ? Value->Height() : 0) - FImages->Height());
  }
  FImages = Value;
  // The controls take their new sizes before they are arranged, as their places depend on those
  // sizes.
  AdjustToolBarControls();
  ArrangeControls(true);
  if (Value) {
    Value->FreeNotification(this);
    AdjustToolBarControls();
  }
  Invalidate();
}

void TVadCustomQuickAccessToolBar::SetDisabledImages(TCustomImageList* Value) {
  if (Value == FDisabledImages) return;
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = Value;
  if (Value) Value->FreeNotification(this);
  AdjustToolBarControls();
  Invalidate();
}

void TVadCustomQuickAccessToolBar::HideOverflowWindow() {
  // Hiding also runs the window's OnHide handler, which releases the overflow button.
  if (FOverflowWindow && FOverflowWindow->Visible()) FOverflowWindow->Hide();
}

void TVadCustomQuickAccessToolBar::InvalidateGlassReference() {
  if (FRefGlowButton) FRefGlowButton->Invalidate();
}

// Form streaming creates components by class name, so the button classes are registered along with
// the bar.
void RegisterQuickAccessClasses() { RegisterClasses<TVadQuickAccessToolBar, TAppIconGlowButton, TVadVistaButton>(); }

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadQuickAccessToolBar) {
  using T = TVadQuickAccessToolBar;
  // The hint and the customize option can be read in either order: the setter stores the text and
  // also updates a button that exists already.
  b.Property(u"CustomizeHint", &T::CustomizeHint, &T::SetCustomizeHint);
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"Images", &T::Images, &T::SetImages);
  b.Property(u"ShowCustomizeOption", &T::ShowCustomizeOption, &T::SetShowCustomizeOption).Default(false);
  b.Property(u"DropDownPopupMenu", &T::DropDownPopupMenu, &T::SetDropDownPopupMenu);
}

KES_PUBLISHED_CPP(TVadCustomQuickAccessToolBar) {}

KES_PUBLISHED_CPP(TAppIconGlowButton) {}

KES_PUBLISHED_CPP(TVadVistaButton) {}
