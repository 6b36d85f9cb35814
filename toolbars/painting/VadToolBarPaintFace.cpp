/*
 * Paints a complete button face from a TGlowFace record and reports the size its picture and
 * caption need. DrawGlowButtonFace works from back to front: background, border, focus frames,
 * caption, picture and drop-down arrow. It first splits the rectangle into a content area and a
 * drop-down strip. The picture's size then goes into the caption step, which measures the text,
 * finds the picture's place beside it and hands that point on to the picture step. With
 * MeasureOnly the call ends once the size is known.
 */
#include <algorithm>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"
#include "toolbars/painting/VadToolBarPaintVista.h"

namespace vad_toolbar {

using namespace text_detail;

namespace {

// Width of the strip that the content area gives up to the arrow, or its height when the arrow is
// at the bottom.
constexpr int kDropDownSize = 14;
// Extent of the part that Background shades separately, two pixels less than the strip kept free
// for the arrow.
constexpr int kSplitPartSize = 12;

TColor Darker(TColor color, bool dark) { return dark ? AdjustColor(color, -10) : color; }

// The lower half is painted first because the two overlap and the upper one is to cover the seam.
// An empty lower rectangle leaves that half out, as Background does for a drop-down part at the
// bottom. The mirror colours go in reversed: in a vertical gradient ColorMirrorTo lies at the seam
// and ColorMirror at the bottom edge.
void Halves(TGPGraphics& graphics, const TRect& lower, const TRect& upper, const TGlowFace& f, bool dark,
            TGDIPGradient upperKind) {
  if (lower.Bottom > lower.Top)
    DrawRadialGlowEx(&graphics, lower, Darker(f.ColorMirrorTo, dark), Darker(f.ColorMirror, dark), f.GradientMirror,
                     false);
  DrawRadialGlowEx(&graphics, upper, Darker(f.Color, dark), Darker(f.ColorTo, dark), upperKind, true);
}

void Background(TGPGraphics& graphics, const TRect& r, const TGlowFace& f) {
  const int l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom, half = (b - t) / 2;
  if (!(f.DropDown && f.DropDownSplit && f.DropDownLine)) {
    // With t = 0 and b = 23, half is 11: the lower half covers rows 10 to 22 and the upper one
    // rows 0 to 11. An even height shares one row instead of two, so rounding never leaves a gap.
    Halves(graphics, TRect(l, t + half - 1, rt, b), TRect(l, t, rt, b - half), f, false, f.Gradient);
    return;
  }
  // Pressed on the drop-down part the main part is darker, else the drop-down part is.
  const bool mainDark = f.DownPart != 2;
  // DownPart 2 gives the drop-down part the face's own gradient; with any other value it glows
  // radially while the main part is darkened.
  const TGDIPGradient partKind = mainDark ? ggRadial : f.Gradient;
  const int s = kSplitPartSize;
  if (f.DropDownAtBottom) {
    // The main part is halved on what remains above the drop-down part: with t = 0 and b = 52, h2
    // is (52 - 12) / 2 = 20, so the halves cover rows 19 to 39 and 0 to 19, and the part takes
    // rows 40 to 51 in one piece.
    const int h2 = (b - t - s) / 2;
    Halves(graphics, TRect(l, t + h2 - 1, rt, b - s), TRect(l, t, rt, b - h2 - s), f, mainDark, f.Gradient);
    Halves(graphics, TRect(), TRect(l, b - s, rt, b), f, !mainDark, partKind);
    return;
  }
  Halves(graphics, TRect(l, t + half - 1, rt - s, b), TRect(l, t, rt - s, b - half), f, mainDark, f.Gradient);
  Halves(graphics, TRect(rt - s, t + half - 1, rt, b), TRect(rt - s, t, rt, b - half), f, !mainDark, partKind);
}

void Border(TGPGraphics& graphics, const TRect& r, const TGlowFace& f, float radius) {
  const float x = r.Left, y = r.Top, w = r.Right - 1, h = r.Bottom - 1;
  // Positions 1, 2 and 3 are the left, middle and right button of a joined group; any other value
  // gets a frame of its own all round. Middle and right also need Hot, for the separator on their
  // left edge.
  switch (f.ButtonPosition) {
    case 1: DrawGlowFrameLeft(&graphics, f.BorderColor, x, y, w, h, radius); break;
    case 2: DrawGlowFrameMiddle(&graphics, f.BorderColor, x, y, w, h, f.Hot); break;
    case 3: DrawGlowFrameRight(&graphics, f.BorderColor, x, y, w, h, radius, f.Hot); break;
    default: DrawGlowFrame(&graphics, f.BorderColor, x, y, w, h, radius);
  }
}

// A graphic only one pixel wide or high counts as none, so the choice falls through to Picture and
// then to the image list.
bool ValidGraphic(const TGraphic* graphic) {
  return graphic && !graphic->Empty() && graphic->Width() > 1 && graphic->Height() > 1;
}

// Tries the sources in the same order as Picture does; the two must match, or room would be kept
// for a different image from the one drawn. Spacing widens only an existing picture: 16 by 16 with
// Spacing 4 gives 20 by 16, no picture gives 0 by 0.
TSize PictureSize(const TGlowFace& f) {
  TSize size{0, 0};
  if (ValidGraphic(f.Graphic)) size = TSize{f.Graphic->Width(), f.Graphic->Height()};
  else if (f.Picture && !f.Picture->Empty()) size = TSize{f.Picture->Width(), f.Picture->Height()};
  else if (f.ImageIndex >= 0 && f.Images) size = TSize{f.Images->Width(), f.Images->Height()};
  if (size.cx > 0 && f.Spacing > 0) size.cx += f.Spacing;
  return size;
}

// Layout 6 has no vertical flag and so stays at the top; layouts 0 and 4 take the default, left
// and vertically centred.
UINT GdiCaptionFlags(int layout) {
  switch (layout) {
    case 1:
    case 2:
    case 3: return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    case 5: return DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    case 6: return DT_SINGLELINE | DT_CENTER;
    case 7: return DT_SINGLELINE | DT_BOTTOM | DT_CENTER;
    default: return DT_SINGLELINE | DT_VCENTER;
  }
}

struct TCaptionBlock {
  TGPRectF Box{};
  TPoint PicturePoint;
};

// Layouts 4 to 7 push the text to the left, right, top and bottom; the others centre it both ways.
// HotkeyPrefixShow hides the "&" and underlines the character after it.
void SetFaceFormat(TGPStringFormat& format, const TGlowFace& f) {
  if (!f.WordWrap) format.SetFormatFlags(StringFormatFlagsNoWrap);
  format.SetAlignment(f.Layout == 4 ? StringAlignmentNear
                                    : (f.Layout == 5 ? StringAlignmentFar : StringAlignmentCenter));
  format.SetLineAlignment(f.Layout == 6 ? StringAlignmentNear
                                        : (f.Layout == 7 ? StringAlignmentFar : StringAlignmentCenter));
  format.SetHotkeyPrefix(HotkeyPrefixShow);
  format.SetTrimming(f.Trimming);
}

// Measures the caption (`size` gets the block) and, unless only measuring, draws it; answers the picture's point.
TPoint Caption(TCanvas* canvas, TGPGraphics& graphics, const TRect& r, const TRect& c, TSize picture,
               const TGlowFace& f, TSize& size) {
  const String& text = f.Caption.empty() ? f.WideCaption : f.Caption;
  std::unique_ptr<TGPFont> font = CaptionFont(f.Font, kBoldItalicUnderline);
  TGPStringFormat format(0, 0);
  SetFaceFormat(format, f);
  SetRenderingHint(graphics, f.AntiAlias);
  // When only measuring, a 4096 by 4096 area keeps the button's present size from wrapping or
  // trimming the text.
  TGPRectF layout = f.MeasureOnly ? BuildRectF(c.Left, c.Top, 4096, 4096) : FloatRect(c);
  const bool gdiPlus = f.AntiAlias != aaNone && IsVectorFont(canvas);
  TGPRectF box{};
  // DrawText measures with the font selected in the canvas, so this must come before the
  // DT_CALCRECT call.
  canvas->Font()->Assign(*f.Font);
  if (gdiPlus) {
    graphics.MeasureString(text, static_cast<int>(text.size()), font.get(), layout, &format, box);
  } else {
    // DT_CALCRECT paints nothing; it fits the right edge of `measured` to the text.
    RECT measured{c.Left, c.Top, c.Right, c.Bottom};
    const int height = DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &measured,
                                DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    box = BuildRectF(measured.left, measured.top, measured.right - measured.left, height);
    const int cw = c.Right - c.Left, ch = c.Bottom - c.Top;
    // The GDI box starts at the left edge of `c` and is moved by hand so that the combined width
    // is centred: an area of 100, a text of 50 and a picture of 20 give (100 - 50 - 20) / 2 = 15.
    if (f.Layout == 0) box.X = c.Left + (cw - box.Width - picture.cx) / 2;
    if (f.Layout == 1) box.Y = (ch + c.Top - height - picture.cy - 2) / 2;
  }
  // picture.cx already holds one Spacing from PictureSize. A text 50 by 13 with a 16 by 16 picture
  // and Spacing 4 gives a width of 50 + 20 + 4 = 74 and a height of max(17, 20) = 20.
  size = TSize{RoundF(box.Width) + picture.cx + f.Spacing,
               std::max(RoundF(box.Height) + f.Spacing, picture.cy + f.Spacing)};
  if (f.MeasureOnly) return TPoint(c.Left, c.Top);
  TPoint point(c.Left, c.Top);
  if (picture.cx > 0 || picture.cy > 0) {
    // The remainder gives layouts 4 to 7 the same picture placement as 0 to 3.
    const TPicturePlacement place = PlacePicture(f.Layout % 4, c, picture.cx, picture.cy, box);
    layout = place.Layout;
    point = place.Point;
  }
  if (f.TextInWholeRect) layout = FloatRect(r);
  // With TextInWholeRect the text may run across the graphic, so the graphic is drawn here, before
  // the text, and DrawGlowButtonFace skips its own picture step.
  if (f.ShowPicture && f.TextInWholeRect && ValidGraphic(f.Graphic)) canvas->Draw(point.X, point.Y, f.Graphic);
  // Even with the caption hidden, the picture step needs the point worked out above.
  if (!f.DrawCaption) return point;
  if (gdiPlus) {
    TGPSolidBrush brush(ColorToGPColor(f.Enabled ? f.Font->Color() : clGray));
    graphics.DrawString(text, static_cast<int>(text.size()), font.get(), layout, &format, &brush);
    return point;
  }
  // The clear brush keeps DrawText from filling a box behind the letters over the face already
  // painted.
  canvas->Brush()->SetStyle(bsClear);
  if (!f.Enabled) canvas->Font()->SetColor(clGray);
  RECT target{RoundF(layout.X) + (f.Layout == 4 ? 2 : 0), RoundF(layout.Y), RoundF(layout.X + layout.Width),
              RoundF(layout.Y + layout.Height)};
  DrawText(canvas->Handle(), f.Caption.c_str(), static_cast<int>(f.Caption.size()), &target, GdiCaptionFlags(f.Layout));
  return point;
}

// `beside` is the point found by Caption and counts only when there is a caption; otherwise the
// picture is centred. A picture larger than the area starts at its top-left corner, since the
// offsets are held at 0 or more.
void Picture(TCanvas* canvas, const TRect& c, TSize size, TPoint beside, bool hasCaption, const TGlowFace& f) {
  TRect area = c;
  // Taking 8 pixels off the side next to the arrow moves a centred picture about 4 pixels away
  // from it.
  if (f.DropDown) (f.DropDownAtBottom ? area.Bottom : area.Right) -= 8;
  const int w = area.Right - area.Left, h = area.Bottom - area.Top;
  auto centred = [&](int pw, int ph) {
    return TPoint(area.Left + std::max(0, (w - pw) / 2), area.Top + std::max(0, (h - ph) / 2));
  };
  if (ValidGraphic(f.Graphic)) {
    const TPoint at = hasCaption ? beside : centred(f.Graphic->Width(), f.Graphic->Height());
    canvas->Draw(at.X, at.Y, f.Graphic);
  } else if (f.Picture && !f.Picture->Empty()) {
    const TPoint at = hasCaption ? beside : centred(size.cx, size.cy);
    canvas->Draw(at.X, at.Y, f.Picture);
  } else if (f.ImageIndex >= 0 && f.Images) {
    const TPoint at = hasCaption ? beside : centred(f.Images->Width(), f.Images->Height());
    f.Images->Draw(canvas, at.X, at.Y, f.ImageIndex, f.ImageEnabled);
  }
}

void DropDownPart(TCanvas* canvas, const TRect& d, const TGlowFace& f) {
  if (f.DropDownSplit && f.DropDownLine && f.BorderColor != clNone) {
    canvas->Pen()->SetColor(f.BorderColor);
    canvas->MoveTo(d.Left, d.Top);
    if (f.DropDownAtBottom) canvas->LineTo(d.Right, d.Top);
    else canvas->LineTo(d.Left, d.Bottom);
  }
  const int dw = d.Right - d.Left, dh = d.Bottom - d.Top;
  // The offsets are reckoned for the downward arrow of 5 by 3 pixels: in a strip 14 wide and 22
  // high it starts 4 from the left and (22 - 3) / 2 + 1 = 10 from the top.
  DrawGlowDropDownArrow(canvas, TPoint(d.Left + (dw - 5) / 2, d.Top + (dh - 3) / 2 + 1), f.Enabled ? clBlack : clGray,
                        clWhite, f.ArrowDown);
}

}  // namespace

void DrawGlowButtonFace(TCanvas* canvas, const TRect& r, const TGlowFace& f, TSize& size) {
  const TRect d = f.DropDownAtBottom ? TRect(r.Left, r.Bottom - kDropDownSize, r.Right, r.Bottom)
                                     : TRect(r.Right - kDropDownSize, r.Top, r.Right, r.Bottom);
  TRect c = r;
  if (f.DropDown) (f.DropDownAtBottom ? c.Bottom : c.Right) = f.DropDownAtBottom ? d.Top : d.Left;
  TGPGraphics graphics(canvas->Handle());
  if (!f.Transparent) Background(graphics, r, f);
  // Switched on after the background fills, so that it serves the frames with their rounded
  // corners.
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  const float radius = f.Rounded ? 3 : 0;
  if (!f.Transparent && f.ShowBorder && f.BorderColor != clNone) Border(graphics, r, f, radius);
  if (f.Focus) {
    const float w = r.Right - r.Left, h = r.Bottom - r.Top;
    // Two frames nested inside the border: on a button 50 wide they run from 1 to 48 and from 2 to
    // 47.
    DrawGlowFrame(&graphics, TColor(0xE4AD89), r.Left + 1, r.Top + 1, w - 3, h - 3, radius);
    DrawGlowFocusFrame(&graphics, clGray, r.Left + 2, r.Top + 2, w - 5, h - 5, radius);
  }
  const TSize picture = PictureSize(f);
  // Stands as the answer when there is no caption or no font; otherwise Caption replaces it with
  // the size of text and picture together.
  size = picture;
  const bool hasCaption = !(f.Caption.empty() && f.WideCaption.empty());
  TPoint beside(c.Left, c.Top);
  if (hasCaption && f.Font) beside = Caption(canvas, graphics, r, c, picture, f, size);
  if (f.MeasureOnly) return;
  if (f.ShowPicture && !f.TextInWholeRect) Picture(canvas, c, picture, beside, hasCaption, f);
  if (f.DropDown) DropDownPart(canvas, d, f);
}

}  // namespace vad_toolbar
