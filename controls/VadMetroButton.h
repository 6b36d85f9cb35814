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

KES_PUBLISHED(TMetroButtonAppearance) {
  using A = TMetroButtonAppearance;
  b.Property(u"PictureColor", &A::PictureColor, &A::SetPictureColor).Default(clBlack);
  b.Property(u"PictureColorHover", &A::PictureColorHover, &A::SetPictureColorHover).Default(kMetroHoverColor);
  b.Property(u"PictureColorDown", &A::PictureColorDown, &A::SetPictureColorDown).Default(kMetroDownColor);
  b.Property(u"PictureColorDisabled", &A::PictureColorDisabled, &A::SetPictureColorDisabled).Default(clGray);
}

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

KES_PUBLISHED(TVadCustomMetroButton) {}

class TVadMetroButton : public TVadCustomMetroButton {
  KES_CLASS(TVadMetroButton, TVadCustomMetroButton)

 public:
  using TVadCustomMetroButton::TVadCustomMetroButton;
};

KES_PUBLISHED(TVadMetroButton) {
  using T = TVadMetroButton;
  b.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
  b.Property(u"Appearance", &T::Appearance, &T::SetAppearance);
  b.Property(u"Cancel", &T::Cancel, &T::SetCancel).Default(false);
  b.Property(u"Default", &T::Default, &T::SetDefault).Default(false);
  b.Property(u"Down", &T::Down, &T::SetDown).Default(false);
  b.Property(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
  b.Property(u"ModalResult", &T::ModalResult, &T::SetModalResult).Default(0);
  b.Property(u"Picture", &T::Picture, &T::SetPicture);
  b.Property(u"ShowCircle", &T::ShowCircle, &T::SetShowCircle).Default(false);
  b.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(false);
  b.Property(u"Style", &T::Style, &T::SetStyle).Default(tasButton);
  b.Property(u"Version", &T::Version, &T::SetVersion);
}

void RegisterMetroButtonClasses();
