#pragma once
// The office status bar's drawing routines: banded and mirror gradients, a
// colour mix, one line of text through GDI+ shortened to fit, path
// shortening and the progress gauge.
#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

enum TGaugeOrientation : uint8_t { goHorizontal, goVertical };

struct TGaugeSettings {
  TColor Level0Color = clNone, Level0ColorTo = clNone, Level1Color = clNone, Level1ColorTo = clNone;
  TColor Level2Color = clNone, Level2ColorTo = clNone, Level3Color = clNone, Level3ColorTo = clNone;
  int Level1Perc = 70, Level2Perc = 90;
  TColor BorderColor = clBlack;
  bool ShowBorder = false, Stacked = false, ShowPercentage = true;
  TFont* Font = nullptr;  // not owned
  bool CompletionSmooth = false, ShowGradient = true;
  int Steps = 11;
  int Position = 0;
  TColor BackgroundColor = clNone;
  TGaugeOrientation Orientation = goHorizontal;
  bool IsPercent = true;
  String Suffix, Prefix, Text;
};

// Draw-text format bits of the panel texts.
constexpr UINT kPanelTextFormats[3] = {0x8824, 0x8826, 0x8825};  // left, right, centre
constexpr UINT kPanelPathFormats[3] = {0x4824, 0x4826, 0x4825};
constexpr UINT kPathEllipsisFlag = 0x4000;

void DrawBandGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps, const TRect& r, bool horizontal);
void DrawMirrorGradient(TCanvas* canvas, const TRect& r, TColor color, TColor colorTo, TColor colorMirror,
                        TColor colorMirrorTo, bool vertical, TColor borderColor, bool fill);
TColor MixColors(TColor color1, TColor color2, int percent);
ARGB OpaqueARGB(TColor color);
// Draws (or, with `draw` off, measures) one line of text; `textRect` receives its extent.
void DrawPanelText(TCanvas* canvas, TAlignment alignment, UINT format, const TRect& r, String text, TFont* font,
                   bool enabled, bool draw, TAntiAlias antiAlias, bool endEllipsis, bool noFit, TRect& textRect);
void DrawProgressGauge(TCanvas* canvas, TRect r, int percent, const TGaugeSettings& settings);
String ShortenPathToWidth(const String& path, TCanvas* canvas, int width);
String CutFirstDirectory(String s);
// A TrueType vector font, not a device font, that the screen lists.
bool IsScreenTrueTypeFont(TCanvas* canvas);
