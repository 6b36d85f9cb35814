// The button face and status badge painters and their colour and path routines.
#include "graphics/GDIPButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Published.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

ARGB Opaque(TColor colour) { return ColorToOpaqueARGB(colour); }

int FontStyleBits(const TFont& font) {
  int bits = 0;
  if (font.Style().Contains(fsBold)) bits |= FontStyleBold;
  if (font.Style().Contains(fsItalic)) bits |= FontStyleItalic;
  if (font.Style().Contains(fsUnderline)) bits |= FontStyleUnderline;
  return bits;
}

std::unique_ptr<TGPFont> GdipFont(const TFont& font) {
  return std::make_unique<TGPFont>(font.Name(), static_cast<float>(font.Size()), FontStyleBits(font), UnitPoint);
}

StringAlignment AlignmentOf(TAlignment alignment) {
  if (alignment == taLeftJustify) return StringAlignmentNear;
  if (alignment == taRightJustify) return StringAlignmentFar;
  return StringAlignmentCenter;
}

TGDIPButtonLayout TurnedLayout(TGDIPButtonLayout layout, bool verticalText, bool rightToLeft) {
  if (!verticalText) return layout;
  switch (layout) {
    case blPictureLeft: return rightToLeft ? blPictureBottom : blPictureTop;
    case blPictureRight: return rightToLeft ? blPictureTop : blPictureBottom;
    case blPictureBottom: return blPictureRight;
    case blPictureTop: return blPictureLeft;
    case blNone: return blNone;
  }
  return layout;
}

// The arc of the circle through (L, B - u) and (R, B - u) whose lowest point is (middle, B).
void AddGlossArc(TGPGraphicsPath& path, int L, int R, int B, int u, bool forward) {
  const double w = R - L;
  const double rho = ((w / 2) * (w / 2) + double(u) * u) / (2.0 * u);
  const int g = static_cast<int>(std::lround(rho));
  const float x = static_cast<float>(L + (R - L) / 2 - g);
  const float y = static_cast<float>(B - 2 * g);
  const float size = static_cast<float>(2 * g);
  // Half the angle the two points span seen from the centre; above 90 when the arc is more than half the circle.
  const double t = std::atan2(w / 2, rho - u) * 180 / std::numbers::pi;
  const float start = static_cast<float>(forward ? 90 - t : 90 + t);
  const float sweep = static_cast<float>(forward ? 2 * t : -2 * t);
  path.AddArc(x, y, size, size, start, sweep);
}

void FillGloss(TGPGraphics* g, TGPGraphicsPath* path, const TGPRectF& area, const ARGB (&colors)[3],
               const float (&positions)[3]) {
  TGPLinearGradientBrush brush(area, colors[0], colors[2], LinearGradientModeVertical);
  brush.SetGammaCorrection(1);
  brush.SetInterpolationColors(colors, positions, 3);
  g->FillPath(&brush, path);
}

std::unique_ptr<TVadGDIPPicture> BitmapAsPicture(TCustomImageList& list, int index) {
  TBitmap bitmap;
  if (!list.GetBitmap(index, &bitmap) || bitmap.Empty()) return nullptr;
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  stream.SetPosition(0);
  auto picture = std::make_unique<TVadGDIPPicture>();
  picture->LoadFromStream(stream);
  return picture;
}

}  // namespace

TColor LightenColor(TColor Color, int Amount) {
  const COLORREF rgb = ColorToRGB(Color);
  auto channel = [Amount](int value) { return std::clamp(value + Amount, 0, 255); };
  return channel(rgb & 0xFF) | (channel((rgb >> 8) & 0xFF) << 8) | (channel((rgb >> 16) & 0xFF) << 16);
}

void ColorToHSV(TColor Color, double& H, double& S, double& V) {
  const COLORREF rgb = ColorToRGB(Color);
  RGBToHSV(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, H, S, V);
}

