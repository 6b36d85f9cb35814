#include "toolbars/buttons/VadToolBarButton.h"

#include "controls/VadVersion.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/DragDrop.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TVadToolBarButtonDrawPosition::Assign(const TPersistent& Source) {
  auto* source = dynamic_cast<const TVadToolBarButtonDrawPosition*>(&Source);
  if (!source) return TPersistent::Assign(Source);
  FEnabled = source->FEnabled;
  FTextX = source->FTextX;
  FTextY = source->FTextY;
  FImageX = source->FImageX;
  FImageY = source->FImageY;
}

TVadCustomToolBarButton::TVadCustomToolBarButton(TComponent* AOwner)
    : TVadCustomToolBarControl(AOwner),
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
  FPicture->OnChange = [this](TPersistent*) { GlyphChanged(); };
  FPictureDisabled->OnChange = [this](TPersistent*) { GlyphChanged(); };
  SetBounds(0, 0, 23, 22);
  // Exactly these, so the class library raises no click of its own.
  FControlStyle = TControlStyle();
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csDoubleClicks);
  SetParentFont(true);
  SetAutoSize(true);
  FUnHotTimer->SetEnabled(false);
  FUnHotTimer->SetInterval(1);
  FUnHotTimer->OnTimer = [this](TPersistent*) { UnHotTimerTick(); };
}

TVadCustomToolBarButton::~TVadCustomToolBarButton() { FUnHotTimer->SetEnabled(false); }

String TVadCustomToolBarButton::Version() const { return VersionString(GetVersionNr()); }

// ---- plain setters ----

void TVadCustomToolBarButton::SetToolBarHost(IToolBarButtonHost* Value) {
  FHost = Value;
  if (FHost && !Loading()) AdjustSize();
}

IToolBarButtonHost* TVadCustomToolBarButton::ToolBarHost() const {
  if (FHost || !VadToolBar()) return FHost;
  // A toolbar being destroyed (it frees its children last) no longer answers,
  // nor does it for a button lent to its option window meanwhile.
  if (!Parent() || Parent()->ComponentState().Contains(csDestroying) ||
      VadToolBar()->ComponentState().Contains(csDestroying))
    return nullptr;
  if (!FToolBarAsHost || !FToolBarAsHost->Wraps(VadToolBar()))
    FToolBarAsHost = std::make_unique<TToolBarAsButtonHost>(VadToolBar());
  return FToolBarAsHost.get();
}

int TVadCustomToolBarButton::Index() const {
  return VadToolBar() ? VadToolBar()->IndexOfToolBarControl(const_cast<TVadCustomToolBarButton*>(this)) : -1;
}

