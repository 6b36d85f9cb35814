// Where image and caption go: the horizontal table, and the vertical one,
// which is the horizontal layout turned a quarter clockwise.
#include "platform/gdi/GdiConsts.h"
#include "toolbars/buttons/VadToolBarButtonPaint.h"

namespace vad_toolbar {

namespace {

struct TParts {
  int W, H, BH, IW, IH, TW, TH, SP;
};

TParts PartsOf(const TGlyphCaptionInput& In) {
  const int tw = In.Text.cx, th = In.Text.cy;
  const int sp = (tw >= 1 && th >= 1) ? In.Spacing : 0;
  return {In.Rect.Right - In.Rect.Left, In.Rect.Bottom - In.Rect.Top, In.ButtonHeight, In.Image.cx, In.Image.cy,
          tw, th, sp};
}

void LayoutHorizontal(const TGlyphCaptionInput& In, const TParts& p, TGlyphCaptionLayout& L) {
  const TRect& r = In.Rect;
  switch (In.GlyphPosition) {
    case gpLeft:
      L.Image = TPoint((p.W - (p.TW + p.IW + p.SP)) / 2, (p.BH - p.IH) / 2);
      L.Text = TRect(L.Image.X + p.IW + p.SP, r.Top, r.Right, r.Bottom);
      L.Flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
      break;
    case gpTop:
      L.Image = TPoint((p.W - p.IW) / 2, (p.BH - (p.TH + p.IH + p.SP)) / 2);
      L.Text = TRect(r.Left, L.Image.Y + p.IH + p.SP, r.Right, r.Bottom);
      L.Flags = DT_CENTER | DT_SINGLELINE;
      break;
    case gpRight: {
      const int g = (p.W - (p.IW + p.SP + p.TW)) / 2;
      L.Image = TPoint(p.W - g - p.IW, (p.BH - p.IH) / 2);
      L.Text = TRect(g, r.Top, L.Image.X - p.SP, r.Bottom);
      L.Flags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
      break;
    }
    case gpBottom: {
      const int g = (p.BH - (p.IH + p.SP + p.TH)) / 2;
      L.Image = TPoint((p.W - p.IW) / 2, p.BH - g - p.IH);
      L.Text = TRect(r.Left, L.Image.Y - p.SP - p.TH, r.Right, L.Image.Y);
      L.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      break;
    }
  }
  L.Origin = L.Text.TopLeft();
}

// T.Left moved so that a turned caption TH wide sits in the middle of T.
void CentreTurnedCaption(TRect& T, int TH) { T.Left = T.Right - (T.Right - T.Left - TH) / 2; }

void LayoutVertical(const TGlyphCaptionInput& In, const TParts& p, TGlyphCaptionLayout& L) {
  const TRect& r = In.Rect;
  switch (In.GlyphPosition) {
    case gpLeft:
      L.Image = TPoint((p.W - p.IW) / 2, (p.H - (p.TW + p.IH + p.SP)) / 2);
      L.Text = TRect(r.Right - (p.W - p.TH) / 2, L.Image.Y + p.IH + p.SP, r.Right, r.Bottom);
      L.Flags = DT_CENTER | DT_SINGLELINE;
      L.Origin = L.Text.TopLeft();
      break;
    case gpTop: {
      const int g = (p.W - (p.IW + p.SP + p.TH)) / 2;
      L.Image = TPoint(p.W - g - p.IW, (p.H - p.IH) / 2);
      L.Text = TRect(r.Left, r.Top + (p.H - p.TW) / 2, L.Image.X - p.SP, r.Bottom);
      CentreTurnedCaption(L.Text, p.TH);
      L.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      L.Origin = L.Text.TopLeft();
      break;
    }
    case gpRight: {
      const int g = (p.H - (p.IH + p.SP + p.TW)) / 2;
      L.Image = TPoint((p.W - p.IW) / 2, p.H - g - p.IH);
      L.Text = TRect(r.Right - (p.W - p.TH) / 2, r.Top + g, r.Right, L.Image.Y - p.SP);
      L.Flags = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
      L.Origin = L.Text.TopLeft();
      break;
    }
    case gpBottom:
      L.Image = TPoint((p.W - p.IW - p.SP - p.TH) / 2, (p.H - p.IH) / 2);
      L.Text = TRect(L.Image.X + p.SP + p.IW, r.Top, r.Right, r.Bottom);
      CentreTurnedCaption(L.Text, p.TH);
      L.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
      L.Origin = TPoint(L.Text.Left, L.Text.Top + (L.Text.Bottom - L.Text.Top - p.TW) / 2);
      break;
  }
}

// Without AutoSize an image pushed off the start is put back at 1 and the caption shortened.
void ClampStart(const TGlyphCaptionInput& In, TGlyphCaptionLayout& L) {
  if (In.AutoSize) return;
  if (!In.Vertical && L.Image.X < 0) {
    L.Text.Left += -L.Image.X + 1;
    L.Image.X = 1;
    L.Flags |= DT_END_ELLIPSIS;
  } else if (In.Vertical && L.Image.Y < 0) {
    L.Text.Top += -L.Image.Y + 1;
    L.Origin.Y += -L.Image.Y + 1;
    L.Image.Y = 1;
    L.Flags |= DT_END_ELLIPSIS;
  }
}

}  // namespace

TGlyphCaptionLayout LayoutGlyphAndCaption(const TGlyphCaptionInput& In) {
  const TParts p = PartsOf(In);
  TGlyphCaptionLayout L;
  if (In.Vertical)
    LayoutVertical(In, p, L);
  else
    LayoutHorizontal(In, p, L);
  ClampStart(In, L);
  return L;
}

}  // namespace vad_toolbar
