/*
 * Declares a caption record and, derived from it, a side bar record that adds two backgrounds, a
 * splitter, a border and rules for where it shows. Most setters only store, so a change made
 * through them appears at the next paint or measure; the font, image, background and visibility
 * setters can refresh the menu at once. The menu pointer is borrowed, and whoever sets it has to
 * clear it before the menu goes away.
 */
#pragma once
// The side bar down a popup menu's edge and its rotated caption.
#include <memory>

#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadMenuRecords.h"

namespace vad_toolbar::menus {

enum TSideBarPosition : uint8_t { spLeft, spRight };
enum TSideBarVisibleIn : uint8_t { viFirstVisible, viFirstLevel, viAnyLevel };
enum TDirection : uint8_t { dDownToUp, dUpToDown };

// Doesn't derive from TGradientBar, so it carries its own menu pointer and its own Changed; code
// that walks the gradient records has to handle it separately.
class TBarCaption : public TPersistent {
  KES_CLASS(TBarCaption, TPersistent)

 public:
  TBarCaption();
  ~TBarCaption() override;
  void Assign(const TPersistent& source) override;
  TFont* Font() const { return FFont.get(); }
  // A copy of `value`; the menu is measured again.
  void SetFont(TFont* value);
  TComponent* Menu() const { return FMenu; }
  // Not virtual, and it only stores the pointer: a TSideBar's two backgrounds aren't told about
  // the menu.
  void SetMenu(TComponent* value) { FMenu = value; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value) { FAlignment = value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { FCaption = value; }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value) { FShadowColor = value; }
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor value) { FHighlightColor = value; }
  int Depth() const { return FDepth; }
  void SetDepth(int value) { FDepth = value; }
  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection value) { FDirection = value; }
  // Distance of a caption running from an end of the bar.
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int value) { FOffsetY = value; }

 protected:
  // Const because it alters nothing in the record; without a menu the call does nothing. Pass true
  // when the change can affect item sizes.
  void Changed(bool rebuild) const { RefreshStyledMenu(FMenu, rebuild); }

 private:
  // Not owned. TCustomVadMenuStyler sets it and resets it to nullptr when the menu is removed.
  TComponent* FMenu = nullptr;
  std::unique_ptr<TFont> FFont;
  TAlignment FAlignment = taLeftJustify;
  String FCaption;
  TColor FShadowColor = clNone, FHighlightColor = clNone;
  int FDepth = 1;
  TDirection FDirection = dDownToUp;
  // Keep these starting values in step with the Default values in the published list.
  int FOffsetY = 6;
};

class TSideBar : public TBarCaption {
  KES_CLASS(TSideBar, TBarCaption)

 public:
  TSideBar();
  ~TSideBar() override;
  void Assign(const TPersistent& source) override;
  bool Visible() const { return FVisible; }
  // Measures a main menu with a window again; other menus are measured when they next open.
  void SetVisible(bool value);
  // The bar keeps ownership. Changes made directly on the returned record don't pass through
  // SetImage, so they don't refresh the bar's menu.
  TBackground* Image() const { return FImage.get(); }
  void SetImage(TBackground* value);
  TBackground* Background() const { return FBackground.get(); }
  // Copies `value`, which must not be null, and leaves the background with a picture object even
  // when the source had none.
  void SetBackground(TBackground* value);

  TSideBarVisibleIn VisibleIn() const { return FVisibleIn; }
  void SetVisibleIn(TSideBarVisibleIn value) { FVisibleIn = value; }
  int Size() const { return FSize; }
  // Stored as given, with no lower limit, unlike TIconBar::SetSize, which raises 10 to 16.
  void SetSize(int value) { FSize = value; }
  TColor SplitterColor() const { return FSplitterColor; }
  void SetSplitterColor(TColor value) { FSplitterColor = value; }
  TColor SplitterColorTo() const { return FSplitterColorTo; }
  void SetSplitterColorTo(TColor value) { FSplitterColorTo = value; }
  int SplitterWidth() const { return FSplitterWidth; }
  void SetSplitterWidth(int value) { FSplitterWidth = value; }
  int SplitterMargin() const { return FSplitterMargin; }
  void SetSplitterMargin(int value) { FSplitterMargin = value; }
  int SplitterGradientWidth() const { return FSplitterGradientWidth; }
  void SetSplitterGradientWidth(int value) { FSplitterGradientWidth = value; }
  TGradientType SplitterGradientType() const { return FSplitterGradientType; }
  void SetSplitterGradientType(TGradientType value) { FSplitterGradientType = value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value) { FBorderColor = value; }
  TSideBarPosition Position() const { return FPosition; }
  void SetPosition(TSideBarPosition value) { FPosition = value; }
  // The height of the last popup painted with the side bar.
  int PopupHeight() const { return FPopupHeight; }
  // Plain storage without a refresh, so painting code can call it without setting off another
  // paint.
  void SetPopupHeight(int value) { FPopupHeight = value; }

 private:
  bool FVisible = false;
  // Created in the constructor and kept for the bar's lifetime, which lets the setters and Assign
  // dereference them without a check.
  std::unique_ptr<TBackground> FImage, FBackground;
  TSideBarVisibleIn FVisibleIn = viFirstVisible;
  int FSize = 24;
  TColor FSplitterColor = TColor(0x808080), FSplitterColorTo = TColor(0);
  int FSplitterWidth = 1, FSplitterMargin = 0, FSplitterGradientWidth = 0;
  TGradientType FSplitterGradientType = gtBoth;
  TColor FBorderColor = TColor(0xA19D9D);
  TSideBarPosition FPosition = spLeft;
  int FPopupHeight = 0;
};

}  // namespace vad_toolbar::menus

// The names have to stay in the order of the enumerators. TSideBarPosition has no such list, in
// keeping with Position being left out of the published properties.
KES_ENUM(vad_toolbar::menus::TSideBarVisibleIn, u"viFirstVisible", u"viFirstLevel", u"viAnyLevel")
KES_ENUM(vad_toolbar::menus::TDirection, u"dDownToUp", u"dUpToDown")
