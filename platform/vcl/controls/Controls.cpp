/*
 * Carries the state of a control: its bounds and constraints, its place in the parent, the
 * properties it can take from that parent, and its action, capture and popup menu. A typical
 * setter compares, stores and then performs a CM_ message, which travels through FWindowProc to
 * the handlers that repaint or pass it on. Bounds changes meet in SetBounds, which limits, stores,
 * notifies, realigns and ends in OnResize. Program handlers may free the control at many of these
 * steps, so code that continues afterwards holds a TGuard. The captured control and the one under
 * the mouse are globals, which the destructor clears.
 */
#include "platform/vcl/controls/Controls.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/win/InputQueue.h"

namespace {

TControl* gCaptureControl = nullptr;  // a non-windowed control holding its parent's capture
// The control last reported under the mouse, or null. It is not owned, so the destructor has to
// clear it.
TControl* gMouseControl = nullptr;
TPopupMenuSupport gPopupMenuSupport;

}  // namespace

// ---- TSizeConstraints ----

void TSizeConstraints::SetMaxHeight(int value) {
  if (value == FMaxHeight) return;
  // Zero means no limit, and a negative value becomes zero.
  FMaxHeight = std::max(0, value);
  // The limit set last wins and pulls the other along. With MinHeight 100, setting MaxHeight to 60
  // lowers MinHeight to 60 as well.
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
  Change();
}

void TSizeConstraints::SetMaxWidth(int value) {
  if (value == FMaxWidth) return;
  FMaxWidth = std::max(0, value);
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
  Change();
}

void TSizeConstraints::SetMinHeight(int value) {
  if (value == FMinHeight) return;
  FMinHeight = std::max(0, value);
  // The other direction: with MaxHeight 60, setting MinHeight to 100 raises MaxHeight to 100. A
  // MaxHeight of 0 is no limit and stays 0.
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}

void TSizeConstraints::SetMinWidth(int value) {
  if (value == FMinWidth) return;
  FMinWidth = std::max(0, value);
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}

void TSizeConstraints::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TSizeConstraints*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  // The fields are copied directly, not through the setters, so no limit pushes another and the
  // control is resized once, after all four are in place.
  FMaxHeight = other->FMaxHeight;
  FMaxWidth = other->FMaxWidth;
  FMinHeight = other->FMinHeight;
  FMinWidth = other->FMinWidth;
  Change();
}

// Adjusts the size in place, and a limit of 0 is skipped. With MinWidth 50 and MaxWidth 0, a width
// of 30 becomes 50 and a width of 500 stays.
void TSizeConstraints::Apply(int& width, int& height) const {
  if (FMinWidth > 0 && width < FMinWidth) width = FMinWidth;
  if (FMaxWidth > 0 && width > FMaxWidth) width = FMaxWidth;
  if (FMinHeight > 0 && height < FMinHeight) height = FMinHeight;
  if (FMaxHeight > 0 && height > FMaxHeight) height = FMaxHeight;
}

// The control's OnResize may free it, and these constraints with it.
void TSizeConstraints::Change() {
  if (FControl) {
    const TGuard<TControl> control(FControl);
    // Asking for the present bounds is enough: SetBounds runs them through the new limits and
    // returns early if nothing changes.
    FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
    if (!control) return;
  }
  Fire(OnChange, this);
}

// ---- TControl ----

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks},
      FConstraints(std::make_unique<TSizeConstraints>(this)),
      FFont(std::make_unique<TFont>()) {
  // Messages go through this replaceable function rather than straight to WndProc, so whoever
  // replaces it sees them first.
  FWindowProc = [this](TMessage& message) { WndProc(message); };
  // Changes made inside the font object, not just those through SetFont, are noticed this way.
  FFont->OnChange = [this](TPersistent* sender) { FontChanged(sender); };
}

