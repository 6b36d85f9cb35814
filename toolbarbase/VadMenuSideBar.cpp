/*
 * Implements the caption and side bar records: their starting values, deep copies and published
 * properties. Fonts and backgrounds are owned objects, so setters and Assign copy contents into
 * them and never take over the caller's object. Refreshes go to the menu stored in the base
 * record, which the bar doesn't hand on to its two backgrounds, so the bar's setters ask for the
 * refresh themselves.
 */
#include "toolbarbase/VadMenuSideBar.h"

#include "platform/classes/Published.h"
#include "platform/vcl/menus/Menus.h"

namespace vad_toolbar::menus {

TBarCaption::TBarCaption() : FFont(std::make_unique<TFont>()) {
  FFont->SetName(u"Tahoma");
  FFont->SetSize(14);
  FFont->SetColor(clWhite);
  FFont->SetStyle(TFontStyles{fsBold, fsItalic});
}

TBarCaption::~TBarCaption() = default;

void TBarCaption::SetFont(TFont* value) {
  // Copies into the owned font, so pointers from Font() stay valid; `value` is dereferenced and
  // must not be null.
  FFont->Assign(*value);
  Changed(true);
}

void TBarCaption::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TBarCaption*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  // Values go straight into the fields and no refresh follows, so the caller has to ask for one.
  // The menu pointer stays as it was.
  FOffsetY = source->FOffsetY;
  FAlignment = source->FAlignment;
  FCaption = source->FCaption;
  FFont->Assign(*source->FFont);
  FShadowColor = source->FShadowColor;
  FHighlightColor = source->FHighlightColor;
  FDepth = source->FDepth;
  FDirection = source->FDirection;
}

TSideBar::TSideBar() : FImage(std::make_unique<TBackground>()), FBackground(std::make_unique<TBackground>()) {}

TSideBar::~TSideBar() = default;

void TSideBar::SetVisible(bool value) {
  FVisible = value;
  const auto* main = dynamic_cast<TMainMenu*>(Menu());
  // The cast gives null for a popup menu, another component or no menu at all, and the flag is
  // then just stored. A main menu without a window handle has nothing on screen to measure yet.
  if (main && main->WindowHandle()) Changed(true);
}

void TSideBar::SetImage(TBackground* value) {
  FImage->Assign(*value);
  Changed(true);
}

void TSideBar::SetBackground(TBackground* value) {
  FBackground->Assign(*value);
  // Called for its side effect: copying a background without a picture frees this one's, and the
  // read creates an empty picture again. If a bitmap was copied, the read also marks it
  // transparent.
  FBackground->Image();
  Changed(true);
}

void TSideBar::Assign(const TPersistent& aSource) {
  // A source that is only a caption skips this block and still gives its text settings through the
  // base call below. FVisible is written directly, which avoids the refresh in SetVisible.
  if (const auto* source = dynamic_cast<const TSideBar*>(&aSource)) {
    FVisible = source->FVisible;
    FImage->Assign(*source->FImage);
    FBackground->Assign(*source->FBackground);
    FPosition = source->FPosition;
    FSize = source->FSize;
    FSplitterWidth = source->FSplitterWidth;
    FSplitterMargin = source->FSplitterMargin;
    FSplitterGradientWidth = source->FSplitterGradientWidth;
    FSplitterGradientType = source->FSplitterGradientType;
    FBorderColor = source->FBorderColor;
  }
  TBarCaption::Assign(aSource);
}

}  // namespace vad_toolbar::menus

using namespace vad_toolbar::menus;

KES_PUBLISHED_CPP(TBarCaption) {
  using C = TBarCaption;
  const TTypeInfo* color = ColorTypeInfo();
  // OffsetY has no entry here, nor does Position in the side bar's list below, so those two are
  // set from code.
  b.Property(u"Alignment", &C::Alignment, &C::SetAlignment).Default(taLeftJustify);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"Font", &C::Font, &C::SetFont);
  b.Property(u"ShadowColor", &C::ShadowColor, &C::SetShadowColor).AsNamedInteger(color).Default(clNone);
  b.Property(u"Depth", &C::Depth, &C::SetDepth).Default(1);
  b.Property(u"Direction", &C::Direction, &C::SetDirection).Default(dDownToUp);
  b.Property(u"HighlightColor", &C::HighlightColor, &C::SetHighlightColor).AsNamedInteger(color).Default(clNone);
}

KES_PUBLISHED_CPP(TSideBar) {
  using C = TSideBar;
  const TTypeInfo* color = ColorTypeInfo();
  b.Property(u"Visible", &C::Visible, &C::SetVisible).Default(false);
  b.Property(u"VisibleIn", &C::VisibleIn, &C::SetVisibleIn).Default(viFirstVisible);
  b.Property(u"Image", &C::Image, &C::SetImage);
  b.Property(u"Background", &C::Background, &C::SetBackground);
  b.Property(u"Size", &C::Size, &C::SetSize).Default(24);
  b.Property(u"SplitterColor", &C::SplitterColor, &C::SetSplitterColor).AsNamedInteger(color).Default(0x808080);
  // Zero is black, a real colour, unlike the clNone used for unset colours elsewhere in these
  // records.
  b.Property(u"SplitterColorTo", &C::SplitterColorTo, &C::SetSplitterColorTo).AsNamedInteger(color).Default(0);
  b.Property(u"SplitterWidth", &C::SplitterWidth, &C::SetSplitterWidth).Default(1);
  b.Property(u"SplitterMargin", &C::SplitterMargin, &C::SetSplitterMargin).Default(0);
  b.Property(u"SplitterGradientWidth", &C::SplitterGradientWidth, &C::SetSplitterGradientWidth).Default(0);
  b.Property(u"SplitterGradientType", &C::SplitterGradientType, &C::SetSplitterGradientType).Default(gtBoth);
  b.Property(u"BorderColor", &C::BorderColor, &C::SetBorderColor).AsNamedInteger(color).Default(0xA19D9D);
}
