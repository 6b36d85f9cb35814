/*
 * Draws a push button with a picture next to its caption, and fills in caption, modal result and
 * key role from a chosen kind. The layout setters store a value and ask for a repaint; Paint works
 * out the positions afresh from glyph, margin, spacing and text size. Changes to the glyph bitmap
 * itself come back through its OnChange and repaint in the same way. The block at the end
 * publishes the properties by name.
 */
#include "platform/vcl/stdctrls/Buttons.h"

#include <algorithm>

#include "platform/classes/BuiltInTexts.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"

namespace {

struct TKindDefaults {
  const char16_t* Caption;
  TModalResult Result;
};

TKindDefaults DefaultsOf(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return {u"OK", mrOk};
    case bkCancel: return {u"Cancel", mrCancel};
    case bkHelp: return {u"&Help", mrNone};
    case bkYes: return {u"&Yes", mrYes};
    case bkNo: return {u"&No", mrNo};
    case bkClose: return {u"&Close", mrNone};
    case bkAbort: return {u"Abort", mrAbort};
    case bkRetry: return {u"&Retry", mrRetry};
    case bkIgnore: return {u"&Ignore", mrIgnore};
    case bkAll: return {u"&All", mrAll};
    default: return {u"", mrNone};
  }
}

}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = [this](TPersistent*) { Invalidate(); };
}

// The handler captures this, and the bitmap is destroyed only after this body has run, so the
// handler is taken off first.
TBitBtn::~TBitBtn() { FGlyph->OnChange = nullptr; }

void TBitBtn::SetNumGlyphs(int value) {
  // Paint divides the glyph's width by this number, so it must not reach 0: 0 becomes 1, and 9
  // becomes 4.
  FNumGlyphs = std::clamp(value, 1, 4);
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value) {
  FLayout = value;
  Invalidate();
}

void TBitBtn::SetMargin(int value) {
  FMargin = value;
  Invalidate();
}

void TBitBtn::SetSpacing(int value) {
  FSpacing = value;
  Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind value) {
  FKind = value;
  // A custom kind leaves the caption, the modal result and the default and cancel roles as they
  // are.
  if (value == bkCustom) return;
  TKindDefaults defaults = DefaultsOf(value);
  // A caption read before the kind stays.
  if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(ResStr(defaults.Caption));
  SetModalResult(defaults.Result);
  if (value == bkOK || value == bkYes) SetDefault(true);
  if (value == bkCancel || value == bkNo) SetCancel(true);
}

// The button face as TButton paints it, then the glyph and the caption laid
// out together in the middle (or from Margin).
void TBitBtn::Paint() {
  String caption = Caption();
  // Emptied so that the inherited paint draws the face without its text; the caption goes back
  // right after.
  SetCaption(u"");
  TButton::Paint();
  SetCaption(caption);
  TCanvas& canvas = *Canvas();
  int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
  int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
  TSize text = canvas.TextExtent(caption);
  bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  int gap = glyphWidth > 0 && !caption.empty() ? FSpacing : 0;
  // Sizes add up along the layout's axis: glyph 16, gap 4 and text 30 make 50, so on a button 90
  // wide the glyph starts at 20 and the text at 40.
  int total = horizontal ? glyphWidth + gap + text.cx : glyphHeight + gap + text.cy;
  int space = horizontal ? Width() : Height();
  int start = FMargin >= 0 ? FMargin : (space - total) / 2;
  TPoint glyphAt;
  TRect textRect;
  switch (FLayout) {
    case blGlyphLeft:
      glyphAt = Point(start, (Height() - glyphHeight) / 2);
      textRect = Bounds(start + glyphWidth + gap, 0, text.cx + 1, Height());
      break;
    case blGlyphRight:
      textRect = Bounds(start, 0, text.cx + 1, Height());
      glyphAt = Point(start + text.cx + gap, (Height() - glyphHeight) / 2);
      break;
    case blGlyphTop:
      glyphAt = Point((Width() - glyphWidth) / 2, start);
      textRect = Bounds(0, start + glyphHeight + gap, Width(), text.cy);
      break;
    case blGlyphBottom:
      textRect = Bounds(0, start, Width(), text.cy);
      glyphAt = Point((Width() - glyphWidth) / 2, start + text.cy + gap);
      break;
  }
  if (Pressed()) {
    glyphAt = Point(glyphAt.X + 1, glyphAt.Y + 1);
    textRect = Rect(textRect.Left + 1, textRect.Top + 1, textRect.Right + 1, textRect.Bottom + 1);
  }
  if (glyphWidth > 0) {
    // A disabled button takes the second part: a strip 32 wide with NumGlyphs 2 has parts of 16,
    // and this one is copied from x 16.
    int part = !Enabled() && FNumGlyphs > 1 ? 1 : 0;
    TBitmap piece;
    piece.SetSize(glyphWidth, glyphHeight);
    piece.Canvas()->CopyRect(Rect(0, 0, glyphWidth, glyphHeight), FGlyph->Canvas(),
                             Bounds(part * glyphWidth, 0, glyphWidth, glyphHeight));
    piece.SetTransparent(true);
    canvas.Draw(glyphAt.X, glyphAt.Y, &piece);
  }
  // Side by side, the text rectangle already starts where the text should; above or below, it
  // spans the button's width and the text is centred in it.
  UINT align = horizontal ? DT_LEFT : DT_CENTER;
  PaintCaption(textRect, align | DT_VCENTER);
}

// Each Default repeats the member's initial value in the class; change both together.
KES_PUBLISHED_CPP(TBitBtn) {
  b.Property(u"Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
  b.Property(u"Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
  b.Property(u"Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  b.Property(u"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  b.Property(u"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
  b.Property(u"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}
