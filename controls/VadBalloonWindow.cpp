/*
 * Lays out, places and paints the balloon windows. CalcHintRectW calls the virtual InitData for
 * the content, computes the rectangles for a body with its stem below and keeps a copy of them.
 * AdjustPosition then picks the side of the anchor where the balloon fits and rearranges that
 * copy, and UpdateRegion cuts the window to the resulting shape, so layout must come before
 * showing. The base class serves application hints with the main component's settings, while the
 * derived one reads the component's THintData and adds the close button, animation and stacking
 * relative to the anchor form.
 */
#include "controls/VadBalloonWindow.h"

#include <algorithm>

#include "controls/QvSysUtils.h"
#include "controls/VadBalloonHint.h"
#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/win/Environment.h"
#include "platform/win/SystemParameters.h"
#include "platform/win/Window.h"

namespace {

// DT_NOPREFIX keeps an ampersand in a hint as text instead of turning it into an underline.
constexpr UINT kTextFlags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
// The virtual screen's origin; the environment profile answers 0 for a single monitor.
constexpr int kMetricVirtualScreenLeft = 76;
constexpr int kMetricVirtualScreenTop = 77;
constexpr int kCornerEllipse = 11;

void Offset(TRect& r, int dx, int dy) {
  r.Left += dx, r.Right += dx;
  r.Top += dy, r.Bottom += dy;
}

// Takes plain minima and maxima, so an empty rectangle still counts, unlike in the Win32
// UnionRect.
TRect UnionOf(const TRect& a, const TRect& b) {
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

// Down means the body hangs below the anchor, left that it reaches to the left of it. bpAuto
// answers false to both, so code that can meet it has to test for it separately.
bool IsDown(TQvBalloonPosition position) { return position == bpLeftDown || position == bpRightDown; }
bool IsLeft(TQvBalloonPosition position) { return position == bpLeftDown || position == bpLeftUp; }

// SPI_GETWORKAREA describes the primary monitor without its taskbar. If the query fails, the area
// is empty.
TRect WorkArea() {
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return TRect(area);
}

bool Styled() { return StyleServices().Enabled; }

bool CommonControls6() { return Environment().CommonControlsMajor >= 6; }

int WidestLine(TCanvas& canvas, const String& text) {
  int widest = 0;
  size_t start = 0;
  // The test includes the end of the text, so empty text and a trailing break give an empty piece
  // of width 0. A CR LF pair also yields an empty piece between its two characters, which cannot
  // change the maximum.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    widest = std::max(widest, canvas.TextWidth(text.substr(start, end - start)));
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

// The first break decides, and a break that ends the text does not count: "a\r\n" is a single
// line, "a\r\nb" is not. CR LF is skipped as one break.
bool IsMultiLine(const String& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsLineBreak(text[i])) continue;
    const size_t next = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
    return next < text.size();
  }
  return false;
}

// ---- layout ----

TQvBalloonWindow::TQvBalloonWindow(TComponent* owner)
    : THintWindow(owner), FMessageFont(std::make_unique<TFont>()), FHeaderFont(std::make_unique<TFont>()) {
  // These styles let the window capture the mouse and raise clicks and double clicks, which the
  // component passes on as its own events.
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
}

HFONT TQvBalloonWindow::MessageFont() {
  // Copied again at each call, so a changed hint font takes effect. The returned handle belongs to
  // the member font and must not be deleted by the caller.
  if (Screen) FMessageFont->Assign(*Screen->HintFont());
  FMessageFont->SetStyle(FMessageFont->Style() - TFontStyles{fsBold});
  return FMessageFont->Handle();
}

HFONT TQvBalloonWindow::HeaderFont() {
  if (Screen) FHeaderFont->Assign(*Screen->HintFont());
  FHeaderFont->SetStyle(FHeaderFont->Style() + TFontStyles{fsBold});
  return FHeaderFont->Handle();
}

void TQvBalloonWindow::Measure(HFONT font, const String& text, int maxWidth, int& w, int& h) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AsObject(font));
  RECT box{0, 0, maxWidth, 0};
  // DT_CALCRECT draws nothing and fits the box to the text. Lines wrap at maxWidth, but a single
  // word wider than that makes the box wider, so w can exceed maxWidth. The flags match those of
  // PaintTexts, or the drawn text could wrap differently from the measured one.
  DrawText(dc, text.c_str(), int(text.size()), &box, TextFlags() | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  w = box.right - box.left;
  h = box.bottom - box.top;
}

