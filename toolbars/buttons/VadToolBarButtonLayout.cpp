// Where image and caption go: the horizontal table, and the vertical one,
// which is the horizontal layout turned a quarter clockwise.
#include "platform/gdi/GdiConsts.h"
#include "toolbars/buttons/VadToolBarButtonPaint.h"

namespace vad_toolbar {

namespace {

// Sizes only, no positions. TW and TH are those of the unturned caption, so in the vertical layout
// TW counts along the height and TH along the width.
struct TParts {
  int W, H, BH, IW, IH, TW, TH, SP;
};

TParts PartsOf(const TGlyphCaptionInput& in) {
  const int tw = in.Text.cx, th = in.Text.cy;
  // Without a caption there is no gap to keep, and the image alone is centred.
  const int sp = (tw >= 1 && th >= 1) ? in.Spacing : 0;
  return {in.Rect.Right - in.Rect.Left,
          in.Rect.Bottom - in.Rect.Top,
          in.ButtonHeight,
          in.Image.cx,
          in.Image.cy,
          tw,
          th,
          sp};
}

// Image, gap and caption are centred as one block. Offsets are worked out from sizes alone, so the
// rectangle is expected to start at 0,0.
void LayoutHorizontal(const TGlyphCaptionInput& in, const TParts& p, TGlyphCaptionLayout& l) {
  const TRect& r = in.Rect;
  switch (in.GlyphPosition) {
    case gpLeft:
      // With width 100, text 40, image 16 and gap 4 the image starts at (100 - 60) / 2 = 20 and
      // the caption at 20 + 16 + 4 = 40.
      l.Image = TPoint((p.W - (p.TW + p.IW + p.SP)) / 2, (p.BH - p.IH) / 2);
      l.Text = TRect(l.Image.X + p.IW + p.SP, r.Top, r.Right, r.Bottom);
      l.Flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
      break;
    case gpTop:
      l.Image = TPoint((p.W - p.IW) / 2, (p.BH - (p.TH + p.IH + p.SP)) / 2);
      l.Text = TRect(r.Left, l.Image.Y + p.IH + p.SP, r.Right, r.Bottom);
      l.Flags = DT_CENTER | DT_SINGLELINE;
      break;
    case gpRight: {
      // g is the free margin on either side of the block; the image is set back from the right
      // edge by it and the caption starts at it.
      const int g = (p.W - (p.IW + p.SP + p.TW)) / 2;
      l.Image = TPoint(p.W - g - p.IW, (p.BH - p.IH) / 2);
      l.Text = TRect(g, r.Top, l.Image.X - p.SP, r.Bottom);
      l.Flags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
      break;
    }
    case gpBottom: {
      const int g = (p.BH - (p.IH + p.SP + p.TH)) / 2;
      l.Image = TPoint((p.W - p.IW) / 2, p.BH - g - p.IH);
      l.Text = TRect(r.Left, l.Image.Y - p.SP - p.TH, r.Right, l.Image.Y);
      l.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      break;
    }
  }
  l.Origin = l.Text.TopLeft();
}

// `t`.Left moved so that a turned caption `th` wide sits in the middle of `t`.
void CentreTurnedCaption(TRect& t, int th) { t.Left = t.Right - (t.Right - t.Left - th) / 2; }

void LayoutVertical(const TGlyphCaptionInput& in, const TParts& p, TGlyphCaptionLayout& l) {
  const TRect& r = in.Rect;
  switch (in.GlyphPosition) {
    case gpLeft:
      l.Image = TPoint((p.W - p.IW) / 2, (p.H - (p.TW + p.IH + p.SP)) / 2);
      // With width 30 and text height 14 this gives 30 - 8 = 22, and the turned caption fills
      // columns 8 to 22.
      l.Text = TRect(r.Right - (p.W - p.TH) / 2, l.Image.Y + p.IH + p.SP, r.Right, r.Bottom);
      l.Flags = DT_CENTER | DT_SINGLELINE;
      l.Origin = l.Text.TopLeft();
      break;
    case gpTop: {
      const int g = (p.W - (p.IW + p.SP + p.TH)) / 2;
      l.Image = TPoint(p.W - g - p.IW, (p.H - p.IH) / 2);
      l.Text = TRect(r.Left, r.Top + (p.H - p.TW) / 2, l.Image.X - p.SP, r.Bottom);
      // For a text area from 0 to 27 and a text height of 14, Left becomes 27 - 13 / 2 = 21, so
      // the caption lies between 7 and 21.
      CentreTurnedCaption(l.Text, p.TH);
      l.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      l.Origin = l.Text.TopLeft();
      break;
    }
    case gpRight: {
      const int g = (p.H - (p.IH + p.SP + p.TW)) / 2;
      l.Image = TPoint((p.W - p.IW) / 2, p.H - g - p.IH);
      l.Text = TRect(r.Right - (p.W - p.TH) / 2, r.Top + g, r.Right, l.Image.Y - p.SP);
      l.Flags = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
      l.Origin = l.Text.TopLeft();
      break;
    }
    case gpBottom:
      l.Image = TPoint((p.W - p.IW - p.SP - p.TH) / 2, (p.H - p.IH) / 2);
      l.Text = TRect(l.Image.X + p.SP + p.IW, r.Top, r.Right, r.Bottom);
      CentreTurnedCaption(l.Text, p.TH);
      l.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      // The text area spans the full height here, so the start is centred separately: height 100
      // and text 40 give 30.
      l.Origin = TPoint(l.Text.Left, l.Text.Top + (l.Text.Bottom - l.Text.Top - p.TW) / 2);
      break;
  }
}

// Without AutoSize an image pushed off the start is put back at 1 and the caption shortened.
void ClampStart(const TGlyphCaptionInput& in, TGlyphCaptionLayout& l) {
  if (in.AutoSize) return;
  if (!in.Vertical && l.Image.X < 0) {
    // Image and caption move by the same amount, which keeps the gap: an image at -7 goes to 1 and
    // the caption moves 8. Its right edge stays, so the caption gets shorter.
    l.Text.Left += -l.Image.X + 1;
    l.Image.X = 1;
    l.Flags |= DT_END_ELLIPSIS;
  } else if (in.Vertical && l.Image.Y < 0) {
    l.Text.Top += -l.Image.Y + 1;
    // A turned caption is drawn from Origin and not from Text, so both have to move.
    l.Origin.Y += -l.Image.Y + 1;
    l.Image.Y = 1;
    l.Flags |= DT_END_ELLIPSIS;
  }
}

}  // namespace

TGlyphCaptionLayout LayoutGlyphAndCaption(const TGlyphCaptionInput& in) {
  const TParts p = PartsOf(in);
  TGlyphCaptionLayout l;
  if (in.Vertical) LayoutVertical(in, p, l);
  else LayoutHorizontal(in, p, l);
  ClampStart(in, l);
  return l;
}

}  // namespace vad_toolbar
