#pragma once
// The ribbon-style window of the toolbar family, which holds a ribbon pager.
#include "controls/VadRibbonParts.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadPagerLinks.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"

namespace vad_toolbar {

// A window whose top is a ribbon. Without composition it draws its own thin
// border, has rounded corners before Vista, computes its maximised size and
// answers the sizing hit codes itself.
class TVadToolBarForm : public TForm, public IVadRibbonForm, public IVadTones, public IVadPagerForm {
  KES_CLASS(TVadToolBarForm, TForm)
  friend class TRibbonFormFrame;

 public:
  explicit TVadToolBarForm(TComponent* owner);

  bool SubclassAsRibbon() const { return FSubClassAsRibbon; }
  void SetSubclassAsRibbon(bool value);
  bool NoDropShadow() const { return FNoDropShadow; }
  void SetNoDropShadow(bool value) { FNoDropShadow = value; }
  bool SingleBorder() const { return FSingleBorder; }
  void SetSingleBorder(bool value);
  bool ThickBorder() const { return FThickBorder; }
  void SetThickBorder(bool value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  TColor SizeGripColor() const { return FSizeGripColor; }
  void SetSizeGripColor(TColor value);
  bool IsAeroVista() const { return FIsAeroVista; }
  // The first child pager, `nullptr` without one.
  TVadToolBarPager* Pager() const;
  // Single-border mode: SingleBorder without glass, except on XP before Vista and 7.
  bool IsSingleBorderMode() const;
  void UpdateBorderStyle(bool flag);
  void FitPagerToWidth() override;

  // ---- switching between a dock panel and the ribbon (VadToolBarFormSwitch.cpp) ----
  void SwitchFromDockPanelToRibbon(TWinControl* dockPanel, TWinControl* ribbon);
  void SwitchFromRibbonToDockPanel(TWinControl* ribbon, TWinControl* dockPanel);
  void InitRibbonAndDockPanel(TWinControl* ribbon, TWinControl* dockPanel);
  void InitDockPanelAndRibbon(TWinControl* dockPanel, TWinControl* ribbon);

  // ---- colour tones, size grip and automatic scaling (VadToolBarFormTones.cpp) ----
  // Under tones the window is borderless with a shadow; its border and size grip take the tones' colour.
  void SetColorTones(const TColorTones& tones) override;
  bool UsesTones() const { return FItones; }
  bool Office2013() const { return FOffice2013; }
  TColor ToneBorderColor() const { return FBorderClr; }
  // The tones the pager hands on; `app` set for the Office 2013 and 2016 looks.
  void TakePagerTones(const TColorTones& tones, const TAppColor* app) override;
  // Tones set while loading, applied once loading is done.
  bool ApplyingFlatLook() const override { return FDoSetMetro; }
  void LeaveTones() override;
  // The system's shadow window of the form placed directly behind it.
  void UpdateShadowOrder();
  bool AutoScale() const { return FAutoScale; }
  void SetAutoScale(bool value);

 protected:
  void Loaded() override;

 private:
  void EnterTones();
  bool FItones = false;
  bool FOffice2013 = false;
  bool FItonesBeingSet = false;
  int FOldBorderWidth = 0;
  TFormBorderStyle FOldBorderStyle = bsSizeable;
  bool FOldAeroVista = false;
  TColor FBorderClr = clNone;
  HWND FSysShadowHandle = nullptr;
  bool FDoSetMetro = false;
  int FBorderWidth = 2;
  bool FAutoScale = false;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void WndProc(TMessage& message) override;
  void Paint() override;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  void BumpWidth(int by);

  bool FIsAeroVista = false;
  bool FIsWin7 = false;
  bool FSubClassAsRibbon = true;
  bool FNoDropShadow = false;
  int FMaxY = 0;
  int FMaxX = 0;
  bool FUpdatingSize = false;
  bool FDoNotSizeWindow = false;
  bool FSwitchingOnXP = false;
  bool FSingleBorder = false;
  bool FThickBorder = false;
  bool FSizeGrip = false;
  TColor FSizeGripColor = TColor(0xF2BC00);
};

}  // namespace vad_toolbar

using vad_toolbar::TVadToolBarForm;
using vad_toolbar::TVadToolBarPager;