void TQvBalloonWindow::MeasureHeader(int maxWidth, int& w, int& h) {
  w = h = 0;
  if (FShowHeader) Measure(HeaderFont(), FHeader, maxWidth, w, h);
}

void TQvBalloonWindow::MeasureMessage(int maxWidth, int& w, int& h) {
  w = h = 0;
  if (!FMsg.empty()) Measure(MessageFont(), FMsg, maxWidth, w, h);
}

// Application hints take what the main balloon component says.
void TQvBalloonWindow::InitData(void*) {
  // The data pointer is ignored here, and MainCtrl supplies a component even when the program has
  // made none.
  TGlobalCtrl& global = GlobalCtrl();
  TQvBalloonHint& main = *global.MainCtrl();
  const TQvIconKind icon = main.DefaultIcon();
  FShowIcon = main.ApplicationHintOptions().Contains(ahShowIconInHint) && icon != ikNone &&
              !(icon == ikCustom && main.DefaultImageIndex() < 0);
  FShowHeader = main.ApplicationHintOptions().Contains(ahShowHeaderInHint) && !main.DefaultHeader().empty();
  FHeader = main.DefaultHeader();
  FCurrentPosition = main.DefaultBalloonPosition();
  FImageSize = global.HintImageSize();
  // An up hint ends one cursor height above its anchor, leaving room for the mouse cursor.
  FSwitchHeight = GetSystemMetrics(SM_CYCURSOR);
  FShowCloseBtn = false;
}

TRect TQvBalloonWindow::CalcHintRect(int maxWidth, const String& hint, void* data) {
  return CalcHintRectW(maxWidth, hint, data);
}

TRect TQvBalloonWindow::CalcHintRectUTF8(int maxWidth, const std::string& aUTF8Hint, void* data) {
  return CalcHintRectW(maxWidth, Utf8ToString(aUTF8Hint), data);
}

TRect TQvBalloonWindow::CalcHintRectW(int maxWidth, const String& hint, void* data) {
  const bool modern = IsModernBalloon();
  // Off until the layout is complete, so that UpdateRegion does not cut the window from
  // half-computed rectangles.
  FUseRegion = false;
  InitData(data);
  FMsg = hint;
  FIsMultiLineMsg = IsMultiLine(FMsg);
  FIconPos = FShowIcon ? TPoint{12, modern ? 12 : 9} : TPoint{0, 0};
  int w = 0, h = 0;
  MeasureHeader(maxWidth, w, h);
  FHeaderRect = TRect{0, 0, w, h};
  if (!FHeaderRect.IsEmpty()) Offset(FHeaderRect, 12, modern ? 9 : 10);
  MeasureMessage(maxWidth, w, h);
  FMsgRect = TRect{0, 0, w, h};
  if (!FMsgRect.IsEmpty()) {
    // In the older looks the message starts below the icon. Before Vista, an icon 16 high at y = 9
    // ends at 25, so the message starts at 30 unless the header reaches lower. In the modern look
    // it stands to the right of the icon and only has to clear the header.
    const int iconBottom = FIconPos.Y + FImageSize.Y;
    int down;
    if (IsWinVistaUp() && Styled()) down = std::max<int>(9, FHeaderRect.Bottom);
    else if (IsWinVistaUp() && CommonControls6()) down = FHeaderRect.Bottom + 3;
    else if (IsWinVistaUp()) down = std::max<int>(FShowIcon ? iconBottom + 6 : 9, FHeaderRect.Bottom + 5);
    else down = std::max<int>(FShowIcon ? iconBottom + 5 : 9, FHeaderRect.Bottom + 4);
    Offset(FMsgRect, 12, down);
  }
  if (FShowIcon) {
    // An empty header rectangle is shifted too, and its right edge still counts in the width of
    // the body below.
    Offset(FHeaderRect, FImageSize.X + (modern ? 5 : 8), 0);
    if (modern) Offset(FMsgRect, FImageSize.X + 5, 0);
  }
  // Unstyled: the stem grows with a header, and more with a multi-line message.
  const int k = !FShowHeader ? 0 : FIsMultiLineMsg ? 2 : 1;
  FTipWidth = FTipHeight = k == 0 ? 12 : k == 1 ? 19 : 21;
  // Distance from the stem's tip to the nearer end of the body; StemOffset, StemPointPosition and
  // ArrangeForPosition rely on the same value.
  FTipDelta = 16;
  FStemRect = TRect{0, 0, FTipWidth, FTipHeight};
  FCloseBtnRect = TRect{};
  if (FShowCloseBtn) {
    const int bw = GetSystemMetrics(SM_CXSMICON), bh = GetSystemMetrics(SM_CYSMICON);
    FCloseBtnRect = TRect{0, 0, bw, bh};
    // Both text rectangles grow by the button's width, which makes the body wide enough for the
    // button whichever of them is wider.
    FHeaderRect.Right += bw;
    FMsgRect.Right += bw;
  }
  const int a = modern ? 10 : 11;
  // Before Vista, a message of 100 by 13 with no header, icon or button lies at (12, 9, 112, 22),
  // so the body is (0, 0, 126, 33). The 12 by 12 stem starts at y = 32, and the whole balloon
  // measures 126 by 44.
  FRoundRect = TRect{0, 0, std::max(FMsgRect.Right, FHeaderRect.Right) + a + 3,
                     std::max(FMsgRect.Bottom, FHeaderRect.Bottom) + a};
  // The stem overlaps the body by one pixel, so the two regions join without a gap.
  Offset(FStemRect, FTipDelta, FRoundRect.Bottom - 1);
  TRect result = UnionOf(FRoundRect, FStemRect);
  const TPoint offset = StemOffset(FCurrentPosition, result.Width(), result.Height());
  Offset(result, offset.X, offset.Y);
  Offset(FCloseBtnRect, FRoundRect.Right - FCloseBtnRect.Width() - 6, 6);
  // ArrangeForPosition starts from these copies, so arranging twice does not add up the shifts.
  FLaidRoundRect = FRoundRect, FLaidStemRect = FStemRect, FLaidMsgRect = FMsgRect;
  FLaidHeaderRect = FHeaderRect, FLaidCloseBtnRect = FCloseBtnRect, FLaidIconPos = FIconPos;
  FUseRegion = true;
  return result;
}

