#pragma once
// Draws straight onto an image with the toolkit's own painter, past every GDI+ object: the floor
// the flat interface's drawing is measured against. The image, font and pen are set up on making,
// so that timing a call takes in the drawing alone.
#include <memory>
#include <string>
#include <vector>

// A text drawn with its top left at its point.
struct TDirectText {
  std::u16string text;
  float x, y;
};

struct TDirectRect {
  float x, y, width, height;
};

class TDirectPainter {
 public:
  // A white 32-bit ARGB image of this size, a 12-pixel sans-serif font and a black pen.
  TDirectPainter(int width, int height);
  ~TDirectPainter();
  TDirectPainter(const TDirectPainter&) = delete;
  TDirectPainter& operator=(const TDirectPainter&) = delete;

  void DrawTexts(const std::vector<TDirectText>& texts);
  // Fills each rectangle with one opaque colour.
  void FillRects(const std::vector<TDirectRect>& rects);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
