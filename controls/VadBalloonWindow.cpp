#include "controls/VadBalloonWindow.h"

#include <algorithm>

#include "controls/QvSysUtils.h"
#include "controls/VadBalloonHint.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/win/Environment.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kTextFlags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
// The virtual screen's origin; the environment profile answers 0 for a single monitor.
constexpr int kMetricVirtualScreenLeft = 76;
constexpr int kMetricVirtualScreenTop = 77;
constexpr int kCornerEllipse = 11;

void Offset(TRect& R, int dx, int dy) {
  R.Left += dx, R.Right += dx;
  R.Top += dy, R.Bottom += dy;
}

TRect UnionOf(const TRect& A, const TRect& B) {
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

bool IsDown(TQvBalloonPosition Position) { return Position == bpLeftDown || Position == bpRightDown; }
bool IsLeft(TQvBalloonPosition Position) { return Position == bpLeftDown || Position == bpLeftUp; }

TRect WorkArea() {
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return TRect(area);
}

bool Styled() { return StyleServices().Enabled; }

bool CommonControls6() { return Environment().CommonControlsMajor >= 6; }

int WidestLine(TCanvas& ACanvas, const String& Text) {
  int widest = 0;
  size_t start = 0;
  while (start <= Text.size()) {
    size_t end = Text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = Text.size();
    widest = std::max(widest, ACanvas.TextWidth(Text.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

}  // namespace

bool IsWinXPUp() { return Environment().PlatformId == VER_PLATFORM_WIN32_NT && QvCheckWin32Version(5, 1); }
bool IsWinVistaUp() { return Environment().PlatformId == VER_PLATFORM_WIN32_NT && QvCheckWin32Version(6, 0); }
bool IsWin7Up() { return Environment().PlatformId == VER_PLATFORM_WIN32_NT && QvCheckWin32Version(6, 1); }
bool IsModernBalloon() { return IsWinVistaUp() && CommonControls6(); }

bool IsMultiLine(const String& Text) {
  for (size_t i = 0; i < Text.size(); ++i) {
    if (!IsLineBreak(Text[i])) continue;
    const size_t next = Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n' ? i + 2 : i + 1;
    return next < Text.size();
  }
  return false;
}

// ---- layout ----

TQvBalloonWindow::TQvBalloonWindow(TComponent* AOwner)
    : THintWindow(AOwner), FMessageFont(std::make_unique<TFont>()), FHeaderFont(std::make_unique<TFont>()) {
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
}

HFONT TQvBalloonWindow::MessageFont() {
  if (Screen) FMessageFont->Assign(*Screen->HintFont());
  FMessageFont->SetStyle(FMessageFont->Style() - TFontStyles{fsBold});
  return FMessageFont->Handle();
}

HFONT TQvBalloonWindow::HeaderFont() {
  if (Screen) FHeaderFont->Assign(*Screen->HintFont());
  FHeaderFont->SetStyle(FHeaderFont->Style() + TFontStyles{fsBold});
  return FHeaderFont->Handle();
}

void TQvBalloonWindow::Measure(HFONT Font, const String& Text, int MaxWidth, int& W, int& H) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AsObject(Font));
  RECT box{0, 0, MaxWidth, 0};
  DrawText(dc, Text.c_str(), int(Text.size()), &box, TextFlags() | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  W = box.right - box.left;
  H = box.bottom - box.top;
}

void TQvBalloonWindow::MeasureHeader(int MaxWidth, int& W, int& H) {
  W = H = 0;
  if (FShowHeader) Measure(HeaderFont(), FHeader, MaxWidth, W, H);
}

void TQvBalloonWindow::MeasureMessage(int MaxWidth, int& W, int& H) {
  W = H = 0;
  if (!FMsg.empty()) Measure(MessageFont(), FMsg, MaxWidth, W, H);
}

// Application hints take what the main balloon component says.
void TQvBalloonWindow::InitData(void*) {
  TGlobalCtrl& global = GlobalCtrl();
  TQvBalloonHint& main = *global.MainCtrl();
  const TQvIconKind icon = main.DefaultIcon();
  FShowIcon = main.ApplicationHintOptions().Contains(ahShowIconInHint) && icon != ikNone &&
              !(icon == ikCustom && main.DefaultImageIndex() < 0);
  FShowHeader = main.ApplicationHintOptions().Contains(ahShowHeaderInHint) && !main.DefaultHeader().empty();
  FHeader = main.DefaultHeader();
  FCurrentPosition = main.DefaultBalloonPosition();
  FImageSize = global.HintImageSize();
  FSwitchHeight = GetSystemMetrics(SM_CYCURSOR);
  FShowCloseBtn = false;
}

TRect TQvBalloonWindow::CalcHintRect(int MaxWidth, const String& AHint, void* AData) {
  return CalcHintRectW(MaxWidth, AHint, AData);
}

TRect TQvBalloonWindow::CalcHintRectUTF8(int MaxWidth, const std::string& AUTF8Hint, void* AData) {
  return CalcHintRectW(MaxWidth, Utf8ToString(AUTF8Hint), AData);
}

TRect TQvBalloonWindow::CalcHintRectW(int MaxWidth, const String& AHint, void* AData) {
  const bool modern = IsModernBalloon();
  FUseRegion = false;
  InitData(AData);
  FMsg = AHint;
  FIsMultiLineMsg = IsMultiLine(FMsg);
  FIconPos = FShowIcon ? TPoint{12, modern ? 12 : 9} : TPoint{0, 0};
  int w = 0, h = 0;
  MeasureHeader(MaxWidth, w, h);
  FHeaderRect = TRect{0, 0, w, h};
  if (!FHeaderRect.IsEmpty()) Offset(FHeaderRect, 12, modern ? 9 : 10);
  MeasureMessage(MaxWidth, w, h);
  FMsgRect = TRect{0, 0, w, h};
  if (!FMsgRect.IsEmpty()) {
    const int iconBottom = FIconPos.Y + FImageSize.Y;
    int down;
    if (IsWinVistaUp() && Styled()) down = std::max<int>(9, FHeaderRect.Bottom);
    else if (IsWinVistaUp() && CommonControls6()) down = FHeaderRect.Bottom + 3;
    else if (IsWinVistaUp()) down = std::max<int>(FShowIcon ? iconBottom + 6 : 9, FHeaderRect.Bottom + 5);
    else down = std::max<int>(FShowIcon ? iconBottom + 5 : 9, FHeaderRect.Bottom + 4);
    Offset(FMsgRect, 12, down);
  }
  if (FShowIcon) {
    Offset(FHeaderRect, FImageSize.X + (modern ? 5 : 8), 0);
    if (modern) Offset(FMsgRect, FImageSize.X + 5, 0);
  }
  // Unstyled: the stem grows with a header, and more with a multi-line message.
  const int k = !FShowHeader ? 0 : FIsMultiLineMsg ? 2 : 1;
  FTipWidth = FTipHeight = k == 0 ? 12 : k == 1 ? 19 : 21;
  FTipDelta = 16;
  FStemRect = TRect{0, 0, FTipWidth, FTipHeight};
  FCloseBtnRect = TRect{};
  if (FShowCloseBtn) {
    const int bw = GetSystemMetrics(SM_CXSMICON), bh = GetSystemMetrics(SM_CYSMICON);
    FCloseBtnRect = TRect{0, 0, bw, bh};
    FHeaderRect.Right += bw;
    FMsgRect.Right += bw;
  }
  const int a = modern ? 10 : 11;
  FRoundRect = TRect{0, 0, std::max(FMsgRect.Right, FHeaderRect.Right) + a + 3,
                     std::max(FMsgRect.Bottom, FHeaderRect.Bottom) + a};
  Offset(FStemRect, FTipDelta, FRoundRect.Bottom - 1);
  TRect result = UnionOf(FRoundRect, FStemRect);
  const TPoint offset = StemOffset(FCurrentPosition, result.Width(), result.Height());
  Offset(result, offset.X, offset.Y);
  Offset(FCloseBtnRect, FRoundRect.Right - FCloseBtnRect.Width() - 6, 6);
  FLaidRoundRect = FRoundRect, FLaidStemRect = FStemRect, FLaidMsgRect = FMsgRect;
  FLaidHeaderRect = FHeaderRect, FLaidCloseBtnRect = FCloseBtnRect, FLaidIconPos = FIconPos;
  FUseRegion = true;
  return result;
}

// ---- positions ----

TPoint TQvBalloonWindow::StemOffset(TQvBalloonPosition Position, int Width, int Height) const {
  switch (Position) {
    case bpRightDown: return TPoint{-FTipDelta, 0};
    case bpLeftUp: return TPoint{FTipDelta - Width, -Height - FSwitchHeight};
    case bpRightUp: return TPoint{-FTipDelta, -Height - FSwitchHeight};
    case bpAuto:
    case bpLeftDown: break;
  }
  return TPoint{FTipDelta - Width, 0};
}

TPoint TQvBalloonWindow::StemPointPosition() const {
  const TRect R = BoundsRect();
  const int y = IsDown(FCurrentPosition) || FCurrentPosition == bpAuto ? R.Top : R.Bottom;
  const int x = FCurrentPosition == bpRightDown || FCurrentPosition == bpRightUp ? R.Left + FTipDelta
                                                                                  : R.Right - FTipDelta;
  return TPoint{x, y};
}

void TQvBalloonWindow::MoveForPosition(TRect& R, TQvBalloonPosition From, TQvBalloonPosition To) const {
  const TPoint from = StemOffset(From, R.Width(), R.Height()), to = StemOffset(To, R.Width(), R.Height());
  Offset(R, to.X - from.X, to.Y - from.Y);
}

void TQvBalloonWindow::AutoPosition(TRect& R) {
  FCurrentPosition = bpLeftDown;
  const TRect W = WorkArea();
  const int x = R.Right - FTipDelta, y = R.Top;
  const bool leftHalf = 2 * x < W.Left + W.Right;
  TQvBalloonPosition position;
  if (2 * y < W.Top + W.Bottom) position = leftHalf ? bpLeftUp : bpRightUp;
  else position = leftHalf ? bpLeftDown : bpRightDown;
  MoveForPosition(R, bpLeftDown, position);
  FCurrentPosition = position;
}

void TQvBalloonWindow::AdjustPosition(TRect& R) {
  if (FCurrentPosition == bpAuto) AutoPosition(R);
  const TRect W = WorkArea();
  TQvBalloonPosition P = FCurrentPosition;
  if (R.Bottom > W.Bottom) P = P == bpLeftDown ? bpLeftUp : P == bpRightDown ? bpRightUp : P;
  if (R.Right > W.Right) P = P == bpRightDown ? bpLeftDown : P == bpRightUp ? bpLeftUp : P;
  if (R.Left < W.Left) P = P == bpLeftDown ? bpRightDown : P == bpLeftUp ? bpRightUp : P;
  if (R.Top < W.Top) P = P == bpLeftUp ? bpLeftDown : P == bpRightUp ? bpRightDown : P;
  auto moveTo = [&](TQvBalloonPosition Q) {
    if (Q == FCurrentPosition) return;
    MoveForPosition(R, FCurrentPosition, Q);
    FCurrentPosition = Q;
  };
  moveTo(P);
  if (R.Left < W.Left) moveTo(FCurrentPosition == bpLeftUp ? bpRightUp : FCurrentPosition == bpLeftDown ? bpRightDown
                                                                                                       : FCurrentPosition);
  if (R.Top < W.Top) moveTo(FCurrentPosition == bpLeftUp ? bpLeftDown : FCurrentPosition == bpRightUp ? bpRightDown
                                                                                                     : FCurrentPosition);
  ArrangeForPosition();
}

// A down balloon carries its stem above the body; a left one at the body's right end.
void TQvBalloonWindow::ArrangeForPosition() {
  FRoundRect = FLaidRoundRect, FStemRect = FLaidStemRect, FMsgRect = FLaidMsgRect;
  FHeaderRect = FLaidHeaderRect, FCloseBtnRect = FLaidCloseBtnRect, FIconPos = FLaidIconPos;
  if (IsDown(FCurrentPosition)) {
    for (TRect* r : {&FRoundRect, &FMsgRect, &FHeaderRect}) Offset(*r, 0, FTipHeight - 1);
    Offset(FCloseBtnRect, 0, FTipHeight);
    FIconPos.Y += FTipHeight;
    Offset(FStemRect, 0, -FStemRect.Top);
  }
  if (IsLeft(FCurrentPosition)) Offset(FStemRect, FRoundRect.Width() - 2 * FTipDelta - FStemRect.Width(), 0);
}

// ---- region and painting ----

HRGN TQvBalloonWindow::CreatePlainRegion() const {
  const TRect& s = FStemRect;
  POINT tip[3];
  switch (FCurrentPosition) {
    case bpLeftDown: tip[0] = {s.Right, s.Top}, tip[1] = {s.Right, s.Bottom}, tip[2] = {s.Left, s.Bottom}; break;
    case bpLeftUp: tip[0] = {s.Right, s.Bottom}, tip[1] = {s.Right, s.Top}, tip[2] = {s.Left, s.Top}; break;
    case bpRightUp: tip[0] = {s.Left, s.Bottom}, tip[1] = {s.Left, s.Top}, tip[2] = {s.Right, s.Top}; break;
    case bpAuto:
    case bpRightDown: tip[0] = {s.Left, s.Top}, tip[1] = {s.Left, s.Bottom}, tip[2] = {s.Right, s.Bottom}; break;
  }
  HRGN region = CreatePolygonRgn(tip, 3, WINDING);
  HRGN body = CreateRoundRectRgn(FRoundRect.Left, FRoundRect.Top, FRoundRect.Right, FRoundRect.Bottom,
                                 kCornerEllipse, kCornerEllipse);
  CombineRgn(region, region, body, RGN_OR);
  DeleteObject(AsObject(body));
  return region;
}

void TQvBalloonWindow::UpdateRegion() {
  if (!HandleAllocated() || !FUseRegion || FCurrentPosition == bpAuto) return;
  HRGN region = CreatePlainRegion();
  if (SetWindowRgn(Handle(), region, IsWindowVisible(Handle())) == 0) DeleteObject(AsObject(region));
}

void TQvBalloonWindow::CreateParams(TCreateParams& Params) {
  // The hint window's style has no border here: the window layer draws no frames.
  THintWindow::CreateParams(Params);
  if (IsWinXPUp() && CommonControls6()) Params.WindowClass.style |= CS_DROPSHADOW;
  else Params.WindowClass.style &= ~CS_DROPSHADOW;
}

void TQvBalloonWindow::CreateWnd() {
  THintWindow::CreateWnd();
  UpdateRegion();
}

void TQvBalloonWindow::CMShowingChanged(TMessage& Message) {
  if (Showing()) UpdateRegion();
  THintWindow::CMShowingChanged(Message);
}

void TQvBalloonWindow::CMTextChanged(TMessage&) {}

void TQvBalloonWindow::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc) dc = Canvas()->Handle();
  HRGN region = CreatePlainRegion();
  HBRUSH face = CreateSolidBrush(ColorToRGB(Color()));
  HBRUSH frame = CreateSolidBrush(0);
  FillRgn(dc, region, face);
  FrameRgn(dc, region, frame, 1, 1);
  DeleteObject(AsObject(frame));
  DeleteObject(AsObject(face));
  DeleteObject(AsObject(region));
  Message.Result = 1;
}

UINT TQvBalloonWindow::TextFlags() const { return kTextFlags | (UseRightToLeftAlignment() ? DT_RTLREADING : 0); }

void TQvBalloonWindow::PaintTexts(TCanvas& ACanvas) {
  HDC dc = ACanvas.Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  HGDIOBJ old = SelectObject(dc, AsObject(MessageFont()));
  RECT msg = FMsgRect;
  DrawText(dc, FMsg.c_str(), int(FMsg.size()), &msg, TextFlags());
  if (FShowHeader) {
    SelectObject(dc, AsObject(HeaderFont()));
    RECT header = FHeaderRect;
    DrawText(dc, FHeader.c_str(), int(FHeader.size()), &header, TextFlags());
  }
  SelectObject(dc, old);
}

void TQvBalloonWindow::Paint() {
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(Canvas()->Handle()), 0, 0};
  WMEraseBkgnd(erase);
  if (FShowIcon) GlobalCtrl().DrawHintImage(*Canvas(), FIconPos.X, FIconPos.Y, Color());
  PaintTexts(*Canvas());
}

