// Matrices, brushes and pens.
#include "graphics/VadGDIP.h"

namespace {

// These overloads turn a null wrapper into a null handle, so optional arguments can be left out
// and a missing required object is left for the flat API to judge instead of being dereferenced
// here.
GpBrush* NativeOf(TGPBrush* brush) { return brush != nullptr ? brush->nativeBrush : nullptr; }
GpImage* NativeOf(TGPImage* image) { return image != nullptr ? image->nativeImage : nullptr; }
GpImageAttributes* NativeOf(TGPImageAttributes* a) { return a != nullptr ? a->nativeImageAttr : nullptr; }
GpMatrix* NativeOf(TGPMatrix* matrix) { return matrix != nullptr ? matrix->nativeMatrix : nullptr; }

}  // namespace

// Matrix.

TGPMatrix::TGPMatrix() { lastResult = GdipCreateMatrix(&nativeMatrix); }

// Elements go in row by row, with the translation last. A point maps as x' = x*m11 + y*m21 + dx
// and y' = x*m12 + y*m22 + dy.
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
  lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
}

// Builds the transform that carries rect onto a parallelogram. Although dstplg is a reference to
// one point, GDI+ reads three from its address: the images of the upper-left, upper-right and
// lower-left corners. Pass the first element of an array of three.
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF& dstplg) {
  lastResult = GdipCreateMatrix3(&rect, &dstplg, &nativeMatrix);
}

TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint& dstplg) {
  lastResult = GdipCreateMatrix3I(&rect, &dstplg, &nativeMatrix);
}

// Takes ownership of the handle, which the destructor deletes.
TGPMatrix::TGPMatrix(GpMatrix* nativeMatrix_, Status status) : nativeMatrix(nativeMatrix_) { lastResult = status; }

TGPMatrix::~TGPMatrix() { GdipDeleteMatrix(nativeMatrix); }

// Records failures only, so an error early in a chain of transforms is still visible in lastResult
// after later steps succeed.
Status TGPMatrix::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

// Returns null when cloning fails, so test the result before use. On success the caller owns an
// independent matrix.
TGPMatrix* TGPMatrix::Clone() {
  GpMatrix* copy = nullptr;
  if (SetStatus(GdipCloneMatrix(nativeMatrix, &copy)) != Ok) return nullptr;
  return new TGPMatrix(copy, lastResult);
}

Status TGPMatrix::GetElements(TMatrixArray& m) { return SetStatus(GdipGetMatrixElements(nativeMatrix, m.data())); }

Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
  return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}

// Slot 4 of the element array is the horizontal translation. A matrix that only moves by (7, 3)
// reads as {1, 0, 0, 1, 7, 3}, so this gives 7 and OffsetY, from slot 5, gives 3. A failed read
// gives 0, which looks the same as no offset.
float TGPMatrix::OffsetX() {
  TMatrixArray m{};
  return GetElements(m) == Ok ? m[4] : 0.0f;
}

float TGPMatrix::OffsetY() {
  TMatrixArray m{};
  return GetElements(m) == Ok ? m[5] : 0.0f;
}

// Writes the identity elements outright, so whatever transform was there before is lost.
Status TGPMatrix::Reset() { return SetStatus(GdipSetMatrixElements(nativeMatrix, 1, 0, 0, 1, 0, 0)); }

// With prepend, the other matrix acts on a point before the current transform; with append, after
// it. Only this object changes.
Status TGPMatrix::Multiply(TGPMatrix* matrix, MatrixOrder order) {
  return SetStatus(GdipMultiplyMatrix(nativeMatrix, NativeOf(matrix), order));
}

Status TGPMatrix::Translate(float offsetX, float offsetY, MatrixOrder order) {
  return SetStatus(GdipTranslateMatrix(nativeMatrix, offsetX, offsetY, order));
}

// Order matters once the matrix holds a translation. Starting from a move of 10 along x and
// scaling by 2, prepend sends x = 1 to 1*2 + 10 = 12, while append sends it to (1 + 10)*2 = 22.
Status TGPMatrix::Scale(float scaleX, float scaleY, MatrixOrder order) {
  return SetStatus(GdipScaleMatrix(nativeMatrix, scaleX, scaleY, order));
}

