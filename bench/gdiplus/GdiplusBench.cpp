// Times drawing through the GDI+ flat interface beside the painter doing the
// same work directly: 10,000 short strings and 10,000 filled rectangles.
//
//   gdiplus_bench [--count N] [--rounds N]
//
// Prints each one's best time and the median of the rounds' ratios to the painter's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdiplus/DirectPainter.h"
#include "platform/gdiplus/GdiplusFlat.h"

namespace {

// Both sides draw on a surface of this size, and the generators below keep their start points
// inside it.
constexpr int kWidth = 800, kHeight = 600;

struct Settings {
  int Count = 10000;
  int Rounds = 5;
};

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  // Arguments are read in pairs, so a last flag without a value is ignored and an unknown name is
  // skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    // atoi gives 0 for text that is no number, which the lower bound turns into 1. Rounds needs
    // that bound too, since the median is read from a list with one entry a round.
    if (name == "--count") settings.Count = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--rounds") settings.Rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  return settings;
}

std::vector<TDirectText> ShortStrings(int count) {
  std::vector<TDirectText> texts;
  for (int i = 0; i < count; ++i) {
    const std::string label = "Item " + std::to_string(i);
    // Ten columns of 80 pixels and forty rows of 15 fill the 800 by 600 surface, then positions
    // start over every 400 texts. Item 437 lands at x 560 (7 * 80) and y 45 (43 % 40 * 15). The
    // labels are plain ASCII, so widening them char by char gives valid UTF-16.
    texts.push_back({std::u16string(label.begin(), label.end()), float(i % 10 * 80), float(i / 10 % 40 * 15)});
  }
  return texts;
}

std::vector<TDirectRect> Rectangles(int count) {
  std::vector<TDirectRect> rects;
  // The furthest right edge is 36 * 21 + 17.5 = 773.5 and the lowest 28 * 20 + 13 = 573, so no
  // rectangle is clipped. As 37 and 29 share no factor, a position returns only after 1073
  // rectangles.
  for (int i = 0; i < count; ++i) rects.push_back({float(i % 37 * 21), float(i % 29 * 20), 17.5f, 13.0f});
  return rects;
}

class TCanvas {
 public:
  TCanvas() {
    // With a stride of 0 and no pixel pointer, GDI+ allocates the pixels itself and the bitmap
    // owns them.
    GdipCreateBitmapFromScan0(kWidth, kHeight, 0, PixelFormat32bppARGB, nullptr, &bitmap_);
    GdipGetImageGraphicsContext(bitmap_, &graphics_);
    GdipGraphicsClear(graphics_, 0xFFFFFFFF);
  }
  ~TCanvas() {
    // The graphics object draws into the bitmap, so it goes first.
    GdipDeleteGraphics(graphics_);
    GdipDisposeImage(bitmap_);
  }
  GpGraphics* Graphics() const { return graphics_; }

 private:
  GpBitmap* bitmap_ = nullptr;
  GpGraphics* graphics_ = nullptr;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double GdiplusTextSeconds(const std::vector<TDirectText>& texts) {
  // A new canvas for each call gives every round the same blank white start; making it stays
  // outside the timed span, as do the font and brush.
  TCanvas canvas;
  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpSolidFill* brush = nullptr;
  GdipCreateFontFamilyFromName(u"Arial", nullptr, &family);
  GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, &font);
  GdipCreateSolidFill(0xFF000000, &brush);
  const auto start = std::chrono::steady_clock::now();
  for (const TDirectText& text : texts) {
    // A layout rectangle of zero width and height sets only the starting point, with no wrapping
    // or clipping.
    const GpRectF origin = {text.x, text.y, 0, 0};
    GdipDrawString(canvas.Graphics(), text.text.c_str(), INT(text.text.size()), font, &origin, nullptr, brush);
  }
  const double seconds = SecondsSince(start);
  GdipDeleteBrush(brush);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(family);
  return seconds;
}

double GdiplusFillSeconds(const std::vector<TDirectRect>& rects) {
  TCanvas canvas;
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFF336699, &brush);
  const auto start = std::chrono::steady_clock::now();
  for (const TDirectRect& rect : rects)
    GdipFillRectangle(canvas.Graphics(), brush, rect.x, rect.y, rect.width, rect.height);
  // The time is taken before the brush is deleted, so cleanup is not counted.
  const double seconds = SecondsSince(start);
  GdipDeleteBrush(brush);
  return seconds;
}

double PainterTextSeconds(const std::vector<TDirectText>& texts) {
  TDirectPainter painter(kWidth, kHeight);
  const auto start = std::chrono::steady_clock::now();
  // The whole list goes over in one call, where the GDI+ side makes one flat call for each text.
  painter.DrawTexts(texts);
  return SecondsSince(start);
}

double PainterFillSeconds(const std::vector<TDirectRect>& rects) {
  TDirectPainter painter(kWidth, kHeight);
  const auto start = std::chrono::steady_clock::now();
  painter.FillRects(rects);
  return SecondsSince(start);
}

// Each round times both, one right after the other, so that on a shared machine both
// meet the same load; the median of the rounds' ratios counts, beside each one's best time.
template <class GdiplusWork, class PainterWork>
void Compare(const char* what, int rounds, GdiplusWork gdiplusWork, PainterWork painterWork) {
  double gdiplus = 1e30, painter = 1e30;
  std::vector<double> ratios;
  for (int i = 0; i < rounds; ++i) {
    // The two initialisers run in order, GDI+ first.
    const double gdiplusRound = gdiplusWork(), painterRound = painterWork();
    gdiplus = std::min(gdiplus, gdiplusRound);
    painter = std::min(painter, painterRound);
    // A ratio above 1 means GDI+ took longer in that round.
    ratios.push_back(gdiplusRound / painterRound);
  }
  std::sort(ratios.begin(), ratios.end());
  // Five rounds give the third smallest ratio; an even count such as four gives the upper of the
  // middle two. The best times may come from different rounds, so their quotient can differ from
  // this median.
  std::printf("%-24s GDI+ %8.2f ms   painter %8.2f ms   median ratio %.2f\n", what, gdiplus * 1000, painter * 1000,
              ratios[ratios.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = ParseArguments(argc, argv);
  uintptr_t token = 0;
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 1;
  const std::vector<TDirectText> texts = ShortStrings(settings.Count);
  const std::vector<TDirectRect> rects = Rectangles(settings.Count);
  const std::string label = std::to_string(settings.Count);
  // Both sides get the same list, built once before any timing.
  Compare((label + " short strings").c_str(), settings.Rounds, [&] { return GdiplusTextSeconds(texts); },
          [&] { return PainterTextSeconds(texts); });
  Compare((label + " filled rectangles").c_str(), settings.Rounds, [&] { return GdiplusFillSeconds(rects); },
          [&] { return PainterFillSeconds(rects); });
  // Each canvas, font and brush lived only inside a timed call, so none is left when GDI+ shuts
  // down.
  GdiplusShutdown(token);
  return 0;
}
