#include "platform/vcl/controls/Controls.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/WindowStyles.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonPainterInternal.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar::glow_detail {

namespace {

constexpr int kEveryStyle = 1 | 2 | 4 | 8;

StringAlignment HorizontalAlignment(TButtonLayout Layout) {
  if (Layout == blGlyphLeftAdjusted) return StringAlignmentNear;
  return Layout == blGlyphRightAdjusted ? StringAlignmentFar : StringAlignmentCenter;
}

StringAlignment VerticalAlignment(TButtonLayout Layout) {
  if (Layout == blGlyphTopAdjusted) return StringAlignmentNear;
  return Layout == blGlyphBottomAdjusted ? StringAlignmentFar : StringAlignmentCenter;
}

std::unique_ptr<TGPFont> FontOf(TGPFontFamily& Family, TFont& Font, int StyleMask) {
  const int style = static_cast<int>(Font.Style().Bits()) & StyleMask;
  return std::make_unique<TGPFont>(&Family, static_cast<float>(Font.Size()), style, UnitPoint);
}

TGPRectF Box(TGPGraphics& Graphics, const String& Text, TGPFont* Font, const TGPRectF& L, TGPStringFormat* Format) {
  TGPRectF box{};
  Graphics.MeasureString(Text, static_cast<int>(Text.size()), Font, L, Format, box);
  return box;
}

}  // namespace

bool HasGlowNotes(const TGlowPaint& P) { return P.Notes && P.Notes->Count() > 0 && P.NotesFont; }

bool HidesAccessKeys(const TGlowPaint& P) {
  if (P.AlwaysShowAccel || !P.Control) return false;
  TControl* top = P.Control;
  while (top->Parent()) top = top->Parent();
  auto* window = dynamic_cast<TWinControl*>(top);
  if (!window || !window->HandleAllocated()) return false;
  return SendMessage(window->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL;
}

TSmoothCaption::TSmoothCaption(TGPGraphics& Graphics, const TGlowPaint& P)
    : FGraphics(Graphics),
      FPaint(P),
      FFamily(text_detail::CaptionFamily(P.Font)),
      FFont(FontOf(*FFamily, *P.Font, text_detail::kBoldItalicUnderline)),
      FFormat(std::make_unique<TGPStringFormat>(P.WordWrap ? 0 : StringFormatFlagsNoWrap)) {
  FFormat->SetAlignment(HorizontalAlignment(P.Layout));
  FFormat->SetLineAlignment(VerticalAlignment(P.Layout));
  FFormat->SetHotkeyPrefix(HidesAccessKeys(P) ? HotkeyPrefixHide : HotkeyPrefixShow);
  FFormat->SetTrimming(P.Trimming);
  if (P.AntiAlias == aaClearType)
    Graphics.SetTextRenderingHint(P.OnGlassQAT ? TextRenderingHintAntiAlias : TextRenderingHintClearTypeGridFit);
  else
    Graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
}

TSmoothCaption::~TSmoothCaption() = default;

TMeasured TSmoothCaption::Measure(const String& Text, TGPRectF& L, int GlyphWidth) {
  const TGPRectF caption = Box(FGraphics, Text, FFont.get(), L, FFormat.get());
  TMeasured m{caption.X, caption.Width, caption.Height, 0, 0};
  if (GlyphWidth > 0) L.Width -= static_cast<float>(GlyphWidth + FPaint.Spacing);
  if (!HasGlowNotes(FPaint)) return m;
  auto family = text_detail::CaptionFamily(FPaint.NotesFont);
  auto font = FontOf(*family, *FPaint.NotesFont, kEveryStyle);
  const TGPRectF notes = Box(FGraphics, FPaint.Notes->Text(), font.get(), L, FFormat.get());
  m.NW = notes.Width;
  m.NH = notes.Height;
  return m;
}

void TSmoothCaption::Draw(const String& Text, TGPRectF L, const TMeasured& Measured) {
  const bool notes = HasGlowNotes(FPaint);
  if (notes) {
    FFormat->SetLineAlignment(StringAlignmentNear);
    L.Y += (L.Height - Measured.TH - Measured.NH) / 2;
  }
  L.X -= 1;
  TGPSolidBrush brush(ColorToGPColor(FPaint.Enabled ? FPaint.Font->Color() : TColor(0x808080)));
  FGraphics.DrawString(Text, static_cast<int>(Text.size()), FFont.get(), L, FFormat.get(), &brush);
  if (!notes) return;
  L.Y += Measured.TH;
  auto family = text_detail::CaptionFamily(FPaint.NotesFont);
  auto font = FontOf(*family, *FPaint.NotesFont, kEveryStyle);
  TGPSolidBrush notesBrush(ColorToGPColor(FPaint.NotesFont->Color()));
  const String text = FPaint.Notes->Text();
  FGraphics.DrawString(text, static_cast<int>(text.size()), font.get(), L, FFormat.get(), &notesBrush);
}

}  // namespace vad_toolbar::glow_detail
