/*
 * Runs the life of a component's balloon, one at a time. The activation methods go through
 * Prepare, which closes the current balloon and fills FData, then set an anchor and a switch
 * height and end in ShowBalloon. That method applies the option defaults, hooks the anchor form,
 * lets FHint lay itself out from FData and show, and may start a timer. Timer, close button, form
 * messages and the next balloon all close through CancelHint, where FActive tells whether there is
 * anything to close.
 */
#include "controls/VadBalloonHint.h"

#include "controls/QvSysUtils.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Window.h"
#include "platform/rtl/Fire.h"

namespace {

constexpr UINT_PTR kHintTimer = 1;

}  // namespace

TQvBalloonHint::TQvBalloonHint(TComponent* owner)
    : TComponent(owner), FHint(std::make_unique<TQvBalloonWindowEx>(this)) {
  RouteWindowEvents();
  GlobalCtrl().SetMainCtrl(this);
}

TQvBalloonHint::~TQvBalloonHint() {
  // A balloon still showing is closed here, so OnClose can fire during destruction, and the form's
  // hook is removed. The timer has to stop before FHandle goes, because KillTimer needs that
  // window.
  CancelHint();
  StopHintTimer();
  if (FHandle) DeallocateHWndEx(FHandle);
  if (FImages) FImages->RemoveFreeNotification(this);
  if (GlobalCtrlExists()) GlobalCtrl().ForgetMainCtrl(this);
}

void TQvBalloonHint::RouteWindowEvents() {
  TQvBalloonWindowEx& window = *FHint;
  // The handler is read when the event arrives, so one assigned later still works, and it gets the
  // component as sender instead of the inner window.
  window.OnClick = [this](TPersistent*) { Fire(OnBalloonClick, this); };
  window.OnDblClick = [this](TPersistent*) { Fire(OnDblClick, this); };
  window.OnMouseDown = [this](TPersistent*, TMouseButton button, TShiftState shift, int x, int y) {
    Fire(OnMouseDown, this, button, shift, x, y);
  };
  window.OnMouseMove = [this](TPersistent*, TShiftState shift, int x, int y) { Fire(OnMouseMove, this, shift, x, y); };
  window.OnMouseUp = [this](TPersistent*, TMouseButton button, TShiftState shift, int x, int y) {
    Fire(OnMouseUp, this, button, shift, x, y);
  };
}

void TQvBalloonHint::SetImages(TCustomImageList* value) {
  TComponent* reference = FImages;
  if (ReplaceComponentReference(this, value, reference)) FImages = value;
}

void TQvBalloonHint::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  // The form is past its window: its hook goes with it, so only forget it.
  if (component == FHookedForm) {
    // Cleared before CancelHint, so that UnhookAnchorForm returns at once and does not touch the
    // form being freed.
    FHookedForm = nullptr;
    FData.RAnchorWindow = nullptr;
    CancelHint();
  }
}

bool TQvBalloonHint::UseBalloonAsApplicationHint() const {
  return GlobalCtrlExists() && GlobalCtrl().UseBalloonAsApplicationHint();
}

void TQvBalloonHint::SetUseBalloonAsApplicationHint(bool value) { GlobalCtrl().SetUseBalloonAsApplicationHint(value); }

// ---- showing ----

void TQvBalloonHint::Prepare(const String& hint, const String& header, TQvIconKind iconKind, int imageIndex,
                             int visibleTime) {
  // Closing comes first, so an OnClose handler that reads Data() still sees the balloon that is
  // closing, not the next one.
  CancelHint();
  FData.RUTF8Hint = StringToUtf8(hint);
  FData.RUTF8Header = StringToUtf8(header);
  FData.RIconKind = iconKind;
  FData.RImageIndex = imageIndex;
  FData.RVisibleTime = visibleTime;
}

void TQvBalloonHint::ActivateHint(TControl* ctrl, const String& hint, const String& header, int visibleTime) {
  ActivateHint(ctrl, hint, ikNone, header, visibleTime);
}

void TQvBalloonHint::ActivateHint(TControl* ctrl, const String& hint, int imageIndex, const String& header,
                                  int visibleTime) {
  // Returning before Prepare means a null control leaves a balloon that is already showing
  // untouched.
  if (!ctrl) return;
  Prepare(hint, header, ikCustom, imageIndex, visibleTime);
  AnchorAtControl(ctrl);
}

