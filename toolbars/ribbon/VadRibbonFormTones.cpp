// The ribbon-style window under colour tones: borderless, with the desktop's
// shadow, its border and size grip in the tones' colour; the tones handed on
// to its ribbon, tones set while loading applied once loading is done, and
// the system's shadow window kept directly behind the form.
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Messages.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/ribbon/VadRibbonForm.h"

namespace vad_toolbar {

namespace {

constexpr LONG_PTR WS_MAXIMIZEBOX = 0x00010000;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// Set for the duration of a tone setting, so a setter reached from inside it does nothing.
class TSettingGuard {
 public:
  explicit TSettingGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TSettingGuard() { FFlag = false; }
  TSettingGuard(const TSettingGuard&) = delete;
  TSettingGuard& operator=(const TSettingGuard&) = delete;

 private:
  bool& FFlag;
};

void ChangeClassShadow(HWND Window, bool On) {
  const LONG_PTR Style = GetClassLongPtr(Window, GCL_STYLE);
  SetClassLongPtr(Window, GCL_STYLE, On ? Style | CS_DROPSHADOW : Style & ~static_cast<LONG_PTR>(CS_DROPSHADOW));
}

// The visible "SysShadow" window of this thread at the form's top-left corner, nil without one.
HWND FindSystemShadow(HWND Form) {
  RECT Place{};
  GetWindowRect(Form, &Place);
  for (HWND W = GetWindow(Form, GW_HWNDFIRST); W; W = GetWindow(W, GW_HWNDNEXT)) {
    if (W == Form || GetWindowThreadProcessId(W, nullptr) != GetCurrentThreadId() || !IsWindowVisible(W)) continue;
    RECT R{};
    GetWindowRect(W, &R);
    if (GetClassName(W) == u"SysShadow" && R.left == Place.left && R.top == Place.top) return W;
  }
  return nullptr;
}

}  // namespace

void TRibbonFormBehaviourImpl::Created(TVadToolBarForm& F) {
  if (!IsColorTonesEmpty(MetroTones()) && !F.FOffice2013) F.SetColorTones(MetroTones());
}

void TRibbonFormBehaviourImpl::SetColorTones(TVadToolBarForm& F, const TColorTones& Tones) {
  if (F.FItonesBeingSet) return;
  TSettingGuard Guard(F.FItonesBeingSet);
  F.FOffice2013 = false;
  MetroTones() = Tones;
  F.FBorderClr = Tones.Selected.BrushColor;
  F.SetSizeGripColor(Tones.Selected.BrushColor);
  if (F.ComponentState().Contains(csLoading) || F.FDoSetMetro) {
    F.FDoSetMetro = true;
    return;
  }
  F.EnterTones();
  if (TVadToolBarPager* Pager = F.Pager()) Pager->SetColorTones(Tones);
  F.Invalidate();
  if (F.Active()) F.BringToFront();
}

void TRibbonFormBehaviourImpl::Loaded(TVadToolBarForm& F) {
  if (F.FDoSetMetro && WM_TBSETMETRO) PostMessage(F.Handle(), WM_TBSETMETRO, 1, 0);
}

// The registered tone messages a ribbon window without tones takes.
void TRibbonFormBehaviourImpl::ToneMessage(TVadToolBarForm& F, const TMessage& M) {
  if (!F.SubclassAsRibbon() || F.FItones || M.Msg == 0) return;
  if (M.Msg != WM_TBSETMETRO && M.Msg != WM_TBSETOFFICE2013) return;
  F.FDoSetMetro = false;
  F.SetColorTones(M.Msg == WM_TBSETMETRO ? MetroTones() : Office2013Tones());
}

// After the messages that can change the stacking order or the look.
void TRibbonFormBehaviourImpl::ToneAfterMessage(TVadToolBarForm& F, const TMessage& M) {
  switch (M.Msg) {
    case WM_ACTIVATE:
    case WM_SIZE:
      if (F.FItones) F.Invalidate();
      F.UpdateShadowOrder();
      break;
    case WM_WINDOWPOSCHANGED:
    case WM_NCACTIVATE: F.UpdateShadowOrder(); break;
    default: break;
  }
}

void WireRibbonFormTones(TVadToolBarPager& P) {
  auto Form = [&P] { return dynamic_cast<TVadToolBarForm*>(P.Parent()); };
  P.TonesLinks.FormApplyingFlatLook = [Form] { return Form() && Form()->ApplyingFlatLook(); };
  P.TonesLinks.FormTones = [Form](const TColorTones& Tones, const TAppColor* App) {
    if (TVadToolBarForm* F = Form()) F->TakePagerTones(Tones, App);
  };
  P.TonesLinks.FormLeaveTones = [Form] {
    if (TVadToolBarForm* F = Form()) F->LeaveTones();
  };
}

void TVadToolBarForm::TakePagerTones(const TColorTones& Tones, const TAppColor* App) {
  SetColorTones(Tones);
  FBorderWidth = 2;
  if (!App) return;
  SetThickBorder(false);
  FBorderClr = App->AppButtonColor();
  FOffice2013 = true;
  Invalidate();
}

void TVadToolBarForm::EnterTones() {
  if (FItones) return;
  FOldAeroVista = FIsAeroVista;
  FIsAeroVista = false;
  FItones = true;
  FOldBorderWidth = BorderWidth();
  SetBorderWidth(0);
  FOldBorderStyle = BorderStyle();
  const bool HadWindow = HandleAllocated();
  // Re-creates the window, whose creation parameters add the shadow and the maximize box.
  SetBorderStyle(bsNone);
  if (!HadWindow) return;
  ChangeClassShadow(Handle(), true);
  SetWindowLongPtr(Handle(), GWL_STYLE, GetWindowLongPtr(Handle(), GWL_STYLE) | WS_MAXIMIZEBOX);
}

void TVadToolBarForm::LeaveTones() {
  if (!FItones) return;
  FItones = false;
  FIsAeroVista = FOldAeroVista;
  SetBorderWidth(FOldBorderWidth);
  const bool HadWindow = HandleAllocated();
  SetBorderStyle(FOldBorderStyle);
  if (!HadWindow) return;
  ChangeClassShadow(Handle(), false);
  Realign();
  Invalidate();
  PostMessage(Handle(), WM_ACTIVATE, 0, 0);
  PostMessage(Handle(), WM_ACTIVATE, 1, 1);
}

void TVadToolBarForm::UpdateShadowOrder() {
  if (!FItones || !HandleAllocated() || !IsWindowVisible(Handle())) return;
  if (!(GetClassLongPtr(Handle(), GCL_STYLE) & CS_DROPSHADOW)) return;
  // Found once; a shadow window destroyed since is looked up again.
  if (!FSysShadowHandle || !IsWindow(FSysShadowHandle)) FSysShadowHandle = FindSystemShadow(Handle());
  if (FSysShadowHandle)
    SetWindowPos(FSysShadowHandle, Handle(), 0, 0, 0, 0, SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace vad_toolbar
