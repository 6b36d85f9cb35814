/*
 * Turns mouse, keyboard and dialog messages into the state and clicks of a glowing button, which
 * can be plain, a check button, one of a group or the opener of a menu. FState and FDown follow
 * the current press, while FDownChecked holds the lasting down state. One timer moves the glow
 * between 0 and 100, and a second repeats the click while the mouse is held. Handlers called on
 * the way may free the button, so methods that go on using their fields afterwards hold a guard
 * and test it first.
 */
#include "toolbars/glow/GlowButton.h"

#include <algorithm>

#include "controls/ButtonDownState.h"
#include "controls/VadButtonGroup.h"
#include "controls/VadVersion.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/DragDrop.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/WindowStyles.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/glow/GlowButtonPainter.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {
// Timer interval in milliseconds, shared by all the buttons, so a larger value glows more slowly.
// At zero or below MakeGlowTimer makes no timer; a timer already running keeps its interval.
int gGlowSpeed = 20;
}  // namespace

int GlowSpeed() { return gGlowSpeed; }
void SetGlowSpeed(int value) { gGlowSpeed = value; }

TVadCustomGlowButton::TVadCustomGlowButton(TComponent* owner)
    : TCustomControl(owner),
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
  // Without this style the second press of a quick pair arrives as an ordinary press, so fast
  // clicking loses no clicks.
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
  // Both timers call back into the button, so they go before the rest of it is taken down.
  FTimer.reset();
  FRepeatTimer.reset();
}

String TVadCustomGlowButton::Version() const { return VersionString(GetVersionNr()); }

void TVadCustomGlowButton::AppearanceChanged() {
  Invalidate();
  RecolourShortCutHint();
}

void TVadCustomGlowButton::SetAppearance(TGlowButtonAppearance* value) {
  // The button keeps its own object and assigns from the caller's, so ownership does not change
  // hands. The picture, notes and font setters work the same way.
  FAppearance->Assign(*value);
  RecolourShortCutHint();
}

void TVadCustomGlowButton::SetPicture(TGDIPPicture* value) {
  FIPicture->Assign(value);
  Invalidate();
}

void TVadCustomGlowButton::SetDisabledPicture(TGDIPPicture* value) {
  FIDisabledPicture->Assign(value);
  Invalidate();
}

void TVadCustomGlowButton::SetImages(TCustomImageList* value) {
  // The notification is moved from the old list to the new one, so that Notification can clear the
  // pointer when the list is freed. The other two image list setters follow the same pattern.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (FImages) FImages->FreeNotification(this);
  // False means the button was freed while it was being sized, so it must not be touched any more.
  if (AdjustAutoSize()) Invalidate();
}

void TVadCustomGlowButton::SetDisabledImages(TCustomImageList* value) {
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = value;
  if (FDisabledImages) FDisabledImages->FreeNotification(this);
  Invalidate();
}

void TVadCustomGlowButton::SetHotImages(TCustomImageList* value) {
  if (FHotImages) FHotImages->RemoveFreeNotification(this);
  FHotImages = value;
  if (FHotImages) FHotImages->FreeNotification(this);
  Invalidate();
}

void TVadCustomGlowButton::SetImageIndex(int value) {
  FImageIndex = value;
  AdjustAutoSize();
}

void TVadCustomGlowButton::SetNotes(TStrings* value) {
  FNotes->Assign(*value);
  Invalidate();
}

void TVadCustomGlowButton::SetNotesFont(TFont* value) {
  FNotesFont->Assign(*value);
  Invalidate();
}

void TVadCustomGlowButton::SetOfficeHint(TVadHintInfo* value) { FOfficeHint->Assign(*value); }

void TVadCustomGlowButton::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // The tests are independent because one image list may fill several of these links at once.
  if (component == FImages) FImages = nullptr;
  if (component == FDisabledImages) FDisabledImages = nullptr;
  if (component == FHotImages) FHotImages = nullptr;
  if (component == FDropDownMenu) FDropDownMenu = nullptr;
}

void TVadCustomGlowButton::Loaded() {
  TCustomControl::Loaded();
  // The down state met while loading was kept in FInitialDown. It is applied here because SetDown
  // turns away a plain button without a group, and only now are the style and group index sure to
  // be read.
  if (FInitialDown != FDownChecked) SetDown(FInitialDown);
  AdjustAutoSize();
}

