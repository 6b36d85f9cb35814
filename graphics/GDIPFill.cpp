// TGDIPFill's properties and its painter, and the shape routines.
#include "graphics/GDIPFill.h"

#include <cmath>

#include "platform/classes/Published.h"

namespace {

Byte Resolve(Byte argument, Byte property) { return argument == 255 ? property : argument; }

TRect RoundedRect(const TGPRectF& R) {
  int left = static_cast<int>(std::lround(R.X));
  int top = static_cast<int>(std::lround(R.Y));
  return TRect(left, top, left + static_cast<int>(std::lround(R.Width)), top + static_cast<int>(std::lround(R.Height)));
}

// Three interpolation colours: transparent at the outline, the shadow colour from 0.1 inwards.
void FillSoftShadow(TGPGraphics* Graphics, TGPGraphicsPath* path, TColor color) {
  TGPPathGradientBrush brush(path);
  brush.SetWrapMode(WrapModeClamp);
  const ARGB colors[3] = {0x00000000, ColorToARGB(180, color), ColorToARGB(180, color)};
  const float positions[3] = {0.0f, 0.1f, 1.0f};
  brush.SetInterpolationColors(colors, positions, 3);
  Graphics->FillPath(&brush, path);
}

// The corner type of one half of a mirrored fill.
TFillRoundingType HalfRounding(TFillRoundingType type, bool mirrorHalf) {
  if (type == rtNone || type == rtLeft || type == rtRight) return type;
  if (mirrorHalf) return type == rtTop ? rtNone : rtBottom;
  return type == rtBottom ? rtNone : rtTop;
}

void FillTriangle(TGPGraphics* Graphics, TGPBrush* brush, TGPPointF a, TGPPointF b, TGPPointF c) {
  const TGPPointF points[3] = {a, b, c};
  Graphics->FillPolygon(brush, points, 3);
}

void DrawGradientGlow(TGPGraphics* Graphics, const TGPRectF& I, int Rounding, TFillRoundingType type,
                      TColor color) {
  auto outline = CreateRoundRectPath(I, Rounding, type);
  TGPPen pen(ColorToARGB(200, color), 1);
  Graphics->DrawPath(&pen, outline.get());
  const float right = I.X + I.Width;
  const float bottom = I.Y + I.Height;

  TGPRectF top = BuildRectF(I.X + 5, I.Y, I.Width - 10, 4);
  TGPLinearGradientBrush topBrush(BuildRectF(top.X - 1, top.Y - 1, top.Width + 2, top.Height + 2),
                                  ColorToARGB(175, color), ColorToARGB(0, color), LinearGradientModeVertical);
  FillTriangle(Graphics, &topBrush, {I.X, I.Y}, {I.X + 5, I.Y}, {I.X + 5, I.Y + 4});
  FillTriangle(Graphics, &topBrush, {right, I.Y}, {right - 5, I.Y}, {right - 5, I.Y + 4});
  Graphics->FillRectangle(&topBrush, top);

  TGPRectF low = BuildRectF(I.X + 5, bottom - 7, I.Width - 10, 7);
  TGPLinearGradientBrush lowBrush(BuildRectF(low.X - 1, low.Y - 1, low.Width + 2, low.Height + 2),
                                  ColorToARGB(0, color), ColorToARGB(220, color), LinearGradientModeVertical);
  FillTriangle(Graphics, &lowBrush, {I.X, bottom}, {I.X + 5, bottom}, {I.X + 5, bottom - 7});
  FillTriangle(Graphics, &lowBrush, {right, bottom}, {right - 5, bottom}, {right - 5, bottom - 7});
  Graphics->FillRectangle(&lowBrush, low);
}

void DrawRadialGlow(TGPGraphics* Graphics, const TGPRectF& I, TColor centre, TColor surround) {
  TGPGraphicsPath ellipse;
  ellipse.AddEllipse(I.X + 10, I.Y - I.Height / 2, I.Width - 20, I.Height * 3);
  TGPPathGradientBrush brush(&ellipse);
  brush.SetCenterColor(ColorToARGB(150, centre));
  ARGB surroundColor = ColorToARGB(0, surround);
  int count = 1;
  brush.SetSurroundColors(&surroundColor, count);
  Graphics->FillPath(&brush, &ellipse);
}

}  // namespace