TColor HSVToColor(double H, double S, double V) {
  double r = 0, g = 0, b = 0;
  try {
    HSVToRGB(H, S, V, r, g, b);
  } catch (const Exception& e) {
    throw EColorError(e.Message());
  }
  auto channel = [](double value) { return std::clamp(static_cast<int>(std::nearbyint(value)), 0, 255); };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

std::unique_ptr<TGPGraphicsPath> CreateGlossUpperPath(int L, int T, int R, int B, int a, int u) {
  auto path = std::make_unique<TGPGraphicsPath>();
  if (u == 0) return path;
  const float d = static_cast<float>(2 * a);
  path->AddArc(L, T, d, d, 180, 90);
  path->AddLine(L + a, T, R - a, T);
  path->AddArc(R - d, T, d, d, 270, 90);
  path->AddLine(R, T + a, R, B - u);
  AddGlossArc(*path, L, R, B, u, true);
  path->AddLine(L, B - u, L, T + a);
  path->CloseFigure();
  return path;
}

std::unique_ptr<TGPGraphicsPath> CreateGlossLowerPath(int L, int T, int R, int B, int a, int u) {
  auto path = std::make_unique<TGPGraphicsPath>();
  if (u == 0) return path;
  const float d = static_cast<float>(2 * a);
  const int B2 = 2 * B - T;
  AddGlossArc(*path, L, R, B, u, false);
  path->AddLine(R, B - u, R, B2 - a);
  path->AddArc(R - d, B2 - d, d, d, 0, 90);
  path->AddLine(R - a, B2, L + a, B2);
  path->AddArc(L, B2 - d, d, d, 90, 90);
  path->AddLine(L, B2 - a, L, B - u);
  path->CloseFigure();
  return path;
}

std::unique_ptr<TGPGraphicsPath> CreateBevelRingPath(const TGPRectF& Rect, int Radius, TFillRoundingType RoundingType,
                                                     int Inset) {
  auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
  const double r = Radius;
  AddRoundRectToPath(RoundingType, *path, r, 2 * r, Rect.Height, Rect.Width, Rect.Y, Rect.X);
  path->CloseFigure();
  AddRoundRectToPath(RoundingType, *path, r, 2 * r, Rect.Height - 2.0 * Inset, Rect.Width - 2.0 * Inset,
                     Rect.Y + Inset, Rect.X + Inset);
  path->CloseFigure();
  return path;
}

// TGDIPButton.

TGDIPButton::TGDIPButton() : FFont(std::make_unique<TFont>()) {
  FFont->OnChange = [this](TPersistent*) {
    Changed();
    if (OnFontChange) OnFontChange(this);
  };
}

TGDIPButton::~TGDIPButton() = default;

void TGDIPButton::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

bool TGDIPButton::FontStored() const {
  bool stored = true;
  if (OnIsFontStored) OnIsFontStored(const_cast<TGDIPButton*>(this), stored);
  return stored;
}

void TGDIPButton::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TGDIPButton*>(&Source);
  if (!source) return;
  BeginUpdate();
  FPictureStretch = source->FPictureStretch;
  FFont->Assign(*source->FFont);
  FLayout = source->FLayout;
  FSpacing = source->FSpacing;
  FShiftDown = source->FShiftDown;
  FAlignment = source->FAlignment;
  FPictureAlignment = source->FPictureAlignment;
  FFocusColor = source->FFocusColor;
  FSimpleLayout = source->FSimpleLayout;
  FSimpleLayoutBorder = source->FSimpleLayoutBorder;
  FPictureStretchMode = source->FPictureStretchMode;
  FGlowPercentage = source->FGlowPercentage;
  FWordWrapping = source->FWordWrapping;
  EndUpdate();
  Changed();
}

void TGDIPButton::DoNotification(TComponent* AOwner, TComponent* AComponent, TOperation AOperation) {
  if (!AOwner || AOwner->ComponentState().Contains(csDestroying) || AOperation != opRemove) return;
  if (AComponent == FPictureContainer) FPictureContainer = nullptr;
  if (AComponent == FImageList) FImageList = nullptr;
}

