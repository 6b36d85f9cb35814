#pragma once
// The menu styler's glyph pictures (sub-menu arrow, check mark, radio dot)
// and the look of the toolbar's menu buttons.
#include <memory>

#include "toolbarbase/VadMenuRecords.h"

namespace vad_toolbar::menus {

class TMenuGlyphs : public TPersistent {
  KES_CLASS(TMenuGlyphs, TPersistent)

 public:
  TMenuGlyphs();
  ~TMenuGlyphs() override;
  // The three bitmaps; another class is ignored.
  void Assign(const TPersistent& Source) override;
  TBitmap* SubMenu() const { return FSubMenu.get(); }
  TBitmap* Check() const { return FCheck.get(); }
  TBitmap* Radio() const { return FRadio.get(); }
  // Each takes a transparent copy and paints the menu again.
  void SetSubMenu(const TBitmap& Value) { Store(*FSubMenu, Value); }
  void SetCheck(const TBitmap& Value) { Store(*FCheck, Value); }
  void SetRadio(const TBitmap& Value) { Store(*FRadio, Value); }
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* Value) { FMenu = Value; }

 private:
  void Store(TBitmap& Glyph, const TBitmap& Value);

  TComponent* FMenu = nullptr;
  std::unique_ptr<TBitmap> FSubMenu, FCheck, FRadio;
};

// Not the toolbar family's record of the same name: the menu buttons' colours.
class TButtonAppearance : public TPersistent {
  KES_CLASS(TButtonAppearance, TPersistent)

 public:
  enum TColorIndex { ciColor, ciColorTo, ciDownColor, ciDownColorTo, ciHoverColor, ciHoverColorTo, ciBorderColor,
                     ciDownBorderColor, ciHoverBorderColor, ciCount };
  TButtonAppearance();
  ~TButtonAppearance() override;
  void Assign(const TPersistent& Source) override;
  TColor Color(TColorIndex Index) const { return FColors[Index]; }
  // Fires OnChange only on a change.
  void SetColor(TColorIndex Index, TColor Value);
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value);
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(const TFont& Value);
  bool UseSystemFont() const { return FUseSystemFont; }
  // Setting it names the caption font after the system's again (no event).
  void SetUseSystemFont(bool Value);
  enum TGlyphPosition : uint8_t { gpLeft, gpRight };
  TGlyphPosition FGlyphPosition = gpLeft;
  TNotifyEvent OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }

  TColor FColors[ciCount];
  TGradientDirection FGradientDirection = gdVertical;
  std::unique_ptr<TFont> FCaptionFont;
  bool FUseSystemFont = true;
};

}  // namespace vad_toolbar::menus
