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

bool IsHorizontal(TGradientDirection D) { return D == gdHorizontal; }

// The disabled and normal cases take the button's own record for fill and border.
TToolBarButtonColors OwnFace(const TButtonAppearance& A, bool Transparent, TColor Text, TToolBarButtonGlyph Glyph) {
  TToolBarButtonColors c;
  if (!Transparent) {
    c.Fill = A.Color();
    c.FillTo = A.ColorTo();
    c.Border = A.BorderColor();
  }
  c.DropFill = c.Fill;
  c.DropFillTo = c.FillTo;
  c.Text = Text;
  c.Horizontal = IsHorizontal(A.GradientDirection());
  c.Glyph = Glyph;
  return c;
}

TToolBarButtonColors Lit(TColor Fill, TColor FillTo, TColor Border, TColor Text, TGradientDirection D,
                         TToolBarButtonGlyph Glyph) {
  TToolBarButtonColors c;
  c.Fill = c.DropFill = Fill;
  c.FillTo = c.DropFillTo = FillTo;
  c.Border = Border;
  c.Text = Text;
  c.Horizontal = IsHorizontal(D);
  c.Glyph = Glyph;
  return c;
}

TToolBarButtonColors Pressed(const TButtonAppearance& S) {
  TToolBarButtonColors c = Lit(S.ColorDown(), S.ColorDownTo(), S.BorderDownColor(), S.CaptionTextColorDown(),
                               S.GradientDirectionDown(), tbgDown);
  c.DropFill = S.ColorHot();
  c.DropFillTo = S.ColorHotTo();
  return c;
}

TToolBarButtonColors HotFace(const TButtonAppearance& S) {
  return Lit(S.ColorHot(), S.ColorHotTo(), S.BorderHotColor(), S.CaptionTextColorHot(), S.GradientDirectionHot(),
             tbgHot);
}

bool IsPressed(const TToolBarButtonFacts& F) {
  if (F.Style == tasCheck && F.State == absDown) return false;
  return F.State == absDown || (F.Hot && F.State == absExclusive) || F.MouseDownInControl;
}

bool IsChecked(const TToolBarButtonFacts& F) {
  return F.State == absExclusive || (F.Style == tasCheck && F.State == absDown);
}

void FillPart(TCanvas* Canvas, const TRect& R, TColor From, TColor To, bool Horizontal, bool Glass) {
  if (From == clNone) return;
  if (Glass) {
    DrawRadialGlow(nullptr, Canvas, From, To != clNone ? To : From, R);
    return;
  }
  if (To != clNone) {
    DrawGradient(Canvas, From, To, 40, R, Horizontal);
    return;
  }
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(From);
  Canvas->Pen()->SetColor(From);
  Canvas->Rectangle(R);
}

// GDI's rectangle covers R less its right column and bottom row; GDI+ is given those bounds.
void BorderAround(TCanvas* Canvas, const TRect& R, TColor Color, bool Glass) {
  if (Glass)
    DrawGPRectangle(nullptr, Canvas, Color, TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1));
  else
    Canvas->Rectangle(R);
}

void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

}  // namespace

TToolBarButtonColors ToolBarButtonColors(const TToolBarButtonFacts& F, const TButtonAppearance& A,
                                         const TButtonAppearance& S) {
  if (F.State == absDisabled || !F.Enabled) return OwnFace(A, F.Transparent, A.CaptionTextColor(), tbgDisabled);
  if (F.State == absDropDown) return TToolBarButtonColors{};
  if (IsPressed(F)) return Pressed(S);
  if (IsChecked(F))
    return Lit(S.ColorChecked(), S.ColorCheckedTo(), S.BorderCheckedColor(), S.CaptionTextColorChecked(),
               S.GradientDirectionChecked(), tbgChecked);
  if (F.Hot) return HotFace(S);
  return OwnFace(A, F.Transparent, S.CaptionTextColor(), tbgNormal);
}

namespace {

bool IsHorizontal(menus::TGradientDirection D) { return D == menus::gdHorizontal; }

TToolBarButtonColors MenuPressed(const TButtonAppearance& S, const TRootItem* R) {
  if (!R) return Pressed(S);
  TToolBarButtonColors c = Lit(R->SelectedColor(0), R->SelectedColor(1), R->SelectedBorderColor,
                               R->SelectedTextColor, gdVertical, tbgDown);
  c.Horizontal = IsHorizontal(R->SelectedGradientDirection);
  c.DropFill = R->HoverColor(0);
  c.DropFillTo = R->HoverColor(1);
  return c;
}

TToolBarButtonColors MenuHot(const TButtonAppearance& S, const TRootItem* R) {
  if (!R) return HotFace(S);
  TToolBarButtonColors c =
      Lit(R->HoverColor(0), R->HoverColor(1), R->HoverBorderColor, R->HoverTextColor, gdVertical, tbgHot);
  c.Horizontal = IsHorizontal(R->HoverGradientDirection);
  return c;
}

TToolBarButtonColors MenuNormal(const TToolBarButtonFacts& F, const TButtonAppearance& A, const TRootItem* R) {
  const TColor text = R ? R->Font()->Color() : A.CaptionTextColor();
  if (F.Transparent) {
    TToolBarButtonColors c;
    c.Text = text;
    c.Glyph = tbgNormal;
    return c;
  }
  TToolBarButtonColors c = OwnFace(A, false, text, tbgNormal);
  if (R) {
    c.Fill = c.DropFill = R->Color();
    c.FillTo = c.DropFillTo = R->ColorTo();
    c.Horizontal = IsHorizontal(R->GradientDirection());
  }
  return c;
}

}  // namespace

