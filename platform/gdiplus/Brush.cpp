// Brush objects: solid, hatch, texture, linear and path gradients.
#include <cmath>

#include "platform/gdiplus/BrushPaint.h"
#include "platform/gdiplus/GdiplusFlat.h"

namespace {

// Every function here that creates or clones a brush ends in this one, so the checks for a null
// result pointer and for a started library sit in one place. The brush is moved to the heap and
// belongs to the caller, who frees it with GdipDeleteBrush. On failure *out is left untouched.
Status NewBrush(GpBrush brush, GpBrush** out) {
  if (out == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  *out = new GpBrush(std::move(brush));
  return Ok;
}

// All kinds of brush share the GpBrush struct, and the kind names in the signatures are the same
// type to the compiler. A brush of the wrong kind is therefore caught here, at run time. Null
// counts as no kind, so callers need no null test of their own.
bool IsKind(const GpBrush* brush, BrushType type) { return brush != nullptr && brush->type == type; }

// Relies on the modes being numbered in sequence from tile to clamp. Linear gradients refuse clamp
// in a test of their own.
bool ValidWrap(WrapMode mode) { return mode >= WrapModeTile && mode <= WrapModeClamp; }

// Start and end of a gradient across a rectangle at an angle: the corners
// furthest back and furthest forward along the angle get the end colours.
void AimAcross(GpBrush& brush, const QRectF& rect, double angle) {
  const double radians = angle * M_PI / 180.0;
  const QPointF direction(std::cos(radians), std::sin(radians));
  // Both limits start at 0 because the top left corner, from which distances are taken, projects
  // to 0.
  double low = 0;
  double high = 0;
  for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
    // Distance of the corner along the direction. For a rectangle 100 wide at 0 degrees the limits
    // are 0 and 100; at 180 degrees they are -100 and 0, so the gradient starts at the right edge
    // and ends at the left.
    const double along = QPointF::dotProduct(corner - rect.topLeft(), direction);
    low = std::min(low, along);
    high = std::max(high, along);
  }
  brush.start = rect.topLeft() + direction * low;
  brush.end = rect.topLeft() + direction * high;
}

// Sets what the linear gradients have in common. Start, end and rect are still to be filled in by
// the caller.
GpBrush LineBrush(ARGB color1, ARGB color2, WrapMode wrapMode) {
  GpBrush brush;
  brush.type = BrushTypeLinearGradient;
  brush.colors[0] = color1;
  brush.colors[1] = color2;
  brush.wrapMode = wrapMode;
  return brush;
}

// Scalable angles are taken in the unit square and stretched onto the rect.
Status RectLineBrush(const GpRectF* rect, ARGB color1, ARGB color2, double angle, bool scalable, WrapMode wrapMode,
                     GpBrush** out) {
  // A rectangle without area gives the gradient no length to run over, so it is refused together
  // with clamp.
  if (rect == nullptr || rect->Width <= 0 || rect->Height <= 0 || !ValidWrap(wrapMode) || wrapMode == WrapModeClamp) {
    return InvalidParameter;
  }
  GpBrush brush = LineBrush(color1, color2, wrapMode);
  brush.rect = *rect;
  // For a 200 x 100 rectangle at (10, 20) and 45 degrees, the unit square's line ends at (1, 1),
  // which the transform puts on the far corner (210, 120). Unscaled, the line keeps its true 45
  // degrees and ends at (160, 170).
  if (scalable) {
    AimAcross(brush, QRectF(0, 0, 1, 1), angle);
    // Start and end stay in unit coordinates, so the brush depends on this transform to land on
    // the rectangle.
    brush.transform = QTransform(rect->Width, 0, 0, rect->Height, rect->X, rect->Y);
  } else {
    AimAcross(brush, QRectF(rect->X, rect->Y, rect->Width, rect->Height), angle);
  }
  return NewBrush(std::move(brush), out);
}

// Angles run clockwise from the x axis, as y points down. Horizontal takes the default, and
// GdipCreateLineBrushFromRect has already refused modes outside the range.
double ModeAngle(LinearGradientMode mode) {
  switch (mode) {
    case LinearGradientModeVertical: return 90;
    case LinearGradientModeForwardDiagonal: return 45;
    case LinearGradientModeBackwardDiagonal: return 135;
    default: return 0;
  }
}

GpRectF ToRectF(const GpRect* rect) { return {REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)}; }

