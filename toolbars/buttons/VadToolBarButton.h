#pragma once
// The windowless push, check and drop-down button a toolbar holds: its
// drawing state, glyph variants, drop-down part, exclusive groups, hot
// highlight kept by mouse entry and a polling timer, and its automatic size.
#include <memory>

#include "controls/VadHintInfo.h"
#include "controls/VadMetroButtonBase.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/VadToolBarAppearance.h"
#include "toolbars/buttons/VadToolBarButtonPaint.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/hosts/VadToolBarButtonHost.h"

class TCustomImageList;
class TMenuItem;

namespace vad_toolbar {

class TVadPopupMenu;
class TCustomVadToolBarStyler;

enum TRotateDirection : uint8_t { rdNormal, rdReverse };

// The image list picture a button shows; Index -1 when it shows none.
struct TToolBarButtonListImage {
  TCustomImageList* Images = nullptr;
  int Index = -1;
  bool DisabledList = false;
  bool Shown() const { return Images && Index >= 0; }
};

// Client coordinates for image and caption, used while Enabled.
class TVadToolBarButtonDrawPosition : public TPersistent {
  KES_CLASS(TVadToolBarButtonDrawPosition, TPersistent)

 public:
  // Copies the coordinates and Enabled without OnChange.
  void Assign(const TPersistent& source) override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { Store(FEnabled, value); }
  int TextX() const { return FTextX; }
  void SetTextX(int value) { Store(FTextX, value); }
  int TextY() const { return FTextY; }
  void SetTextY(int value) { Store(FTextY, value); }
  int ImageX() const { return FImageX; }
  void SetImageX(int value) { Store(FImageX, value); }
  int ImageY() const { return FImageY; }
  void SetImageY(int value) { Store(FImageY, value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, T value) {
    StoreChanged(field, value, OnChange, this);
  }
  bool FEnabled = false;
  int FTextX = 0, FTextY = 0, FImageX = 0, FImageY = 0;
};

class TVadCustomToolBarButton : public TVadCustomToolBarControl {
  KES_CLASS(TVadCustomToolBarButton, TVadCustomToolBarControl)

 public:
  explicit TVadCustomToolBarButton(TComponent* owner);
  ~TVadCustomToolBarButton() override;

  void Click() override;
  virtual bool IsMenuButton() const { return false; }
  virtual uint32_t GetVersionNr() const { return 0x06030302; }
  String Version() const;
  void SetVersion(const String&) {}

