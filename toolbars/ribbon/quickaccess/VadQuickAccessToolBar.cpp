/*
 * Keeps the bar's child controls, its lists of shown and hidden ones and its glass state in step
 * with the pager that holds it. Inserted and removed children arrive in ControlChanged and
 * alignment in AlignControls, and both end in Relayout; SetBounds runs the size and overflow steps
 * alone. Two flags hold off the layout that the bar's own moves and sizing would set off again,
 * and FUpdateCount brackets a batch of changes. Image lists and the menu belong to others, so
 * Notification clears those pointers when their objects go. The published properties at the end
 * decide what is streamed.
 */
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"

#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/painting/VadToolBarStyleServices.h"
#include "toolbars/popup/VadOptionSelector.h"

namespace vad_toolbar {

// Glass is chosen once, from the desktop as it is at creation, and needs all of the tests below to
// hold; the designer does without it.
TVadCustomQuickAccessToolBar::TVadCustomQuickAccessToolBar(TComponent* owner) : TCustomControl(owner) {
  FIsAeroVista =
      IsComCtl6() && IsVistaOrLater() && IsStyleServicesEnabled() && IsDwmCompositionEnabled() && !Designing();
  int theMajor = 0, theMinor = 0;
  GetWindowsVersion(theMajor, theMinor);
  // Windows 7 reports 6.1: version 6.0 gives false, 6.1 and 10.0 give true.
  FIsWin7 = theMajor > 6 || (theMajor == 6 && theMinor >= 1);
  FAppIconAlphaBlended = !FIsWin7;
  TControlStyle style = ControlStyle();
  style.Exclude(csOpaque);
  style.Include(csAcceptsControls);
  if (FIsAeroVista) style.Include(csParentBackground);
  SetControlStyle(style);
  // Double buffering is the opposite of glass, and csParentBackground goes along with glass.
  // SetParent and SetAeroVista keep the three together when glass changes.
  SetDoubleBuffered(!FIsAeroVista);
  // Already runs this class's SetBounds and with it UpdateSize and UpdateHiddenControls, at a time
  // when the lists are empty and the button pointers null.
  SetBounds(0, 0, 100, 26);
  if (!FIsAeroVista) return;
  FRefGlowButton = new TVadGlowButton(this);
  FRefGlowButton->SetBounds(1, 1, 1, 1);
  FRefGlowButton->SetTabStop(false);
  FRefGlowButton->SetTransparent(true);
  // Parented last: ControlChanged recognises the reference button by the pointer in
  // FRefGlowButton, which must be set by then, and ignores it.
  FRefGlowButton->SetParent(this);
}

// Nothing is freed by hand: the small buttons, the reference button and the overflow window were
// created with the bar as their owner.
TVadCustomQuickAccessToolBar::~TVadCustomQuickAccessToolBar() = default;

// These are the bar's own parts, which Clear must spare. A null control is not special.
bool TVadCustomQuickAccessToolBar::IsSpecial(const TControl* control) const {
  return control && (control == FScrollButton || control == FCustomizeButton || control == FRefGlowButton ||
                     control == FApp || control == FOverflowWindow || control == FOverflowWindowPanel);
}

bool TVadCustomQuickAccessToolBar::IsHidden(const TControl* control) const {
  return std::find(FHiddenCtrlList.begin(), FHiddenCtrlList.end(), control) != FHiddenCtrlList.end();
}

void TVadCustomQuickAccessToolBar::AddToolBarControl(TControl* control) {
  if (!control) return;
  // Placed behind the existing controls before it gets its parent, because the insertion itself
  // starts the layout through ControlChanged.
  if (Designing()) control->SetLeft(GetFullWidth());
  control->SetParent(this);
}

// Takes the control off the bar without freeing it. A hidden control may stand on the bar or in
// the overflow panel, so both parents are checked.
void TVadCustomQuickAccessToolBar::RemoveControl(TControl* control) {
  if (!control) return;
  if (control->Parent() == this) control->SetParent(nullptr);
  if (!IsHidden(control)) return;
  // ControlChanged erases from FCtrlList only. A control left in the hidden list would later be
  // deleted by Clear, although it no longer belongs to the bar.
  std::erase(FHiddenCtrlList, control);
  if (FOverflowWindowPanel && control->Parent() == FOverflowWindowPanel) control->SetParent(nullptr);
}

void TVadCustomQuickAccessToolBar::Clear() {
  if (ComponentState().Contains(csDestroying)) return;
  // Runs backwards because each deleted control leaves Controls and moves the later ones down.
  for (int i = ControlCount() - 1; i >= 0; --i) {
    TControl* c = Controls(i);
    if (IsSpecial(c)) continue;
    // Taken out before it is deleted, so that the loop over the hidden list below does not delete
    // it a second time.
    std::erase(FHiddenCtrlList, c);
    delete c;
  }
  FCtrlList.clear();
  // What remains are hidden controls that are not children of the bar, such as those in the
  // overflow panel. The member is emptied first, so code reached from a destructor finds no
  // half-deleted list.
  for (TControl* c : std::exchange(FHiddenCtrlList, {})) {
    try {
      delete c;
    } catch (...) {
      // A control that fails to go is left; clearing goes on.
    }
  }
  // Nothing is hidden any more: the overflow button would open an empty window.
  SetOverflowButtonVisible(false);
  if (FShowCustomizeOption) {
    // Reset so that the setter does not return early; it then gives the customize button its size,
    // parent and appearance again.
    FShowCustomizeOption = false;
    SetShowCustomizeOption(true);
  }
  Relayout();
}

// Calls may be nested: the step from 0 to 1 stops redrawing, and a second call just counts. A
// hidden bar is not counted here or in EndUpdate, so Visible must stay the same between the two.
void TVadCustomQuickAccessToolBar::BeginUpdate() {
  if (!Visible()) return;
  if (FUpdateCount++ == 0 && HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
}

void TVadCustomQuickAccessToolBar::EndUpdate() {
  // A surplus call finds the count at 0 and does nothing.
  if (!Visible() || FUpdateCount == 0) return;
  if (--FUpdateCount > 0) return;
  if (HandleAllocated()) SendMessage(Handle(), WM_SETREDRAW, 1, 0);
  // Windows does not make up for painting suppressed by WM_SETREDRAW, so the whole bar is
  // invalidated before the layout runs.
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
  // ControlChanged gives no appearance to glow buttons inserted during loading; they get it here.
  ApplyStylerToControls();
}

void TVadCustomQuickAccessToolBar::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Each pointer is compared separately, as one component may stand in several of them, for
  // example the same list for Images and DisabledImages.
  if (component == FImages) FImages = nullptr;
  if (component == FDisabledImages) FDisabledImages = nullptr;
  if (component == FDropDownPopupMenu) FDropDownPopupMenu = nullptr;
  if (component == FHintCtrl) FHintCtrl = nullptr;
  if (component == FImages || component == FDisabledImages) Invalidate();
}

namespace {

// Only a pager holds the bar, and a pager holds one bar.
bool MayHold(const TWinControl& parent, const TControl& bar) {
  const auto* pager = dynamic_cast<const TVadToolBarPager*>(&parent);
  // A pager that already names this bar is accepted, so setting the same parent again does not
  // fail.
  return pager && (!pager->QuickAccessToolBar() || pager->QuickAccessToolBar() == &bar);
}

}  // namespace

void TVadCustomQuickAccessToolBar::SetParent(TWinControl* value) {
  // Thrown before anything changes, so the bar keeps its old parent. Null passes, which is how a
  // bar is taken off its pager.
  if (value && !MayHold(*value, *this)) throw Exception(u"Invalid Parent");
  // Glass ends when the bar moves from one parent to another whose own parent is not a pager form.
  // The first parenting does not count as a move, as Parent() is still null.
  if (FIsAeroVista && Parent() && value && !dynamic_cast<IVadPagerForm*>(value->Parent())) {
    FIsAeroVista = false;
    TControlStyle style = ControlStyle();
    SetControlStyle(style.Exclude(csParentBackground));
    SetDoubleBuffered(true);
  }
  TCustomControl::SetParent(value);
}

// A bar written at the root of its window was taken out of its pager and is read back so.
void TVadCustomQuickAccessToolBar::SetParentComponent(TComponent* parent) {
  // Passing the window on would end in SetParent, which refuses anything but a pager with an
  // exception. The bar is left without a parent instead.
  if (ComponentState().Contains(csReading) && parent == Owner() && !dynamic_cast<TVadToolBarPager*>(parent)) return;
  TCustomControl::SetParentComponent(parent);
}

// The pager's place for the bar wins: an alignment its placing sets off would move the bar off it.
void TVadCustomQuickAccessToolBar::SetBounds(int left, int top, int width, int height) {
  // Such a call is dropped, not postponed.
  if (FInternalUpdatingSize) return;
  TCustomControl::SetBounds(left, top, width, height);
  // A new width can change how many controls fit, so the overflow is worked out again; the list of
  // controls itself need not be rebuilt.
  UpdateSize();
  UpdateHiddenControls();
}

void TVadCustomQuickAccessToolBar::RequestAlign() {
  TCustomControl::RequestAlign();
  // Set by CMVisibleChanged and used up by the next alignment, so the glow buttons are invalidated
  // once per change and not at each alignment.
  if (FVisibleChanged) {
    FVisibleChanged = false;
    if (FUpdateCount == 0 && Pager() && !Designing())
      for (TVadCustomGlowButton* b : GlowButtons())
        if (b->Visible()) b->Invalidate();
  }
  if (Parent()) Parent()->Invalidate();
}

void TVadCustomQuickAccessToolBar::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  // The bar moves its own children while the flag is set. Without the test each such move would
  // start the layout again from inside itself.
  if (!FInternalUpdatingControlPos) Relayout();
}