// Positions have to start at exactly 0, end at exactly 1 and not fall in between. Equal neighbours
// are allowed and make a hard step: 0, 0.5, 0.5, 1 passes while 0, 0.6, 0.5, 1 fails. The count is
// tested first, so the last index is valid.
bool ValidBlendTable(const REAL* positions, INT count) {
  if (count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f) return false;
  for (INT i = 1; i < count; ++i) {
    if (positions[i] < positions[i - 1]) return false;
  }
  return true;
}

Status CreateTextureFrom(GpImage* image, WrapMode wrapMode, const QRectF& source, const GpImageAttributes* attributes,
                         GpTexture** texture) {
  if (image == nullptr || texture == nullptr || !ValidWrap(wrapMode)) return InvalidParameter;
  const QRect bounds = image->image.rect();
  // A rectangle with both width and height 0 stands for the whole image. Other rectangles are
  // rounded to whole pixels.
  const QRect area = source.isNull() ? bounds : source.toRect();
  // The area must lie fully within the image; it is not trimmed to fit. This failure is
  // OutOfMemory, unlike the InvalidParameter for bad arguments above.
  if (area.width() <= 0 || area.height() <= 0 || !bounds.contains(area)) return OutOfMemory;
  GpBrush brush;
  brush.type = BrushTypeTextureFill;
  brush.wrapMode = wrapMode;
  brush.textureImage = *image;
  // The brush gets its own copy of the pixels, cut to the area, so later drawing into the source
  // image does not show in the texture.
  brush.textureImage.image = image->image.copy(area);
  // Attributes are worked into the pixels once, at creation. Changing them afterwards has no
  // effect on this brush.
  if (attributes != nullptr) brush.textureImage.image = ApplyImageAttributes(brush.textureImage.image, *attributes);
  return NewBrush(std::move(brush), texture);
}

}  // namespace

Status GdipCloneBrush(GpBrush* brush, GpBrush** clone) {
  if (brush == nullptr) return InvalidParameter;
  // The clone is a separate object, to be deleted on its own.
  return NewBrush(*brush, clone);
}

Status GdipDeleteBrush(GpBrush* brush) {
  if (brush == nullptr) return InvalidParameter;
  delete brush;
  return Ok;
}

Status GdipGetBrushType(GpBrush* brush, BrushType* type) {
  if (brush == nullptr || type == nullptr) return InvalidParameter;
  *type = brush->type;
  return Ok;
}

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  // No type is set, so GdipSetSolidFillColor accepts the result only if a new GpBrush starts out
  // as BrushTypeSolidColor.
  GpBrush solid;
  solid.color = color;
  return NewBrush(std::move(solid), brush);
}

Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
  if (!IsKind(brush, BrushTypeSolidColor)) return InvalidParameter;
  brush->color = color;
  return Ok;
}

Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  if (!IsKind(brush, BrushTypeSolidColor) || color == nullptr) return InvalidParameter;
  *color = brush->color;
  return Ok;
}

Status GdipCreateHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor, GpHatch** brush) {
  // Compares with the first and last style only, so the styles have to be numbered without gaps.
  if (hatchStyle < HatchStyleMin || hatchStyle > HatchStyleMax) return InvalidParameter;
  GpBrush hatch;
  hatch.type = BrushTypeHatchFill;
  hatch.hatchStyle = hatchStyle;
  hatch.foreColor = foreColor;
  hatch.backColor = backColor;
  return NewBrush(std::move(hatch), brush);
}

Status GdipGetHatchStyle(GpHatch* brush, HatchStyle* hatchStyle) {
  if (!IsKind(brush, BrushTypeHatchFill) || hatchStyle == nullptr) return InvalidParameter;
  *hatchStyle = brush->hatchStyle;
  return Ok;
}

Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* color) {
  if (!IsKind(brush, BrushTypeHatchFill) || color == nullptr) return InvalidParameter;
  *color = brush->foreColor;
  return Ok;
}

Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* color) {
  if (!IsKind(brush, BrushTypeHatchFill) || color == nullptr) return InvalidParameter;
  *color = brush->backColor;
  return Ok;
}

