#pragma once
// A windowless label drawn with GDI+: an optional fill behind a caption whose
// text is painted with a solid, gradient, hatch or picture brush, optionally
// with a shadow caption at an offset.
#include <memory>

#include "graphics/GDIPFill.h"
#include "graphics/VadGDIP.h"
#include "graphics/VadGDIPPicture.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Controls.h"

enum TVadSmoothLabelLocation : uint8_t {
  plTopLeft, plTopCenter, plTopRight, plCenterLeft, plCenterCenter, plCenterRight,
  plBottomLeft, plBottomCenter, plBottomRight, plCustom
};
KES_ENUM(TVadSmoothLabelLocation, u"plTopLeft", u"plTopCenter", u"plTopRight", u"plCenterLeft",
         u"plCenterCenter", u"plCenterRight", u"plBottomLeft", u"plBottomCenter", u"plBottomRight", u"plCustom")
enum TTextRenderingHint : uint8_t { tAntiAlias, tClearType };
KES_ENUM(TTextRenderingHint, u"tAntiAlias", u"tClearType")

constexpr TColor kSmoothLabelColorStart = 16769183;
constexpr TColor kSmoothLabelColorEnd = 7687936;

class TVadSmoothLabel;

class TVadSmoothLabelCaption : public TPersistent {
  KES_CLASS(TVadSmoothLabelCaption, TPersistent)

 public:
  explicit TVadSmoothLabelCaption(TVadSmoothLabel* AOwner);
  ~TVadSmoothLabelCaption() override;
  // Everything but the font; then the label hears of it.
  void Assign(const TPersistent& Source) override;

  TVadGradientType GradientType() const { return FGradientType; }
  void SetGradientType(TVadGradientType Value) { Store(FGradientType, Value); }
  TVadSmoothLabelLocation Location() const { return FLocation; }
  void SetLocation(TVadSmoothLabelLocation Value) { Store(FLocation, Value); }
  TVadGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TVadGDIPPicture* Value) { FPicture->Assign(Value); }
  TColor ColorEnd() const { return FColorEnd; }
  void SetColorEnd(TColor Value) { Store(FColorEnd, Value); }
  ::HatchStyle HatchStyle() const { return FHatchStyle; }
  void SetHatchStyle(::HatchStyle Value) { Store(FHatchStyle, Value); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(*Value); }
  Byte OpacityStart() const { return FOpacityStart; }
  void SetOpacityStart(Byte Value) { Store(FOpacityStart, Value); }
  const String& Text() const { return FText; }
  void SetText(const String& Value);
  int Top() const { return FTop; }
  void SetTop(int Value) { Store(FTop, Value); }
  int Left() const { return FLeft; }
  void SetLeft(int Value) { Store(FLeft, Value); }
  Byte OpacityEnd() const { return FOpacityEnd; }
  void SetOpacityEnd(Byte Value) { Store(FOpacityEnd, Value); }
  TColor ColorStart() const { return FColorStart; }
  void SetColorStart(TColor Value) { Store(FColorStart, Value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  void Changed();

  TVadSmoothLabel* FOwner;
  TVadGradientType FGradientType = gtVertical;
  TVadSmoothLabelLocation FLocation = plCenterCenter;
  std::unique_ptr<TVadGDIPPicture> FPicture;
  TColor FColorEnd = kSmoothLabelColorEnd;
  ::HatchStyle FHatchStyle = HatchStyleHorizontal;
  std::unique_ptr<TFont> FFont;
  Byte FOpacityStart = 255;
  String FText;
  int FTop = 0;
  int FLeft = 0;
  Byte FOpacityEnd = 255;
  TColor FColorStart = kSmoothLabelColorStart;
};

class TVadSmoothLabel : public TGraphicControl, public IVadStyle {
  KES_CLASS(TVadSmoothLabel, TGraphicControl)

 public:
  explicit TVadSmoothLabel(TComponent* AOwner);
  ~TVadSmoothLabel() override;

  void Assign(const TPersistent& Source) override;
  void Changed();
  void UpdateSize();
  void DrawLabel(TCanvas* ACanvas);
  // The label stretched to ImageWidth x ImageHeight, saved in the given format.
  void SaveToImage(const String& Filename, int ImageWidth, int ImageHeight, TImageType ImageType,
                   int ImageQualityPercentage);
  String GetThemeID() const { return ClassName(); }
  void LoadFromTheme(const String&) {}
  void SaveToTheme(const String&) {}
  void SetComponentStyle(TVadStyle) override {}

  TVadSmoothLabelCaption* Caption() const { return FCaption.get(); }
  void SetCaption(TVadSmoothLabelCaption* Value) { FCaption->Assign(*Value); }
  TVadSmoothLabelCaption* CaptionShadow() const { return FCaptionShadow.get(); }
  void SetCaptionShadow(TVadSmoothLabelCaption* Value) { FCaptionShadow->Assign(*Value); }
  bool CaptionShadowVisible() const { return FCaptionShadowVisible; }
  void SetCaptionShadowVisible(bool Value) { Store(FCaptionShadowVisible, Value); }
  int CaptionShadowOffsetLeft() const { return FCaptionShadowOffsetLeft; }
  void SetCaptionShadowOffsetLeft(int Value) { Store(FCaptionShadowOffsetLeft, Value); }
  int CaptionShadowOffsetTop() const { return FCaptionShadowOffsetTop; }
  void SetCaptionShadowOffsetTop(int Value) { Store(FCaptionShadowOffsetTop, Value); }
  bool AutoShadowCaption() const { return FAutoShadowCaption; }
  void SetAutoShadowCaption(bool Value) { Store(FAutoShadowCaption, Value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TGDIPFill* Fill() const { return FFill.get(); }
  void SetFill(TGDIPFill* Value) { FFill->Assign(*Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { Store(FTransparent, Value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { Store(FWordWrap, Value); }
  TTextRenderingHint TextRendering() const { return FTextRendering; }
  void SetTextRendering(TTextRenderingHint Value) { Store(FTextRendering, Value); }
  String Version() const;
  void SetVersion(const String&) {}

  TNotifyEvent OnChange;

 protected:
  void Loaded() override;
  void Resize() override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 private:
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  void DrawCaption(const TVadSmoothLabelCaption& c, TGPGraphics& g, const TGPRectF& r, int OffsetX, int OffsetY);

  std::unique_ptr<TVadSmoothLabelCaption> FCaption;
  std::unique_ptr<TVadSmoothLabelCaption> FCaptionShadow;
  bool FCaptionShadowVisible = false;
  int FCaptionShadowOffsetLeft = 1;
  int FCaptionShadowOffsetTop = 1;
  bool FAutoShadowCaption = true;
  bool FAutoSize = false;
  std::unique_ptr<TGDIPFill> FFill;
  bool FTransparent = true;
  bool FWordWrap = false;
  TTextRenderingHint FTextRendering = tAntiAlias;
  bool FUpdatingSize = false;
};

void RegisterSmoothLabelClasses();