TGDIPFill::TGDIPFill()
    : FBackGroundPicture(std::make_unique<TVadGDIPPicture>()), FPicture(std::make_unique<TVadGDIPPicture>()) {
  FBackGroundPicture->OnChange = [this](TPersistent*) { Changed(); };
  FPicture->OnChange = [this](TPersistent*) { Changed(); };
}

TGDIPFill::~TGDIPFill() = default;

void TGDIPFill::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TGDIPFill::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
}

void TGDIPFill::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TGDIPFill*>(&Source);
  if (!source) return;
  BeginUpdate();
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
  FGradientType = source->FGradientType;
  FGradientMirrorType = source->FGradientMirrorType;
  FHatchStyle = source->FHatchStyle;
  FHatchStyleMirror = source->FHatchStyleMirror;
  FBackGroundPicture->Assign(source->FBackGroundPicture.get());
  FBackGroundPictureMode = source->FBackGroundPictureMode;
  FBackGroundPicturePosition = source->FBackGroundPicturePosition;
  FBackGroundPictureLeft = source->FBackGroundPictureLeft;
  FBackGroundPictureTop = source->FBackGroundPictureTop;
  FBackGroundPictureAspectRatio = source->FBackGroundPictureAspectRatio;
  FBackGroundPictureAspectMode = source->FBackGroundPictureAspectMode;
  FPicture->Assign(source->FPicture.get());
  FPicturePosition = source->FPicturePosition;
  FPictureLeft = source->FPictureLeft;
  FPictureTop = source->FPictureTop;
  FPictureSize = source->FPictureSize;
  FPictureWidth = source->FPictureWidth;
  FPictureHeight = source->FPictureHeight;
  FPictureAspectRatio = source->FPictureAspectRatio;
  FPictureAspectMode = source->FPictureAspectMode;
  FOpacity = source->FOpacity;
  FOpacityTo = source->FOpacityTo;
  FOpacityMirror = source->FOpacityMirror;
  FOpacityMirrorTo = source->FOpacityMirrorTo;
  FBorderColor = source->FBorderColor;
  FBorderOpacity = source->FBorderOpacity;
  FBorderWidth = source->FBorderWidth;
  FRounding = source->FRounding;
  FRoundingType = source->FRoundingType;
  FShadowColor = source->FShadowColor;
  FShadowOffset = source->FShadowOffset;
  FShadowType = source->FShadowType;
  FAngle = source->FAngle;
  FGlow = source->FGlow;
  FGlowGradientColor = source->FGlowGradientColor;
  FGlowRadialColor = source->FGlowRadialColor;
  EndUpdate();
  Changed();
}

TGPRectF TGDIPFill::Fill(TGPGraphics* Graphics, TGPRectF R, Byte ABorderOpacity, Byte AOpacity, Byte AOpacityTo,
                         Byte AOpacityMirror, Byte AOpacityMirrorTo) {
  if (!Graphics) return R;
  const Byte borderOpacity = Resolve(ABorderOpacity, FBorderOpacity);
  const Byte oc = Resolve(AOpacity, FOpacity);
  const Byte octo = Resolve(AOpacityTo, FOpacityTo);
  const Byte ocmr = Resolve(AOpacityMirror, FOpacityMirror);
  const Byte ocmrto = Resolve(AOpacityMirrorTo, FOpacityMirrorTo);
  if (R.Width == 1.0f || R.Height == 1.0f) {
    if (FBorderWidth > 0 && FBorderColor != clNone) {
      TGPPen pen(ColorToARGB(borderOpacity, FBorderColor), static_cast<float>(FBorderWidth));
      Graphics->DrawLine(&pen, R.X, R.Y, R.X + R.Width, R.Y + R.Height);
    }
  } else {
    DrawShadow(Graphics, R);
    DrawBody(Graphics, R, oc, octo, ocmr, ocmrto);
    if (FBackGroundPictureMode == pmInsideFill) DrawBackGroundPicture(Graphics, R, true);
    DrawBorder(Graphics, R, borderOpacity);
  }
  DrawGlow(Graphics, R);
  const float bw = static_cast<float>(FBorderWidth);
  FFocusRect = BuildRectF(R.X + bw, R.Y + bw, R.Width - 2 * bw, R.Height - 2 * bw);
  if (FFocus) DrawFocus(Graphics, oc);
  if (FBackGroundPictureMode == pmOutsideFill) DrawBackGroundPicture(Graphics, R, false);
  DrawPicture(Graphics, R);
  return R;
}