// ---- application hints ----

void TQvBalloonWindow::ActivateHint(TRect Rect, const String& AHint) {
  if (Application && Application->MainForm()) SetParentWindow(Application->MainForm()->Handle());
  if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
  if (UseRightToLeftAlignment()) Offset(Rect, WidestLine(*Canvas(), AHint) + 5, 0);
  AdjustPosition(Rect);
  UpdateRegion();
  TQvBalloonHint& main = *GlobalCtrl().MainCtrl();
  if (main.ApplicationHintOptions().Contains(ahPlaySound)) GlobalCtrl().PlaySound(main.DefaultIcon());
  THintWindow::ActivateHint(TRect{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom + 4}, AHint);
  UpdateRegion();
}

// ---- the balloon component's window ----

TQvBalloonWindowEx::TQvBalloonWindowEx(TQvBalloonHint* ACtrl) : TQvBalloonWindow(nullptr), FCtrl(ACtrl) {}

void TQvBalloonWindowEx::InitData(void* AData) {
  const THintData& data = *static_cast<const THintData*>(AData);
  if (Screen) Canvas()->Font()->Assign(*Screen->HintFont());
  if (Application) SetColor(Application->HintColor());
  FImageIndex = data.RImageIndex;
  FIconKind = data.RIconKind;
  FHeader = Utf8ToString(data.RUTF8Header);
  FShowHeader = !FHeader.empty();
  FShowIcon = FIconKind != ikNone && !(FIconKind == ikCustom && FImageIndex == -1);
  FShowCloseBtn = data.RShowCloseBtn;
  FAnimationTime = data.RAnimationTime;
  FAnimationStyle = data.RAnimationStyle;
  FSwitchHeight = data.RSwitchHeight;
  FIsAnchored = data.RAnchorWindow != nullptr;
  FImageSize = GlobalCtrl().HintImageSize(FIconKind, FImageIndex);
  FCurrentPosition = FCtrl->DefaultBalloonPosition();
}