// Detaches the control from everything that holds a plain pointer to it: the drag, the capture,
// the mouse tracking, the action and finally the parent.
TControl::~TControl() {
  SetState(csDestroying, true);
  DragControlDestroyed(this);
  if (gCaptureControl == this) SetCaptureControl(nullptr);
  // Cleared without CM_MOUSELEAVE, so no OnMouseLeave handler runs on a control being destroyed.
  if (gMouseControl == this) gMouseControl = nullptr;
  FActionLink.reset();
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // CanResize corrects both sizes in place, so it must come before the comparison. With Width and
  // MaxWidth both 100, a request for 150 becomes 100 and, at the same position, ends on the next
  // line.
  if (!CanResize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // Marks the old area while the fields still describe it; the Invalidate below marks the new one.
  // Without this the old picture would stay on the parent.
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  // The new bounds become the base for anchoring, unless the parent itself is moving the control.
  UpdateAnchorRules();
  Invalidate();
  // Its OnResize may free it.
  TGuard<TControl> self(this);
  TMessage moved{WM_WINDOWPOSCHANGED, 0, 0, 0};
  FWindowProc(moved);
  if (!self) return;
  RequestAlign();
  // Realigning may itself free the control, hence the second test. While loading, OnResize is held
  // back.
  if (self && !ComponentState().Contains(csLoading)) Resize();
}

// SetBounds takes false as a refusal and drops the move too, not only the size. Here the request
// is only limited, never refused.
bool TControl::CanResize(int& newWidth, int& newHeight) {
  newWidth = std::max(0, newWidth);
  newHeight = std::max(0, newHeight);
  FConstraints->Apply(newWidth, newHeight);
  return true;
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Adds back whatever the frame takes. With Width 120 and ClientWidth 116, asking for 200 sets
// Width to 204.
void TControl::SetClientWidth(int value) { SetWidth(value + FWidth - ClientWidth()); }

void TControl::SetClientHeight(int value) { SetHeight(value + FHeight - ClientHeight()); }

TPoint TControl::ClientOrigin() const {
  // Without a parent, Left and Top already are the origin, and the recursion up the tree ends.
  if (!FParent) return Point(FLeft, FTop);
  TPoint origin = FParent->ClientOrigin();
  return Point(origin.X + FLeft, origin.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint point) const {
  TPoint origin = ClientOrigin();
  return Point(point.X + origin.X, point.Y + origin.Y);
}

TPoint TControl::ScreenToClient(TPoint point) const {
  TPoint origin = ClientOrigin();
  return Point(point.X - origin.X, point.Y - origin.Y);
}

// Walks up to the ancestor, adding each control's position on the way. A null ancestor means the
// direct parent, and naming the control itself returns the point unchanged.
TPoint TControl::ClientToParent(TPoint point, const TWinControl* ancestor) const {
  if (!ancestor) ancestor = FParent;
  if (!ancestor) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  for (const TControl* control = this; control != ancestor; control = control->FParent) {
    // The top was reached without meeting the ancestor, so the two are not in one chain.
    if (!control->FParent) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
    point.X += control->FLeft;
    point.Y += control->FTop;
  }
  return point;
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  TAlign old = FAlign;
  FAlign = value;
  // Anchors return to the default when alignment is switched on or off. A change between two
  // alignments, such as alTop to alLeft, keeps them.
  if (old == alNone || value == alNone) FAnchors = {akLeft, akTop};
  RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
  if (value == FAnchors) return;
  FAnchors = value;
  UpdateAnchorRules();
}

void TControl::SetConstraints(TSizeConstraints* value) {
  if (value) FConstraints->Assign(*value);
}

void TControl::UpdateAnchorRules() {
  // During loading the bounds are not final, and Loaded calls this again. During the parent's
  // aligning the new bounds are results of these rules, and recording them would replace the base
  // they are computed from.
  if (ComponentState().Contains(csLoading) || (FParent && FParent->FControlState.Contains(csAligning))) return;
  // Left and top anchors keep the control where it is, so there is nothing to record; the zero
  // size stands for that.
  if (FAnchors == TAnchors{akLeft, akTop} || !FParent) {
    FOriginalParentSize = Point(0, 0);
    return;
  }
  // X holds what a later resize needs: the width when both sides are anchored, the left edge when
  // only the right one is, the centre otherwise. For Left 10 and Width 80 that is 80, 10 or 50. Y
  // does the same for the height.
  if (FAnchors.Contains(akRight)) FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else FAnchorRules.X = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom)) FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else FAnchorRules.Y = FTop + FHeight / 2;
  TRect parentArea = FParent->ClientRect();
  // The rules are measured against the area the parent leaves for its children, not its whole
  // client area.
  FParent->AdjustClientRect(parentArea);
  FOriginalParentSize = Point(parentArea.Right, parentArea.Bottom);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() { Fire(OnResize, this); }

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* parent) {
  // A component that is not a windowed control cannot be a parent and is ignored.
  if (auto* windowed = dynamic_cast<TWinControl*>(parent)) SetParent(windowed);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  // The old parent lets go before the new one takes the control in. With null it stops here,
  // keeping the colour and font it had.
  if (FParent) FParent->RemoveControl(this);
  if (parent) {
    parent->InsertControl(this);
    ParentChanged();
  }
}

// Each handler checks its own Parent flag, so only the properties set to follow are taken over.
void TControl::ParentChanged() {
  Perform(CM_PARENTCOLORCHANGED, 0, 0);
  Perform(CM_PARENTFONTCHANGED, 0, 0);
  Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::SetVisible(bool value) {
  // The parent is asked first, even when the value would not change. A nonzero answer means it has
  // dealt with the request, and nothing is done here.
  if (FParent && FParent->Perform(CM_CONTROLSETVISIBLE, reinterpret_cast<WPARAM>(this), value ? 1 : 0) != 0) return;
  if (value == FVisible) return;
  VisibleChanging();
  FVisible = value;
  // Showing a form gives it the focus, whose handlers may free it.
  TGuard<TControl> self(this);
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  if (self) RequestAlign();
}

void TControl::Show() {
  SetVisible(true);
  BringToFront();
}

void TControl::Hide() { SetVisible(false); }

// A control shows only if it and its chain of parents are visible; without a parent it does not.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetFont(TFont* value) {
  if (value) FFont->Assign(*value);
}

void TControl::FontChanged(TPersistent*) {
  // A change by the program ends following the parent. CMParentFontChanged sets FSettingFont to
  // mark its own change as no such choice.
  if (!FSettingFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  // While being read from a stream only the flag is stored, and Loaded takes the parent's values
  // later. Setting false changes no font, as the handler returns at once.
  if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  // A colour of the control's own ends following the parent; CMParentColorChanged puts the flag
  // back after its own call.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool value) {
  if (value == FShowHint) return;
  FShowHint = value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// Reads as (FParentShowHint && FParent) ? parent's value : own value, so without a parent the
// control's own setting counts.
bool TControl::InheritedShowHint() const { return FParentShowHint && FParent ? FParent->ShowHint() : FShowHint; }

void TControl::SetBiDiMode(TBiDiMode value) {
  if (value == FBiDiMode) return;
  FBiDiMode = value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value) {
  if (value == FParentBiDiMode) return;
  FParentBiDiMode = value;
  if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::SetName(const String& name) {
  // Must be worked out before the name changes. Button1 captioned "Button1" and renamed OkButton
  // gets the new name as its caption, while one captioned "Save" keeps it.
  bool followCaption =
      FControlStyle.Contains(csSetCaption) && !ComponentState().Contains(csLoading) && Name() == GetText();
  TComponent::SetName(name);
  if (followCaption) SetText(name);
}

void TControl::SetText(const String& value) {
  if (value == GetText()) return;
  FText = value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

// The message carries the tail, so that a window need not copy the whole text again.
void TControl::AddToText(const String& tail) {
  if (tail.empty()) return;
  FText += tail;
  // The pointer is good only while the message is handled. SetText sends 0 in its place, which
  // tells a replacement from an addition.
  Perform(CM_TEXTCHANGED, 0, reinterpret_cast<LPARAM>(&tail));
}

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Returns whether the action accepted this control as its target; if not, nothing has been run.
bool TControl::ExecuteAction(TBasicAction* action) {
  if (!action->HandlesTarget(this)) return false;
  action->ExecuteTarget(this);
  return true;
}

void TControl::SetAction(TBasicAction* value) {
  if (!value) {
    FActionLink.reset();
    FControlStyle.Exclude(csActionClient);
    return;
  }
  FControlStyle.Include(csActionClient);
  if (!FActionLink) FActionLink = std::make_unique<TControlActionLink>(this);
  // Later changes of the action overwrite the control's properties, as checkDefaults is false.
  FActionLink->OnChange = [this](TBasicAction* sender) { ActionChange(sender, false); };
  FActionLink->SetAction(value);
  // While loading, values the control already has are kept, and the action fills in the rest.
  ActionChange(value, ComponentState().Contains(csLoading));
  // Makes the action's removal reach Notification, which then drops the link.
  value->FreeNotification(this);
}

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

// With checkDefaults, only properties still at their default are taken: a caption "Save" stays, an
// empty one is filled, and Enabled or Visible already set to false stays false.
void TControl::ActionChange(TBasicAction* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  if (!checkDefaults || Caption().empty()) SetCaption(action->Caption());
  if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!checkDefaults || FHint.empty()) SetHint(action->Hint());
  if (!checkDefaults || FVisible) SetVisible(action->Visible());
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // Drops the pointers to a component that is going away, which would otherwise dangle.
  if (component == Action()) SetAction(nullptr);
  if (component == FPopupMenu) FPopupMenu = nullptr;
}

// The menu is kept as a plain component and converted by the installed support. Until that is
// installed there is no menu to offer.
TPopupMenu* TControl::PopupMenu() const {
  if (!FPopupMenu || !gPopupMenuSupport.AsPopupMenu) return nullptr;
  return gPopupMenuSupport.AsPopupMenu(FPopupMenu);
}

void TControl::SetPopupMenu(TComponent* value) {
  if (value == FPopupMenu) return;
  FPopupMenu = value;
  if (value) value->FreeNotification(this);
}

void SetPopupMenuSupport(TPopupMenuSupport support) { gPopupMenuSupport = std::move(support); }

bool ShowControlPopupMenu(TControl& control, TPoint screenPos) {
  // Returning false lets WMContextMenu pass the request to the parent.
  if (!control.PopupMenu() || !gPopupMenuSupport.Popup) return false;
  bool shown = false;
  // A control its menu's handler freed counts as served.
  if (!Serve([&] { shown = gPopupMenuSupport.Popup(control, screenPos); }, &control)) return true;
  return shown;
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
  // A control that does not hold the capture must not go on to release it, since it would take it
  // from another control.
  if (value == MouseCapture()) return;
  SetCaptureControl(value ? this : nullptr);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The reader set the Parent* flags without taking the parent's values.
  if (FParent) ParentChanged();
  if (FActionLink) ActionChange(FActionLink->Action(), true);
  // UpdateAnchorRules did nothing during loading, so the base for anchoring is taken here from the
  // final bounds.
  UpdateAnchorRules();
}

// A message performed is handled like one sent to the window: what its handlers release waits
// for them to return, even when the program itself performed it (showing a form, say).
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  THandlerFrame frame;
  // The message lives in this call, so its Result can be read even if a handler freed the control.
  TMessage message{msg, wParam, lParam, 0};
  FWindowProc(message);
  return message.Result;
}

// The end of the line for a control without a window: Result stays as it was.
void TControl::DefaultHandler(TMessage&) {}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::InvalidateControl(bool isVisible, bool) {
  // A control without a window is painted on its parent's, so there is nothing to mark until that
  // window exists.
  if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
  // The bounds are in the parent's client coordinates, which is what InvalidateRect expects.
  RECT area = BoundsRect();
  InvalidateRect(FParent->Handle(), &area, TRUE);
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() { SetZOrder(true); }

void TControl::SendToBack() { SetZOrder(false); }

void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  TWinControl* parent = FParent;
  // Only the stacking changes: the tab order stays as the text or the program set it.
  const auto restack = [topMost](auto& list, auto* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    // The end of the list is the top of the stack.
    list.insert(topMost ? list.end() : list.begin(), item);
  };
  // Windowed and other controls are kept in two lists, so a control changes places only among its
  // own kind.
  if (auto* windowed = dynamic_cast<TWinControl*>(this)) restack(parent->FWinControls, windowed);
  else restack(parent->FControls, this);
  // Raises the real window too, if there is one, without creating a handle just for this.
  if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->HandleAllocated()) {
    if (topMost) BringWindowToTop(windowed->FHandle);
  }
  Invalidate();
  parent->Realign();
}

void TControl::Click() {
  // A handler of the control's own wins over the action's.
  if (OnClick) Fire(OnClick, this);
  else if (FActionLink && FActionLink->Action()) FActionLink->Execute(this);
}

void TControl::DblClick() { Fire(OnDblClick, this); }

void TControl::ChangeScale(int multiplier, int divider) {
  // Equal factors change nothing, and a zero divider cannot be used.
  if (multiplier == divider || divider == 0) return;
  auto scale = [&](int value) { return value * multiplier / divider; };
  int left = scale(FLeft);
  int top = scale(FTop);
  // Scales the right edge and subtracts, so that neighbours still meet after rounding. At 3/2,
  // Left 3 and Width 3 give a left of 4 and a right edge of 9, so 5 wide; scaling the width alone
  // would give 4 and leave a gap before a neighbour at 6, which moves to 9.
  int width = FControlStyle.Contains(csFixedWidth) ? FWidth : scale(FLeft + FWidth) - left;
  int height = FControlStyle.Contains(csFixedHeight) ? FHeight : scale(FTop + FHeight) - top;
  // Its OnResize may free it.
  TGuard<TControl> self(this);
  SetBounds(left, top, width, height);
  // A font that follows the parent is left alone, as setting its size would make FontChanged end
  // the following.
  if (self && !FParentFont) FFont->SetSize(scale(FFont->Size()));
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Fire(OnMouseDown, this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { Fire(OnMouseMove, this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Fire(OnMouseUp, this, button, shift, x, y);
}

// ---- free functions ----

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.Include(ssShift);
  if (keys & MK_CONTROL) shift.Include(ssCtrl);
  if (keys & MK_LBUTTON) shift.Include(ssLeft);
  if (keys & MK_RBUTTON) shift.Include(ssRight);
  if (keys & MK_MBUTTON) shift.Include(ssMiddle);
  // Mouse messages carry no flag for Alt, so it is read from the keyboard. GetKeyState is negative
  // while a key is down.
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  // Alt comes from the key message itself, Shift and Ctrl from the keyboard state.
  if (keyData & KF_ALTDOWN_LPARAM) shift.Include(ssAlt);
  return shift;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) shift.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) shift.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) shift.Include(ssMiddle);
  return shift;
}

bool MouseButtonHeld() {
  return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0;
}

TControl* GetCaptureControl() {
  TControl* control = FindControl(GetCapture());
  // The recorded control counts only while its parent's window really has the capture. If Windows
  // has given the capture elsewhere, the old record is ignored.
  if (control && gCaptureControl && gCaptureControl->Parent() == control) return gCaptureControl;
  return control;
}

void SetCaptureControl(TControl* control) {
  // The previous capture always ends first, so null, or a control without a window or parent,
  // simply leaves the mouse free.
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (!control) return;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) {
    if (!control->Parent()) return;
    // Only a window can capture, so the parent's does it and this records for whom.
    gCaptureControl = control;
    windowed = control->Parent();
  }
  SetCapture(windowed->Handle());
}

