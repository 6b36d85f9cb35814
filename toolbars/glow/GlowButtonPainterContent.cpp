/*
 * Measures and places a glow button's caption, notes and glyph, then draws them unless only the
 * size is wanted. DrawGlowContent settles the text and the glyph's slot first, then chooses once
 * between GDI+ and DrawText; measuring, block size, placement and drawing all follow that choice.
 * The measurements travel in a TMeasured, from which Place works out the caption's rectangle and
 * the glyph's point. The slot may already include the spacing, so it is not always the bare
 * picture size.
 */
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

// A bitmap only one pixel wide or high counts as no glyph, so the picture or the image list gets
// its turn.
bool Usable(const TBitmap* bitmap) {
  return bitmap && !bitmap->Empty() && bitmap->Width() >= 2 && bitmap->Height() >= 2;
}
bool Explicit(const TSize& s) { return s.cx > 0 && s.cy > 0; }
bool Sideways(TButtonLayout l) {
  return l == blGlyphLeft || l == blGlyphRight || l == blGlyphLeftAdjusted || l == blGlyphRightAdjusted;
}

// Returns the room the glyph takes: beside or above a caption it includes Spacing. A 16 x 16 image
// at the left with Spacing 2 gives 18 x 16. A missing glyph stays at 0 and gets no spacing.
TSize GlyphSizeOf(const TGlowPaint& p, bool hasCaption) {
  TSize g{0, 0};
  if (Usable(p.GlyphBitmap)) g = TSize{p.GlyphBitmap->Width(), p.GlyphBitmap->Height()};
  else if (p.Picture && !p.Picture->Empty()) g = TSize{p.Picture->Width(), p.Picture->Height()};
  else if (p.ImageIndex >= 0 && p.Images) g = TSize{p.Images->Width(), p.Images->Height()};
  // An explicit size applies to a bitmap or picture; images from a list keep the list's size.
  if (Explicit(p.GlyphSize) && (Usable(p.GlyphBitmap) || (p.Picture && !p.Picture->Empty()))) g = p.GlyphSize;
  if (p.DefaultCaptionDrawing && hasCaption) {
    if (Sideways(p.Layout) && g.cx > 0) g.cx += p.Spacing;
    if ((p.Layout == blGlyphTop || p.Layout == blGlyphTopAdjusted) && g.cy > 0) g.cy += p.Spacing;
  }
  return g;
}

// "\n" in a caption breaks the line, or is a blank with an explicit glyph size.
String PreparedCaption(const TGlowPaint& p) {
  String text = p.Caption.empty() ? p.WideCaption : p.Caption;
  const String marker = u"\\n";
  const String replacement = Explicit(p.GlyphSize) ? String(u" ") : String(u"\n\r");
  for (size_t at = text.find(marker); at != String::npos; at = text.find(marker, at + replacement.size()))
    text.replace(at, marker.size(), replacement);
  return text;
}

TMeasured MeasureGdi(TCanvas* canvas, const String& text, const TRect& l, TSize g, const TGlowPaint& p, UINT hide) {
  TMeasured m;
  canvas->Font()->Assign(*p.Font);
  RECT r{l.Left, l.Top, p.WordWrap ? l.Right : l.Left + 4096, l.Bottom};
  const UINT lines = p.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  // DT_CALCRECT draws nothing and writes the needed size back into the rectangle.
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | lines | hide);
  m.TW = static_cast<float>(r.right - r.left);
  m.TH = static_cast<float>(r.bottom - r.top);
  if (HasGlowNotes(p)) {
    canvas->Font()->Assign(*p.NotesFont);
    const String notes = p.Notes->Text();
    RECT n{0, 0, (l.Right - l.Left) - g.cx, 4096};
    DrawText(canvas->Handle(), notes.c_str(), static_cast<int>(notes.size()), &n,
             DT_CALCRECT | (p.WordWrap ? DT_WORDBREAK : 0));
    m.NW = static_cast<float>(n.right - n.left);
    m.NH = static_cast<float>(n.bottom - n.top);
    canvas->Font()->Assign(*p.Font);
  }
  // Centres slot and caption as one block: in a width of 100, a slot of 18 and text of 40 leave
  // 42, so the block starts 21 in.
  m.TX = static_cast<float>(l.Left + ((l.Right - l.Left) - RoundF(m.TW) - g.cx) / 2);
  return m;
}