Status GdipCreateTexture(GpImage* image, WrapMode wrapMode, GpTexture** texture) {
  // The null rectangle selects the whole image.
  return CreateTextureFrom(image, wrapMode, QRectF(), nullptr, texture);
}

Status GdipCreateTexture2(GpImage* image, WrapMode wrapMode, REAL x, REAL y, REAL width, REAL height,
                          GpTexture** texture) {
  return CreateTextureFrom(image, wrapMode, QRectF(x, y, width, height), nullptr, texture);
}

Status GdipCreateTexture2I(GpImage* image, WrapMode wrapMode, INT x, INT y, INT width, INT height,
                           GpTexture** texture) {
  return CreateTextureFrom(image, wrapMode, QRectF(x, y, width, height), nullptr, texture);
}

Status GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y, REAL width,
                           REAL height, GpTexture** texture) {
  // Without attributes the texture tiles. A clamp mode in the attributes is turned into tile as
  // well, while GdipCreateTexture keeps clamp if it is passed.
  const WrapMode wrap = imageAttributes != nullptr ? imageAttributes->wrapMode : WrapModeTile;
  return CreateTextureFrom(image, wrap == WrapModeClamp ? WrapModeTile : wrap, QRectF(x, y, width, height),
                           imageAttributes, texture);
}

Status GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* imageAttributes, INT x, INT y, INT width,
                            INT height, GpTexture** texture) {
  // Goes through the REAL version so that the wrap mode is chosen in one place.
  return GdipCreateTextureIA(image, imageAttributes, REAL(x), REAL(y), REAL(width), REAL(height), texture);
}

Status GdipGetTextureImage(GpTexture* brush, GpImage** image) {
  if (!IsKind(brush, BrushTypeTextureFill) || image == nullptr) return InvalidParameter;
  *image = new GpImage(brush->textureImage);
  return Ok;
}

Status GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapMode) {
  if (!IsKind(brush, BrushTypeTextureFill) || !ValidWrap(wrapMode)) return InvalidParameter;
  brush->wrapMode = wrapMode;
  return Ok;
}

Status GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapMode) {
  if (!IsKind(brush, BrushTypeTextureFill) || wrapMode == nullptr) return InvalidParameter;
  *wrapMode = brush->wrapMode;
  return Ok;
}

Status GdipResetTextureTransform(GpTexture* brush) {
  if (!IsKind(brush, BrushTypeTextureFill)) return InvalidParameter;
  brush->transform.reset();
  return Ok;
}

Status GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix) {
  if (!IsKind(brush, BrushTypeTextureFill) || matrix == nullptr) return InvalidParameter;
  // The matrix is copied, so later changes to it do not reach the brush.
  brush->transform = matrix->m;
  return Ok;
}

Status GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
  if (!IsKind(brush, BrushTypeTextureFill) || matrix == nullptr) return InvalidParameter;
  matrix->m = brush->transform;
  return Ok;
}

Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, MatrixOrder order) {
  if (!IsKind(brush, BrushTypeTextureFill)) return InvalidParameter;
  // The brush keeps a bare QTransform, so it is wrapped in a temporary GpMatrix for the matrix
  // function, which applies the order, and then copied back. Scaling and rotating below work the
  // same way.
  GpMatrix m{brush->transform};
  const Status status = GdipTranslateMatrix(&m, dx, dy, order);
  brush->transform = m.m;
  return status;
}

Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order) {
  if (!IsKind(brush, BrushTypeTextureFill)) return InvalidParameter;
  GpMatrix m{brush->transform};
  const Status status = GdipScaleMatrix(&m, sx, sy, order);
  brush->transform = m.m;
  return status;
}

Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, MatrixOrder order) {
  if (!IsKind(brush, BrushTypeTextureFill)) return InvalidParameter;
  GpMatrix m{brush->transform};
  const Status status = GdipRotateMatrix(&m, angle, order);
  brush->transform = m.m;
  return status;
}

