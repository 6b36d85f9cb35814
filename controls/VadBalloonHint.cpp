#include "controls/VadBalloonHint.h"

#include "controls/QvSysUtils.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT_PTR kHintTimer = 1;

}  // namespace

TQvBalloonHint::TQvBalloonHint(TComponent* AOwner)
    : TComponent(AOwner), FHint(std::make_unique<TQvBalloonWindowEx>(this)) {
  RouteWindowEvents();
  GlobalCtrl().SetMainCtrl(this);
}

TQvBalloonHint::~TQvBalloonHint() {
  CancelHint();
  StopHintTimer();
  if (FHandle) DeallocateHWndEx(FHandle);
  if (FImages) FImages->RemoveFreeNotification(this);
  if (GlobalCtrlExists()) GlobalCtrl().ForgetMainCtrl(this);
}

void TQvBalloonHint::RouteWindowEvents() {
  TQvBalloonWindowEx& window = *FHint;
  window.OnClick = [this](TPersistent*) {
    if (OnBalloonClick) OnBalloonClick(this);
  };
  window.OnDblClick = [this](TPersistent*) {
    if (OnDblClick) OnDblClick(this);
  };
  window.OnMouseDown = [this](TPersistent*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  };
  window.OnMouseMove = [this](TPersistent*, TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
  };
  window.OnMouseUp = [this](TPersistent*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  };
}

void TQvBalloonHint::SetImages(TCustomImageList* Value) {
  TComponent* reference = FImages;
  if (ReplaceComponentReference(this, Value, reference)) FImages = Value;
}

void TQvBalloonHint::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  // The form is past its window: its hook goes with it, so only forget it.
  if (AComponent == FHookedForm) {
    FHookedForm = nullptr;
    FData.RAnchorWindow = nullptr;
    CancelHint();
  }
}

bool TQvBalloonHint::UseBalloonAsApplicationHint() const {
  return GlobalCtrlExists() && GlobalCtrl().UseBalloonAsApplicationHint();
}

void TQvBalloonHint::SetUseBalloonAsApplicationHint(bool Value) { GlobalCtrl().SetUseBalloonAsApplicationHint(Value); }

// ---- showing ----

void TQvBalloonHint::Prepare(const String& AHint, const String& AHeader, TQvIconKind AIconKind, int AImageIndex,
                             int VisibleTime) {
  CancelHint();
  FData.RUTF8Hint = StringToUtf8(AHint);
  FData.RUTF8Header = StringToUtf8(AHeader);
  FData.RIconKind = AIconKind;
  FData.RImageIndex = AImageIndex;
  FData.RVisibleTime = VisibleTime;
}

void TQvBalloonHint::ActivateHint(TControl* ACtrl, const String& AHint, const String& AHeader, int VisibleTime) {
  ActivateHint(ACtrl, AHint, ikNone, AHeader, VisibleTime);
}

void TQvBalloonHint::ActivateHint(TControl* ACtrl, const String& AHint, int AImageIndex, const String& AHeader,
                                  int VisibleTime) {
  if (!ACtrl) return;
  Prepare(AHint, AHeader, ikCustom, AImageIndex, VisibleTime);
  AnchorAtControl(ACtrl);
}

void TQvBalloonHint::ActivateHint(TControl* ACtrl, const String& AHint, TQvIconKind AIconKind,
                                  const String& AHeader, int VisibleTime) {
  if (!ACtrl) return;
  Prepare(AHint, AHeader, AIconKind, -1, VisibleTime);
  AnchorAtControl(ACtrl);
}

void TQvBalloonHint::ActivateHintPos(TCustomForm* AAnchorWindow, const TPoint& AAnchorPosition,
                                     const String& AHeader, const String& AHint, int VisibleTime,
                                     TQvIconKind AIconKind, int AImageIndex) {
  Prepare(AHint, AHeader, AIconKind, AImageIndex, VisibleTime);
  FData.RAnchorWindow = AAnchorWindow;
  FData.RAnchorPosition = AAnchorPosition;
  FData.RSwitchHeight = 0;
  ShowBalloon();
}

void TQvBalloonHint::ActivateHintRect(const TRect& ARect, const String& AHeader, const String& AHint,
                                      int VisibleTime, TQvIconKind AIconKind, int AImageIndex) {
  Prepare(AHint, AHeader, AIconKind, AImageIndex, VisibleTime);
  FData.RAnchorWindow = nullptr;
  FData.RAnchorPosition = TPoint{(ARect.Left + ARect.Right) / 2, ARect.Bottom};
  FData.RSwitchHeight = ARect.Bottom - ARect.Top;
  ShowBalloon();
}

