#include "toolbarbase/VadMenuRecords.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/forms/Application.h"

namespace vad_toolbar::menus {

EInvalidPropertyIndex::EInvalidPropertyIndex(int Index)
    : Exception(u"Invalid property index " + IntToStr(Index) + u".") {}

namespace {

TColor& Pick(int Index, TColor& First, TColor& Second) {
  if (Index == 0) return First;
  if (Index == 1) return Second;
  throw EInvalidPropertyIndex(Index);
}

}  // namespace

void RefreshStyledMenu(TComponent* Menu, bool Rebuild) {
  if (auto* menu = dynamic_cast<IMenuRefresh*>(Menu)) menu->RefreshMenu(Rebuild);
}

void TGradientBar::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TGradientBar*>(&Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FGradientDirection = source->FGradientDirection;
}

TColor TGradientBar::GetColor(int Index) const {
  TColor first = FColor, second = FColorTo;
  return Pick(Index, first, second);
}

void TGradientBar::SetColor(int Index, TColor Value) { Pick(Index, FColor, FColorTo) = Value; }

TColor TMarkedBar::CheckColor(int Index) const {
  TColor first = Marks.CheckColor, second = Marks.CheckColorTo;
  return Pick(Index, first, second);
}

void TMarkedBar::SetCheckColor(int Index, TColor Value) {
  Pick(Index, Marks.CheckColor, Marks.CheckColorTo) = Value;
  Changed(false);
}

TColor TMarkedBar::RadioColor(int Index) const {
  TColor first = Marks.RadioColor, second = Marks.RadioColorTo;
  return Pick(Index, first, second);
}

void TMarkedBar::SetRadioColor(int Index, TColor Value) {
  Pick(Index, Marks.RadioColor, Marks.RadioColorTo) = Value;
  Changed(false);
}

void TIconBar::SetSize(int Value) {
  FSize = Value < 16 ? 16 : Value;
  Changed(true);
}

void TIconBar::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TIconBar*>(&Source);
  if (!source) {
    TGradientBar::Assign(Source);
    return;
  }
  Marks = source->Marks;
  SetSize(source->FSize);
  SeparatorColor = source->SeparatorColor;
}

// The screen's menu font in the window text colour; the notes font 2 points smaller.
TSelectedItem::TSelectedItem()
    : TMarkedBar(TColor(0xC2EEFF), clNone, gdVertical, TColor(0x3E80FE)),
      FFont(std::make_unique<TFont>()),
      FNotesFont(std::make_unique<TFont>()) {
  if (Screen) {
    FFont->Assign(*Screen->MenuFont());
    FNotesFont->Assign(*Screen->MenuFont());
  }
  FFont->SetColor(clWindowText);
  FNotesFont->SetSize(FNotesFont->Size() - 2);
  FNotesFont->SetColor(clWindowText);
}

void TSelectedItem::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TSelectedItem*>(&Source);
  if (!source) {
    TGradientBar::Assign(Source);
    return;
  }
  ColorMirror = source->ColorMirror;
  ColorMirrorTo = source->ColorMirrorTo;
  BorderColor = source->BorderColor;
  FFont->Assign(*source->FFont);
  UseSystemFont = source->UseSystemFont;
  Marks = source->Marks;
}

void TSeparator::Assign(const TPersistent& Source) {
  if (const auto* source = dynamic_cast<const TSeparator*>(&Source)) {
    Width = source->Width;
    GradientType = source->GradientType;
    GradientWidth = source->GradientWidth;
    Margin = source->Margin;
  }
  TGradientBar::Assign(Source);
}

TBackground::~TBackground() = default;

TPicture* TBackground::Image() {
  if (!FImage) {
    FImage = std::make_unique<TPicture>();
    FImage->OnChange = [this](TPersistent*) { ++FStamp; };
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(FImage->Graphic())) {
    bitmap->SetTransparent(true);
    bitmap->SetTransparentMode(tmAuto);
  }
  return FImage.get();
}

void TBackground::SetImage(TPicture* Value) {
  if (Value) Image()->Assign(*Value);
  else FImage.reset();
  ++FStamp;
  Changed(false);
}

TBitmap* TBackground::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

void TBackground::Assign(const TPersistent& Source) {
  if (const auto* source = dynamic_cast<const TBackground*>(&Source)) {
    SetImage(source->FImage.get());
    OffsetX = source->OffsetX;
    OffsetY = source->OffsetY;
    Position = source->Position;
  }
  TGradientBar::Assign(Source);
}

void TBackground::CalcPicturePosition(const TRect& R, TSize PictureSize, int& X, int& Y) const {
  X = R.Left;
  Y = R.Top;
  if (PictureSize.cx <= 0 || PictureSize.cy <= 0) return;
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  switch (Position) {
    case bpTopLeft: case bpBottomLeft: X += OffsetX; break;
    case bpTopRight: case bpBottomRight: X += w + OffsetX - PictureSize.cx; break;
    case bpTopCenter: case bpBottomCenter: case bpCenter: X += (w - PictureSize.cx) / 2 + OffsetX; break;
    default: break;
  }
  switch (Position) {
    case bpTopLeft: case bpTopRight: case bpTopCenter: Y += OffsetY; break;
    case bpBottomLeft: case bpBottomRight: case bpBottomCenter: Y += h + OffsetY - PictureSize.cy; break;
    case bpCenter: Y += (h - PictureSize.cy) / 2 + OffsetY; break;
    default: break;
  }
}

}  // namespace vad_toolbar::menus

using namespace vad_toolbar::menus;

KES_PUBLISHED_CPP(TGradientBar) {}
KES_PUBLISHED_CPP(TMarkedBar) {}
KES_PUBLISHED_CPP(TIconBar) {}
KES_PUBLISHED_CPP(TSelectedItem) {}
KES_PUBLISHED_CPP(TSeparator) {}
KES_PUBLISHED_CPP(TBackground) {}
