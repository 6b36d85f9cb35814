#pragma once
// The baseline the GDI+ benchmark compares with: the same drawing done with the
// painter directly, on an image of the same size and format.
#include <string>
#include <vector>

// Seconds to draw each text with its top left at its point in a 12-pixel sans-serif font.
struct TBaselineText {
  std::u16string text;
  float x, y;
};
double QPainterTextSeconds(int width, int height, const std::vector<TBaselineText>& texts);

// Seconds to fill each rectangle (x, y, width, height) with an opaque colour.
struct TBaselineRect {
  float x, y, width, height;
};
double QPainterFillSeconds(int width, int height, const std::vector<TBaselineRect>& rects);
