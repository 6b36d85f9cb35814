// Image attributes: remap tables, colour keys, colour matrices, threshold
// and gamma, applied in that order to each pixel of a drawn image.
#include <cmath>

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GdiplusInternal.h"

namespace {

// Only the default and bitmap adjustments act on drawn images; settings for
// brushes, pens and text are accepted and have no effect here.
GpImageAttributes gDiscarded;

// Chooses the object a setter writes to. A null object or a type outside the enum's range gives
// null, which the callers turn into InvalidParameter. Default and bitmap share one set of
// settings, so the later call for either replaces the earlier one.
GpImageAttributes* Target(GpImageAttributes* attributes, ColorAdjustType type) {
  if (attributes == nullptr || type < ColorAdjustTypeDefault || type >= ColorAdjustTypeCount) return nullptr;
  if (type == ColorAdjustTypeDefault || type == ColorAdjustTypeBitmap) return attributes;
  // Clearing the shared object first means a call for one of the other types starts from fresh
  // settings and sees nothing an earlier call left there.
  gDiscarded = GpImageAttributes{};
  return &gDiscarded;
}

// Both bounds are inclusive, all three colour channels must fit, and alpha is ignored. With low
// 0xFF102030 and high 0xFF203040, red 0x20 is still in range and red 0x21 is not.
bool InKeyRange(QRgb pixel, const GpImageAttributes::Key& key) {
  auto within = [](int value, ARGB low, ARGB high, int shift) {
    return value >= static_cast<int>((low >> shift) & 0xFF) && value <= static_cast<int>((high >> shift) & 0xFF);
  };
  return within(qRed(pixel), key.low, key.high, 16) && within(qGreen(pixel), key.low, key.high, 8) &&
         within(qBlue(pixel), key.low, key.high, 0);
}

// Multiplies the row vector (red, green, blue, alpha, 1) by the matrix. The constant 1 makes the
// fifth row an offset added to each channel; the fifth column is not read.
QRgb ApplyMatrix(QRgb pixel, const ColorMatrix& m) {
  const double in[5] = {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0, qAlpha(pixel) / 255.0, 1.0};
  int out[4];
  for (int column = 0; column < 4; ++column) {
    double sum = 0;
    for (int row = 0; row < 5; ++row) sum += in[row] * m.m[row][column];
    // The clamp must come before packing, because qRgba keeps only the low eight bits. Red 200
    // doubled gives 400, which clamps to 255 but would wrap to 144 without it.
    out[column] = static_cast<int>(std::lround(std::clamp(sum, 0.0, 1.0) * 255));
  }
  return qRgba(out[0], out[1], out[2], out[3]);
}

int ApplyChannel(int value, const GpImageAttributes& a) {
  // The comparison is strict. At threshold 0.5, 127 (0.498) becomes 0 and 128 (0.502) becomes 255.
  // A gamma applied afterwards leaves both of these values as they are.
  if (a.threshold) value = value / 255.0 > *a.threshold ? 255 : 0;
  // Works on the 0 to 1 scale: at gamma 2, 128 becomes 0.502 squared, or 0.252, which is stored as
  // 64.
  if (a.gamma) value = static_cast<int>(std::lround(255 * std::pow(value / 255.0, static_cast<double>(*a.gamma))));
  return value;
}

// Each step works on the result of the one before, so reordering them changes the output.
// Threshold and gamma touch only the colour channels; alpha changes through the remap table, the
// colour key or the matrix.
QRgb AdjustPixel(QRgb pixel, const GpImageAttributes& a) {
  for (const ColorMap& entry : a.remap) {
    // The whole value is compared, alpha included. The first matching entry wins, and stopping
    // there keeps a later entry from mapping the new colour again.
    if (pixel == entry.oldColor) {
      pixel = entry.newColor;
      break;
    }
  }
  // The key is tested against the remapped colour. A match returns fully transparent black at
  // once, so a matrix offset cannot make the pixel visible again.
  if (a.colorKey && InKeyRange(pixel, *a.colorKey)) return 0;
  // Gray means three equal channels after remapping, so a pixel remapped to gray also escapes the
  // matrix under the skip-grays flag.
  const bool gray = qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
  if (a.colorMatrix && !(gray && a.matrixFlags == ColorMatrixFlagsSkipGrays))
    pixel = ApplyMatrix(pixel, *a.colorMatrix);
  return qRgba(ApplyChannel(qRed(pixel), a), ApplyChannel(qGreen(pixel), a), ApplyChannel(qBlue(pixel), a),
               qAlpha(pixel));
}

// The no-op switch overrides the stored settings without erasing them, so turning it off brings
// them back into force.
bool Adjusts(const GpImageAttributes& a) {
  return !a.noOp && (a.colorMatrix || a.threshold || a.gamma || a.colorKey || !a.remap.empty());
}

}  // namespace

QImage ApplyImageAttributes(const QImage& image, const GpImageAttributes& attributes) {
  // With nothing to apply, the image goes back in its own format; otherwise the result is ARGB32.
  if (!Adjusts(attributes)) return image;
  // This format holds one QRgb per pixel with colours not multiplied by alpha, which the cast
  // below and AdjustPixel both rely on. scanLine detaches shared data, so the caller's image keeps
  // its pixels.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) line[x] = AdjustPixel(line[x], attributes);
  }
  return out;
}

