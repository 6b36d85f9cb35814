// A form's MDI side: the frame's members that ask its client window, and the
// child's own frame (caption, buttons, edges) painted and hit-tested by the child.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/FormsMDI.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/Environment.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr const char16_t* kNoMDIForm = u"Cannot create form. No MDI forms are currently active";

int FrameX() { return GetSystemMetrics(SM_CXFRAME); }
int FrameY() { return GetSystemMetrics(SM_CYFRAME); }

// In the child's own window coordinates, because the child draws its caption inside its window.
TRect CaptionRect(const TCustomForm& child) {
  return Rect(FrameX(), FrameY(), child.Width() - FrameX(), FrameY() + GetSystemMetrics(SM_CYCAPTION));
}

// The caption buttons counted from the right: close, maximise or restore, minimise.
TRect CaptionButton(const TCustomForm& child, int fromRight) {
  const TRect caption = CaptionRect(child);
  const int height = caption.Height() - 4, width = height + 2;
  // With a caption 19 high a button is 17 wide and 15 high, and each step goes 19 to the left:
  // button 0 spans Right - 19 to Right - 2, button 1 Right - 38 to Right - 21.
  const int right = caption.Right - 2 - fromRight * (width + 2);
  return Rect(right - width, caption.Top + 2, right, caption.Top + 2 + height);
}

// The buttons are tested first because they lie inside the caption, which would otherwise answer
// for them. The array follows the count from the right that CaptionButton takes.
LRESULT ChildHitTest(const TCustomForm& child, POINT point) {
  const LRESULT buttons[] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON};
  for (int i = 0; i < 3; ++i)
    if (PtInRect(CaptionButton(child, i), Point(point.x, point.y))) return buttons[i];
  if (PtInRect(CaptionRect(child), Point(point.x, point.y))) return HTCAPTION;
  // Only a sizeable child in its normal state has edges to drag; otherwise they count as client
  // area.
  if (child.WindowState() != wsNormal || child.BorderStyle() != bsSizeable) return HTCLIENT;
  const bool left = point.x < FrameX(), right = point.x >= child.Width() - FrameX();
  const bool top = point.y < FrameY(), bottom = point.y >= child.Height() - FrameY();
  if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  return left ? HTLEFT : right ? HTRIGHT : HTCLIENT;
}

// Zero means that no button was hit. A minimised child gets SC_RESTORE from the maximise button,
// as a maximised one does.
WPARAM ButtonCommand(const TCustomForm& child, WPARAM hit) {
  if (hit == static_cast<WPARAM>(HTCLOSE)) return SC_CLOSE;
  if (hit == static_cast<WPARAM>(HTMINBUTTON)) return SC_MINIMIZE;
  if (hit == static_cast<WPARAM>(HTMAXBUTTON)) return child.WindowState() == wsNormal ? SC_MAXIMIZE : SC_RESTORE;
  return 0;
}

// A double click on the caption maximises a child or restores it, as the caption's button would.
WPARAM CaptionDoubleClickCommand(const TCustomForm& child) {
  // Tested before the border icons, so a minimised child without a maximise button can still be
  // restored.
  if (child.WindowState() == wsMinimized) return SC_RESTORE;
  if (!child.BorderIcons().Contains(biMaximize)) return 0;
  return child.WindowState() == wsNormal ? SC_MAXIMIZE : SC_RESTORE;
}

// Whether the child outlived the activation.
bool ActivatedBy(TMDIFrame& frame, TCustomForm& child) {
  TGuard<TCustomForm> alive(&child);
  // Activate returns at once for a child that is already active, so true says that the child still
  // exists, not that anything changed.
  frame.Activate(&child);
  return static_cast<bool>(alive);
}

}  // namespace

TRect MDIChildClientRect(const TCustomForm& child) {
  const TRect caption = CaptionRect(child);
  // The limits keep the rectangle from turning inside out in a tiny child: with edges of 4 and a
  // width of 6, the right side is max(4, 2) = 4.
  return Rect(FrameX(), caption.Bottom, std::max<int>(FrameX(), child.Width() - FrameX()),
              std::max<int>(caption.Bottom, child.Height() - FrameY()));
}

HWND TCustomForm::ClientHandle() const { return FMDI ? FMDI->Client().Handle() : nullptr; }

TCustomForm* TCustomForm::ActiveMDIChild() const {
  if (!FMDI) return nullptr;
  // The question goes through the client window's procedure; TMDIFrame::Handle answers with the
  // active child's handle or 0, and FormOf turns that back into a form, or null if no child has
  // it.
  return FMDI->FormOf(reinterpret_cast<HWND>(SendMessage(ClientHandle(), WM_MDIGETACTIVE, 0, 0)));
}

int TCustomForm::MDIChildCount() const { return FMDI ? static_cast<int>(FMDI->Shown(true).size()) : 0; }