// The angle is in degrees and turns about the origin; use RotateAt for another centre.
Status TGPMatrix::Rotate(float angle, MatrixOrder order) {
  return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
}

// A rotation about a centre is a move of the centre to the origin, a turn, and a move back.
// Appended steps act in call order, so the first move is by minus the centre. Prepended steps act
// in reverse call order, so the signs swap. With append, 90 degrees and centre (10, 0), the point
// (12, 0) goes to (2, 0), then (0, 2), then (10, 2).
Status TGPMatrix::RotateAt(float angle, const TGPPointF& center, MatrixOrder order) {
  const float sign = order == MatrixOrderAppend ? -1.0f : 1.0f;
  SetStatus(GdipTranslateMatrix(nativeMatrix, sign * center.X, sign * center.Y, order));
  SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
  return SetStatus(GdipTranslateMatrix(nativeMatrix, -sign * center.X, -sign * center.Y, order));
}

Status TGPMatrix::Shear(float shearX, float shearY, MatrixOrder order) {
  return SetStatus(GdipShearMatrix(nativeMatrix, shearX, shearY, order));
}

// Replaces the matrix with its inverse in place. A singular matrix has none, such as one scaled by
// 0, so IsInvertible is the test to make beforehand.
Status TGPMatrix::Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }

// The results overwrite pts, so keep a copy if the original coordinates are still needed.
Status TGPMatrix::TransformPoints(TGPPointF* pts, int count) {
  return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
}

// Integer coordinates can't hold fractions, so results are rounded; repeated transforms of the
// same array pile up that error.
Status TGPMatrix::TransformPoints(TGPPoint* pts, int count) {
  return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, pts, count));
}

// Vectors are directions, so the translation part is ignored. Under a pure move by (7, 3), the
// vector (1, 0) stays (1, 0), whereas TransformPoints turns the point (1, 0) into (8, 3).
Status TGPMatrix::TransformVectors(TGPPointF* pts, int count) {
  return SetStatus(GdipVectorTransformMatrixPoints(nativeMatrix, pts, count));
}

Status TGPMatrix::TransformVectors(TGPPoint* pts, int count) {
  return SetStatus(GdipVectorTransformMatrixPointsI(nativeMatrix, pts, count));
}

// Zero means either not invertible or a failed query; lastResult separates the two if it was
// cleared beforehand.
BOOL TGPMatrix::IsInvertible() {
  BOOL result = 0;
  SetStatus(GdipIsMatrixInvertible(nativeMatrix, &result));
  return result;
}

BOOL TGPMatrix::IsIdentity() {
  BOOL result = 0;
  SetStatus(GdipIsMatrixIdentity(nativeMatrix, &result));
  return result;
}

// Hands over the remembered failure and clears it. Call it before a sequence to drop old errors,
// then after it to learn whether a step failed.
Status TGPMatrix::GetLastStatus() {
  const Status status = lastResult;
  lastResult = Ok;
  return status;
}

// Brushes.

TGPBrush::TGPBrush() { lastResult = NotImplemented; }

// Pairs an existing brush handle with the status of the call that made it; the handle is deleted
// with this object.
TGPBrush::TGPBrush(GpBrush* nativeBrush_, Status status) : nativeBrush(nativeBrush_) { lastResult = status; }

// The derived brushes keep their handle in nativeBrush too, so this one call releases every kind
// of brush.
TGPBrush::~TGPBrush() { GdipDeleteBrush(nativeBrush); }

Status TGPBrush::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

// The base constructor runs first and leaves NotImplemented in lastResult; the assignment here
// replaces it with the real outcome. A new brush constructor has to do the same, or it will report
// failure.
TGPSolidBrush::TGPSolidBrush(ARGB color) { lastResult = GdipCreateSolidFill(color, &nativeBrush); }

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor) {
  lastResult = GdipCreateHatchBrush(hatchStyle, foreColor, backColor, &nativeBrush);
}