// ---- positions ----

TPoint TQvBalloonWindow::StemOffset(TQvBalloonPosition position, int width, int height) const {
  // Gives the balloon's top left corner relative to the anchor. For a balloon of 126 by 44 and a
  // switch height of 20, bpRightDown gives (-16, 0) and bpLeftUp (-110, -64).
  switch (position) {
    case bpRightDown: return TPoint{-FTipDelta, 0};
    case bpLeftUp: return TPoint{FTipDelta - width, -height - FSwitchHeight};
    case bpRightUp: return TPoint{-FTipDelta, -height - FSwitchHeight};
    case bpAuto:
    case bpLeftDown: break;
  }
  return TPoint{FTipDelta - width, 0};
}

TPoint TQvBalloonWindow::StemPointPosition() const {
  // Reads the window's current bounds, so it is meaningful once the window has been placed.
  const TRect r = BoundsRect();
  const int y = IsDown(FCurrentPosition) || FCurrentPosition == bpAuto ? r.Top : r.Bottom;
  const int x =
      FCurrentPosition == bpRightDown || FCurrentPosition == bpRightUp ? r.Left + FTipDelta : r.Right - FTipDelta;
  return TPoint{x, y};
}

void TQvBalloonWindow::MoveForPosition(TRect& r, TQvBalloonPosition aFrom, TQvBalloonPosition aTo) const {
  // Both offsets are relative to the same anchor, so their difference moves the balloon without
  // knowing where the anchor is. The rectangle must really stand at aFrom: at a width of 126,
  // going from bpLeftDown to bpRightDown moves it right by 94.
  const TPoint from = StemOffset(aFrom, r.Width(), r.Height()), to = StemOffset(aTo, r.Width(), r.Height());
  Offset(r, to.X - from.X, to.Y - from.Y);
}

void TQvBalloonWindow::AutoPosition(TRect& r) {
  FCurrentPosition = bpLeftDown;
  const TRect w = WorkArea();
  // Recovers the anchor from the rectangle. This works because StemOffset treats bpAuto like
  // bpLeftDown, so the layout has already placed it that way.
  const int x = r.Right - FTipDelta, y = r.Top;
  const bool leftHalf = 2 * x < w.Left + w.Right;
  TQvBalloonPosition position;
  if (2 * y < w.Top + w.Bottom) position = leftHalf ? bpLeftUp : bpRightUp;
  else position = leftHalf ? bpLeftDown : bpRightDown;
  MoveForPosition(r, bpLeftDown, position);
  FCurrentPosition = position;
}

