#pragma once
// The option selector: the popup below a toolbar's popup indicator listing
// the controls that did not fit, with the entries that open the check list of
// all its controls ("Add or Remove Buttons") and its options menu.
#include <memory>

#include "platform/vcl/menus/Menus.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/popup/VadPopupForm.h"

namespace vad_toolbar {

class TVadToolBarSeparator;
class TVadQuickAccessToolBar;
class TVTBPopupWindow;
class IVadToolBarCustomizerLink;
class TCustomizeOption;

// A hot or pressed entry's face: a gradient framed in black when both colours
// are set, a filled rectangle with only the first, nothing without.
void PaintEntryFace(TCanvas& c, const TRect& r, TColor fill, TColor fillTo);

class TOptionSelectorPanel : public TPopupPanelBase {
  KES_CLASS(TOptionSelectorPanel, TPopupPanelBase)

 public:
  explicit TOptionSelectorPanel(TComponent* owner) : TPopupPanelBase(owner, 3) {}
  TVadAbstractToolBar* VadToolBar() const { return FVadToolBar; }
  void SetVadToolBar(TVadAbstractToolBar* value) { FVadToolBar = value; }
  TVadQuickAccessToolBar* VadQuickAccessToolBar() const { return FVadQuickAccessToolBar; }
  void SetVadQuickAccessToolBar(TVadQuickAccessToolBar* value) { FVadQuickAccessToolBar = value; }

 private:
  TVadAbstractToolBar* FVadToolBar = nullptr;
  TVadQuickAccessToolBar* FVadQuickAccessToolBar = nullptr;
};

class TOptionSelectorWindow : public TPopupPanelForm {
  KES_CLASS(TOptionSelectorWindow, TPopupPanelForm)

 public:
  explicit TOptionSelectorWindow(TComponent* owner) : TPopupPanelForm(owner) {}
  TOptionSelectorPanel* OptionsPanel() const { return static_cast<TOptionSelectorPanel*>(Panel()); }
  void SetOptionsPanel(TOptionSelectorPanel* value) { SetPanel(value); }

 protected:
  // Made a popup even with a parent, so that it can open outside its toolbar.
  void CreateParams(TCreateParams& params) override;
  void DoHide() override;
};

// One text entry of the panel.
struct TSelectorItem {
  String Caption;
  int Width = 30;
  int Height = 20;
  // Its rectangle in the panel; empty while the item is not shown.
  TRect FBRect{};
};

class TControlSelectorPanel : public TOptionSelectorPanel {
  KES_CLASS(TControlSelectorPanel, TOptionSelectorPanel)

 public:
  explicit TControlSelectorPanel(TComponent* owner);
  ~TControlSelectorPanel() override;

  // Takes the control in as a child and lists it (once); its index, -1 for `nullptr`.
  int AddControl(TControl* control);
  // Lists a copy of the separator, freed when the window hides.
  void AddSeparator(TVadToolBarSeparator* source);
  void ClearControls() { FControlList->Clear(); }
  int ControlListCount() const { return FControlList->Count(); }
  TControl* ListedControl(int index) const { return static_cast<TControl*>(FControlList->Get(index)); }
  void ArrangeControls();
  // No controls and neither entry shown.
  bool IsEmpty() const;
  void WindowHidden() override;

  const TSelectorItem& AddAndRemoveBtn() const { return FAddAndRemoveBtn; }
  const TSelectorItem& OptionsBtn() const { return FOptionsBtn; }
  bool AddAndRemoveBtnHot() const { return FAddAndRemoveBtnHot; }
  bool AddAndRemoveBtnDown() const { return FAddAndRemoveBtnDown; }
  bool OptionsBtnHot() const { return FOptionsBtnHot; }
  bool OptionsBtnDown() const { return FOptionsBtnDown; }

