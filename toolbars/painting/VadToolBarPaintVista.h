#pragma once
// The two-tone area with a caption, a picture and a grabber strip, and the
// reduced glow-button face the ribbon's scroll and customize buttons paint.
#include <cstdint>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

struct TVistaArea {
  TColor Color = clNone, ColorTo = clNone, ColorMirror = clNone, ColorMirrorTo = clNone, BorderColor = clNone;
  TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
  String Caption;
  TFont* Font = nullptr;
  TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  bool ImageEnabled = true;
  TGlyphPosition PicturePosition = gpLeft;
  bool GrabberShown = false, GrabberLine = false, Enabled = true, Focus = false, GrabberAtBottom = false;
  TGraphic* Picture = nullptr;
  TAntiAlias AntiAlias = aaClearType;
  bool Rounded = false;
};

void DrawVistaGradientEx(TCanvas* canvas, const TRect& r, const TVistaArea& area);
// No picture, no images and no grabber.
void DrawVistaGradient(TCanvas* canvas, const TRect& r, TColor color, TColor colorTo, TColor colorMirror,
                       TColor colorMirrorTo, TColor borderColor, TGDIPGradient gradient, TGDIPGradient gradientMirror,
                       const String& caption, TFont* font, bool enabled, bool focus, TAntiAlias antiAlias,
                       bool rounded);

// Layout 0..7: picture left, above, right, below of the text; 4..7 the same with the text pushed to that side.
struct TGlowFace {
  TColor Color = clNone, ColorTo = clNone, ColorMirror = clNone, ColorMirrorTo = clNone, BorderColor = clNone;
  TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
  String Caption, WideCaption;
  bool DrawCaption = true;
  TFont* Font = nullptr;
  TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  bool ImageEnabled = true;
  int Layout = 0;
  bool DropDown = false, DropDownSplit = false, Enabled = true, Focus = false, DropDownAtBottom = false;
  TGraphic* Picture = nullptr;
  TAntiAlias AntiAlias = aaClearType;
  bool ShowPicture = true;
  TGraphic* Graphic = nullptr;
  int DownPart = 0;
  bool Transparent = false, Hot = false;
  int ButtonPosition = 0;
  bool DropDownLine = false, ShowBorder = true, TextInWholeRect = false, WordWrap = false, MeasureOnly = false;
  bool Rounded = true, ArrowDown = true;
  int Spacing = 2;
  StringTrimming Trimming = StringTrimmingNone;
};

// `size` receives the picture-and-caption block.
void DrawGlowButtonFace(TCanvas* canvas, const TRect& r, const TGlowFace& face, TSize& size);

}  // namespace vad_toolbar