std::unique_ptr<TVadGDIPPicture> TGDIPButton::PictureFor(TVadGDIPPicture* APicture, int AImageIndex,
                                                          const String& APictureName) const {
  auto picture = std::make_unique<TVadGDIPPicture>();
  picture->Assign(APicture);
  if (FPictureContainer && !APictureName.empty()) picture->Assign(FPictureContainer->FindPicture(APictureName));
  if (FImageList && AImageIndex >= 0 && AImageIndex < FImageList->Count()) {
    if (auto fromList = BitmapAsPicture(*FImageList, AImageIndex)) picture->Assign(fromList.get());
  }
  if (!picture->Empty()) picture->GetImageSizes();
  return picture;
}

void TGDIPButton::DrawFace(TGPGraphics* g, int x, int y, int Width, int Height, int vs, int hs, TColor face,
                           TColor BevelColor, bool Bevel, TFillRoundingType RoundingType) {
  if (FSimpleLayout) {
    auto path = CreateRoundRectPath(BuildRectF(x + hs, y + vs, Width - 2 * hs - 1, Height - 2 * vs - 1), FRounding,
                                    RoundingType);
    TGPSolidBrush brush(Opaque(face));
    g->FillPath(&brush, path.get());
    TGPPen pen(Opaque(FSimpleLayoutBorder ? BevelColor : face), 1);
    g->DrawPath(&pen, path.get());
    return;
  }
  const int u = Height / 6;
  const int mid = y + Height / 2;
  const int L = x + hs, T = y + vs, R = x + Width - hs - 1, B = mid;
  const int glow = FGlowPercentage;
  TGPSolidBrush band(Opaque(LightenColor(face, -40)));
  g->FillRectangle(&band, BuildRectF(x + hs, mid - u, Width - 2 * hs - 1, 2 * u));
  auto lower = CreateGlossLowerPath(L, T, R, B, FRounding, u);
  FillGloss(g, lower.get(), BuildRectF(x + hs - 1, mid - u - 1, Width - 2 * hs + 1, Height / 2 + u + 2),
            {Opaque(LightenColor(face, glow * -40 / 100)), Opaque(LightenColor(face, glow * 100 / 100)),
             Opaque(LightenColor(face, glow * 220 / 100))},
            {0.0f, 0.9f, 1.0f});
  auto upper = CreateGlossUpperPath(L, T, R, B, FRounding, u);
  FillGloss(g, upper.get(), BuildRectF(x + hs - 1, y + vs - 1, Width - 2 * hs + 1, Height / 2 + 3),
            {Opaque(LightenColor(face, glow * 220 / 100)), Opaque(LightenColor(face, glow * 100 / 100)), Opaque(face)},
            {0.0f, 0.2f, 1.0f});
  if (!Bevel) return;
  auto ring = CreateBevelRingPath(BuildRectF(x + hs, y + vs + 1, Width - 2 * hs - 1, Height - 2 * vs - 2),
                                  FRounding - 1, RoundingType, 2);
  TGPSolidBrush bevel(ColorToARGB(160, BevelColor));
  g->FillPath(&bevel, ring.get());
}