void TQvBalloonWindowEx::ShiftIntoVirtualScreen(TRect& R) const {
  const int left = GetSystemMetrics(kMetricVirtualScreenLeft), top = GetSystemMetrics(kMetricVirtualScreenTop);
  const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN), bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (R.Left < left) Offset(R, left - R.Left, 0);
  if (R.Top < top) Offset(R, 0, top - R.Top);
  if (R.Right > right) Offset(R, right - R.Right, 0);
  if (R.Bottom > bottom) Offset(R, 0, bottom - R.Bottom);
}

void TQvBalloonWindowEx::ShowBalloonWindow(TRect R) {
  FCloseState = DFCS_FLAT;
  AdjustPosition(R);
  if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
  HandleNeeded();
  ShiftIntoVirtualScreen(R);
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  UpdateRegion();
  const THintData& data = FCtrl->Data();
  if (!data.RAnchorWindow) {
    MakeTopmost();
  } else {
    if (!data.RAnchorWindow->Visible() || AnchorMinimized()) return;
    ApplyZOrder();
  }
  if (IsModernBalloon() && FAnimationStyle != atNone) FAnimationStyle = atBlend;
  FAnimationFlags = 0;
  if (FAnimationStyle != atNone && IsWinXPUp() && Environment().CommonControlsMajor >= 6) Animate();
  ShowPlainly();
}

