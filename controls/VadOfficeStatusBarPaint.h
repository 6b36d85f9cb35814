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

void DrawBandGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal);
void DrawMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                        TColor ColorMirrorTo, bool Vertical, TColor BorderColor, bool Fill);
TColor MixColors(TColor Color1, TColor Color2, int Percent);
ARGB OpaqueARGB(TColor Color);
// Draws (or, with Draw off, measures) one line of text; TextRect receives its extent.
void DrawPanelText(TCanvas* Canvas, TAlignment Alignment, UINT Format, const TRect& R, String Text, TFont* Font,
                   bool Enabled, bool Draw, TAntiAlias AntiAlias, bool EndEllipsis, bool NoFit, TRect& TextRect);
void DrawProgressGauge(TCanvas* Canvas, TRect R, int Percent, const TGaugeSettings& Settings);
String ShortenPathToWidth(const String& Path, TCanvas* Canvas, int Width);
String CutFirstDirectory(String S);
// A TrueType vector font, not a device font, that the screen lists.
bool IsScreenTrueTypeFont(TCanvas* Canvas);
