// Paths, regions, font families, fonts and string formats.
#include "graphics/VadGDIP.h"

namespace {

// Null wrappers become null handles, which lets callers omit a font collection, string format,
// matrix or pen that the flat API treats as optional.
GpFontCollection* NativeOf(TGPFontCollection* c) { return c != nullptr ? c->nativeFontCollection : nullptr; }
GpFontFamily* NativeOf(TGPFontFamily* f) { return f != nullptr ? f->nativeFamily : nullptr; }
GpStringFormat* NativeOf(TGPStringFormat* f) { return f != nullptr ? f->nativeFormat : nullptr; }
GpMatrix* NativeOf(TGPMatrix* m) { return m != nullptr ? m->nativeMatrix : nullptr; }
GpPen* NativeOf(TGPPen* p) { return p != nullptr ? p->nativePen : nullptr; }
GpPath* NativeOf(TGPGraphicsPath* p) { return p != nullptr ? p->nativePath : nullptr; }

}  // namespace

// Paths.

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) { lastResult = GdipCreatePath(fillMode, &nativePath); }

// The arrays run in parallel: types[i] says whether points[i] starts a figure, ends a line or
// belongs to a Bezier curve, and may carry a close flag. Both need count entries.
TGPGraphicsPath::TGPGraphicsPath(PGPPointF points, PByte types, int count, FillMode fillMode) {
  lastResult = GdipCreatePath2(points, types, count, fillMode, &nativePath);
}

// Takes over an existing handle, which the destructor deletes; no flat call is made here, so there
// is no status to store.
TGPGraphicsPath::TGPGraphicsPath(GpPath* nativePath_) : nativePath(nativePath_) {}

TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(nativePath); }

// Only errors are remembered, so a path can be built from many Add calls and its lastResult
// examined afterwards.
Status TGPGraphicsPath::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

// While a figure is open, GDI+ joins its last point to the start of the new line. Adding
// (0,0)-(10,0) and then (10,5)-(0,5) therefore also draws the edge from (10,0) to (10,5).
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
  return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
}

Status TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2) {
  return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y);
}

// Points form one connected run, so count points give count - 1 segments: 4 points make 3 lines,
// with no closing edge.
Status TGPGraphicsPath::AddLines(PGPPoint points, int count) {
  return SetStatus(GdipAddPathLine2I(nativePath, points, count));
}

// Adds a complete closed figure, so nothing added later connects to it.
Status TGPGraphicsPath::AddRectangle(const TGPRectF& rect) {
  return SetStatus(GdipAddPathRectangle(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
}

Status TGPGraphicsPath::AddRectangle(const TGPRect& rect) {
  return SetStatus(GdipAddPathRectangleI(nativePath, rect.X, rect.Y, rect.Width, rect.Height));
}

// The box bounds the full ellipse of which the arc is a part. Angles are in degrees, clockwise
// from the x axis, and the sweep is relative to startAngle: 90 and 45 end at 135. The arc stays
// open and joins its neighbours like a line.
Status TGPGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  return SetStatus(GdipAddPathArc(nativePath, x, y, width, height, startAngle, sweepAngle));
}

Status TGPGraphicsPath::AddArc(const TGPRectF& rect, float startAngle, float sweepAngle) {
  return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

// Same geometry as AddArc, but two radii close the figure through the centre of the ellipse.
Status TGPGraphicsPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  return SetStatus(GdipAddPathPie(nativePath, x, y, width, height, startAngle, sweepAngle));
}

Status TGPGraphicsPath::AddPie(const TGPRectF& rect, float startAngle, float sweepAngle) {
  return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status TGPGraphicsPath::AddEllipse(float x, float y, float width, float height) {
  return SetStatus(GdipAddPathEllipse(nativePath, x, y, width, height));
}

Status TGPGraphicsPath::AddEllipse(const TGPRectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }

// Closes the shape itself, so the first point need not be repeated at the end.
Status TGPGraphicsPath::AddPolygon(PGPPointF points, int count) {
  return SetStatus(GdipAddPathPolygon(nativePath, points, count));
}

Status TGPGraphicsPath::AddPolygon(PGPPoint points, int count) {
  return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
}

// The spline passes through every point. With no tension argument GDI+ uses its default of 0.5.
Status TGPGraphicsPath::AddCurve(PGPPointF points, int count) {
  return SetStatus(GdipAddPathCurve(nativePath, points, count));
}

Status TGPGraphicsPath::AddCurve(PGPPoint points, int count) {
  return SetStatus(GdipAddPathCurveI(nativePath, points, count));
}

// Tension 0 gives straight segments between the points, and larger values bend the curve more.
Status TGPGraphicsPath::AddCurve(PGPPoint points, int count, float tension) {
  return SetStatus(GdipAddPathCurve2I(nativePath, points, count, tension));
}

// The curve runs from the first point to the fourth; the middle two are control points that pull
// it without usually lying on it.
Status TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}

Status TGPGraphicsPath::AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                                  const TGPPointF& pt4) {
  return AddBezier(pt1.X, pt1.Y, pt2.X, pt2.Y, pt3.X, pt3.Y, pt4.X, pt4.Y);
}