// Where the desktop cannot animate the window, it simply appears.
void TQvBalloonWindowEx::Animate() {
  FAnimationFlags = AnimationFlagsFor(FAnimationStyle);
  AnimateWindow(Handle(), DWORD(FAnimationTime), FAnimationFlags);
}

DWORD TQvBalloonWindowEx::AnimationFlagsFor(TQvAnimationStyle Style) const {
  const DWORD vertical = IsDown(FCurrentPosition) ? AW_VER_POSITIVE : AW_VER_NEGATIVE;
  switch (Style) {
    case atSlide: return AW_SLIDE | vertical;
    case atRoll: return vertical;
    case atRollHorNeg: return AW_HOR_NEGATIVE;
    case atRollHorPos: return AW_HOR_POSITIVE;
    case atRollVerNeg: return AW_VER_NEGATIVE;
    case atRollVerPos: return AW_VER_POSITIVE;
    case atSlideHorNeg: return AW_SLIDE | AW_HOR_NEGATIVE;
    case atSlideHorPos: return AW_SLIDE | AW_HOR_POSITIVE;
    case atSlideVerNeg: return AW_SLIDE | AW_VER_NEGATIVE;
    case atSlideVerPos: return AW_SLIDE | AW_VER_POSITIVE;
    case atCenter: return AW_CENTER;
    case atBlend: return AW_BLEND;
    case atNone: break;
  }
  return 0;
}