void TGDIPFill::DrawShadow(TGPGraphics* Graphics, TGPRectF& R) {
  const float o = static_cast<float>(FShadowOffset);
  if (FShadowOffset <= 0 || FShadowColor == clNone) return;
  if (FShadowType == stBottom) {
    PaintFillGlow(Graphics, BuildRectF(R.X, R.Y + R.Height - 2 * o, R.Width, 2 * o), FShadowColor, FShadowColor, 0,
                  255, true, FRounding, rtBottom);
    R.Height -= o;
    return;
  }
  const bool surround = FShadowType == stSurround;
  auto path = CreateRoundRectPath(R, surround ? FShadowOffset : FRounding, surround ? rtBoth : FRoundingType);
  FillSoftShadow(Graphics, path.get(), FShadowColor);
  if (surround) R = BuildRectF(R.X + o, R.Y + o, R.Width - 2 * o, R.Height - 2 * o);
  else R = BuildRectF(R.X, R.Y, R.Width - o, R.Height - o);
}

void TGDIPFill::DrawBody(TGPGraphics* Graphics, const TGPRectF& R, Byte oc, Byte octo, Byte ocmr, Byte ocmrto) {
  auto upper = [&](const TGPRectF& area, TFillRoundingType radialType) {
    if (FGradientType != gtRadial) {
      DrawGradientBackGround(Graphics, area, false, oc, octo, ocmr, ocmrto);
    } else if (FColor != clNone) {
      PaintFillGlow(Graphics, area, FColor, FColorTo == clNone ? FColor : FColorTo, oc, octo, true, FRounding,
                    radialType);
    }
  };
  if (FGradientType == gtHatch || FGradientType == gtTexture || FColorMirror == clNone) {
    upper(R, FRoundingType);
    return;
  }
  const float h = R.Height / 2;
  upper(BuildRectF(R.X, R.Y, R.Width, R.Height - h + 1), rtTop);
  const TGPRectF lower = BuildRectF(R.X, R.Y + h - 1, R.Width, R.Height - h + 1);
  if (FGradientMirrorType == gtRadial) {
    PaintFillGlow(Graphics, lower, FColorMirror, FColorMirrorTo == clNone ? FColorMirror : FColorMirrorTo, ocmr,
                  ocmrto, false, FRounding, rtBottom);
  } else {
    DrawGradientBackGround(Graphics, lower, true, oc, octo, ocmr, ocmrto);
  }
}

void TGDIPFill::DrawGradientBackGround(TGPGraphics* Graphics, const TGPRectF& R, bool Mirror, Byte oc, Byte octo,
                                       Byte ocmr, Byte ocmrto) {
  TAreaFillParams params;
  params.Graphics = Graphics;
  params.R = R;
  params.ColorFrom = Mirror ? FColorMirror : FColor;
  params.ColorTo = Mirror ? FColorMirrorTo : FColorTo;
  params.OpacityFrom = Mirror ? ocmr : oc;
  params.OpacityTo = Mirror ? ocmrto : octo;
  params.GradientType = Mirror ? FGradientMirrorType : FGradientType;
  params.HatchStyle = Mirror ? FHatchStyleMirror : FHatchStyle;
  if (params.ColorFrom == clNone) params.GradientType = gtNone;
  else if (params.ColorTo == clNone) params.GradientType = gtSolid;
  params.Angle = FAngle;
  params.Picture = FBackGroundPicturePosition == ppTiled ? FBackGroundPicture.get() : nullptr;
  params.BorderColor = clNone;
  params.BorderWidth = 0;
  params.Mirror = Mirror;
  if (FRounding == 0) {
    FillGradientArea(params);
    return;
  }
  TFillRoundingType type = FColorMirror == clNone ? FRoundingType : HalfRounding(FRoundingType, Mirror);
  auto path = CreateRoundRectPath(R, FRounding, type);
  params.Path = path.get();
  params.FillPath = true;
  int smoothing = Graphics->GetSmoothingMode();
  Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  FillGradientArea(params);
  Graphics->SetSmoothingMode(smoothing);
}

