#include "platform/vcl/stdctrls/ExtCtrls.h"

#include "platform/gdi/Gdi.h"

namespace {

// Draws one bevel ring and moves rect inside it.
void DrawBevel(HDC dc, TRect& rect, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  if (cut != bvSpace) {
    COLORREF topLeft = ColorToRGB(cut == bvLowered ? clBtnShadow : clBtnHighlight);
    COLORREF bottomRight = ColorToRGB(cut == bvLowered ? clBtnHighlight : clBtnShadow);
    for (int i = 0; i < width; ++i) {
      HBRUSH light = CreateSolidBrush(topLeft);
      HBRUSH dark = CreateSolidBrush(bottomRight);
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
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csOpaque, csDoubleClicks, csReplicatable, csParentBackground};
  SetBounds(0, 0, 185, 41);
  SetParentColor(false);
  SetColor(clBtnFace);
}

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
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
  flags |= FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
  HGDIOBJ oldFont = SelectObject(dc, AsObject(Font()->Handle()));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &inner, flags);
  SelectObject(dc, oldFont);
}