Status GdipCreateImageAttributes(GpImageAttributes** attributes) {
  if (attributes == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  *attributes = new GpImageAttributes;
  return Ok;
}

Status GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone) {
  // The clone is a separate object, and the caller must dispose of it separately.
  if (attributes == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpImageAttributes(*attributes);
  return Ok;
}

Status GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  if (attributes == nullptr) return InvalidParameter;
  delete attributes;
  return Ok;
}

Status GdipSetImageAttributesToIdentity(GpImageAttributes* attributes, ColorAdjustType type) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr) return InvalidParameter;
  // Only the matrix goes; threshold, gamma, colour key, remap table and the no-op switch stay.
  // GdipResetImageAttributes is the call that clears everything.
  target->colorMatrix.reset();
  return Ok;
}

Status GdipResetImageAttributes(GpImageAttributes* attributes, ColorAdjustType type) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr) return InvalidParameter;
  *target = GpImageAttributes{};
  return Ok;
}

Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enableFlag,
                                         const ColorMatrix* colorMatrix, const ColorMatrix*, ColorMatrixFlags flags) {
  GpImageAttributes* target = Target(attributes, type);
  // The flags are checked even when the matrix is being disabled, so a bad flag fails without
  // changing anything.
  if (target == nullptr || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray) return InvalidParameter;
  if (enableFlag == 0) {
    target->colorMatrix.reset();
    return Ok;
  }
  if (colorMatrix == nullptr) return InvalidParameter;
  // Stored by value, so the caller may change or free its matrix afterwards.
  target->colorMatrix = *colorMatrix;
  target->matrixFlags = flags;
  return Ok;
}

Status GdipSetImageAttributesThreshold(GpImageAttributes* attributes, ColorAdjustType type, BOOL enableFlag,
                                       REAL threshold) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr) return InvalidParameter;
  // The value is not range-checked. From 1 upwards every channel turns to 0, as no channel exceeds
  // 1 on that scale.
  target->threshold = enableFlag != 0 ? std::optional<float>(threshold) : std::nullopt;
  return Ok;
}

Status GdipSetImageAttributesGamma(GpImageAttributes* attributes, ColorAdjustType type, BOOL enableFlag, REAL gamma) {
  GpImageAttributes* target = Target(attributes, type);
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  // The gamma value is ignored when disabling.
  if (target == nullptr || (enableFlag != 0 && !(gamma > 0))) return InvalidParameter;
  target->gamma = enableFlag != 0 ? std::optional<float>(gamma) : std::nullopt;
  return Ok;
}

Status GdipSetImageAttributesNoOp(GpImageAttributes* attributes, ColorAdjustType type, BOOL enableFlag) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr) return InvalidParameter;
  target->noOp = enableFlag != 0;
  return Ok;
}

Status GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enableFlag,
                                       ARGB colorLow, ARGB colorHigh) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr) return InvalidParameter;
  if (enableFlag == 0) {
    target->colorKey.reset();
  } else {
    // The bounds are kept as given. If a channel's low bound is above its high bound, no pixel
    // matches the key.
    target->colorKey = GpImageAttributes::Key{colorLow, colorHigh};
  }
  return Ok;
}

Status GdipSetImageAttributesOutputChannel(GpImageAttributes* attributes, ColorAdjustType type, BOOL,
                                           ColorChannelFlags) {
  return Target(attributes, type) == nullptr ? InvalidParameter : NotImplemented;
}

Status GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* attributes, ColorAdjustType type, BOOL,
                                                       const WCHAR*) {
  return Target(attributes, type) == nullptr ? InvalidParameter : NotImplemented;
}

Status GdipSetImageAttributesRemapTable(GpImageAttributes* attributes, ColorAdjustType type, BOOL enableFlag,
                                        UINT mapSize, const ColorMap* map) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr) return InvalidParameter;
  if (enableFlag == 0) {
    target->remap.clear();
    return Ok;
  }
  // An empty table is an error when enabling; a table is removed by passing a zero enableFlag.
  if (map == nullptr || mapSize == 0) return InvalidParameter;
  // Replaces the previous table instead of adding to it, and copies the entries, so the caller
  // keeps ownership of its array.
  target->remap.assign(map, map + mapSize);
  return Ok;
}

// Areas outside a drawn image stay unpainted, so the border colour is not kept.
Status GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB, BOOL) {
  // The wrap mode has no adjustment type, so it is written directly to the object without going
  // through Target.
  if (attributes == nullptr || wrap < WrapModeTile || wrap > WrapModeClamp) return InvalidParameter;
  attributes->wrapMode = wrap;
  return Ok;
}

Status GdipGetImageAttributesAdjustedPalette(GpImageAttributes* attributes, ColorPalette* palette,
                                             ColorAdjustType type) {
  GpImageAttributes* target = Target(attributes, type);
  if (target == nullptr || palette == nullptr || palette->Count == 0) return InvalidParameter;
  // Entries are overwritten in place, so calling this twice on one palette applies the adjustments
  // twice.
  for (UINT i = 0; i < palette->Count; ++i) palette->Entries[i] = AdjustPixel(palette->Entries[i], *target);
  return Ok;
}