Status GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2, WrapMode wrapMode,
                           GpLineGradient** brush) {
  if (point1 == nullptr || point2 == nullptr || !ValidWrap(wrapMode) || wrapMode == WrapModeClamp) {
    return InvalidParameter;
  }
  // Two equal points give the gradient no direction. The test is exact, so points that differ by
  // the smallest amount pass.
  if (point1->X == point2->X && point1->Y == point2->Y) return OutOfMemory;
  GpBrush line = LineBrush(color1, color2, wrapMode);
  line.start = QPointF(point1->X, point1->Y);
  line.end = QPointF(point2->X, point2->Y);
  // The second point may lie left of or above the first, so the box is normalised: from (30, 10)
  // to (10, 10) it is x 10, y 10, width 20, height 0. A rect without height or width is therefore
  // possible here, unlike in RectLineBrush.
  const QRectF box = QRectF(line.start, line.end).normalized();
  line.rect = {REAL(box.x()), REAL(box.y()), REAL(box.width()), REAL(box.height())};
  return NewBrush(std::move(line), brush);
}

Status GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2, WrapMode wrapMode,
                            GpLineGradient** brush) {
  // The points are read before the REAL version is called, so null has to be caught here. The
  // other integer versions that convert a point or rectangle do the same.
  if (point1 == nullptr || point2 == nullptr) return InvalidParameter;
  const GpPointF p1 = {REAL(point1->X), REAL(point1->Y)};
  const GpPointF p2 = {REAL(point2->X), REAL(point2->Y)};
  return GdipCreateLineBrush(&p1, &p2, color1, color2, wrapMode, brush);
}

Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                   WrapMode wrapMode, GpLineGradient** brush) {
  if (mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal) return InvalidParameter;
  // Modes are scalable, so a diagonal runs from corner to corner whatever the shape of the
  // rectangle.
  return RectLineBrush(rect, color1, color2, ModeAngle(mode), true, wrapMode, brush);
}

Status GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                    WrapMode wrapMode, GpLineGradient** brush) {
  if (rect == nullptr) return InvalidParameter;
  const GpRectF r = ToRectF(rect);
  return GdipCreateLineBrushFromRect(&r, color1, color2, mode, wrapMode, brush);
}

Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                            BOOL isAngleScalable, WrapMode wrapMode, GpLineGradient** brush) {
  // The angle is in degrees; any nonzero flag counts as scalable.
  return RectLineBrush(rect, color1, color2, angle, isAngleScalable != 0, wrapMode, brush);
}

Status GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                             BOOL isAngleScalable, WrapMode wrapMode, GpLineGradient** brush) {
  if (rect == nullptr) return InvalidParameter;
  const GpRectF r = ToRectF(rect);
  return RectLineBrush(&r, color1, color2, angle, isAngleScalable != 0, wrapMode, brush);
}

Status GdipGetLineColors(GpLineGradient* brush, ARGB* colors) {
  if (!IsKind(brush, BrushTypeLinearGradient) || colors == nullptr) return InvalidParameter;
  // The array needs room for two entries. These are the end colours given at creation, which a
  // preset blend leaves as they are.
  colors[0] = brush->colors[0];
  colors[1] = brush->colors[1];
  return Ok;
}

Status GdipGetLineRect(GpLineGradient* brush, GpRectF* rect) {
  if (!IsKind(brush, BrushTypeLinearGradient) || rect == nullptr) return InvalidParameter;
  *rect = brush->rect;
  return Ok;
}

Status GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL useGammaCorrection) {
  if (!IsKind(brush, BrushTypeLinearGradient)) return InvalidParameter;
  // Stored as a bool, so a flag of 5 reads back as 1.
  brush->gammaCorrection = useGammaCorrection != 0;
  return Ok;
}

Status GdipGetLineGammaCorrection(GpLineGradient* brush, BOOL* useGammaCorrection) {
  if (!IsKind(brush, BrushTypeLinearGradient) || useGammaCorrection == nullptr) return InvalidParameter;
  *useGammaCorrection = brush->gammaCorrection ? 1 : 0;
  return Ok;
}

Status GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode) {
  // Clamp is refused as it is at creation, so a linear gradient cannot get it by way of this
  // setter.
  if (!IsKind(brush, BrushTypeLinearGradient) || !ValidWrap(wrapMode) || wrapMode == WrapModeClamp) {
    return InvalidParameter;
  }
  brush->wrapMode = wrapMode;
  return Ok;
}

