/*
 * Paints the framed panel and runs the borderless form around it, with helpers that measure
 * captions and place popups on the screen. Loss of activation travels from WndProc through
 * WMActivate to the hide timer; HideTimerTick then hides the form and fires OnDeActivateHide.
 * While FPanel is null, SetWindowSize and a gain of activation do nothing, so a derived form has
 * to call SetPanel first.
 */
#include "toolbars/popup/VadPopupForm.h"

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemParameters.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/hosts/VadAbstractToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

TPopupPanelBase::TPopupPanelBase(TComponent* owner, int margin)
    : TCustomPanel(owner), FOwner(owner), FMarginX(margin), FMarginY(margin) {
  SetBevelOuter(bvNone);
  SetBevelWidth(1);
  SetColor(TColor(0xF7F8F9));
  SetShowCaption(false);
}

void TPopupPanelBase::Paint() {
  TCustomPanel::Paint();
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  if (FColorTo != clNone) DrawGradient(c, Color(), FColorTo, 40, Rect(0, 0, w, h), FGradientDirection == gdHorizontal);
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(FWindowBorderColor);
  c->MoveTo(0, 0);
  c->LineTo(0, h);
  c->MoveTo(0, 0);
  c->LineTo(w - 1, 0);
  c->MoveTo(0, h - 1);
  c->LineTo(w - 1, h - 1);
  // LineTo leaves out its end point, so the right edge runs from h to -1 to cover rows h - 1 up to
  // 0, including the two corners the top and bottom lines leave open.
  c->MoveTo(w - 1, h);
  c->LineTo(w - 1, -1);
}

TPopupPanelForm::TPopupPanelForm(TComponent* owner) : TCustomForm(owner), FOwner(owner), FHideTimer(new TTimer(this)) {
  FHideTimer->SetEnabled(false);
  FHideTimer->SetInterval(1);
  // The hide runs from a later timer message, not inside the WM_ACTIVATE that asked for it.
  FHideTimer->OnTimer = [this](TPersistent*) { HideTimerTick(); };
}

void TPopupPanelForm::SetUpAsPopup(int width, int height) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetVisible(false);
  SetBounds(Left(), Top(), width, height);
  SetAutoScroll(false);
}

void TPopupPanelForm::SetWindowSize() {
  if (FPanel) SetBounds(Left(), Top(), FPanel->Width(), FPanel->GetPanelHeight());
}

// OnHide may free this window, its owner or the form, its own timer included.
void TPopupPanelForm::HideTimerTick() {
  const TGuard<TPopupPanelForm> self(this);
  HideWindow();
  if (!self) return;
  // Stopped after the hide, so a restart caused by a deactivation during HideWindow is cancelled
  // too.
  FHideTimer->SetEnabled(false);
  Fire(OnDeActivateHide, this);
}

void TPopupPanelForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ACTIVATE: WMActivate(LOWORD(message.WParam) != WA_INACTIVE); return;
    case WM_NCHITTEST: {
      // GET_X_LPARAM keeps the sign of points left of the primary monitor. A 200 by 100 form
      // reports its sizing corner for X 191 to 199 and Y 91 to 99.
      const TPoint p = ScreenToClient(TPoint(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)));
      message.Result = p.X > Width() - 10 && p.Y > Height() - 10 ? HTBOTTOMRIGHT : HTNOWHERE;
      return;
    }
    default: TCustomForm::WndProc(message);
  }
}

// The form whose caption stays active: the toolbar's, else the owner's.
HWND TPopupPanelForm::CaptionWindow() const {
  const TControl* anchor = FVadToolBar ? FVadToolBar : dynamic_cast<const TControl*>(FOwner);
  TCustomForm* form = anchor ? GetParentForm(anchor) : nullptr;
  return form && form != this && form->HandleAllocated() ? form->Handle() : nullptr;
}

void TPopupPanelForm::WMActivate(bool active) {
  if (!active) {
    // FHideOnDeActivate is off while a sub-menu window is open, since showing that window
    // deactivates this one.
    if (Visible() && FHideOnDeActivate) FHideTimer->SetEnabled(true);
    return;
  }
  if (!FPanel) return;
  // The window system's focus, not the forms': the owning form must not take the activation back.
  if (!Visible()) {
    if (FVadToolBar && FVadToolBar->HandleAllocated()) ::SetFocus(FVadToolBar->Handle());
    return;
  }
  if (FPanel->HandleAllocated()) ::SetFocus(FPanel->Handle());
  // Activation of the popup greys the owning form's title bar; this has it drawn as active again.
  if (HWND caption = CaptionWindow()) SendMessage(caption, WM_NCACTIVATE, 1, 0);
}

void DrawCaption(TCanvas& canvas, const String& text, TRect r, UINT flags) {
  RECT area{r.Left, r.Top, r.Right, r.Bottom};
  DrawText(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &area, flags);
}

int CaptionWidth(TFont* font, const String& text) {
  // A window's canvas draws only while painting; a bitmap's measures at any time.
  TBitmap measure(1, 1);
  measure.Canvas()->SetFont(font);
  // DT_CALCRECT draws nothing and moves the right edge to the end of the text, so 1000 is no limit
  // for a single line.
  RECT area{0, 0, 1000, 100};
  DrawText(measure.Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &area, DT_CALCRECT | DT_SINGLELINE);
  return area.right - area.left;
}

TRect PopupWorkArea() {
  RECT r{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return Rect(r.left, r.top, r.right, r.bottom);
}

TRect NearestMonitorBounds(TPoint p) {
  TRect best = Rect(0, 0, Screen->Width(), Screen->Height());
  long bestDistance = -1;
  for (int i = 0; i < Screen->MonitorCount(); ++i) {
    const TRect b = Screen->Monitors(i)->BoundsRect();
    // Right and bottom are exclusive: for a monitor spanning 0 to 1920, X 1919 gives 0 and X 1920
    // gives 1.
    const long dx = p.X < b.Left ? b.Left - p.X : p.X >= b.Right ? p.X - b.Right + 1 : 0;
    const long dy = p.Y < b.Top ? b.Top - p.Y : p.Y >= b.Bottom ? p.Y - b.Bottom + 1 : 0;
    const long distance = dx * dx + dy * dy;
    if (bestDistance < 0 || distance < bestDistance) {
      best = b;
      bestDistance = distance;
    }
  }
  return best;
}

TPoint PlacePopupBeside(TPoint at, int anchorLeft, int width, int height) {
  const TRect area = PopupWorkArea();
  // With a work area ending at 1040, a popup 100 high opened at 1000 moves to 938 and ends at
  // 1038.
  if (at.Y + height + 2 > area.Bottom) at.Y = area.Bottom - height - 2;
  if (at.X + width > area.Right) at.X = anchorLeft - width;
  return at;
}

}  // namespace vad_toolbar

using vad_toolbar::TPopupPanelBase;
using vad_toolbar::TPopupPanelForm;

KES_PUBLISHED_CPP(TPopupPanelBase) {}
KES_PUBLISHED_CPP(TPopupPanelForm) {}
