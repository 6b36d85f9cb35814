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
#include "toolbars/buttons/VadToolBarButtonHost.h"
#include "toolbars/buttons/VadToolBarButtonPaint.h"
#include "toolbars/buttons/VadToolBarButtonToolBarHost.h"
#include "toolbars/buttons/VadToolBarControl.h"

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
  void Assign(const TPersistent& Source) override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { Store(FEnabled, Value); }
  int TextX() const { return FTextX; }
  void SetTextX(int Value) { Store(FTextX, Value); }
  int TextY() const { return FTextY; }
  void SetTextY(int Value) { Store(FTextY, Value); }
  int ImageX() const { return FImageX; }
  void SetImageX(int Value) { Store(FImageX, Value); }
  int ImageY() const { return FImageY; }
  void SetImageY(int Value) { Store(FImageY, Value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& Field, T Value) { StoreChanged(Field, Value, OnChange, this); }
  bool FEnabled = false;
  int FTextX = 0, FTextY = 0, FImageX = 0, FImageY = 0;
};

class TVadCustomToolBarButton : public TVadCustomToolBarControl {
  KES_CLASS(TVadCustomToolBarButton, TVadCustomToolBarControl)

 public:
  explicit TVadCustomToolBarButton(TComponent* AOwner);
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
  void SetToolBarHost(IToolBarButtonHost* Value);
  bool Vertical() const { return !IsHorizontal(Position()) && FCanRotate; }
  // The place in the toolbar's control list; -1 without a toolbar.
  int Index() const;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TButtonAppearance* Value) { FAppearance->Assign(*Value); }
  bool CanRotate() const { return FCanRotate; }
  void SetCanRotate(bool Value);
  TGlyphPosition GlyphPosition() const { return FGlyphPosition; }
  void SetGlyphPosition(TGlyphPosition Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(bool Value);
  TVadPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TVadPopupMenu* Value);
  bool DropDownSplit() const { return FDropDownSplit; }
  void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
  TVadToolBarButtonDrawPosition* DrawPosition() const { return FDrawPosition.get(); }
  void SetDrawPosition(TVadToolBarButtonDrawPosition* Value) { FDrawPosition->Assign(*Value); }
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Builds GlyphDisabled from the glyph while GlyphDisabled is empty.
  void SetGlyph(TBitmap* Value);
  TBitmap* GlyphHot() const { return FGlyphHot.get(); }
  void SetGlyphHot(TBitmap* Value) { FGlyphHot->Assign(*Value); }
  TBitmap* GlyphDown() const { return FGlyphDown.get(); }
  void SetGlyphDown(TBitmap* Value) { FGlyphDown->Assign(*Value); }
  TBitmap* GlyphDisabled() const { return FGlyphDisabled.get(); }
  void SetGlyphDisabled(TBitmap* Value) { FGlyphDisabled->Assign(*Value); }
  TBitmap* GlyphChecked() const { return FGlyphChecked.get(); }
  void SetGlyphChecked(TBitmap* Value) { FGlyphChecked->Assign(*Value); }
  // Shown when neither image list nor glyph gives an image.
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value);
  TPicture* PictureDisabled() const { return FPictureDisabled.get(); }
  void SetPictureDisabled(TPicture* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // The toolbar's image ImageIndex even where a linked action gives another (set by the customizer).
  bool ForceImageIndex() const { return FForceImageIndex; }
  void SetForceImageIndex(bool Value) { FForceImageIndex = Value; }
  // Marks of the toolbar customizer: a button it made, the command it was made from.
  bool CustomizerCreated() const { return FCustomizerCreated; }
  void SetCustomizerCreated(bool Value) { FCustomizerCreated = Value; }
  int CommandID() const { return FCommandID; }
  void SetCommandID(int Value) { FCommandID = Value; }
  bool ParentStyler() const { return FParentStyler; }
  void SetParentStyler(bool Value);
  bool Shaded() const { return FShaded; }
  void SetShaded(bool Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* Value) { FOfficeHint->Assign(*Value); }
  TRotateDirection RotateDirection() const { return FRotateDirection; }
  void SetRotateDirection(TRotateDirection Value);
  TVadToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TVadToolButtonStyle Value) { FStyle = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Hot() const { return FPropHot; }
  void SetHot(bool Value);

  // The menu item a menu-bar button stands for: takes its action, caption,
  // checked state, enabled state, hint, image and visibility.
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* Item);
  // Visible items of the drop-down menu, else of the linked menu item.
  int VisibleMenuItemCount() const;
  // A menu button's drop: state absDropDown, then CheckMenuDropdown.
  void DoDropDown();
  virtual bool CheckMenuDropdown();
  // Set by the toolbar around a click it makes itself, and when a click on
  // this button closed its menu.
  bool InternalClick() const { return FInternalClick; }
  void SetInternalClick(bool Value) { FInternalClick = Value; }
  void SetMenuBeingClosed(bool Value) { FMenuBeingClosed = Value; }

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

  virtual void DrawGlyphAndCaption(TCanvas* Canvas, const TRect& Rect, TBitmap* AGlyph, TColor TextColor);
  virtual void DrawButton(TCanvas* Canvas);
  void AdjustSize() override;
  // Rebuilds the shade image (the toolbar asks after its image list changes).
  void UpdateShade();

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMButtonPressed(TMessage& Message) override;
  void UpdateTracking();
  // The table row for the current state, and the parts' rectangles.
  virtual TToolBarButtonColors CaseColors() const;
  virtual TToolBarButtonGeometry Geometry() const;

 private:
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  bool Loading() const { return ComponentState().Contains(csLoading); }
  bool InDropDownZone(int X, int Y) const;
  bool Inside(int X, int Y) const;
  void DropDownPress();
  void MenuPress();
  void EndPress(bool Inside);
  void UpdateExclusive();
  void UnHotTimerTick();
  void LoseHot();
  bool MayLoseHot() const;
  void NormaliseState();
  TBitmap* CaseGlyph(TToolBarButtonGlyph Kind) const;
  void ApplyCaptionFont(TCanvas* Canvas) const;
  TSize CaptionSize(TCanvas* Canvas) const;
  TSize ImageSize() const;
  TGraphic* ShownPicture() const;
  TToolBarButtonListImage ListImage() const;
  void DrawShade(TCanvas* Canvas, TPoint P, bool FromGlyph);
  bool ShowsNothing() const;
  void WatchHostImages();
  bool IsHostImages(TComponent* AComponent) const;
  bool GlassWhite(const TToolBarButtonGeometry& G) const;
  void DrawDesignOutline(TCanvas* Canvas) const;
  void DrawImage(TCanvas* Canvas, TPoint P, TBitmap* AGlyph);
  void DrawCaption(TCanvas* Canvas, const TGlyphCaptionLayout& L, TColor TextColor);
  void GlyphChanged();

  IToolBarButtonHost* FHost = nullptr;
  TCustomImageList* FWatchedImages = nullptr;
  mutable std::unique_ptr<TToolBarAsButtonHost> FToolBarAsHost;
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
  explicit TVadToolBarButton(TComponent* AOwner) : TVadCustomToolBarButton(AOwner) {}
};

// The button a toolbar in menu-bar mode makes for each top-level menu item:
// menu styler colours, orientation by Position alone.
class TVadToolBarMenuButton : public TVadCustomToolBarButton {
  KES_CLASS(TVadToolBarMenuButton, TVadCustomToolBarButton)

 public:
  explicit TVadToolBarMenuButton(TComponent* AOwner) : TVadCustomToolBarButton(AOwner) {}
  bool IsMenuButton() const override { return true; }

 protected:
  TToolBarButtonColors CaseColors() const override;
  TToolBarButtonGeometry Geometry() const override;
};

void RegisterToolBarButtonClasses();

}  // namespace vad_toolbar

KES_ENUM(vad_toolbar::TRotateDirection, u"rdNormal", u"rdReverse")
