#include "toolbars/glow/GlowButton.h"

#include <algorithm>

#include "controls/VadVersion.h"
#include "platform/vcl/controls/DragDrop.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/glow/GlowButtonPainter.h"

namespace vad_toolbar {

namespace {
int gGlowSpeed = 20;
}  // namespace

int GlowSpeed() { return gGlowSpeed; }
void SetGlowSpeed(int Value) { gGlowSpeed = Value; }

TVadCustomGlowButton::TVadCustomGlowButton(TComponent* AOwner)
    : TCustomControl(AOwner),
      FAppearance(std::make_unique<TGlowButtonAppearance>()),
      FIPicture(std::make_unique<TGDIPPicture>()),
      FIDisabledPicture(std::make_unique<TGDIPPicture>()),
      FIHotPicture(std::make_unique<TGDIPPicture>()),
      FOfficeHint(std::make_unique<TVadHintInfo>()),
      FNotes(std::make_unique<TStringList>()),
      FNotesFont(std::make_unique<TFont>()) {
  SetBounds(Left(), Top(), 100, 41);
  SetDoubleBuffered(true);
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Exclude(csDoubleClicks);
  SetParentFont(true);
  FNotesFont->SetName(u"Tahoma");
  FNotesFont->SetSize(8);
  FAppearance->OnChange = [this](TPersistent*) { AppearanceChanged(); };
  FIPicture->OnChange = [this](TPersistent*) { AdjustAutoSize(); };
  FIDisabledPicture->OnChange = [this](TPersistent*) { AdjustAutoSize(); };
  FNotes->OnChange = [this](TPersistent*) { AdjustAutoSize(); };
}

TVadCustomGlowButton::~TVadCustomGlowButton() {
  FTimer.reset();
  FRepeatTimer.reset();
}

String TVadCustomGlowButton::Version() const { return VersionString(GetVersionNr()); }

void TVadCustomGlowButton::AppearanceChanged() {
  Invalidate();
  RecolourShortCutHint();
}

void TVadCustomGlowButton::SetAppearance(TGlowButtonAppearance* Value) {
  FAppearance->Assign(*Value);
  RecolourShortCutHint();
}

void TVadCustomGlowButton::SetPicture(TGDIPPicture* Value) {
  FIPicture->Assign(Value);
  Invalidate();
}

void TVadCustomGlowButton::SetDisabledPicture(TGDIPPicture* Value) {
  FIDisabledPicture->Assign(Value);
  Invalidate();
}

void TVadCustomGlowButton::SetImages(TCustomImageList* Value) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  AdjustAutoSize();
  Invalidate();
}

void TVadCustomGlowButton::SetDisabledImages(TCustomImageList* Value) {
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = Value;
  if (FDisabledImages) FDisabledImages->FreeNotification(this);
  Invalidate();
}

void TVadCustomGlowButton::SetHotImages(TCustomImageList* Value) {
  if (FHotImages) FHotImages->RemoveFreeNotification(this);
  FHotImages = Value;
  if (FHotImages) FHotImages->FreeNotification(this);
  Invalidate();
}

void TVadCustomGlowButton::SetImageIndex(int Value) {
  FImageIndex = Value;
  AdjustAutoSize();
}

void TVadCustomGlowButton::SetNotes(TStrings* Value) {
  FNotes->Assign(*Value);
  Invalidate();
}

void TVadCustomGlowButton::SetNotesFont(TFont* Value) {
  FNotesFont->Assign(*Value);
  Invalidate();
}

void TVadCustomGlowButton::SetOfficeHint(TVadHintInfo* Value) { FOfficeHint->Assign(*Value); }

void TVadCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
  if (AComponent == FHotImages) FHotImages = nullptr;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TVadCustomGlowButton::Loaded() {
  TCustomControl::Loaded();
  if (FInitialDown != FDownChecked) SetDown(FInitialDown);
  AdjustAutoSize();
}

void TVadCustomGlowButton::CreateWnd() {
  TCustomControl::CreateWnd();
  FActive = FDefault;
  FGlowState = gsNone;
  FLeftDown = FMouseInControl = FMouseEnter = FMouseDown = FHot = false;
  if (!FInitialDown) {
    FState = gbsUp;
    FDown = false;
  }
  FDragging = false;
  FFirstPaint = true;
  FStepHover = 0;
  if (MouseCapture()) SetMouseCapture(false);
  ReleaseGlowTimer();
}

void TVadCustomGlowButton::AdjustAutoSize() {
  if (!FAutoSize) {
    Invalidate();
    return;
  }
  FDoAutoSize = true;
  Invalidate();
  if (Parent() && HandleAllocated() && !ComponentState().Contains(csLoading)) Repaint();
  FDoAutoSize = false;
}

void TVadCustomGlowButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  if (OnInternalClick) OnInternalClick(this);
  TCustomControl::Click();
}

// ---- down state and groups ----

void TVadCustomGlowButton::SetDown(bool Value) {
  if (ComponentState().Contains(csLoading) || !HandleAllocated()) FInitialDown = Value;
  if (FStyle == bsButton && FGroupIndex == 0) return;
  if (FStyle == bsCheck) {
    FDownChecked = Value;
    FState = Value ? gbsDown : gbsUp;
    Repaint();
    return;
  }
  if (Value == FDownChecked || (FDownChecked && !FAllowAllUp)) return;
  FDownChecked = Value;
  if (Value) {
    if (FState == gbsUp) Invalidate();
    FState = gbsExclusive;
    TellGroup();
  } else {
    FState = gbsUp;
    Repaint();
  }
}

void TVadCustomGlowButton::TellGroup() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

void TVadCustomGlowButton::CMButtonPressed(TMessage& Message) {
  auto* sender = dynamic_cast<TVadCustomGlowButton*>(reinterpret_cast<TControl*>(Message.LParam));
  if (int(Message.WParam) != FGroupIndex || !sender || sender == this) return;
  if (sender->Down() && FDownChecked) {
    FDownChecked = false;
    FState = gbsUp;
    Invalidate();
  }
}

// ---- drop-down ----

bool TVadCustomGlowButton::InDropDownPart(int X, int Y, int Pixels) const {
  const int part = DPIScaled(Pixels);
  return FDropDownPosition == dpRight ? X > Width() - part : Y > Height() - part;
}

bool TVadCustomGlowButton::OpensMenuOnPress(int X, int Y) const {
  if (IsMenuButton() && !FDropDownButton) return true;
  if (!FDropDownButton) return false;
  if (InDropDownPart(X, Y, 14) && FDropDownSplit) return true;
  return !FDropDownSplit && FStyle == bsButton && FGroupIndex < 1;
}

TPoint TVadCustomGlowButton::DropDownPoint() const {
  TPoint p = FDropDownDirection == ddDown ? TPoint(Left(), Top() + Height()) : TPoint(Left() + Width(), Top());
  if (Parent()) p = Parent()->ClientToScreen(p);
  if (FDropDownMenu && FDropDownMenu->Alignment() == paRight) p.X += Width();
  if (FDropDownMenu && FDropDownMenu->Alignment() == paCenter) p.X += Width() / 2;
  return p;
}

void TVadCustomGlowButton::PopupFromPress() {
  FMouseInControl = false;
  if (OnDropDown) OnDropDown(this);
  if (FDropDownMenu) {
    FDropDownMenu->SetPopupComponent(this);
    FDown = !FDropDownSplit;
    FDroppedDown = true;
    FMouseEnter = false;
    Repaint();
    const TPoint at = DropDownPoint();
    FDropDownMenu->Popup(at.X, at.Y);
    FDown = false;
    FDroppedDown = false;
    POINT cursor;
    GetCursorPos(cursor);
    if (!ClientRect().Contains(ScreenToClient(TPoint(cursor.x, cursor.y))))
      FMouseEnter = FMouseInControl = FHot = FInButton = false;
    Repaint();
  }
  Invalidate();
}

void TVadCustomGlowButton::DoDropDown() {
  if (!IsMenuButton() && !FDropDownMenu) return;
  if (FDropDownMenu) {
    if (OnInternalDropDown) OnInternalDropDown(this);
    FDropDownMenu->SetPopupComponent(this);
    FState = gbsDown;
    if (OnDropDown) OnDropDown(this);
    Invalidate();
    const TPoint at = DropDownPoint();
    FDropDownMenu->Popup(at.X, at.Y);
    FState = gbsUp;
    Repaint();
  }
  Invalidate();
}

// ---- mouse ----

void TVadCustomGlowButton::MakeGlowTimer() {
  if (FTimer || GlowSpeed() <= 0) return;
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetInterval(GlowSpeed());
  FTimer->OnTimer = [this](TPersistent*) { GlowTick(); };
  FTimer->SetEnabled(true);
}

// The timer may be released from its own tick: it is kept until the next one is made or the button goes.
void TVadCustomGlowButton::ReleaseGlowTimer() {
  if (!FTimer) return;
  FTimer->SetEnabled(false);
  FRetiredTimer = std::move(FTimer);
}