void TQvBalloonWindow::AdjustPosition(TRect& r) {
  if (FCurrentPosition == bpAuto) AutoPosition(r);
  const TRect w = WorkArea();
  TQvBalloonPosition p = FCurrentPosition;
  // The four tests look at the unmoved rectangle and collect their flips in p, so one move covers
  // two edges: bpRightDown past the bottom and the right becomes bpRightUp, then bpLeftUp. With a
  // work area ending at 1024, a rectangle from 984 to 1110 flips to the left and then spans 890 to
  // 1016.
  if (r.Bottom > w.Bottom) p = p == bpLeftDown ? bpLeftUp : p == bpRightDown ? bpRightUp : p;
  if (r.Right > w.Right) p = p == bpRightDown ? bpLeftDown : p == bpRightUp ? bpLeftUp : p;
  if (r.Left < w.Left) p = p == bpLeftDown ? bpRightDown : p == bpLeftUp ? bpRightUp : p;
  if (r.Top < w.Top) p = p == bpLeftUp ? bpLeftDown : p == bpRightUp ? bpRightDown : p;
  auto moveTo = [&](TQvBalloonPosition q) {
    if (q == FCurrentPosition) return;
    // MoveForPosition needs the old position, so FCurrentPosition changes after the move and stays
    // in step with the rectangle.
    MoveForPosition(r, FCurrentPosition, q);
    FCurrentPosition = q;
  };
  moveTo(p);
  // Checks the moved rectangle again. When neither side has room, the left and top edges win,
  // which keeps the start of the text on the screen.
  if (r.Left < w.Left)
    moveTo(FCurrentPosition == bpLeftUp ? bpRightUp : FCurrentPosition == bpLeftDown ? bpRightDown : FCurrentPosition);
  if (r.Top < w.Top)
    moveTo(FCurrentPosition == bpLeftUp ? bpLeftDown : FCurrentPosition == bpRightUp ? bpRightDown : FCurrentPosition);
  // Needed even when nothing moved, because the layout has the stem below the body and at its left
  // end.
  ArrangeForPosition();
}

// A down balloon carries its stem above the body; a left one at the body's right end.
void TQvBalloonWindow::ArrangeForPosition() {
  FRoundRect = FLaidRoundRect, FStemRect = FLaidStemRect, FMsgRect = FLaidMsgRect;
  FHeaderRect = FLaidHeaderRect, FCloseBtnRect = FLaidCloseBtnRect, FIconPos = FLaidIconPos;
  if (IsDown(FCurrentPosition)) {
    // Body and stem swap places but keep their overlap: with a stem height of 12 the body starts
    // at 11 and the stem covers 0 to 12.
    for (TRect* r : {&FRoundRect, &FMsgRect, &FHeaderRect}) Offset(*r, 0, FTipHeight - 1);
    Offset(FCloseBtnRect, 0, FTipHeight);
    FIconPos.Y += FTipHeight;
    Offset(FStemRect, 0, -FStemRect.Top);
  }
  // Mirrors the stem to the right end. In a body 126 wide, a 12 wide stem moves from 16 to 98 and
  // ends at 110, which is 16 short of the edge.
  if (IsLeft(FCurrentPosition)) Offset(FStemRect, FRoundRect.Width() - 2 * FTipDelta - FStemRect.Width(), 0);
}

// ---- region and painting ----

HRGN TQvBalloonWindow::CreatePlainRegion() const {
  const TRect& s = FStemRect;
  // The first point is the tip and the second lies straight above or below it, so the stem is a
  // right triangle with its vertical side at the anchor. The caller owns the returned region.
  POINT tip[3];
  switch (FCurrentPosition) {
    case bpLeftDown: tip[0] = {s.Right, s.Top}, tip[1] = {s.Right, s.Bottom}, tip[2] = {s.Left, s.Bottom}; break;
    case bpLeftUp: tip[0] = {s.Right, s.Bottom}, tip[1] = {s.Right, s.Top}, tip[2] = {s.Left, s.Top}; break;
    case bpRightUp: tip[0] = {s.Left, s.Bottom}, tip[1] = {s.Left, s.Top}, tip[2] = {s.Right, s.Top}; break;
    case bpAuto:
    case bpRightDown: tip[0] = {s.Left, s.Top}, tip[1] = {s.Left, s.Bottom}, tip[2] = {s.Right, s.Bottom}; break;
  }
  HRGN region = CreatePolygonRgn(tip, 3, WINDING);
  HRGN body = CreateRoundRectRgn(FRoundRect.Left, FRoundRect.Top, FRoundRect.Right, FRoundRect.Bottom, kCornerEllipse,
                                 kCornerEllipse);
  CombineRgn(region, region, body, RGN_OR);
  DeleteObject(AsObject(body));
  return region;
}

