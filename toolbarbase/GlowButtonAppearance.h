#pragma once
// The glow button's appearance record, the part of the glow button that the
// stylers hold: colours per state, gradient kinds and the system-font switch.
#include <cstdint>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "toolbarbase/VadToolBarRecords.h"

namespace vad_toolbar {

// Colour routines of the glow button: a channel of 0 becomes a positive
// percent; others scale by min(100 + percent, 100) percent.
TColor AdjustGlowColorChannels(TColor color, int percentRed, int percentGreen, int percentBlue);
TColor AdjustGlowColor(TColor color, int percent);
// As BlendColor, but clNone on either side gives the other colour.
TColor BlendGlowColor(TColor color1, TColor color2, int percent);

enum TGDIPGradient : uint8_t { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };

// Every notifying colour member with its value at creation, in the order Assign copies them.
#define KES_GLOW_COLORS(X)                   \
  X(Color, TColor(0xFFFFFF))                 \
  X(ColorTo, TColor(0xFFFFFF))               \
  X(ColorMirror, TColor(0xC0C0C0))           \
  X(ColorMirrorTo, TColor(0xFFFFFF))         \
  X(ColorHot, TColor(0xF5F0E1))              \
  X(ColorHotTo, TColor(0xF9D2B2))            \
  X(ColorMirrorHot, TColor(0xF5C8AD))        \
  X(ColorMirrorHotTo, TColor(0xFFF8F4))      \
  X(ColorDown, TColor(0xF5D8CA))             \
  X(ColorDownTo, TColor(0xF9BDA0))           \
  X(ColorMirrorDown, TColor(0xF5B49C))       \
  X(ColorMirrorDownTo, TColor(0xFFDFDC))     \
  X(ColorChecked, TColor(0xF5D8CA))          \
  X(ColorCheckedTo, TColor(0xF9BDA0))        \
  X(ColorMirrorChecked, TColor(0xF5B49C))    \
  X(ColorMirrorCheckedTo, TColor(0xFFDFDC))  \
  X(ColorDisabled, TColor(0xF2F2F2))         \
  X(ColorDisabledTo, TColor(0xF2F2F2))       \
  X(ColorMirrorDisabled, TColor(0xB6B6B6))   \
  X(ColorMirrorDisabledTo, TColor(0xF2F2F2)) \
  X(BorderColor, TColor(0xC0C0C0))           \
  X(BorderColorHot, TColor(0xFF0000))        \
  X(BorderColorDown, TColor(0x800000))       \
  X(BorderColorChecked, TColor(0xFF0000))    \
  X(BorderColorDisabled, TColor(0x808080))

#define KES_GLOW_TEXT_COLORS(X) \
  X(TextColorHot, clBlack)      \
  X(TextColorDown, clBlack)     \
  X(TextColorChecked, clBlack)  \
  X(TextColor, clNone)

#define KES_GLOW_GRADIENTS(X)          \
  X(Gradient, ggVertical)              \
  X(GradientMirror, ggVertical)        \
  X(GradientHot, ggRadial)             \
  X(GradientMirrorHot, ggRadial)       \
  X(GradientDown, ggRadial)            \
  X(GradientMirrorDown, ggRadial)      \
  X(GradientChecked, ggRadial)         \
  X(GradientMirrorChecked, ggVertical) \
  X(GradientDisabled, ggRadial)        \
  X(GradientMirrorDisabled, ggRadial)

class TGlowButtonAppearance : public TPersistent {
  KES_CLASS(TGlowButtonAppearance, TPersistent)

 public:
  // Copies every member through its setter, so each change fires OnChange.
  void Assign(const TPersistent& source) override;

#define KES_GLOW_COLOR_ACCESS(Name, Initial) \
  TColor Name() const { return F##Name; }    \
  void Set##Name(TColor value) { Store(F##Name, value); }
  KES_GLOW_COLORS(KES_GLOW_COLOR_ACCESS)
  KES_GLOW_TEXT_COLORS(KES_GLOW_COLOR_ACCESS)
#undef KES_GLOW_COLOR_ACCESS
#define KES_GLOW_GRADIENT_ACCESS(Name, Initial)  \
  TGDIPGradient Name() const { return F##Name; } \
  void Set##Name(TGDIPGradient value) { Store(F##Name, value); }
  KES_GLOW_GRADIENTS(KES_GLOW_GRADIENT_ACCESS)
#undef KES_GLOW_GRADIENT_ACCESS
  bool SystemFont() const { return FSystemFont; }
  void SetSystemFont(bool value) { Store(FSystemFont, value); }
  // Plain values: setting them fires no OnChange.
  TColor BorderColorCheckedHot() const { return FBorderColorCheckedHot; }
  void SetBorderColorCheckedHot(TColor value) { FBorderColorCheckedHot = value; }
  TColor BorderColorFocused() const { return FBorderColorFocused; }
  void SetBorderColorFocused(TColor value) { FBorderColorFocused = value; }
  bool TranspHover() const { return FTranspHover; }
  void SetTranspHover(bool value) { FTranspHover = value; }
  bool NoBorderDefault() const { return FNoBorderDefault; }
  void SetNoBorderDefault(bool value) { FNoBorderDefault = value; }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }

#define KES_GLOW_COLOR_FIELD(Name, Initial) TColor F##Name = Initial;
  KES_GLOW_COLORS(KES_GLOW_COLOR_FIELD)
  KES_GLOW_TEXT_COLORS(KES_GLOW_COLOR_FIELD)
#undef KES_GLOW_COLOR_FIELD
#define KES_GLOW_GRADIENT_FIELD(Name, Initial) TGDIPGradient F##Name = Initial;
  KES_GLOW_GRADIENTS(KES_GLOW_GRADIENT_FIELD)
#undef KES_GLOW_GRADIENT_FIELD
  bool FSystemFont = true;
  TColor FBorderColorCheckedHot = clNone;
  TColor FBorderColorFocused = TColor(0xE4AD89);
  bool FTranspHover = false;
  bool FNoBorderDefault = false;
};

// Switches the borders and the normal, down, hot and disabled fills off through
// the setters (checked colours and text colours stay); nothing for `nullptr`.
void ClearGlowButtonColors(TGlowButtonAppearance* appearance);

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TGDIPGradient, u"ggRadial", u"ggVertical", u"ggDiagonalForward", u"ggDiagonalBackward")
