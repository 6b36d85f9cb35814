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

void TBarCaption::SetFont(const TFont& Value) {
  FFont->Assign(Value);
  Changed(true);
}

void TBarCaption::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TBarCaption*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  FOffsetY = source->FOffsetY;
  Alignment = source->Alignment;
  Caption = source->Caption;
  FFont->Assign(*source->FFont);
  ShadowColor = source->ShadowColor;
  HighlightColor = source->HighlightColor;
  Depth = source->Depth;
  Direction = source->Direction;
}

TSideBar::TSideBar() : FImage(std::make_unique<TBackground>()), FBackground(std::make_unique<TBackground>()) {}

TSideBar::~TSideBar() = default;

void TSideBar::SetVisible(bool Value) {
  FVisible = Value;
  const auto* main = dynamic_cast<TMainMenu*>(Menu());
  if (main && main->WindowHandle()) Changed(true);
}

void TSideBar::SetImage(const TBackground& Value) {
  FImage->Assign(Value);
  Changed(true);
}

void TSideBar::SetBackground(const TBackground& Value) {
  FBackground->Assign(Value);
  FBackground->Image();
  Changed(true);
}

void TSideBar::Assign(const TPersistent& Source) {
  if (const auto* source = dynamic_cast<const TSideBar*>(&Source)) {
    FVisible = source->FVisible;
    FImage->Assign(*source->FImage);
    FBackground->Assign(*source->FBackground);
    FPosition = source->FPosition;
    Size = source->Size;
    SplitterWidth = source->SplitterWidth;
    SplitterMargin = source->SplitterMargin;
    SplitterGradientWidth = source->SplitterGradientWidth;
    SplitterGradientType = source->SplitterGradientType;
    BorderColor = source->BorderColor;
  }
  TBarCaption::Assign(Source);
}

}  // namespace vad_toolbar::menus

using namespace vad_toolbar::menus;

KES_PUBLISHED_CPP(TBarCaption) {}
KES_PUBLISHED_CPP(TSideBar) {}