void TGDIPFill::DrawBackGroundPicture(TGPGraphics* Graphics, const TGPRectF& R, bool Clipped) {
  if (FGradientType != gtTexture || FBackGroundPicture->Empty()) return;
  FBackGroundPicture->GetImageSizes();
  TRect rect = RoundedRect(R);
  std::unique_ptr<TGPGraphicsPath> clip;
  if (Clipped) {
    clip = CreateRoundRectPath(R, FRounding, FRoundingType);
    Graphics->SetClip(clip.get());
  }
  int left = FBackGroundPictureLeft;
  int top = FBackGroundPictureTop;
  if (FBackGroundPicturePosition != ppCustom) rect = Bounds(rect.Left + left, rect.Top + top, rect.Width(), rect.Height());
  DrawFillPicture(Graphics, FBackGroundPictureAspectRatio, FBackGroundPictureAspectMode, FBackGroundPicture.get(),
                  FBackGroundPicturePosition, FBackGroundPicture->Width(), FBackGroundPicture->Height(), rect, left,
                  top);
  if (Clipped) Graphics->ResetClip();
}

void TGDIPFill::DrawPicture(TGPGraphics* Graphics, const TGPRectF& R) {
  if (FPicture->Empty()) return;
  FPicture->GetImageSizes();
  int width = FPictureSize == psCustom ? FPictureWidth : FPicture->Width();
  int height = FPictureSize == psCustom ? FPictureHeight : FPicture->Height();
  TRect rect = RoundedRect(R);
  if (FPicturePosition != ppCustom) {
    rect = Bounds(rect.Left + FPictureLeft, rect.Top + FPictureTop, rect.Width(), rect.Height());
  }
  DrawFillPicture(Graphics, FPictureAspectRatio, FPictureAspectMode, FPicture.get(), FPicturePosition, width, height,
                  rect, FPictureLeft, FPictureTop);
}

void TGDIPFill::DrawBorder(TGPGraphics* Graphics, const TGPRectF& R, Byte borderOpacity) {
  if (FBorderWidth <= 0 || FBorderColor == clNone) return;
  TGPPen pen(ColorToARGB(borderOpacity, FBorderColor), static_cast<float>(FBorderWidth));
  auto path = CreateRoundRectPath(R, FRounding, FRoundingType);
  Graphics->DrawPath(&pen, path.get());
}

// The focus outline follows the inner edge of the border; a border wider than
// the rounding gives square corners, never a negative radius.
void TGDIPFill::DrawFocus(TGPGraphics* Graphics, Byte opacity) {
  int smoothing = Graphics->GetSmoothingMode();
  Graphics->SetSmoothingMode(SmoothingModeDefault);
  TGPPen pen(ColorToARGB(opacity, FFocusColor), 1);
  pen.SetDashStyle(DashStyleDot);
  auto path = CreateRoundRectPath(FFocusRect, std::max(0, FRounding - FBorderWidth), FRoundingType);
  Graphics->DrawPath(&pen, path.get());
  Graphics->SetSmoothingMode(smoothing);
}

void TGDIPFill::DrawGlow(TGPGraphics* Graphics, const TGPRectF& R) {
  if (FGlow == gmNone || !Graphics) return;
  TGPRegion clip(R);
  Graphics->SetClip(&clip);
  const TGPRectF I = BuildRectF(R.X + 1, R.Y + 1, R.Width - 2, R.Height - 2);
  if (FGlow == gmGradient || FGlow == gmRadialGradient) {
    DrawGradientGlow(Graphics, I, FRounding, FRoundingType, FGlowGradientColor);
  }
  if (FGlow == gmRadial || FGlow == gmRadialGradient) DrawRadialGlow(Graphics, I, FGlowRadialColor, FColor);
  Graphics->ResetClip();
}

// Unit routines.

