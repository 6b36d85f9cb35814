// The graphics wrapper: state, transforms, clipping, drawing and text.
#include <cmath>

#include "graphics/VadGDIP.h"

namespace {

// Forwards state, clipping, drawing and text calls to the GDI+ flat functions through one native
// graphics handle. The NativeOf overloads unwrap the pens, brushes, paths and other objects,
// turning a null wrapper into a null handle and leaving GDI+ to judge it. SetStatus hands a call's
// result back to the caller and also remembers a failure, which GetLastStatus later reports and
// clears. Overloads taking points or rectangles mostly unpack them and call a sibling, so the
// native call and its status handling sit in one place.
GpPen* NativeOf(TGPPen* p) { return p != nullptr ? p->nativePen : nullptr; }
GpBrush* NativeOf(TGPBrush* b) { return b != nullptr ? b->nativeBrush : nullptr; }
GpPath* NativeOf(TGPGraphicsPath* p) { return p != nullptr ? p->nativePath : nullptr; }
GpRegion* NativeOf(TGPRegion* r) { return r != nullptr ? r->nativeRegion : nullptr; }
GpMatrix* NativeOf(TGPMatrix* m) { return m != nullptr ? m->nativeMatrix : nullptr; }
GpImage* NativeOf(TGPImage* i) { return i != nullptr ? i->nativeImage : nullptr; }
GpFont* NativeOf(TGPFont* f) { return f != nullptr ? f->nativeFont : nullptr; }
GpStringFormat* NativeOf(TGPStringFormat* f) { return f != nullptr ? f->nativeFormat : nullptr; }
GpImageAttributes* NativeOf(TGPImageAttributes* a) { return a != nullptr ? a->nativeImageAttr : nullptr; }

// Rounds to the nearest integer, halves to even.
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// The creation result goes straight into lastResult, since a constructor can't return it; ask
// GetLastStatus before drawing.
TGPGraphics::TGPGraphics(HDC hdc) { lastResult = GdipCreateFromHDC(hdc, &nativeGraphics); }

TGPGraphics::TGPGraphics(TGPImage* image) {
  // A null image makes no native call, so the handle and lastResult keep their initial values.
  if (image != nullptr) lastResult = GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics);
}

// Frees the graphics object only; the device context or image it draws on still belongs to the
// caller.
TGPGraphics::~TGPGraphics() { GdipDeleteGraphics(nativeGraphics); }

// The caller owns the new object and must delete it. The pointer is not null even when GDI+
// refused the image, so success has to be read from GetLastStatus.
TGPGraphics* TGPGraphics::FromImage(TGPImage* image) { return new TGPGraphics(image); }

Status TGPGraphics::SetStatus(Status status) {
  // Only failures are stored, so a later success doesn't hide an earlier error. If DrawLine fails
  // and DrawPath then succeeds, GetLastStatus still gives the DrawLine failure; a second failure
  // would replace it.
  if (status != Ok) lastResult = status;
  return status;
}

void TGPGraphics::Flush(FlushIntention intention) { GdipFlush(nativeGraphics, intention); }

Status TGPGraphics::Clear(ARGB color) { return SetStatus(GdipGraphicsClear(nativeGraphics, color)); }

// Pair each successful call with ReleaseHDC before using this object again: GDI+ reports it as
// busy while the device context is lent out.
HDC TGPGraphics::GetHDC() {
  // Starts as null so the caller gets a defined value when GdipGetDC fails.
  HDC hdc = nullptr;
  SetStatus(GdipGetDC(nativeGraphics, &hdc));
  return hdc;
}

void TGPGraphics::ReleaseHDC(HDC hdc) { SetStatus(GdipReleaseDC(nativeGraphics, hdc)); }

Status TGPGraphics::SetSmoothingMode(int smoothingMode) {
  // The int is cast without a range check here, so GDI+ decides whether the mode is valid.
  return SetStatus(GdipSetSmoothingMode(nativeGraphics, static_cast<SmoothingMode>(smoothingMode)));
}

int TGPGraphics::GetSmoothingMode() {
  // The preset default is what a failed query returns; the failure itself shows only in
  // GetLastStatus. The other two getters of this kind work the same way.
  SmoothingMode mode = SmoothingModeDefault;
  SetStatus(GdipGetSmoothingMode(nativeGraphics, &mode));
  return mode;
}

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint newMode) {
  return SetStatus(GdipSetTextRenderingHint(nativeGraphics, newMode));
}

