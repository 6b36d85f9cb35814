#pragma once
// The glow button's face in one call: the two-half gradient with a separately
// shaded drop-down part, the frame by place in a group, the focus frames, the
// caption with its notes, the glyph and the drop-down arrow; or, measuring,
// only the size of the glyph-and-caption block.
#include <cstdint>

#include "graphics/VadGDIP.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

// The painter's inputs, named as the button hands them over.
struct TGlowPaint {
  TControl* Control = nullptr;
  TColor Color = clNone, ColorTo = clNone, ColorMirror = clNone, ColorMirrorTo = clNone;
  TColor BorderColor = clNone, BorderColorFocused = clNone;
  TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
  String Caption, WideCaption;
  bool DefaultCaptionDrawing = true;
  TFont* Font = nullptr;
  TCustomImageList* Images = nullptr;
  TCustomImageList* DisabledImages = nullptr;
  int ImageIndex = -1;
  bool EnabledImage = true;
  TButtonLayout Layout = blGlyphLeft;
  bool DropDownButton = false, Highlighted = false, Enabled = true, FocusFrame = false;
  TDropDownPosition DropDownPosition = dpRight;
  TGraphic* Picture = nullptr;
  TSize GlyphSize{0, 0};  // below 1: the natural size
  TAntiAlias AntiAlias = aaClearType;
  bool DefaultPicDrawing = true;
  TBitmap* GlyphBitmap = nullptr;
  uint8_t DropDownHover = 0;  // 1 over the drop-down part, 2 over the main part
  bool Flat = false, MouseEnter = false;
  TButtonPosition Position = bpStandalone;
  bool DropDownSplit = true, Border = true, OverlappedText = false, WordWrap = true, MeasureOnly = false;
  bool Rounded = true, DropDownDown = true;
  int Spacing = 2;
  StringTrimming Trimming = StringTrimmingNone;
  TStrings* Notes = nullptr;
  TFont* NotesFont = nullptr;
  bool Checked = false, DroppedDown = false, TranspHover = false, OnGlassQAT = false;
  int MarginHorz = 1, MarginVert = 1;
  bool NoBorderDefault = false, AlwaysShowAccel = false;
};

// `size` receives the width and height of the content block.
void DrawGlowButton(TCanvas* canvas, const TRect& r, const TGlowPaint& p, TSize& size);

// The size of the drop-down part, 14 pixels at 96 dpi.
int GlowDropDownSize();
// Rows of 2N - 1, 2N - 3, ... pixels with N = round(3 × DPI factor), excluding each end pixel.
void DrawGlowDropArrow(TCanvas* canvas, TPoint anchor, TColor color, bool down);
void DrawGlowDropArrowGP(TCanvas* canvas, TPoint anchor, TColor color);
// `bands` (0 taken as 1) from `color1` to `color2`, top to bottom or left to right.
void DrawGlowBands(TCanvas* canvas, const TRect& r, TColor color1, TColor color2, int bands, bool vertical);

}  // namespace vad_toolbar