// There is no integer flat call here, so coordinates go through float, which is exact for whole
// numbers up to 16777216; 16777217 would become 16777216.
Status TGPGraphicsPath::AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4) {
  return AddBezier(float(pt1.X), float(pt1.Y), float(pt2.X), float(pt2.Y), float(pt3.X), float(pt3.Y), float(pt4.X),
                   float(pt4.Y));
}

// Glyph outlines become part of the path, so the text can be filled, stroked or turned into a
// region. ClampTextLength receives the string together with the requested length, and its result,
// not the raw length, is what GDI+ gets.
Status TGPGraphicsPath::AddString(const String& string_, int length, TGPFontFamily* family, int style, float emSize,
                                  const TGPRectF& layoutRect, TGPStringFormat* format) {
  return SetStatus(GdipAddPathString(nativePath, string_.c_str(), ClampTextLength(string_, length), NativeOf(family),
                                     style, emSize, &layoutRect, NativeOf(format)));
}

// A layout rectangle of zero width and height tells GDI+ not to wrap or clip, leaving the origin
// as the anchor that alignment works from.
Status TGPGraphicsPath::AddString(const String& string_, int length, TGPFontFamily* family, int style, float emSize,
                                  const TGPPointF& origin, TGPStringFormat* format) {
  return AddString(string_, length, family, style, emSize, TGPRectF{origin.X, origin.Y, 0, 0}, format);
}

// Draws the edge back to the start of the current figure and ends it, so the next line or arc
// begins a new figure rather than joining on.
Status TGPGraphicsPath::CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }

Status TGPGraphicsPath::Reset() { return SetStatus(GdipResetPath(nativePath)); }

int TGPGraphicsPath::GetPointCount() {
  INT count = 0;
  SetStatus(GdipGetPointCount(nativePath, &count));
  return count;
}

// Call GetPointCount first and size the array from it. GetPathTypes needs the same count, and its
// entries match these points index by index.
Status TGPGraphicsPath::GetPathPoints(TGPPointF* points, int count) {
  return SetStatus(GdipGetPathPoints(nativePath, points, count));
}

Status TGPGraphicsPath::GetPathTypes(BYTE* types, int count) {
  return SetStatus(GdipGetPathTypes(nativePath, types, count));
}

// Both matrix and pen may be null. A matrix gives the bounds of the transformed path, and a pen
// enlarges them to leave room for the stroke.
Status TGPGraphicsPath::GetBounds(TGPRectF& bounds, TGPMatrix* matrix, TGPPen* pen) {
  return SetStatus(GdipGetPathWorldBounds(nativePath, &bounds, NativeOf(matrix), NativeOf(pen)));
}

// Regions.

TGPRegion::TGPRegion(const TGPRectF& rect) { lastResult = GdipCreateRegionRect(&rect, &nativeRegion); }

TGPRegion::TGPRegion(TGPGraphicsPath* path) { lastResult = GdipCreateRegionPath(NativeOf(path), &nativeRegion); }

TGPRegion::~TGPRegion() { GdipDeleteRegion(nativeRegion); }

Status TGPRegion::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

// Removes the path's interior from this region in place; the path itself is unchanged.
Status TGPRegion::Exclude(TGPGraphicsPath* path) {
  return SetStatus(GdipCombineRegionPath(nativeRegion, NativeOf(path), CombineModeExclude));
}

// The merged area is stored in this region, and the argument keeps its own shape.
Status TGPRegion::Union(TGPRegion* region) {
  return SetStatus(
      GdipCombineRegionRegion(nativeRegion, region != nullptr ? region->nativeRegion : nullptr, CombineModeUnion));
}

// Font families and fonts.

TGPFontFamily::TGPFontFamily(const String& name, TGPFontCollection* fontCollection) {
  lastResult = GdipCreateFontFamilyFromName(name.c_str(), NativeOf(fontCollection), &nativeFamily);
}

TGPFontFamily::TGPFontFamily(GpFontFamily* nativeOrig, Status status) : nativeFamily(nativeOrig) {
  lastResult = status;
}

TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(nativeFamily); }

namespace {

// Wraps the result of a flat getter whatever its status, so the functions below return an object
// even if the family is unavailable; lastResult tells.
TGPFontFamily* CachedFamily(Status (*create)(GpFontFamily**)) {
  GpFontFamily* native = nullptr;
  const Status status = create(&native);
  return new TGPFontFamily(native, status);
}

}  // namespace

