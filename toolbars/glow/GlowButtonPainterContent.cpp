#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbars/base/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonPainterInternal.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar::glow_detail {

using namespace text_detail;

namespace {

bool Usable(const TBitmap* Bitmap) { return Bitmap && !Bitmap->Empty() && Bitmap->Width() >= 2 && Bitmap->Height() >= 2; }
bool Explicit(const TSize& S) { return S.cx > 0 && S.cy > 0; }
bool Sideways(TButtonLayout L) {
  return L == blGlyphLeft || L == blGlyphRight || L == blGlyphLeftAdjusted || L == blGlyphRightAdjusted;
}

TSize GlyphSizeOf(const TGlowPaint& P, bool HasCaption) {
  TSize g{0, 0};
  if (Usable(P.GlyphBitmap))
    g = TSize{P.GlyphBitmap->Width(), P.GlyphBitmap->Height()};
  else if (P.Picture && !P.Picture->Empty())
    g = TSize{P.Picture->Width(), P.Picture->Height()};
  else if (P.ImageIndex >= 0 && P.Images)
    g = TSize{P.Images->Width(), P.Images->Height()};
  if (Explicit(P.GlyphSize) && (Usable(P.GlyphBitmap) || (P.Picture && !P.Picture->Empty()))) g = P.GlyphSize;
  if (P.DefaultCaptionDrawing && HasCaption) {
    if (Sideways(P.Layout) && g.cx > 0) g.cx += P.Spacing;
    if ((P.Layout == blGlyphTop || P.Layout == blGlyphTopAdjusted) && g.cy > 0) g.cy += P.Spacing;
  }
  return g;
}

// "\n" in a caption breaks the line, or is a blank with an explicit glyph size.
String PreparedCaption(const TGlowPaint& P) {
  String text = P.Caption.empty() ? P.WideCaption : P.Caption;
  const String marker = u"\\n";
  const String replacement = Explicit(P.GlyphSize) ? String(u" ") : String(u"\n\r");
  for (size_t at = text.find(marker); at != String::npos; at = text.find(marker, at + replacement.size()))
    text.replace(at, marker.size(), replacement);
  return text;
}

struct TMeasured {
  int TW = 0, TH = 0, NW = 0, NH = 0, TX = 0;
};

TMeasured MeasureGdi(TCanvas* Canvas, const String& Text, const TRect& L, TSize G, const TGlowPaint& P) {
  TMeasured m;
  Canvas->Font()->Assign(*P.Font);
  RECT r{L.Left, L.Top, P.WordWrap ? L.Right : L.Left + 4096, L.Bottom};
  const UINT lines = P.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | lines);
  m.TW = r.right - r.left;
  m.TH = r.bottom - r.top;
  if (P.Notes && P.Notes->Count() > 0 && P.NotesFont) {
    Canvas->Font()->Assign(*P.NotesFont);
    const String notes = P.Notes->Text();
    RECT n{0, 0, (L.Right - L.Left) - G.cx, 4096};
    DrawText(Canvas->Handle(), notes.c_str(), static_cast<int>(notes.size()), &n,
             DT_CALCRECT | (P.WordWrap ? DT_WORDBREAK : 0));
    m.NW = n.right - n.left;
    m.NH = n.bottom - n.top;
    Canvas->Font()->Assign(*P.Font);
  }
  m.TX = L.Left + ((L.Right - L.Left) - m.TW - G.cx) / 2;
  return m;
}

TSize BlockSize(const TMeasured& m, TSize G, const TGlowPaint& P) {
  const int SP = P.Spacing;
  switch (P.Layout) {
    case blGlyphLeft: return TSize{m.TW + G.cx + SP, std::max(m.TH + SP + m.NH, G.cy + SP)};
    case blGlyphLeftAdjusted: return TSize{std::max(m.TW, m.NW) + G.cx + SP, std::max(m.TH + SP + m.NH, G.cy + SP)};
    case blGlyphRight:
    case blGlyphRightAdjusted: return TSize{m.TW + G.cx + SP, std::max(m.TH + SP, G.cy + SP)};
    default: return TSize{std::max(m.TW + SP, G.cx + SP), m.TH + G.cy + SP};
  }
}

