// Matrices: row vectors times a 3x2 matrix; prepend applies the new
// operation first, append applies it last.
#include <cmath>
#include <type_traits>

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GdiplusInternal.h"

namespace {

// Combine treats anything other than prepend as append, so entry points must reject stray values
// with this check first.
bool ValidOrder(MatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

// With row vectors the left factor acts first. For a target that scales by 2 and a translation by
// 10, x = 1 becomes (1 + 10) * 2 = 22 when prepended and 1 * 2 + 10 = 12 when appended.
void Combine(QTransform& target, const QTransform& operation, MatrixOrder order) {
  target = order == MatrixOrderPrepend ? operation * target : target * operation;
}

// The caller owns the new matrix and releases it with GdipDeleteMatrix. Nothing is allocated when
// the result pointer is null.
Status NewMatrix(const QTransform& m, GpMatrix** matrix) {
  if (matrix == nullptr) return InvalidParameter;
  *matrix = new GpMatrix{m};
  return Ok;
}

// The matrix mapping rect onto the parallelogram of its first three corners.
std::optional<QTransform> RectToParallelogram(const QRectF& rect, const QPointF dst[3]) {
  // A zero side would be divided by below. Negative sizes pass and give a mirrored mapping.
  if (rect.width() == 0 || rect.height() == 0) return std::nullopt;
  const qreal m11 = (dst[1].x() - dst[0].x()) / rect.width();
  const qreal m12 = (dst[1].y() - dst[0].y()) / rect.width();
  const qreal m21 = (dst[2].x() - dst[0].x()) / rect.height();
  const qreal m22 = (dst[2].y() - dst[0].y()) / rect.height();
  // The offset makes the rectangle's own corner land on dst[0]. For a rectangle at (10, 20) sized
  // 100 by 50 and corners (0, 0), (200, 0), (0, 50), m11 is 2 and m22 is 1, so both dx and dy are
  // -20.
  const qreal dx = dst[0].x() - m11 * rect.x() - m21 * rect.y();
  const qreal dy = dst[0].y() - m12 * rect.x() - m22 * rect.y();
  return QTransform(m11, m12, m21, m22, dx, dy);
}

// Shared by the four point and vector entry points, and overwrites the array in place. A count of
// zero is an error, not an empty success.
template <class P>
Status TransformEach(GpMatrix* matrix, P* points, INT count, bool vectors) {
  if (matrix == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  const QTransform& m = matrix->m;
  for (INT i = 0; i < count; ++i) {
    const qreal x = points[i].X;
    const qreal y = points[i].Y;
    qreal nx = m.m11() * x + m.m21() * y;
    qreal ny = m.m12() * x + m.m22() * y;
    // Vectors are directions, so they take the scale, rotation and shear but not the translation.
    if (!vectors) {
      nx += m.dx();
      ny += m.dy();
    }
    // Chosen at compile time because the two point types hold different number types. Integer
    // results round halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if constexpr (std::is_same_v<P, GpPoint>) {
      points[i] = {static_cast<INT>(std::lround(nx)), static_cast<INT>(std::lround(ny))};
    } else {
      points[i] = {static_cast<REAL>(nx), static_cast<REAL>(ny)};
    }
  }
  return Ok;
}

}  // namespace

Status GdipCreateMatrix(GpMatrix** matrix) { return NewMatrix(QTransform(), matrix); }

Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  return NewMatrix(QTransform(m11, m12, m21, m22, dx, dy), matrix);
}

// dstplg must hold three points, for the top left, top right and bottom left corners; the fourth
// corner follows from them.
Status GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix) {
  if (rect == nullptr || dstplg == nullptr || matrix == nullptr) return InvalidParameter;
  const QPointF dst[3] = {{dstplg[0].X, dstplg[0].Y}, {dstplg[1].X, dstplg[1].Y}, {dstplg[2].X, dstplg[2].Y}};
  const auto m = RectToParallelogram(QRectF(rect->X, rect->Y, rect->Width, rect->Height), dst);
  // A rectangle without area gives InvalidParameter and leaves the caller's pointer unchanged.
  return m ? NewMatrix(*m, matrix) : InvalidParameter;
}