Status GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapMode) {
  if (!IsKind(brush, BrushTypeLinearGradient) || wrapMode == nullptr) return InvalidParameter;
  *wrapMode = brush->wrapMode;
  return Ok;
}

Status GdipSetLineBlend(GpLineGradient* brush, const REAL* factors, const REAL* positions, INT count) {
  // The shared function takes both kinds of gradient, so this narrower test is what keeps a path
  // gradient out.
  if (!IsKind(brush, BrushTypeLinearGradient)) return InvalidParameter;
  return GdipSetPathGradientBlend(brush, factors, positions, count);
}

Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count) {
  // Needed for the same reason as in GdipSetLineBlend.
  if (!IsKind(brush, BrushTypeLinearGradient)) return InvalidParameter;
  return GdipSetPathGradientPresetBlend(brush, colors, positions, count);
}

Status GdipCreatePathGradient(const GpPointF* points, INT count, WrapMode wrapMode, GpPathGradient** brush) {
  // With fewer than two points this answers InvalidParameter, where GdipCreatePathGradientFromPath
  // answers OutOfMemory for such a path.
  if (points == nullptr || count < 2 || !ValidWrap(wrapMode)) return InvalidParameter;
  GpPath path;
  for (INT i = 0; i < count; ++i) {
    path.points.emplace_back(points[i].X, points[i].Y);
    path.types.push_back(i == 0 ? PathPointTypeStart : PathPointTypeLine);
  }
  // The flag is added to the last point's type rather than replacing it, so the point stays a line
  // point and also closes the outline. The count test above ensures there is a last point.
  path.types.back() |= PathPointTypeCloseSubpath;
  Status status = GdipCreatePathGradientFromPath(&path, brush);
  // GdipCreatePathGradientFromPath sets clamp, so the requested mode goes in afterwards, and only
  // on Ok, since *brush is not set otherwise.
  if (status == Ok) (*brush)->wrapMode = wrapMode;
  return status;
}

Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush) {
  if (path == nullptr || brush == nullptr) return InvalidParameter;
  if (path->points.size() < 2) return OutOfMemory;
  GpBrush gradient;
  gradient.type = BrushTypePathGradient;
  // A new gradient clamps, has an opaque black centre and a single opaque white surround colour
  // until the setters change them.
  gradient.wrapMode = WrapModeClamp;
  gradient.centerColor = 0xFF000000;
  gradient.surroundColors = {0xFFFFFFFF};
  SetPathGradientBoundary(gradient, *path);
  // boundingRect follows the curves themselves, not their control points, so rect is the tight box
  // of the outline.
  const QRectF box = ToPainterPath(*path).boundingRect();
  gradient.rect = {REAL(box.x()), REAL(box.y()), REAL(box.width()), REAL(box.height())};
  return NewBrush(std::move(gradient), brush);
}

Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color) {
  if (!IsKind(brush, BrushTypePathGradient)) return InvalidParameter;
  brush->centerColor = color;
  return Ok;
}

Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color) {
  if (!IsKind(brush, BrushTypePathGradient) || color == nullptr) return InvalidParameter;
  *color = brush->centerColor;
  return Ok;
}

Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
  if (!IsKind(brush, BrushTypePathGradient) || point == nullptr) return InvalidParameter;
  // The point is not compared with the boundary, so it may lie outside it.
  brush->center = QPointF(point->X, point->Y);
  return Ok;
}

Status GdipSetPathGradientCenterPointI(GpPathGradient* brush, const GpPoint* point) {
  // Only the point is tested, as it is read here; the brush is checked by the REAL version.
  if (point == nullptr) return InvalidParameter;
  const GpPointF p = {REAL(point->X), REAL(point->Y)};
  return GdipSetPathGradientCenterPoint(brush, &p);
}

Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point) {
  if (!IsKind(brush, BrushTypePathGradient) || point == nullptr) return InvalidParameter;
  *point = {REAL(brush->center.x()), REAL(brush->center.y())};
  return Ok;
}

