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

void TBarCaption::SetFont(const TFont& value) {
  FFont->Assign(value);
  Changed(true);
}

void TBarCaption::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TBarCaption*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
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
  if (main && main->WindowHandle()) Changed(true);
}

void TSideBar::SetImage(const TBackground& value) {
  FImage->Assign(value);
  Changed(true);
}

void TSideBar::SetBackground(const TBackground& value) {
  FBackground->Assign(value);
  FBackground->Image();
  Changed(true);
}

void TSideBar::Assign(const TPersistent& aSource) {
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

KES_PUBLISHED_CPP(TBarCaption) {}
KES_PUBLISHED_CPP(TSideBar) {}