TControl* MouseControl() { return gMouseControl; }

void SetMouseControl(TControl* control) {
  if (control == gMouseControl) return;
  TControl* old = gMouseControl;
  // Set before any message goes out, so handlers already see the new control.
  gMouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave handler may have freed the new control, whose destructor clears gMouseControl, or
  // moved the mouse on to another. Either way it no longer matches and is not told.
  if (control && gMouseControl == control) control->Perform(CM_MOUSEENTER, 0, 0);
}

bool RenderControlToPng(TControl& control, const String& fileName) {
  if (auto* windowed = dynamic_cast<TWinControl*>(&control)) return RenderWindowToPng(windowed->Handle(), fileName);
  if (!control.Parent()) return false;
  // Without a window of its own, the control is cut out of its parent's picture.
  RECT area = control.BoundsRect();
  return RenderWindowToPng(control.Parent()->Handle(), fileName, &area);
}

// Looks for the letter after the first single ampersand, ignoring case. "&Save" answers to S, and
// "Fish && &Chips" to C, since a doubled ampersand is a literal one and is stepped over.
bool IsAccel(WORD key, const String& caption) {
  auto upper = [](char16_t ch) { return AnsiUpperCase(String(1, ch))[0]; };
  // Written as i + 1 < size so that an empty caption does not wrap below zero and a lone ampersand
  // at the end is ignored.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return upper(caption[i + 1]) == upper(static_cast<char16_t>(key));
  }
  return false;
}

