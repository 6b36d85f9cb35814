#pragma once
// The menu styler's glyph pictures (sub-menu arrow, check mark, radio dot)
// and the look of the toolbar's menu buttons.
#include <memory>

#include "toolbarbase/VadMenuRecords.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar::menus {

class TMenuGlyphs : public TPersistent {
  KES_CLASS(TMenuGlyphs, TPersistent)

 public:
  TMenuGlyphs();
  ~TMenuGlyphs() override;
  // The three bitmaps; another class is ignored.
  void Assign(const TPersistent& source) override;
  TBitmap* SubMenu() const { return FSubMenu.get(); }
  TBitmap* Check() const { return FCheck.get(); }
  TBitmap* Radio() const { return FRadio.get(); }
  // Each takes a transparent copy and paints the menu again.
  void SetSubMenu(TBitmap* value) { Store(*FSubMenu, *value); }
  void SetCheck(TBitmap* value) { Store(*FCheck, *value); }
  void SetRadio(TBitmap* value) { Store(*FRadio, *value); }
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* value) { FMenu = value; }

 private:
  void Store(TBitmap& glyph, const TBitmap& value);

  TComponent* FMenu = nullptr;
  std::unique_ptr<TBitmap> FSubMenu, FCheck, FRadio;
};

// Not the toolbar family's record of the same name: the menu buttons' colours.
class TButtonAppearance : public TPersistent {
  KES_CLASS(TButtonAppearance, TPersistent)

 public:
  enum TColorIndex {
    ciColor,
    ciColorTo,
    ciDownColor,
    ciDownColorTo,
    ciHoverColor,
    ciHoverColorTo,
    ciBorderColor,
    ciDownBorderColor,
    ciHoverBorderColor,
    ciCount
  };
  TButtonAppearance();
  ~TButtonAppearance() override;
  void Assign(const TPersistent& source) override;
  TColor Color(TColorIndex index) const { return FColors[index]; }
  // Fires OnChange only on a change.
  void SetColor(TColorIndex index, TColor value);
  // Each colour under its published name.
#define KES_MENU_BUTTON_COLOR(Name, Index)       \
  TColor Name() const { return FColors[Index]; } \
  void Set##Name(TColor value) { SetColor(Index, value); }
  KES_MENU_BUTTON_COLOR(Color, ciColor)
  KES_MENU_BUTTON_COLOR(ColorTo, ciColorTo)
  KES_MENU_BUTTON_COLOR(DownColor, ciDownColor)
  KES_MENU_BUTTON_COLOR(DownColorTo, ciDownColorTo)
  KES_MENU_BUTTON_COLOR(HoverColor, ciHoverColor)
  KES_MENU_BUTTON_COLOR(HoverColorTo, ciHoverColorTo)
  KES_MENU_BUTTON_COLOR(BorderColor, ciBorderColor)
  KES_MENU_BUTTON_COLOR(DownBorderColor, ciDownBorderColor)
  KES_MENU_BUTTON_COLOR(HoverBorderColor, ciHoverBorderColor)
#undef KES_MENU_BUTTON_COLOR
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection value);
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* value);
  bool UseSystemFont() const { return FUseSystemFont; }
  // Setting it names the caption font after the system's again (no event).
  void SetUseSystemFont(bool value);
  enum TGlyphPosition : uint8_t { gpLeft, gpRight };
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
  void SetGlyphPosition(TGlyphPosition value) { FGlyphPosition = value; }
  TNotifyEvent OnChange;

 private:
  void Changed() { Fire(OnChange, this); }

  TColor FColors[ciCount];
  TGradientDirection FGradientDirection = gdVertical;
  TGlyphPosition FGlyphPosition = gpLeft;
  std::unique_ptr<TFont> FCaptionFont;
  bool FUseSystemFont = true;
};

}  // namespace vad_toolbar::menus
