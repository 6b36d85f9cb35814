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
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/form/VadToolBarFormFrame.h"

namespace vad_toolbar {

namespace {

constexpr LONG_PTR WS_MAXIMIZEBOX = 0x00010000;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// Set for the duration of a tone setting, so a setter reached from inside it does nothing.
class TSettingGuard {
 public:
  explicit TSettingGuard(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TSettingGuard() { FFlag = false; }
  TSettingGuard(const TSettingGuard&) = delete;
  TSettingGuard& operator=(const TSettingGuard&) = delete;

 private:
  bool& FFlag;
};

void ChangeClassShadow(HWND window, bool on) {
  const LONG_PTR style = GetClassLongPtr(window, GCL_STYLE);
  SetClassLongPtr(window, GCL_STYLE, on ? style | CS_DROPSHADOW : style & ~static_cast<LONG_PTR>(CS_DROPSHADOW));
}

// The visible "SysShadow" window of this thread at the form's top-left corner, `nullptr` without one.
HWND FindSystemShadow(HWND form) {
  RECT place{};
  GetWindowRect(form, &place);
  for (HWND w = GetWindow(form, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == form || GetWindowThreadProcessId(w, nullptr) != GetCurrentThreadId() || !IsWindowVisible(w)) continue;
    RECT r{};
    GetWindowRect(w, &r);
    if (GetClassName(w) == u"SysShadow" && r.left == place.left && r.top == place.top) return w;
  }
  return nullptr;
}

}  // namespace

void TRibbonFormFrame::Created(TVadToolBarForm& f) {
  if (!IsColorTonesEmpty(MetroTones()) && !f.FOffice2013) f.SetColorTones(MetroTones());
}

void TRibbonFormFrame::SetColorTones(TVadToolBarForm& f, const TColorTones& tones) {
  if (f.FItonesBeingSet) return;
  TSettingGuard guard(f.FItonesBeingSet);
  f.FOffice2013 = false;
  MetroTones() = tones;
  f.FBorderClr = tones.Selected.BrushColor;
  f.SetSizeGripColor(tones.Selected.BrushColor);
  if (f.ComponentState().Contains(csLoading) || f.FDoSetMetro) {
    f.FDoSetMetro = true;
    return;
  }
  f.EnterTones();
  if (TVadToolBarPager* pager = f.Pager()) pager->SetColorTones(tones);
  f.Invalidate();
  if (f.Active()) f.BringToFront();
}

void TRibbonFormFrame::Loaded(TVadToolBarForm& f) {
  if (f.FDoSetMetro && WM_TBSETMETRO) PostMessage(f.Handle(), WM_TBSETMETRO, 1, 0);
}

// The registered tone messages a ribbon window without tones takes.
void TRibbonFormFrame::ToneMessage(TVadToolBarForm& f, const TMessage& m) {
  if (!f.SubclassAsRibbon() || f.FItones || m.Msg == 0) return;
  if (m.Msg != WM_TBSETMETRO && m.Msg != WM_TBSETOFFICE2013) return;
  f.FDoSetMetro = false;
  f.SetColorTones(m.Msg == WM_TBSETMETRO ? MetroTones() : Office2013Tones());
}

// After the messages that can change the stacking order or the look.
void TRibbonFormFrame::ToneAfterMessage(TVadToolBarForm& f, const TMessage& m) {
  switch (m.Msg) {
    case WM_ACTIVATE:
    case WM_SIZE:
      if (f.FItones) f.Invalidate();
      f.UpdateShadowOrder();
      break;
    case WM_WINDOWPOSCHANGED:
    case WM_NCACTIVATE: f.UpdateShadowOrder(); break;
    default: break;
  }
}

void TVadToolBarForm::TakePagerTones(const TColorTones& tones, const TAppColor* app) {
  SetColorTones(tones);
  FBorderWidth = 2;
  if (!app) return;
  SetThickBorder(false);
  FBorderClr = app->AppButtonColor();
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
  const bool hadWindow = HandleAllocated();
  // Re-creates the window, whose creation parameters add the shadow and the maximize box.
  SetBorderStyle(bsNone);
  if (!hadWindow) return;
  ChangeClassShadow(Handle(), true);
  SetWindowLongPtr(Handle(), GWL_STYLE, GetWindowLongPtr(Handle(), GWL_STYLE) | WS_MAXIMIZEBOX);
}

void TVadToolBarForm::LeaveTones() {
  if (!FItones) return;
  FItones = false;
  FIsAeroVista = FOldAeroVista;
  SetBorderWidth(FOldBorderWidth);
  const bool hadWindow = HandleAllocated();
  SetBorderStyle(FOldBorderStyle);
  if (!hadWindow) return;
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