void AddRoundRectToPath(TFillRoundingType RoundingType, TGPGraphicsPath& Path, double r, double d, double Height,
                        double Width, double Y, double X) {
  auto f = [](double v) { return static_cast<float>(v); };
  const double right = X + Width;
  const double bottom = Y + Height;
  auto arc = [&](double x, double y, float start) { Path.AddArc(f(x), f(y), f(d), f(d), start, 90.0f); };
  auto line = [&](double x1, double y1, double x2, double y2) { Path.AddLine(f(x1), f(y1), f(x2), f(y2)); };
  switch (RoundingType) {
    case rtNone:
      line(X, Y, right, Y), line(right, Y, right, bottom), line(right, bottom, X, bottom), line(X, bottom, X, Y);
      break;
    case rtTop:
      arc(X, Y, 180), line(X + r, Y, right - r, Y), arc(right - d, Y, 270);
      line(right, Y + r, right, bottom), line(right, bottom, X, bottom), line(X, bottom, X, Y + r);
      break;
    case rtBottom:
      line(X, Y, right, Y), line(right, Y, right, bottom - r), arc(right - d, bottom - d, 0);
      line(right - r, bottom, X + r, bottom), arc(X, bottom - d, 90), line(X, bottom - r, X, Y);
      break;
    case rtBoth:
      arc(X, Y, 180), line(X + r, Y, right - r, Y), arc(right - d, Y, 270), line(right, Y + r, right, bottom - r);
      arc(right - d, bottom - d, 0), line(right - r, bottom, X + r, bottom), arc(X, bottom - d, 90);
      line(X, bottom - r, X, Y + r);
      break;
    case rtLeft:
      arc(X, Y, 180), line(X + r, Y, right - r, Y), line(right, Y, right, bottom);
      line(right - r, bottom, X + r, bottom), arc(X, bottom - d, 90), line(X, bottom - r, X, Y + r);
      break;
    case rtRight:
      line(X, Y, right - r, Y), arc(right - d, Y, 270), line(right, Y + r, right, bottom - r);
      arc(right - d, bottom - d, 0), line(right - r, bottom, X, bottom), line(X, bottom - r, X, Y + r);
      break;
  }
}

std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(const TGPRectF& R, int Radius, TFillRoundingType RoundingType,
                                                     bool) {
  auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
  AddRoundRectToPath(RoundingType, *path, Radius, 2.0 * Radius, R.Height, R.Width, R.Y, R.X);
  path->CloseFigure();
  return path;
}

void PaintFillGlow(TGPGraphics* Graphics, const TGPRectF& R, TColor Color, TColor ColorTo, Byte Opacity,
                   Byte OpacityTo, bool Upper, int Rounding, TFillRoundingType RoundingType) {
  const ARGB start = ColorToARGB(Opacity, Color);
  const ARGB end = ColorToARGB(OpacityTo, ColorTo);
  auto shape = CreateRoundRectPath(R, Rounding, RoundingType);
  TGPSolidBrush solid(Upper ? start : end);
  Graphics->FillPath(&solid, shape.get());
  Graphics->SetClip(shape.get());
  TGPGraphicsPath ellipse;
  ellipse.AddEllipse(R.X, Upper ? R.Y - R.Height / 2 : R.Y, R.Width, R.Height * 1.5f);
  TGPPathGradientBrush brush(&ellipse);
  brush.SetCenterPoint(BuildPointF(R.X + R.Width / 2, Upper ? R.Y : R.Y + R.Height));
  brush.SetCenterColor(Upper ? end : start);
  ARGB surround = Upper ? start : end;
  int count = 1;
  brush.SetSurroundColors(&surround, count);
  Graphics->FillRectangle(&brush, R);
  Graphics->ResetClip();
}

void FitAspectRect(double& W, double& H, TPictureMode Mode, double BoxHeight, double BoxWidth,
                   double PictureHeight, double PictureWidth) {
  if (BoxHeight <= 0 || BoxWidth <= 0 || PictureHeight <= 0 || PictureWidth <= 0) {
    W = H = 0;
  } else if (PictureWidth < BoxWidth && PictureHeight < BoxHeight && Mode == pmNormal) {
    W = PictureWidth;
    H = PictureHeight;
  } else if (BoxWidth / BoxHeight > PictureWidth / PictureHeight) {
    H = BoxHeight;
    W = PictureWidth * BoxHeight / PictureHeight;
  } else {
    W = BoxWidth;
    H = PictureHeight * BoxWidth / PictureWidth;
  }
}

