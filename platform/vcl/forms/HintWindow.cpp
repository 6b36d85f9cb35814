/*
 * Measures, shows and paints a popup holding a hint. CalcHintRect gives the size, ActivateHint
 * takes a placed rectangle and stores the text as the caption, and Paint draws that caption.
 * Measuring and painting share the font and the text flags, so that lines break alike.
 */
#include "platform/vcl/forms/HintWindow.h"

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"

namespace {

constexpr UINT kHintTextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kHintPadding = 2;

}  // namespace

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetParentColor(false);
  SetColor(Application ? Application->HintColor() : clInfoBk);
  if (Screen) Font()->Assign(*Screen->HintFont());
  FVisible = false;
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Replaces the inherited style instead of adding to it, so no child style remains and the window
  // is placed in screen coordinates.
  params.Style = WS_POPUP;
  params.ExStyle |= WS_EX_TOOLWINDOW;
  params.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(int maxWidth, const String& hint, void*) {
  RECT area{0, 0, maxWidth, 0};
  // The screen's context serves here, as the hint window may not have a handle yet.
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, AsObject(Font()->Handle()));
  DrawText(dc, hint.c_str(), static_cast<int>(hint.size()), &area, kHintTextFlags | DT_CALCRECT);
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  // Text measured as 100 by 13 gives 108 by 19; Paint's margins leave it 102 by 15, a little more
  // than it needs.
  return Rect(0, 0, area.right + 2 * kHintPadding + 4, area.bottom + 2 * kHintPadding + 2);
}

void THintWindow::ActivateHint(TRect rect, const String& hint) {
  SetCaption(hint);
  SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  HandleNeeded();
  // Shown on top without taking the activation from the window the user works in.
  SetWindowPos(FHandle, nullptr, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FShowingHint = true;
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  FShowingHint = false;
  DestroyHandle();
}

void THintWindow::Paint() {
  HDC dc = Canvas()->Handle();
  RECT frame = ClientRect();
  HBRUSH border = CreateSolidBrush(ColorToRGB(clInfoText));
  FrameRect(dc, &frame, border);
  DeleteObject(AsObject(border));
  RECT text{frame.left + kHintPadding + 2, frame.top + kHintPadding, frame.right - kHintPadding,
            frame.bottom - kHintPadding};
  HGDIOBJ oldFont = SelectObject(dc, AsObject(Font()->Handle()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  String caption = Caption();
  DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &text, kHintTextFlags);
  SelectObject(dc, oldFont);
}

KES_PUBLISHED_CPP(THintWindow) {}