  TColor ItemColorHot() const { return FItemColorHot; }
  void SetItemTextFontSize(int value) { FItemTextFontSize = value; }
  // The hot, down and text colours of the entries from a button appearance.
  void TakeItemColours(const TButtonAppearance& a);
  bool ShowAddAndRemoveBtn() const { return FShowAddAndRemoveBtn; }
  void SetShowAddAndRemoveBtn(bool value) { FShowAddAndRemoveBtn = value; }
  TPopupMenu* OptionsMenu() const { return FOptionsMenu; }
  void SetOptionsMenu(TPopupMenu* value) { FOptionsMenu = value; }
  // Without an options menu, "Options" opens the customizer's "Customize" entry.
  IVadToolBarCustomizerLink* Customizer() const { return FCustomizer; }
  void SetCustomizer(IVadToolBarCustomizerLink* value) { FCustomizer = value; }
  bool ShowOptionsBtn() const { return FOptionsMenu != nullptr || FCustomizer != nullptr; }
  // The window of the "Customize" entry, `nullptr` until first opened.
  TOptionSelectorWindow* CustomizeOptionWindow() const { return FCustomizeOptionWindow; }
  TCustomizeOption* CustomizeOptionPanel() const { return FCustomizeOptionPanel; }
  const String& TextAutoOptionMenu() const { return FAddAndRemoveBtn.Caption; }
  void SetTextAutoOptionMenu(const String& value);
  const String& TextOptionMenu() const { return FOptionsBtn.Caption; }
  void SetTextOptionMenu(const String& value);

  // The check list of every control of the toolbar, `nullptr` until first opened.
  TVTBPopupWindow* AddAndRemovePopup() const { return FAddAndRemovePopup; }
  void ShowAddAndRemovePopup();
  void HideAddAndRemovePopup();
  void ShowOptions();

 protected:
  void Paint() override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void CMMouseLeave(TMessage& message) override;
  void WndProc(TMessage& message) override;

 private:
  void UpdateItemWidths();
  // The entries' font: the panel's, in Tahoma at FItemTextFontSize.
  void SetItemFont(TFont& font) const;
  void PlaceItems();
  void PaintItem(const TSelectorItem& item, bool hot, bool down, bool options);
  bool Hover(const TSelectorItem& item, bool& hot, bool& down, TPoint p, bool leftUp,
             void (TControlSelectorPanel::*open)());
  TOptionSelectorWindow* OwnWindow() const { return dynamic_cast<TOptionSelectorWindow*>(Parent()); }
  void CreateAddAndRemovePopup();
  void FillAddAndRemoveItems();
  int OptionsMenuWidth();
  int PrepareCustomizeOption();
  void HideCustomizeOption();
  void SelectorTimerTick();

  TColor FItemColorHot = TColor(0xD2BDB6), FItemColorHotTo = clNone;
  TColor FItemColorDown = TColor(0x808080), FItemColorDownTo = clNone;
  TColor FItemTextColor = clBlack, FItemTextColorHot = clWhite, FItemTextColorDown = clBlack;
  int FItemTextFontSize = 8;
  bool FShowAddAndRemoveBtn = true;
  TPopupMenu* FOptionsMenu = nullptr;
  IVadToolBarCustomizerLink* FCustomizer = nullptr;
  std::unique_ptr<TDbgList> FControlList;
  TSelectorItem FAddAndRemoveBtn, FOptionsBtn;
  bool FAddAndRemoveBtnHot = false, FAddAndRemoveBtnDown = false;
  bool FOptionsBtnHot = false, FOptionsBtnDown = false;
  int FSeparatorSize = 8;
  TVTBPopupWindow* FAddAndRemovePopup = nullptr;  // owned by the panel as a component
  TTimer* FTimer;
  std::unique_ptr<TDbgList> FSeparatorList;
  bool FInternalHiding = false;
  TOptionSelectorWindow* FCustomizeOptionWindow = nullptr;  // owned by the panel as a component
  TCustomizeOption* FCustomizeOptionPanel = nullptr;
};

}  // namespace vad_toolbar