void TVadCustomGlowButton::GlowTick() {
  auto step = [this](int& value) {
    value += FTimeInc;
    if ((FTimeInc > 0 && value > 100) || (FTimeInc < 0 && value < 0)) {
      value = std::clamp(value, 0, 100);
      return true;
    }
    Invalidate();
    return false;
  };
  if (FGlowState == gsHover && step(FStepHover)) {
    FGlowState = gsNone;
    ReleaseGlowTimer();
  } else if (FGlowState == gsPush && step(FStepPush)) {
    if (FTimeInc < 0 && FStyle == bsButton) {
      FDown = FLeftDown = false;
      Perform(CM_MOUSELEAVE, 0, 0);
    }
    FGlowState = gsNone;
    ReleaseGlowTimer();
  }
}

void TVadCustomGlowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  if (FRepeatClick) {
    if (!FRepeatTimer) {
      FRepeatTimer = std::make_unique<TTimer>(nullptr);
      FRepeatTimer->OnTimer = [this](TPersistent*) { RepeatTick(); };
    }
    FRepeatTimer->SetInterval(FInitRepeatPause);
    FRepeatTimer->SetEnabled(true);
  }
  FDown = FMouseDown = true;
  if (TabStop() && CanFocus()) SetFocus();
  MakeGlowTimer();
  FTimeInc = 20;
  FGlowState = gsPush;
  if (OpensMenuOnPress(X, Y))
    PopupFromPress();
  else
    PressOnMainPart();
}

void TVadCustomGlowButton::PressOnMainPart() {
  if (FStyle == bsCheck) SetDown(!FDownChecked);
  if (!FDownChecked) {
    FState = gbsDown;
    Invalidate();
  }
  if (FStyle == bsCheck) {
    FState = gbsDown;
    Repaint();
  }
  FDragging = true;
}

void TVadCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (ComponentState().Contains(csDesigning)) return;
  const bool inButton = FDropDownButton && X >= 0 && Y >= 0 && InDropDownPart(X + 1, Y + 1, 12);
  if (inButton != FInButton) {
    FInButton = inButton;
    Invalidate();
  }
  if (FDragging) {
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    TGlowButtonVisualState next = inside ? gbsDown : gbsUp;
    if (FDownChecked) next = gbsExclusive;
    if (FDownChecked && FStyle == bsCheck) next = gbsDown;
    if (next != FState) {
      FState = next;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    EnterLeaveCheck();
  }
}

void TVadCustomGlowButton::ButtonUp(int X, int Y) {
  FTimeInc = -10;
  FStepPush = 100;
  FGlowState = gsPush;
  FMouseDown = FLeftDown = false;
  MakeGlowTimer();
  if (FDragging && !(IsMenuButton() && !FDropDownButton)) {
    FDragging = false;
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    if (FGroupIndex != 0) {
      if (inside) {
        SetDown(!FDownChecked);
        if (FDownChecked) Repaint();
      } else if (FDownChecked) {
        FState = gbsExclusive;
        Repaint();
      }
    } else {
      FState = gbsUp;
      FMouseInControl = false;
      if (FStyle == bsCheck && !inside && FDownChecked) SetDown(false);
      if (inside && FState != gbsDown && FState != gbsExclusive) Invalidate();
    }
    EnterLeaveCheck();
  }
  if (FGotButtonClick) FControlState.Include(csClicked);
  FGotButtonClick = false;
  Invalidate();
}

void TVadCustomGlowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TVadCustomGlowButton::RepeatTick() {
  FRepeatTimer->SetInterval(FRepeatPause);
  if (!FDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TVadCustomGlowButton::EnterLeaveCheck() {
  if (!Enabled()) return;
  POINT cursor;
  GetCursorPos(cursor);
  const bool over = FindDragTarget(TPoint(cursor.x, cursor.y), false) == this;
  if (over == FMouseInControl) return;
  Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TVadCustomGlowButton::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  if (Message.LParam != 0 || ComponentState().Contains(csDesigning) || FMouseEnter) return;
  if (OnMouseEnter) OnMouseEnter(this);
  FHot = true;
  if (FLeftDown) FDown = true;
  MakeGlowTimer();
  if (!FDown && FGlowState != gsPush) {
    FTimeInc = 20;
    FGlowState = gsHover;
  }
  Invalidate();
  FMouseInControl = FMouseEnter = FHasMouse = true;
}

void TVadCustomGlowButton::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (Message.LParam != 0 || ComponentState().Contains(csDesigning) || !FMouseEnter) return;
  if (OnMouseLeave) OnMouseLeave(this);
  FHasMouse = FMouseEnter = FMouseInControl = FHot = FInButton = false;
  if (FDown && FMouseDown) {
    FLeftDown = true;
  } else {
    FStepHover = 100;
  }
  FDown = false;
  FTimeInc = -20;
  FGlowState = gsHover;
  Invalidate();
  MakeGlowTimer();
}

void TVadCustomGlowButton::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) FGotButtonClick = true;
  if (Message.Msg == WM_LBUTTONUP && !ComponentState().Contains(csDesigning))
    ButtonUp(short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam)));
  if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == 0) {
    Click();
    return;
  }
  if (Message.Msg == WM_GETDLGCODE && OnInternalKeyDown) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_SETFOCUS) FHasFocus = true;
  if (Message.Msg == WM_KILLFOCUS) {
    FHasFocus = false;
    Invalidate();
  }
  if (Message.Msg == WM_LBUTTONUP && FDroppedDown) return;
  if (Message.Msg == WM_UPDATEUISTATE) Invalidate();  // the access key's underline comes or goes
  TCustomControl::Dispatch(Message);
}