KES_PUBLISHED_CPP(TSizeConstraints) {
  b.Property(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  b.Property(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  b.Property(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  b.Property(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

KES_PUBLISHED_CPP(TControl) {
  b.Property(u"Left", &TControl::Left, &TControl::SetLeft);
  b.Property(u"Top", &TControl::Top, &TControl::SetTop);
  b.Property(u"Width", &TControl::Width, &TControl::SetWidth);
  b.Property(u"Height", &TControl::Height, &TControl::SetHeight);
  b.Property(u"Action", &TControl::Action, &TControl::SetAction);
  b.Property(u"Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  // The default of a set is given as its bits.
  b.Property(u"Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}.Bits());
  b.Property(u"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Default(bdLeftToRight);
  // A caption that comes from the action is not stored; Loaded fetches it from the action again.
  // Enabled, Hint and Visible work the same way.
  b.Property(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Stored(&TControl::IsNotFromAction<&TBasicActionLink::IsCaptionLinked>);
  b.Property(u"Color", &TControl::Color, &TControl::SetColor)
      .AsNamedInteger(ColorTypeInfo())
      .Stored(&TControl::IsColorStored);
  b.Property(u"Constraints", &TControl::Constraints, &TControl::SetConstraints);
  b.Property(u"Cursor", &TControl::Cursor, &TControl::SetCursor).AsNamedInteger(CursorTypeInfo()).Default(crDefault);
  b.Property(u"DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
      .AsNamedInteger(CursorTypeInfo())
      .Default(crDrag);
  b.Property(u"DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag);
  b.Property(u"DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
  b.Property(u"Enabled", &TControl::Enabled, &TControl::SetEnabled)
      .Default(true)
      .Stored(&TControl::IsNotFromAction<&TBasicActionLink::IsEnabledLinked>);
  b.Property(u"Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
  b.Property(u"Hint", &TControl::Hint, &TControl::SetHint)
      .Stored(&TControl::IsNotFromAction<&TBasicActionLink::IsHintLinked>);
  // Uses the plain component, not PopupMenu(), which is null until the menu support is installed.
  b.Property(u"PopupMenu", &TControl::PopupMenuComponent, &TControl::SetPopupMenu);
  b.Property(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  b.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  b.Property(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  b.Property(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  b.Property(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
  b.Property(u"Visible", &TControl::Visible, &TControl::SetVisible)
      .Default(true)
      .Stored(&TControl::IsNotFromAction<&TBasicActionLink::IsVisibleLinked>);
  // An event is a field, so the same member serves for reading and writing.
  b.Property(u"OnClick", &TControl::OnClick, &TControl::OnClick);
  b.Property(u"OnContextPopup", &TControl::OnContextPopup, &TControl::OnContextPopup);
  b.Property(u"OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick);
  b.Property(u"OnDragDrop", &TControl::OnDragDrop, &TControl::OnDragDrop);
  b.Property(u"OnDragOver", &TControl::OnDragOver, &TControl::OnDragOver);
  b.Property(u"OnEndDrag", &TControl::OnEndDrag, &TControl::OnEndDrag);
  b.Property(u"OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown);
  b.Property(u"OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter);
  b.Property(u"OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave);
  b.Property(u"OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove);
  b.Property(u"OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp);
  b.Property(u"OnResize", &TControl::OnResize, &TControl::OnResize);
  b.Property(u"OnStartDrag", &TControl::OnStartDrag, &TControl::OnStartDrag);
}

KES_PUBLISHED_CPP(TWinControl) {
  b.Property(u"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered).Default(false);
  // Has no default, so no value of the tab order is taken for granted.
  b.Property(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).NoDefault();
  b.Property(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  b.Property(u"OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter);
  b.Property(u"OnExit", &TWinControl::OnExit, &TWinControl::OnExit);
  b.Property(u"OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown);
  b.Property(u"OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress);
  b.Property(u"OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp);
  b.Property(u"OnMouseWheel", &TWinControl::OnMouseWheel, &TWinControl::OnMouseWheel);
}

// Adds no properties of its own.
KES_PUBLISHED_CPP(TGraphicControl) {}

KES_PUBLISHED_CPP(TCustomControl) {}