void TVadCustomQuickAccessToolBar::WndProc(TMessage& message) {
  TCustomControl::WndProc(message);
  // WParam carries the control and LParam is nonzero for an insertion. The inherited handling has
  // already run by then.
  if (message.Msg == CM_CONTROLCHANGE) ControlChanged(reinterpret_cast<TControl*>(message.WParam), message.LParam != 0);
}

namespace {
// The bar stands at the window's top edge with the tab captions close below
// it, so a key tip that would stand above its button straddles its lower edge:
// inside the window and short of the captions.
TShortCutHintPos KeyTipOnLowerEdge(TShortCutHintPos pos) {
  // The side is kept and only the height changes: shpAboveTopLeft becomes shpBottomLeft. Positions
  // that are not at the top pass unchanged.
  switch (pos) {
    case shpAuto:
    case shpTop:
    case shpAboveTop: return shpBottom;
    case shpTopLeft:
    case shpAboveTopLeft: return shpBottomLeft;
    case shpTopRight:
    case shpAboveTopRight: return shpBottomRight;
    default: return pos;
  }
}
}  // namespace

// Ignores the bar's own moves and helper parts; any other insertion or removal ends in a new
// layout. On removal just the pointer value is used, since the control may be in the middle of its
// destruction.
void TVadCustomQuickAccessToolBar::ControlChanged(TControl* control, bool inserted) {
  if (FInternalUpdatingControlPos || control == FOverflowWindow || control == FOverflowWindowPanel ||
      control == FRefGlowButton)
    return;
  if (inserted) {
    if (auto* button = dynamic_cast<TVadCustomToolBarControl*>(control))
      button->SetVadQuickAccessToolBar(static_cast<TVadQuickAccessToolBar*>(this));
    if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(control); glow && control != FApp) {
      TCustomVadToolBarStyler* s = GetStyler();
      // During loading the appearance is left to Loaded, which styles all the controls together.
      if (s && !Loading() && !glow->ComponentState().Contains(csDestroying))
        glow->SetAppearance(s->GlowButtonAppearance());
      if (!Designing()) {
        // A button may be clicked while it stands in the overflow window, which then has to close.
        glow->OnInternalClick = [this](TPersistent*) { HideOverflowWindow(); };
        glow->OnInternalDropDown = [this](TPersistent*) { HideOverflowWindow(); };
        glow->SetInternalIsOnGlassQAT(FIsAeroVista);
        glow->OnGetShortCutHintPos = [](TPersistent*, TButtonSizeState, TShortCutHintPos& pos) {
          pos = KeyTipOnLowerEdge(pos);
        };
      }
    }
  } else {
    std::erase(FCtrlList, control);
  }
  Relayout();
}

