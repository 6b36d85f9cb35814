// Graphics objects: state, page units, world transforms and clipping.
#include "platform/gdi/DcInternal.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GraphicsPaint.h"
#include "platform/gdiplus/RegionOps.h"

namespace {

// GdipMultiplyWorldTransform needs this check because it tests for prepend alone, so a stray value
// would otherwise be taken as append.
bool ValidOrder(MatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

bool AntiAliased(SmoothingMode mode) {
  return mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias8x8;
}

// The painter samples aliased shapes at integer coordinates, which are GDI+'s
// pixel centres; anti-aliased shapes it covers around centres half a pixel
// further on. A half-pixel offset mode moves GDI+'s centres by half a pixel.
double SmoothingShift(const GpGraphics& graphics) { return AntiAliased(graphics.smoothing) ? 0.5 : 0.0; }

double OffsetShift(const GpGraphics& graphics) {
  const bool half = graphics.pixelOffset == PixelOffsetModeHalf || graphics.pixelOffset == PixelOffsetModeHighQuality;
  return half ? -0.5 : 0.0;
}

// The two shifts can cancel. Anti-aliased drawing gives 0.5 and a half-pixel offset mode gives
// -0.5, so both together give 0, while aliased drawing with a half offset gives -0.5.
double GridShift(const GpGraphics& graphics) { return SmoothingShift(graphics) + OffsetShift(graphics); }

// World to device without the pixel-grid shift (the clip lives in device units).
QTransform WorldToDevice(const GpGraphics& graphics) { return graphics.world * PageTransform(graphics); }

// The incoming region is in world units and is mapped with the transform in force now. The stored
// clip is in device units, so later changes to the world or page transform do not move it.
Status CombineClip(GpGraphics* graphics, const GpRegion& world, CombineMode mode) {
  if (graphics == nullptr || !ValidCombineMode(mode)) return InvalidParameter;
  CombineRegion(graphics->clip, TransformedRegion(world, WorldToDevice(*graphics)), mode);
  return Ok;
}

template <class T>
Status Read(GpGraphics* graphics, T* out, T GpGraphics::*member) {
  if (graphics == nullptr || out == nullptr) return InvalidParameter;
  *out = graphics->*member;
  return Ok;
}

// Stores a mode when it lies in [first, last].
template <class T>
Status WriteInRange(GpGraphics* graphics, T value, T GpGraphics::*member, T first, T last) {
  // Only the two ends are tested, so the enum's values must run without gaps between first and
  // last.
  if (graphics == nullptr || value < first || value > last) return InvalidParameter;
  graphics->*member = value;
  return Ok;
}

// The change is made on a copy and stored back only on Ok, so a refused call leaves the world
// transform as it was.
Status Transform(GpGraphics* graphics, Status (*apply)(GpMatrix*, REAL, REAL, MatrixOrder), REAL a, REAL b,
                 MatrixOrder order) {
  if (graphics == nullptr) return InvalidParameter;
  GpMatrix matrix{graphics->world};
  const Status status = apply(&matrix, a, b, order);
  if (status == Ok) graphics->world = matrix.m;
  return status;
}

}  // namespace

// Gives device pixels per unit. At 96 dpi a point is 96 / 72 = 1.333 pixels and a millimetre 96 /
// 25.4 = 3.78. Units not listed count as one pixel each, whatever the dpi.
float UnitsToPixels(Unit unit, float dpi) {
  switch (unit) {
    case UnitPoint: return dpi / 72.0f;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / 300.0f;
    case UnitMillimeter: return dpi / 25.4f;
    default: return 1.0f;
  }
}

QTransform PageTransform(const GpGraphics& graphics) {
  // Each axis uses its own dpi. With a page scale of 2, inches and 96 dpi, one page unit becomes
  // 192 pixels.
  return QTransform::fromScale(graphics.pageScale * UnitsToPixels(graphics.pageUnit, graphics.dpiX),
                               graphics.pageScale * UnitsToPixels(graphics.pageUnit, graphics.dpiY));
}

QTransform DeviceTransform(const GpGraphics& graphics) {
  const double shift = GridShift(graphics);
  // QTransform products apply the left factor first, so the shift comes last and stays a fraction
  // of a device pixel however far the world transform scales.
  return WorldToDevice(graphics) * QTransform::fromTranslate(shift, shift);
}

QRectF PixelBounds(const GpGraphics& graphics) {
  const QPaintDevice* device = graphics.painter->device();
  // With no device to measure, the infinite rectangle still lets GdipGraphicsClear fill
  // everything, leaving the painter's clip to bound it.
  return device != nullptr ? QRectF(0, 0, device->width(), device->height()) : InfiniteRect();
}

QPainter::RenderHints PaintHints(const GpGraphics& graphics) {
  QPainter::RenderHints hints;
  hints.setFlag(QPainter::Antialiasing, AntiAliased(graphics.smoothing));
  // Nearest neighbour and low quality are the only modes that turn smoothing off; the default mode
  // keeps it on.
  hints.setFlag(QPainter::SmoothPixmapTransform, graphics.interpolation != InterpolationModeNearestNeighbor &&
                                                     graphics.interpolation != InterpolationModeLowQuality);
  return hints;
}

void SetRenderHints(QPainter& painter, QPainter::RenderHints mask, QPainter::RenderHints hints) {
  // XOR finds the hints that differ and the mask drops those the caller does not manage. If the
  // painter has only Antialiasing on and only SmoothPixmapTransform is wanted, both bits are in
  // changed: the first call turns the latter on, the second turns the former off.
  const QPainter::RenderHints changed = (painter.renderHints() ^ hints) & mask;
  if (changed & hints) painter.setRenderHints(changed & hints, true);
  if (changed & ~hints) painter.setRenderHints(changed & ~hints, false);
}

// The painter is saved before anything else, so the destructor's restore has a match on every
// path, the early return for an empty clip included.
GpPaintScope::GpPaintScope(GpGraphics& graphics, GpPixelGrid grid) : graphics_(graphics) {
  QPainter& painter = *graphics.painter;
  painter.save();
  // Nothing below runs for an empty clip, so the transforms, hints and layer are not set up.
  // Callers have to test Visible() before they paint.
  if (RegionIsEmpty(graphics.clip)) {
    visible_ = false;
    return;
  }
  // A device context's painter may carry its own origin: device units sit on top of it.
  const QTransform base = painter.transform();
  const bool centres = grid == GpPixelGrid::Centres;
  const double shift = centres ? GridShift(graphics) : 0.0;
  // Pictures leave out the half pixel that anti-aliasing adds and follow the offset mode alone.
  // With anti-aliasing on and no offset mode, shapes shift by 0.5 and pictures by 0.
  const double pictureShift = centres ? OffsetShift(graphics) : 0.0;
  // From left to right: world and page units, then the grid shift in pixels, then the origin the
  // painter already had.
  space_.device = WorldToDevice(graphics) * QTransform::fromTranslate(shift, shift) * base;
  space_.pictures = WorldToDevice(graphics) * QTransform::fromTranslate(pictureShift, pictureShift) * base;
  if (!graphics.clip.infinite) {
    // The clip must go in before setTransform below: it is in device units, and Qt reads a clip
    // path through the transform current at that moment. A clip already on the painter is
    // intersected, so drawing cannot spill outside it.
    const Qt::ClipOperation operation = painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip;
    painter.setClipPath(graphics.clip.path, operation);
  }
  painter.setTransform(space_.device);
  SetRenderHints(painter, kPaintHintMask, PaintHints(graphics));
  // Pen and brush start out empty, so a drawing call outlines or fills only with what it sets
  // itself.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::NoBrush);
  // The layer is built last because it takes over the painter's transform, clip and hints, which
  // have to be final by now. Without a target image, painting goes straight to the painter even in
  // a gamma-corrected mode.
  if (GammaCorrectedCompositing(graphics) && graphics.targetImage != nullptr)
    layer_ = std::make_unique<GpLinearLayer>(painter, *graphics.targetImage);
}

GpPaintScope::~GpPaintScope() {
  // Dropping the layer blends it onto the target, which has to happen before restore() takes the
  // clip and transform away. Left to member destruction, it would run after this body, too late.
  layer_.reset();
  graphics_.painter->restore();
}

// Drawing code should fetch its painter here, not from the graphics, or its output would bypass
// the linear layer and miss the blend.
QPainter& GpPaintScope::Painter() { return layer_ ? layer_->Painter() : *graphics_.painter; }

// Painter and target are only borrowed here. A caller that made the painter for this graphics
// hands it over through ownedPainter afterwards, and both callers in this file then set dpiY
// themselves.
GpGraphics* NewGraphicsOnPainter(QPainter* painter, QImage* target, float dpi) {
  auto* graphics = new GpGraphics;
  graphics->painter = painter;
  graphics->targetImage = target;
  graphics->dpiX = dpi;
  graphics->dpiY = dpi;
  return graphics;
}

// Draws on the context's own painter, so GDI and GDI+ calls land in call order.
Status GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (hdc == nullptr || graphics == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  QPainter* painter = DcPainter(hdc);
  if (painter == nullptr || !painter->isActive()) return OutOfMemory;
  GpGraphics* created = NewGraphicsOnPainter(painter, DcImage(hdc), static_cast<float>(GetDeviceCaps(hdc, LOGPIXELSX)));
  created->dpiY = static_cast<float>(GetDeviceCaps(hdc, LOGPIXELSY));
  // GdipGetDC and GdipReleaseDC look at this field to tell a graphics on a device context from one
  // on an image.
  created->hdc = hdc;
  *graphics = created;
  return Ok;
}

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  if (image == nullptr || graphics == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  if ((image->pixelFormat & PixelFormatIndexed) != 0 || image->image.isNull()) return OutOfMemory;
  // The painter and targetImage both point into the GpImage, so the image has to outlive the
  // graphics.
  auto painter = std::make_unique<QPainter>(&image->image);
  GpGraphics* created = NewGraphicsOnPainter(painter.get(), &image->image, image->dpiX);
  created->dpiY = image->dpiY;
  created->ownedPainter = std::move(painter);
  *graphics = created;
  return Ok;
}

Status GdipDeleteGraphics(GpGraphics* graphics) {
  if (graphics == nullptr) return InvalidParameter;
  delete graphics;
  return Ok;
}

// A graphics on an image lends it to a device context until the context is
// released; its own painter pauses meanwhile.
Status GdipGetDC(GpGraphics* graphics, HDC* hdc) {
  if (graphics == nullptr || hdc == nullptr) return InvalidParameter;
  // One loan at a time: a second request fails until GdipReleaseDC clears lentDc.
  if (graphics->lentDc != nullptr) return ObjectBusy;
  if (graphics->hdc != nullptr) {
    graphics->lentDc = graphics->hdc;
  } else {
    if (graphics->ownedPainter == nullptr || graphics->targetImage == nullptr) return NotImplemented;
    // Qt allows one active painter per paint device, so this one must end before a context can
    // paint on the same image. If making the context fails, begin() reopens it and the graphics
    // stays usable.
    graphics->ownedPainter->end();
    graphics->lentDc = CreateDcOnImage(graphics->targetImage);
    if (graphics->lentDc == nullptr) {
      graphics->ownedPainter->begin(graphics->targetImage);
      return OutOfMemory;
    }
  }
  *hdc = graphics->lentDc;
  return Ok;
}

Status GdipReleaseDC(GpGraphics* graphics, HDC hdc) {
  // As a null hdc is refused, a release with nothing on loan fails too: no handle equals a null
  // lentDc.
  if (graphics == nullptr || hdc == nullptr || hdc != graphics->lentDc) return InvalidParameter;
  // A context the graphics was created from still belongs to the caller, so only the loan is
  // forgotten. One made for the loan is deleted first, freeing the image for the painter. begin()
  // resets painter state, but GpPaintScope applies clip, transform and hints anew for each call.
  if (graphics->hdc == nullptr) {
    DeleteDC(hdc);
    graphics->ownedPainter->begin(graphics->targetImage);
  }
  graphics->lentDc = nullptr;
  return Ok;
}

Status GdipFlush(GpGraphics* graphics, FlushIntention) { return graphics == nullptr ? InvalidParameter : Ok; }

Status GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  if (graphics == nullptr) return InvalidParameter;
  GpPaintScope scope(*graphics, GpPixelGrid::Edges);
  if (!scope.Visible()) return Ok;
  QPainter& painter = scope.Painter();
  // Dropping the transform makes the fill rectangle count in device pixels. The clip set by the
  // scope stays in force, so only the clipped area is cleared.
  painter.resetTransform();
  // Source mode replaces pixels, alpha included. When painting goes straight to the target,
  // clearing to a transparent colour therefore erases, where normal blending would change nothing.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(PixelBounds(*graphics), ArgbToQColor(color));
  return Ok;
}

Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  if (graphics == nullptr || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return InvalidParameter;
  // Default and high speed draw without anti-aliasing.
  graphics->smoothing = mode == SmoothingModeDefault || mode == SmoothingModeHighSpeed ? SmoothingModeNone : mode;
  return Ok;
}