// Adds one more Spacing to the one the slot may hold. With Spacing 2, a slot of 18 x 16 and text
// of 40 x 13, blGlyphLeft gives 40 + 18 + 2 = 60 by max(15, 18) = 18. Only blGlyphLeftAdjusted
// lets wide notes widen the block.
TSize BlockSizeGdi(const TMeasured& f, TSize g, const TGlowPaint& p) {
  const int sp = p.Spacing, tw = RoundF(f.TW), th = RoundF(f.TH), nw = RoundF(f.NW), nh = RoundF(f.NH);
  switch (p.Layout) {
    case blGlyphLeft: return TSize{tw + g.cx + sp, std::max(th + sp + nh, g.cy + sp)};
    case blGlyphLeftAdjusted: return TSize{std::max(tw, nw) + g.cx + sp, std::max(th + sp + nh, g.cy + sp)};
    case blGlyphRight:
    case blGlyphRightAdjusted: return TSize{tw + g.cx + sp, std::max(th + sp, g.cy + sp)};
    default: return TSize{std::max(tw + sp, g.cx + sp), th + g.cy + sp};
  }
}

// Unlike BlockSizeGdi, this counts the notes in all four sideways layouts and adds no Spacing to
// the height of the others: a slot 18 high over text 13 high gives 31, not 33.
TSize BlockSizeSmooth(const TMeasured& f, TSize g, const TGlowPaint& p) {
  const int sp = p.Spacing, tw = RoundF(f.TW), th = RoundF(f.TH), nw = RoundF(f.NW), nh = RoundF(f.NH);
  if (Sideways(p.Layout)) return TSize{std::max(tw, nw) + g.cx + sp, std::max(th + sp + nh, g.cy + sp)};
  return TSize{std::max(tw + sp, g.cx + sp), th + g.cy};
}

// The caption's rectangle and the glyph's point; the GDI+ text sits a little
// differently from DrawText's beside a glyph above or below it.
struct TPlacement {
  TGPRectF L;
  TPoint Glyph;
};

TPlacement Place(const TRect& c, const TGPRectF& base, TSize g, const TMeasured& m, const TGlowPaint& aP, bool smooth) {
  const int w = c.Right - c.Left, h = c.Bottom - c.Top;
  // The glyph starts centred both ways and each layout below replaces one axis. The max keeps an
  // oversized glyph from starting before the content's edge.
  const int cx = c.Left + std::max(0, (w - g.cx) / 2), cy = c.Top + std::max(0, (h - g.cy) / 2);
  TPlacement p{base, TPoint(cx, cy)};
  TGPRectF& l = p.L;
  switch (aP.Layout) {
    case blGlyphLeft:
    case blGlyphLeftAdjusted:
      l.X = static_cast<float>(c.Left + g.cx + 2);
      l.Width = static_cast<float>(w - g.cx - 2);
      p.Glyph.X = std::max(2, smooth ? RoundF(m.TX - g.cx / 2) : RoundF(m.TX));
      break;
    case blGlyphTop:
    case blGlyphTopAdjusted: {
      l.Y = static_cast<float>(c.Top + g.cy);
      l.Height = static_cast<float>(h - g.cy - 2);
      const int top = RoundF(l.Y);
      // top - g.cy is the content's top again. For DrawText with c.Top = 0, h = 60, g.cy = 18 and
      // text 13 high, l.Height is 40 and the glyph lands at 27 / 2 - 4 = 9.
      const int centred = smooth ? std::max(0, RoundF(l.Height - m.TH - m.NH) / 2) + top - g.cy
                                 : std::max(0, RoundF(l.Height - m.TH) / 2) + top - g.cy - 4;
      p.Glyph.Y = std::max(2, aP.Layout == blGlyphTop ? centred : top - g.cy);
      break;
    }
    case blGlyphBottom:
    case blGlyphBottomAdjusted: {
      l.Y = 2;
      l.Height = static_cast<float>(h - g.cy - (aP.Layout == blGlyphBottomAdjusted && !smooth ? 4 : 2));
      int y = h - g.cy - 2;
      if (aP.Layout == blGlyphBottom) y = std::max(0, RoundF(l.Height - m.TH) / 2) + RoundF(m.TH + (smooth ? 2 : 5));
      else if (smooth) y = h / 2 + RoundF(m.TH + 2);
      // A tall caption could push the glyph past the bottom, so it is then held 2 pixels above the
      // edge.
      p.Glyph.Y = y > h - g.cy ? h - g.cy - 2 : y;
      break;
    }
    default: {
      l.X = 2;
      l.Width = static_cast<float>(w - g.cx - 4);
      // The glyph follows the centred text: with w = 100, g.cx = 18 and text 40 wide, l.Width is
      // 78 and x is 19 + 40 + 4 = 63. Spacing, added last, puts the gap before the picture.
      int x = aP.Layout == blGlyphRight ? std::max(0, RoundF(l.Width - m.TW) / 2) + RoundF(m.TW) + 4 : w - g.cx - 2;
      if (x > w - g.cx) x = w - g.cx - 2;
      p.Glyph.X = x + aP.Spacing;
    }
  }
  // Overlapping text gets the whole content rectangle, while the glyph keeps the point found
  // above.
  if (aP.OverlappedText) l = FloatRect(c);
  return p;
}