void TVadCustomGlowButton::CreateWnd() {
  TCustomControl::CreateWnd();
  FActive = FDefault;
  // A hover or press begun in an earlier window is not carried into the new one, so glow, mouse
  // flags and capture start afresh. A button meant to start down keeps its state.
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

// Tells whether the button still lives: the painting sizes it through OnSetButtonSize, whose
// handler may free it.
bool TVadCustomGlowButton::AdjustAutoSize() {
  if (!FAutoSize) {
    Invalidate();
    return true;
  }
  // The flag is up only during the immediate Repaint below. Invalidate alone would not do, since
  // its painting comes after the flag is cleared again.
  FDoAutoSize = true;
  Invalidate();
  if (Parent() && HandleAllocated() && !ComponentState().Contains(csLoading))
    if (!Serve([&] { Repaint(); }, this)) return false;
  FDoAutoSize = false;
  return true;
}

void TVadCustomGlowButton::Click() {
  const TGuard<TVadCustomGlowButton> self(this);
  // Set before the handlers run, so that an OnClick handler can still change the modal result.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  Fire(OnInternalClick, this);
  if (self) TCustomControl::Click();
}

// ---- down state and groups ----

void TVadCustomGlowButton::SetDown(bool value) {
  // Remembered as well while loading or without a window handle, for Loaded and CreateWnd to read.
  if (ComponentState().Contains(csLoading) || !HandleAllocated()) FInitialDown = value;
  // A plain button outside a group has no lasting down state.
  if (FStyle == bsButton && FGroupIndex == 0) return;
  const TDownRule rule{FStyle == bsCheck, FAllowAllUp, FGroupIndex, drRepaint};
  UpdateButtonDown(*this, value, rule, FDownChecked, FState,
                   TDownStates<TGlowButtonVisualState>{gbsUp, gbsDown, gbsExclusive});
}

void TVadCustomGlowButton::TellGroup() { AnnounceGroupDown(*this, FGroupIndex); }

void TVadCustomGlowButton::CMButtonPressed(TMessage& message) {
  auto* sender = dynamic_cast<TVadCustomGlowButton*>(GroupPeerOf(message, *this, FGroupIndex));
  if (!sender) return;
  // Gives way to the group member that has just gone down. The fields are set directly and not
  // through SetDown, so giving way announces nothing to the group in turn.
  if (sender->Down() && FDownChecked) {
    FDownChecked = false;
    FState = gbsUp;
    Invalidate();
  }
}

// ---- drop-down ----

bool TVadCustomGlowButton::InDropDownPart(int x, int y, int pixels) const {
  // The strip lies along the right or the bottom edge. On a button 100 wide, with 14 not enlarged
  // by the scaling, it covers x from 87 on.
  const int part = DPIScaled(pixels);
  return FDropDownPosition == dpRight ? x > Width() - part : y > Height() - part;
}

bool TVadCustomGlowButton::OpensMenuOnPress(int x, int y) const {
  // A menu button without a drop-down part opens its menu wherever it is pressed. A split button
  // opens it only in its strip, and an unsplit one everywhere, provided it is plain and belongs to
  // no group.
  if (IsMenuButton() && !FDropDownButton) return true;
  if (!FDropDownButton) return false;
  if (InDropDownPart(x, y, 14) && FDropDownSplit) return true;
  return !FDropDownSplit && FStyle == bsButton && FGroupIndex < 1;
}

TPoint TVadCustomGlowButton::DropDownPoint() const {
  TPoint p = FDropDownDirection == ddDown ? TPoint(Left(), Top() + Height()) : TPoint(Left() + Width(), Top());
  if (Parent()) p = Parent()->ClientToScreen(p);
  // The menu is lined up by its right edge or its centre, so the point moves along the button:
  // opening downwards from a button 100 wide at 20, X is 20, 120 for right and 70 for centre.
  if (FDropDownMenu && FDropDownMenu->Alignment() == paRight) p.X += Width();
  if (FDropDownMenu && FDropDownMenu->Alignment() == paCenter) p.X += Width() / 2;
  return p;
}

// The menu's chosen item runs before Popup returns: it may free the button.
void TVadCustomGlowButton::PopupFromPress() {
  const TGuard<TVadCustomGlowButton> self(this);
  FMouseInControl = false;
  Fire(OnDropDown, this);
  if (!self) return;
  if (FDropDownMenu) {
    FDropDownMenu->SetPopupComponent(this);
    // An unsplit button looks pressed as a whole while its menu is open, a split one does not.
    // FDroppedDown makes Dispatch keep the mouse release from the base class meanwhile.
    FDown = !FDropDownSplit;
    FDroppedDown = true;
    FMouseEnter = false;
    Repaint();
    const TPoint at = DropDownPoint();
    if (!Serve([&] { FDropDownMenu->Popup(at.X, at.Y); }, this)) return;
    FDown = false;
    FDroppedDown = false;
    // The pointer may have moved away while the menu held the mouse, without a leave message
    // reaching the button, so the hover flags are checked against the real cursor position.
    POINT cursor;
    GetCursorPos(cursor);
    if (!ClientRect().Contains(ScreenToClient(TPoint(cursor.x, cursor.y))))
      FMouseEnter = FMouseInControl = FHot = FInButton = false;
    Repaint();
  }
  Invalidate();
}

void TVadCustomGlowButton::DoDropDown() {
  // The way to the menu for F4, access keys and PerformClick; a mouse press uses PopupFromPress.
  if (!IsMenuButton() && !FDropDownMenu) return;
  if (FDropDownMenu) {
    const TGuard<TVadCustomGlowButton> self(this);
    Fire(OnInternalDropDown, this);
    // The handler may have freed the menu as well as the button, and Notification then clears the
    // link, so both are tested again after each event.
    if (!self || !FDropDownMenu) return;
    FDropDownMenu->SetPopupComponent(this);
    FState = gbsDown;
    Fire(OnDropDown, this);
    if (!self || !FDropDownMenu) return;
    Invalidate();
    const TPoint at = DropDownPoint();
    if (!Serve([&] { FDropDownMenu->Popup(at.X, at.Y); }, this)) return;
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
  // Returns true once the value has run past its end. With an increment of 20 from 0, five ticks
  // reach 100 and the sixth gives 120, which is set back to 100 and ends the glow.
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
      // Cleared before the leave message, so that CMMouseLeave does not take the finished press
      // for one still held.
      FDown = FLeftDown = false;
      const TGuard<TVadCustomGlowButton> self(this);
      Perform(CM_MOUSELEAVE, 0, 0);
      if (!self) return;
    }
    FGlowState = gsNone;
    ReleaseGlowTimer();
  }
}

void TVadCustomGlowButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || !Enabled()) return;
  if (FRepeatClick) {
    if (!FRepeatTimer) {
      FRepeatTimer = std::make_unique<TTimer>(nullptr);
      FRepeatTimer->OnTimer = [this](TPersistent*) { RepeatTick(); };
    }
    // The first repeat waits for the longer or shorter initial pause; RepeatTick then changes to
    // FRepeatPause.
    FRepeatTimer->SetInterval(FInitRepeatPause);
    FRepeatTimer->SetEnabled(true);
  }
  FDown = FMouseDown = true;
  // The focused control's OnExit and the button's OnEnter may free the button or its form.
  if (TabStop() && CanFocus()) SetFocus();
  if (!self) return;
  MakeGlowTimer();
  FTimeInc = 20;
  FGlowState = gsPush;
  // Nothing may follow this call, since the chosen menu item may have freed the button.
  if (OpensMenuOnPress(x, y)) PopupFromPress();
  else PressOnMainPart();
}

void TVadCustomGlowButton::PressOnMainPart() {
  // A check button changes on the press, not on the release. ButtonUp takes a check just set off
  // again if the mouse is released outside.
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

void TVadCustomGlowButton::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::MouseMove(shift, x, y);
  if (!self || ComponentState().Contains(csDesigning)) return;
  const bool inButton = FDropDownButton && x >= 0 && y >= 0 && InDropDownPart(x + 1, y + 1, 12);
  if (inButton != FInButton) {
    FInButton = inButton;
    Invalidate();
  }
  if (FDragging) {
    const bool inside = x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
    // While the press lasts the look follows the pointer, down inside and up outside. A button
    // that is down for good keeps its own look in both places.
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

void TVadCustomGlowButton::ButtonUp(int x, int y) {
  FTimeInc = -10;
  // The fade-out starts from the full glow at 10 a tick, however short the press was.
  FStepPush = 100;
  FGlowState = gsPush;
  FMouseDown = FLeftDown = false;
  MakeGlowTimer();
  if (FDragging && !(IsMenuButton() && !FDropDownButton)) {
    FDragging = false;
    const bool inside = x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
    // A group member changes on the release, and only inside the button. Released outside, one
    // that was already down gets its lasting look back.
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
    const TGuard<TVadCustomGlowButton> self(this);
    EnterLeaveCheck();
    if (!self) return;
  }
  // The base class turns a mouse release into Click only while csClicked is set. It is set here
  // just for a release whose press this button received itself.
  if (FGotButtonClick) FControlState.Include(csClicked);
  FGotButtonClick = false;
  Invalidate();
}

void TVadCustomGlowButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (self && FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TVadCustomGlowButton::RepeatTick() {
  FRepeatTimer->SetInterval(FRepeatPause);
  // The timer goes on ticking but does nothing while the pointer is off the button, since
  // CMMouseLeave clears FDown. CMMouseEnter sets it again for a held press, and the repeats
  // resume.
  if (!FDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
    // Stopped so that a failing handler does not raise its error again on each following tick.
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TVadCustomGlowButton::EnterLeaveCheck() {
  if (!Enabled()) return;
  POINT cursor;
  GetCursorPos(cursor);
  // Asks which control is really under the cursor and sends an enter or leave message only if that
  // differs from what the button believes.
  const bool over = FindDragTarget(TPoint(cursor.x, cursor.y), false) == this;
  if (over == FMouseInControl) return;
  Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TVadCustomGlowButton::CMMouseEnter(TMessage& message) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::CMMouseEnter(message);  // the parent hears first and may free this button
  // A nonzero LParam marks a message passed up from a child control, which says nothing about this
  // button.
  if (!self || message.LParam != 0 || ComponentState().Contains(csDesigning) || FMouseEnter) return;
  Fire(OnMouseEnter, this);
  if (!self) return;
  FHot = true;
  // The mouse was pressed here, went out and has come back still held, so the press is taken up
  // again.
  if (FLeftDown) FDown = true;
  MakeGlowTimer();
  if (!FDown && FGlowState != gsPush) {
    FTimeInc = 20;
    FGlowState = gsHover;
  }
  Invalidate();
  FMouseInControl = FMouseEnter = FHasMouse = true;
}

void TVadCustomGlowButton::CMMouseLeave(TMessage& message) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::CMMouseLeave(message);  // the parent hears first and may free this button
  if (!self || message.LParam != 0 || ComponentState().Contains(csDesigning) || !FMouseEnter) return;
  Fire(OnMouseLeave, this);
  if (!self) return;
  FHasMouse = FMouseEnter = FMouseInControl = FHot = FInButton = false;
  // A press still held is noted in FLeftDown for the pointer's return. Otherwise the hover glow
  // fades from its full strength.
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

void TVadCustomGlowButton::Dispatch(TMessage& message) {
  if (message.Msg == WM_LBUTTONDOWN) FGotButtonClick = true;
  if (message.Msg == WM_LBUTTONUP && !ComponentState().Contains(csDesigning)) {
    const TGuard<TVadCustomGlowButton> self(this);
    // Runs ahead of the base class, which makes the click from the same message and needs
    // csClicked and the new down state by then.
    ButtonUp(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
    if (!self) return;
  }
  // A zero high word is the button-clicked notification; other notifications go on to the base
  // class.
  if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == 0) {
    Click();
    return;
  }
  if (message.Msg == WM_GETDLGCODE && OnInternalKeyDown) {
    message.Result = 1;
    return;
  }
  if (message.Msg == WM_SETFOCUS) FHasFocus = true;
  if (message.Msg == WM_KILLFOCUS) {
    FHasFocus = false;
    Invalidate();
  }
  // The release belongs to the press that opened the menu and must not become a click as well.
  if (message.Msg == WM_LBUTTONUP && FDroppedDown) return;
  if (message.Msg == WM_UPDATEUISTATE) Invalidate();  // the access key's underline comes or goes
  TCustomControl::Dispatch(message);
}

// Claims the background is already erased, so it is not cleared before each painting, which would
// flicker.
void TVadCustomGlowButton::WMEraseBkgnd(TMessage& message) { message.Result = 1; }

// ---- keyboard and focus ----

void TVadCustomGlowButton::KeyDown(WORD& key, TShiftState shift) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::KeyDown(key, shift);
  if (!self) return;
  // Only the look changes here; the click itself comes from KeyPress.
  if (key == VK_RETURN || key == VK_SPACE) {
    FDown = true;
    FState = gbsDown;
    Repaint();
  }
  if (key == VK_F4 && shift.Empty()) DoDropDown();
  if (self) Fire(OnInternalKeyDown, this, key, shift);
}

void TVadCustomGlowButton::KeyPress(char16_t& key) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::KeyPress(key);
  if (!self) return;
  // CMDialogKey has already clicked for this Enter, and the character that follows it must not
  // click a second time. The flag is dropped at the next character, whichever it is.
  const bool skip = FSkipEnterChar && key == u'\r';
  FSkipEnterChar = false;
  if (skip || (key != u' ' && key != u'\r')) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  Fire(OnClick, this);
}

void TVadCustomGlowButton::KeyUp(WORD& key, TShiftState shift) {
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::KeyUp(key, shift);
  if (!self || (key != VK_RETURN && key != VK_SPACE)) return;
  if (FGroupIndex != 0) {
    FDown = !FDown;
    FDownChecked = !FDownChecked;
    if (FDown) FState = gbsExclusive;
    // Told only after the flags have changed, because the other members read this button's down
    // state when they get the message.
    TellGroup();
  } else {
    FDown = false;
    FState = gbsUp;
  }
  Repaint();
}

void TVadCustomGlowButton::CMEnter(TMessage& message) {
  // OnEnter may free the button (a compact toolbar's handler freeing its toolbar).
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::CMEnter(message);
  if (!self) return;
  FHasFocus = true;
  Invalidate();
}

void TVadCustomGlowButton::CMExit(TMessage& message) {
  // OnExit may free the button or its form as the focus moves on.
  const TGuard<TVadCustomGlowButton> self(this);
  TCustomControl::CMExit(message);
  if (!self) return;
  // The focus leaves before the key is released, so a press begun by key is dropped. Group members
  // keep their state.
  if (FGroupIndex == 0) {
    FDown = false;
    FState = gbsUp;
  }
  FHasFocus = false;
  Invalidate();
}

void TVadCustomGlowButton::CMEnabledChanged(TMessage& message) {
  TCustomControl::CMEnabledChanged(message);
  Invalidate();
}

void TVadCustomGlowButton::CMFontChanged(TMessage& message) {
  TCustomControl::CMFontChanged(message);
  Invalidate();
}

void TVadCustomGlowButton::CMFocusChanged(TMessage& message) {
  auto* focused = reinterpret_cast<TControl*>(message.LParam);
  // Enter belongs to the glow button that has the focus. When the focus is on another kind of
  // control, it goes back to the button marked as default.
  FActive = dynamic_cast<TVadCustomGlowButton*>(focused) ? focused == this : FDefault;
  TCustomControl::CMFocusChanged(message);
}

void TVadCustomGlowButton::CMDialogKey(TMessage& message) {
  const TShiftState shift = KeyDataToShiftState(message.LParam);
  const bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  const bool enter = message.WParam == VK_RETURN && FActive;
  const bool escape = message.WParam == VK_ESCAPE && FCancel;
  if ((enter || escape) && plain && CanFocus()) {
    // Set before the click, which may free the button. Without the focus no character follows to
    // this button, so there is nothing to skip.
    FSkipEnterChar = enter && Focused();
    const TGuard<TVadCustomGlowButton> self(this);
    PerformClick();
    if (self && FGroupIndex == 0) FState = gbsUp;
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(message);
}

void TVadCustomGlowButton::CMDialogChar(TMessage& message) {
  const bool altUp = !KeyDataToShiftState(message.LParam).Contains(ssAlt);
  // On a toolbar of this class a letter counts as an access key only together with Alt.
  if ((altUp && Parent() && Parent()->ClassName() == u"TVadToolBar") || !CanFocus()) {
    TCustomControl::CMDialogChar(message);
    return;
  }
  const WORD key = WORD(message.WParam);
  // The access key may be marked in either caption, in the hint or in the title of the office
  // hint.
  const bool match = IsAccel(key, Caption()) || IsAccel(key, FWideCaption) || IsAccel(key, Hint()) ||
                     IsAccel(key, FOfficeHint->Title());
  if (!match) {
    TCustomControl::CMDialogChar(message);
    return;
  }
  if (IsMenuButton() || FDropDownMenu) DoDropDown();
  else Click();
  message.Result = 1;
}

void TVadCustomGlowButton::PerformClick() {
  // The same cases in which a press anywhere opens the menu, as in OpensMenuOnPress. The strip of
  // a split button is left out, because a click from the keyboard or from code has no position.
  const bool menuOnly = (IsMenuButton() && !FDropDownButton) ||
                        (FDropDownButton && !FDropDownSplit && FStyle == bsButton && FGroupIndex < 1);
  if (menuOnly) {
    if (FDropDownMenu) DoDropDown();
    else Click();
    return;
  }
  if (FStyle == bsCheck) {
    // Mouse presses toggle a check button in PressOnMainPart; a click that comes this way has to
    // do it itself before the handlers run.
    SetDown(!FDownChecked);
    FState = FDownChecked ? gbsDown : gbsUp;
    Repaint();
  }
  Click();
}

}  // namespace vad_toolbar
