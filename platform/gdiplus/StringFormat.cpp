// String formats: flags, alignments, trimming and hot-key prefixes.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GdiplusInternal.h"

namespace {

// Both ends count as valid, so a caller's integer cast to the enum is refused when it lies outside
// Near to Far.
bool ValidAlign(StringAlignment align) { return align >= StringAlignmentNear && align <= StringAlignmentFar; }

// Shared last step of the create, generic and clone calls. On either error *out is left untouched;
// on success the caller owns the heap copy and gives it back through GdipDeleteStringFormat.
Status NewFormat(GpStringFormat format, GpStringFormat** out) {
  if (out == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  *out = new GpStringFormat(format);
  return Ok;
}

// One null check for all the getters. T is deduced from both out and member, so a getter whose
// output type differs from its field does not compile.
template <class T>
Status Read(const GpStringFormat* format, T* out, T GpStringFormat::*member) {
  if (format == nullptr || out == nullptr) return InvalidParameter;
  *out = format->*member;
  return Ok;
}

}  // namespace

Status GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format) {
  GpStringFormat created;
  created.flags = formatAttributes;
  created.language = language;
  return NewFormat(created, format);
}

Status GdipStringFormatGetGenericDefault(GpStringFormat** format) { return NewFormat(GpStringFormat{}, format); }

// Typographic layout adds no padding, does not wrap and keeps trailing spaces out of line widths.
Status GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  GpStringFormat typographic;
  // LineLimit makes LayOutText count only lines that fit whole, and NoClip keeps DrawLayout from
  // clipping to the layout rectangle.
  typographic.flags = StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip;
  typographic.trimming = StringTrimmingNone;
  // Sets the side padding in LayOutText to zero instead of a sixth of the em.
  typographic.typographic = true;
  return NewFormat(typographic, format);
}

Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone) {
  if (format == nullptr) return InvalidParameter;
  return NewFormat(*format, clone);
}

// Works without a started library, unlike creating, so a format can still be released after the
// last shut-down.
Status GdipDeleteStringFormat(GpStringFormat* format) {
  if (format == nullptr) return InvalidParameter;
  delete format;
  return Ok;
}

Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  if (format == nullptr) return InvalidParameter;
  // Replaces the whole set of flags; to add one, a caller reads the old flags first and combines
  // them.
  format->flags = flags;
  return Ok;
}

Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags) {
  return Read(format, flags, &GpStringFormat::flags);
}

Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  if (format == nullptr || !ValidAlign(align)) return InvalidParameter;
  format->align = align;
  return Ok;
}

Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align) {
  return Read(format, align, &GpStringFormat::align);
}

Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  if (format == nullptr || !ValidAlign(align)) return InvalidParameter;
  format->lineAlign = align;
  return Ok;
}

Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align) {
  return Read(format, align, &GpStringFormat::lineAlign);
}

Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
  // A range check on the enum's order: None is the lowest accepted value and EllipsisPath the
  // highest.
  if (format == nullptr || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) {
    return InvalidParameter;
  }
  format->trimming = trimming;
  return Ok;
}

Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming) {
  return Read(format, trimming, &GpStringFormat::trimming);
}

Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix) {
  if (format == nullptr || hotkeyPrefix < HotkeyPrefixNone || hotkeyPrefix > HotkeyPrefixHide) {
    return InvalidParameter;
  }
  // Only stored here; ApplyHotkeyPrefix reads it at the next layout.
  format->hotkeyPrefix = hotkeyPrefix;
  return Ok;
}

Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* hotkeyPrefix) {
  return Read(format, hotkeyPrefix, &GpStringFormat::hotkeyPrefix);
}