void TVadCustomQuickAccessToolBar::CMVisibleChanged(TMessage& message) {
  TCustomControl::CMVisibleChanged(message);
  // Must be set before the pair below, as its layout may lead to the alignment that reads it.
  FVisibleChanged = true;
  // With no other update open, the pair redraws and lays out a bar that has become visible. For
  // one that has been hidden both calls do nothing.
  BeginUpdate();
  EndUpdate();
  if (TVadToolBarPager* p = Pager(); p && !Designing()) p->QATVisibilityChanged();
}

void TVadCustomQuickAccessToolBar::WMEraseBkgnd(TMessage& message) {
  if (!FIsAeroVista || FFullSize) TCustomControl::WMEraseBkgnd(message);
  // Tells Windows that the background is done, whether or not the inherited handler erased it. On
  // glass nothing may be erased, unless the bar is a full-size strip.
  message.Result = 1;
}

void TVadCustomQuickAccessToolBar::SetFullSize(bool value) {
  if (value == FFullSize) return;
  FFullSize = value;
  Relayout();
  ArrangeControls();
  UpdateAppIcon();
}

// Glass cannot be switched on in the designer. No reference button is created here, so
// PaintOnGlass has to manage without one.
void TVadCustomQuickAccessToolBar::SetAeroVista(bool value) {
  if (value == FIsAeroVista || (value && Designing())) return;
  FIsAeroVista = value;
  TControlStyle style = ControlStyle();
  SetControlStyle(value ? style.Include(csParentBackground) : style.Exclude(csParentBackground));
  SetDoubleBuffered(!value);
}