// Returns the mode as stored, so one set as default or high speed reads back as SmoothingModeNone.
Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
  return Read(graphics, mode, &GpGraphics::smoothing);
}

Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode) {
  return WriteInRange(graphics, mode, &GpGraphics::textHint, TextRenderingHintSystemDefault,
                      TextRenderingHintClearTypeGridFit);
}

Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode) {
  return Read(graphics, mode, &GpGraphics::textHint);
}

Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality) {
  return WriteInRange(graphics, quality, &GpGraphics::compositing, CompositingQualityDefault,
                      CompositingQualityAssumeLinear);
}

Status GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* quality) {
  return Read(graphics, quality, &GpGraphics::compositing);
}

Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
  return WriteInRange(graphics, mode, &GpGraphics::pixelOffset, PixelOffsetModeDefault, PixelOffsetModeHalf);
}

Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode) {
  return Read(graphics, mode, &GpGraphics::pixelOffset);
}

Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode) {
  return WriteInRange(graphics, mode, &GpGraphics::interpolation, InterpolationModeDefault,
                      InterpolationModeHighQualityBicubic);
}

Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode) {
  return Read(graphics, mode, &GpGraphics::interpolation);
}

Status GdipSetPageUnit(GpGraphics* graphics, Unit unit) {
  // UnitWorld is refused as a page unit. Display and pixel units pass, and UnitsToPixels gives
  // them a factor of 1.
  if (graphics == nullptr || unit <= UnitWorld || unit > UnitMillimeter) return InvalidParameter;
  graphics->pageUnit = unit;
  return Ok;
}

