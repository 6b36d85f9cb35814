#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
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

TMeasured MeasureGdi(TCanvas* Canvas, const String& Text, const TRect& L, TSize G, const TGlowPaint& P, UINT Hide) {
  TMeasured m;
  Canvas->Font()->Assign(*P.Font);
  RECT r{L.Left, L.Top, P.WordWrap ? L.Right : L.Left + 4096, L.Bottom};
  const UINT lines = P.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | lines | Hide);
  m.TW = static_cast<float>(r.right - r.left);
  m.TH = static_cast<float>(r.bottom - r.top);
  if (HasGlowNotes(P)) {
    Canvas->Font()->Assign(*P.NotesFont);
    const String notes = P.Notes->Text();
    RECT n{0, 0, (L.Right - L.Left) - G.cx, 4096};
    DrawText(Canvas->Handle(), notes.c_str(), static_cast<int>(notes.size()), &n,
             DT_CALCRECT | (P.WordWrap ? DT_WORDBREAK : 0));
    m.NW = static_cast<float>(n.right - n.left);
    m.NH = static_cast<float>(n.bottom - n.top);
    Canvas->Font()->Assign(*P.Font);
  }
  m.TX = static_cast<float>(L.Left + ((L.Right - L.Left) - RoundF(m.TW) - G.cx) / 2);
  return m;
}

TSize BlockSizeGdi(const TMeasured& f, TSize G, const TGlowPaint& P) {
  const int SP = P.Spacing, TW = RoundF(f.TW), TH = RoundF(f.TH), NW = RoundF(f.NW), NH = RoundF(f.NH);
  switch (P.Layout) {
    case blGlyphLeft: return TSize{TW + G.cx + SP, std::max(TH + SP + NH, G.cy + SP)};
    case blGlyphLeftAdjusted: return TSize{std::max(TW, NW) + G.cx + SP, std::max(TH + SP + NH, G.cy + SP)};
    case blGlyphRight:
    case blGlyphRightAdjusted: return TSize{TW + G.cx + SP, std::max(TH + SP, G.cy + SP)};
    default: return TSize{std::max(TW + SP, G.cx + SP), TH + G.cy + SP};
  }
}

TSize BlockSizeSmooth(const TMeasured& f, TSize G, const TGlowPaint& P) {
  const int SP = P.Spacing, TW = RoundF(f.TW), TH = RoundF(f.TH), NW = RoundF(f.NW), NH = RoundF(f.NH);
  if (Sideways(P.Layout)) return TSize{std::max(TW, NW) + G.cx + SP, std::max(TH + SP + NH, G.cy + SP)};
  return TSize{std::max(TW + SP, G.cx + SP), TH + G.cy};
}

// The caption's rectangle and the glyph's point; the GDI+ text sits a little
// differently from DrawText's beside a glyph above or below it.
struct TPlacement {
  TGPRectF L;
  TPoint Glyph;
};

