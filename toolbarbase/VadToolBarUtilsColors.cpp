/*
 * Does colour arithmetic channel by channel and centres rectangles, keeping no state. The colour
 * routines resolve system colours with ColorToRGB, then work on the red, green and blue bytes
 * separately. DarkenColor and AdjustColor pass their per-channel rule to MapChannels, while
 * ColorContrast builds on RelativeLuminance.
 */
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
TColor MapChannels(TColor color, F channel) {
  const COLORREF c = ColorToRGB(color);
  return Rgb(channel(Red(c)), channel(Green(c)), channel(Blue(c)));
}

}  // namespace

// COLORREF holds red in its low byte and ARGB holds blue there, so the two swap: 0x0000FF becomes
// 0xFFFF0000, with alpha fully opaque.
ARGB ColorToGPColor(TColor color) {
  const COLORREF c = ColorToRGB(color);
  return 0xFF000000u | (static_cast<ARGB>(Red(c)) << 16) | (static_cast<ARGB>(Green(c)) << 8) |
         static_cast<ARGB>(Blue(c));
}

// percent is the share of color1: channels 200 and 100 at 25 give 50 + 75 = 125. At either limit
// the input comes back unresolved, so a system colour stays one.
TColor BlendColor(TColor color1, TColor color2, int percent) {
  if (percent >= 100) return color1;
  if (percent <= 0) return color2;
  const COLORREF c1 = ColorToRGB(color1);
  const COLORREF c2 = ColorToRGB(color2);
  const double p = percent / 100.0;
  auto mix = [p](int a, int b) { return std::min(255, Round(p * a + (1 - p) * b)); };
  return Rgb(mix(Red(c1), Red(c2)), mix(Green(c1), Green(c2)), mix(Blue(c1), Blue(c2)));
}

double RelativeLuminance(TColor color) {
  const COLORREF c = ColorToRGB(color);
  const auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(Red(c)) + 0.7152 * channel(Green(c)) + 0.0722 * channel(Blue(c));
}

double ColorContrast(TColor a, TColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor DarkenColor(TColor color, int percent) {
  return MapChannels(color, [percent](int c) { return std::clamp(Round(c * (100 - percent) / 100.0), 0, 255); });
}

TColor AdjustColor(TColor color, int percent) {
  return MapChannels(color, [percent](int c) {
    if (c == 0) return percent >= 0 ? std::min(percent, 255) : 0;
    return Round(c * std::min(percent + 100, 100) / 100.0) & 0xFF;
  });
}

void CenterRect(TRect& r, int w, int h) {
  // The far edges come first because the near ones derive from them: Left 10, Right 50, w 20 gives
  // Right 40, then Left 20.
  r.Right = (r.Left + r.Right + w) / 2;
  r.Bottom = (r.Top + r.Bottom + h) / 2;
  r.Left = r.Right - w;
  r.Top = r.Bottom - h;
}

}  // namespace vad_toolbar
