// Scroll boxes: ranges from the children, bars as child windows over the
// box's edges, scrolling by messages, the wheel and clicks on the bars.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"
#include "platform/win/Environment.h"

namespace {

constexpr int kBorder = 2;
constexpr int kWheelDelta = 120;

int BarThickness(TScrollBarKind kind) { return GetSystemMetrics(kind == sbVertical ? SM_CXVSCROLL : SM_CYHSCROLL); }

}  // namespace

// One bar of a scroll box: arrows at the ends, a thumb showing the visible part.
// Arrows step by Increment; the track on either side of the thumb pages.
class TScrollBoxBar : public TCustomControl {
 public:
  explicit TScrollBoxBar(TControlScrollBar& bar) : TCustomControl(nullptr), FBar(bar) {
    FControlStyle.Include(csOpaque);
    SetVisible(false);
  }
  // Room at the far end, where the horizontal bar fills the corner between the bars.
  void SetCorner(int value) { FCorner = value; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  bool Vertical() const { return FBar.FKind == sbVertical; }
  int Length() const { return (Vertical() ? Height() : Width()) - FCorner; }
  int Arrow() const { return std::min(Length() / 2, BarThickness(FBar.FKind)); }
  // The thumb's start and length along the bar.
  std::pair<int, int> Thumb() const;
  TRect AlongRect(int start, int length) const {
    return Vertical() ? Rect(0, start, Width(), start + length) : Rect(start, 0, start + length, Height());
  }

  TControlScrollBar& FBar;
  int FCorner = 0;
};

std::pair<int, int> TScrollBoxBar::Thumb() const {
  int track = Length() - 2 * Arrow();
  int page = FBar.PageSize();
  if (track <= 0 || FBar.FRange <= page) return {Arrow(), 0};
  int length = std::max(Arrow() / 2, track * page / FBar.FRange);
  return {Arrow() + (track - length) * FBar.FPosition / std::max(1, FBar.MaxPosition()), length};
}

void TScrollBoxBar::Paint() {
  TCanvas& canvas = *Canvas();
  FillWith(canvas, AlongRect(0, Length()), clScrollBar);
  FillWith(canvas, AlongRect(Length(), FCorner), clBtnFace);
  RECT first = AlongRect(0, Arrow());
  RECT last = AlongRect(Length() - Arrow(), Arrow());
  DrawFrameControl(canvas.Handle(), &first, DFC_SCROLL, Vertical() ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
  DrawFrameControl(canvas.Handle(), &last, DFC_SCROLL, Vertical() ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
  auto [start, length] = Thumb();
  if (length == 0) return;
  TRect thumb = AlongRect(start, length);
  FillWith(canvas, thumb, clBtnFace);
  DrawEdgeAround(canvas, thumb, EDGE_RAISED);
}

void TScrollBoxBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TScrollBoxBar> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft) return;
  int along = Vertical() ? y : x;
  if (along >= Length()) return;
  if (along < Arrow()) FBar.ScrollMessage(SB_LINEUP, 0);
  else if (along >= Length() - Arrow()) FBar.ScrollMessage(SB_LINEDOWN, 0);
  else FBar.ScrollMessage(along < Thumb().first ? SB_PAGEUP : SB_PAGEDOWN, 0);
}

// ---- TControlScrollBar ----

TControlScrollBar::TControlScrollBar(TScrollBox& box, TScrollBarKind kind) : FBox(box), FKind(kind) {}

void TControlScrollBar::Assign(const TPersistent& source) {
  auto* other = dynamic_cast<const TControlScrollBar*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FIncrement = other->FIncrement;
  FTracking = other->FTracking;
  FVisible = other->FVisible;
  SetRange(other->FRange);
  SetPosition(other->FPosition);
}

void TControlScrollBar::SetRange(int value) {
  FBox.FAutoScroll = false;
  SetRangeQuietly(value);
  FBox.Realign();
}

bool TControlScrollBar::IsRangeStored() const { return !FBox.AutoScroll(); }

void TControlScrollBar::SetPosition(int value) {
  if (FBox.ComponentState().Contains(csLoading)) {
    FPosition = std::max(0, value);
    return;
  }
  int newPosition = std::clamp(value, 0, MaxPosition());
  int delta = FPosition - newPosition;
  if (delta == 0) return;
  FPosition = newPosition;
  TGuard<TScrollBox> box(&FBox);  // the box owns this bar
  if (FKind == sbHorizontal) FBox.ScrollBy(delta, 0);
  else FBox.ScrollBy(0, delta);
  if (!box) return;
  if (TScrollBoxBar* drawn = (FKind == sbHorizontal ? FBox.FHorzBar : FBox.FVertBar).get()) drawn->Invalidate();
}

void TControlScrollBar::SetVisible(bool value) {
  FVisible = value;
  FBox.Realign();
}

int TControlScrollBar::PageSize() const {
  TRect inner = FBox.InnerRect();
  return FKind == sbHorizontal ? inner.Width() : inner.Height();
}

void TControlScrollBar::ScrollMessage(int code, int thumb) {
  int page = std::max(1, PageSize() * 9 / 10);
  switch (code) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - page); break;
    case SB_PAGEDOWN: SetPosition(FPosition + page); break;
    case SB_THUMBPOSITION: SetPosition(thumb); break;
    case SB_THUMBTRACK:
      if (FTracking) SetPosition(thumb);
      break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(MaxPosition()); break;
    default: break;
  }
}