// The static is initialised on the first call and then shared, so callers must not delete the
// result. GDI+ has to be running before that first call, because whatever it returns is kept for
// the life of the program. The serif and monospace versions work the same way.
TGPFontFamily* TGPFontFamily::GenericSansSerif() {
  static TGPFontFamily* family = CachedFamily(&GdipGetGenericFontFamilySansSerif);
  return family;
}

TGPFontFamily* TGPFontFamily::GenericSerif() {
  static TGPFontFamily* family = CachedFamily(&GdipGetGenericFontFamilySerif);
  return family;
}

TGPFontFamily* TGPFontFamily::GenericMonospace() {
  static TGPFontFamily* family = CachedFamily(&GdipGetGenericFontFamilyMonospace);
  return family;
}

TGPFont::TGPFont(TGPFontFamily* family, float emSize, int style, Unit_ unit_) {
  lastResult = GdipCreateFont(NativeOf(family), emSize, style, unit_, &nativeFont);
}

// Tries the named family first. If the family isn't found, or can't supply the requested style,
// the font is built from the generic sans serif at the same size, style and unit. A successful
// fallback leaves Ok in lastResult, so the status doesn't reveal that another face was
// substituted.
TGPFont::TGPFont(const String& familyName, float emSize, int style, Unit_ unit_, TGPFontCollection* fontCollection) {
  GpFontFamily* family = nullptr;
  lastResult = GdipCreateFontFamilyFromName(familyName.c_str(), NativeOf(fontCollection), &family);
  if (lastResult == Ok) lastResult = GdipCreateFont(family, emSize, style, unit_, &nativeFont);
  if (lastResult != Ok) {
    lastResult = GdipCreateFont(NativeOf(TGPFontFamily::GenericSansSerif()), emSize, style, unit_, &nativeFont);
  }
  // The family was needed only to create the font and is local to this constructor, so it is
  // released on both the normal and the fallback route.
  GdipDeleteFontFamily(family);
}

TGPFont::TGPFont(GpFont* font, Status status) : nativeFont(font) { lastResult = status; }

TGPFont::~TGPFont() { GdipDeleteFont(nativeFont); }

// String formats.

TGPStringFormat::TGPStringFormat(int formatFlags, LANGID language) {
  lastError = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
}

// Clones the native format, so changes to the new object don't reach the one passed in.
TGPStringFormat::TGPStringFormat(TGPStringFormat* format) {
  lastError = GdipCloneStringFormat(NativeOf(format), &nativeFormat);
}

TGPStringFormat::TGPStringFormat(GpStringFormat* clonedStringFormat, Status status) : nativeFormat(clonedStringFormat) {
  lastError = status;
}

TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(nativeFormat); }

// The same failures-only rule as in the other wrappers, but the field here is lastError.
Status TGPStringFormat::SetStatus(Status status) {
  if (status != Ok) lastError = status;
  return status;
}

// Alignment follows the reading direction: near is the left edge for left-to-right text and the
// right edge for right-to-left text.
Status TGPStringFormat::SetAlignment(StringAlignment align) {
  return SetStatus(GdipSetStringFormatAlign(nativeFormat, align));
}

StringAlignment TGPStringFormat::GetAlignment() {
  StringAlignment align = StringAlignmentNear;
  SetStatus(GdipGetStringFormatAlign(nativeFormat, &align));
  return align;
}

// Works across the lines, so for horizontal text near means the top of the layout rectangle and
// far the bottom.
Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
  return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
}

StringAlignment TGPStringFormat::GetLineAlignment() {
  StringAlignment align = StringAlignmentNear;
  SetStatus(GdipGetStringFormatLineAlign(nativeFormat, &align));
  return align;
}

Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
  return SetStatus(GdipSetStringFormatTrimming(nativeFormat, trimming));
}

// A failed query also yields StringTrimmingNone; check lastError where the difference matters.
StringTrimming TGPStringFormat::GetTrimming() {
  StringTrimming trimming = StringTrimmingNone;
  SetStatus(GdipGetStringFormatTrimming(nativeFormat, &trimming));
  return trimming;
}

// Replaces the whole flag set. To add one flag, combine it with GetFormatFlags first: no-wrap
// 0x1000 with no-clip 0x4000 makes 0x5000, whereas passing 0x4000 alone would turn wrapping back
// on.
Status TGPStringFormat::SetFormatFlags(int format) { return SetStatus(GdipSetStringFormatFlags(nativeFormat, format)); }

int TGPStringFormat::GetFormatFlags() {
  INT flags = 0;
  SetStatus(GdipGetStringFormatFlags(nativeFormat, &flags));
  return flags;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix) {
  return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, hotkeyPrefix));
}

// The flat call writes a plain INT, so the value is read into one and cast to the enum afterwards.
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
  INT prefix = HotkeyPrefixNone;
  SetStatus(GdipGetStringFormatHotkeyPrefix(nativeFormat, &prefix));
  return static_cast<HotkeyPrefix>(prefix);
}