// The balloon never takes the activation from the window it explains.
void TQvBalloonWindowEx::ShowPlainly() {
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  Update();
}

void TQvBalloonWindowEx::HideBalloon() {
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

void TQvBalloonWindowEx::MoveBalloon(const TPoint& TopLeft) { SetBounds(TopLeft.X, TopLeft.Y, Width(), Height()); }

bool TQvBalloonWindowEx::AnchorMinimized() const {
  TCustomForm* form = FCtrl->Data().RAnchorWindow;
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  auto minimized = [](TCustomForm* f) {
    return f && (f->WindowState() == wsMinimized || (f->HandleAllocated() && IsIconic(f->Handle())));
  };
  return minimized(form) || minimized(main);
}

void TQvBalloonWindowEx::MakeTopmost() {
  if (HandleAllocated())
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TQvBalloonWindowEx::PlaceAboveAnchor() {
  TCustomForm* form = FCtrl->Data().RAnchorWindow;
  if (!HandleAllocated() || !form || !form->HandleAllocated()) return;
  constexpr UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND before = GetWindow(form->Handle(), GW_HWNDPREV);
  if (before == Handle()) return;
  SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  if (before && !(GetWindowLongPtr(before, GWL_EXSTYLE) & WS_EX_TOPMOST)) SetWindowPos(Handle(), before, 0, 0, 0, 0, flags);
}

void TQvBalloonWindowEx::ApplyZOrder() {
  TCustomForm* form = FCtrl->Data().RAnchorWindow;
  if (!form || !form->HandleAllocated()) return;
  HWND focus = GetFocus();
  if (focus && (focus == form->Handle() || IsChild(form->Handle(), focus))) MakeTopmost();
  else PlaceAboveAnchor();
}

void TQvBalloonWindowEx::ShowWhileAnchorShown() {
  if (!FCtrl->Active() || !HandleAllocated()) return;
  if (AnchorMinimized()) ShowWindow(Handle(), SW_HIDE);
  else if (!IsWindowVisible(Handle())) ShowPlainly();
}

// ---- painting and the close button ----

void TQvBalloonWindowEx::Paint() {
  TCanvas& canvas = *Canvas();
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Handle()), 0, 0};
  WMEraseBkgnd(erase);
  if (FShowIcon) GlobalCtrl().DrawHintImage(canvas, FIconPos.X, FIconPos.Y, FIconKind, FImageIndex, Color());
  if (FShowCloseBtn) {
    RECT button = FCloseBtnRect;
    DrawFrameControl(canvas.Handle(), &button, DFC_CAPTION, DFCS_CAPTIONCLOSE | FCloseState | DFCS_TRANSPARENT);
  }
  PaintTexts(canvas);
}