TextRenderingHint TGPGraphics::GetTextRenderingHint() {
  TextRenderingHint hint = TextRenderingHintSystemDefault;
  SetStatus(GdipGetTextRenderingHint(nativeGraphics, &hint));
  return hint;
}

Status TGPGraphics::SetCompositingQuality(int compositingQuality) {
  return SetStatus(GdipSetCompositingQuality(nativeGraphics, static_cast<CompositingQuality>(compositingQuality)));
}

int TGPGraphics::GetCompositingQuality() {
  CompositingQuality quality = CompositingQualityDefault;
  SetStatus(GdipGetCompositingQuality(nativeGraphics, &quality));
  return quality;
}

// Replaces the whole world transform, unlike the multiply, translate, scale and rotate calls,
// which combine with the current one.
Status TGPGraphics::SetTransform(TGPMatrix* matrix) {
  return SetStatus(GdipSetWorldTransform(nativeGraphics, NativeOf(matrix)));
}

Status TGPGraphics::ResetTransform() { return SetStatus(GdipResetWorldTransform(nativeGraphics)); }

Status TGPGraphics::MultiplyTransform(TGPMatrix* matrix, MatrixOrder order) {
  return SetStatus(GdipMultiplyWorldTransform(nativeGraphics, NativeOf(matrix), order));
}