void TVadCustomGlowButton::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// ---- keyboard and focus ----

void TVadCustomGlowButton::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_RETURN || Key == VK_SPACE) {
    FDown = true;
    FState = gbsDown;
    Repaint();
  }
  if (Key == VK_F4 && Shift.Empty()) DoDropDown();
  if (OnInternalKeyDown) OnInternalKeyDown(this, Key, Shift);
}

void TVadCustomGlowButton::KeyPress(char16_t& Key) {
  TCustomControl::KeyPress(Key);
  const bool skip = FSkipEnterChar && Key == u'\r';
  FSkipEnterChar = false;
  if (skip || (Key != u' ' && Key != u'\r')) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  if (OnClick) OnClick(this);
}

void TVadCustomGlowButton::KeyUp(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (Key != VK_RETURN && Key != VK_SPACE) return;
  if (FGroupIndex != 0) {
    FDown = !FDown;
    FDownChecked = !FDownChecked;
    if (FDown) FState = gbsExclusive;
    TellGroup();
  } else {
    FDown = false;
    FState = gbsUp;
  }
  Repaint();
}

void TVadCustomGlowButton::CMEnter(TMessage& Message) {
  TCustomControl::CMEnter(Message);
  FHasFocus = true;
  Invalidate();
}

void TVadCustomGlowButton::CMExit(TMessage& Message) {
  TCustomControl::CMExit(Message);
  if (FGroupIndex == 0) {
    FDown = false;
    FState = gbsUp;
  }
  FHasFocus = false;
  Invalidate();
}

void TVadCustomGlowButton::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TVadCustomGlowButton::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Invalidate();
}

void TVadCustomGlowButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TControl*>(Message.LParam);
  FActive = dynamic_cast<TVadCustomGlowButton*>(focused) ? focused == this : FDefault;
  TCustomControl::CMFocusChanged(Message);
}

void TVadCustomGlowButton::CMDialogKey(TMessage& Message) {
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  const bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  const bool enter = Message.WParam == VK_RETURN && FActive;
  const bool escape = Message.WParam == VK_ESCAPE && FCancel;
  if ((enter || escape) && plain && CanFocus()) {
    FSkipEnterChar = enter && Focused();
    PerformClick();
    if (FGroupIndex == 0) FState = gbsUp;
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(Message);
}

void TVadCustomGlowButton::CMDialogChar(TMessage& Message) {
  const bool altUp = !KeyDataToShiftState(Message.LParam).Contains(ssAlt);
  if ((altUp && Parent() && Parent()->ClassName() == u"TVadToolBar") || !CanFocus()) {
    TCustomControl::CMDialogChar(Message);
    return;
  }
  const WORD key = WORD(Message.WParam);
  const bool match = IsAccel(key, Caption()) || IsAccel(key, FWideCaption) || IsAccel(key, Hint()) ||
                     IsAccel(key, FOfficeHint->Title());
  if (!match) {
    TCustomControl::CMDialogChar(Message);
    return;
  }
  if (IsMenuButton() || FDropDownMenu)
    DoDropDown();
  else
    Click();
  Message.Result = 1;
}

void TVadCustomGlowButton::PerformClick() {
  const bool menuOnly = (IsMenuButton() && !FDropDownButton) ||
                        (FDropDownButton && !FDropDownSplit && FStyle == bsButton && FGroupIndex < 1);
  if (menuOnly) {
    if (FDropDownMenu) DoDropDown();
    else Click();
    return;
  }
  if (FStyle == bsCheck) {
    SetDown(!FDownChecked);
    FState = FDownChecked ? gbsDown : gbsUp;
    Repaint();
  }
  Click();
}

}  // namespace vad_toolbar