void TQvBalloonHint::ActivateHint(TControl* ctrl, const String& hint, TQvIconKind iconKind, const String& header,
                                  int visibleTime) {
  if (!ctrl) return;
  Prepare(hint, header, iconKind, -1, visibleTime);
  AnchorAtControl(ctrl);
}

void TQvBalloonHint::ActivateHintPos(TCustomForm* anchorWindow, const TPoint& anchorPosition, const String& header,
                                     const String& hint, int visibleTime, TQvIconKind iconKind, int imageIndex) {
  Prepare(hint, header, iconKind, imageIndex, visibleTime);
  // The position is in client coordinates of the anchor window, or in screen coordinates when that
  // is null. A switch height of 0 lets an up balloon end exactly at the point.
  FData.RAnchorWindow = anchorWindow;
  FData.RAnchorPosition = anchorPosition;
  FData.RSwitchHeight = 0;
  ShowBalloon();
}

void TQvBalloonHint::ActivateHintRect(const TRect& rect, const String& header, const String& hint, int visibleTime,
                                      TQvIconKind iconKind, int imageIndex) {
  Prepare(hint, header, iconKind, imageIndex, visibleTime);
  FData.RAnchorWindow = nullptr;
  // The anchor is the middle of the bottom edge, and the height lets an up balloon clear the
  // rectangle. For (100, 200, 300, 240) the anchor is (200, 240) and the switch height 40, so an
  // up balloon ends at y = 240 - 40 = 200, the rectangle's top.
  FData.RAnchorPosition = TPoint{(rect.Left + rect.Right) / 2, rect.Bottom};
  FData.RSwitchHeight = rect.Bottom - rect.Top;
  ShowBalloon();
}

void TQvBalloonHint::AnchorAtControl(TControl* ctrl) {
  TCustomForm* form = GetParentForm(ctrl);
  FData.RAnchorWindow = form;
  if (ctrl == form) {
    FData.RAnchorPosition = TPoint{form->Width() / 2, form->ClientHeight()};
  } else {
    // The detour over the screen turns the control's point into client coordinates of the form,
    // however deeply the control is nested. Without a form the screen point stays, and no window
    // is followed.
    const TPoint bottomMiddle = ctrl->ClientToScreen(TPoint{ctrl->Width() / 2, ctrl->Height()});
    FData.RAnchorPosition = form ? form->ScreenToClient(bottomMiddle) : bottomMiddle;
  }
  FData.RSwitchHeight = ctrl->Height();
  ShowBalloon();
}

void TQvBalloonHint::ChooseAnimation() {
  FData.RAnimationTime = 100;
  if (!IsWinXPUp()) {
    FData.RAnimationStyle = atNone;
  } else if (FOptions.Contains(boCustomAnimation)) {
    FData.RAnimationStyle = FCustomAnimationStyle;
    FData.RAnimationTime = FCustomAnimationTime;
  } else {
    // Both start as FALSE, so a query that fails leaves the balloon without animation. Animation
    // on and fade off gives atSlide.
    BOOL animation = FALSE, fade = FALSE;
    SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
    SystemParametersInfo(SPI_GETTOOLTIPFADE, 0, &fade, 0);
    FData.RAnimationStyle = !animation ? atNone : fade ? atBlend : atSlide;
  }
}

TPoint TQvBalloonHint::AnchorToScreen(const TPoint& p) const {
  return FData.RAnchorWindow ? FData.RAnchorWindow->ClientToScreen(p) : p;
}

TPoint TQvBalloonHint::ScreenToAnchor(const TPoint& p) const {
  return FData.RAnchorWindow ? FData.RAnchorWindow->ScreenToClient(p) : p;
}

