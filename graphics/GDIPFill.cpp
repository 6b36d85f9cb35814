// TGDIPFill's properties and its painter, and the shape routines.
#include "graphics/GDIPFill.h"

#include <cmath>

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"

namespace {

// 255 stands for "use the property". Resolve(0, 128) gives 0, but Resolve(255, 128) gives 128, so
// an argument cannot force full opacity over a lower property value.
Byte Resolve(Byte argument, Byte property) { return argument == 255 ? property : argument; }

TRect RoundedRect(const TGPRectF& r) {
  // Position and size are rounded separately, so the size does not depend on where the rectangle
  // lies. X = 0.5 with Width = 10.5 gives left 1 and right 1 + 11 = 12, though the exact right
  // edge is 11.
  int left = static_cast<int>(std::lround(r.X));
  int top = static_cast<int>(std::lround(r.Y));
  return TRect(left, top, left + static_cast<int>(std::lround(r.Width)), top + static_cast<int>(std::lround(r.Height)));
}

// Three interpolation colours: transparent at the outline, the shadow colour from 0.1 inwards.
void FillSoftShadow(TGPGraphics* graphics, TGPGraphicsPath* path, TColor color) {
  TGPPathGradientBrush brush(path);
  brush.SetWrapMode(WrapModeClamp);
  // The two equal colours keep the inside flat, so the fade is confined to the outer tenth between
  // outline and centre.
  const ARGB colors[3] = {0x00000000, ColorToARGB(180, color), ColorToARGB(180, color)};
  const float positions[3] = {0.0f, 0.1f, 1.0f};
  // GDI+ requires the positions to begin at 0 and end at 1, and the count must match both arrays.
  brush.SetInterpolationColors(colors, positions, 3);
  graphics->FillPath(&brush, path);
}

// The corner type of one half of a mirrored fill.
TFillRoundingType HalfRounding(TFillRoundingType type, bool mirrorHalf) {
  // These types do not differ between top and bottom, so both halves keep them.
  if (type == rtNone || type == rtLeft || type == rtRight) return type;
  // The lower half can round just its bottom corners, so rtBoth becomes rtBottom and rtTop becomes
  // rtNone. The edge at the seam stays square.
  if (mirrorHalf) return type == rtTop ? rtNone : rtBottom;
  // The upper half is the reverse: rtBoth becomes rtTop and rtBottom becomes rtNone.
  return type == rtBottom ? rtNone : rtTop;
}

void FillTriangle(TGPGraphics* graphics, TGPBrush* brush, TGPPointF a, TGPPointF b, TGPPointF c) {
  const TGPPointF points[3] = {a, b, c};
  graphics->FillPolygon(brush, points, 3);
}

// Draws an outline, then a 4-pixel band fading down from the top edge and a 7-pixel band growing
// towards the bottom edge. Triangles taper both bands to nothing at the corners. For i = (1, 1,
// 98, 28) the bands run from x 6 to 94, over y 1 to 5 and y 22 to 29.
void DrawGradientGlow(TGPGraphics* graphics, const TGPRectF& i, int rounding, TFillRoundingType type, TColor color) {
  auto outline = CreateRoundRectPath(i, rounding, type);
  TGPPen pen(ColorToARGB(200, color), 1);
  graphics->DrawPath(&pen, outline.get());
  const float right = i.X + i.Width;
  const float bottom = i.Y + i.Height;

  TGPRectF top = BuildRectF(i.X + 5, i.Y, i.Width - 10, 4);
  // The brush rectangle is one pixel larger on every side than the band, because a linear gradient
  // repeats outside its rectangle and the wrapped colour could show at the edge.
  TGPLinearGradientBrush topBrush(BuildRectF(top.X - 1, top.Y - 1, top.Width + 2, top.Height + 2),
                                  ColorToARGB(175, color), ColorToARGB(0, color), LinearGradientModeVertical);
  // The triangles reach past the brush rectangle sideways. That does no harm, since the gradient
  // is vertical and repeats with the same colours from left to right.
  FillTriangle(graphics, &topBrush, {i.X, i.Y}, {i.X + 5, i.Y}, {i.X + 5, i.Y + 4});
  FillTriangle(graphics, &topBrush, {right, i.Y}, {right - 5, i.Y}, {right - 5, i.Y + 4});
  graphics->FillRectangle(&topBrush, top);

  TGPRectF low = BuildRectF(i.X + 5, bottom - 7, i.Width - 10, 7);
  TGPLinearGradientBrush lowBrush(BuildRectF(low.X - 1, low.Y - 1, low.Width + 2, low.Height + 2),
                                  ColorToARGB(0, color), ColorToARGB(220, color), LinearGradientModeVertical);
  FillTriangle(graphics, &lowBrush, {i.X, bottom}, {i.X + 5, bottom}, {i.X + 5, bottom - 7});
  FillTriangle(graphics, &lowBrush, {right, bottom}, {right - 5, bottom}, {right - 5, bottom - 7});
  graphics->FillRectangle(&lowBrush, low);
}

void DrawRadialGlow(TGPGraphics* graphics, const TGPRectF& i, TColor centre, TColor surround) {
  TGPGraphicsPath ellipse;
  // The ellipse starts half a height above i and is three heights tall, so its centre falls on the
  // bottom edge of i. With Y = 1 and height 28 it spans -13 to 71, centred on 29. The glow is thus
  // strongest at the bottom, and the clip set by DrawGlow cuts off the rest.
  ellipse.AddEllipse(i.X + 10, i.Y - i.Height / 2, i.Width - 20, i.Height * 3);
  TGPPathGradientBrush brush(&ellipse);
  brush.SetCenterColor(ColorToARGB(150, centre));
  // Zero alpha at the rim lets the glow fade out without a visible ellipse edge.
  ARGB surroundColor = ColorToARGB(0, surround);
  int count = 1;
  brush.SetSurroundColors(&surroundColor, count);
  graphics->FillPath(&brush, &ellipse);
}

}  // namespace