void TQvBalloonWindow::UpdateRegion() {
  if (!HandleAllocated() || !FUseRegion || FCurrentPosition == bpAuto) return;
  HRGN region = CreatePlainRegion();
  // After a successful call the system owns the region, so it is deleted here just when the call
  // fails.
  if (SetWindowRgn(Handle(), region, IsWindowVisible(Handle())) == 0) DeleteObject(AsObject(region));
}

void TQvBalloonWindow::CreateParams(TCreateParams& params) {
  // The hint window's style has no border here: the window layer draws no frames.
  THintWindow::CreateParams(params);
  if (IsWinXPUp() && CommonControls6()) params.WindowClass.style |= CS_DROPSHADOW;
  else params.WindowClass.style &= ~CS_DROPSHADOW;
}

void TQvBalloonWindow::CreateWnd() {
  THintWindow::CreateWnd();
  // A region belongs to the window handle, so a newly made window needs it set again.
  UpdateRegion();
}

void TQvBalloonWindow::CMShowingChanged(TMessage& message) {
  // Cut before the base class reacts, so the window does not appear as a plain rectangle first.
  if (Showing()) UpdateRegion();
  THintWindow::CMShowingChanged(message);
}

// Not passed on to the base class: the size comes from CalcHintRectW and depends on header, icon
// and stem as well as on the text.
void TQvBalloonWindow::CMTextChanged(TMessage&) {}

void TQvBalloonWindow::WMEraseBkgnd(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (!dc) dc = Canvas()->Handle();
  // A fresh region is made for painting, because the one given to SetWindowRgn is no longer ours
  // to use. The frame is drawn after the face, which would otherwise cover it.
  HRGN region = CreatePlainRegion();
  HBRUSH face = CreateSolidBrush(ColorToRGB(Color()));
  HBRUSH frame = CreateSolidBrush(0);
  FillRgn(dc, region, face);
  FrameRgn(dc, region, frame, 1, 1);
  DeleteObject(AsObject(frame));
  DeleteObject(AsObject(face));
  DeleteObject(AsObject(region));
  message.Result = 1;
}

UINT TQvBalloonWindow::TextFlags() const { return kTextFlags | (UseRightToLeftAlignment() ? DT_RTLREADING : 0); }

void TQvBalloonWindow::PaintTexts(TCanvas& canvas) {
  HDC dc = canvas.Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  // The font that was selected first is kept, and restoring it at the end releases both the
  // message and the header font from the device context.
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
  // Paints the background again itself, so icon and texts land on a fresh face even when no erase
  // message came before.
  WMEraseBkgnd(erase);
  if (FShowIcon) GlobalCtrl().DrawHintImage(*Canvas(), FIconPos.X, FIconPos.Y, Color());
  PaintTexts(*Canvas());
}

// ---- application hints ----

void TQvBalloonWindow::ActivateHint(TRect rect, const String& hint) {
  if (Application && Application->MainForm()) SetParentWindow(Application->MainForm()->Handle());
  // Hidden while it is moved and reshaped, so the old hint is not seen in the new place.
  if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
  if (UseRightToLeftAlignment()) Offset(rect, WidestLine(*Canvas(), hint) + 5, 0);
  AdjustPosition(rect);
  UpdateRegion();
  TQvBalloonHint& main = *GlobalCtrl().MainCtrl();
  if (main.ApplicationHintOptions().Contains(ahPlaySound)) GlobalCtrl().PlaySound(main.DefaultIcon());
  THintWindow::ActivateHint(TRect{rect.Left, rect.Top, rect.Right, rect.Bottom + 4}, hint);
  // Repeated after the base class has activated the hint, since the first call does nothing while
  // there is no handle.
  UpdateRegion();
}