// Index 0 is the front child and hidden children are left out. Activating or hiding a child shifts
// the indexes, so don't keep one across such a call.
TCustomForm* TCustomForm::MDIChildren(int index) const {
  const std::vector<TCustomForm*> shown = FMDI ? FMDI->Shown(true) : std::vector<TCustomForm*>{};
  if (index < 0 || static_cast<size_t>(index) >= shown.size())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return shown[static_cast<size_t>(index)];
}

void TCustomForm::SetWindowMenu(TMenuItem* value) {
  if (value == FWindowMenu) return;
  // Must run while FWindowMenu is still the old menu: ClearMenu looks the listed items up there,
  // and after the assignment it would leave them behind in the old one.
  if (FMDI) FMDI->ClearMenu();
  if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
  FWindowMenu = value;
  if (FWindowMenu) FWindowMenu->FreeNotification(this);
  if (FMDI) FMDI->RefreshMenu();
}

void TCustomForm::Cascade() {
  if (FMDI) SendMessage(ClientHandle(), WM_MDICASCADE, 0, 0);
}

void TCustomForm::Tile() {
  if (FMDI)
    SendMessage(ClientHandle(), WM_MDITILE, FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::ArrangeIcons() {
  if (FMDI) SendMessage(ClientHandle(), WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next() {
  // A zero window makes TMDIFrame::Next start from the active child.
  if (FMDI) SendMessage(ClientHandle(), WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
  if (FMDI) SendMessage(ClientHandle(), WM_MDINEXT, 0, 1);
}

// A child's window sits in the main form's client window; the main form must be an MDI form.
void TCustomForm::MDICreateParams(TCreateParams& params) {
  TCustomForm* frame = Application ? Application->MainForm() : nullptr;
  if (!frame || !frame->FMDI) throw EInvalidOperation(kNoMDIForm);
  params.Style |= WS_CHILD;
  params.ExStyle |= WS_EX_MDICHILD;
  params.WndParent = frame->ClientHandle();
  // A child whose handle is made again is already in the frame's lists, and Add does not check for
  // duplicates.
  if (FMDIFrameForm == frame) return;
  FMDIFrameForm = frame;
  frame->FMDI->Add(*this);
}

void TCustomForm::MDIDestroying() {
  // The form leaves its own frame while the link to it still stands, as Remove may activate the
  // next child. A frame destroyed earlier has already set the link to null.
  if (FMDIFrameForm && FMDIFrameForm->FMDI) FMDIFrameForm->FMDI->Remove(*this);
  FMDIFrameForm = nullptr;
  FMDI.reset();
}

// A shown child takes the next cascade place (default positions), then becomes the active one.
// OnShow, OnHide and OnActivate may free the child: the frame goes on without it.
void TCustomForm::MDIShow() {
  // Needs the link that MDICreateParams sets. The reference is good only as long as the frame form
  // lives, hence the checks of frameForm before each later use.
  TMDIFrame& frame = *FMDIFrameForm->FMDI;
  if (!FShowing) {
    MDIHide(frame);
    return;
  }
  // The handlers the showing, the state and the activation fire may free the frame too.
  TGuard<TCustomForm> self(this);
  TGuard<TCustomForm> frameForm(FMDIFrameForm);
  FFormState.Include(fsShowing);
  DoShow();
  if (!self || !frameForm) return;
  FFormState.Exclude(fsShowing);
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + FrameY();
    // The places repeat after eight: with a step of 23 and nine shown children, 9 % 8 = 1 puts the
    // child at (23, 23).
    const int place = static_cast<int>(frame.Shown(true).size()) % 8;
    SetBounds(place * step, place * step, FWidth, FHeight);
  }
  // Chosen before the activation below, which leads to SetWindowFocus in MDIActivated.
  if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
  ShowWindow(FHandle, SW_SHOWNORMAL);
  // SetState does nothing when the state is unchanged, so a form already marked maximised would
  // never be placed. Starting from wsNormal also makes it save the present bounds for a later
  // restore.
  const TWindowState state = FWindowState;
  FWindowState = wsNormal;
  frame.SetState(*this, state);
  if (self && frameForm) frame.Activate(this);
  if (frameForm) frame.RefreshMenu();
}

void TCustomForm::MDIHide(TMDIFrame& frame) {
  TGuard<TCustomForm> self(this);
  TGuard<TCustomForm> frameForm(FMDIFrameForm);
  DoHide();
  if (!self || !frameForm) return;
  ShowWindow(FHandle, SW_HIDE);
  if (frame.Active() == this) {
    // With no active child recorded, Activate treats the next one as having no predecessor: it
    // sends the hidden child no message and takes over no maximised state from it.
    frame.ClearActive();
    const std::vector<TCustomForm*> shown = frame.Shown(true);
    if (!shown.empty()) frame.Activate(shown.front());
  }
  if (frameForm) frame.RefreshMenu();
}

// OnActivate and OnDeactivate may free the child.
void TCustomForm::MDIActivated(bool active) {
  // A repeated message does not run the handlers again. FActive changes before they run, so they
  // see the new state.
  if (active != FActive) {
    TGuard<TCustomForm> self(this);
    FActive = active;
    if (active) Activate();
    else Deactivate();
    if (!self) return;
    if (active) SetWindowFocus();
    if (!self) return;
  }
  Invalidate();
}

bool TCustomForm::MDIChildDispatch(TMessage& message) {
  TMDIFrame& frame = *FMDIFrameForm->FMDI;
  switch (message.Msg) {
    // Both children receive the same pair of handles; the new one is in LParam, so the comparison
    // tells each whether it gained or lost the activation.
    case WM_MDIACTIVATE: MDIActivated(reinterpret_cast<HWND>(message.LParam) == FHandle); return true;
    case WM_NCHITTEST: {
      // The signed macros keep negative screen coordinates, which occur on a monitor to the left
      // of or above the primary one.
      POINT point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
      ::ScreenToClient(FHandle, point);
      message.Result = ChildHitTest(*this, point);
      return true;
    }
    case WM_NCLBUTTONDOWN:
      // A child its activation freed takes no more of the click.
      if (!ActivatedBy(frame, *this)) return true;
      if (const WPARAM command = ButtonCommand(*this, message.WParam)) {
        // The command may free the child, so nothing of it is touched afterwards.
        SendMessage(FHandle, WM_SYSCOMMAND, command, 0);
        return true;
      }
      // True ends the message here, so a maximised child is not moved by its caption; otherwise
      // the default handling goes on.
      return FWindowState == wsMaximized;
    case WM_NCLBUTTONDBLCLK:
      if (message.WParam != static_cast<WPARAM>(HTCAPTION)) return false;
      if (const WPARAM command = CaptionDoubleClickCommand(*this)) SendMessage(FHandle, WM_SYSCOMMAND, command, 0);
      return true;
    case WM_LBUTTONDOWN:
    // A surviving child returns false, so the click still reaches the usual handling.
    case WM_RBUTTONDOWN: return !ActivatedBy(frame, *this);
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off: 0xF042
      // counts as 0xF040.
      if ((message.WParam & 0xFFF0) != SC_NEXTWINDOW && (message.WParam & 0xFFF0) != SC_PREVWINDOW) return false;
      frame.Next(this, (message.WParam & 0xFFF0) == SC_PREVWINDOW);
      return true;
    // The caption is shown both in the window menu and in the painted frame. False lets the usual
    // handling follow.
    case CM_TEXTCHANGED:
      frame.RefreshMenu();
      Invalidate();
      return false;
    default: return false;
  }
}

// The edges, the caption in the active or inactive colours, the icon and the three buttons.
void TCustomForm::PaintMDIFrame() {
  TCanvas& canvas = *FCanvas;
  RECT whole = Rect(0, 0, FWidth, FHeight);
  DrawEdge(canvas.Handle(), &whole, EDGE_RAISED, BF_RECT);
  const TRect caption = CaptionRect(*this);
  canvas.Brush()->SetColor(FActive ? clActiveCaption : clInactiveCaption);
  canvas.FillRect(caption);
  const int iconSize = GetSystemMetrics(SM_CXSMICON);
  if (HICON icon = reinterpret_cast<HICON>(SendMessage(FHandle, WM_GETICON, ICON_SMALL2, 0)))
    DrawIconEx(canvas.Handle(), caption.Left + 2, caption.Top + (caption.Height() - iconSize) / 2, icon, iconSize,
               iconSize, 0, nullptr, DI_NORMAL);
  canvas.Font()->SetStyle(TFontStyles{fsBold});
  canvas.Font()->SetColor(FActive ? clCaptionText : clInactiveCaptionText);
  // A clear brush lets the caption colour show behind the text; the brush and font styles are set
  // back afterwards for later drawing on this canvas.
  canvas.Brush()->SetStyle(bsClear);
  const String text = Caption();
  canvas.TextOut(caption.Left + iconSize + 6, caption.Top + (caption.Height() - canvas.TextHeight(text)) / 2, text);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Font()->SetStyle(TFontStyles{});
  // In the order of CaptionButton, and the same choice of maximise or restore as in ButtonCommand,
  // so that picture and action agree.
  const UINT kinds[] = {DFCS_CAPTIONCLOSE, FWindowState == wsNormal ? DFCS_CAPTIONMAX : DFCS_CAPTIONRESTORE,
                        DFCS_CAPTIONMIN};
  for (int i = 0; i < 3; ++i) {
    RECT button = CaptionButton(*this, i);
    DrawFrameControl(canvas.Handle(), &button, DFC_CAPTION, kinds[i]);
  }
}
