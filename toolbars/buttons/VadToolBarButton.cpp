/*
 * Handles a toolbar button's mouse input, down state, hot highlight and links to its host, action,
 * menu and image list; drawing and sizing are only requested here, through Invalidate, Repaint and
 * AdjustSize. A left press starts in MouseDown, which sets FState and FDragging, is followed by
 * MouseMove, and ends in MouseUp, where EndPress settles the down state before calling Click.
 * FDown is the lasting state, while FState is the momentary one. Event handlers may free the
 * button, so code that continues after one holds a TGuard and tests it before touching members.
 * ToolBarHost may return null, and callers check for that.
 */
#include "toolbars/buttons/VadToolBarButton.h"

#include "controls/ButtonDownState.h"
#include "controls/VadButtonGroup.h"
#include "controls/VadVersion.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/DragDrop.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/hosts/VadAbstractToolBar.h"
#include "toolbars/menus/VadMenus.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

void TVadToolBarButtonDrawPosition::Assign(const TPersistent& aSource) {
  auto* source = dynamic_cast<const TVadToolBarButtonDrawPosition*>(&aSource);
  // A source of another class is left to the base class; none of the fields here change in that
  // case.
  if (!source) return TPersistent::Assign(aSource);
  FEnabled = source->FEnabled;
  FTextX = source->FTextX;
  FTextY = source->FTextY;
  FImageX = source->FImageX;
  FImageY = source->FImageY;
}

TVadCustomToolBarButton::TVadCustomToolBarButton(TComponent* owner)
    : TVadCustomToolBarControl(owner),
      FGlyph(std::make_unique<TBitmap>()),
      FGlyphHot(std::make_unique<TBitmap>()),
      FGlyphDown(std::make_unique<TBitmap>()),
      FGlyphDisabled(std::make_unique<TBitmap>()),
      FGlyphChecked(std::make_unique<TBitmap>()),
      FGlyphShade(std::make_unique<TBitmap>()),
      FPicture(std::make_unique<TPicture>()),
      FPictureDisabled(std::make_unique<TPicture>()),
      FDrawPosition(std::make_unique<TVadToolBarButtonDrawPosition>()),
      FAppearance(std::make_unique<TButtonAppearance>()),
      FUnHotTimer(std::make_unique<TTimer>(nullptr)),
      FOfficeHint(std::make_unique<TVadHintInfo>()) {
  FDrawPosition->OnChange = [this](TPersistent*) { Invalidate(); };
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
  // Pictures can change size and silhouette, so they go through GlyphChanged, whereas the draw
  // position and appearance above need only a repaint. The glyph bitmaps get no handler, so
  // SetGlyph calls GlyphChanged itself.
  FPicture->OnChange = [this](TPersistent*) { GlyphChanged(); };
  FPictureDisabled->OnChange = [this](TPersistent*) { GlyphChanged(); };
  SetBounds(0, 0, 23, 22);
  // Exactly these, so the class library raises no click of its own.
  FControlStyle = TControlStyle();
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csDoubleClicks);
  SetParentFont(true);
  SetAutoSize(true);
  // The timer stays off until CMMouseEnter starts it, so an idle button costs no polling.
  FUnHotTimer->SetEnabled(false);
  FUnHotTimer->SetInterval(1);
  FUnHotTimer->OnTimer = [this](TPersistent*) { UnHotTimerTick(); };
}

// Stops the polling before the members go, so no tick can reach a partly destroyed button.
TVadCustomToolBarButton::~TVadCustomToolBarButton() { FUnHotTimer->SetEnabled(false); }

String TVadCustomToolBarButton::Version() const { return VersionString(GetVersionNr()); }

// ---- plain setters ----

void TVadCustomToolBarButton::SetToolBarHost(IToolBarButtonHost* value) {
  FHost = value;
  if (FHost) AdjustSize();
}

IToolBarButtonHost* TVadCustomToolBarButton::ToolBarHost() const {
  // A host set explicitly wins and skips the checks below. With neither a host nor a toolbar,
  // FHost is null and so is the result.
  if (FHost || !VadToolBar()) return FHost;
  // A toolbar being destroyed (it frees its children last) no longer answers,
  // nor does it for a button lent to its option window meanwhile.
  if (!Parent() || Parent()->ComponentState().Contains(csDestroying) ||
      VadToolBar()->ComponentState().Contains(csDestroying))
    return nullptr;
  return VadToolBar();
}