// The start value is returned if the query fails, so HatchStyleHorizontal alone doesn't prove the
// brush has that style.
HatchStyle TGPHatchBrush::GetHatchStyle() {
  HatchStyle style = HatchStyleHorizontal;
  SetStatus(GdipGetHatchStyle(nativeBrush, &style));
  return style;
}

Status TGPHatchBrush::GetForegroundColor(ARGB& color) {
  return SetStatus(GdipGetHatchForegroundColor(nativeBrush, &color));
}

Status TGPHatchBrush::GetBackgroundColor(ARGB& color) {
  return SetStatus(GdipGetHatchBackgroundColor(nativeBrush, &color));
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode) {
  lastResult = GdipCreateTexture(NativeOf(image), wrapMode, &nativeBrush);
}

// Forwards to the float overload because TGPRectF holds float fields; the TGPRect version reaches
// the integer overload the same way. The rectangle picks the part of the image that is tiled.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect)
    : TGPTextureBrush(image, wrapMode, dstRect.X, dstRect.Y, dstRect.Width, dstRect.Height) {}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth,
                                 float dstHeight) {
  lastResult = GdipCreateTexture2(NativeOf(image), wrapMode, dstX, dstY, dstWidth, dstHeight, &nativeBrush);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect)
    : TGPTextureBrush(image, wrapMode, dstRect.X, dstRect.Y, dstRect.Width, dstRect.Height) {}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth, int dstHeight) {
  lastResult = GdipCreateTexture2I(NativeOf(image), wrapMode, dstX, dstY, dstWidth, dstHeight, &nativeBrush);
}

// There is no wrap mode parameter here, unlike in the overloads above. A null imageAttributes is
// passed on as a null handle, meaning no adjustments.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect, TGPImageAttributes* imageAttributes) {
  lastResult = GdipCreateTextureIA(NativeOf(image), NativeOf(imageAttributes), dstRect.X, dstRect.Y, dstRect.Width,
                                   dstRect.Height, &nativeBrush);
}

TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRect& dstRect, TGPImageAttributes* imageAttributes) {
  lastResult = GdipCreateTextureIAI(NativeOf(image), NativeOf(imageAttributes), dstRect.X, dstRect.Y, dstRect.Width,
                                    dstRect.Height, &nativeBrush);
}

Status TGPTextureBrush::ResetTransform() { return SetStatus(GdipResetTextureTransform(nativeBrush)); }

// Moves the texture, not the shapes filled with it. As with matrices, order decides whether the
// move acts before or after the transform already set.
Status TGPTextureBrush::TranslateTransform(float dx, float dy, MatrixOrder order) {
  return SetStatus(GdipTranslateTextureTransform(nativeBrush, dx, dy, order));
}

Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order) {
  return SetStatus(GdipScaleTextureTransform(nativeBrush, sx, sy, order));
}

Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order) {
  return SetStatus(GdipRotateTextureTransform(nativeBrush, angle, order));
}

Status TGPTextureBrush::SetWrapMode(WrapMode wrapMode) {
  return SetStatus(GdipSetTextureWrapMode(nativeBrush, wrapMode));
}

WrapMode TGPTextureBrush::GetWrapMode() {
  WrapMode mode = WrapModeTile;
  SetStatus(GdipGetTextureWrapMode(nativeBrush, &mode));
  return mode;
}

// Every call creates a new wrapper that the caller must delete, and its destructor disposes of the
// image handle. One is returned even if the query fails.
TGPImage* TGPTextureBrush::GetImage() {
  GpImage* image = nullptr;
  SetStatus(GdipGetTextureImage(nativeBrush, &image));
  return new TGPImage(image, lastResult);
}

