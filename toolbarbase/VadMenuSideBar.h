#pragma once
// The side bar down a popup menu's edge and its rotated caption.
#include <memory>

#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadMenuRecords.h"

namespace vad_toolbar::menus {

enum TSideBarPosition : uint8_t { spLeft, spRight };
enum TSideBarVisibleIn : uint8_t { viFirstVisible, viFirstLevel, viAnyLevel };
enum TDirection : uint8_t { dDownToUp, dUpToDown };

class TBarCaption : public TPersistent {
  KES_CLASS(TBarCaption, TPersistent)

 public:
  TBarCaption();
  ~TBarCaption() override;
  void Assign(const TPersistent& source) override;
  TFont* Font() const { return FFont.get(); }
  // A copy of Value; the menu is measured again.
  void SetFont(const TFont& value);
  TComponent* Menu() const { return FMenu; }
  void SetMenu(TComponent* value) { FMenu = value; }

  TAlignment Alignment = taLeftJustify;
  String Caption;
  TColor ShadowColor = clNone, HighlightColor = clNone;
  int Depth = 1;
  TDirection Direction = dDownToUp;
  // Distance of a caption running from an end of the bar.
  int FOffsetY = 6;

 protected:
  void Changed(bool rebuild) const { RefreshStyledMenu(FMenu, rebuild); }

 private:
  TComponent* FMenu = nullptr;
  std::unique_ptr<TFont> FFont;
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
  TBackground* Image() const { return FImage.get(); }
  void SetImage(const TBackground& value);
  TBackground* Background() const { return FBackground.get(); }
  void SetBackground(const TBackground& value);

  TSideBarVisibleIn VisibleIn = viFirstVisible;
  int Size = 24;
  TColor SplitterColor = TColor(0x808080), SplitterColorTo = TColor(0);
  int SplitterWidth = 1, SplitterMargin = 0, SplitterGradientWidth = 0;
  TGradientType SplitterGradientType = gtBoth;
  TColor BorderColor = TColor(0xA19D9D);
  TSideBarPosition FPosition = spLeft;
  // The height of the last popup painted with the side bar.
  int FPopupHeight = 0;

 private:
  bool FVisible = false;
  std::unique_ptr<TBackground> FImage, FBackground;
};

}  // namespace vad_toolbar::menus