int TVadCustomToolBarButton::Index() const {
  return VadToolBar() ? VadToolBar()->IndexOfToolBarControl(const_cast<TVadCustomToolBarButton*>(this)) : -1;
}

void TVadCustomToolBarButton::SetAllowAllUp(bool value) {
  FAllowAllUp = value;
  // The group's peers take over this value in CMButtonPressed, so the announcement has to follow
  // the assignment.
  UpdateExclusive();
}

void TVadCustomToolBarButton::SetCanRotate(bool value) {
  FCanRotate = value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetGlyphPosition(TGlyphPosition value) {
  FGlyphPosition = value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetGroupIndex(int value) {
  FGroupIndex = value;
  UpdateExclusive();
}

void TVadCustomToolBarButton::SetDropDownButton(bool value) {
  FDropDownButton = value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetDropDownMenu(TVadPopupMenu* value) {
  // Unregistering the old menu before registering the new one also covers setting the same menu
  // twice: it is removed, then added again, and Notification still hears when it is freed.
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = value;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

void TVadCustomToolBarButton::SetGlyph(TBitmap* value) {
  FGlyph->Assign(*value);
  if (FGlyphDisabled->Empty() && !FGlyph->Empty()) MakeDisabledGlyph(*FGlyph, *FGlyphDisabled);
  GlyphChanged();
}

// The shade follows the glyph, so a glyph set at run time never shows an old silhouette.
void TVadCustomToolBarButton::SetPicture(TPicture* value) {
  FPicture->Assign(*value);
  Invalidate();
}

void TVadCustomToolBarButton::SetPictureDisabled(TPicture* value) {
  FPictureDisabled->Assign(*value);
  Invalidate();
}

void TVadCustomToolBarButton::GlyphChanged() {
  // While loading, the shade is left to Loaded, when all the properties it may depend on have been
  // read.
  if (FShaded && !Loading()) UpdateShade();
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetImageIndex(int value) {
  FImageIndex = value;
  // The host's list may have been assigned since the last call, so each new index is a chance to
  // start watching it.
  WatchHostImages();
  if (FShaded) UpdateShade();
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetParentStyler(bool value) {
  FParentStyler = value;
  Invalidate();
}

void TVadCustomToolBarButton::SetShaded(bool value) {
  FShaded = value;
  if (value && !Loading()) UpdateShade();
}

void TVadCustomToolBarButton::SetShowCaption(bool value) {
  FShowCaption = value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetRotateDirection(TRotateDirection value) {
  FRotateDirection = value;
  Invalidate();
}

void TVadCustomToolBarButton::SetTransparent(bool value) {
  FTransparent = value;
  Invalidate();
}

TCustomVadToolBarStyler* TVadCustomToolBarButton::FollowedStyler() const {
  // Null means there is no styler to follow, either because ParentStyler is off or because no host
  // answers.
  return FParentStyler && ToolBarHost() ? ToolBarHost()->CurrentToolBarStyler() : nullptr;
}

// ---- life cycle, links ----

void TVadCustomToolBarButton::Loaded() {
  TVadCustomToolBarControl::Loaded();
  // Replays the Down value recorded while loading. If Down is read as true before GroupIndex,
  // SetDown still sees group 0 and forces a push button up, but FInitialDown keeps true; by now
  // the group is known and the button can go down.
  if (FInitialDown != FDown) SetDown(FInitialDown);
  if (FShaded) UpdateShade();
}

void TVadCustomToolBarButton::Notification(TComponent* component, TOperation operation) {
  TVadCustomToolBarControl::Notification(component, operation);
  if (operation != opRemove || ComponentState().Contains(csDestroying)) return;
  if (component == FDropDownMenu) FDropDownMenu = nullptr;
  if (component == FMenuItem) SetMenuItem(nullptr);
  // Must run before FWatchedImages is cleared below, since IsHostImages compares against it. The
  // field is written directly because SetImageIndex would look up the host's images and rebuild
  // the shade while the list is being freed.
  if (IsHostImages(component)) FImageIndex = -1;
  if (component == FWatchedImages) FWatchedImages = nullptr;
}

// The button hears of the freeing of its toolbar's list itself, whether or not
// the toolbar has forgotten the list by then.
void TVadCustomToolBarButton::WatchHostImages() {
  IToolBarButtonHost* host = ToolBarHost();
  TCustomImageList* images = host ? host->Images() : nullptr;
  // With no current list the old watch is kept, so the freeing of a list the toolbar has already
  // dropped is still noticed.
  if (!images || images == FWatchedImages) return;
  if (FWatchedImages) FWatchedImages->RemoveFreeNotification(this);
  FWatchedImages = images;
  FWatchedImages->FreeNotification(this);
}

bool TVadCustomToolBarButton::IsHostImages(TComponent* component) const {
  IToolBarButtonHost* host = ToolBarHost();
  TCustomImageList* now = host ? host->Images() : nullptr;
  // The watched list counts if the host now has no list or still has this one. If the host has
  // moved on to another list, freeing the old one leaves the image index alone.
  if (component == FWatchedImages) return !now || now == component;
  return now && now == component;
}

void TVadCustomToolBarButton::ActionChange(TBasicAction* sender, bool checkDefaults) {
  TVadCustomToolBarControl::ActionChange(sender, checkDefaults);
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  // The group has to be settled before the checked state below. For a button in group 0 and a
  // checked action in group 3, the button first joins group 3; then the groups match and
  // SetDown(true) is not forced back to up.
  if (checkDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (!FForceImageIndex) SetImageIndex(action->ImageIndex());
  // The link's checked state, where the action's group is the button's.
  if (action->GroupIndex() == FGroupIndex && action->Checked() != FDown) SetDown(action->Checked());
}

void TVadCustomToolBarButton::CMTextChanged(TMessage& message) {
  TVadCustomToolBarControl::CMTextChanged(message);
  AdjustSize();
  Invalidate();
  // A caption typed in the designer turns itself on. Loading is excluded so that the stored
  // ShowCaption value is not overridden.
  if (Designing() && !Loading() && !Caption().empty()) SetShowCaption(true);
}

// OnClick may free the button, its toolbar or the toolbar's dock panel.
void TVadCustomToolBarButton::Click() {
  const TGuard<TVadCustomToolBarButton> self(this);
  if (ToolBarHost()) ToolBarHost()->BeforeButtonClick();
  if (!self) return;
  TVadCustomToolBarControl::Click();
  // The host is looked up again instead of being kept from before the click, because OnClick may
  // have moved the button or begun destroying its toolbar.
  if (self && ToolBarHost()) ToolBarHost()->AfterButtonClick(this);
}

// ---- down state and groups ----

void TVadCustomToolBarButton::SetDown(bool value) {
  // Recorded before the group rule below can change it, so that Loaded can apply the value as it
  // was stored.
  if (Loading()) FInitialDown = value;
  // A plain push button outside any group cannot stay down; a check button can, even in group 0.
  if (FGroupIndex == 0 && FStyle == tasButton) value = false;
  const TDownRule rule{FStyle == tasCheck, FAllowAllUp, FGroupIndex, drRepaint};
  UpdateButtonDown(*this, value, rule, FDown, FState, TDownStates<TVadButtonState>{absUp, absDown, absExclusive});
}

void TVadCustomToolBarButton::UpdateExclusive() { AnnounceGroupDown(*this, FGroupIndex); }

void TVadCustomToolBarButton::CMButtonPressed(TMessage& message) {
  auto* sender = dynamic_cast<TVadCustomToolBarButton*>(GroupPeerOf(message, *this, FGroupIndex));
  if (!sender) return;
  ComeUpForGroupPeer(*this, sender->Down(), FDown, FState, absUp);
  // Taking the sender's setting keeps AllowAllUp the same throughout the group.
  FAllowAllUp = sender->FAllowAllUp;
}

// ---- hot tracking ----

void TVadCustomToolBarButton::SetHot(bool value) {
  const bool old = FPropHot;
  // Only a button that is up and has a host can be hot; a request for true in any other state
  // turns the highlight off.
  FPropHot = value && FState == absUp && ToolBarHost() != nullptr;
  // The host is told on every call, even when the value stays the same; only the repaint depends
  // on a change.
  if (ToolBarHost()) ToolBarHost()->ButtonHotChanged(this, FPropHot);
  if (FPropHot != old) Invalidate();
}

void TVadCustomToolBarButton::CMMouseEnter(TMessage& message) {
  const TGuard<TVadCustomToolBarButton> self(this);
  TVadCustomToolBarControl::CMMouseEnter(message);  // the parent hears first and may free this button
  if (!self || Designing()) return;
  FMouseInControl = true;
  if (Enabled()) {
    if (ToolBarHost()) SetHot(true);
    Invalidate();
  }
  // Started for disabled buttons too, since FMouseInControl was set for them and must be cleared
  // again.
  FUnHotTimer->SetEnabled(true);
  Fire(OnMouseEnter, this);
}

bool TVadCustomToolBarButton::MayLoseHot() const {
  IToolBarButtonHost* host = ToolBarHost();
  // While the host's menu has the focus the highlight stays, even after the pointer has left.
  return host && !host->MenuFocused();
}

void TVadCustomToolBarButton::LoseHot() {
  // Stopping the timer here makes each entry end its own polling, whether the leave message or a
  // tick gets here first.
  FUnHotTimer->SetEnabled(false);
  FMouseInControl = false;
  if (MayLoseHot()) SetHot(false);
  if (Enabled()) Invalidate();
}

// Polls the cursor so that the highlight goes even when no leave message arrives. The right and
// bottom edges are exclusive: in a client area 23 wide, x = 22 is inside and x = 23 is outside.
// This path does not fire OnMouseLeave.
void TVadCustomToolBarButton::UnHotTimerTick() {
  POINT p;
  GetCursorPos(p);
  const TPoint c = ScreenToClient(TPoint(p.x, p.y));
  const TRect r = ClientRect();
  const bool inside = c.X >= r.Left && c.X < r.Right && c.Y >= r.Top && c.Y < r.Bottom;
  if (!inside) LoseHot();
}

void TVadCustomToolBarButton::CMMouseLeave(TMessage& message) {
  const TGuard<TVadCustomToolBarButton> self(this);
  TVadCustomToolBarControl::CMMouseLeave(message);  // the parent hears first and may free this button
  if (!self || Designing()) return;
  LoseHot();
  Fire(OnMouseLeave, this);
}

void TVadCustomToolBarButton::UpdateTracking() {
  if (!Enabled()) return;
  POINT p;
  GetCursorPos(p);
  const bool over = FindDragTarget(TPoint(p.x, p.y), true) == this;
  // Set to the opposite of the real position first; the enter or leave handler run by Perform then
  // puts it right. Perform comes last because those handlers fire events that may free the button.
  FMouseInControl = !over;
  if (over) Perform(CM_MOUSEENTER, 0, 0);
  else Perform(CM_MOUSELEAVE, 0, 0);
}

void TVadCustomToolBarButton::ResetHotState() {
  FMouseDownInControl = FMouseInControl = false;
  FState = absUp;
  Invalidate();
}

// ---- pressing ----

bool TVadCustomToolBarButton::InDropDownZone(int x, int y) const {
  const bool horizontal = IsHorizontal(Position()) || !FCanRotate;
  // The drop-down part is a strip at the right edge, or at the bottom when the button is vertical
  // and may rotate. With a width of 23, x must exceed 9, so a press at x = 10 drops the menu and
  // one at x = 9 is an ordinary press.
  return horizontal ? x > Width() - 14 : y > Height() - 14;
}

bool TVadCustomToolBarButton::Inside(int x, int y) const {
  return x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
}

void TVadCustomToolBarButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadCustomToolBarButton> self(this);
  TVadCustomToolBarControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || !Enabled() || Designing()) return;
  FMouseDownInControl = true;
  if (IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem)) return MenuPress();
  // Without a split the whole button drops the menu; with one, only the strip does. This returns
  // before FDragging is set, so the matching MouseUp produces no click.
  if (FDropDownButton && (!FDropDownSplit || InDropDownZone(x, y))) return DropDownPress();
  if (!FDown) {
    FState = absDown;
    Invalidate();
  }
  if (FStyle == tasCheck) {
    FState = absDown;
    Repaint();
  }
  // Marks a press in progress: MouseMove changes FState, and MouseUp ends in a click, only while
  // this is set.
  FDragging = true;
}

// The menu's chosen item runs before Popup returns: it may free the button.
void TVadCustomToolBarButton::DropDownPress() {
  const TGuard<TVadCustomToolBarButton> self(this);
  FState = absUp;
  FMouseInControl = FMouseDownInControl = false;
  Invalidate();
  Fire(OnDropDown, this);
  if (!self) return;
  // Read after OnDropDown, so a handler can still assign or replace the menu just before it opens.
  if (FDropDownMenu) {
    if (FStyle == tasButton) FDown = false;
    FMenuSel = true;
    // Repaint draws the selected look at once, as Popup does not return until the menu is done.
    Repaint();
    if (TCustomVadToolBarStyler* styler = ToolBarHost() ? ToolBarHost()->CurrentToolBarStyler() : nullptr)
      FDropDownMenu->SetMenuStyler(styler->CurrentVadMenuStyler());
    // The button has no window of its own, so its lower left corner is converted through the
    // parent: Left 10, Top 2 and Height 22 give (10, 24) in the parent's client area.
    const TPoint at = Parent() ? Parent()->ClientToScreen(TPoint(Left(), Top() + Height())) : TPoint(0, 0);
    if (!Serve([&] { FDropDownMenu->Popup(at); }, this)) return;
    FMenuSel = false;
    Repaint();
  }
  Invalidate();
}

void TVadCustomToolBarButton::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadCustomToolBarButton> self(this);
  TVadCustomToolBarControl::MouseMove(shift, x, y);
  if (!self || Designing()) return;
  if (!FDragging) {
    // Catches an entry that was not reported, such as when the pointer was already over the
    // button.
    if (!FMouseInControl) UpdateTracking();
    return;
  }
  // During a press, a button that is up shows absDown inside and absUp outside, while one that is
  // down stays absExclusive in both places. The next line makes a checked check button show
  // absDown instead.
  TVadButtonState state = Inside(x, y) ? (FDown ? absExclusive : absDown) : (FDown ? absExclusive : absUp);
  if (FStyle == tasCheck && FDown) state = absDown;
  if (state == FState) return;
  FState = state;
  Invalidate();
}

void TVadCustomToolBarButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadCustomToolBarButton> self(this);
  TVadCustomToolBarControl::MouseUp(button, shift, x, y);
  if (!self) return;
  FMenuBeingClosed = false;
  if (Designing() || button != mbLeft) return;
  FMouseDownInControl = false;
  Invalidate();
  if (!FDragging) return;
  // Cleared before EndPress, whose click may run other code or free the button.
  FDragging = false;
  EndPress(Inside(x, y));
  // The click may have freed the button, hence the test. Tracking is refreshed because the pointer
  // may have been released elsewhere.
  if (self) UpdateTracking();
}

void TVadCustomToolBarButton::EndPress(bool in) {
  if (FGroupIndex != 0) {
    if (in) {
      // Asks for the opposite state, but the result depends on the group rule, so FDown is read
      // again below rather than assumed.
      SetDown(!FDown);
      if (FDown) Repaint();
    } else if (FDown) {
      // Released outside: the button was already down and stays down, so its state is restored
      // without a click.
      FState = absExclusive;
      Repaint();
    }
  } else {
    FState = absUp;
    FMouseInControl = false;
    if (FStyle == tasCheck && in) {
      SetDown(!FDown);
      // SetDown may have changed FState along with FDown; the press is over, so only FDown keeps
      // the check.
      FState = absUp;
    }
    if (in && FState != absDown && FState != absExclusive) Invalidate();
  }
  // Comes last because OnClick may free the button; it also lets handlers see the new Down value.
  if (in) Click();
}

}  // namespace vad_toolbar