// The two points set the start and end of the colour ramp and also its direction. Tiling is fixed
// at creation here, so the ramp repeats beyond the end points.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1,
                                               ARGB color2) {
  lastResult = GdipCreateLineBrush(&point1, &point2, color1, color2, WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1,
                                               ARGB color2) {
  lastResult = GdipCreateLineBrushI(&point1, &point2, color1, color2, WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                               LinearGradientMode mode) {
  lastResult = GdipCreateLineBrushFromRect(&rect, color1, color2, mode, WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode) {
  lastResult = GdipCreateLineBrushFromRectI(&rect, color1, color2, mode, WrapModeTile, &nativeBrush);
}

// With isAngleScalable nonzero, the angle is adjusted to the rectangle's aspect ratio; with 0 it
// is taken as given. Angles are in degrees, clockwise from the x axis.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle,
                                               BOOL isAngleScalable) {
  lastResult =
      GdipCreateLineBrushFromRectWithAngle(&rect, color1, color2, angle, isAngleScalable, WrapModeTile, &nativeBrush);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, float angle,
                                               BOOL isAngleScalable) {
  lastResult =
      GdipCreateLineBrushFromRectWithAngleI(&rect, color1, color2, angle, isAngleScalable, WrapModeTile, &nativeBrush);
}

Status TGPLinearGradientBrush::SetGammaCorrection(BOOL useGammaCorrection) {
  return SetStatus(GdipSetLineGammaCorrection(nativeBrush, useGammaCorrection));
}

// Colours and positions are parallel arrays of count entries. Positions rise from 0 at the start
// to 1 at the end, so three colours might use 0, 0.5 and 1. A count of zero or less is refused
// before the flat API sees the arrays.
Status TGPLinearGradientBrush::SetInterpolationColors(PGPColor presetColors, PSingle blendPositions, int count) {
  if (count <= 0) return SetStatus(InvalidParameter);
  return SetStatus(GdipSetLinePresetBlend(nativeBrush, presetColors, blendPositions, count));
}

// A null path becomes a null handle, and the resulting status is kept in lastResult.
TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* path) {
  lastResult = GdipCreatePathGradientFromPath(path != nullptr ? path->nativePath : nullptr, &nativeBrush);
}

Status TGPPathGradientBrush::SetCenterColor(ARGB color) {
  return SetStatus(GdipSetPathGradientCenterColor(nativeBrush, color));
}

Status TGPPathGradientBrush::GetCenterColor(ARGB& color) {
  return SetStatus(GdipGetPathGradientCenterColor(nativeBrush, &color));
}

// The centre is where the centre colour sits; GDI+ starts with the centroid of the boundary path
// until this is called.
Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point) {
  return SetStatus(GdipSetPathGradientCenterPoint(nativeBrush, &point));
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& point) {
  return SetStatus(GdipSetPathGradientCenterPointI(nativeBrush, &point));
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& point) {
  return SetStatus(GdipGetPathGradientCenterPoint(nativeBrush, &point));
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& point) {
  return SetStatus(GdipGetPathGradientCenterPointI(nativeBrush, &point));
}

// Counts the points of the boundary path. SetSurroundColors uses it as the upper limit for its
// colours, and a failed query gives 0, which makes that method refuse the call.
int TGPPathGradientBrush::GetPointCount() {
  INT count = 0;
  SetStatus(GdipGetPathGradientPointCount(nativeBrush, &count));
  return count;
}

// On input count is the number of colours supplied; on success it becomes the number GDI+ used,
// and on failure it is left alone. With a boundary of 4 points, a count of 5 is refused and 3 is
// passed on, since fewer colours than points are allowed.
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count) {
  const int points = GetPointCount();
  if (colors == nullptr || count > points || points <= 0) return SetStatus(InvalidParameter);
  // This call's own status decides: an earlier remembered failure must not
  // turn a success into a failure.
  INT handed = count;
  // The flat call takes its count by pointer and may change it, so it works on handed and the
  // caller's variable is updated only after success.
  const Status status = SetStatus(GdipSetPathGradientSurroundColorsWithCount(nativeBrush, colors, &handed));
  if (status == Ok) count = handed;
  return status;
}