// ---- the balloon component's window ----

TQvBalloonWindowEx::TQvBalloonWindowEx(TQvBalloonHint* ctrl) : TQvBalloonWindow(nullptr), FCtrl(ctrl) {}

void TQvBalloonWindowEx::InitData(void* aAData) {
  // The pointer must be a THintData, as ShowBalloon passes; it is cast without a check, so null or
  // another type would break here.
  const THintData& data = *static_cast<const THintData*>(aAData);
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
  // Set back to the default at each layout, because AdjustPosition replaced it with the side
  // chosen for the last balloon.
  FCurrentPosition = FCtrl->DefaultBalloonPosition();
}

void TQvBalloonWindowEx::ShiftIntoVirtualScreen(TRect& r) const {
  const int left = GetSystemMetrics(kMetricVirtualScreenLeft), top = GetSystemMetrics(kMetricVirtualScreenTop);
  const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN), bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // The origin can be negative when a monitor stands left of or above the primary one. The right
  // and bottom edges are handled last and win for an oversized balloon: on a screen from 0 to
  // 1000, a width of 1200 ends up from -200 to 1000. The stem is not rearranged, so a shifted
  // balloon no longer points exactly at its anchor.
  if (r.Left < left) Offset(r, left - r.Left, 0);
  if (r.Top < top) Offset(r, 0, top - r.Top);
  if (r.Right > right) Offset(r, right - r.Right, 0);
  if (r.Bottom > bottom) Offset(r, 0, bottom - r.Bottom);
}

void TQvBalloonWindowEx::ShowBalloonWindow(TRect r) {
  // Drops a hot or pressed look left over from the previous balloon.
  FCloseState = DFCS_FLAT;
  AdjustPosition(r);
  if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
  // The handle has to exist before UpdateRegion, which does nothing without one.
  HandleNeeded();
  ShiftIntoVirtualScreen(r);
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  UpdateRegion();
  const THintData& data = FCtrl->Data();
  if (!data.RAnchorWindow) {
    MakeTopmost();
  } else {
    // The balloon is placed but stays hidden. ShowWhileAnchorShown brings it up when the form's
    // position changes and neither form is minimized.
    if (!data.RAnchorWindow->Visible() || AnchorMinimized()) return;
    ApplyZOrder();
  }
  // The modern look fades in whatever animation was asked for, except none.
  if (IsModernBalloon() && FAnimationStyle != atNone) FAnimationStyle = atBlend;
  FAnimationFlags = 0;
  if (FAnimationStyle != atNone && IsWinXPUp() && Environment().CommonControlsMajor >= 6) Animate();
  // Runs after the animation as well; the animation's result is not checked, so this call is what
  // makes sure that the window is visible and painted.
  ShowPlainly();
}

// Where the desktop cannot animate the window, it simply appears.
void TQvBalloonWindowEx::Animate() {
  FAnimationFlags = AnimationFlagsFor(FAnimationStyle);
  AnimateWindow(Handle(), DWORD(FAnimationTime), FAnimationFlags);
}