struct TPlacement {
  TRect L;
  TPoint Glyph;
};

TPlacement Place(const TRect& C, TSize G, const TMeasured& m, const TGlowPaint& P) {
  const int W = C.Right - C.Left, H = C.Bottom - C.Top;
  const int cx = C.Left + std::max(0, (W - G.cx) / 2), cy = C.Top + std::max(0, (H - G.cy) / 2);
  TPlacement p{C, TPoint(cx, cy)};
  TRect& L = p.L;
  switch (P.Layout) {
    case blGlyphLeft:
    case blGlyphLeftAdjusted:
      L.Left = C.Left + G.cx + 2;
      p.Glyph.X = std::max(2, m.TX);
      break;
    case blGlyphTop:
    case blGlyphTopAdjusted:
      L.Top = C.Top + G.cy;
      L.Bottom = L.Top + H - G.cy - 2;
      p.Glyph.Y = P.Layout == blGlyphTop ? std::max(2, std::max(0, (L.Bottom - L.Top - m.TH) / 2) + L.Top - G.cy - 4)
                                         : std::max(2, L.Top - G.cy);
      break;
    case blGlyphBottom:
    case blGlyphBottomAdjusted: {
      L.Top = 2;
      L.Bottom = L.Top + H - G.cy - (P.Layout == blGlyphBottom ? 2 : 4);
      int y = P.Layout == blGlyphBottom ? std::max(0, (L.Bottom - L.Top - m.TH) / 2) + m.TH + 5 : H - G.cy - 2;
      p.Glyph.Y = y > H - G.cy ? H - G.cy - 2 : y;
      break;
    }
    default: {
      L.Left = 2;
      L.Right = L.Left + W - G.cx - 4;
      int x = P.Layout == blGlyphRight ? std::max(0, (L.Right - L.Left - m.TW) / 2) + m.TW + 4 : W - G.cx - 2;
      if (x > W - G.cx) x = W - G.cx - 2;
      p.Glyph.X = x + P.Spacing;
    }
  }
  if (P.OverlappedText) L = C;
  return p;
}

UINT LayoutFlags(const TGlowPaint& P) {
  switch (P.Layout) {
    case blGlyphTop:
    case blGlyphTopAdjusted: return DT_CENTER;
    case blGlyphLeftAdjusted: return DT_VCENTER;
    case blGlyphRightAdjusted: return DT_RIGHT | DT_VCENTER;
    case blGlyphBottomAdjusted: return DT_CENTER | DT_BOTTOM;
    default: return DT_CENTER | DT_VCENTER;
  }
}

void DrawCaptionGdi(TCanvas* Canvas, const String& Text, TRect L, TPoint Glyph, TSize G, const TMeasured& m,
                    const TGlowPaint& P) {
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->Assign(*P.Font);
  if (!P.Enabled) Canvas->Font()->SetColor(TColor(0x808080));
  const bool notes = P.Notes && P.Notes->Count() > 0 && P.NotesFont;
  UINT flags = (P.WordWrap ? DT_WORDBREAK : DT_SINGLELINE) | LayoutFlags(P);
  if (P.Layout == blGlyphLeftAdjusted) L.Left += 2;
  if (notes) {
    flags &= ~DT_VCENTER;
    L.Top += (L.Bottom - L.Top - m.TH - m.NH) / 2;
  } else if (P.WordWrap) {
    if (P.Layout == blGlyphTop) L.Top = Glyph.Y + G.cy;
    else if (P.Layout == blGlyphBottomAdjusted) L.Top = L.Bottom - m.TH;
    else if (P.Layout != blGlyphTopAdjusted) L.Top += (L.Bottom - L.Top - m.TH) / 2;
    flags &= ~DT_VCENTER;
  }
  RECT r{L.Left, L.Top, L.Right, L.Bottom};
  DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, flags);
  if (!notes) return;
  Canvas->Font()->Assign(*P.NotesFont);
  const String text = P.Notes->Text();
  RECT n{L.Left, L.Top + m.TH, L.Right, L.Top + m.TH + m.NH};
  DrawText(Canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &n, P.WordWrap ? DT_WORDBREAK : 0);
}