UINT LayoutFlags(const TGlowPaint& p) {
  switch (p.Layout) {
    case blGlyphTop:
    case blGlyphTopAdjusted: return DT_CENTER;
    case blGlyphLeftAdjusted: return DT_VCENTER;
    case blGlyphRightAdjusted: return DT_RIGHT | DT_VCENTER;
    case blGlyphBottomAdjusted: return DT_CENTER | DT_BOTTOM;
    default: return DT_CENTER | DT_VCENTER;
  }
}

void DrawCaptionGdi(TCanvas* canvas, const String& aText, const TRect& place, TPoint glyph, TSize g, const TMeasured& m,
                    const TGlowPaint& p, UINT hide) {
  TRect l = place;
  const int th = RoundF(m.TH), nh = RoundF(m.NH);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(*p.Font);
  if (!p.Enabled) canvas->Font()->SetColor(TColor(0x808080));
  const bool notes = HasGlowNotes(p);
  UINT flags = (p.WordWrap ? DT_WORDBREAK : DT_SINGLELINE) | LayoutFlags(p) | hide;
  if (p.Layout == blGlyphLeftAdjusted) l.Left += 2;
  if (notes) {
    flags &= ~DT_VCENTER;
    // Caption and notes are centred as one block: in 60 rows, 13 of caption and 26 of notes start
    // at (60 - 39) / 2 = 10, and the notes follow at 23.
    l.Top += (l.Bottom - l.Top - th - nh) / 2;
  } else if (p.WordWrap) {
    // DrawText honours DT_VCENTER and DT_BOTTOM only with DT_SINGLELINE, so wrapped text gets its
    // top from the measured height instead.
    if (p.Layout == blGlyphTop) l.Top = glyph.Y + g.cy;
    else if (p.Layout == blGlyphBottomAdjusted) l.Top = l.Bottom - th;
    else if (p.Layout != blGlyphTopAdjusted) l.Top += (l.Bottom - l.Top - th) / 2;
    flags &= ~DT_VCENTER;
  }
  RECT r{l.Left, l.Top, l.Right, l.Bottom};
  DrawText(canvas->Handle(), aText.c_str(), static_cast<int>(aText.size()), &r, flags);
  if (!notes) return;
  canvas->Font()->Assign(*p.NotesFont);
  const String text = p.Notes->Text();
  RECT n{l.Left, l.Top + th, l.Right, l.Top + th + nh};
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &n, p.WordWrap ? DT_WORDBREAK : 0);
}

void DrawGlyph(TCanvas* canvas, TGPGraphics& graphics, const TRect& r, const TRect& c, TPoint at, bool hasCaption,
               TSize g, const TGlowPaint& aP) {
  // This area matters only without a caption, when the glyph is centred in it; otherwise the point
  // from Place is used. A button 40 wide with its drop-down part at the right leaves 28, so a 16
  // pixel glyph starts at 6.
  TRect area = hasCaption ? c : r;
  if (aP.DropDownButton)
    (aP.DropDownPosition == dpBottom ? area.Bottom : area.Right) -= aP.DropDownPosition == dpBottom ? 8 : 12;
  const int w = area.Right - area.Left, h = area.Bottom - area.Top;
  auto centred = [&](int gw, int gh) {
    return TPoint(area.Left + std::max(0, (w - gw) / 2), area.Top + std::max(0, (h - gh) / 2));
  };
  if (Usable(aP.GlyphBitmap)) {
    const TPoint p = hasCaption ? at : centred(g.cx, g.cy);
    if (Explicit(aP.GlyphSize)) {
      // This alters the caller's bitmap, and the setting stays on after drawing.
      aP.GlyphBitmap->SetTransparent(true);
      canvas->StretchDraw(TRect(p.X, p.Y, p.X + aP.GlyphSize.cx, p.Y + aP.GlyphSize.cy), aP.GlyphBitmap);
    } else {
      canvas->Draw(p.X, p.Y, aP.GlyphBitmap);
    }
  } else if (aP.Picture && !aP.Picture->Empty()) {
    const TPoint p = hasCaption ? at : centred(g.cx, g.cy);
    if (Explicit(aP.GlyphSize))
      canvas->StretchDraw(TRect(p.X, p.Y, p.X + aP.GlyphSize.cx, p.Y + aP.GlyphSize.cy), aP.Picture);
    else DrawGraphicImage(&graphics, canvas, p, aP.Picture, true);
  } else if (aP.ImageIndex != -1 && aP.Images) {
    const TPoint p = hasCaption ? at : centred(aP.Images->Width(), aP.Images->Height());
    if (!aP.Enabled && aP.DisabledImages) aP.DisabledImages->Draw(canvas, p.X, p.Y, aP.ImageIndex, true);
    else aP.Images->Draw(canvas, p.X, p.Y, aP.ImageIndex, aP.EnabledImage);
  }
}