TToolBarButtonColors ToolBarMenuButtonColors(const TToolBarButtonFacts& F, const TButtonAppearance& A,
                                             const TButtonAppearance& S, const TRootItem* R) {
  if (F.State == absDisabled || !F.Enabled) return OwnFace(A, F.Transparent, A.CaptionTextColor(), tbgDisabled);
  if (F.State == absDown || F.State == absDropDown || (F.Hot && F.State == absExclusive) || F.MouseDownInControl)
    return MenuPressed(S, R);
  if (F.State == absExclusive)
    return Lit(A.ColorChecked(), A.ColorCheckedTo(), A.BorderCheckedColor(), A.CaptionTextColorChecked(),
               A.GradientDirectionChecked(), tbgChecked);
  if (F.Hot) return MenuHot(S, R);
  return MenuNormal(F, A, R);
}

TRect TToolBarButtonGeometry::DropDownPart() const {
  if (Vertical) return TRect(Client.Left, Client.Bottom - DropDownWidth, Client.Right, Client.Bottom);
  return TRect(Client.Right - DropDownWidth, Client.Top, Client.Right, Client.Bottom);
}

TRect TToolBarButtonGeometry::MainPart() const {
  TRect m = Client;
  if (!DropDownButton) return m;
  if (Vertical)
    m.Bottom = DropDownPart().Top;
  else
    m.Right = DropDownPart().Left;
  return m;
}

void DrawToolBarButtonFace(TCanvas* Canvas, const TToolBarButtonGeometry& G, const TToolBarButtonColors& C) {
  const TRect m = G.MainPart();
  if (C.Fill != clNone) {
    if (G.DropDownButton) FillPart(Canvas, G.Client, C.DropFill, C.DropFillTo, C.Horizontal, G.Glass);
    FillPart(Canvas, m, C.Fill, C.FillTo, C.Horizontal, G.Glass);
  }
  if (C.Border == clNone) return;
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Pen()->SetColor(C.Border);
  const TRect main(m.Left, m.Top, G.DropDownButton && !G.DropDownSplit ? G.Client.Right : m.Right, m.Bottom);
  if (G.DropDownButton && G.DropDownSplit) BorderAround(Canvas, G.Client, C.Border, G.Glass);
  BorderAround(Canvas, main, C.Border, G.Glass);
  Canvas->Brush()->SetStyle(bsSolid);
}

void DrawToolBarButtonMenuFrame(TCanvas* Canvas, const TToolBarButtonGeometry& G, TColor Color) {
  if (!G.DropDownSplit) return;
  const TRect m = G.MainPart(), d = G.DropDownPart();
  const int top = G.Vertical ? m.Top : d.Top;
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(m.Left, d.Bottom);
  Canvas->LineTo(m.Left, top);
  Canvas->LineTo(d.Right - 1, top);
  Canvas->LineTo(d.Right - 1, d.Bottom);
}

TPoint ToolBarButtonArrowAnchor(const TToolBarButtonGeometry& G) {
  const TRect d = G.DropDownPart();
  const int w = d.Right - d.Left, h = d.Bottom - d.Top;
  if (!G.Vertical) return TPoint(d.Left + (w - 5) / 2, d.Top + (h - 3) / 2 + 1);
  return TPoint(d.Left + (w - 3) / 2 + (G.Position == daLeft ? 2 : 1), d.Top + (h - 5) / 2);
}

void DrawToolBarButtonArrow(TCanvas* Canvas, const TToolBarButtonGeometry& G, TColor Color) {
  const TPoint a = ToolBarButtonArrowAnchor(G);
  if (G.Glass) return DrawDropDownArrow(nullptr, Canvas, Color, a);
  const int x = a.X, y = a.Y;
  Canvas->Pen()->SetColor(Color);
  if (!G.Vertical) {
    Line(Canvas, x, y, x + 5, y);
    Line(Canvas, x + 1, y + 1, x + 4, y + 1);
    Canvas->SetPixels(x + 2, y + 2, Color);
  } else if (G.Position == daRight) {
    Line(Canvas, x, y, x, y + 5);
    Line(Canvas, x - 1, y + 1, x - 1, y + 4);
    Canvas->SetPixels(x - 2, y + 2, Color);
  } else {
    Line(Canvas, x - 2, y, x - 2, y + 5);
    Line(Canvas, x - 1, y + 1, x - 1, y + 4);
    Canvas->SetPixels(x, y + 2, Color);
  }
}

void MakeDisabledGlyph(const TBitmap& Source, TBitmap& Target) {
  Target.Assign(Source);
  Target.SetPixelFormat(pf32bit);
  for (int y = 0; y < Target.Height(); ++y) {
    auto* row = static_cast<uint32_t*>(Target.ScanLine(y));
    for (int x = 0; x < Target.Width(); ++x) {
      const uint32_t p = row[x];
      const int sum = int(p & 0xFF) + int((p >> 8) & 0xFF) + int((p >> 16) & 0xFF);
      const uint32_t g = uint32_t(std::lround(sum / 3.0)) / 2 + 96;
      row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
  }
}

}  // namespace vad_toolbar
