#pragma once
// The part of the menu styler that the toolbar styler holds: a component with
// its root-item look. The owner-drawn menus build the rest of it on this.
#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/classes/Component.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "toolbarbase/VadMenuGlyphs.h"
#include "toolbarbase/VadMenuRecords.h"
#include "toolbarbase/VadMenuSideBar.h"

namespace vad_toolbar {

class TRootItem : public menus::TGradientBar {
  KES_CLASS(TRootItem, menus::TGradientBar)

 public:
  TRootItem();
  // Copies the font, the selected look and the hover look but its mirror colours.
  void Assign(const TPersistent& source) override;
  // `index` 0 Color, 1 ColorTo, 2 ColorMirror, 3 ColorMirrorTo; others raise EInvalidPropertyIndex.
  TColor SelectedColor(int index) const { return Quad(FSelected, index); }
  void SetSelectedColor(int index, TColor value) {
    Quad(FSelected, index) = value;
    Changed(true);
  }
  TColor HoverColor(int index) const { return Quad(FHover, index); }
  void SetHoverColor(int index, TColor value) {
    Quad(FHover, index) = value;
    Changed(true);
  }
  // The quadruples under their published names.
#define KES_ROOT_ITEM_COLOR(Name, Quadruple, Index) \
  TColor Name() const { return Quadruple(Index); }  \
  void Set##Name(TColor value) { Set##Quadruple(Index, value); }
  KES_ROOT_ITEM_COLOR(SelectedColor, SelectedColor, 0)
  KES_ROOT_ITEM_COLOR(SelectedColorTo, SelectedColor, 1)
  KES_ROOT_ITEM_COLOR(SelectedColorMirror, SelectedColor, 2)
  KES_ROOT_ITEM_COLOR(SelectedColorMirrorTo, SelectedColor, 3)
  KES_ROOT_ITEM_COLOR(HoverColor, HoverColor, 0)
  KES_ROOT_ITEM_COLOR(HoverColorTo, HoverColor, 1)
  KES_ROOT_ITEM_COLOR(HoverColorMirror, HoverColor, 2)
  KES_ROOT_ITEM_COLOR(HoverColorMirrorTo, HoverColor, 3)
#undef KES_ROOT_ITEM_COLOR
  TColor SelectedBorderColor() const { return FSelectedBorderColor; }
  void SetSelectedBorderColor(TColor value) { FSelectedBorderColor = value; }
  TColor SelectedTextColor() const { return FSelectedTextColor; }
  void SetSelectedTextColor(TColor value) { FSelectedTextColor = value; }
  TColor HoverBorderColor() const { return FHoverBorderColor; }
  void SetHoverBorderColor(TColor value) { FHoverBorderColor = value; }
  TColor HoverTextColor() const { return FHoverTextColor; }
  void SetHoverTextColor(TColor value) { FHoverTextColor = value; }
  menus::TGradientDirection SelectedGradientDirection() const { return FSelectedGradientDirection; }
  void SetSelectedGradientDirection(menus::TGradientDirection value) { FSelectedGradientDirection = value; }
  menus::TGradientDirection HoverGradientDirection() const { return FHoverGradientDirection; }
  void SetHoverGradientDirection(menus::TGradientDirection value) { FHoverGradientDirection = value; }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) {
    FFont->Assign(*value);
    Changed(true);
  }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool value) {
    FUseSystemFont = value;
    Changed(true);
  }
  // With UseSystemFont, copies the screen's menu font into Font.
  void UpdateFont();

 private:
  static TColor& Quad(TColor (&colours)[4], int index);
  static TColor Quad(const TColor (&colours)[4], int index);

  std::unique_ptr<TFont> FFont;
  bool FUseSystemFont = true;
  TColor FSelected[4] = {TColor(0xF2E8E8), TColor(0xCDB8B9), clNone, clNone};
  TColor FHover[4] = {TColor(0xCFF6FF), TColor(0x9DD8FF), clNone, clNone};
  TColor FSelectedBorderColor = TColor(0x947C7C), FSelectedTextColor = clWindowText;
  TColor FHoverBorderColor = TColor(0x6F4B4B), FHoverTextColor = clWindowText;
  menus::TGradientDirection FSelectedGradientDirection = menus::gdVertical, FHoverGradientDirection = menus::gdVertical;
};

