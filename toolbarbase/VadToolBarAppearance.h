#pragma once
// Appearance records of toolbar buttons and gradients, of the quick access
// toolbar and of the toolbar container. Each reports changes through OnChange,
// which its owner connects or not.
#include <cstdint>
#include <memory>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "toolbarbase/VadToolBarRecords.h"

namespace vad_toolbar {

enum TGradientDirection : uint8_t { gdHorizontal, gdVertical };
enum TGlyphPosition : uint8_t { gpLeft, gpTop, gpRight, gpBottom };

// The notifying colours of a button appearance, with their values at creation.
#define KES_BUTTON_COLORS(X)          \
  X(ColorHot, TColor(0xD2BDB6))       \
  X(ColorTo, clNone)                  \
  X(Color, clNone)                    \
  X(ColorHotTo, clNone)               \
  X(ColorDownTo, clNone)              \
  X(ColorDown, TColor(0xB59285))      \
  X(BorderColor, clNone)              \
  X(ColorChecked, TColor(0xD8D5D4))   \
  X(ColorCheckedTo, clNone)           \
  X(CaptionTextColorChecked, clBlack) \
  X(CaptionTextColor, clBlack)        \
  X(CaptionTextColorHot, clBlack)     \
  X(CaptionTextColorDown, clBlack)    \
  X(BorderCheckedColor, TColor(0x6A240A))

class TButtonAppearance : public TPersistent {
  KES_CLASS(TButtonAppearance, TPersistent)

 public:
  TButtonAppearance();
  // Copies the colours, borders and GradientDirection without OnChange; other
  // sources are ignored.
  void Assign(const TPersistent& source) override;

#define KES_BUTTON_ACCESS(Name, Initial)  \
  TColor Name() const { return F##Name; } \
  void Set##Name(TColor value) { Store(F##Name, value); }
  KES_BUTTON_COLORS(KES_BUTTON_ACCESS)
#undef KES_BUTTON_ACCESS
  // Written without an event.
  TColor BorderDownColor() const { return FBorderDownColor; }
  void SetBorderDownColor(TColor value) { FBorderDownColor = value; }
  TColor BorderHotColor() const { return FBorderHotColor; }
  void SetBorderHotColor(TColor value) { FBorderHotColor = value; }
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection value) { Store(FGradientDirection, value); }
  TGradientDirection GradientDirectionDown() const { return FGradientDirectionDown; }
  void SetGradientDirectionDown(TGradientDirection value) { FGradientDirectionDown = value; }
  TGradientDirection GradientDirectionHot() const { return FGradientDirectionHot; }
  void SetGradientDirectionHot(TGradientDirection value) { FGradientDirectionHot = value; }
  TGradientDirection GradientDirectionChecked() const { return FGradientDirectionChecked; }
  void SetGradientDirectionChecked(TGradientDirection value) { FGradientDirectionChecked = value; }
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  // Copies the font and fires OnChange every time.
  void SetCaptionFont(TFont* value);
  bool SystemFont() const { return FSystemFont; }
  void SetSystemFont(bool value);
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }

#define KES_BUTTON_FIELD(Name, Initial) TColor F##Name = Initial;
  KES_BUTTON_COLORS(KES_BUTTON_FIELD)
#undef KES_BUTTON_FIELD
  TColor FBorderDownColor = TColor(0x6A240A);
  TColor FBorderHotColor = TColor(0x6A240A);
  TGradientDirection FGradientDirection = gdVertical;
  std::unique_ptr<TFont> FCaptionFont;
  TGlyphPosition FGlyphPosition = gpLeft;
  TGradientDirection FGradientDirectionDown = gdVertical;
  TGradientDirection FGradientDirectionHot = gdVertical;
  TGradientDirection FGradientDirectionChecked = gdVertical;
  bool FSystemFont = true;
};

// A two-colour gradient; every setter notifies, changed or not.
class TGradientBackground : public TPersistent {
  KES_CLASS(TGradientBackground, TPersistent)

 public:
  TGradientBackground();
  void Assign(const TPersistent& source) override;

  int Steps() const { return FSteps; }
  void SetSteps(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor value);
  TGradientDirection Direction() const { return FDirection; }
  void SetDirection(TGradientDirection value);