TPlacement Place(const TRect& C, const TGPRectF& Base, TSize G, const TMeasured& m, const TGlowPaint& P, bool Smooth) {
  const int W = C.Right - C.Left, H = C.Bottom - C.Top;
  const int cx = C.Left + std::max(0, (W - G.cx) / 2), cy = C.Top + std::max(0, (H - G.cy) / 2);
  TPlacement p{Base, TPoint(cx, cy)};
  TGPRectF& L = p.L;
  switch (P.Layout) {
    case blGlyphLeft:
    case blGlyphLeftAdjusted:
      L.X = static_cast<float>(C.Left + G.cx + 2);
      L.Width = static_cast<float>(W - G.cx - 2);
      p.Glyph.X = std::max(2, Smooth ? RoundF(m.TX - G.cx / 2) : RoundF(m.TX));
      break;
    case blGlyphTop:
    case blGlyphTopAdjusted: {
      L.Y = static_cast<float>(C.Top + G.cy);
      L.Height = static_cast<float>(H - G.cy - 2);
      const int top = RoundF(L.Y);
      const int centred = Smooth ? std::max(0, RoundF(L.Height - m.TH - m.NH) / 2) + top - G.cy
                                 : std::max(0, RoundF(L.Height - m.TH) / 2) + top - G.cy - 4;
      p.Glyph.Y = std::max(2, P.Layout == blGlyphTop ? centred : top - G.cy);
      break;
    }
    case blGlyphBottom:
    case blGlyphBottomAdjusted: {
      L.Y = 2;
      L.Height = static_cast<float>(H - G.cy - (P.Layout == blGlyphBottomAdjusted && !Smooth ? 4 : 2));
      int y = H - G.cy - 2;
      if (P.Layout == blGlyphBottom) y = std::max(0, RoundF(L.Height - m.TH) / 2) + RoundF(m.TH + (Smooth ? 2 : 5));
      else if (Smooth) y = H / 2 + RoundF(m.TH + 2);
      p.Glyph.Y = y > H - G.cy ? H - G.cy - 2 : y;
      break;
    }
    default: {
      L.X = 2;
      L.Width = static_cast<float>(W - G.cx - 4);
      int x = P.Layout == blGlyphRight ? std::max(0, RoundF(L.Width - m.TW) / 2) + RoundF(m.TW) + 4 : W - G.cx - 2;
      if (x > W - G.cx) x = W - G.cx - 2;
      p.Glyph.X = x + P.Spacing;
    }
  }
  if (P.OverlappedText) L = FloatRect(C);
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

void DrawCaptionGdi(TCanvas* Canvas, const String& Text, const TRect& Place, TPoint Glyph, TSize G,
                    const TMeasured& m, const TGlowPaint& P, UINT Hide) {
  TRect L = Place;
  const int TH = RoundF(m.TH), NH = RoundF(m.NH);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->Assign(*P.Font);
  if (!P.Enabled) Canvas->Font()->SetColor(TColor(0x808080));
  const bool notes = HasGlowNotes(P);
  UINT flags = (P.WordWrap ? DT_WORDBREAK : DT_SINGLELINE) | LayoutFlags(P) | Hide;
  if (P.Layout == blGlyphLeftAdjusted) L.Left += 2;
  if (notes) {
    flags &= ~DT_VCENTER;
    L.Top += (L.Bottom - L.Top - TH - NH) / 2;
  } else if (P.WordWrap) {
    if (P.Layout == blGlyphTop) L.Top = Glyph.Y + G.cy;
    else if (P.Layout == blGlyphBottomAdjusted) L.Top = L.Bottom - TH;
    else if (P.Layout != blGlyphTopAdjusted) L.Top += (L.Bottom - L.Top - TH) / 2;
    flags &= ~DT_VCENTER;
  }
  RECT r{L.Left, L.Top, L.Right, L.Bottom};
  DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, flags);
  if (!notes) return;
  Canvas->Font()->Assign(*P.NotesFont);
  const String text = P.Notes->Text();
  RECT n{L.Left, L.Top + TH, L.Right, L.Top + TH + NH};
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

// GDI+ text for an anti-aliased caption in a face the screen knows, else DrawText.
bool SmoothText(TCanvas* Canvas, const TGlowPaint& P) {
  if (P.AntiAlias == aaNone || !P.Font) return false;
  Canvas->Font()->Assign(*P.Font);
  return IsVectorFont(Canvas);
}

TRect MeasuringRect(const TRect& C, const TGlowPaint& P) {
  TRect L = C;
  if (!P.MeasureOnly) return L;
  const int mw = P.Control ? P.Control->Constraints()->MaxWidth() : 0;
  const int mh = P.Control ? P.Control->Constraints()->MaxHeight() : 0;
  L.Right = L.Left + (mw > 0 ? mw : 4096);
  L.Bottom = L.Top + (mh > 0 ? mh : 4096);
  return L;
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
  const bool smooth = SmoothText(Canvas, P);
  const UINT hide = HidesAccessKeys(P) ? DT_HIDEPREFIX : 0;
  std::unique_ptr<TSmoothCaption> caption = smooth ? std::make_unique<TSmoothCaption>(Graphics, P) : nullptr;
  TMeasured m;
  TGPRectF L = FloatRect(C2);
  if (!text.empty() && P.Font) {
    const TRect measuring = MeasuringRect(C2, P);
    L = FloatRect(measuring);
    m = smooth ? caption->Measure(text, L, G.cx) : MeasureGdi(Canvas, text, measuring, G, P, hide);
    Size = smooth ? BlockSizeSmooth(m, G, P) : BlockSizeGdi(m, G, P);
  }
  if (P.MeasureOnly) return;
  TPlacement place = Place(C2, smooth && P.WordWrap ? L : FloatRect(C2), G, m, P, smooth);
  if (P.OverlappedText && Usable(P.GlyphBitmap)) Canvas->Draw(place.Glyph.X, place.Glyph.Y, P.GlyphBitmap);
  if (hasCaption && P.DefaultCaptionDrawing && P.Font) {
    if (smooth) caption->Draw(text, place.L, m);
    else DrawCaptionGdi(Canvas, text, RoundedBox(place.L), place.Glyph, G, m, P, hide);
  }
  if (P.Layout == blGlyphLeftAdjusted) place.Glyph.X += P.MarginHorz;
  if (P.DefaultPicDrawing && !P.OverlappedText) DrawGlyph(Canvas, Graphics, R, C, place.Glyph, hasCaption, G, P);
}

}  // namespace vad_toolbar::glow_detail