// Both pictures are created here, so the rest of the class uses them without null checks and tests
// Empty() instead.
TGDIPFill::TGDIPFill()
    : FBackGroundPicture(std::make_unique<TVadGDIPPicture>()), FPicture(std::make_unique<TVadGDIPPicture>()) {
  // A change inside either picture is passed on as a change of the fill. The callbacks hold this,
  // which works because the fill owns the pictures.
  FBackGroundPicture->OnChange = [this](TPersistent*) { Changed(); };
  FPicture->OnChange = [this](TPersistent*) { Changed(); };
}

TGDIPFill::~TGDIPFill() = default;

void TGDIPFill::Changed() {
  // Notifications raised while an update is open are dropped, not queued.
  if (FUpdateCount == 0) Fire(OnChange, this);
}

// Does not notify, even when the count reaches zero. Code that batches changes has to call Changed
// after its last EndUpdate, as Assign does.
void TGDIPFill::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
}

void TGDIPFill::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGDIPFill*>(&aSource);
  // A source of another type is ignored without an error and without a notification.
  if (!source) return;
  // Keeps the picture assignments below from sending notifications while the fields are half
  // copied.
  BeginUpdate();
  // Fields are copied directly, not through setters, so a new property needs a line here too. The
  // focus flag, focus colour, focus rectangle and OnChange are not copied and stay the target's
  // own.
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
  // The count has to drop first, or Changed would still see an open update and stay silent. The
  // whole copy then causes one notification, unless the caller has an update of its own open.
  EndUpdate();
  Changed();
}

