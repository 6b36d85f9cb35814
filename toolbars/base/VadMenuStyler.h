#pragma once
// The part of the menu styler that the toolbar styler holds: a component with
// its root-item look. The owner-drawn menus build the rest of it on this.
#include <memory>

#include "platform/classes/Component.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "toolbars/base/VadMenuRecords.h"

namespace vad_toolbar {

class TRootItem : public menus::TGradientBar {
  KES_CLASS(TRootItem, menus::TGradientBar)

 public:
  TRootItem();
  // Copies the font, the selected look and the hover look but its mirror colours.
  void Assign(const TPersistent& Source) override;
  // Index 0 Color, 1 ColorTo, 2 ColorMirror, 3 ColorMirrorTo; others raise EInvalidPropertyIndex.
  TColor SelectedColor(int Index) const { return Quad(FSelected, Index); }
  void SetSelectedColor(int Index, TColor Value) { Quad(FSelected, Index) = Value; }
  TColor HoverColor(int Index) const { return Quad(FHover, Index); }
  void SetHoverColor(int Index, TColor Value) { Quad(FHover, Index) = Value; }
  TColor SelectedBorderColor = TColor(0x947C7C), SelectedTextColor = clWindowText;
  TColor HoverBorderColor = TColor(0x6F4B4B), HoverTextColor = clWindowText;
  menus::TGradientDirection SelectedGradientDirection = menus::gdVertical, HoverGradientDirection = menus::gdVertical;
  TFont* Font() const { return FFont.get(); }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value) { FUseSystemFont = Value; }
  // With UseSystemFont, copies the screen's menu font into Font.
  void UpdateFont();

 private:
  static TColor& Quad(TColor (&Colours)[4], int Index);
  static TColor Quad(const TColor (&Colours)[4], int Index);

  std::unique_ptr<TFont> FFont;
  bool FUseSystemFont = true;
  TColor FSelected[4] = {TColor(0xF2E8E8), TColor(0xCDB8B9), clNone, clNone};
  TColor FHover[4] = {TColor(0xCFF6FF), TColor(0x9DD8FF), clNone, clNone};
};

class TCustomVadMenuStyler : public TComponent {
  KES_CLASS(TCustomVadMenuStyler, TComponent)

 public:
  explicit TCustomVadMenuStyler(TComponent* AOwner);
  ~TCustomVadMenuStyler() override;
  void Assign(const TPersistent& Source) override;
  TRootItem* RootItem() const { return FRootItem.get(); }
  menus::TBackground* Background() const { return FBackground.get(); }
  menus::TIconBar* IconBar() const { return FIconBar.get(); }
  menus::TSeparator* Separator() const { return FSeparator.get(); }
  menus::TSelectedItem* SelectedItem() const { return FSelectedItem.get(); }
  // Item and note fonts of popup items; the screen's menu font while UseSystemFont is set.
  TFont* Font() const { return FFont.get(); }
  TFont* NotesFont() const { return FNotesFont.get(); }
  bool UseSystemFont = true;
  // Not copied by Assign.
  TColor MenuBorderColor = TColor(0x7C7C94);
  // The menu this styler paints (set by the menu that takes it).
  TComponent* Menu = nullptr;

 private:
  std::unique_ptr<TRootItem> FRootItem;
  std::unique_ptr<menus::TBackground> FBackground;
  std::unique_ptr<menus::TIconBar> FIconBar;
  std::unique_ptr<menus::TSeparator> FSeparator;
  std::unique_ptr<menus::TSelectedItem> FSelectedItem;
  std::unique_ptr<TFont> FFont, FNotesFont;
};

class TVadMenuStyler : public TCustomVadMenuStyler {
  KES_CLASS(TVadMenuStyler, TCustomVadMenuStyler)

 public:
  using TCustomVadMenuStyler::TCustomVadMenuStyler;
};

}  // namespace vad_toolbar