void TGDIPButton::Draw(TGPGraphics* g, const String& Caption, int x, int y, int Width, int Height,
                       int VerticalSpacing, int HorizontalSpacing, TColor Color, TColor ColorDown, TColor BevelColor,
                       TColor TextColor, bool Shadow, bool Down, bool Bevel, bool VerticalText, bool RightToLeft,
                       TFillRoundingType RoundingType, TVadGDIPPicture* APicture, int TextW, int TextH, bool WW,
                       int AImageIndex, const String& APictureName) {
  if (!g) return;
  const int hs = HorizontalSpacing, vs = VerticalSpacing;
  auto picture = PictureFor(APicture, AImageIndex, APictureName);
  const bool hasPicture = !picture->Empty();
  double pw = hasPicture ? picture->Width() : 0, ph = hasPicture ? picture->Height() : 0;
  if (FPictureStretch && hasPicture) {
    const bool captionRoom = !Caption.empty() || FLayout == blPictureBottom || FLayout == blPictureTop;
    const int b = captionRoom ? Height - g->TextHeight(Caption, FontSpecOf(*FFont)) : Height - 7;
    double fw = 0, fh = 0;
    FitAspectRect(fw, fh, FPictureStretchMode, b, b, ph, pw);
    pw = std::round(fw), ph = std::round(fh);
  }
  const TGDIPButtonLayout layout = TurnedLayout(FLayout, VerticalText, RightToLeft);
  TColor face = Color;
  if (Down && ColorDown != clNone) {
    face = ColorDown;
  } else if (Down) {
    double h = 0, s = 0, v = 0;
    ColorToHSV(Color, h, s, v);
    face = HSVToColor(h, s, v * 0.7);
  }
  if (Shadow) {
    DrawShadow(g, x, y, Width, Height, vs, hs, RoundingType);
    Height -= 4;
    Width -= 6;
  }
  DrawFace(g, x, y, Width, Height, vs, hs, face, BevelColor, Bevel, RoundingType);
  TCaptionPlace place{BuildRectF(x + hs, y + vs, Width - 2 * hs, Height - 2 * vs), 0, 0, 0, 0};
  if (!Caption.empty()) {
    place = PlaceCaption(g, Caption, x, y, Width, Height, hs, vs, Down, VerticalText, TextW, TextH, layout,
                         hasPicture ? pw : 0, hasPicture ? ph : 0, hasPicture);
  }
  if (hasPicture) {
    const int left = DrawPicture(g, *picture, place, x, y, Width, Height, hs, Down, !Caption.empty(), layout,
                                 static_cast<int>(pw), static_cast<int>(ph));
    if (FLayout == blPictureLeft) {
      place.Box = BuildRectF(left + pw + FSpacing, place.Box.Y, x + Width - 2 * hs - pw - left - FSpacing - 8,
                             place.Box.Height);
    } else if (FLayout == blPictureRight) {
      place.Box = BuildRectF(x + 2 * hs + 8, place.Box.Y, left - FSpacing - 2 * hs - x - 8, place.Box.Height);
    }
  }
  if (VerticalText || Caption.empty()) return;
  const TGPRectF& box = place.Box;
  DrawCaption(g, Caption, WW ? BuildRectF(box.X - 2, box.Y, box.Width + 2, box.Height)
                             : BuildRectF(box.X, box.Y, place.TextWidth, place.TextHeight),
              TextColor);
}

void TGDIPButton::DrawShadow(TGPGraphics* g, int x, int y, int Width, int Height, int vs, int hs,
                             TFillRoundingType RoundingType) {
  auto path = CreateRoundRectPath(BuildRectF(x + hs + 2, y + vs + 2, Width - 2 * hs - 4, Height - 2 * vs - 2),
                                  FRounding, RoundingType);
  TGPPathGradientBrush brush(path.get());
  brush.SetWrapMode(WrapModeClamp);
  const ARGB colors[3] = {0x00000000, ColorToARGB(180, clBlack), ColorToARGB(180, clBlack)};
  const float positions[3] = {0.0f, 0.1f, 1.0f};
  brush.SetInterpolationColors(colors, positions, 3);
  g->FillPath(&brush, path.get());
}

std::unique_ptr<TGPStringFormat> TGDIPButton::CaptionFormat() const {
  auto format = std::make_unique<TGPStringFormat>(FWordWrapping ? 0 : StringFormatFlagsNoWrap);
  format->SetAlignment(AlignmentOf(FAlignment));
  format->SetLineAlignment(AlignmentOf(FAlignment));
  format->SetHotkeyPrefix(HotkeyPrefixShow);
  return format;
}