void TQvBalloonWindowEx::SetCloseState(UINT Value) {
  if (FCloseState == Value) return;
  FCloseState = Value;
  if (!HandleAllocated()) return;
  RECT button = FCloseBtnRect;
  InvalidateRect(Handle(), &button, FALSE);
}

void TQvBalloonWindowEx::MouseMove(TShiftState Shift, int X, int Y) {
  TQvBalloonWindow::MouseMove(Shift, X, Y);
  if (!FShowCloseBtn) return;
  UINT state = DFCS_FLAT;
  if (FCloseBtnRect.Contains(TPoint{X, Y}) && !ComponentState().Contains(csDesigning))
    state = DFCS_HOT | DFCS_FLAT | (FCloseState & DFCS_PUSHED);
  SetCloseState(state);
}

void TQvBalloonWindowEx::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TQvBalloonWindow::MouseDown(Button, Shift, X, Y);
  if (FShowCloseBtn && Button == mbLeft && FCloseBtnRect.Contains(TPoint{X, Y}))
    SetCloseState(FCloseState | DFCS_PUSHED);
}

// A release on the close button asks the component instead of clicking the balloon.
void TQvBalloonWindowEx::WMLButtonUp(TMessage& Message) {
  if (FShowCloseBtn && (FCloseState & DFCS_PUSHED)) {
    SetCloseState(FCloseState & ~DFCS_PUSHED);
    if (FCloseBtnRect.Contains(PointFromLParam(Message.LParam))) {
      SetControlState(ControlState() - TControlState{csClicked});
      FCtrl->CloseButtonClicked();
    }
  }
  TQvBalloonWindow::WMLButtonUp(Message);
}

void TQvBalloonWindowEx::WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TQvBalloonWindowEx::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ACTIVATEAPP && Message.WParam != 0 && FCtrl->Active()) ApplyZOrder();
  TQvBalloonWindow::WndProc(Message);
}

KES_PUBLISHED_CPP(TQvBalloonWindow) {}

KES_PUBLISHED_CPP(TQvBalloonWindowEx) {}