// On input count is the capacity of colors; on success it becomes the number read. If 4 colours
// are available and count is 2, the result is InsufficientBuffer, with count and the array
// untouched.
Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int& count) {
  if (colors == nullptr) return SetStatus(InvalidParameter);
  INT available = 0;
  const Status asked = SetStatus(GdipGetPathGradientSurroundColorCount(nativeBrush, &available));
  if (asked != Ok) return asked;
  // The capacity must be checked before the read, because the flat call is told the available
  // number, not the caller's, and would write past a shorter array.
  if (count < available || available <= 0) return SetStatus(InsufficientBuffer);
  INT read = available;
  const Status status = SetStatus(GdipGetPathGradientSurroundColorsWithCount(nativeBrush, colors, &read));
  if (status == Ok) count = read;
  return status;
}

Status TGPPathGradientBrush::SetWrapMode(WrapMode wrapMode) {
  return SetStatus(GdipSetPathGradientWrapMode(nativeBrush, wrapMode));
}

Status TGPPathGradientBrush::SetGammaCorrection(BOOL useGammaCorrection) {
  return SetStatus(GdipSetPathGradientGammaCorrection(nativeBrush, useGammaCorrection));
}

// The arrays run in parallel, with position 0 at the boundary and 1 at the centre.
Status TGPPathGradientBrush::SetInterpolationColors(PGPColor presetColors, PSingle blendPositions, int count) {
  return SetStatus(GdipSetPathGradientPresetBlend(nativeBrush, presetColors, blendPositions, count));
}

// Pens.

TGPPen::TGPPen(ARGB color, float width) { lastResult = GdipCreatePen1(color, width, UnitWorld, &nativePen); }

// UnitWorld makes the width subject to the world transform, so a pen of width 2 draws 4 units wide
// under a scale of 2.
TGPPen::TGPPen(TGPBrush* brush, float width) {
  lastResult = GdipCreatePen2(NativeOf(brush), width, UnitWorld, &nativePen);
}

TGPPen::TGPPen(GpPen* nativePen_, Status status) : nativePen(nativePen_) { lastResult = status; }

TGPPen::~TGPPen() { GdipDeletePen(nativePen); }

Status TGPPen::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

Status TGPPen::SetDashStyle(DashStyle dashStyle) { return SetStatus(GdipSetPenDashStyle(nativePen, dashStyle)); }

DashStyle TGPPen::GetDashStyle() {
  DashStyle style = DashStyleSolid;
  SetStatus(GdipGetPenDashStyle(nativePen, &style));
  return style;
}

// The int is cast to LineCap without a range check, so the caller must pass a valid cap value.
Status TGPPen::SetEndCap(int endCap) { return SetStatus(GdipSetPenEndCap(nativePen, static_cast<LineCap>(endCap))); }

Status TGPPen::SetBrush(TGPBrush* brush) { return SetStatus(GdipSetPenBrushFill(nativePen, NativeOf(brush))); }

// PenTypeUnknown survives a failed query, and GetBrush then takes its default branch.
int TGPPen::GetPenType() {
  PenType type = PenTypeUnknown;
  SetStatus(GdipGetPenFillType(nativePen, &type));
  return type;
}

// The pen's fill type picks the wrapper class, then the handle is put into the empty wrapper. The
// caller owns the result, which is null for an unknown type.
TGPBrush* TGPPen::GetBrush() {
  const int type = GetPenType();
  TGPBrush* brush = nullptr;
  switch (type) {
    case PenTypeSolidColor: brush = new TGPSolidBrush(); break;
    case PenTypeHatchFill: brush = new TGPHatchBrush(); break;
    case PenTypeTextureFill: brush = new TGPTextureBrush(); break;
    // Path gradients get the plain base class, so a caller can't cast this result to
    // TGPPathGradientBrush.
    case PenTypePathGradient: brush = new TGPBrush(); break;
    case PenTypeLinearGradient: brush = new TGPLinearGradientBrush(); break;
    default: return nullptr;
  }
  GpBrush* native = nullptr;
  // Overwrites the status left by the wrapper's constructor with that of the real query. SetStatus
  // also records a failure on the pen, so both objects show it.
  brush->lastResult = SetStatus(GdipGetPenBrushFill(nativePen, &native));
  brush->nativeBrush = native;
  return brush;
}
