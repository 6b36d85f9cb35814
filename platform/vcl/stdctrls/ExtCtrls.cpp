/*
 * Paints a panel with its bevels and caption, and publishes the properties of the panel, image,
 * shape, splitter, scroll bar, scroll box and timer classes. A panel's frame is an outer bevel, a
 * border and an inner bevel, one inside the next. Paint works inwards through them by shrinking
 * one rectangle, while AdjustClientRect adds up the same widths to make room for child controls,
 * so the two have to agree. Setters that change the bevels realign the children as well as
 * repaint; those for the caption only repaint.
 */
#include "platform/vcl/stdctrls/ExtCtrls.h"

#include "platform/classes/Published.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/graphics/IntegerIdents.h"

namespace {

// Draws one bevel ring and moves rect inside it.
void DrawBevel(HDC dc, TRect& rect, TBevelCut cut, int width) {
  // bvNone takes no room, while bvSpace draws nothing but still moves rect in by width.
  // AdjustClientRect counts them the same way.
  if (cut == bvNone) return;
  if (cut != bvSpace) {
    // The light seems to fall from the top left; a lowered bevel swaps the two colours.
    COLORREF topLeft = ColorToRGB(cut == bvLowered ? clBtnShadow : clBtnHighlight);
    COLORREF bottomRight = ColorToRGB(cut == bvLowered ? clBtnHighlight : clBtnShadow);
    for (int i = 0; i < width; ++i) {
      HBRUSH light = CreateSolidBrush(topLeft);
      HBRUSH dark = CreateSolidBrush(bottomRight);
      // Top and left stop one pixel short, which leaves the top-right and bottom-left corners to
      // the other colour. For a rect of 0, 0, 10, 10 the first ring's top covers x 0 to 9, and its
      // right edge x 9 to 10 over the full height.
      RECT top{rect.Left + i, rect.Top + i, rect.Right - i - 1, rect.Top + i + 1};
      RECT left{rect.Left + i, rect.Top + i, rect.Left + i + 1, rect.Bottom - i - 1};
      RECT bottom{rect.Left + i, rect.Bottom - i - 1, rect.Right - i, rect.Bottom - i};
      RECT right{rect.Right - i - 1, rect.Top + i, rect.Right - i, rect.Bottom - i};
      FillRect(dc, &top, light);
      FillRect(dc, &left, light);
      FillRect(dc, &bottom, dark);
      FillRect(dc, &right, dark);
      DeleteObject(AsObject(light));
      DeleteObject(AsObject(dark));
    }
  }
  rect = Rect(rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width);
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // Assigned as a whole, so a flag set by the base constructor stays only if it is named here.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,  csSetCaption,
                                csOpaque,          csDoubleClicks, csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clBtnFace);
}

// For changes to the bevels: they move the client area, so the children have to be laid out again
// too.
void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  Changed();
}

void TCustomPanel::SetBevelWidth(int value) {
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  Changed();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomPanel::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  // With a BorderWidth of 2, a BevelWidth of 1 and only the outer bevel the inset is 3: a rect of
  // 0, 0, 185, 41 becomes 3, 3, 182, 38.
  int inset = BorderWidth();
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  rect = Rect(rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset);
}

void TCustomPanel::Paint() {
  HDC dc = Canvas()->Handle();
  TRect rect = ClientRect();
  DrawBevel(dc, rect, FBevelOuter, FBevelWidth);
  rect = Rect(rect.Left + BorderWidth(), rect.Top + BorderWidth(), rect.Right - BorderWidth(),
              rect.Bottom - BorderWidth());
  DrawBevel(dc, rect, FBevelInner, FBevelWidth);
  HBRUSH fill = CreateSolidBrush(ColorToRGB(Color()));
  RECT inner = rect;
  FillRect(dc, &inner, fill);
  DeleteObject(AsObject(fill));
  String caption = Caption();
  if (!FShowCaption || caption.empty()) return;
  // The caption is one line, centred in height and aligned within inner, so it keeps inside the
  // bevels.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
  flags |= FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
  // The font's handle is only lent to dc; the old one is selected again at the end so that dc
  // doesn't hold on to it.
  HGDIOBJ oldFont = SelectObject(dc, AsObject(Font()->Handle()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &inner, flags);
  SelectObject(dc, oldFont);
}

KES_PUBLISHED_CPP(TCustomPanel) {}

KES_PUBLISHED_CPP(TPanel) {
  b.Property(u"Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
  b.Property(u"BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
  b.Property(u"BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
  b.Property(u"BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
  b.Property(u"BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
  b.Property(u"ShowCaption", &TPanel::ShowCaption, &TPanel::SetShowCaption).Default(true);
}

KES_PUBLISHED_CPP(TImage) {
  b.Property(u"AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  b.Property(u"Center", &TImage::Center, &TImage::SetCenter).Default(false);
  b.Property(u"Picture", &TImage::Picture, &TImage::SetPicture);
  b.Property(u"Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
  b.Property(u"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  b.Property(u"Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

KES_PUBLISHED_CPP(TShape) {
  b.Property(u"Brush", &TShape::Brush, &TShape::SetBrush);
  b.Property(u"Pen", &TShape::Pen, &TShape::SetPen);
  b.Property(u"Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

KES_PUBLISHED_CPP(TSplitter) {
  // A splitter is made standing at the left; one a text sets loose says so.
  b.Property(u"Align", &TSplitter::Align, &TSplitter::SetAlign).Default(alLeft);
  // Read after Align, which turns the arrow along the drag: any cursor set, the default arrow too.
  b.Property(u"Cursor", &TSplitter::Cursor, &TSplitter::SetCursor)
      .AsNamedInteger(CursorTypeInfo())
      .NoDefault()
      .Stored(&TSplitter::IsCursorStored);
  b.Property(u"Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
  b.Property(u"MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
  // The same member is given for reading and for writing, as with the timer's event below.
  b.Property(u"OnMoved", &TSplitter::OnMoved, &TSplitter::OnMoved);
}

KES_PUBLISHED_CPP(TControlScrollBar) {
  b.Property(u"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
  // A predicate, in place of a fixed default, decides whether Range is stored.
  b.Property(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange)
      .Stored(&TControlScrollBar::IsRangeStored);
  b.Property(u"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
  b.Property(u"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
  b.Property(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

// The two bars are objects of their own, with the properties published above.
KES_PUBLISHED_CPP(TScrollBox) {
  b.Property(u"AutoScroll", &TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll).Default(true);
  b.Property(u"HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar);
  b.Property(u"VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar);
}

KES_PUBLISHED_CPP(TTimer) {
  // With both defaults the timer ticks once a second, Interval being in milliseconds.
  b.Property(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  b.Property(u"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  b.Property(u"OnTimer", &TTimer::OnTimer, &TTimer::OnTimer);
}
