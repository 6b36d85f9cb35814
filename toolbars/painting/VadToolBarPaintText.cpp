/*
 * Measures one caption and, if asked, draws it. The GDI+ path picks a layout width, measures, and
 * shortens the text until it fits; the GDI path measures a single line and draws with the caller's
 * flags. Both store the measured box before testing `draw`, so a measuring call gets its result
 * without painting.
 */
#include "toolbars/painting/VadToolBarPaintText.h"

#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar {

namespace {

StringAlignment AlignmentOf(uint8_t alignment) {
  if (alignment == 0) return StringAlignmentNear;
  return alignment == 1 ? StringAlignmentFar : StringAlignmentCenter;
}

void DrawThroughGdiPlus(TCanvas* canvas, uint8_t alignment, const TRect& r, const String& aText, TFont* aFont,
                        bool enabled, bool draw, TAntiAlias antiAlias, bool ellipsis, bool wordWrap, TRect& textRect) {
  TGPGraphics graphics(canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(antiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                         : TextRenderingHintAntiAlias);
  std::unique_ptr<TGPFont> font(TGPGraphics::MakeFont(*aFont));
  TGPSolidBrush brush(ColorToGPColor(enabled ? aFont->Color() : clGray));
  TGPStringFormat format(0, 0);
  format.SetAlignment(AlignmentOf(alignment));
  format.SetLineAlignment(StringAlignmentCenter);
  format.SetHotkeyPrefix(HotkeyPrefixShow);
  const float width = static_cast<float>(r.Right - r.Left), height = static_cast<float>(r.Bottom - r.Top);
  const TGPRectF whole = BuildRectF(r.Left, r.Top, width, height);
  // A width of 1000 keeps a long caption on one line, so its measured width can exceed that of `r`
  // and trigger the cut.
  const TGPRectF wide = BuildRectF(r.Left, r.Top, 1000, height);
  auto measure = [&](const String& text, const TGPRectF& layout) {
    TGPRectF box{};
    graphics.MeasureString(text, static_cast<int>(text.size()), font.get(), layout, &format, box);
    return box;
  };
  const TGPRectF box = measure(aText, (!draw || (wordWrap && !ellipsis)) ? whole : wide);
  textRect = text_detail::RoundedBox(box);
  if (!draw) return;
  String text = aText;
  if (box.Width > width && (ellipsis || !wordWrap)) {
    const String suffix = ellipsis ? u"..." : u"";
    // Drops one character at a time and measures with the suffix added: "Files" is tried as
    // "Files...", "File...", "Fil..." until it fits. An emptied text ends the search, and the
    // suffix is then drawn even if too wide.
    for (size_t tries = 0; tries <= aText.size(); ++tries) {
      if (measure(text + suffix, wide).Width <= width || text.empty()) break;
      text.pop_back();
    }
    text += suffix;
  }
  graphics.DrawString(text, static_cast<int>(text.size()), font.get(), whole, &format, &brush);
}

}  // namespace

void DrawTextWithEllipsis(TCanvas* canvas, uint8_t alignment, uint32_t drawTextFlags, const TRect& r,
                          const String& text, TFont* font, bool enabled, bool draw, TAntiAlias antiAlias, bool ellipsis,
                          bool wordWrap, TRect& textRect) {
  textRect = TRect(0, 0, 0, 0);
  if (text.empty()) return;
  // Set before the vector font test, which looks at the canvas. Just the name is copied, so the
  // GDI path keeps the canvas font's own size and colour.
  canvas->Font()->SetName(font->Name());
  if (antiAlias != aaNone && IsVectorFont(canvas)) {
    DrawThroughGdiPlus(canvas, alignment, r, text, font, enabled, draw, antiAlias, ellipsis, wordWrap, textRect);
    return;
  }
  // DT_CALCRECT paints nothing and resizes the rectangle to the text. It starts at 0, 0, so
  // textRect holds a size here, not a place inside `r`.
  RECT measured{0, 0, 1000, 100};
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
  textRect = TRect(measured.left, measured.top, measured.right, measured.bottom);
  if (!draw) return;
  RECT target{r.Left, r.Top, r.Right, r.Bottom};
  DrawText(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &target, drawTextFlags);
}

}  // namespace vad_toolbar