TGDIPButton::TCaptionPlace TGDIPButton::PlaceCaption(TGPGraphics* g, const String& Caption, int x, int y, int Width,
                                                     int Height, int hs, int vs, bool Down, bool VerticalText,
                                                     int TextW, int TextH, TGDIPButtonLayout layout, double pw,
                                                     double ph, bool hasPicture) {
  TGPRectF box = BuildRectF(x + hs, y + vs, Width - 2 * hs, Height - 2 * vs);
  if (Down) box.X += FShiftDown, box.Y += FShiftDown;
  if (hasPicture) box.X += 2;
  box.Width -= 4;
  if (hasPicture && (layout == blPictureLeft || layout == blPictureRight)) {
    box.Width -= static_cast<float>(pw + FSpacing + (FSpacing % 2 != 0 ? 1 : 0));
  } else if (hasPicture && (layout == blPictureBottom || layout == blPictureTop)) {
    box.Height -= static_cast<float>(ph + FSpacing);
  }
  float tw = static_cast<float>(TextW), th = static_cast<float>(TextH);
  if (!VerticalText) {
    auto font = GdipFont(*FFont);
    auto format = CaptionFormat();
    g->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    TGPRectF bounds{};
    g->MeasureString(Caption, -1, font.get(), box, format.get(), bounds);
    tw = bounds.Width, th = bounds.Height;
  }
  float ox = static_cast<float>(x), oy = y + (Height - th) / 2;
  if (Down) ox += FShiftDown, oy += FShiftDown;
  const float cx = box.X + (box.Width - tw) / 2, cy = box.Y + (box.Height - th) / 2;
  const float spacing = static_cast<float>(FSpacing);
  if (hasPicture) {
    switch (layout) {
      case blPictureLeft: ox = std::max(cx, spacing) + static_cast<float>(pw) + spacing, oy = cy; break;
      case blPictureRight:
        ox = std::max(cx, spacing), oy = cy;
        tw = static_cast<float>(Width - pw - 2 * spacing);
        box.Width = tw;
        break;
      case blPictureBottom: ox = cx, oy = cy; break;
      case blPictureTop: ox = cx, oy = cy + static_cast<float>(ph) + spacing; break;
      case blNone: break;
    }
  }
  if (!VerticalText) {
    box = BuildRectF(x + hs + 4, oy, Width - 2 * hs - 8, th);
    if (hasPicture && layout == blPictureLeft) box = BuildRectF(ox, oy, Width - hs - 8 - (ox - x), th);
    if (hasPicture && layout == blPictureRight) {
      box = BuildRectF(x + hs + 4, oy, static_cast<float>(Width - pw - spacing - 8 - (ox - x) - hs), th);
    }
  }
  return {box, ox, oy, tw, th};
}

int TGDIPButton::DrawPicture(TGPGraphics* g, TVadGDIPPicture& picture, const TCaptionPlace& place, int x, int y,
                             int Width, int Height, int hs, bool Down, bool hasCaption, TGDIPButtonLayout layout,
                             int pw, int ph) {
  int px = FPictureAlignment == taLeftJustify ? hs + 4
           : FPictureAlignment == taRightJustify ? Width - hs - pw - 4
                                                 : (Width - pw) / 2;
  int py = (Height - ph) / 2;
  if (Down) px += FShiftDown, py += FShiftDown;
  int left = x + px, top = y + py;
  const float ox = place.OriginX, oy = place.OriginY, tw = place.TextWidth, th = place.TextHeight;
  auto round = [](double v) { return static_cast<int>(std::lround(v)); };
  if (hasCaption && layout == blPictureLeft) {
    if (FPictureAlignment == taRightJustify) left = round(ox - pw - FSpacing);
    if (FPictureAlignment == taCenter) left = round(ox - (ox + pw - x) / 2);
  } else if (hasCaption && layout == blPictureRight) {
    if (FPictureAlignment == taLeftJustify) left = round(ox + tw + FSpacing);
    if (FPictureAlignment == taCenter) left = round((Width - (ox + tw) - pw) / 2 + ox + tw);
  } else if (hasCaption && layout == blPictureBottom) {
    top = round(oy + th + FSpacing);
  } else if (hasCaption && layout == blPictureTop) {
    top = round(oy - ph - FSpacing);
  }
  picture.GDIPDraw(g, TRect(left, top, left + pw, top + ph));
  return left;
}