// ---- TScrollBox ----

TScrollBox::TScrollBox(TComponent* owner)
    : TCustomControl(owner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(*this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(*this, sbVertical)) {
  FControlStyle =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque};
  SetBounds(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clBtnFace);
  FHorzBar = std::make_unique<TScrollBoxBar>(*FHorzScrollBar);
  FVertBar = std::make_unique<TScrollBoxBar>(*FVertScrollBar);
  FHorzBar->SetParent(this);
  FVertBar->SetParent(this);
}

TScrollBox::~TScrollBox() {
  FUpdatingBars = true;
  FHorzBar.reset();
  FVertBar.reset();
}

bool TScrollBox::IsBar(const TControl* control) const { return control == FHorzBar.get() || control == FVertBar.get(); }

// The client area inside the border, less the bars that show.
TRect TScrollBox::InnerRect() const {
  TRect rect = ClientRect();
  rect = Rect(rect.Left + kBorder, rect.Top + kBorder, rect.Right - kBorder, rect.Bottom - kBorder);
  if (FVertScrollBar->FShown) rect.Right -= BarThickness(sbVertical);
  if (FHorzScrollBar->FShown) rect.Bottom -= BarThickness(sbHorizontal);
  rect.Right = std::max(rect.Left, rect.Right);
  rect.Bottom = std::max(rect.Top, rect.Bottom);
  return rect;
}

// Aligned children fill the scrolled content, not only the part in view.
void TScrollBox::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  TRect inner = InnerRect();
  rect = Bounds(inner.Left - FHorzScrollBar->FPosition, inner.Top - FVertScrollBar->FPosition,
                std::max(inner.Width(), FHorzScrollBar->FRange), std::max(inner.Height(), FVertScrollBar->FRange));
}

TRect TScrollBox::BarRect(TScrollBarKind kind) const {
  TRect inner = InnerRect();
  if (kind == sbVertical) return Rect(inner.Right, inner.Top, inner.Right + BarThickness(sbVertical), inner.Bottom);
  return Rect(inner.Left, inner.Bottom, inner.Right, inner.Bottom + BarThickness(sbHorizontal));
}

void TScrollBox::SetAutoScroll(bool value) {
  FAutoScroll = value;
  Realign();
}

// The extent reached by the visible children, measured from the unscrolled
// origin. Children aligned to the far side add their size instead; those
// stretched along a direction do not count in it.
void TScrollBox::CalcAutoRange() {
  int right = 0;
  int bottom = 0;
  int rightMargin = 0;
  int bottomMargin = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (!child->Visible() || IsBar(child)) continue;
    TAlign align = child->Align();
    if (align == alNone || align == alLeft)
      right = std::max(right, child->Left() + child->Width() + FHorzScrollBar->FPosition - kBorder);
    if (align == alNone || align == alTop)
      bottom = std::max(bottom, child->Top() + child->Height() + FVertScrollBar->FPosition - kBorder);
    if (align == alRight) rightMargin += child->Width();
    if (align == alBottom) bottomMargin += child->Height();
  }
  FHorzScrollBar->SetRangeQuietly(right + rightMargin);
  FVertScrollBar->SetRangeQuietly(bottom + bottomMargin);
}

// A bar that shows takes room from the other direction, so the second pass
// catches a bar needed only because the other one appeared.
void TScrollBox::UpdateShownBars() {
  FHorzScrollBar->FShown = false;
  FVertScrollBar->FShown = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (TControlScrollBar* bar : {FHorzScrollBar.get(), FVertScrollBar.get()})
      bar->FShown = bar->FVisible && bar->FRange > bar->PageSize();
  }
}

void TScrollBox::UpdateScrollBars() {
  if (FUpdatingBars || ComponentState().Contains(csLoading)) return;
  TGuard<TScrollBox> self(this);
  FUpdatingBars = true;
  if (FAutoScroll) CalcAutoRange();
  UpdateShownBars();
  for (TControlScrollBar* bar : {FHorzScrollBar.get(), FVertScrollBar.get()}) {
    bar->SetPosition(bar->FShown ? bar->FPosition : 0);
    if (!self) return;  // a moved child's OnResize freed it
  }
  PlaceBars();
  FUpdatingBars = false;
}