class TCustomVadMenuStyler : public TComponent {
  KES_CLASS(TCustomVadMenuStyler, TComponent)

 public:
  explicit TCustomVadMenuStyler(TComponent* owner);
  ~TCustomVadMenuStyler() override;
  // The records, fonts and UseSystemFont; not MenuBorderColor, AntiAlias or ButtonAppearance.
  void Assign(const TPersistent& source) override;
  menus::TSideBar* SideBar() const { return FSideBar.get(); }
  menus::TMenuGlyphs* Glyphs() const { return FGlyphs.get(); }
  menus::TButtonAppearance* ButtonAppearance() const { return FButtonAppearance.get(); }
  // Record setters copy into the owned record and paint the menu again (measure it again for the side bar).
  void SetBackground(menus::TBackground* value) { Store(*FBackground, *value, false); }
  void SetIconBar(menus::TIconBar* value) { Store(*FIconBar, *value, false); }
  void SetSelectedItem(menus::TSelectedItem* value) { Store(*FSelectedItem, *value, false); }
  void SetRootItem(TRootItem* value) { Store(*FRootItem, *value, false); }
  void SetGlyphs(menus::TMenuGlyphs* value) { Store(*FGlyphs, *value, false); }
  void SetSideBar(menus::TSideBar* value) { Store(*FSideBar, *value, true); }
  void SetSeparator(menus::TSeparator* value) { Store(*FSeparator, *value, false); }
  void SetFont(TFont* value) { Store(*FFont, *value, true); }
  void SetNotesFont(TFont* value) { Store(*FNotesFont, *value, true); }
  // Copies into the owned record.
  void SetButtonAppearance(menus::TButtonAppearance* value) { FButtonAppearance->Assign(*value); }
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias value);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool value);
  // The menu this styler paints (set by the menu that takes it); its records refresh it.
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* value);
  // The background picture as last painted over a popup, copied per item.
  TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  // The background picture's stamp the cache was laid out for.
  int& BackgroundBitmapStamp() const { return FBackgroundBitmapStamp; }
  TRootItem* RootItem() const { return FRootItem.get(); }
  menus::TBackground* Background() const { return FBackground.get(); }
  menus::TIconBar* IconBar() const { return FIconBar.get(); }
  menus::TSeparator* Separator() const { return FSeparator.get(); }
  menus::TSelectedItem* SelectedItem() const { return FSelectedItem.get(); }
  // Item and note fonts of popup items; the screen's menu font while UseSystemFont is set.
  TFont* Font() const { return FFont.get(); }
  TFont* NotesFont() const { return FNotesFont.get(); }
  // Not copied by Assign.
  TColor MenuBorderColor() const { return FMenuBorderColor; }
  void SetMenuBorderColor(TColor value) { FMenuBorderColor = value; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Store(TPersistent& own, const TPersistent& value, bool rebuild);

  std::unique_ptr<TRootItem> FRootItem;
  std::unique_ptr<menus::TBackground> FBackground;
  std::unique_ptr<menus::TIconBar> FIconBar;
  std::unique_ptr<menus::TSeparator> FSeparator;
  std::unique_ptr<menus::TSelectedItem> FSelectedItem;
  std::unique_ptr<TFont> FFont, FNotesFont;
  TComponent* FMenu = nullptr;
  TAntiAlias FAntiAlias = aaNone;
  std::unique_ptr<menus::TSideBar> FSideBar;
  std::unique_ptr<menus::TMenuGlyphs> FGlyphs;
  std::unique_ptr<menus::TButtonAppearance> FButtonAppearance;
  std::unique_ptr<TBitmap> FBackgroundBitmap;
  mutable int FBackgroundBitmapStamp = -1;
  bool FUseSystemFont = true;
  TColor FMenuBorderColor = TColor(0x7C7C94);
};

class TVadMenuStyler : public TCustomVadMenuStyler {
  KES_CLASS(TVadMenuStyler, TCustomVadMenuStyler)

 public:
  using TCustomVadMenuStyler::TCustomVadMenuStyler;
};

}  // namespace vad_toolbar