void TQvBalloonHint::ShowBalloon() {
  GlobalCtrl().SetMainCtrl(this);
  // The options overwrite FData before CalcHintRectUTF8, which reads header, icon and animation
  // from it; a later change would miss the layout.
  if (FOptions.Contains(boUseDefaultHeader)) FData.RUTF8Header = StringToUtf8(FDefaultHeader);
  if (FOptions.Contains(boUseDefaultIcon)) FData.RIconKind = FDefaultIcon;
  if (FOptions.Contains(boUseDefaultImageIndex)) FData.RImageIndex = FDefaultImageIndex;
  FData.RShowCloseBtn = FOptions.Contains(boShowCloseBtn);
  ChooseAnimation();
  FActive = true;
  if (FData.RAnchorWindow) HookAnchorForm();
  const int width = FMaxWidth > 0 ? FMaxWidth : GetSystemMetrics(SM_CXSCREEN);
  // The rectangle comes back relative to the stem's tip at (0, 0), so adding the anchor's screen
  // position puts the tip on the anchor.
  TRect r = FHint->CalcHintRectUTF8(width, FData.RUTF8Hint, &FData);
  const TPoint anchor = AnchorToScreen(FData.RAnchorPosition);
  r = TRect{r.Left + anchor.X, r.Top + anchor.Y, r.Right + anchor.X, r.Bottom + anchor.Y};
  if (FOptions.Contains(boPlaySound)) GlobalCtrl().PlaySound(FData.RIconKind);
  FHint->ShowBalloonWindow(r);
  // From here on RAnchorPosition is the balloon's top left corner relative to the anchor window,
  // which is what WM_MOVE needs. A form with its client origin at (500, 300) and a balloon at
  // (520, 350) stores (20, 50); moved to (600, 300), it puts the balloon at (620, 350).
  FData.RAnchorPosition = ScreenToAnchor(FHint->BoundsRect().TopLeft());
  FData.RStemPointPosition = ScreenToAnchor(FHint->StemPointPosition());
  // With a time of 0 or less no timer runs, and the balloon stays until something else closes it.
  if (FData.RVisibleTime > 0) StartHintTimer(FData.RVisibleTime);
}

// ---- closing and the visible time ----

void TQvBalloonHint::CancelHint() {
  if (!FActive) return;
  // Cleared before the other steps, so a nested call returns at once and OnClose fires once for a
  // showing.
  FActive = false;
  StopHintTimer();
  UnhookAnchorForm();
  // The balloon can be closed while a mouse button is held on it. Capture held by another window
  // is left alone.
  if (FHint->HandleAllocated() && GetCapture() == FHint->Handle()) ReleaseCapture();
  FHint->HideBalloon();
  Fire(OnClose, this);
}

void TQvBalloonHint::CloseButtonClicked() {
  // Starts as true, so the balloon closes when no handler is assigned.
  bool canClose = true;
  // OnCloseBtnClick may free the balloon or its form.
  const TGuard<TQvBalloonHint> self(this);
  Fire(OnCloseBtnClick, this, canClose);
  if (self && canClose) CancelHint();
}

void TQvBalloonHint::StartHintTimer(int milliseconds) {
  StopHintTimer();
  // The utility window is made for the first timed balloon and kept for later ones. If it or the
  // timer cannot be made, the balloon closes at once instead of staying without its time limit.
  if (!FHandle) FHandle = AllocateHWndEx([this](TMessage& message) { UtilityWndProc(message); });
  if (FHandle && SetTimer(FHandle, kHintTimer, UINT(milliseconds), nullptr) != 0) FTimerActive = true;
  else CancelHint();
}

void TQvBalloonHint::StopHintTimer() {
  if (FTimerActive) KillTimer(FHandle, kHintTimer);
  FTimerActive = false;
}