Status GdipGetPageUnit(GpGraphics* graphics, Unit* unit) { return Read(graphics, unit, &GpGraphics::pageUnit); }

Status GdipSetPageScale(GpGraphics* graphics, REAL scale) {
  // Written as a negated test so that NaN fails too; scale <= 0 would let it through. A zero scale
  // would leave a page transform with no inverse, which GdipGetClip needs.
  if (graphics == nullptr || !(scale > 0)) return InvalidParameter;
  graphics->pageScale = scale;
  return Ok;
}

Status GdipGetPageScale(GpGraphics* graphics, REAL* scale) { return Read(graphics, scale, &GpGraphics::pageScale); }

Status GdipGetDpiX(GpGraphics* graphics, REAL* dpi) { return Read(graphics, dpi, &GpGraphics::dpiX); }

Status GdipGetDpiY(GpGraphics* graphics, REAL* dpi) { return Read(graphics, dpi, &GpGraphics::dpiY); }

Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  // A matrix without an inverse is refused because reading the clip back maps it through the
  // inverse of this transform.
  if (graphics == nullptr || matrix == nullptr || !matrix->m.isInvertible()) return InvalidParameter;
  graphics->world = matrix->m;
  return Ok;
}

Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (graphics == nullptr || matrix == nullptr) return InvalidParameter;
  matrix->m = graphics->world;
  return Ok;
}