// The result pointer is checked by GdipCreateMatrix3. Coordinates pass through float, which is
// exact for integers up to 16,777,216 in size.
Status GdipCreateMatrix3I(const GpRect* rect, const GpPoint* dstplg, GpMatrix** matrix) {
  if (rect == nullptr || dstplg == nullptr) return InvalidParameter;
  const GpRectF r = {REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  const GpPointF p[3] = {{REAL(dstplg[0].X), REAL(dstplg[0].Y)},
                         {REAL(dstplg[1].X), REAL(dstplg[1].Y)},
                         {REAL(dstplg[2].X), REAL(dstplg[2].Y)}};
  return GdipCreateMatrix3(&r, p, matrix);
}

Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone) {
  if (matrix == nullptr) return InvalidParameter;
  return NewMatrix(matrix->m, clone);
}

Status GdipDeleteMatrix(GpMatrix* matrix) {
  if (matrix == nullptr) return InvalidParameter;
  delete matrix;
  return Ok;
}

Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  if (matrix == nullptr) return InvalidParameter;
  matrix->m = QTransform(m11, m12, m21, m22, dx, dy);
  return Ok;
}

Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements) {
  if (matrix == nullptr || elements == nullptr) return InvalidParameter;
  const QTransform& m = matrix->m;
  // The same order as the parameters of GdipCreateMatrix2, so the values can be passed back to it.
  // The caller's array needs room for six, and each value is narrowed to float.
  const qreal values[6] = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
  for (int i = 0; i < 6; ++i) elements[i] = static_cast<REAL>(values[i]);
  return Ok;
}

Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order) {
  if (matrix == nullptr || other == nullptr || !ValidOrder(order)) return InvalidParameter;
  // The product is complete before it is assigned, so passing the same matrix twice squares it.
  Combine(matrix->m, other->m, order);
  return Ok;
}

Status GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, MatrixOrder order) {
  if (matrix == nullptr || !ValidOrder(order)) return InvalidParameter;
  // When prepended, the offset passes through the existing matrix: under a scale of 2, an offset
  // of 10 moves points by 20.
  Combine(matrix->m, QTransform::fromTranslate(offsetX, offsetY), order);
  return Ok;
}

Status GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, MatrixOrder order) {
  if (matrix == nullptr || !ValidOrder(order)) return InvalidParameter;
  // A zero factor is accepted here, but the resulting matrix can no longer be inverted.
  Combine(matrix->m, QTransform::fromScale(scaleX, scaleY), order);
  return Ok;
}

// Positive angles turn clockwise on the y-down device.
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order) {
  if (matrix == nullptr || !ValidOrder(order)) return InvalidParameter;
  const double radians = angle * M_PI / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // At 90 degrees c is about 0 and s is 1, so the point (1, 0) goes to (0, 1), which is downwards
  // on the device.
  Combine(matrix->m, QTransform(c, s, -s, c, 0, 0), order);
  return Ok;
}

Status GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, MatrixOrder order) {
  if (matrix == nullptr || !ValidOrder(order)) return InvalidParameter;
  // The arguments swap places because shearX scales y into x. With shearX 0.5 and shearY 0, (0,
  // 10) goes to (5, 10).
  Combine(matrix->m, QTransform(1, shearY, shearX, 1, 0, 0), order);
  return Ok;
}

Status GdipInvertMatrix(GpMatrix* matrix) {
  if (matrix == nullptr) return InvalidParameter;
  bool invertible = false;
  const QTransform inverse = matrix->m.inverted(&invertible);
  // Qt returns the identity for a singular matrix, so without this test the caller's matrix would
  // be silently replaced by it.
  if (!invertible) return InvalidParameter;
  matrix->m = inverse;
  return Ok;
}

Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count) {
  return TransformEach(matrix, points, count, false);
}

Status GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, INT count) {
  return TransformEach(matrix, points, count, false);
}

// Passing true leaves out the translation: under a pure translation the vector (3, 4) stays (3,
// 4).
Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count) {
  return TransformEach(matrix, points, count, true);
}

Status GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, INT count) {
  return TransformEach(matrix, points, count, true);
}

// A singular matrix is not an error here: the status is Ok and the answer is 0.
Status GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result) {
  if (matrix == nullptr || result == nullptr) return InvalidParameter;
  *result = matrix->m.isInvertible() ? 1 : 0;
  return Ok;
}

Status GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result) {
  if (matrix == nullptr || result == nullptr) return InvalidParameter;
  *result = matrix->m.isIdentity() ? 1 : 0;
  return Ok;
}

// Elements are compared exactly, so two matrices that differ only by rounding, such as a computed
// rotation and one typed in by hand, count as different.
Status GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* other, BOOL* result) {
  if (matrix == nullptr || other == nullptr || result == nullptr) return InvalidParameter;
  *result = matrix->m == other->m ? 1 : 0;
  return Ok;
}
