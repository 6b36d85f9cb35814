/*
 * Turns a button's state into a set of colours and paints face, border, menu frame and drop-down
 * arrow from them. The two colour functions run through the states in a fixed order and return at
 * the first match, one for plain buttons and one that can take a menu's root item. Drawing keeps
 * no state of its own: the geometry splits the client area into a main part and a drop-down strip,
 * and fills, frames and arrow are placed from those two. On glass the same steps go to glow and
 * GDI+ routines. A separate routine makes a grey copy of a glyph for the disabled look.
 */
#include "toolbars/buttons/VadToolBarButtonPaint.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"

namespace vad_toolbar {

namespace {

bool IsHorizontal(TGradientDirection d) { return d == gdHorizontal; }

// The disabled and normal cases take the button's own record for fill and border.
TToolBarButtonColors OwnFace(const TButtonAppearance& a, bool transparent, TColor text, TToolBarButtonGlyph glyph) {
  // When transparent, fill and border keep the defaults of TToolBarButtonColors; only text,
  // direction and glyph are set.
  TToolBarButtonColors c;
  if (!transparent) {
    c.Fill = a.Color();
    c.FillTo = a.ColorTo();
    c.Border = a.BorderColor();
  }
  c.DropFill = c.Fill;
  c.DropFillTo = c.FillTo;
  c.Text = text;
  c.Horizontal = IsHorizontal(a.GradientDirection());
  c.Glyph = glyph;
  return c;
}

// Gives the main part and the drop-down strip the same fill. There is no transparent flag, so the
// hot, pressed and checked faces that use it are coloured on transparent buttons too.
TToolBarButtonColors Lit(TColor fill, TColor fillTo, TColor border, TColor text, TGradientDirection d,
                         TToolBarButtonGlyph glyph) {
  TToolBarButtonColors c;
  c.Fill = c.DropFill = fill;
  c.FillTo = c.DropFillTo = fillTo;
  c.Border = border;
  c.Text = text;
  c.Horizontal = IsHorizontal(d);
  c.Glyph = glyph;
  return c;
}

TToolBarButtonColors Pressed(const TButtonAppearance& s) {
  TToolBarButtonColors c = Lit(s.ColorDown(), s.ColorDownTo(), s.BorderDownColor(), s.CaptionTextColorDown(),
                               s.GradientDirectionDown(), tbgDown);
  // Only the main part looks pressed; the strip beside it stays in the hot colours.
  c.DropFill = s.ColorHot();
  c.DropFillTo = s.ColorHotTo();
  return c;
}

TToolBarButtonColors HotFace(const TButtonAppearance& s) {
  return Lit(s.ColorHot(), s.ColorHotTo(), s.BorderHotColor(), s.CaptionTextColorHot(), s.GradientDirectionHot(),
             tbgHot);
}

bool IsPressed(const TToolBarButtonFacts& f) {
  // A check button that is down counts as checked, even while the mouse is pressed on it.
  if (f.Style == tasCheck && f.State == absDown) return false;
  return f.State == absDown || (f.Hot && f.State == absExclusive) || f.MouseDownInControl;
}

bool IsChecked(const TToolBarButtonFacts& f) {
  return f.State == absExclusive || (f.Style == tasCheck && f.State == absDown);
}

void FillPart(TCanvas* canvas, const TRect& r, TColor from, TColor to, bool horizontal, bool glass) {
  if (from == clNone) return;
  if (glass) {
    // A glow needs two colours; with no second one the first is used for both.
    DrawRadialGlow(nullptr, canvas, from, to != clNone ? to : from, r);
    return;
  }
  if (to != clNone) {
    DrawGradient(canvas, from, to, 40, r, horizontal);
    return;
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(from);
  // Rectangle also draws an outline with the pen, so the pen takes the fill colour to avoid a
  // visible edge.
  canvas->Pen()->SetColor(from);
  canvas->Rectangle(r);
}

// GDI's rectangle covers `r` less its right column and bottom row; GDI+ is given those bounds.
void BorderAround(TCanvas* canvas, const TRect& r, TColor color, bool glass) {
  if (glass) DrawGPRectangle(nullptr, canvas, color, TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
  else canvas->Rectangle(r);
}

// LineTo leaves out its end point, so a line from x to x + 5 covers five pixels.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

}  // namespace

// The order of the tests is the priority. A hot button in absExclusive meets both the pressed and
// the checked test and is drawn pressed because that comes first. Disabled goes before everything,
// as a disabled button can still carry another state.
TToolBarButtonColors ToolBarButtonColors(const TToolBarButtonFacts& f, const TButtonAppearance& a,
                                         const TButtonAppearance& s) {
  if (f.State == absDisabled || !f.Enabled) return OwnFace(a, f.Transparent, a.CaptionTextColor(), tbgDisabled);
  // An open drop-down gets no colours from either record here, unlike in ToolBarMenuButtonColors,
  // where it looks pressed.
  if (f.State == absDropDown) return TToolBarButtonColors{};
  if (IsPressed(f)) return Pressed(s);
  if (IsChecked(f))
    return Lit(s.ColorChecked(), s.ColorCheckedTo(), s.BorderCheckedColor(), s.CaptionTextColorChecked(),
               s.GradientDirectionChecked(), tbgChecked);
  if (f.Hot) return HotFace(s);
  // Fill and border are the button's own, but the text colour comes from the followed record.
  return OwnFace(a, f.Transparent, s.CaptionTextColor(), tbgNormal);
}

namespace {

// The menu's gradient direction is a separate type with its own gdHorizontal, so it needs its own
// overload.
bool IsHorizontal(menus::TGradientDirection d) { return d == menus::gdHorizontal; }

TToolBarButtonColors MenuPressed(const TButtonAppearance& s, const TRootItem* r) {
  if (!r) return Pressed(s);
  TToolBarButtonColors c = Lit(r->SelectedColor(0), r->SelectedColor(1), r->SelectedBorderColor(),
                               r->SelectedTextColor(), gdVertical, tbgDown);
  // The gdVertical passed to Lit only fills the parameter; the root item's direction replaces it
  // here, as in MenuHot.
  c.Horizontal = IsHorizontal(r->SelectedGradientDirection());
  c.DropFill = r->HoverColor(0);
  c.DropFillTo = r->HoverColor(1);
  return c;
}

TToolBarButtonColors MenuHot(const TButtonAppearance& s, const TRootItem* r) {
  if (!r) return HotFace(s);
  TToolBarButtonColors c =
      Lit(r->HoverColor(0), r->HoverColor(1), r->HoverBorderColor(), r->HoverTextColor(), gdVertical, tbgHot);
  c.Horizontal = IsHorizontal(r->HoverGradientDirection());
  return c;
}

// The root item supplies the text colour even for a transparent button. On an opaque one it also
// replaces the fill and direction, while the border stays the button's own.
TToolBarButtonColors MenuNormal(const TToolBarButtonFacts& f, const TButtonAppearance& a, const TRootItem* r) {
  const TColor text = r ? r->Font()->Color() : a.CaptionTextColor();
  if (f.Transparent) {
    TToolBarButtonColors c;
    c.Text = text;
    c.Glyph = tbgNormal;
    return c;
  }
  TToolBarButtonColors c = OwnFace(a, false, text, tbgNormal);
  if (r) {
    c.Fill = c.DropFill = r->Color();
    c.FillTo = c.DropFillTo = r->ColorTo();
    c.Horizontal = IsHorizontal(r->GradientDirection());
  }
  return c;
}

}  // namespace

TToolBarButtonColors ToolBarMenuButtonColors(const TToolBarButtonFacts& f, const TButtonAppearance& a,
                                             const TButtonAppearance& s, const TRootItem* r) {
  if (f.State == absDisabled || !f.Enabled) return OwnFace(a, f.Transparent, a.CaptionTextColor(), tbgDisabled);
  // Style is not looked at, so a check button that is down is drawn pressed here and not checked.
  if (f.State == absDown || f.State == absDropDown || (f.Hot && f.State == absExclusive) || f.MouseDownInControl)
    return MenuPressed(s, r);
  if (f.State == absExclusive)
    return Lit(a.ColorChecked(), a.ColorCheckedTo(), a.BorderCheckedColor(), a.CaptionTextColorChecked(),
               a.GradientDirectionChecked(), tbgChecked);
  if (f.Hot) return MenuHot(s, r);
  return MenuNormal(f, a, r);
}

// With a client area of 60 by 22 and a width of 12 the strip runs from 48 to 60, and the main part
// ends at 48. A vertical button has the strip at the bottom.
TRect TToolBarButtonGeometry::DropDownPart() const {
  if (Vertical) return TRect(Client.Left, Client.Bottom - DropDownWidth, Client.Right, Client.Bottom);
  return TRect(Client.Right - DropDownWidth, Client.Top, Client.Right, Client.Bottom);
}

TRect TToolBarButtonGeometry::MainPart() const {
  TRect m = Client;
  if (!DropDownButton) return m;
  if (Vertical) m.Bottom = DropDownPart().Top;
  else m.Right = DropDownPart().Left;
  return m;
}

void DrawToolBarButtonFace(TCanvas* canvas, const TToolBarButtonGeometry& g, const TToolBarButtonColors& c) {
  const TRect m = g.MainPart();
  if (c.Fill != clNone) {
    // The strip's fill is laid over the whole client area first, and the main fill then covers all
    // but the strip.
    if (g.DropDownButton) FillPart(canvas, g.Client, c.DropFill, c.DropFillTo, c.Horizontal, g.Glass);
    FillPart(canvas, m, c.Fill, c.FillTo, c.Horizontal, g.Glass);
  }
  if (c.Border == clNone) return;
  // With a solid brush the frames below would paint over the fill.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(c.Border);
  const TRect main(m.Left, m.Top, g.DropDownButton && !g.DropDownSplit ? g.Client.Right : m.Right, m.Bottom);
  // A split button gets a frame round everything and a second round the main part, whose right
  // side becomes the divider. Unsplit, a horizontal button has one frame reaching to the client's
  // right edge.
  if (g.DropDownButton && g.DropDownSplit) BorderAround(canvas, g.Client, c.Border, g.Glass);
  BorderAround(canvas, main, c.Border, g.Glass);
  canvas->Brush()->SetStyle(bsSolid);
}

void DrawToolBarButtonMenuFrame(TCanvas* canvas, const TToolBarButtonGeometry& g, TColor color) {
  if (!g.DropDownSplit) return;
  const TRect m = g.MainPart(), d = g.DropDownPart();
  // A vertical button's strip lies below the main part, so the top must come from the main part
  // for the frame to enclose both. The frame is three lines, with the bottom left open.
  const int top = g.Vertical ? m.Top : d.Top;
  canvas->Pen()->SetColor(color);
  canvas->MoveTo(m.Left, d.Bottom);
  canvas->LineTo(m.Left, top);
  canvas->LineTo(d.Right - 1, top);
  canvas->LineTo(d.Right - 1, d.Bottom);
}

// Centres a 5 by 3 arrow in the strip, or a 3 by 5 one when vertical. A strip from 48 to 60 and 22
// high gives x = 48 + 7 / 2 = 51 and y = 19 / 2 + 1 = 10. For a vertical arrow x is its rightmost
// column, so the drawing code counts back from it.
TPoint ToolBarButtonArrowAnchor(const TToolBarButtonGeometry& g) {
  const TRect d = g.DropDownPart();
  const int w = d.Right - d.Left, h = d.Bottom - d.Top;
  if (!g.Vertical) return TPoint(d.Left + (w - 5) / 2, d.Top + (h - 3) / 2 + 1);
  return TPoint(d.Left + (w - 3) / 2 + (g.Position == daLeft ? 2 : 1), d.Top + (h - 5) / 2);
}

void DrawToolBarButtonArrow(TCanvas* canvas, const TToolBarButtonGeometry& g, TColor color) {
  const TPoint a = ToolBarButtonArrowAnchor(g);
  if (g.Glass) return DrawDropDownArrow(nullptr, canvas, color, a);
  const int x = a.X, y = a.Y;
  canvas->Pen()->SetColor(color);
  if (!g.Vertical) {
    // Rows of five, three and one pixels form a triangle pointing down; the vertical cases use
    // columns in the same way.
    Line(canvas, x, y, x + 5, y);
    Line(canvas, x + 1, y + 1, x + 4, y + 1);
    canvas->SetPixels(x + 2, y + 2, color);
  } else if (g.Position == daRight) {
    Line(canvas, x, y, x, y + 5);
    Line(canvas, x - 1, y + 1, x - 1, y + 4);
    canvas->SetPixels(x - 2, y + 2, color);
  } else {
    Line(canvas, x - 2, y, x - 2, y + 5);
    Line(canvas, x - 1, y + 1, x - 1, y + 4);
    canvas->SetPixels(x, y + 2, color);
  }
}

void MakeDisabledGlyph(const TBitmap& source, TBitmap& target) {
  target.Assign(source);
  // Makes every pixel one 32-bit value, which the row pointer below depends on. The source is not
  // changed.
  target.SetPixelFormat(pf32bit);
  for (int y = 0; y < target.Height(); ++y) {
    auto* row = static_cast<uint32_t*>(target.ScanLine(y));
    for (int x = 0; x < target.Width(); ++x) {
      const uint32_t p = row[x];
      const int sum = int(p & 0xFF) + int((p >> 8) & 0xFF) + int((p >> 16) & 0xFF);
      // Halves the average of the three channels and adds 96, which squeezes the range into 96 to
      // 223. Channels 200, 100 and 50 average 117, and 58 + 96 gives 154. The result fits in a
      // byte, so the shifts below cannot spill into the next channel.
      const uint32_t g = uint32_t(std::lround(sum / 3.0)) / 2 + 96;
      // The top byte is kept as it was, so any alpha in the glyph survives.
      row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
  }
}

}  // namespace vad_toolbar