// GDI+ text for an anti-aliased caption in a face the screen knows, else DrawText.
bool SmoothText(TCanvas* canvas, const TGlowPaint& p) {
  if (p.AntiAlias == aaNone || !p.Font) return false;
  // IsVectorFont is asked about the canvas, so the font has to be assigned first.
  canvas->Font()->Assign(*p.Font);
  return IsVectorFont(canvas);
}

TRect MeasuringRect(const TRect& c, const TGlowPaint& p) {
  TRect l = c;
  if (!p.MeasureOnly) return l;
  // Measuring ignores the button's present size: the control's maximum sizes are the limits, with
  // 4096 where there is no control or no maximum.
  const int mw = p.Control ? p.Control->Constraints()->MaxWidth() : 0;
  const int mh = p.Control ? p.Control->Constraints()->MaxHeight() : 0;
  l.Right = l.Left + (mw > 0 ? mw : 4096);
  l.Bottom = l.Top + (mh > 0 ? mh : 4096);
  return l;
}

}  // namespace

void DrawGlowContent(TCanvas* canvas, TGPGraphics& graphics, const TRect& r, const TRect& c, const TGlowPaint& p,
                     TSize& size) {
  String text = PreparedCaption(p);
  const bool hasCaption = !text.empty();
  const TSize g = GlyphSizeOf(p, hasCaption);
  size = g;
  // Gives an empty caption the height of a line when measuring. It comes after hasCaption and g
  // are settled, so the slot gains no spacing from it.
  if (p.MeasureOnly && text.empty()) text = u"!";
  TRect c2 = c;
  if (p.Layout == blGlyphLeftAdjusted && !p.MeasureOnly) c2.Left += p.MarginHorz;
  const bool smooth = SmoothText(canvas, p);
  const UINT hide = HidesAccessKeys(p) ? DT_HIDEPREFIX : 0;
  // The object keeps references to graphics and p, so it must not outlive this call. SmoothText
  // has already ruled out a null Font.
  std::unique_ptr<TSmoothCaption> caption = smooth ? std::make_unique<TSmoothCaption>(graphics, p) : nullptr;
  TMeasured m;
  TGPRectF l = FloatRect(c2);
  if (!text.empty() && p.Font) {
    const TRect measuring = MeasuringRect(c2, p);
    l = FloatRect(measuring);
    // Measure may narrow l to the room beside the glyph, and Place starts from that rectangle for
    // wrapped smooth text; the DrawText path leaves l alone.
    m = smooth ? caption->Measure(text, l, g.cx) : MeasureGdi(canvas, text, measuring, g, p, hide);
    size = smooth ? BlockSizeSmooth(m, g, p) : BlockSizeGdi(m, g, p);
  }
  if (p.MeasureOnly) return;
  TPlacement place = Place(c2, smooth && p.WordWrap ? l : FloatRect(c2), g, m, p, smooth);
  // Drawn before the caption so that the text lies over it. With OverlappedText only a bitmap
  // appears, at its natural size, because DrawGlyph is skipped below.
  if (p.OverlappedText && Usable(p.GlyphBitmap)) canvas->Draw(place.Glyph.X, place.Glyph.Y, p.GlyphBitmap);
  if (hasCaption && p.DefaultCaptionDrawing && p.Font) {
    if (smooth) caption->Draw(text, place.L, m);
    else DrawCaptionGdi(canvas, text, RoundedBox(place.L), place.Glyph, g, m, p, hide);
  }
  if (p.Layout == blGlyphLeftAdjusted) place.Glyph.X += p.MarginHorz;
  if (p.DefaultPicDrawing && !p.OverlappedText) DrawGlyph(canvas, graphics, r, c, place.Glyph, hasCaption, g, p);
}

}  // namespace vad_toolbar::glow_detail
