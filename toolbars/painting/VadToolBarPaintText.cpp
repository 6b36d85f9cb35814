#include "toolbars/painting/VadToolBarPaintText.h"

#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar {

namespace {

StringAlignment AlignmentOf(uint8_t Alignment) {
  if (Alignment == 0) return StringAlignmentNear;
  return Alignment == 1 ? StringAlignmentFar : StringAlignmentCenter;
}

void DrawThroughGdiPlus(TCanvas* Canvas, uint8_t Alignment, const TRect& R, const String& Text, TFont* Font,
                        bool Enabled, bool Draw, TAntiAlias AntiAlias, bool Ellipsis, bool WordWrap, TRect& TextRect) {
  TGPGraphics graphics(Canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                         : TextRenderingHintAntiAlias);
  std::unique_ptr<TGPFont> font(TGPGraphics::MakeFont(*Font));
  TGPSolidBrush brush(ColorToGPColor(Enabled ? Font->Color() : clGray));
  TGPStringFormat format(0, 0);
  format.SetAlignment(AlignmentOf(Alignment));
  format.SetLineAlignment(StringAlignmentCenter);
  format.SetHotkeyPrefix(HotkeyPrefixShow);
  const float width = static_cast<float>(R.Right - R.Left), height = static_cast<float>(R.Bottom - R.Top);
  const TGPRectF whole = BuildRectF(R.Left, R.Top, width, height);
  const TGPRectF wide = BuildRectF(R.Left, R.Top, 1000, height);
  auto measure = [&](const String& text, const TGPRectF& layout) {
    TGPRectF box{};
    graphics.MeasureString(text, static_cast<int>(text.size()), font.get(), layout, &format, box);
    return box;
  };
  const TGPRectF box = measure(Text, (!Draw || (WordWrap && !Ellipsis)) ? whole : wide);
  TextRect = text_detail::RoundedBox(box);
  if (!Draw) return;
  String text = Text;
  if (box.Width > width && (Ellipsis || !WordWrap)) {
    const String suffix = Ellipsis ? u"..." : u"";
    for (size_t tries = 0; tries <= Text.size(); ++tries) {
      if (measure(text + suffix, wide).Width <= width || text.empty()) break;
      text.pop_back();
    }
    text += suffix;
  }
  graphics.DrawString(text, static_cast<int>(text.size()), font.get(), whole, &format, &brush);
}

}  // namespace

void DrawTextWithEllipsis(TCanvas* Canvas, uint8_t Alignment, uint32_t DrawTextFlags, const TRect& R,
                          const String& Text, TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias,
                          bool Ellipsis, bool WordWrap, TRect& TextRect) {
  TextRect = TRect(0, 0, 0, 0);
  if (Text.empty()) return;
  Canvas->Font()->SetName(Font->Name());
  if (AntiAlias != aaNone && IsVectorFont(Canvas)) {
    DrawThroughGdiPlus(Canvas, Alignment, R, Text, Font, Enabled, Draw, AntiAlias, Ellipsis, WordWrap, TextRect);
    return;
  }
  RECT measured{0, 0, 1000, 100};
  DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
  TextRect = TRect(measured.left, measured.top, measured.right, measured.bottom);
  if (!Draw) return;
  RECT target{R.Left, R.Top, R.Right, R.Bottom};
  DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &target, DrawTextFlags);
}

}  // namespace vad_toolbar
