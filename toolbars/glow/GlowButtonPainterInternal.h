#pragma once
// Private: the content half of the glow button's painter: glyph, caption and notes.
#include <memory>

#include "toolbars/glow/GlowButtonPainter.h"

namespace vad_toolbar::glow_detail {

// `c` is the content rectangle (`r` less the drop-down part where it applies).
void DrawGlowContent(TCanvas* canvas, TGPGraphics& graphics, const TRect& r, const TRect& c, const TGlowPaint& p,
                     TSize& size);

// What measuring found: the caption's box (left, width, height) and the notes' size.
struct TMeasured {
  float TX = 0, TW = 0, TH = 0, NW = 0, NH = 0;
};

// Whether the caption hides its access-key underline: the top-level window hides keyboard
// cues and AlwaysShowAccel is off.
bool HidesAccessKeys(const TGlowPaint& p);
bool HasGlowNotes(const TGlowPaint& p);

// The caption and notes through GDI+: anti-aliased, trimmed and aligned by layout.
class TSmoothCaption {
 public:
  TSmoothCaption(TGPGraphics& graphics, const TGlowPaint& p);
  ~TSmoothCaption();
  // Measures in `l`; with a glyph, `l` then loses its width and the spacing, and the notes are measured in it.
  TMeasured Measure(const String& text, TGPRectF& l, int glyphWidth);
  void Draw(const String& text, TGPRectF l, const TMeasured& measured);

 private:
  TGPGraphics& FGraphics;
  const TGlowPaint& FPaint;
  std::unique_ptr<TGPFontFamily> FFamily;
  std::unique_ptr<TGPFont> FFont;
  std::unique_ptr<TGPStringFormat> FFormat;
};

}  // namespace vad_toolbar::glow_detail