// The bars stay on top of children added after them.
void TScrollBox::PlaceBars() {
  if (!FHorzBar || !FVertBar) return;
  for (TScrollBoxBar* shown : {FHorzBar.get(), FVertBar.get()}) {
    TControlScrollBar& bar = shown == FHorzBar.get() ? *FHorzScrollBar : *FVertScrollBar;
    shown->SetVisible(bar.FShown);
    if (!bar.FShown) continue;
    TRect rect = BarRect(bar.FKind);
    bool corner = shown == FHorzBar.get() && FVertScrollBar->FShown;
    shown->SetCorner(corner ? BarThickness(sbVertical) : 0);
    if (corner) rect.Right += BarThickness(sbVertical);
    shown->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    shown->BringToFront();
    shown->Invalidate();
  }
}

// The children are held by themselves, not by their places: a moved child's OnResize may free
// a child, the box or its form. Each child left moves by the same amount.
void TScrollBox::ScrollBy(int dx, int dy) {
  TGuard<TScrollBox> self(this);
  std::vector<TGuard<TControl>> moving;
  for (int i = 0; i < ControlCount(); ++i)
    if (!IsBar(Controls(i))) moving.emplace_back(Controls(i));
  DisableAlign();
  for (const TGuard<TControl>& child : moving) {
    if (!self) return;
    if (child && child->Parent() == this)
      child->SetBounds(child->Left() + dx, child->Top() + dy, child->Width(), child->Height());
  }
  if (self) EnableAlign();
}

void TScrollBox::ScrollInView(TControl* control) {
  if (!control || control->Parent() != this) return;
  TRect inner = InnerRect();
  TGuard<TScrollBox> self(this);
  TGuard<TControl> shown(control);
  auto bring = [&self](TControlScrollBar& bar, int low, int high, int viewLow, int viewHigh) {
    int before = bar.Position();
    if (high > viewHigh) bar.SetPosition(before + high - viewHigh);
    if (!self) return;  // a moved child's OnResize freed the box
    int shiftedLow = low - (bar.Position() - before);
    if (shiftedLow < viewLow) bar.SetPosition(bar.Position() - (viewLow - shiftedLow));
  };
  bring(*FHorzScrollBar, control->Left(), control->Left() + control->Width(), inner.Left, inner.Right);
  if (!self || !shown || shown->Parent() != this) return;
  bring(*FVertScrollBar, control->Top(), control->Top() + control->Height(), inner.Top, inner.Bottom);
}

// A stream holds the children where they were when scrolled, so a position
// read from it is only noted, and the ranges wait for all the children.
void TScrollBox::Loaded() {
  TCustomControl::Loaded();
  Realign();
}

// A bar that appears or goes changes the room the aligned children have.
void TScrollBox::AlignControls(TControl* control, TRect& rect) {
  TGuard<TScrollBox> self(this);
  TCustomControl::AlignControls(control, rect);
  if (!self) return;  // a child's OnResize freed it
  bool horzShown = FHorzScrollBar->FShown;
  bool vertShown = FVertScrollBar->FShown;
  UpdateScrollBars();
  if (!self) return;
  if (horzShown == FHorzScrollBar->FShown && vertShown == FVertScrollBar->FShown) return;
  rect = ClientRect();
  AdjustClientRect(rect);
  TCustomControl::AlignControls(control, rect);
}

void TScrollBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
      TControlScrollBar& bar = message.Msg == WM_HSCROLL ? *FHorzScrollBar : *FVertScrollBar;
      bar.ScrollMessage(static_cast<int16_t>(LOWORD(message.WParam)), static_cast<int16_t>(HIWORD(message.WParam)));
      message.Result = 0;
      break;
    }
    default: TCustomControl::Dispatch(message); break;
  }
}

// A notch scrolls three lines of the vertical bar, or of the horizontal one
// with Shift held or when only that one shows.
bool TScrollBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  bool horizontal = shift.Contains(ssShift) || !FVertScrollBar->FShown;
  TControlScrollBar& bar = horizontal ? *FHorzScrollBar : *FVertScrollBar;
  if (!bar.FShown) return false;
  bar.SetPosition(bar.FPosition - wheelDelta * 3 * bar.FIncrement / kWheelDelta);
  return true;
}

void TScrollBox::Paint() {
  TRect rect = ClientRect();
  FillWith(*Canvas(), rect, Color());
  DrawEdgeAround(*Canvas(), rect, EDGE_SUNKEN);
}