void TVadCustomToolBarButton::SetAllowAllUp(bool Value) {
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TVadCustomToolBarButton::SetCanRotate(bool Value) {
  FCanRotate = Value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetGlyphPosition(TGlyphPosition Value) {
  FGlyphPosition = Value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetGroupIndex(int Value) {
  FGroupIndex = Value;
  UpdateExclusive();
}

void TVadCustomToolBarButton::SetDropDownButton(bool Value) {
  FDropDownButton = Value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetDropDownMenu(TVadPopupMenu* Value) {
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = Value;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

void TVadCustomToolBarButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(*Value);
  if (FGlyphDisabled->Empty() && !FGlyph->Empty()) MakeDisabledGlyph(*FGlyph, *FGlyphDisabled);
  GlyphChanged();
}

// The shade follows the glyph, so a glyph set at run time never shows an old silhouette.
void TVadCustomToolBarButton::SetPicture(TPicture* Value) {
  FPicture->Assign(*Value);
  Invalidate();
}

void TVadCustomToolBarButton::SetPictureDisabled(TPicture* Value) {
  FPictureDisabled->Assign(*Value);
  Invalidate();
}

void TVadCustomToolBarButton::GlyphChanged() {
  if (FShaded && !Loading()) UpdateShade();
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetImageIndex(int Value) {
  FImageIndex = Value;
  WatchHostImages();
  if (FShaded) UpdateShade();
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetParentStyler(bool Value) {
  FParentStyler = Value;
  Invalidate();
}

void TVadCustomToolBarButton::SetShaded(bool Value) {
  FShaded = Value;
  if (Value && !Loading()) UpdateShade();
}

void TVadCustomToolBarButton::SetShowCaption(bool Value) {
  FShowCaption = Value;
  AdjustSize();
  Invalidate();
}

void TVadCustomToolBarButton::SetRotateDirection(TRotateDirection Value) {
  FRotateDirection = Value;
  Invalidate();
}

void TVadCustomToolBarButton::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

TCustomVadToolBarStyler* TVadCustomToolBarButton::FollowedStyler() const {
  return FParentStyler && ToolBarHost() ? ToolBarHost()->CurrentToolBarStyler() : nullptr;
}

// ---- life cycle, links ----

void TVadCustomToolBarButton::Loaded() {
  TVadCustomToolBarControl::Loaded();
  if (FInitialDown != FDown) SetDown(FInitialDown);
  if (FShaded) UpdateShade();
  AdjustSize();
}

void TVadCustomToolBarButton::Notification(TComponent* AComponent, TOperation Operation) {
  TVadCustomToolBarControl::Notification(AComponent, Operation);
  if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  if (AComponent == FMenuItem) SetMenuItem(nullptr);
  if (IsHostImages(AComponent)) FImageIndex = -1;
  if (AComponent == FWatchedImages) FWatchedImages = nullptr;
}

// The button hears of the freeing of its toolbar's list itself, whether or not
// the toolbar has forgotten the list by then.
void TVadCustomToolBarButton::WatchHostImages() {
  IToolBarButtonHost* host = ToolBarHost();
  TCustomImageList* images = host ? host->HostImages() : nullptr;
  if (!images || images == FWatchedImages) return;
  if (FWatchedImages) FWatchedImages->RemoveFreeNotification(this);
  FWatchedImages = images;
  FWatchedImages->FreeNotification(this);
}

bool TVadCustomToolBarButton::IsHostImages(TComponent* AComponent) const {
  IToolBarButtonHost* host = ToolBarHost();
  TCustomImageList* now = host ? host->HostImages() : nullptr;
  if (AComponent == FWatchedImages) return !now || now == AComponent;
  return now && now == AComponent;
}

void TVadCustomToolBarButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TVadCustomToolBarControl::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
  if (!FForceImageIndex) SetImageIndex(action->ImageIndex());
  // The link's checked state, where the action's group is the button's.
  if (action->GroupIndex() == FGroupIndex && action->Checked() != FDown) SetDown(action->Checked());
}

void TVadCustomToolBarButton::CMTextChanged(TMessage& Message) {
  TVadCustomToolBarControl::CMTextChanged(Message);
  AdjustSize();
  Invalidate();
  if (Designing() && !Loading() && !Caption().empty()) SetShowCaption(true);
}

void TVadCustomToolBarButton::Click() {
  if (ToolBarHost()) ToolBarHost()->BeforeButtonClick();
  TVadCustomToolBarControl::Click();
  if (ToolBarHost()) ToolBarHost()->AfterButtonClick(this);
}

// ---- down state and groups ----

void TVadCustomToolBarButton::SetDown(bool Value) {
  if (Loading()) FInitialDown = Value;
  if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
  if (FStyle == tasCheck) {
    FDown = Value;
    FState = Value ? absDown : absUp;
    Repaint();
    return;
  }
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    if (FState == absUp) Invalidate();
    FState = absExclusive;
    UpdateExclusive();
  } else {
    FState = absUp;
    Repaint();
  }
}

void TVadCustomToolBarButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

void TVadCustomToolBarButton::CMButtonPressed(TMessage& Message) {
  auto* sender = dynamic_cast<TVadCustomToolBarButton*>(reinterpret_cast<TControl*>(Message.LParam));
  if (int(Message.WParam) != FGroupIndex || !sender || sender == this) return;
  if (sender->Down() && FDown) {
    FDown = false;
    FState = absUp;
    if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
    Invalidate();
  }
  FAllowAllUp = sender->FAllowAllUp;
}

// ---- hot tracking ----

void TVadCustomToolBarButton::SetHot(bool Value) {
  const bool old = FPropHot;
  FPropHot = Value && FState == absUp && ToolBarHost() != nullptr;
  if (ToolBarHost()) ToolBarHost()->HotChanged(this, FPropHot);
  if (FPropHot != old) Invalidate();
}

void TVadCustomToolBarButton::CMMouseEnter(TMessage& Message) {
  TVadCustomToolBarControl::CMMouseEnter(Message);
  if (Designing()) return;
  FMouseInControl = true;
  if (Enabled()) {
    if (ToolBarHost()) SetHot(true);
    Invalidate();
  }
  FUnHotTimer->SetEnabled(true);
  if (OnMouseEnter) OnMouseEnter(this);
}

bool TVadCustomToolBarButton::MayLoseHot() const {
  IToolBarButtonHost* host = ToolBarHost();
  return host && !host->MenuLoopFocused();
}

void TVadCustomToolBarButton::LoseHot() {
  FUnHotTimer->SetEnabled(false);
  FMouseInControl = false;
  if (MayLoseHot()) SetHot(false);
  if (Enabled()) Invalidate();
}

void TVadCustomToolBarButton::UnHotTimerTick() {
  POINT p;
  GetCursorPos(p);
  const TPoint c = ScreenToClient(TPoint(p.x, p.y));
  const TRect r = ClientRect();
  const bool inside = c.X >= r.Left && c.X < r.Right && c.Y >= r.Top && c.Y < r.Bottom;
  if (!inside) LoseHot();
}

void TVadCustomToolBarButton::CMMouseLeave(TMessage& Message) {
  TVadCustomToolBarControl::CMMouseLeave(Message);
  if (Designing()) return;
  LoseHot();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TVadCustomToolBarButton::UpdateTracking() {
  if (!Enabled()) return;
  POINT p;
  GetCursorPos(p);
  const bool over = FindDragTarget(TPoint(p.x, p.y), true) == this;
  FMouseInControl = !over;
  if (over)
    Perform(CM_MOUSEENTER, 0, 0);
  else
    Perform(CM_MOUSELEAVE, 0, 0);
}

void TVadCustomToolBarButton::ResetHotState() {
  FMouseDownInControl = FMouseInControl = false;
  FState = absUp;
  Invalidate();
}

// ---- pressing ----

bool TVadCustomToolBarButton::InDropDownZone(int X, int Y) const {
  const bool horizontal = IsHorizontal(Position()) || !FCanRotate;
  return horizontal ? X > Width() - 14 : Y > Height() - 14;
}

bool TVadCustomToolBarButton::Inside(int X, int Y) const {
  return X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
}

void TVadCustomToolBarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TVadCustomToolBarControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || Designing()) return;
  FMouseDownInControl = true;
  if (IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem)) return MenuPress();
  if (FDropDownButton && (!FDropDownSplit || InDropDownZone(X, Y))) return DropDownPress();
  if (!FDown) {
    FState = absDown;
    Invalidate();
  }
  if (FStyle == tasCheck) {
    FState = absDown;
    Repaint();
  }
  FDragging = true;
}

void TVadCustomToolBarButton::DropDownPress() {
  FState = absUp;
  FMouseInControl = FMouseDownInControl = false;
  Invalidate();
  if (OnDropDown) OnDropDown(this);
  if (FDropDownMenu) {
    if (FStyle == tasButton) FDown = false;
    FMenuSel = true;
    Repaint();
    if (TCustomVadToolBarStyler* styler = ToolBarHost() ? ToolBarHost()->CurrentToolBarStyler() : nullptr)
      FDropDownMenu->SetMenuStyler(styler->CurrentVadMenuStyler());
    FDropDownMenu->Popup(Parent() ? Parent()->ClientToScreen(TPoint(Left(), Top() + Height())) : TPoint(0, 0));
    FMenuSel = false;
    Repaint();
  }
  Invalidate();
}

void TVadCustomToolBarButton::MouseMove(TShiftState Shift, int X, int Y) {
  TVadCustomToolBarControl::MouseMove(Shift, X, Y);
  if (Designing()) return;
  if (!FDragging) {
    if (!FMouseInControl) UpdateTracking();
    return;
  }
  TVadButtonState state = Inside(X, Y) ? (FDown ? absExclusive : absDown) : (FDown ? absExclusive : absUp);
  if (FStyle == tasCheck && FDown) state = absDown;
  if (state == FState) return;
  FState = state;
  Invalidate();
}

void TVadCustomToolBarButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TVadCustomToolBarControl::MouseUp(Button, Shift, X, Y);
  FMenuBeingClosed = false;
  if (Designing() || Button != mbLeft) return;
  FMouseDownInControl = false;
  Invalidate();
  if (!FDragging) return;
  FDragging = false;
  EndPress(Inside(X, Y));
  UpdateTracking();
}

void TVadCustomToolBarButton::EndPress(bool In) {
  if (FGroupIndex != 0) {
    if (In) {
      SetDown(!FDown);
      if (FDown) Repaint();
    } else if (FDown) {
      FState = absExclusive;
      Repaint();
    }
  } else {
    FState = absUp;
    FMouseInControl = false;
    if (FStyle == tasCheck && In) {
      SetDown(!FDown);
      FState = absUp;
    }
    if (In && FState != absDown && FState != absExclusive) Invalidate();
  }
  if (In) Click();
}

}  // namespace vad_toolbar