DWORD TQvBalloonWindowEx::AnimationFlagsFor(TQvAnimationStyle style) const {
  // A down balloon unrolls downwards from its stem and an up one upwards. atSlide and atRoll
  // follow this, while the other rolls and slides have a fixed direction.
  const DWORD vertical = IsDown(FCurrentPosition) ? AW_VER_POSITIVE : AW_VER_NEGATIVE;
  switch (style) {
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
  // SWP_NOZORDER keeps the stacking that MakeTopmost or ApplyZOrder has just set.
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
  Update();
}

void TQvBalloonWindowEx::HideBalloon() {
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

// The window region is relative to the window's corner, so a move at the same size needs no new
// one.
void TQvBalloonWindowEx::MoveBalloon(const TPoint& topLeft) { SetBounds(topLeft.X, topLeft.Y, Width(), Height()); }

bool TQvBalloonWindowEx::AnchorMinimized() const {
  TCustomForm* form = FCtrl->Data().RAnchorWindow;
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  auto minimized = [](TCustomForm* f) {
    return f && (f->WindowState() == wsMinimized || (f->HandleAllocated() && IsIconic(f->Handle())));
  };
  // A minimized main form counts as well as the anchor form. A missing form counts as not
  // minimized.
  return minimized(form) || minimized(main);
}

void TQvBalloonWindowEx::MakeTopmost() {
  if (HandleAllocated()) SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TQvBalloonWindowEx::PlaceAboveAnchor() {
  TCustomForm* form = FCtrl->Data().RAnchorWindow;
  if (!HandleAllocated() || !form || !form->HandleAllocated()) return;
  constexpr UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // This is the window directly above the form; the balloon has to go between the two. If it is
  // the balloon itself, nothing needs to change.
  HWND before = GetWindow(form->Handle(), GW_HWNDPREV);
  if (before == Handle()) return;
  SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  // Placing a window behind a topmost one would make it topmost again, so this step is skipped
  // then. Without a window above the form, HWND_NOTOPMOST has already put the balloon over it.
  if (before && !(GetWindowLongPtr(before, GWL_EXSTYLE) & WS_EX_TOPMOST))
    SetWindowPos(Handle(), before, 0, 0, 0, 0, flags);
}

void TQvBalloonWindowEx::ApplyZOrder() {
  TCustomForm* form = FCtrl->Data().RAnchorWindow;
  if (!form || !form->HandleAllocated()) return;
  // GetFocus sees just the windows of the calling thread, so it gives null while another program
  // has the focus, and the balloon then stays directly above its form.
  HWND focus = GetFocus();
  if (focus && (focus == form->Handle() || IsChild(form->Handle(), focus))) MakeTopmost();
  else PlaceAboveAnchor();
}

void TQvBalloonWindowEx::ShowWhileAnchorShown() {
  // The form sends its position changes while the balloon is being set up or closed too; an
  // inactive balloon must not be shown by them.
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

void TQvBalloonWindowEx::SetCloseState(UINT value) {
  if (FCloseState == value) return;
  FCloseState = value;
  if (!HandleAllocated()) return;
  RECT button = FCloseBtnRect;
  // Just the button is repainted, and without a separate erase, since Paint draws the background
  // itself.
  InvalidateRect(Handle(), &button, FALSE);
}

void TQvBalloonWindowEx::MouseMove(TShiftState shift, int x, int y) {
  TQvBalloonWindow::MouseMove(shift, x, y);
  if (!FShowCloseBtn) return;
  UINT state = DFCS_FLAT;
  if (FCloseBtnRect.Contains(TPoint{x, y}) && !ComponentState().Contains(csDesigning))
    state = DFCS_HOT | DFCS_FLAT | (FCloseState & DFCS_PUSHED);
  SetCloseState(state);
}

void TQvBalloonWindowEx::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TQvBalloonWindow::MouseDown(button, shift, x, y);
  if (FShowCloseBtn && button == mbLeft && FCloseBtnRect.Contains(TPoint{x, y}))
    SetCloseState(FCloseState | DFCS_PUSHED);
}

// A release on the close button asks the component instead of clicking the balloon.
void TQvBalloonWindowEx::WMLButtonUp(TMessage& message) {
  if (FShowCloseBtn && (FCloseState & DFCS_PUSHED)) {
    SetCloseState(FCloseState & ~DFCS_PUSHED);
    if (FCloseBtnRect.Contains(PointFromLParam(message.LParam))) {
      // Without csClicked the base class raises no click for this release, so a vetoed close does
      // not turn into OnBalloonClick.
      SetControlState(ControlState() - TControlState{csClicked});
      // The balloon's handlers may free it, and this window with it.
      const TGuard<TQvBalloonWindowEx> self(this);
      FCtrl->CloseButtonClicked();
      // When the handler has freed the window, even the call of the base class below would touch
      // freed memory.
      if (!self) return;
    }
  }
  TQvBalloonWindow::WMLButtonUp(message);
}

// Each point counts as client area, so mouse messages reach the balloon instead of passing through
// to the window underneath.
void TQvBalloonWindowEx::WMNCHitTest(TMessage& message) { message.Result = HTCLIENT; }

void TQvBalloonWindowEx::WndProc(TMessage& message) {
  // A non-zero WParam means that the program is being activated, and the stacking is then chosen
  // again from the current focus.
  if (message.Msg == WM_ACTIVATEAPP && message.WParam != 0 && FCtrl->Active()) ApplyZOrder();
  TQvBalloonWindow::WndProc(message);
}

KES_PUBLISHED_CPP(TQvBalloonWindow) {}

KES_PUBLISHED_CPP(TQvBalloonWindowEx) {}