void DrawFillPicture(TGPGraphics* Graphics, bool AspectRatio, TPictureMode AspectMode, TVadGDIPPicture* Picture,
                     TFillPicturePosition Position, int w, int h, TRect Rect, int Left, int Top) {
  if (!Picture || Picture->Empty()) return;
  auto centreX = [&] { Rect.Left += (Rect.Right - Rect.Left - w) / 2; };
  auto centreY = [&] { Rect.Top += (Rect.Bottom - Rect.Top - h) / 2; };
  auto drawAt = [&](int x, int y) { Picture->GDIPDraw(Graphics, TRect(x, y, x + w, y + h)); };
  switch (Position) {
    case ppTopLeft: drawAt(Rect.Left, Rect.Top); break;
    case ppTopCenter: centreX(), drawAt(Rect.Left, Rect.Top); break;
    case ppTopRight: drawAt(Rect.Right - w, Rect.Top); break;
    case ppBottomLeft: drawAt(Rect.Left, Rect.Bottom - h); break;
    case ppBottomCenter: centreX(), drawAt(Rect.Left, Rect.Bottom - h); break;
    case ppBottomRight: drawAt(Rect.Right - w, Rect.Bottom - h); break;
    case ppCenterLeft: centreY(), drawAt(Rect.Left, Rect.Top); break;
    case ppCenterCenter: centreX(), centreY(), drawAt(Rect.Left, Rect.Top); break;
    case ppCenterRight: centreY(), drawAt(Rect.Right - w, Rect.Top); break;
    case ppTiled: {
      TAreaFillParams params;
      params.Graphics = Graphics;
      params.R = BuildRectF(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
      params.GradientType = gtTexture;
      params.Picture = Picture;
      params.BorderColor = clNone;
      params.BorderWidth = 0;
      FillGradientArea(params);
      break;
    }
    case ppStretched: {
      double fw = Rect.Width();
      double fh = Rect.Height();
      if (AspectRatio) FitAspectRect(fw, fh, AspectMode, Rect.Height(), Rect.Width(), h, w);
      int x = static_cast<int>(std::lround((Rect.Width() - fw) / 2 + Rect.Left));
      int y = static_cast<int>(std::lround((Rect.Height() - fh) / 2 + Rect.Top));
      Picture->GDIPDraw(Graphics,
                        TRect(x, y, x + static_cast<int>(std::lround(fw)), y + static_cast<int>(std::lround(fh))));
      break;
    }
    case ppCustom: drawAt(Left, Top); break;
  }
}

KES_PUBLISHED_CPP(TGDIPFill) {
  b.Property(u"Color", &TGDIPFill::Color, &TGDIPFill::SetColor).Default(clSilver);
  b.Property(u"ColorTo", &TGDIPFill::ColorTo, &TGDIPFill::SetColorTo).Default(clGray);
  b.Property(u"ColorMirror", &TGDIPFill::ColorMirror, &TGDIPFill::SetColorMirror).NoDefault();
  b.Property(u"ColorMirrorTo", &TGDIPFill::ColorMirrorTo, &TGDIPFill::SetColorMirrorTo).NoDefault();
  b.Property(u"GradientType", &TGDIPFill::GradientType, &TGDIPFill::SetGradientType).NoDefault();
  b.Property(u"GradientMirrorType", &TGDIPFill::GradientMirrorType, &TGDIPFill::SetGradientMirrorType)
      .NoDefault();
  b.Property(u"HatchStyle", &TGDIPFill::HatchStyle, &TGDIPFill::SetHatchStyle).Default(HatchStyleHorizontal);
  b.Property(u"HatchStyleMirror", &TGDIPFill::HatchStyleMirror, &TGDIPFill::SetHatchStyleMirror)
      .Default(HatchStyleHorizontal);
  b.Property(u"BackGroundPicture", &TGDIPFill::BackGroundPicture, &TGDIPFill::SetBackGroundPicture);
  b.Property(u"BackGroundPictureMode", &TGDIPFill::BackGroundPictureMode, &TGDIPFill::SetBackGroundPictureMode)
      .Default(pmOutsideFill);
  b.Property(u"BackGroundPicturePosition", &TGDIPFill::BackGroundPicturePosition,
             &TGDIPFill::SetBackGroundPicturePosition)
      .Default(ppTopLeft);
  b.Property(u"BackGroundPictureLeft", &TGDIPFill::BackGroundPictureLeft, &TGDIPFill::SetBackGroundPictureLeft)
      .Default(0);
  b.Property(u"BackGroundPictureTop", &TGDIPFill::BackGroundPictureTop, &TGDIPFill::SetBackGroundPictureTop)
      .Default(0);
  b.Property(u"BackGroundPictureAspectRatio", &TGDIPFill::BackGroundPictureAspectRatio,
             &TGDIPFill::SetBackGroundPictureAspectRatio)
      .Default(0);
  b.Property(u"BackGroundPictureAspectMode", &TGDIPFill::BackGroundPictureAspectMode,
             &TGDIPFill::SetBackGroundPictureAspectMode)
      .Default(pmStretch);
  b.Property(u"Picture", &TGDIPFill::Picture, &TGDIPFill::SetPicture);
  b.Property(u"PicturePosition", &TGDIPFill::PicturePosition, &TGDIPFill::SetPicturePosition).Default(ppTopLeft);
  b.Property(u"PictureLeft", &TGDIPFill::PictureLeft, &TGDIPFill::SetPictureLeft).Default(0);
  b.Property(u"PictureTop", &TGDIPFill::PictureTop, &TGDIPFill::SetPictureTop).Default(0);
  b.Property(u"PictureSize", &TGDIPFill::PictureSize, &TGDIPFill::SetPictureSize).Default(psOriginal);
  b.Property(u"PictureWidth", &TGDIPFill::PictureWidth, &TGDIPFill::SetPictureWidth).Default(50);
  b.Property(u"PictureHeight", &TGDIPFill::PictureHeight, &TGDIPFill::SetPictureHeight).Default(50);
  b.Property(u"PictureAspectRatio", &TGDIPFill::PictureAspectRatio, &TGDIPFill::SetPictureAspectRatio)
      .Default(0);
  b.Property(u"PictureAspectMode", &TGDIPFill::PictureAspectMode, &TGDIPFill::SetPictureAspectMode)
      .Default(pmStretch);
  b.Property(u"Opacity", &TGDIPFill::Opacity, &TGDIPFill::SetOpacity).Default(255);
  b.Property(u"OpacityTo", &TGDIPFill::OpacityTo, &TGDIPFill::SetOpacityTo).Default(255);
  b.Property(u"OpacityMirror", &TGDIPFill::OpacityMirror, &TGDIPFill::SetOpacityMirror).Default(255);
  b.Property(u"OpacityMirrorTo", &TGDIPFill::OpacityMirrorTo, &TGDIPFill::SetOpacityMirrorTo).Default(255);
  b.Property(u"BorderColor", &TGDIPFill::BorderColor, &TGDIPFill::SetBorderColor).NoDefault();
  b.Property(u"BorderOpacity", &TGDIPFill::BorderOpacity, &TGDIPFill::SetBorderOpacity).Default(255);
  b.Property(u"BorderWidth", &TGDIPFill::BorderWidth, &TGDIPFill::SetBorderWidth).Default(1);
  b.Property(u"Rounding", &TGDIPFill::Rounding, &TGDIPFill::SetRounding).NoDefault();
  b.Property(u"RoundingType", &TGDIPFill::RoundingType, &TGDIPFill::SetRoundingType).Default(rtBoth);
  b.Property(u"ShadowColor", &TGDIPFill::ShadowColor, &TGDIPFill::SetShadowColor).Default(clGray);
  b.Property(u"ShadowOffset", &TGDIPFill::ShadowOffset, &TGDIPFill::SetShadowOffset).NoDefault();
  b.Property(u"ShadowType", &TGDIPFill::ShadowType, &TGDIPFill::SetShadowType).Default(stRightBottom);
  b.Property(u"Angle", &TGDIPFill::Angle, &TGDIPFill::SetAngle).Default(0);
  b.Property(u"Glow", &TGDIPFill::Glow, &TGDIPFill::SetGlow).NoDefault();
  b.Property(u"GlowGradientColor", &TGDIPFill::GlowGradientColor, &TGDIPFill::SetGlowGradientColor)
      .Default(clWhite);
  b.Property(u"GlowRadialColor", &TGDIPFill::GlowRadialColor, &TGDIPFill::SetGlowRadialColor).Default(clWhite);
  b.Property(u"OnChange", &TGDIPFill::OnChange, &TGDIPFill::OnChange);
}

KES_PUBLISHED_CPP(TSaver) { b.Property(u"SaveObject", &TSaver::SaveObject, &TSaver::SetSaveObject); }
