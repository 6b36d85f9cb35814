#pragma once
// The metro button: no face of its own; the parent's background, a picture in
// one flat colour that follows the state, an optional circle around it, an
// optional caption and a dotted focus frame.
#include "controls/VadMetroButtonBase.h"

constexpr TColor kMetroHoverColor = 0xF2BC00;
constexpr TColor kMetroDownColor = 0xB0A374;

class TMetroButtonAppearance : public TPersistent {
  KES_CLASS(TMetroButtonAppearance, TPersistent)

 public:
  void Assign(const TPersistent& Source) override;

  TNotifyEvent OnChange;

  TColor PictureColor() const { return FPictureColor; }
  void SetPictureColor(TColor Value);
  TColor PictureColorHover() const { return FPictureColorHover; }
  void SetPictureColorHover(TColor Value) { FPictureColorHover = Value; }
  TColor PictureColorDown() const { return FPictureColorDown; }
  void SetPictureColorDown(TColor Value) { FPictureColorDown = Value; }
  TColor PictureColorDisabled() const { return FPictureColorDisabled; }
  void SetPictureColorDisabled(TColor Value) { FPictureColorDisabled = Value; }

 private:
  TColor FPictureColor = clBlack;
  TColor FPictureColorHover = kMetroHoverColor;
  TColor FPictureColorDown = kMetroDownColor;
  TColor FPictureColorDisabled = clGray;
};

// Where a metro button draws its picture and circle inside Area (the client
// rectangle less any caption).
struct TMetroPictureGeometry {
  TRect Picture;
  TRect Circle;  // empty without ShowCircle
};
TMetroPictureGeometry ComputeMetroPictureGeometry(const TRect& Area, bool ShowCircle);
// The circle's pen width for a button of the given width.
float MetroCirclePenWidth(int ButtonWidth);

class TVadCustomMetroButton : public TVadMetroButtonBase {
  KES_CLASS(TVadCustomMetroButton, TVadMetroButtonBase)

 public:
  explicit TVadCustomMetroButton(TComponent* AOwner);

  void SetColorTones(const TColorTones& ATones) override;

  TMetroButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TMetroButtonAppearance* Value) { FAppearance->Assign(*Value); }
  bool ShowCircle() const { return FShowCircle; }
  void SetShowCircle(bool Value) { Store(FShowCircle, Value); }

 protected:
  bool IsSameKind(const TControl* Other) const override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  void Paint() override;
  virtual void DrawContent(TCanvas* Canvas, const TRect& R);

 private:
  TColor PictureColour() const;
  void DrawPicture(TGPGraphics* Graphics, const TRect& Area, TColor Color);

  std::unique_ptr<TMetroButtonAppearance> FAppearance;
  bool FShowCircle = false;
};

class TVadMetroButton : public TVadCustomMetroButton {
  KES_CLASS(TVadMetroButton, TVadCustomMetroButton)

 public:
  using TVadCustomMetroButton::TVadCustomMetroButton;
};

void RegisterMetroButtonClasses();