  // What the button asks of its toolbar: the host set here, else the toolbar
  // it is registered with, else none (no hot highlight, no toolbar sizes).
  // Setting one sizes the button.
  IToolBarButtonHost* ToolBarHost() const;
  void SetToolBarHost(IToolBarButtonHost* value);
  bool Vertical() const { return !IsHorizontal(Position()) && FCanRotate; }
  // The place in the toolbar's control list; -1 without a toolbar.
  int Index() const;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  TButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TButtonAppearance* value) { FAppearance->Assign(*value); }
  bool CanRotate() const { return FCanRotate; }
  void SetCanRotate(bool value);
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
  void SetGlyphPosition(TGlyphPosition value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(bool value);
  TVadPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TVadPopupMenu* value);
  bool DropDownSplit() const { return FDropDownSplit; }
  void SetDropDownSplit(bool value) { FDropDownSplit = value; }
  TVadToolBarButtonDrawPosition* DrawPosition() const { return FDrawPosition.get(); }
  void SetDrawPosition(TVadToolBarButtonDrawPosition* value) { FDrawPosition->Assign(*value); }
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Builds GlyphDisabled from the glyph while GlyphDisabled is empty.
  void SetGlyph(TBitmap* value);
  TBitmap* GlyphHot() const { return FGlyphHot.get(); }
  void SetGlyphHot(TBitmap* value) { FGlyphHot->Assign(*value); }
  TBitmap* GlyphDown() const { return FGlyphDown.get(); }
  void SetGlyphDown(TBitmap* value) { FGlyphDown->Assign(*value); }
  TBitmap* GlyphDisabled() const { return FGlyphDisabled.get(); }
  void SetGlyphDisabled(TBitmap* value) { FGlyphDisabled->Assign(*value); }
  TBitmap* GlyphChecked() const { return FGlyphChecked.get(); }
  void SetGlyphChecked(TBitmap* value) { FGlyphChecked->Assign(*value); }
  // Shown when neither image list nor glyph gives an image.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* value);
  TPicture* PictureDisabled() const { return FPictureDisabled.get(); }
  void SetPictureDisabled(TPicture* value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // The toolbar's image ImageIndex even where a linked action gives another (set by the customizer).
  bool ForceImageIndex() const { return FForceImageIndex; }
  // Stored unless the button shows its action's value: that is the action's to store.
  bool IsDownStored() const;
  bool IsImageIndexStored() const;
  void SetForceImageIndex(bool value) { FForceImageIndex = value; }
  // Marks of the toolbar customizer: a button it made, the command it was made from.
  bool CustomizerCreated() const { return FCustomizerCreated; }
  void SetCustomizerCreated(bool value) { FCustomizerCreated = value; }
  int CommandID() const { return FCommandID; }
  void SetCommandID(int value) { FCommandID = value; }
  bool ParentStyler() const { return FParentStyler; }
  void SetParentStyler(bool value);
  bool Shaded() const { return FShaded; }
  void SetShaded(bool value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* value) { FOfficeHint->Assign(*value); }
  TRotateDirection RotateDirection() const { return FRotateDirection; }
  void SetRotateDirection(TRotateDirection value);
  TVadToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TVadToolButtonStyle value) { FStyle = value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool Hot() const { return FPropHot; }
  void SetHot(bool value);

  // The menu item a menu-bar button stands for: takes its action, caption,
  // checked state, enabled state, hint, image and visibility.
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* item);
  // Visible items of the drop-down menu, else of the linked menu item.
  int VisibleMenuItemCount() const;
  // A menu button's drop: state absDropDown, then CheckMenuDropdown.
  void DoDropDown();
  virtual bool CheckMenuDropdown();
  // Set by the toolbar around a click it makes itself, and when a click on
  // this button closed its menu.
  bool InternalClick() const { return FInternalClick; }
  void SetInternalClick(bool value) { FInternalClick = value; }
  void SetMenuBeingClosed(bool value) { FMenuBeingClosed = value; }

  TVadButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  bool MouseDownInControl() const { return FMouseDownInControl; }
  bool MenuSel() const { return FMenuSel; }
  TBitmap* GlyphShade() const { return FGlyphShade.get(); }
  TTimer* UnHotTimer() const { return FUnHotTimer.get(); }
  void ResetHotState();
  // The styler the button follows: its toolbar's current one while ParentStyler.
  TCustomVadToolBarStyler* FollowedStyler() const;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnDropDown;

  virtual void DrawGlyphAndCaption(TCanvas* canvas, const TRect& rect, TBitmap* glyph, TColor textColor);
  virtual void DrawButton(TCanvas* canvas);
  // Rebuilds the shade image (the toolbar asks after its image list changes).
  void UpdateShade();