Status GdipResetWorldTransform(GpGraphics* graphics) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->world.reset();
  return Ok;
}

Status GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, MatrixOrder order) {
  if (graphics == nullptr || matrix == nullptr || !ValidOrder(order) || !matrix->m.isInvertible()) {
    return InvalidParameter;
  }
  // Prepending makes the new matrix act on coordinates first. If the world moves x by 10 and the
  // matrix doubles it, x = 1 becomes 1 * 2 + 10 = 12 when prepended and (1 + 10) * 2 = 22 when
  // appended.
  graphics->world = order == MatrixOrderPrepend ? matrix->m * graphics->world : graphics->world * matrix->m;
  return Ok;
}

Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order) {
  return Transform(graphics, &GdipTranslateMatrix, dx, dy, order);
}

Status GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order) {
  // A zero factor would flatten the world transform and leave it without an inverse.
  if (sx == 0 || sy == 0) return InvalidParameter;
  return Transform(graphics, &GdipScaleMatrix, sx, sy, order);
}

Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order) {
  if (graphics == nullptr) return InvalidParameter;
  // Rotation takes a single angle and so does not fit the function type Transform() expects; the
  // same copy, change and store is done here.
  GpMatrix matrix{graphics->world};
  const Status status = GdipRotateMatrix(&matrix, angle, order);
  if (status == Ok) graphics->world = matrix.m;
  return status;
}

