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
  void Assign(const TPersistent& source) override;

  TNotifyEvent OnChange;

  TColor PictureColor() const { return FPictureColor; }
  void SetPictureColor(TColor value);
  TColor PictureColorHover() const { return FPictureColorHover; }
  void SetPictureColorHover(TColor value) { FPictureColorHover = value; }
  TColor PictureColorDown() const { return FPictureColorDown; }
  void SetPictureColorDown(TColor value) { FPictureColorDown = value; }
  TColor PictureColorDisabled() const { return FPictureColorDisabled; }
  void SetPictureColorDisabled(TColor value) { FPictureColorDisabled = value; }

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
TMetroPictureGeometry ComputeMetroPictureGeometry(const TRect& area, bool showCircle);
// The circle's pen width for a button of the given width.
float MetroCirclePenWidth(int buttonWidth);

class TVadCustomMetroButton : public TVadMetroButtonBase {
  KES_CLASS(TVadCustomMetroButton, TVadMetroButtonBase)

 public:
  explicit TVadCustomMetroButton(TComponent* owner);

  void SetColorTones(const TColorTones& tones) override;

  TMetroButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TMetroButtonAppearance* value) { FAppearance->Assign(*value); }
  bool ShowCircle() const { return FShowCircle; }
  void SetShowCircle(bool value) { Store(FShowCircle, value); }

 protected:
  bool IsSameKind(const TControl* other) const override;
  void ActionChange(TBasicAction* sender, bool checkDefaults) override;
  void Paint() override;
  virtual void DrawContent(TCanvas* canvas, const TRect& r);

 private:
  TColor PictureColour() const;
  void DrawPicture(TGPGraphics* graphics, const TRect& area, TColor color);

  std::unique_ptr<TMetroButtonAppearance> FAppearance;
  bool FShowCircle = false;
};

class TVadMetroButton : public TVadCustomMetroButton {
  KES_CLASS(TVadMetroButton, TVadCustomMetroButton)

 public:
  using TVadCustomMetroButton::TVadCustomMetroButton;
};

void RegisterMetroButtonClasses();