// The order decides which step a point meets first. With a scale of 2 in place, translating by 10
// sends x = 0 to 20 when prepended and to 10 when appended.
Status TGPGraphics::TranslateTransform(float dx, float dy, MatrixOrder order) {
  return SetStatus(GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
}

Status TGPGraphics::ScaleTransform(float sx, float sy, MatrixOrder order) {
  return SetStatus(GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
}

// The angle is in degrees, and positive values turn clockwise on a y-down surface.
Status TGPGraphics::RotateTransform(float angle, MatrixOrder order) {
  return SetStatus(GdipRotateWorldTransform(nativeGraphics, angle, order));
}

// combineMode sets how the region meets the clip already there: replace discards the old clip,
// intersect keeps the common part.
Status TGPGraphics::SetClip(TGPRegion* region, CombineMode combineMode) {
  return SetStatus(GdipSetClipRegion(nativeGraphics, NativeOf(region), combineMode));
}

Status TGPGraphics::SetClip(TGPGraphicsPath* path, CombineMode combineMode) {
  return SetStatus(GdipSetClipPath(nativeGraphics, NativeOf(path), combineMode));
}

// Cuts the rectangle out of the current clip, so successive calls add up until the clip is
// replaced or reset.
Status TGPGraphics::ExcludeClip(const TGPRectF& rect) {
  return SetStatus(GdipSetClipRect(nativeGraphics, rect.X, rect.Y, rect.Width, rect.Height, CombineModeExclude));
}

Status TGPGraphics::ExcludeClip(TGPRegion* region) {
  return SetStatus(GdipSetClipRegion(nativeGraphics, NativeOf(region), CombineModeExclude));
}

// Makes the clip infinite again, dropping exclusions too; it doesn't restore a clip that was set
// earlier.
Status TGPGraphics::ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }

// Reading clears the stored failure, so a second call in a row returns Ok. The value is copied
// before the reset for that reason.
Status TGPGraphics::GetLastStatus() {
  const Status status = lastResult;
  lastResult = Ok;
  return status;
}

Status TGPGraphics::DrawLine(TGPPen* pen, float x1, float y1, float x2, float y2) {
  return SetStatus(GdipDrawLine(nativeGraphics, NativeOf(pen), x1, y1, x2, y2));
}

Status TGPGraphics::DrawRectangle(TGPPen* pen, float x, float y, float width, float height) {
  return SetStatus(GdipDrawRectangle(nativeGraphics, NativeOf(pen), x, y, width, height));
}

Status TGPGraphics::DrawRectangle(TGPPen* pen, const TGPRectF& rect) {
  return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status TGPGraphics::DrawEllipse(TGPPen* pen, float x, float y, float width, float height) {
  return SetStatus(GdipDrawEllipse(nativeGraphics, NativeOf(pen), x, y, width, height));
}

Status TGPGraphics::DrawEllipse(TGPPen* pen, const TGPRectF& rect) {
  return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

// Integer arguments select this overload, which goes to the integer GDI+ entry point instead of
// the float one.
Status TGPGraphics::DrawEllipse(TGPPen* pen, int x, int y, int width, int height) {
  return SetStatus(GdipDrawEllipseI(nativeGraphics, NativeOf(pen), x, y, width, height));
}

Status TGPGraphics::DrawEllipse(TGPPen* pen, const TGPRect& rect) {
  return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

// Angles are in degrees, clockwise from the x axis: start 0 and sweep 90 run from the rightmost
// point of the ellipse to its lowest.
Status TGPGraphics::DrawArc(TGPPen* pen, float x, float y, float width, float height, float startAngle,
                            float sweepAngle) {
  return SetStatus(GdipDrawArc(nativeGraphics, NativeOf(pen), x, y, width, height, startAngle, sweepAngle));
}

Status TGPGraphics::DrawArc(TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle) {
  return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

// The curve runs from the first point to the fourth; the second and third only pull it and usually
// don't lie on it.
Status TGPGraphics::DrawBezier(TGPPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                               float y4) {
  return SetStatus(GdipDrawBezier(nativeGraphics, NativeOf(pen), x1, y1, x2, y2, x3, y3, x4, y4));
}

Status TGPGraphics::DrawBezier(TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                               const TGPPointF& pt4) {
  return DrawBezier(pen, pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y);
}

// Each curve after the first reuses the previous end point, so the count must be one more than a
// multiple of three: 4 points give one curve, 7 give two.
Status TGPGraphics::DrawBeziers(TGPPen* pen, PGPPointF points, int count) {
  return SetStatus(GdipDrawBeziers(nativeGraphics, NativeOf(pen), points, count));
}

Status TGPGraphics::DrawPath(TGPPen* pen, TGPGraphicsPath* path) {
  return SetStatus(GdipDrawPath(nativeGraphics, NativeOf(pen), NativeOf(path)));
}

Status TGPGraphics::FillRectangle(TGPBrush* brush, float x, float y, float width, float height) {
  return SetStatus(GdipFillRectangle(nativeGraphics, NativeOf(brush), x, y, width, height));
}

Status TGPGraphics::FillRectangle(TGPBrush* brush, const TGPRectF& rect) {
  return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status TGPGraphics::FillEllipse(TGPBrush* brush, float x, float y, float width, float height) {
  return SetStatus(GdipFillEllipse(nativeGraphics, NativeOf(brush), x, y, width, height));
}

Status TGPGraphics::FillEllipse(TGPBrush* brush, const TGPRectF& rect) {
  return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status TGPGraphics::FillEllipse(TGPBrush* brush, int x, int y, int width, int height) {
  return SetStatus(GdipFillEllipseI(nativeGraphics, NativeOf(brush), x, y, width, height));
}

Status TGPGraphics::FillEllipse(TGPBrush* brush, const TGPRect& rect) {
  return FillEllipse(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

// GDI+ closes the polygon itself, so the first point need not be repeated. The mode matters where
// edges cross: a five-pointed star drawn in one stroke has an empty centre with alternate and a
// filled one with winding.
Status TGPGraphics::FillPolygon(TGPBrush* brush, PGPPointF points, int count, FillMode fillMode) {
  return SetStatus(GdipFillPolygon(nativeGraphics, NativeOf(brush), points, count, fillMode));
}

Status TGPGraphics::FillPolygon(TGPBrush* brush, PGPPoint points, int count, FillMode fillMode) {
  return SetStatus(GdipFillPolygonI(nativeGraphics, NativeOf(brush), points, count, fillMode));
}

// Open figures are filled as if a straight line joined their ends; the path itself isn't changed.
Status TGPGraphics::FillPath(TGPBrush* brush, TGPGraphicsPath* path) {
  return SetStatus(GdipFillPath(nativeGraphics, NativeOf(brush), NativeOf(path)));
}

// With no size given, GDI+ uses the image's physical size, so resolution counts: 200 pixels at 192
// dpi cover 100 pixels on a 96 dpi surface. Pass a width and height when the size must be fixed.
Status TGPGraphics::DrawImage(TGPImage* image, int x, int y) {
  return SetStatus(GdipDrawImageI(nativeGraphics, NativeOf(image), x, y));
}

Status TGPGraphics::DrawImage(TGPImage* image, float x, float y, float width, float height) {
  return SetStatus(GdipDrawImageRect(nativeGraphics, NativeOf(image), x, y, width, height));
}

Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& rect) {
  return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
}

// Stretches the source part, measured in srcUnit, over destRect: a source 16 pixels wide drawn
// into a width of 32 is doubled. Null attributes mean no colour adjustment, and the callback lets
// the caller stop a long draw.
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& destRect, float srcx, float srcy, float srcwidth,
                              float srcheight, Unit_ srcUnit, TGPImageAttributes* imageAttributes,
                              DrawImageAbort callback, void* callbackData) {
  return SetStatus(GdipDrawImageRectRect(nativeGraphics, NativeOf(image), destRect.X, destRect.Y, destRect.Width,
                                         destRect.Height, srcx, srcy, srcwidth, srcheight, srcUnit,
                                         NativeOf(imageAttributes), callback, callbackData));
}

Status TGPGraphics::DrawImageRect(TGPImage* image, int x, int y, int w, int h) {
  return SetStatus(GdipDrawImageRect(nativeGraphics, NativeOf(image), float(x), float(y), float(w), float(h)));
}

Status TGPGraphics::DrawImageRect(TGPImage* image, const TGPRectF& rect) {
  // Position and size are rounded separately, halves to even: 2.5 becomes 2 and 3.5 becomes 4. The
  // right edge can therefore differ from a rounded sum: X 0.6 and width 10.6 give 1 and 11, ending
  // at 12, though 11.2 alone would round to 11.
  return DrawImageRect(image, RoundEven(rect.X), RoundEven(rect.Y), RoundEven(rect.Width), RoundEven(rect.Height));
}

// The length argument is unnamed and has no effect: the whole string is drawn.
Status TGPGraphics::DrawString(const String& string_, int, TGPFont* font, const TGPRectF& layoutRect,
                               TGPStringFormat* stringFormat, TGPBrush* brush) {
  const std::u16string buffer = string_ + u'\0';  // a zero-terminated copy
  // The count leaves out the added terminator: for "abc" the buffer holds 4 characters and 3 are
  // drawn.
  return SetStatus(GdipDrawString(nativeGraphics, buffer.c_str(), static_cast<INT>(string_.size()), NativeOf(font),
                                  &layoutRect, NativeOf(stringFormat), NativeOf(brush)));
}

Status TGPGraphics::DrawString(const String& string_, int length, TGPFont* font, const TGPPointF& origin,
                               TGPStringFormat* stringFormat, TGPBrush* brush) {
  // A layout rectangle of zero size sets no limit, so the text neither wraps nor is cut off; the
  // origin is the point it is aligned to.
  return DrawString(string_, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, stringFormat, brush);
}

Status TGPGraphics::DrawString(const String& string_, int length, TGPFont* font, const TGPPointF& origin,
                               TGPBrush* brush) {
  // A null format makes GDI+ use its default text layout.
  return DrawString(string_, length, font, origin, nullptr, brush);
}

// Unlike DrawString, this honours the length, capped at the size of the text, so a prefix can be
// measured. The result goes to boundingBox; the two counters are handed to GDI+ as they come.
Status TGPGraphics::MeasureString(const String& string_, int length, TGPFont* font, const TGPRectF& layoutRect,
                                  TGPStringFormat* stringFormat, TGPRectF& boundingBox, int* codepointsFitted,
                                  int* linesFilled) {
  return SetStatus(GdipMeasureString(nativeGraphics, string_.c_str(), ClampTextLength(string_, length), NativeOf(font),
                                     &layoutRect, NativeOf(stringFormat), &boundingBox, codepointsFitted, linesFilled));
}

Status TGPGraphics::MeasureString(const String& string_, int length, TGPFont* font, const TGPPointF& origin,
                                  TGPStringFormat* stringFormat, TGPRectF& boundingBox) {
  // With no width to wrap at, only line breaks in the text start new lines, and the box is placed
  // relative to the origin.
  return MeasureString(string_, length, font, TGPRectF{origin.X, origin.Y, 0, 0}, stringFormat, boundingBox);
}

// Measures within layoutRect using the default format, so it matches text drawn with a null
// format.
Status TGPGraphics::MeasureString(const String& string_, int length, TGPFont* font, const TGPRectF& layoutRect,
                                  TGPRectF& boundingBox) {
  return MeasureString(string_, length, font, layoutRect, nullptr, boundingBox);
}
