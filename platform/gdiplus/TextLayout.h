#pragma once
// Private: GDI+'s text layout (padding of a sixth of the em at each end,
// wrapping, trimming, alignment, hot-key prefixes) over the painter's fonts.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QVarLengthArray>

#include "platform/gdiplus/GdiplusInternal.h"

struct GpFontMetrics {
  double ascent;
  double descent;
  double lineSpacing;
};

// Copies of one family name share their characters: those need no comparing.
inline bool SameText(const QString& a, const QString& b) {
  return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Fonts are used at a fixed reference pixel size and scaled, so no device
// resolution enters the text sizes.
constexpr double kReferencePixels = 100.0;
// The reference font and its metrics, kept per family and style between calls.
struct GpReferenceFont {
  QFont font;
  QFontMetricsF metrics;
  GpFontMetrics figures;  // at the reference size
};
const GpReferenceFont& ReferenceEntry(const GpFont& font);
const QFont& ReferenceFont(const GpFont& font);
double EmInPixels(const GpFont& font, float dpi);
double EmInWorldUnits(const GpFont& font, const GpGraphics& graphics);
GpFontMetrics FontMetricsAt(const GpFont& font, double em);

struct GpTextLine {
  QString text;
  int underline = -1;  // index in text of the hot-key character shown underlined
  QPointF origin;      // left end of the line's top, world units
  double width = 0.0;  // world units
};

struct GpTextLayout {
  QVarLengthArray<GpTextLine, 1> lines;  // mostly one: kept without an allocation
  QRectF box;
  int codepointsFitted = 0;
  int linesFilled = 0;
  double scale = 1.0;  // world units per reference pixel
  double ascent = 0.0;
};

// Drawing may skip the line widths where the placement does not need them
// (then the box is not measured either).
enum class GpLayoutUse { Measure, Draw };
GpTextLayout LayOutText(const QString& text, const GpFont& font, double em, const QRectF& layout,
                        const GpStringFormat& format, GpLayoutUse use = GpLayoutUse::Measure);