void TQvBalloonHint::AnchorAtControl(TControl* ACtrl) {
  TCustomForm* form = GetParentForm(ACtrl);
  FData.RAnchorWindow = form;
  if (ACtrl == form) {
    FData.RAnchorPosition = TPoint{form->Width() / 2, form->ClientHeight()};
  } else {
    const TPoint bottomMiddle = ACtrl->ClientToScreen(TPoint{ACtrl->Width() / 2, ACtrl->Height()});
    FData.RAnchorPosition = form ? form->ScreenToClient(bottomMiddle) : bottomMiddle;
  }
  FData.RSwitchHeight = ACtrl->Height();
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
    BOOL animation = FALSE, fade = FALSE;
    SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
    SystemParametersInfo(SPI_GETTOOLTIPFADE, 0, &fade, 0);
    FData.RAnimationStyle = !animation ? atNone : fade ? atBlend : atSlide;
  }
}

TPoint TQvBalloonHint::AnchorToScreen(const TPoint& P) const {
  return FData.RAnchorWindow ? FData.RAnchorWindow->ClientToScreen(P) : P;
}

TPoint TQvBalloonHint::ScreenToAnchor(const TPoint& P) const {
  return FData.RAnchorWindow ? FData.RAnchorWindow->ScreenToClient(P) : P;
}

void TQvBalloonHint::ShowBalloon() {
  GlobalCtrl().SetMainCtrl(this);
  if (FOptions.Contains(boUseDefaultHeader)) FData.RUTF8Header = StringToUtf8(FDefaultHeader);
  if (FOptions.Contains(boUseDefaultIcon)) FData.RIconKind = FDefaultIcon;
  if (FOptions.Contains(boUseDefaultImageIndex)) FData.RImageIndex = FDefaultImageIndex;
  FData.RShowCloseBtn = FOptions.Contains(boShowCloseBtn);
  ChooseAnimation();
  FActive = true;
  if (FData.RAnchorWindow) HookAnchorForm();
  const int width = FMaxWidth > 0 ? FMaxWidth : GetSystemMetrics(SM_CXSCREEN);
  TRect R = FHint->CalcHintRectUTF8(width, FData.RUTF8Hint, &FData);
  const TPoint anchor = AnchorToScreen(FData.RAnchorPosition);
  R = TRect{R.Left + anchor.X, R.Top + anchor.Y, R.Right + anchor.X, R.Bottom + anchor.Y};
  if (FOptions.Contains(boPlaySound)) GlobalCtrl().PlaySound(FData.RIconKind);
  FHint->ShowBalloonWindow(R);
  FData.RAnchorPosition = ScreenToAnchor(FHint->BoundsRect().TopLeft());
  FData.RStemPointPosition = ScreenToAnchor(FHint->StemPointPosition());
  if (FData.RVisibleTime > 0) StartHintTimer(FData.RVisibleTime);
}

// ---- closing and the visible time ----

void TQvBalloonHint::CancelHint() {
  if (!FActive) return;
  FActive = false;
  StopHintTimer();
  UnhookAnchorForm();
  if (FHint->HandleAllocated() && GetCapture() == FHint->Handle()) ReleaseCapture();
  FHint->HideBalloon();
  if (OnClose) OnClose(this);
}

void TQvBalloonHint::CloseButtonClicked() {
  bool canClose = true;
  if (OnCloseBtnClick) OnCloseBtnClick(this, canClose);
  if (canClose) CancelHint();
}

void TQvBalloonHint::StartHintTimer(int Milliseconds) {
  StopHintTimer();
  if (!FHandle) FHandle = AllocateHWndEx([this](TMessage& Message) { UtilityWndProc(Message); });
  if (FHandle && SetTimer(FHandle, kHintTimer, UINT(Milliseconds), nullptr) != 0) FTimerActive = true;
  else CancelHint();
}

void TQvBalloonHint::StopHintTimer() {
  if (FTimerActive) KillTimer(FHandle, kHintTimer);
  FTimerActive = false;
}

void TQvBalloonHint::UtilityWndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    CancelHint();
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

// ---- the anchor form ----

void TQvBalloonHint::HookAnchorForm() {
  FHookedForm = FData.RAnchorWindow;
  FHookedForm->FreeNotification(this);
  HookWindowProc(FHookedForm, MakeControlHook(this, &TQvBalloonHint::AnchorFormHook), hoBeforeMsg);
}

void TQvBalloonHint::UnhookAnchorForm() {
  if (!FHookedForm) return;
  UnhookWindowProc(FHookedForm, MakeControlHook(this, &TQvBalloonHint::AnchorFormHook), hoBeforeMsg);
  FHookedForm->RemoveFreeNotification(this);
  FHookedForm = nullptr;
}

bool TQvBalloonHint::AnchorFormHook(TMessage& Message) {
  TCustomForm* form = FHookedForm;
  if (!form || form->ComponentState().Contains(csDestroying)) return false;
  switch (Message.Msg) {
    case WM_MOVE: FHint->MoveBalloon(form->ClientToScreen(FData.RAnchorPosition)); break;
    case WM_SIZE:  // a minimized form only hides the balloon (WM_WINDOWPOSCHANGED)
      if (Message.WParam != SIZE_MINIMIZED && !form->ClientRect().Contains(FData.RStemPointPosition)) CancelHint();
      break;
    case WM_CLOSE: CancelHint(); break;
    case WM_ACTIVATE:
      if (LOWORD(Message.WParam) == WA_INACTIVE) FHint->PlaceAboveAnchor();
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
