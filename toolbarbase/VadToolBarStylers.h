#pragma once
// The base toolbar styler: every colour, gradient, font and bitmap the toolbar
// family paints with. Controls register with it; each change is broadcast to
// them with a change kind (1 background and font, 2 general, 4 containers,
// 5 drag grip, 6 menu styler, 7 glow buttons, 10 ribbon tabs, pages and
// groups, 11 ribbon caption, 12 quick access toolbar).
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/VadStyleIF.h"
#include "platform/classes/Component.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbarbase/VadMenuStyler.h"
#include "toolbarbase/VadToolBarAppearance.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarRibbonAppearance.h"

namespace vad_toolbar {

enum TBackGroundDisplay : uint8_t { bdTile, bdCenter, bdStretch };
enum TDragGripStyle : uint8_t { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };

class TCustomVadToolBarStyler;

// What the dock panel, the toolbar and the pager are to their styler: each
// handles a change kind, and the dock panel and pager let go of an assigned
// styler that is going away.
class TToolBarStylerClient {
 public:
  virtual ~TToolBarStylerClient() = default;
  virtual void ToolBarStylerChanged(int Kind) = 0;
  virtual bool IsPager() const { return false; }
  // True when this control had Styler assigned and has dropped it now.
  virtual bool ReleaseToolBarStyler(TCustomVadToolBarStyler* /*Styler*/) { return false; }
};

// A pager as ApplyStyleToPagers drives it.
class TToolBarStylerPager {
 public:
  virtual ~TToolBarStylerPager() = default;
  virtual void SetGlass(bool Value) = 0;
  virtual void SetWin7ScenicRibbon(bool Value) = 0;
  virtual void SetShadeTabBackground(bool Value) = 0;
  virtual void SetReloadHelpPictures(bool Value) = 0;
  virtual void UpdateHelpButton() = 0;
};

class TCustomVadToolBarStyler : public TComponent {
  KES_CLASS(TCustomVadToolBarStyler, TComponent)

 public:
  explicit TCustomVadToolBarStyler(TComponent* AOwner);
  ~TCustomVadToolBarStyler() override;

  void Assign(const TPersistent& Source) override;
  void AddControl(TCustomControl* Control);
  void RemoveControl(TCustomControl* Control);
  int ControlCount() const { return FControlList ? FControlList->Count() : 0; }
  void UpdateStyle() { NotifyChange(2); }
  void NotifyChange(int Kind);
  void ApplyStyleToPagers(TVadStyle Style);
  TCustomControl* FirstPager() const;
  void ReleaseControls();
  virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
  virtual void ReapplyStyle() {}