void TGDIPButton::DrawCaption(TGPGraphics* g, const String& Caption, const TGPRectF& box, TColor TextColor) {
  auto font = GdipFont(*FFont);
  auto format = CaptionFormat();
  TGPSolidBrush brush(Opaque(TextColor));
  g->DrawString(Caption, -1, font.get(), box, format.get(), &brush);
}

// TGDIPStatus.

TGDIPStatus::TGDIPStatus() : FFill(std::make_unique<TGDIPFill>()), FFont(std::make_unique<TFont>()) {
  FFill->OnChange = [this](TPersistent*) { Changed(); };
  FFont->OnChange = [this](TPersistent*) { Changed(); };
}

TGDIPStatus::~TGDIPStatus() = default;

void TGDIPStatus::Changed() {
  if (OnChange) OnChange(this);
}

void TGDIPStatus::SetSpacing(int v) {
  if (FSpacing == v) return;
  FSpacing = v;
  Changed();
}

void TGDIPStatus::SetGlow(bool v) {
  if (FGlow == v) return;
  FGlow = v;
  Changed();
}

void TGDIPStatus::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TGDIPStatus*>(&Source);
  if (!source) return;
  FFill->Assign(*source->FFill);
  FFont->Assign(*source->FFont);
  FGlow = source->FGlow;
  FSpacing = source->FSpacing;
  Changed();
}

TGPRectF TGDIPStatus::MeasureCaption(TGPGraphics* g, const String& Caption) const {
  auto font = GdipFont(*FFont);
  TGPRectF bounds{};
  g->MeasureString(Caption, -1, font.get(), BuildRectF(0, 0, 10000, 10000), bounds);
  return bounds;
}

void TGDIPStatus::CalculateSize(TGPGraphics* g, const String& Caption) {
  if (Caption.empty() || !g) return;
  const TGPRectF bounds = MeasureCaption(g, Caption);
  FHeight = bounds.Height == 0 ? 4 : static_cast<int>(std::lround(bounds.Height + 4));
  FWidth = bounds.Width == 0 ? std::max(FHeight, 4) : std::max(FHeight, static_cast<int>(std::lround(bounds.Width + 4)));
  FWidth += 2 * FSpacing;
  TVadGDIPPicture* picture = FFill->Picture();
  if (picture->Empty()) return;
  picture->GetImageSizes();
  const bool custom = FFill->PictureSize() == psCustom;
  FWidth = std::max(FWidth, custom ? FFill->PictureWidth() : picture->Width());
  FHeight = std::max(FHeight, custom ? FFill->PictureHeight() : picture->Height());
}

void TGDIPStatus::Draw(TGPGraphics* g, int x, int y, int Width, int Height, bool AutoSize, const String& Caption) {
  if (!g) return;
  if (AutoSize) Width = FWidth, Height = FHeight;
  const TGPRectF text = MeasureCaption(g, Caption);
  const float hb = FFill->BorderColor() != clNone ? FFill->BorderWidth() / 2.0f : 0.0f;
  FFill->BeginUpdate();
  FFill->SetRounding(static_cast<int>(std::lround((Height - 2 * hb) / 2)));
  FFill->Fill(g, BuildRectF(x, y, Width - 2 * hb, Height - 2 * hb));
  FFill->EndUpdate();
  auto font = GdipFont(*FFont);
  TGPSolidBrush brush(ColorToARGB(255, FFont->Color()));
  g->DrawString(Caption, -1, font.get(),
                BuildPointF(x + FSpacing + (Width - 2 * FSpacing - text.Width) / 2, y + (Height - text.Height) / 2),
                &brush);
  if (!FGlow) return;
  TGDIPFill glow;
  glow.SetColor(clWhite);
  glow.SetColorTo(clWhite);
  glow.SetGradientType(gtVertical);
  glow.SetOpacity(170);
  glow.SetOpacityTo(30);
  glow.SetRoundingType(rtTop);
  glow.SetRounding(FFill->Rounding());
  glow.Fill(g, BuildRectF(x, y, Width - 2 * hb, (Height - 2 * hb) / 2));
}

