#pragma once
// Private: measuring and laying out text for TextOut and DrawText.
#include <QFontMetrics>
#include <QString>
#include <vector>

#include "platform/win/WinTypes.h"

struct FontObject;

// A font's metrics, with the advance of every text it measured kept per thread: windows lay
// out and paint the same captions over and over, and shaping a text is the dear part.
// Widths are sums of advances, which is also how the text is drawn.
class FontMeasure {
 public:
  explicit FontMeasure(const FontObject& font);
  const QFontMetrics& Metrics() const { return metrics_; }
  int Advance(const QString& text) const;

 private:
  QFontMetrics metrics_;
  quint64 font_;
};

struct TextLine {
  QString text;
  int prefix = -1;  // index of the character underlined by "&", -1 for none
  int width = 0;
};

struct TextLayoutRequest {
  QString text;
  UINT format = 0;
  int width = 0;     // room between the margins
  int tabChars = 8;  // tab stops in average character widths
};

// Splits, expands tabs, strips "&" prefixes, breaks words and shortens with
// ellipses as the format asks; every line carries its measured width.
std::vector<TextLine> LayoutText(const TextLayoutRequest& request, const FontMeasure& measure);