  TAppColor* AppColor() const { return FAppColor.get(); }
  void SetAppColor(TAppColor* Value) { FAppColor->Assign(*Value); }
  bool BackGroundTransparent() const { return FBackGroundTransparent; }
  void SetBackGroundTransparent(bool Value);
  TBackGroundDisplay BackGroundDisplay() const { return FBackGroundDisplay; }
  void SetBackGroundDisplay(TBackGroundDisplay Value);
  TBitmap* BackGround() const { return FBackGround.get(); }
  void SetBackGround(TBitmap* Value);
  TVistaGradientBackground* Color() const { return FColor.get(); }
  void SetColor(TVistaGradientBackground* Value) { FColor->Assign(*Value); }
  TGradientBackground* DockColor() const { return FDockColor.get(); }
  void SetDockColor(TGradientBackground* Value) { FDockColor->Assign(*Value); }
  TCustomVadMenuStyler* VadMenuStyler() const { return FVadMenuStyler; }
  void SetVadMenuStyler(TCustomVadMenuStyler* Value);
  TCustomVadMenuStyler* CurrentVadMenuStyler() const { return FCurrentVadMenuStyler; }
  TDragGripStyle DragGripStyle() const { return FDragGripStyle; }
  void SetDragGripStyle(TDragGripStyle Value);
  TBitmap* DragGripImage() const { return FDragGripImage.get(); }
  void SetDragGripImage(TBitmap* Value) { FDragGripImage->Assign(*Value); }
  TBitmap* RightHandleImage() const { return FRightHandleImage.get(); }
  void SetRightHandleImage(TBitmap* Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool Transparent() const { return FTransparent; }
  bool RoundEdges() const { return FRoundEdges; }
  void SetRoundEdges(bool Value);

#define KES_STYLER_KIND2_COLORS(X)                        \
  X(RightHandleColor, TColor(0x9E9E9E))                   \
  X(RightHandleColorHot, TColor(0xD2BDB6))                \
  X(RightHandleColorTo, clBlack)                          \
  X(RightHandleColorHotTo, clBlack)                       \
  X(FloatingWindowBorderColor, TColor(0x6D6D6D))          \
  X(RightHandleColorDownTo, TColor(0x2DA0FF))             \
  X(RightHandleColorDown, TColor(0x76C1FF))               \
  X(BorderColorHot, clNone)                               \
  X(BorderColor, clNone)
#define KES_STYLER_COLOR_ACCESS(Name, Initial) \
  TColor Name() const { return F##Name; }      \
  void Set##Name(TColor Value) { StoreKind(F##Name, Value, 2); }
  KES_STYLER_KIND2_COLORS(KES_STYLER_COLOR_ACCESS)
#undef KES_STYLER_COLOR_ACCESS
  int FloatingWindowBorderWidth() const { return FFloatingWindowBorderWidth; }
  void SetFloatingWindowBorderWidth(int Value) { StoreKind(FFloatingWindowBorderWidth, Value, 2); }
  TButtonAppearance* ButtonAppearance() const { return FButtonAppearance.get(); }
  void SetButtonAppearance(TButtonAppearance* Value) { FButtonAppearance->Assign(*Value); }
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  TBevelCut Bevel() const { return FBevel; }
  void SetBevel(TBevelCut Value) { StoreKind(FBevel, Value, 2); }
  bool UseBevel() const { return FUseBevel; }
  void SetUseBevel(bool Value) { StoreKind(FUseBevel, Value, 2); }
  TVistaGradientBackground* ColorHot() const { return FColorHot.get(); }
  void SetColorHot(TVistaGradientBackground* Value) { FColorHot->Assign(*Value); }
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* Value);
  TVadStyle VadStyle() const { return FVadStyle; }
  TContainerAppearance* ContainerAppearance() const { return FContainerAppearance.get(); }
  void SetContainerAppearance(TContainerAppearance* Value) { FContainerAppearance->Assign(*Value); }
  TGlowButtonAppearance* GlowButtonAppearance() const { return FGlowButtonAppearance.get(); }
  void SetGlowButtonAppearance(TGlowButtonAppearance* Value) { FGlowButtonAppearance->Assign(*Value); }
  TVistaTextBackground* PagerCaption() const { return FPagerCaption.get(); }
  void SetPagerCaption(TVistaTextBackground* Value) { FPagerCaption->Assign(*Value); }
  TTabAppearance* TabAppearance() const { return FTabAppearance.get(); }
  void SetTabAppearance(TTabAppearance* Value) { FTabAppearance->Assign(*Value); }
  TVistaPageBackground* PageAppearance() const { return FPageAppearance.get(); }
  void SetPageAppearance(TVistaPageBackground* Value) { FPageAppearance->Assign(*Value); }
  TCaptionAppearance* CaptionAppearance() const { return FCaptionAppearance.get(); }
  void SetCaptionAppearance(TCaptionAppearance* Value) { FCaptionAppearance->Assign(*Value); }
  TGroupAppearance* GroupAppearance() const { return FGroupAppearance.get(); }
  void SetGroupAppearance(TGroupAppearance* Value) { FGroupAppearance->Assign(*Value); }
  TGlowButtonAppearance* CompactGlowButtonAppearance() const { return FCompactGlowButtonAppearance.get(); }
  void SetCompactGlowButtonAppearance(TGlowButtonAppearance* Value) { FCompactGlowButtonAppearance->Assign(*Value); }
  TQATAppearance* QATAppearance() const { return FQATAppearance.get(); }
  void SetQATAppearance(TQATAppearance* Value) { FQATAppearance->Assign(*Value); }
  bool SystemFont() const { return FSystemFont; }
  void SetSystemFont(bool Value);
  bool QatSharpCurve() const { return FQatSharpCurve; }
  TColor FormBorderColor() const { return FFormBorderColor; }
  void SetFormBorderColor(TColor Value) { FFormBorderColor = Value; }
  TColor SysButtonColor() const { return FSysButtonColor; }
  void SetSysButtonColor(TColor Value) { StoreKind(FSysButtonColor, Value, 11); }
  TVadStyle NewVURStyle() const { return FNewVURStyle; }
  bool ShowShadow() const { return FShowShadow; }
  void SetShowShadow(bool Value) { StoreKind(FShowShadow, Value, 2); }
  bool Show3D() const { return FShow3D; }
  void SetShow3D(bool Value) { StoreKind(FShow3D, Value, 2); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Written by the preset styler.
  bool FAutoThemeAdapt = false;
  TVadStyle FVadStyle = tsOffice2003Blue;
  TVadStyle FNewVURStyle = tsOffice2003Blue;
  TBevelCut FBevel = bvNone;
  bool FQatSharpCurve = false;

 private:
  template <class T>
  void StoreKind(T& Field, T Value, int Kind) {
    if (Field == Value) return;
    Field = Value;
    NotifyChange(Kind);
  }
  template <class R>
  std::unique_ptr<R> Hooked(int Kind);
  void SetDefaultFonts();

  std::unique_ptr<TAppColor> FAppColor;
  bool FBackGroundTransparent = true;
  TBackGroundDisplay FBackGroundDisplay = bdTile;
  std::unique_ptr<TBitmap> FBackGround;
  std::unique_ptr<TVistaGradientBackground> FColor;
  std::unique_ptr<TGradientBackground> FDockColor;
  TCustomVadMenuStyler* FInternalVadMenuStyler = nullptr;
  TCustomVadMenuStyler* FVadMenuStyler = nullptr;
  TCustomVadMenuStyler* FCurrentVadMenuStyler = nullptr;
  TDragGripStyle FDragGripStyle = dsDots;
  std::unique_ptr<TBitmap> FDragGripImage;
  std::unique_ptr<TBitmap> FRightHandleImage;
  std::unique_ptr<TFont> FFont;
  bool FTransparent = false;
  std::unique_ptr<TDbgList> FControlList;
  bool FRoundEdges = true;
#define KES_STYLER_COLOR_FIELD(Name, Initial) TColor F##Name = Initial;
  KES_STYLER_KIND2_COLORS(KES_STYLER_COLOR_FIELD)
#undef KES_STYLER_COLOR_FIELD
  int FFloatingWindowBorderWidth = 2;
  std::unique_ptr<TButtonAppearance> FButtonAppearance;
  bool FUseBevel = false;
  std::unique_ptr<TVistaGradientBackground> FColorHot;
  std::unique_ptr<TFont> FCaptionFont;
  std::unique_ptr<TContainerAppearance> FContainerAppearance;
  std::unique_ptr<TGlowButtonAppearance> FGlowButtonAppearance;
  std::unique_ptr<TVistaTextBackground> FPagerCaption;
  std::unique_ptr<TTabAppearance> FTabAppearance;
  std::unique_ptr<TVistaPageBackground> FPageAppearance;
  std::unique_ptr<TCaptionAppearance> FCaptionAppearance;
  std::unique_ptr<TGroupAppearance> FGroupAppearance;
  std::unique_ptr<TGlowButtonAppearance> FCompactGlowButtonAppearance;
  std::unique_ptr<TQATAppearance> FQATAppearance;
  bool FSystemFont = true;
  TColor FFormBorderColor = clGray;
  TColor FSysButtonColor = clBlack;
  bool FShowShadow = true;
  bool FShow3D = true;
};

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TBackGroundDisplay, u"bdTile", u"bdCenter", u"bdStretch")
KES_ENUM(vad_toolbar::TDragGripStyle, u"dsDots", u"dsSingleLine", u"dsDoubleLine", u"dsFlatDots", u"dsNone")