Status GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* source, CombineMode mode) {
  if (graphics == nullptr || source == nullptr || !ValidCombineMode(mode)) return InvalidParameter;
  // Both clips are already in device units, so neither graphics' transform plays a part.
  CombineRegion(graphics->clip, source->clip, mode);
  return Ok;
}

Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  QPainterPath rect;
  // Negative sizes are turned round: x = 10 with width -4 covers 6 to 10. An area without width or
  // height adds nothing to the path.
  const QRectF area = QRectF(x, y, width, height).normalized();
  if (!area.isEmpty()) rect.addRect(area);
  return CombineClip(graphics, RegionOfPath(rect), mode);
}

Status GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  return GdipSetClipRect(graphics, REAL(x), REAL(y), REAL(width), REAL(height), mode);
}

Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  // Tested here because the path is dereferenced before CombineClip gets to check the other
  // arguments.
  if (path == nullptr) return InvalidParameter;
  return CombineClip(graphics, RegionOfPath(ToPainterPath(*path)), mode);
}

Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  if (region == nullptr) return InvalidParameter;
  return CombineClip(graphics, *region, mode);
}

Status GdipResetClip(GpGraphics* graphics) {
  if (graphics == nullptr) return InvalidParameter;
  graphics->clip = GpRegion{};
  return Ok;
}

// The clip is mapped back with the current transform, not the one it was set under. A clip set
// from 0 to 10 without a transform reads back as 0 to 5 once the world is scaled by 2.
Status GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  if (graphics == nullptr || region == nullptr) return InvalidParameter;
  *region = TransformedRegion(graphics->clip, WorldToDevice(*graphics).inverted());
  return Ok;
}

Status GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect) {
  if (graphics == nullptr || rect == nullptr) return InvalidParameter;
  const GpRegion world = TransformedRegion(graphics->clip, WorldToDevice(*graphics).inverted());
  // The box is taken after mapping to world units, so under a rotated world it surrounds the
  // turned shape and can be larger than the clip.
  const QRectF box = world.infinite ? InfiniteRect() : world.path.boundingRect();
  *rect = {REAL(box.x()), REAL(box.y()), REAL(box.width()), REAL(box.height())};
  return Ok;
}

Status GdipIsClipEmpty(GpGraphics* graphics, BOOL* result) {
  if (graphics == nullptr || result == nullptr) return InvalidParameter;
  *result = RegionIsEmpty(graphics->clip) ? 1 : 0;
  return Ok;
}

Status GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y, BOOL* result) {
  if (graphics == nullptr || result == nullptr) return InvalidParameter;
  // The point goes to device units, where the clip lives, without the pixel-grid shift that
  // drawing adds.
  const QPointF device = WorldToDevice(*graphics).map(QPointF(x, y));
  *result = graphics->clip.infinite || graphics->clip.path.contains(device) ? 1 : 0;
  return Ok;
}
