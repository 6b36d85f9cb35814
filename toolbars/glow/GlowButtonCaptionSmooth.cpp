/*
 * Measures and draws a caption, with optional notes under it, through GDI+. The TSmoothCaption
 * constructor fixes font, alignment, access-key style and text rendering from the TGlowPaint.
 * Measure must come first, since Draw needs its heights to centre caption and notes as one block.
 * Draw also changes the shared format when there are notes, so a later Measure on the same object
 * would work with top alignment.
 */
#include "platform/vcl/controls/Controls.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/WindowStyles.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonPainterInternal.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar::glow_detail {

namespace {

// Bold 1, italic 2, underline 4 and strikeout 8 in GDI+, in the same order as the VCL style set,
// so the bits pass over untranslated.
constexpr int kEveryStyle = 1 | 2 | 4 | 8;

// Only the two adjusted layouts leave the centre; plain blGlyphLeft still centres its text.
StringAlignment HorizontalAlignment(TButtonLayout layout) {
  if (layout == blGlyphLeftAdjusted) return StringAlignmentNear;
  return layout == blGlyphRightAdjusted ? StringAlignmentFar : StringAlignmentCenter;
}

StringAlignment VerticalAlignment(TButtonLayout layout) {
  if (layout == blGlyphTopAdjusted) return StringAlignmentNear;
  return layout == blGlyphBottomAdjusted ? StringAlignmentFar : StringAlignmentCenter;
}

std::unique_ptr<TGPFont> FontOf(TGPFontFamily& family, TFont& font, int styleMask) {
  // The font size is in points, which is why the font is built with UnitPoint below.
  const int style = static_cast<int>(font.Style().Bits()) & styleMask;
  return std::make_unique<TGPFont>(&family, static_cast<float>(font.Size()), style, UnitPoint);
}

TGPRectF Box(TGPGraphics& graphics, const String& text, TGPFont* font, const TGPRectF& l, TGPStringFormat* format) {
  TGPRectF box{};
  graphics.MeasureString(text, static_cast<int>(text.size()), font, l, format, box);
  return box;
}

}  // namespace

bool HasGlowNotes(const TGlowPaint& p) { return p.Notes && p.Notes->Count() > 0 && p.NotesFont; }

bool HidesAccessKeys(const TGlowPaint& p) {
  if (p.AlwaysShowAccel || !p.Control) return false;
  // The access-key state is asked of the topmost parent. If that has no window handle yet the keys
  // count as shown, and none is created just to ask.
  TControl* top = p.Control;
  while (top->Parent()) top = top->Parent();
  auto* window = dynamic_cast<TWinControl*>(top);
  if (!window || !window->HandleAllocated()) return false;
  return SendMessage(window->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL;
}

TSmoothCaption::TSmoothCaption(TGPGraphics& graphics, const TGlowPaint& p)
    : FGraphics(graphics),
      FPaint(p),
      FFamily(text_detail::CaptionFamily(p.Font)),
      FFont(FontOf(*FFamily, *p.Font, text_detail::kBoldItalicUnderline)),
      FFormat(std::make_unique<TGPStringFormat>(p.WordWrap ? 0 : StringFormatFlagsNoWrap)) {
  FFormat->SetAlignment(HorizontalAlignment(p.Layout));
  FFormat->SetLineAlignment(VerticalAlignment(p.Layout));
  // Both modes read an ampersand as a prefix and not as text; they differ only in drawing the
  // underline.
  FFormat->SetHotkeyPrefix(HidesAccessKeys(p) ? HotkeyPrefixHide : HotkeyPrefixShow);
  FFormat->SetTrimming(p.Trimming);
  // ClearType blends each colour channel against an opaque background, which glass does not offer,
  // so plain smoothing is used there. The hint stays set on the caller's graphics.
  if (p.AntiAlias == aaClearType)
    graphics.SetTextRenderingHint(p.OnGlassQAT ? TextRenderingHintAntiAlias : TextRenderingHintClearTypeGridFit);
  else graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
}

TSmoothCaption::~TSmoothCaption() = default;

TMeasured TSmoothCaption::Measure(const String& text, TGPRectF& l, int glyphWidth) {
  const TGPRectF caption = Box(FGraphics, text, FFont.get(), l, FFormat.get());
  TMeasured m{caption.X, caption.Width, caption.Height, 0, 0};
  // The rectangle belongs to the caller and comes back narrower: width 100 with a 16 pixel glyph
  // and spacing 2 leaves 82. The notes are measured in that width.
  if (glyphWidth > 0) l.Width -= static_cast<float>(glyphWidth + FPaint.Spacing);
  if (!HasGlowNotes(FPaint)) return m;
  auto family = text_detail::CaptionFamily(FPaint.NotesFont);
  auto font = FontOf(*family, *FPaint.NotesFont, kEveryStyle);
  const TGPRectF notes = Box(FGraphics, FPaint.Notes->Text(), font.get(), l, FFormat.get());
  m.NW = notes.Width;
  m.NH = notes.Height;
  return m;
}

void TSmoothCaption::Draw(const String& aText, TGPRectF l, const TMeasured& measured) {
  const bool notes = HasGlowNotes(FPaint);
  if (notes) {
    FFormat->SetLineAlignment(StringAlignmentNear);
    // Centres the two texts together, which needs the top alignment set above. With height 60,
    // caption 14 and notes 26 the text starts 10 lower.
    l.Y += (l.Height - measured.TH - measured.NH) / 2;
  }
  l.X -= 1;
  TGPSolidBrush brush(ColorToGPColor(FPaint.Enabled ? FPaint.Font->Color() : TColor(0x808080)));
  FGraphics.DrawString(aText, static_cast<int>(aText.size()), FFont.get(), l, FFormat.get(), &brush);
  if (!notes) return;
  l.Y += measured.TH;
  auto family = text_detail::CaptionFamily(FPaint.NotesFont);
  auto font = FontOf(*family, *FPaint.NotesFont, kEveryStyle);
  TGPSolidBrush notesBrush(ColorToGPColor(FPaint.NotesFont->Color()));
  const String text = FPaint.Notes->Text();
  FGraphics.DrawString(text, static_cast<int>(text.size()), font.get(), l, FFormat.get(), &notesBrush);
}

}  // namespace vad_toolbar::glow_detail