void TQvBalloonHint::UtilityWndProc(TMessage& message) {
  if (message.Msg != WM_TIMER) {
    message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
    return;
  }
  try {
    // CancelHint also kills the timer, so one tick ends the balloon and no further tick follows.
    // Exceptions from OnClose are handled here, because they must not pass through the window
    // procedure into the system.
    CancelHint();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

// ---- the anchor form ----

void TQvBalloonHint::HookAnchorForm() {
  FHookedForm = FData.RAnchorWindow;
  // Asks for the opRemove notification, through which Notification learns that the form is being
  // freed while hooked.
  FHookedForm->FreeNotification(this);
  HookWindowProc(FHookedForm, MakeControlHook(this, &TQvBalloonHint::AnchorFormHook), hoBeforeMsg);
}

void TQvBalloonHint::UnhookAnchorForm() {
  if (!FHookedForm) return;
  // The method and the order must be the same as in HookAnchorForm, or the hook would not be
  // matched.
  UnhookWindowProc(FHookedForm, MakeControlHook(this, &TQvBalloonHint::AnchorFormHook), hoBeforeMsg);
  FHookedForm->RemoveFreeNotification(this);
  FHookedForm = nullptr;
}

bool TQvBalloonHint::AnchorFormHook(TMessage& message) {
  TCustomForm* form = FHookedForm;
  if (!form || form->ComponentState().Contains(csDestroying)) return false;
  switch (message.Msg) {
    case WM_MOVE: FHint->MoveBalloon(form->ClientToScreen(FData.RAnchorPosition)); break;
    case WM_SIZE:  // a minimized form only hides the balloon (WM_WINDOWPOSCHANGED)
      // The stem point is kept in client coordinates. With the stem at y = 180, shrinking the
      // client area to a height of 150 closes the balloon, as it would point outside the form.
      if (message.WParam != SIZE_MINIMIZED && !form->ClientRect().Contains(FData.RStemPointPosition)) CancelHint();
      break;
    case WM_CLOSE: CancelHint(); break;
    case WM_ACTIVATE:
      // The low word holds the activation state; the high word carries the minimized flag and must
      // not enter the comparison.
      if (LOWORD(message.WParam) == WA_INACTIVE) FHint->PlaceAboveAnchor();
      else FHint->MakeTopmost();
      break;
    case WM_NCACTIVATE:
    case WM_EXITSIZEMOVE: FHint->MakeTopmost(); break;
    case WM_WINDOWPOSCHANGED: FHint->ShowWhileAnchorShown(); break;
    default: break;
  }
  return false;
}

// ---- the global control ----

void RegisterBalloonHintClasses() { RegisterClasses<TQvBalloonHint>(); }

KES_PUBLISHED_CPP(TQvBalloonHint) {
  using C = TQvBalloonHint;
  // The defaults in this table repeat the field initialisers in the class, such as boShowCloseBtn
  // here, so the two have to change together.
  b.Property(u"Options", &C::Options, &C::SetOptions).Default(TQvBalloonOptions{boShowCloseBtn}.Bits());
  b.Property(u"ApplicationHintOptions", &C::ApplicationHintOptions, &C::SetApplicationHintOptions)
      .Default(TQvApplicationHintOptions{ahShowHeaderInHint, ahShowIconInHint}.Bits());
  b.Property(u"DefaultHeader", &C::DefaultHeader, &C::SetDefaultHeader);
  b.Property(u"DefaultIcon", &C::DefaultIcon, &C::SetDefaultIcon).Default(ikInformation);
  b.Property(u"DefaultImageIndex", &C::DefaultImageIndex, &C::SetDefaultImageIndex).Default(-1);
  b.Property(u"DefaultBalloonPosition", &C::DefaultBalloonPosition, &C::SetDefaultBalloonPosition).Default(bpAuto);
  b.Property(u"CustomAnimationStyle", &C::CustomAnimationStyle, &C::SetCustomAnimationStyle).Default(atBlend);
  b.Property(u"CustomAnimationTime", &C::CustomAnimationTime, &C::SetCustomAnimationTime).Default(100);
  b.Property(u"MaxWidth", &C::MaxWidth, &C::SetMaxWidth).Default(0);
  // Goes through the component-typed accessors; a component that is not an image list is stored as
  // null.
  b.Property(u"Images", &C::ImagesComponent, &C::SetImagesComponent);
  b.Property(u"UseBalloonAsApplicationHint", &C::UseBalloonAsApplicationHint, &C::SetUseBalloonAsApplicationHint)
      .Default(false);
  b.Property(u"OnBalloonClick", &C::OnBalloonClick, &C::OnBalloonClick);
  b.Property(u"OnDblClick", &C::OnDblClick, &C::OnDblClick);
  b.Property(u"OnMouseDown", &C::OnMouseDown, &C::OnMouseDown);
  b.Property(u"OnMouseMove", &C::OnMouseMove, &C::OnMouseMove);
  b.Property(u"OnMouseUp", &C::OnMouseUp, &C::OnMouseUp);
  b.Property(u"OnCloseBtnClick", &C::OnCloseBtnClick, &C::OnCloseBtnClick);
  b.Property(u"OnClose", &C::OnClose, &C::OnClose);
}