void DrawGlyph(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& R, const TRect& C, TPoint At, bool HasCaption,
               TSize G, const TGlowPaint& P) {
  TRect area = HasCaption ? C : R;
  if (P.DropDownButton) (P.DropDownPosition == dpBottom ? area.Bottom : area.Right) -= P.DropDownPosition == dpBottom ? 8 : 12;
  const int w = area.Right - area.Left, h = area.Bottom - area.Top;
  auto centred = [&](int gw, int gh) {
    return TPoint(area.Left + std::max(0, (w - gw) / 2), area.Top + std::max(0, (h - gh) / 2));
  };
  if (Usable(P.GlyphBitmap)) {
    const TPoint p = HasCaption ? At : centred(G.cx, G.cy);
    if (Explicit(P.GlyphSize)) {
      P.GlyphBitmap->SetTransparent(true);
      Canvas->StretchDraw(TRect(p.X, p.Y, p.X + P.GlyphSize.cx, p.Y + P.GlyphSize.cy), P.GlyphBitmap);
    } else {
      Canvas->Draw(p.X, p.Y, P.GlyphBitmap);
    }
  } else if (P.Picture && !P.Picture->Empty()) {
    const TPoint p = HasCaption ? At : centred(G.cx, G.cy);
    if (Explicit(P.GlyphSize))
      Canvas->StretchDraw(TRect(p.X, p.Y, p.X + P.GlyphSize.cx, p.Y + P.GlyphSize.cy), P.Picture);
    else
      DrawGraphicImage(&Graphics, Canvas, p, P.Picture, true);
  } else if (P.ImageIndex != -1 && P.Images) {
    const TPoint p = HasCaption ? At : centred(P.Images->Width(), P.Images->Height());
    if (!P.Enabled && P.DisabledImages)
      P.DisabledImages->Draw(Canvas, p.X, p.Y, P.ImageIndex, true);
    else
      P.Images->Draw(Canvas, p.X, p.Y, P.ImageIndex, P.EnabledImage);
  }
}

}  // namespace

void DrawGlowContent(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& R, const TRect& C, const TGlowPaint& P,
                     TSize& Size) {
  String text = PreparedCaption(P);
  const bool hasCaption = !text.empty();
  const TSize G = GlyphSizeOf(P, hasCaption);
  Size = G;
  if (P.MeasureOnly && text.empty()) text = u"!";
  TRect C2 = C;
  if (P.Layout == blGlyphLeftAdjusted && !P.MeasureOnly) C2.Left += P.MarginHorz;
  TMeasured m;
  if (!text.empty() && P.Font) {
    TRect L = C2;
    if (P.MeasureOnly) {
      const int mw = P.Control ? P.Control->Constraints()->MaxWidth() : 0;
      const int mh = P.Control ? P.Control->Constraints()->MaxHeight() : 0;
      L.Right = L.Left + (mw > 0 ? mw : 4096);
      L.Bottom = L.Top + (mh > 0 ? mh : 4096);
    }
    m = MeasureGdi(Canvas, text, L, G, P);
    Size = BlockSize(m, G, P);
  }
  if (P.MeasureOnly) return;
  TPlacement place = Place(C2, G, m, P);
  if (P.OverlappedText && Usable(P.GlyphBitmap)) Canvas->Draw(place.Glyph.X, place.Glyph.Y, P.GlyphBitmap);
  if (hasCaption && P.DefaultCaptionDrawing && P.Font) DrawCaptionGdi(Canvas, text, place.L, place.Glyph, G, m, P);
  if (P.Layout == blGlyphLeftAdjusted) place.Glyph.X += P.MarginHorz;
  if (P.DefaultPicDrawing && !P.OverlappedText) DrawGlyph(Canvas, Graphics, R, C, place.Glyph, hasCaption, G, P);
}

}  // namespace vad_toolbar::glow_detail
