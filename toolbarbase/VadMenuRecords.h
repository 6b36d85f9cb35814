#pragma once
// The menu styler's appearance records: gradient bars for the background,
// icon bar, selected item and separators. Their names clash with the toolbar
// family's records, so they live in their own namespace.
#include <cstdint>
#include <memory>

#include "platform/classes/Component.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"

namespace vad_toolbar::menus {

enum TGradientDirection : uint8_t { gdVertical, gdHorizontal };
enum TGradientType : uint8_t { gtLeft, gtRight, gtBoth };
enum TBackgroundPosition : uint8_t {
  bpTopLeft,
  bpTopRight,
  bpBottomLeft,
  bpBottomRight,
  bpTopCenter,
  bpBottomCenter,
  bpTiled,
  bpStretched,
  bpCenter,
  bpXY
};

// Raised by an indexed property read or written outside its indices: "Invalid property index %d.".
class EInvalidPropertyIndex : public Exception {
 public:
  explicit EInvalidPropertyIndex(int index);
};

// An owner-drawn menu as its styler's records reach it: painted again, and
// measured again first with `rebuild`.
class IMenuRefresh {
 public:
  virtual void RefreshMenu(bool rebuild) = 0;

 protected:
  ~IMenuRefresh() = default;
};

// Refreshes `menu` when it is an owner-drawn menu; nothing for nullptr or another component.
void RefreshStyledMenu(TComponent* menu, bool rebuild);

class TGradientBar : public TPersistent {
  KES_CLASS(TGradientBar, TPersistent)

 public:
  explicit TGradientBar(TColor color = TColor(0xD8BDAF), TColor colorTo = clNone,
                        TGradientDirection direction = gdVertical)
      : FGradientDirection(direction), FColor(color), FColorTo(colorTo) {}
  void Assign(const TPersistent& source) override;
  // `index` 0 Color, 1 ColorTo.
  TColor GetColor(int index) const;
  void SetColor(int index, TColor value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { SetColor(0, value); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor value) { SetColor(1, value); }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection value) { FGradientDirection = value; }
  // The menu the record's styler serves; a record without one refreshes nothing.
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* value) { FMenu = value; }

 protected:
  void Changed(bool rebuild) const { RefreshStyledMenu(FMenu, rebuild); }

 private:
  TComponent* FMenu = nullptr;
  TGradientDirection FGradientDirection;
  TColor FColor, FColorTo;
};

// A check and a radio colour pair with their borders and directions, shared by the icon bar and the selected item.
struct TMarkColours {
  TColor CheckColor, CheckColorTo = clNone, CheckBorder = TColor(0x6F4B4B);
  TGradientDirection CheckGradientDirection = gdVertical;
  TColor RadioColor, RadioColorTo = clNone, RadioBorder = TColor(0x6F4B4B);
  TGradientDirection RadioGradientDirection = gdVertical;
};

// A gradient bar with check and radio colour pairs read and written by index (0 the colour, 1 its To colour).
class TMarkedBar : public TGradientBar {
  KES_CLASS(TMarkedBar, TGradientBar)

 public:
  TMarkedBar(TColor color, TColor colorTo, TGradientDirection direction, TColor markColor)
      : TGradientBar(color, colorTo, direction), FMarks{markColor, clNone, TColor(0x6F4B4B), gdVertical, markColor} {}
  TColor CheckColor(int index) const;
  void SetCheckColor(int index, TColor value);
  TColor RadioColor(int index) const;
  void SetRadioColor(int index, TColor value);
  const TMarkColours& Marks() const { return FMarks; }
  void SetMarks(const TMarkColours& value) { FMarks = value; }
  // The published names of the marks.
  TColor CheckColor() const { return FMarks.CheckColor; }
  void SetCheckColor(TColor value) { SetCheckColor(0, value); }
  TColor RadioColor() const { return FMarks.RadioColor; }
  void SetRadioColor(TColor value) { SetRadioColor(0, value); }
  TColor CheckColorTo() const { return FMarks.CheckColorTo; }
  void SetCheckColorTo(TColor value) { SetCheckColor(1, value); }
  TColor CheckBorder() const { return FMarks.CheckBorder; }
  void SetCheckBorder(TColor value) { FMarks.CheckBorder = value; }
  TGradientDirection CheckGradientDirection() const { return FMarks.CheckGradientDirection; }
  void SetCheckGradientDirection(TGradientDirection value) { FMarks.CheckGradientDirection = value; }
  TColor RadioColorTo() const { return FMarks.RadioColorTo; }
  void SetRadioColorTo(TColor value) { SetRadioColor(1, value); }
  TColor RadioBorder() const { return FMarks.RadioBorder; }
  void SetRadioBorder(TColor value) { FMarks.RadioBorder = value; }
  TGradientDirection RadioGradientDirection() const { return FMarks.RadioGradientDirection; }
  void SetRadioGradientDirection(TGradientDirection value) { FMarks.RadioGradientDirection = value; }

 private:
  TMarkColours FMarks;
};

class TIconBar : public TMarkedBar {
  KES_CLASS(TIconBar, TMarkedBar)

