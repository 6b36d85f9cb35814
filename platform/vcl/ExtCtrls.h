/*
 * Declares the panel in two layers. The base class holds the bevel, alignment and caption
 * settings, paints them and shrinks the client area to match; the derived class adds no behaviour
 * and only publishes the settings by name. The defaults declared for publishing repeat the field
 * initialisers, so the two have to be changed together.
 */
#pragma once
// Panels: containers with bevelled edges and a centred caption.
#include "platform/vcl/Controls.h"

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// The names stand in the order of the enumerators; a new value needs its name at the same place.
KES_ENUM(TBevelCut, u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace")

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
KES_ENUM(TAlignment, u"taLeftJustify", u"taRightJustify", u"taCenter")

class TCustomPanel : public TCustomControl {
  KES_CLASS(TCustomPanel, TCustomControl)

 public:
  explicit TCustomPanel(TComponent* owner);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  // The client area less the border and the bevels.
  void AdjustClientRect(TRect& rect) override;

 protected:
  void Paint() override;

 private:
  void Changed();

  // A new panel has a raised outer edge of width 1 and no inner one.
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
};

// Publishes nothing itself, so a class derived from it chooses what to expose, as TPanel does.
KES_PUBLISHED(TCustomPanel) {}

class TPanel : public TCustomPanel {
  KES_CLASS(TPanel, TCustomPanel)

 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

KES_PUBLISHED(TPanel) {
  b.Property(u"Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
  b.Property(u"BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
  b.Property(u"BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
  b.Property(u"BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
  b.Property(u"BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
  b.Property(u"ShowCaption", &TPanel::ShowCaption, &TPanel::SetShowCaption).Default(true);
}