  TNotifyEvent OnChange;

 protected:
  void Changed();

 private:
  int FSteps = 0;
  TColor FColor = 0;
  TColor FColorTo = 0;
  TGradientDirection FDirection = gdHorizontal;
};

// A gradient made without colours, as a toolbar's hot look starts: its published defaults are the
// colours it is made with, so a colour set to what the plain gradient starts with is written.
class TClearGradientBackground : public TGradientBackground {
  KES_CLASS(TClearGradientBackground, TGradientBackground)

 public:
  TClearGradientBackground();
};

// The mirror half of a gradient; setters notify only on a change.
class TMirrorGradient : public TPersistent {
  KES_CLASS(TMirrorGradient, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor value) { Store(FColorTo, value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { Store(FColor, value); }
  TColor ColorMirrorTo() const { return FColorMirrorTo; }
  void SetColorMirrorTo(TColor value) { Store(FColorMirrorTo, value); }
  TColor ColorMirror() const { return FColorMirror; }
  void SetColorMirror(TColor value) { Store(FColorMirror, value); }

  TNotifyEvent OnChange;

 private:
  void Store(TColor& field, TColor value);

  TColor FColorTo = clBtnFace;
  TColor FColor = clWhite;
  TColor FColorMirrorTo = TColor(0xFFF4E3);
  TColor FColorMirror = TColor(0xEDD9C8);
};

// A gradient with a mirror half whose changes do not reach the gradient's owner.
class TVistaGradientBackground : public TGradientBackground {
  KES_CLASS(TVistaGradientBackground, TGradientBackground)

 public:
  TVistaGradientBackground();
  void Assign(const TPersistent& source) override;
  TMirrorGradient* Mirror() const { return FMirror.get(); }
  void SetMirror(TMirrorGradient* value) { FMirror->Assign(*value); }

 private:
  std::unique_ptr<TMirrorGradient> FMirror;
};

// A mirrored gradient made without colours, as a styler's hot look starts (see
// TClearGradientBackground).
class TClearVistaGradientBackground : public TVistaGradientBackground {
  KES_CLASS(TClearVistaGradientBackground, TVistaGradientBackground)

 public:
  TClearVistaGradientBackground();
};

class TQATAppearance : public TPersistent {
  KES_CLASS(TQATAppearance, TPersistent)

 public:
  // Copies the colours; only FullSizeColorTo goes through its setter. Steps stays.
  void Assign(const TPersistent& source) override;

  TColor FullSizeColorTo() const { return FFullSizeColorTo; }
  void SetFullSizeColorTo(TColor value) { Store(FFullSizeColorTo, value); }
  TColor FullSizeColor() const { return FFullSizeColor; }
  void SetFullSizeColor(TColor value) { Store(FFullSizeColor, value); }
  TColor FullSizeBorderColor() const { return FFullSizeBorderColor; }
  void SetFullSizeBorderColor(TColor value) { Store(FFullSizeBorderColor, value); }
  int Steps() const { return FSteps; }
  void SetSteps(int value) { Store(FSteps, value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { Store(FColor, value); }
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor value) { Store(FColorTo, value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value) { Store(FBorderColor, value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }

  TColor FFullSizeColorTo = TColor(0xE3B28D);
  TColor FFullSizeColor = TColor(0xE3B28D);
  TColor FFullSizeBorderColor = TColor(0xC59F81);
  int FSteps = 64;
  TColor FColor = TColor(0xFFFFFF);
  TColor FColorTo = TColor(0xC0C0C0);
  TColor FBorderColor = TColor(0x808080);
};

class TContainerAppearance : public TPersistent {
  KES_CLASS(TContainerAppearance, TPersistent)

 public:
  void Assign(const TPersistent& source) override;

  bool Line3D() const { return FLine3D; }
  void SetLine3D(bool value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor value);

  TNotifyEvent OnChange;

 private:
  bool FLine3D = true;
  TColor FLineColor = clBtnShadow;
};

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TGradientDirection, u"gdHorizontal", u"gdVertical")
KES_ENUM(vad_toolbar::TGlyphPosition, u"gpLeft", u"gpTop", u"gpRight", u"gpBottom")