 protected:
  void Loaded() override;
  void DoAdjustSize() override;
  void SetAlignedBounds(int width, int height);
  void Notification(TComponent* component, TOperation operation) override;
  void ActionChange(TBasicAction* sender, bool checkDefaults) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  void CMTextChanged(TMessage& message) override;
  void CMButtonPressed(TMessage& message) override;
  void UpdateTracking();
  // The table row for the current state, and the parts' rectangles.
  virtual TToolBarButtonColors CaseColors() const;
  virtual TToolBarButtonGeometry Geometry() const;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool Loading() const { return ComponentState().Contains(csLoading); }
  bool InDropDownZone(int x, int y) const;
  bool Inside(int x, int y) const;
  void DropDownPress();
  void MenuPress();
  void EndPress(bool inside);
  void UpdateExclusive();
  void UnHotTimerTick();
  void LoseHot();
  bool MayLoseHot() const;
  void NormaliseState();
  TBitmap* CaseGlyph(TToolBarButtonGlyph kind) const;
  void ApplyCaptionFont(TCanvas* canvas) const;
  TSize CaptionSize(TCanvas* canvas) const;
  TSize ImageSize() const;
  TGraphic* ShownPicture() const;
  TToolBarButtonListImage ListImage() const;
  void DrawShade(TCanvas* canvas, TPoint p, bool fromGlyph);
  bool ShowsNothing() const;
  void WatchHostImages();
  bool IsHostImages(TComponent* component) const;
  bool GlassWhite(const TToolBarButtonGeometry& g) const;
  void DrawDesignOutline(TCanvas* canvas) const;
  void DrawImage(TCanvas* canvas, TPoint p, TBitmap* glyph);
  void DrawCaption(TCanvas* canvas, const TGlyphCaptionLayout& l, TColor textColor);
  void GlyphChanged();

  IToolBarButtonHost* FHost = nullptr;
  TCustomImageList* FWatchedImages = nullptr;
  TVadButtonState FState = absUp;
  bool FPropHot = false;
  bool FMouseInControl = false;
  bool FMouseDownInControl = false;
  bool FDragging = false;
  bool FMenuSel = false;
  TMenuItem* FMenuItem = nullptr;
  bool FInternalClick = false;
  bool FMenuBeingClosed = false;
  bool FInitialDown = false;
  int FSpacing = 4;
  int FOffSet = 4;
  int FDropDownSectWidth = 12;
  bool FShadedForGlyph = false;
  bool FAllowAllUp = false;
  bool FCanRotate = true;
  TGlyphPosition FGlyphPosition = gpLeft;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FDropDownButton = false;
  TVadPopupMenu* FDropDownMenu = nullptr;
  bool FDropDownSplit = true;
  int FImageIndex = -1;
  bool FForceImageIndex = false;
  bool FCustomizerCreated = false;
  int FCommandID = -1;
  bool FParentStyler = true;
  bool FShaded = true;
  bool FShowCaption = false;
  TRotateDirection FRotateDirection = rdNormal;
  TVadToolButtonStyle FStyle = tasButton;
  bool FTransparent = true;
  std::unique_ptr<TBitmap> FGlyph, FGlyphHot, FGlyphDown, FGlyphDisabled, FGlyphChecked, FGlyphShade;
  std::unique_ptr<TPicture> FPicture, FPictureDisabled;
  std::unique_ptr<TVadToolBarButtonDrawPosition> FDrawPosition;
  std::unique_ptr<TButtonAppearance> FAppearance;
  std::unique_ptr<TTimer> FUnHotTimer;
  std::unique_ptr<TVadHintInfo> FOfficeHint;
};

class TVadToolBarButton : public TVadCustomToolBarButton {
  KES_CLASS(TVadToolBarButton, TVadCustomToolBarButton)

 public:
  explicit TVadToolBarButton(TComponent* owner) : TVadCustomToolBarButton(owner) {}
};

// The button a toolbar in menu-bar mode makes for each top-level menu item:
// menu styler colours, orientation by Position alone.
class TVadToolBarMenuButton : public TVadCustomToolBarButton {
  KES_CLASS(TVadToolBarMenuButton, TVadCustomToolBarButton)

 public:
  explicit TVadToolBarMenuButton(TComponent* owner) : TVadCustomToolBarButton(owner) {}
  bool IsMenuButton() const override { return true; }

 protected:
  TToolBarButtonColors CaseColors() const override;
  TToolBarButtonGeometry Geometry() const override;
};

void RegisterToolBarButtonClasses();

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TRotateDirection, u"rdNormal", u"rdReverse")
