#include <algorithm>
#include <cmath>

#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

namespace {

int Red(COLORREF c) { return c & 0xFF; }
int Green(COLORREF c) { return (c >> 8) & 0xFF; }
int Blue(COLORREF c) { return (c >> 16) & 0xFF; }
TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

template <class F>
TColor MapChannels(TColor Color, F channel) {
  const COLORREF c = ColorToRGB(Color);
  return Rgb(channel(Red(c)), channel(Green(c)), channel(Blue(c)));
}

}  // namespace

ARGB ColorToGPColor(TColor Color) {
  const COLORREF c = ColorToRGB(Color);
  return 0xFF000000u | (static_cast<ARGB>(Red(c)) << 16) | (static_cast<ARGB>(Green(c)) << 8) |
         static_cast<ARGB>(Blue(c));
}

TColor BlendColor(TColor Color1, TColor Color2, int Percent) {
  if (Percent >= 100) return Color1;
  if (Percent <= 0) return Color2;
  const COLORREF c1 = ColorToRGB(Color1);
  const COLORREF c2 = ColorToRGB(Color2);
  const double p = Percent / 100.0;
  auto mix = [p](int a, int b) { return std::min(255, Round(p * a + (1 - p) * b)); };
  return Rgb(mix(Red(c1), Red(c2)), mix(Green(c1), Green(c2)), mix(Blue(c1), Blue(c2)));
}

TColor DarkenColor(TColor Color, int Percent) {
  return MapChannels(Color, [Percent](int c) { return std::clamp(Round(c * (100 - Percent) / 100.0), 0, 255); });
}

TColor AdjustColor(TColor Color, int Percent) {
  return MapChannels(Color, [Percent](int c) {
    if (c == 0) return Percent >= 0 ? std::min(Percent, 255) : 0;
    return Round(c * std::min(Percent + 100, 100) / 100.0) & 0xFF;
  });
}

void CenterRect(TRect& R, int W, int H) {
  R.Right = (R.Left + R.Right + W) / 2;
  R.Bottom = (R.Top + R.Bottom + H) / 2;
  R.Left = R.Right - W;
  R.Top = R.Bottom - H;
}

}  // namespace vad_toolbar