 public:
  TIconBar() : TMarkedBar(TColor(0xFFF9F9), TColor(0xBBA0A1), gdHorizontal, TColor(0x6FC0FF)) {}
  void Assign(const TPersistent& source) override;
  int Size() const { return FSize; }
  // Never narrower than 16.
  void SetSize(int value);
  TColor SeparatorColor() const { return FSeparatorColor; }
  void SetSeparatorColor(TColor value) { FSeparatorColor = value; }

 private:
  int FSize = 24;
  TColor FSeparatorColor = clNone;
};

// The highlighted item: a mirror pair, a border and its fonts.
class TSelectedItem : public TMarkedBar {
  KES_CLASS(TSelectedItem, TMarkedBar)

 public:
  TSelectedItem();
  // Copies the mirror pair, the border, the font, UseSystemFont and the marks.
  void Assign(const TPersistent& source) override;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) {
    FFont->Assign(*value);
    Changed(true);
  }
  TFont* NotesFont() const { return FNotesFont.get(); }
  void SetNotesFont(TFont* value) {
    FNotesFont->Assign(*value);
    Changed(true);
  }
  TColor ColorMirror() const { return FColorMirror; }
  void SetColorMirror(TColor value) { FColorMirror = value; }
  TColor ColorMirrorTo() const { return FColorMirrorTo; }
  void SetColorMirrorTo(TColor value) { FColorMirrorTo = value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value) { FBorderColor = value; }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool value) { FUseSystemFont = value; }

 private:
  std::unique_ptr<TFont> FFont, FNotesFont;
  TColor FColorMirror = clNone, FColorMirrorTo = clNone, FBorderColor = TColor(0x6F4B4B);
  bool FUseSystemFont = true;
};

class TSeparator : public TGradientBar {
  KES_CLASS(TSeparator, TGradientBar)

 public:
  TSeparator() : TGradientBar(TColor(0x8F6D6E), clNone, gdHorizontal) {}
  void Assign(const TPersistent& source) override;
  int Width() const { return FWidth; }
  void SetWidth(int value) { FWidth = value; }
  TGradientType GradientType() const { return FGradientType; }
  void SetGradientType(TGradientType value) { FGradientType = value; }
  int GradientWidth() const { return FGradientWidth; }
  void SetGradientWidth(int value) { FGradientWidth = value; }
  int Margin() const { return FMargin; }
  void SetMargin(int value) { FMargin = value; }

 private:
  int FWidth = 1;
  TGradientType FGradientType = gtBoth;
  int FGradientWidth = 0;
  int FMargin = 2;
};

class TBackground : public TGradientBar {
  KES_CLASS(TBackground, TGradientBar)

 public:
  TBackground() : TGradientBar(TColor(0xFFFAFD), clNone, gdVertical) {}
  ~TBackground() override;
  void Assign(const TPersistent& source) override;
  // Made on first read; a bitmap picture is transparent (tmAuto).
  TPicture* Image() const;
  bool HasPicture() const { return FImage && FImage->Graphic() && !FImage->Graphic()->Empty(); }
  // A copy of `value`; nullptr frees the picture.
  void SetImage(TPicture* value);
  // The picture laid out over its gradient, sized to the area drawn.
  TBitmap* Bitmap();
  // Changes with every change of the picture, so caches of it know to lay it out again.
  int PictureStamp() const { return FStamp; }
  // The top-left of a picture of `pictureSize` drawn in `r` (a zero size leaves `r`'s corner).
  void CalcPicturePosition(const TRect& r, TSize pictureSize, int& x, int& y) const;
  TBackgroundPosition Position() const { return FPosition; }
  void SetPosition(TBackgroundPosition value) { FPosition = value; }
  int OffsetX() const { return FOffsetX; }
  void SetOffsetX(int value) { FOffsetX = value; }
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int value) { FOffsetY = value; }
  int MarginX() const { return FMarginX; }
  void SetMarginX(int value) { FMarginX = value; }
  int MarginY() const { return FMarginY; }
  void SetMarginY(int value) { FMarginY = value; }

 private:
  TBackgroundPosition FPosition = bpCenter;
  int FOffsetX = 0, FOffsetY = 0, FMarginX = 0, FMarginY = 0;
  // Made by the first read, which a written window's reading is too.
  mutable std::unique_ptr<TPicture> FImage;
  std::unique_ptr<TBitmap> FBitmap;
  mutable int FStamp = 0;
};

}  // namespace vad_toolbar::menus

KES_ENUM(vad_toolbar::menus::TGradientDirection, u"gdVertical", u"gdHorizontal")
KES_ENUM(vad_toolbar::menus::TGradientType, u"gtLeft", u"gtRight", u"gtBoth")
KES_ENUM(vad_toolbar::menus::TBackgroundPosition, u"bpTopLeft", u"bpTopRight", u"bpBottomLeft", u"bpBottomRight",
         u"bpTopCenter", u"bpBottomCenter", u"bpTiled", u"bpStretched", u"bpCenter", u"bpXY")