KES_PUBLISHED_CPP(TGDIPButton) {
  b.Property(u"GlowPercentage", &TGDIPButton::GlowPercentage, &TGDIPButton::SetGlowPercentage).Default(100);
  b.Property(u"Alignment", &TGDIPButton::Alignment, &TGDIPButton::SetAlignment).Default(taCenter);
  b.Property(u"PictureAlignment", &TGDIPButton::PictureAlignment, &TGDIPButton::SetPictureAlignment)
      .Default(taRightJustify);
  b.Property(u"PictureStretch", &TGDIPButton::PictureStretch, &TGDIPButton::SetPictureStretch).Default(0);
  b.Property(u"PictureStretchMode", &TGDIPButton::PictureStretchMode, &TGDIPButton::SetPictureStretchMode)
      .Default(pmNormal);
  b.Property(u"Font", &TGDIPButton::Font, &TGDIPButton::SetFont).Stored(&TGDIPButton::FontStored);
  b.Property(u"Layout", &TGDIPButton::Layout, &TGDIPButton::SetLayout).Default(blPictureLeft);
  b.Property(u"Spacing", &TGDIPButton::Spacing, &TGDIPButton::SetSpacing).Default(3);
  b.Property(u"ShiftDown", &TGDIPButton::ShiftDown, &TGDIPButton::SetShiftDown).Default(1);
  b.Property(u"OnChange", &TGDIPButton::OnChange, &TGDIPButton::OnChange);
  b.Property(u"OnFontChange", &TGDIPButton::OnFontChange, &TGDIPButton::OnFontChange);
  b.Property(u"FocusColor", &TGDIPButton::FocusColor, &TGDIPButton::SetFocusColor).Default(clBlack);
  b.Property(u"SimpleLayout", &TGDIPButton::SimpleLayout, &TGDIPButton::SetSimpleLayout).Default(0);
  b.Property(u"SimpleLayoutBorder", &TGDIPButton::SimpleLayoutBorder, &TGDIPButton::SetSimpleLayoutBorder)
      .Default(0);
  b.Property(u"ImageIndex", &TGDIPButton::ImageIndex, &TGDIPButton::SetImageIndex).Default(-1);
  b.Property(u"DisabledImageIndex", &TGDIPButton::DisabledImageIndex, &TGDIPButton::SetDisabledImageIndex)
      .Default(-1);
  b.Property(u"PictureName", &TGDIPButton::PictureName, &TGDIPButton::SetPictureName);
  b.Property(u"DisabledPictureName", &TGDIPButton::DisabledPictureName, &TGDIPButton::SetDisabledPictureName);
  b.Property(u"Rounding", &TGDIPButton::Rounding, &TGDIPButton::SetRounding).Default(8);
  b.Property(u"WordWrapping", &TGDIPButton::WordWrapping, &TGDIPButton::SetWordWrapping).Default(1);
}

KES_PUBLISHED_CPP(TGDIPStatus) {
  b.Property(u"Fill", &TGDIPStatus::Fill, &TGDIPStatus::SetFill);
  b.Property(u"Font", &TGDIPStatus::Font, &TGDIPStatus::SetFont);
  b.Property(u"Spacing", &TGDIPStatus::Spacing, &TGDIPStatus::SetSpacing).Default(0);
  b.Property(u"Glow", &TGDIPStatus::Glow, &TGDIPStatus::SetGlow).Default(1);
  b.Property(u"OnChange", &TGDIPStatus::OnChange, &TGDIPStatus::OnChange);
}