void TVadCustomQuickAccessToolBar::SetCustomizeHint(const String& value) {
  // Stored even without a button, because SetShowCustomizeOption hands it to the one it creates.
  FCustomizeHint = value;
  if (FCustomizeButton) FCustomizeButton->SetHint(value);
}

void TVadCustomQuickAccessToolBar::SetDropDownPopupMenu(TPopupMenu* value) {
  // The old menu is released before the new one is registered, so setting the same menu again
  // leaves it registered.
  if (FDropDownPopupMenu) FDropDownPopupMenu->RemoveFreeNotification(this);
  FDropDownPopupMenu = value;
  if (value) value->FreeNotification(this);
}

void TVadCustomQuickAccessToolBar::SetAppIconAlphaBlended(bool value) {
  if (value == FAppIconAlphaBlended) return;
  FAppIconAlphaBlended = value;
  if (!Designing()) UpdateAppIcon();
}

void TVadCustomQuickAccessToolBar::AdjustToolBarControls() {
  // Resizing a button can align the bar, and the Relayout that follows could rebuild FCtrlList
  // while the loop walks it.
  FInternalUpdatingControlPos = true;
  for (TControl* c : FCtrlList)
    if (auto* button = dynamic_cast<TVadCustomToolBarControl*>(c)) button->AdjustSize();
  FInternalUpdatingControlPos = false;
}

void TVadCustomQuickAccessToolBar::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  if (FImages) {
    FImages->RemoveFreeNotification(this);
    // The height changes by the difference between the lists: a bar of 26 going from 16 to 24
    // pixel images becomes 34, and 10 if the list is removed. A first list leaves the height
    // alone.
    SetHeight(Height() + (value ? value->Height() : 0) - FImages->Height());
  }
  FImages = value;
  AdjustToolBarControls();
  ArrangeControls(true);
  if (value) {
    value->FreeNotification(this);
    AdjustToolBarControls();
  }
  Invalidate();
}

void TVadCustomQuickAccessToolBar::SetDisabledImages(TCustomImageList* value) {
  if (value == FDisabledImages) return;
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = value;
  if (value) value->FreeNotification(this);
  AdjustToolBarControls();
  Invalidate();
}

void TVadCustomQuickAccessToolBar::HideOverflowWindow() {
  // Hiding runs the window's OnHide handler, which lets the overflow button up again.
  if (FOverflowWindow && FOverflowWindow->Visible()) FOverflowWindow->Hide();
}

void TVadCustomQuickAccessToolBar::InvalidateGlassReference() {
  if (FRefGlowButton) FRefGlowButton->Invalidate();
}

// Serves streaming: while the pager holds this bar it knows the designed value, so a state that is
// just temporary is not stored. A bar without a pager, or one the pager does not name, answers for
// itself.
bool TVadQuickAccessToolBar::DesignedVisible() const {
  const TVadToolBarPager* pager = Pager();
  return pager && pager->QuickAccessToolBar() == this ? pager->QATDesignedVisible() : Visible();
}

int TVadQuickAccessToolBar::DesignedTop() const {
  const TVadToolBarPager* pager = Pager();
  return pager && pager->QuickAccessToolBar() == this ? pager->QATDesignedTop() : Top();
}

// Registered by class so that the streaming system can create them from the names in a stored
// form.
void RegisterQuickAccessClasses() { RegisterClasses<TVadQuickAccessToolBar, TAppIconGlowButton, TVadVistaButton>(); }

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadQuickAccessToolBar) {
  using T = TVadQuickAccessToolBar;
  // What the constructor sets depends on the desktop, so the value is always written.
  b.Property(u"DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered).NoDefault();
  // Top and Visible are read through the designed values but written through the ordinary setters.
  b.Property(u"Top", &T::DesignedTop, &T::SetTop);
  b.Property(u"Visible", &T::DesignedVisible, &T::SetVisible).Default(true);
  b.Property(u"ShowCustomizeOption", &T::ShowCustomizeOption, &T::SetShowCustomizeOption).Default(false);
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"Images", &T::Images, &T::SetImages);
  b.Property(u"DropDownPopupMenu", &T::DropDownPopupMenu, &T::SetDropDownPopupMenu);
  b.Property(u"CustomizeHint", &T::CustomizeHint, &T::SetCustomizeHint);
  b.Property(u"OnCustomizeClick", &T::OnCustomizeClick, &T::OnCustomizeClick);
  // The constructor's value depends on the Windows version, so there is no fixed default to leave
  // out; it is written each time.
  b.Property(u"AppIconAlphaBlended", &T::AppIconAlphaBlended, &T::SetAppIconAlphaBlended).NoDefault();
}

// Publishes nothing itself; the descendant above chooses what is streamed.
KES_PUBLISHED_CPP(TVadCustomQuickAccessToolBar) {}

KES_PUBLISHED_CPP(TAppIconGlowButton) {}