// Paints in layers from the shadow up to the picture and returns the rectangle left for the body
// once the shadow has taken its share, so a caller can place content in it. Any opacity left at
// 255 falls back to its property. Without a graphics, r comes back unchanged.
TGPRectF TGDIPFill::Fill(TGPGraphics* graphics, TGPRectF r, Byte aABorderOpacity, Byte opacity, Byte opacityTo,
                         Byte opacityMirror, Byte opacityMirrorTo) {
  if (!graphics) return r;
  const Byte borderOpacity = Resolve(aABorderOpacity, FBorderOpacity);
  const Byte oc = Resolve(opacity, FOpacity);
  const Byte octo = Resolve(opacityTo, FOpacityTo);
  const Byte ocmr = Resolve(opacityMirror, FOpacityMirror);
  const Byte ocmrto = Resolve(opacityMirrorTo, FOpacityMirrorTo);
  // One pixel of width or height leaves no room for a body, so a single line in the border colour
  // replaces shadow, body and border. Glow, focus and the later pictures still follow.
  if (r.Width == 1.0f || r.Height == 1.0f) {
    if (FBorderWidth > 0 && FBorderColor != clNone) {
      TGPPen pen(ColorToARGB(borderOpacity, FBorderColor), static_cast<float>(FBorderWidth));
      graphics->DrawLine(&pen, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
    }
  } else {
    // Must run first: it takes r by reference and shrinks it, and all later layers use the smaller
    // rectangle.
    DrawShadow(graphics, r);
    DrawBody(graphics, r, oc, octo, ocmr, ocmrto);
    // Drawn before the border so that the border covers the picture's edge.
    if (FBackGroundPictureMode == pmInsideFill) DrawBackGroundPicture(graphics, r, true);
    DrawBorder(graphics, r, borderOpacity);
  }
  DrawGlow(graphics, r);
  const float bw = static_cast<float>(FBorderWidth);
  // Set on every call, focused or not, and read by DrawFocus. With a border of 2, a body of (0, 0,
  // 96, 36) gives (2, 2, 92, 32).
  FFocusRect = BuildRectF(r.X + bw, r.Y + bw, r.Width - 2 * bw, r.Height - 2 * bw);
  if (FFocus) DrawFocus(graphics, oc);
  // This mode paints after border, glow and focus and is not clipped to the rounded shape.
  if (FBackGroundPictureMode == pmOutsideFill) DrawBackGroundPicture(graphics, r, false);
  DrawPicture(graphics, r);
  return r;
}

void TGDIPFill::DrawShadow(TGPGraphics* graphics, TGPRectF& r) {
  const float o = static_cast<float>(FShadowOffset);
  // Without an offset or a colour there is no shadow, and r keeps its full size.
  if (FShadowOffset <= 0 || FShadowColor == clNone) return;
  if (FShadowType == stBottom) {
    // The strip is twice the offset tall but the body gives up just one offset, so the body hides
    // the strip's upper half. For height 40 and offset 4 the strip covers 32 to 40, the body ends
    // at 36, and 4 pixels stay visible.
    PaintFillGlow(graphics, BuildRectF(r.X, r.Y + r.Height - 2 * o, r.Width, 2 * o), FShadowColor, FShadowColor, 0, 255,
                  true, FRounding, rtBottom);
    r.Height -= o;
    return;
  }
  const bool surround = FShadowType == stSurround;
  // A surrounding shadow uses the offset as its corner radius and rounds all corners; otherwise
  // the shadow has the same corners as the fill. The path covers the whole incoming rectangle,
  // since the body is painted over it afterwards.
  auto path = CreateRoundRectPath(r, surround ? FShadowOffset : FRounding, surround ? rtBoth : FRoundingType);
  FillSoftShadow(graphics, path.get(), FShadowColor);
  // Surround takes the offset from all four sides, the other kind just from right and bottom. With
  // offset 4, a 100 by 40 rectangle becomes 92 by 32 at (4, 4), or 96 by 36 at (0, 0).
  if (surround) r = BuildRectF(r.X + o, r.Y + o, r.Width - 2 * o, r.Height - 2 * o);
  else r = BuildRectF(r.X, r.Y, r.Width - o, r.Height - o);
}

void TGDIPFill::DrawBody(TGPGraphics* graphics, const TGPRectF& r, Byte oc, Byte octo, Byte ocmr, Byte ocmrto) {
  // Paints the area governed by FColor, be it the whole body or the upper half. radialType matters
  // just for a radial gradient, because DrawGradientBackGround works out its own corners.
  auto upper = [&](const TGPRectF& area, TFillRoundingType radialType) {
    if (FGradientType != gtRadial) {
      DrawGradientBackGround(graphics, area, false, oc, octo, ocmr, ocmrto);
    } else if (FColor != clNone) {
      // A missing end colour is replaced by the start colour, which gives a plain fill. A missing
      // start colour paints nothing in this branch.
      PaintFillGlow(graphics, area, FColor, FColorTo == clNone ? FColor : FColorTo, oc, octo, true, FRounding,
                    radialType);
    }
  };
  // Hatch and texture fills are not split, and a mirror colour of clNone turns the split off for
  // the other types.
  if (FGradientType == gtHatch || FGradientType == gtTexture || FColorMirror == clNone) {
    upper(r, FRoundingType);
    return;
  }
  const float h = r.Height / 2;
  // Each half is one pixel taller than needed so that no gap shows between them. For height 40 the
  // upper half covers 0 to 21 and the lower 19 to 40; the lower is painted second and wins in the
  // overlap.
  upper(BuildRectF(r.X, r.Y, r.Width, r.Height - h + 1), rtTop);
  const TGPRectF lower = BuildRectF(r.X, r.Y + h - 1, r.Width, r.Height - h + 1);
  // The lower half has its own gradient type, so a linear upper half can sit above a radial lower
  // one.
  if (FGradientMirrorType == gtRadial) {
    PaintFillGlow(graphics, lower, FColorMirror, FColorMirrorTo == clNone ? FColorMirror : FColorMirrorTo, ocmr, ocmrto,
                  false, FRounding, rtBottom);
  } else {
    DrawGradientBackGround(graphics, lower, true, oc, octo, ocmr, ocmrto);
  }
}

void TGDIPFill::DrawGradientBackGround(TGPGraphics* graphics, const TGPRectF& r, bool mirror, Byte oc, Byte octo,
                                       Byte ocmr, Byte ocmrto) {
  TAreaFillParams params;
  params.Graphics = graphics;
  params.R = r;
  params.ColorFrom = mirror ? FColorMirror : FColor;
  params.ColorTo = mirror ? FColorMirrorTo : FColorTo;
  params.OpacityFrom = mirror ? ocmr : oc;
  params.OpacityTo = mirror ? ocmrto : octo;
  params.GradientType = mirror ? FGradientMirrorType : FGradientType;
  params.HatchStyle = mirror ? FHatchStyleMirror : FHatchStyle;
  // Missing colours override the chosen gradient, hatch and texture included: no start colour
  // means no fill, and no end colour means a solid one.
  if (params.ColorFrom == clNone) params.GradientType = gtNone;
  else if (params.ColorTo == clNone) params.GradientType = gtSolid;
  params.Angle = FAngle;
  // The picture is passed as a texture just for the tiled position; otherwise the area filler
  // receives null.
  params.Picture = FBackGroundPicturePosition == ppTiled ? FBackGroundPicture.get() : nullptr;
  // The border is left to DrawBorder, which outlines the body once. A border here would be drawn
  // around each half and show as a line across the middle.
  params.BorderColor = clNone;
  params.BorderWidth = 0;
  params.Mirror = mirror;
  // Square corners need no path, so the rectangle in params is enough.
  if (FRounding == 0) {
    FillGradientArea(params);
    return;
  }
  TFillRoundingType type = FColorMirror == clNone ? FRoundingType : HalfRounding(FRoundingType, mirror);
  auto path = CreateRoundRectPath(r, FRounding, type);
  // params holds a plain pointer, so path has to stay alive until FillGradientArea returns.
  params.Path = path.get();
  params.FillPath = true;
  int smoothing = graphics->GetSmoothingMode();
  // Smooths the rounded corners; the previous mode is put back afterwards because the graphics
  // belongs to the caller.
  graphics->SetSmoothingMode(SmoothingModeAntiAlias);
  FillGradientArea(params);
  graphics->SetSmoothingMode(smoothing);
}

void TGDIPFill::DrawBackGroundPicture(TGPGraphics* graphics, const TGPRectF& r, bool clipped) {
  if (FGradientType != gtTexture || FBackGroundPicture->Empty()) return;
  FBackGroundPicture->GetImageSizes();
  TRect rect = RoundedRect(r);
  std::unique_ptr<TGPGraphicsPath> clip;
  if (clipped) {
    clip = CreateRoundRectPath(r, FRounding, FRoundingType);
    // Keeps the picture from spilling over the rounded corners.
    graphics->SetClip(clip.get());
  }
  int left = FBackGroundPictureLeft;
  int top = FBackGroundPictureTop;
  // For the other positions, left and top shift the target rectangle without resizing it. For
  // ppCustom they are the drawing position itself: with r at x 10 and left 5, a top-left picture
  // starts at 15 and a custom one at 5.
  if (FBackGroundPicturePosition != ppCustom)
    rect = Bounds(rect.Left + left, rect.Top + top, rect.Width(), rect.Height());
  DrawFillPicture(graphics, FBackGroundPictureAspectRatio, FBackGroundPictureAspectMode, FBackGroundPicture.get(),
                  FBackGroundPicturePosition, FBackGroundPicture->Width(), FBackGroundPicture->Height(), rect, left,
                  top);
  // In GDI+ this removes clipping altogether and does not bring back an earlier region, so a
  // caller that needs its own clip has to set it again after Fill.
  if (clipped) graphics->ResetClip();
}

// Unlike the background picture, this one is drawn for every gradient type and without a clip.
void TGDIPFill::DrawPicture(TGPGraphics* graphics, const TGPRectF& r) {
  if (FPicture->Empty()) return;
  FPicture->GetImageSizes();
  // FPictureWidth and FPictureHeight count just for psCustom; otherwise the picture's own size is
  // used.
  int width = FPictureSize == psCustom ? FPictureWidth : FPicture->Width();
  int height = FPictureSize == psCustom ? FPictureHeight : FPicture->Height();
  TRect rect = RoundedRect(r);
  if (FPicturePosition != ppCustom) {
    rect = Bounds(rect.Left + FPictureLeft, rect.Top + FPictureTop, rect.Width(), rect.Height());
  }
  DrawFillPicture(graphics, FPictureAspectRatio, FPictureAspectMode, FPicture.get(), FPicturePosition, width, height,
                  rect, FPictureLeft, FPictureTop);
}

void TGDIPFill::DrawBorder(TGPGraphics* graphics, const TGPRectF& r, Byte borderOpacity) {
  if (FBorderWidth <= 0 || FBorderColor == clNone) return;
  // GDI+ centres the pen on the path by default, so a border of 4 reaches 2 pixels beyond r on
  // each side.
  TGPPen pen(ColorToARGB(borderOpacity, FBorderColor), static_cast<float>(FBorderWidth));
  auto path = CreateRoundRectPath(r, FRounding, FRoundingType);
  graphics->DrawPath(&pen, path.get());
}

// The focus outline follows the inner edge of the border; a border wider than
// the rounding gives square corners, never a negative radius.
void TGDIPFill::DrawFocus(TGPGraphics* graphics, Byte opacity) {
  int smoothing = graphics->GetSmoothingMode();
  // Smoothing is switched off so that the one-pixel dots stay sharp, and restored below.
  graphics->SetSmoothingMode(SmoothingModeDefault);
  TGPPen pen(ColorToARGB(opacity, FFocusColor), 1);
  pen.SetDashStyle(DashStyleDot);
  // The radius shrinks with the border: rounding 8 and border 3 give 5. Relies on FFocusRect
  // having been set earlier in the same Fill call.
  auto path = CreateRoundRectPath(FFocusRect, std::max(0, FRounding - FBorderWidth), FRoundingType);
  graphics->DrawPath(&pen, path.get());
  graphics->SetSmoothingMode(smoothing);
}

void TGDIPFill::DrawGlow(TGPGraphics* graphics, const TGPRectF& r) {
  if (FGlow == gmNone || !graphics) return;
  TGPRegion clip(r);
  // Needed because the radial ellipse is much taller than the rectangle it lights.
  graphics->SetClip(&clip);
  const TGPRectF i = BuildRectF(r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2);
  // gmRadialGradient passes both tests, so the radial glow is laid over the gradient one.
  if (FGlow == gmGradient || FGlow == gmRadialGradient) {
    DrawGradientGlow(graphics, i, FRounding, FRoundingType, FGlowGradientColor);
  }
  if (FGlow == gmRadial || FGlow == gmRadialGradient) DrawRadialGlow(graphics, i, FGlowRadialColor, FColor);
  graphics->ResetClip();
}

// Unit routines.

void AddRoundRectToPath(TFillRoundingType roundingType, TGPGraphicsPath& path, double r, double d, double height,
                        double width, double aY, double aX) {
  auto f = [](double v) { return static_cast<float>(v); };
  const double right = aX + width;
  const double bottom = aY + height;
  // x and y are the top left of the circle's bounding box, not its centre. Angles run clockwise
  // from the right: 180 starts the top left corner, 270 the top right, 0 the bottom right and 90
  // the bottom left.
  auto arc = [&](double x, double y, float start) { path.AddArc(f(x), f(y), f(d), f(d), start, 90.0f); };
  auto line = [&](double x1, double y1, double x2, double y2) { path.AddLine(f(x1), f(y1), f(x2), f(y2)); };
  // Each case walks the outline clockwise. GDI+ joins the end of one segment to the start of the
  // next, so reordering the calls would draw lines across the shape.
  switch (roundingType) {
    case rtNone:
      line(aX, aY, right, aY), line(right, aY, right, bottom), line(right, bottom, aX, bottom),
          line(aX, bottom, aX, aY);
      break;
    case rtTop:
      arc(aX, aY, 180), line(aX + r, aY, right - r, aY), arc(right - d, aY, 270);
      line(right, aY + r, right, bottom), line(right, bottom, aX, bottom), line(aX, bottom, aX, aY + r);
      break;
    case rtBottom:
      line(aX, aY, right, aY), line(right, aY, right, bottom - r), arc(right - d, bottom - d, 0);
      line(right - r, bottom, aX + r, bottom), arc(aX, bottom - d, 90), line(aX, bottom - r, aX, aY);
      break;
    case rtBoth:
      // For 100 by 40 at the origin with r = 8 and d = 16, the top edge runs from x 8 to 92 and
      // the top right arc sits in a box from x 84 to 100.
      arc(aX, aY, 180), line(aX + r, aY, right - r, aY), arc(right - d, aY, 270),
          line(right, aY + r, right, bottom - r);
      arc(right - d, bottom - d, 0), line(right - r, bottom, aX + r, bottom), arc(aX, bottom - d, 90);
      line(aX, bottom - r, aX, aY + r);
      break;
    case rtLeft:
      // The top line stops at right - r and the next starts at the corner itself; the automatic
      // join supplies the missing piece, so the right corners come out square.
      arc(aX, aY, 180), line(aX + r, aY, right - r, aY), line(right, aY, right, bottom);
      line(right - r, bottom, aX + r, bottom), arc(aX, bottom - d, 90), line(aX, bottom - r, aX, aY + r);
      break;
    case rtRight:
      line(aX, aY, right - r, aY), arc(right - d, aY, 270), line(right, aY + r, right, bottom - r);
      // The last line ends at aY + r, and closing the figure in CreateRoundRectPath completes the
      // left edge up to the corner.
      arc(right - d, bottom - d, 0), line(right - r, bottom, aX, bottom), line(aX, bottom - r, aX, aY + r);
      break;
  }
}

std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(const TGPRectF& r, int radius, TFillRoundingType roundingType,
                                                     bool) {
  auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
  // The arguments run height before width and aY before aX, and d has to be twice r.
  AddRoundRectToPath(roundingType, *path, radius, 2.0 * radius, r.Height, r.Width, r.Y, r.X);
  path->CloseFigure();
  return path;
}

void PaintFillGlow(TGPGraphics* graphics, const TGPRectF& r, TColor color, TColor colorTo, Byte opacity, Byte opacityTo,
                   bool upper, int rounding, TFillRoundingType roundingType) {
  const ARGB start = ColorToARGB(opacity, color);
  const ARGB end = ColorToARGB(opacityTo, colorTo);
  auto shape = CreateRoundRectPath(r, rounding, roundingType);
  // The ellipse does not reach the corners, so a solid coat in the colour of its rim goes
  // underneath and the two meet without an edge.
  TGPSolidBrush solid(upper ? start : end);
  graphics->FillPath(&solid, shape.get());
  graphics->SetClip(shape.get());
  TGPGraphicsPath ellipse;
  // The ellipse is one and a half heights tall and overshoots on the side where the light sits.
  // For Y = 0 and height 20 it spans -10 to 20 when upper is set, and 0 to 30 when not.
  ellipse.AddEllipse(r.X, upper ? r.Y - r.Height / 2 : r.Y, r.Width, r.Height * 1.5f);
  TGPPathGradientBrush brush(&ellipse);
  // Puts the centre on the top edge for upper and on the bottom edge otherwise. The colours swap
  // as well: the centre takes the end colour for upper and the start colour for the lower form.
  brush.SetCenterPoint(BuildPointF(r.X + r.Width / 2, upper ? r.Y : r.Y + r.Height));
  brush.SetCenterColor(upper ? end : start);
  ARGB surround = upper ? start : end;
  int count = 1;
  brush.SetSurroundColors(&surround, count);
  graphics->FillRectangle(&brush, r);
  graphics->ResetClip();
}

void FitAspectRect(double& w, double& h, TPictureMode mode, double boxHeight, double boxWidth, double pictureHeight,
                   double pictureWidth) {
  // An empty box or picture gives a size of 0 by 0 and keeps the divisions below from dividing by
  // zero.
  if (boxHeight <= 0 || boxWidth <= 0 || pictureHeight <= 0 || pictureWidth <= 0) {
    w = h = 0;
  } else if (pictureWidth < boxWidth && pictureHeight < boxHeight && mode == pmNormal) {
    // pmNormal does not enlarge: a picture smaller than the box in both directions keeps its size.
    // A larger one is still scaled down by the branches below.
    w = pictureWidth;
    h = pictureHeight;
  } else if (boxWidth / boxHeight > pictureWidth / pictureHeight) {
    // The box is relatively wider than the picture, so height is the limit. A 50 by 50 picture
    // stretched into 200 by 100 becomes 100 by 100.
    h = boxHeight;
    w = pictureWidth * boxHeight / pictureHeight;
  } else {
    // Here width is the limit: a 400 by 100 picture in the same 200 by 100 box becomes 200 by 50.
    w = boxWidth;
    h = pictureHeight * boxWidth / pictureWidth;
  }
}

void DrawFillPicture(TGPGraphics* graphics, bool aspectRatio, TPictureMode aspectMode, TVadGDIPPicture* picture,
                     TFillPicturePosition position, int w, int h, TRect rect, int left, int top) {
  if (!picture || picture->Empty()) return;
  // Moves the left edge of the local copy of rect; the caller's rectangle is untouched. A picture
  // wider than the box gives a negative shift and overhangs both sides: width 140 in 100 moves
  // left by 20.
  auto centreX = [&] { rect.Left += (rect.Right - rect.Left - w) / 2; };
  auto centreY = [&] { rect.Top += (rect.Bottom - rect.Top - h) / 2; };
  auto drawAt = [&](int x, int y) { picture->GDIPDraw(graphics, TRect(x, y, x + w, y + h)); };
  switch (position) {
    case ppTopLeft: drawAt(rect.Left, rect.Top); break;
    // The comma operator runs left to right, so the shift is done before rect.Left is read.
    case ppTopCenter: centreX(), drawAt(rect.Left, rect.Top); break;
    case ppTopRight: drawAt(rect.Right - w, rect.Top); break;
    case ppBottomLeft: drawAt(rect.Left, rect.Bottom - h); break;
    case ppBottomCenter: centreX(), drawAt(rect.Left, rect.Bottom - h); break;
    case ppBottomRight: drawAt(rect.Right - w, rect.Bottom - h); break;
    case ppCenterLeft: centreY(), drawAt(rect.Left, rect.Top); break;
    case ppCenterCenter: centreX(), centreY(), drawAt(rect.Left, rect.Top); break;
    case ppCenterRight: centreY(), drawAt(rect.Right - w, rect.Top); break;
    case ppTiled: {
      // Tiling hands the whole rectangle to the area filler as a texture; w and h play no part.
      TAreaFillParams params;
      params.Graphics = graphics;
      params.R = BuildRectF(rect.Left, rect.Top, rect.Width(), rect.Height());
      params.GradientType = gtTexture;
      params.Picture = picture;
      params.BorderColor = clNone;
      params.BorderWidth = 0;
      FillGradientArea(params);
      break;
    }
    case ppStretched: {
      double fw = rect.Width();
      double fh = rect.Height();
      // Without aspectRatio the picture takes the full rectangle. FitAspectRect expects heights
      // before widths, hence h before w.
      if (aspectRatio) FitAspectRect(fw, fh, aspectMode, rect.Height(), rect.Width(), h, w);
      // Centres the fitted size in the box: 100 by 100 inside 200 by 100 at (10, 10) is drawn at
      // (60, 10).
      int x = static_cast<int>(std::lround((rect.Width() - fw) / 2 + rect.Left));
      int y = static_cast<int>(std::lround((rect.Height() - fh) / 2 + rect.Top));
      picture->GDIPDraw(graphics,
                        TRect(x, y, x + static_cast<int>(std::lround(fw)), y + static_cast<int>(std::lround(fh))));
      break;
    }
    case ppCustom: drawAt(left, top); break;
  }
}

// Binds each published name to its getter and setter. The focus settings are not in the list.
KES_PUBLISHED_CPP(TGDIPFill) {
  b.Property(u"Color", &TGDIPFill::Color, &TGDIPFill::SetColor).Default(clSilver);
  b.Property(u"ColorTo", &TGDIPFill::ColorTo, &TGDIPFill::SetColorTo).Default(clGray);
  // clNone here keeps the body in one piece, which leaves the other mirror settings without
  // effect.
  b.Property(u"ColorMirror", &TGDIPFill::ColorMirror, &TGDIPFill::SetColorMirror).NoDefault();
  b.Property(u"ColorMirrorTo", &TGDIPFill::ColorMirrorTo, &TGDIPFill::SetColorMirrorTo).NoDefault();
  b.Property(u"GradientType", &TGDIPFill::GradientType, &TGDIPFill::SetGradientType).NoDefault();
  b.Property(u"GradientMirrorType", &TGDIPFill::GradientMirrorType, &TGDIPFill::SetGradientMirrorType).NoDefault();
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
  b.Property(u"BackGroundPictureTop", &TGDIPFill::BackGroundPictureTop, &TGDIPFill::SetBackGroundPictureTop).Default(0);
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
  // Width and height are used just when PictureSize is psCustom.
  b.Property(u"PictureWidth", &TGDIPFill::PictureWidth, &TGDIPFill::SetPictureWidth).Default(50);
  b.Property(u"PictureHeight", &TGDIPFill::PictureHeight, &TGDIPFill::SetPictureHeight).Default(50);
  b.Property(u"PictureAspectRatio", &TGDIPFill::PictureAspectRatio, &TGDIPFill::SetPictureAspectRatio).Default(0);
  b.Property(u"PictureAspectMode", &TGDIPFill::PictureAspectMode, &TGDIPFill::SetPictureAspectMode).Default(pmStretch);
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
  // Reaches the area filler through DrawGradientBackGround; radial gradients do not use it.
  b.Property(u"Angle", &TGDIPFill::Angle, &TGDIPFill::SetAngle).Default(0);
  b.Property(u"Glow", &TGDIPFill::Glow, &TGDIPFill::SetGlow).NoDefault();
  b.Property(u"GlowGradientColor", &TGDIPFill::GlowGradientColor, &TGDIPFill::SetGlowGradientColor).Default(clWhite);
  b.Property(u"GlowRadialColor", &TGDIPFill::GlowRadialColor, &TGDIPFill::SetGlowRadialColor).Default(clWhite);
  // OnChange is a data member, so the same member pointer serves for reading and writing.
  b.Property(u"OnChange", &TGDIPFill::OnChange, &TGDIPFill::OnChange);
}

KES_PUBLISHED_CPP(TSaver) { b.Property(u"SaveObject", &TSaver::SaveObject, &TSaver::SetSaveObject); }