Status GdipGetPathGradientCenterPointI(GpPathGradient* brush, GpPoint* point) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (!IsKind(brush, BrushTypePathGradient) || point == nullptr) return InvalidParameter;
  *point = {static_cast<INT>(std::lround(brush->center.x())), static_cast<INT>(std::lround(brush->center.y()))};
  return Ok;
}

Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
  if (!IsKind(brush, BrushTypePathGradient) || count == nullptr) return InvalidParameter;
  *count = brush->pointCount;
  return Ok;
}

Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count) {
  if (!IsKind(brush, BrushTypePathGradient) || colors == nullptr || count == nullptr) return InvalidParameter;
  // There can be fewer colours than boundary points but not more: with four points, counts of 1 to
  // 4 pass and 0 or 5 fail.
  if (*count < 1 || *count > brush->pointCount) return InvalidParameter;
  // Replaces the whole list, so colours of an earlier, longer list do not linger.
  brush->surroundColors.assign(colors, colors + *count);
  return Ok;
}

Status GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colors, INT* count) {
  if (!IsKind(brush, BrushTypePathGradient) || colors == nullptr || count == nullptr) return InvalidParameter;
  // On entry count is the room in colors, on success the number written. If the room is too small,
  // both stay unchanged; GdipGetPathGradientSurroundColorCount gives the size to allocate.
  const INT available = static_cast<INT>(brush->surroundColors.size());
  if (*count < available) return InsufficientBuffer;
  std::copy(brush->surroundColors.begin(), brush->surroundColors.end(), colors);
  *count = available;
  return Ok;
}

Status GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) {
  if (!IsKind(brush, BrushTypePathGradient) || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(brush->surroundColors.size());
  return Ok;
}

Status GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapMode) {
  // Clamp is allowed here, unlike for linear gradients.
  if (!IsKind(brush, BrushTypePathGradient) || !ValidWrap(wrapMode)) return InvalidParameter;
  brush->wrapMode = wrapMode;
  return Ok;
}

Status GdipGetPathGradientWrapMode(GpPathGradient* brush, WrapMode* wrapMode) {
  if (!IsKind(brush, BrushTypePathGradient) || wrapMode == nullptr) return InvalidParameter;
  *wrapMode = brush->wrapMode;
  return Ok;
}

Status GdipSetPathGradientGammaCorrection(GpPathGradient* brush, BOOL useGammaCorrection) {
  if (!IsKind(brush, BrushTypePathGradient)) return InvalidParameter;
  brush->gammaCorrection = useGammaCorrection != 0;
  return Ok;
}

// Shared by both gradient kinds: blend factors replace any preset colours.
Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* factors, const REAL* positions, INT count) {
  if (brush == nullptr || factors == nullptr || positions == nullptr) return InvalidParameter;
  // Tested by hand because IsKind accepts a single kind.
  if (brush->type != BrushTypePathGradient && brush->type != BrushTypeLinearGradient) return InvalidParameter;
  // All checks come before the first change, so a refused table leaves the earlier blend in place.
  // The factors themselves are not limited to a range.
  if (!ValidBlendTable(positions, count)) return InvalidParameter;
  brush->blendFactors.assign(factors, factors + count);
  brush->blendPositions.assign(positions, positions + count);
  // Clearing the other table keeps the rule that these two setters leave at most one of them
  // filled.
  brush->presetColors.clear();
  brush->presetPositions.clear();
  return Ok;
}

// Shared by both gradient kinds: preset colours replace any blend factors.
Status GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* colors, const REAL* positions, INT count) {
  if (brush == nullptr || colors == nullptr || positions == nullptr) return InvalidParameter;
  if (brush->type != BrushTypePathGradient && brush->type != BrushTypeLinearGradient) return InvalidParameter;
  // Checked before anything is replaced, as in GdipSetPathGradientBlend. Two entries are the
  // least: one colour at 0 and one at 1.
  if (!ValidBlendTable(positions, count)) return InvalidParameter;
  // Colours and positions are copied with the same count, so the two lists match entry by entry,
  // and the caller may free its arrays afterwards.
  brush->presetColors.assign(colors, colors + count);
  brush->presetPositions.assign(positions, positions + count);
  brush->blendFactors.clear();
  brush->blendPositions.clear();
  return Ok;
}
