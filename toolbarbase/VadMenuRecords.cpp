#include "toolbarbase/VadMenuRecords.h"

#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/forms/Application.h"

namespace vad_toolbar::menus {

EInvalidPropertyIndex::EInvalidPropertyIndex(int index)
    : Exception(u"Invalid property index " + IntToStr(index) + u".") {}

namespace {

TColor& Pick(int index, TColor& first, TColor& second) {
  if (index == 0) return first;
  if (index == 1) return second;
  throw EInvalidPropertyIndex(index);
}

}  // namespace

void RefreshStyledMenu(TComponent* aMenu, bool rebuild) {
  if (auto* menu = dynamic_cast<IMenuRefresh*>(aMenu)) menu->RefreshMenu(rebuild);
}

void TGradientBar::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TGradientBar*>(&aSource);
  if (!source) {
    TPersistent::Assign(aSource);
    return;
  }
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  FGradientDirection = source->FGradientDirection;
}

TColor TGradientBar::GetColor(int index) const {
  TColor first = FColor, second = FColorTo;
  return Pick(index, first, second);
}

void TGradientBar::SetColor(int index, TColor value) { Pick(index, FColor, FColorTo) = value; }

TColor TMarkedBar::CheckColor(int index) const {
  TColor first = FMarks.CheckColor, second = FMarks.CheckColorTo;
  return Pick(index, first, second);
}

void TMarkedBar::SetCheckColor(int index, TColor value) {
  Pick(index, FMarks.CheckColor, FMarks.CheckColorTo) = value;
  Changed(false);
}

TColor TMarkedBar::RadioColor(int index) const {
  TColor first = FMarks.RadioColor, second = FMarks.RadioColorTo;
  return Pick(index, first, second);
}

void TMarkedBar::SetRadioColor(int index, TColor value) {
  Pick(index, FMarks.RadioColor, FMarks.RadioColorTo) = value;
  Changed(false);
}

void TIconBar::SetSize(int value) {
  FSize = value < 16 ? 16 : value;
  Changed(true);
}

void TIconBar::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TIconBar*>(&aSource);
  if (!source) {
    TGradientBar::Assign(aSource);
    return;
  }
  SetMarks(source->Marks());
  SetSize(source->FSize);
  FSeparatorColor = source->FSeparatorColor;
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

void TSelectedItem::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TSelectedItem*>(&aSource);
  if (!source) {
    TGradientBar::Assign(aSource);
    return;
  }
  FColorMirror = source->FColorMirror;
  FColorMirrorTo = source->FColorMirrorTo;
  FBorderColor = source->FBorderColor;
  FFont->Assign(*source->FFont);
  FUseSystemFont = source->FUseSystemFont;
  SetMarks(source->Marks());
}

void TSeparator::Assign(const TPersistent& aSource) {
  if (const auto* source = dynamic_cast<const TSeparator*>(&aSource)) {
    FWidth = source->FWidth;
    FGradientType = source->FGradientType;
    FGradientWidth = source->FGradientWidth;
    FMargin = source->FMargin;
  }
  TGradientBar::Assign(aSource);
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

void TBackground::SetImage(TPicture* value) {
  if (value) Image()->Assign(*value);
  else FImage.reset();
  ++FStamp;
  Changed(false);
}

TBitmap* TBackground::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

void TBackground::Assign(const TPersistent& aSource) {
  if (const auto* source = dynamic_cast<const TBackground*>(&aSource)) {
    SetImage(source->FImage.get());
    FOffsetX = source->FOffsetX;
    FOffsetY = source->FOffsetY;
    FPosition = source->FPosition;
  }
  TGradientBar::Assign(aSource);
}

void TBackground::CalcPicturePosition(const TRect& r, TSize pictureSize, int& x, int& y) const {
  x = r.Left;
  y = r.Top;
  if (pictureSize.cx <= 0 || pictureSize.cy <= 0) return;
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  switch (FPosition) {
    case bpTopLeft:
    case bpBottomLeft: x += FOffsetX; break;
    case bpTopRight:
    case bpBottomRight: x += w + FOffsetX - pictureSize.cx; break;
    case bpTopCenter:
    case bpBottomCenter:
    case bpCenter: x += (w - pictureSize.cx) / 2 + FOffsetX; break;
    default: break;
  }
  switch (FPosition) {
    case bpTopLeft:
    case bpTopRight:
    case bpTopCenter: y += FOffsetY; break;
    case bpBottomLeft:
    case bpBottomRight:
    case bpBottomCenter: y += h + FOffsetY - pictureSize.cy; break;
    case bpCenter: y += (h - pictureSize.cy) / 2 + FOffsetY; break;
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
