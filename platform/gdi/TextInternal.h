#pragma once
// Private: measuring and laying out text for TextOut and DrawText.
#include <QFontMetrics>
#include <QString>
#include <vector>

#include "platform/win/WinTypes.h"

// Widths are sums of advances, which is also how the text is drawn.
inline int TextAdvance(const QFontMetrics& metrics, const QString& text) { return metrics.horizontalAdvance(text); }

struct TextLine {
  QString text;
  int prefix = -1;  // index of the character underlined by "&", -1 for none
  int width = 0;
};

struct TextLayoutRequest {
  QString text;
  UINT format = 0;
  int width = 0;        // room between the margins
  int tabChars = 8;     // tab stops in average character widths
};

// Splits, expands tabs, strips "&" prefixes, breaks words and shortens with
// ellipses as the format asks; every line carries its measured width.
std::vector<TextLine> LayoutText(const TextLayoutRequest& request, const QFontMetrics& metrics);
