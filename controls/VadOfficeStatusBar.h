#pragma once
// The office status bar: a self-painted bar of panels (rich text with links,
// plain text, time, date, lock keys, progress gauges, images, animations,
// shortened text and paths) coloured by a styler, kept current by a 100 ms
// timer, with hot and pressed button panels and office hints per panel.
#include <functional>
#include <memory>

#include "controls/VadHintInfo.h"
#include "controls/VadOfficeStatusBarStyler.h"
#include "graphics/HTMLPicture.h"
#include "graphics/PictureContainer.h"
#include "graphics/VadGDIP.h"
#include "graphics/VadStyleIF.h"
#include "platform/classes/Collection.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

enum TVadOfficeStatusPanelStyle : uint8_t {
  psHTML, psText, psOwnerDraw, psTime, psDate, psNumLock, psCapsLock, psScrollLock, psProgress, psImage,
  psImageList, psAnimation, psEllipsText, psFileEllipsText
};
KES_ENUM(TVadOfficeStatusPanelStyle, u"psHTML", u"psText", u"psOwnerDraw", u"psTime", u"psDate", u"psNumLock",
         u"psCapsLock", u"psScrollLock", u"psProgress", u"psImage", u"psImageList", u"psAnimation",
         u"psEllipsText", u"psFileEllipsText")

// The graphics layer names the text rendering kinds; the status bar is the first to publish them.
KES_ENUM(TAntiAlias, u"aaNone", u"aaClearType", u"aaAntiAlias")

enum TPanelAppearanceStyle : uint8_t { psLight, psDark };
KES_ENUM(TPanelAppearanceStyle, u"psLight", u"psDark")

enum TProgressIndication : uint8_t { piPercentage, piAbsolute, piNone };
KES_ENUM(TProgressIndication, u"piPercentage", u"piAbsolute", u"piNone")

enum TURLStyle : uint8_t { usUnderline, usNone };
KES_ENUM(TURLStyle, u"usUnderline", u"usNone")

class TVadOfficeStatusPanel;
class TVadOfficeStatusBar;

// The whole-number percentage of a progress range: 0 for an empty or
// reversed range, clamped to 0..100 otherwise.
int ProgressPercent(int Min, int Max, int Position);

class TProgressStyle : public TPersistent {
  KES_CLASS(TProgressStyle, TPersistent)

 public:
  explicit TProgressStyle(TVadOfficeStatusPanel* AOwner = nullptr) : FOwner(AOwner) {}
  void Assign(const TPersistent& Source) override;

  int Min() const { return FMin; }
  void SetMin(int Value) { SetRangeValue(FMin, Value); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetRangeValue(FMax, Value); }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetRangeValue(FPosition, Value); }
  int Percent() const { return ProgressPercent(FMin, FMax, FPosition); }

#define KES_PROGRESS_PROP(Type, Name) \
  Type Name() const { return F##Name; } \
  void Set##Name(Type Value) { Store(F##Name, Value); }
  KES_PROGRESS_PROP(TProgressIndication, Indication)
  KES_PROGRESS_PROP(TColor, BackGround)
  KES_PROGRESS_PROP(TColor, Level0Color)
  KES_PROGRESS_PROP(TColor, Level0ColorTo)
  KES_PROGRESS_PROP(TColor, Level1Color)
  KES_PROGRESS_PROP(TColor, Level1ColorTo)
  KES_PROGRESS_PROP(TColor, Level2Color)
  KES_PROGRESS_PROP(TColor, Level2ColorTo)
  KES_PROGRESS_PROP(TColor, Level3Color)
  KES_PROGRESS_PROP(TColor, Level3ColorTo)
  KES_PROGRESS_PROP(int, Level1Perc)
  KES_PROGRESS_PROP(int, Level2Perc)
  KES_PROGRESS_PROP(TColor, BorderColor)
  KES_PROGRESS_PROP(bool, ShowBorder)
  KES_PROGRESS_PROP(bool, Stacked)
  KES_PROGRESS_PROP(bool, ShowPercentage)
  KES_PROGRESS_PROP(bool, CompletionSmooth)
  KES_PROGRESS_PROP(bool, ShowGradient)
  KES_PROGRESS_PROP(String, Prefix)
  KES_PROGRESS_PROP(String, Suffix)
#undef KES_PROGRESS_PROP

 private:
  void SetRangeValue(int& Field, int Value);
  template <class T>
  void Store(T& Field, const T& Value) {
    Field = Value;
    InvalidatePanel();
  }
  void InvalidatePanel();

  TVadOfficeStatusPanel* FOwner;
  int FMin = 0, FMax = 100, FPosition = 0;
  TProgressIndication FIndication = piPercentage;
  TColor FBackGround = clNone;
  TColor FLevel0Color = clLime, FLevel0ColorTo = 14811105;
  TColor FLevel1Color = clYellow, FLevel1ColorTo = 13303807;
  TColor FLevel2Color = 5483007, FLevel2ColorTo = 11064319;
  TColor FLevel3Color = clRed, FLevel3ColorTo = 13290239;
  int FLevel1Perc = 70, FLevel2Perc = 90;
  TColor FBorderColor = clBlack;
  bool FShowBorder = false, FStacked = false, FShowPercentage = true, FCompletionSmooth = false;
  bool FShowGradient = true;
  String FPrefix, FSuffix;
  int FPercent = 0;
};

class TVadOfficeStatusPanel : public TCollectionItem {
  KES_CLASS(TVadOfficeStatusPanel, TCollectionItem)

 public:
  explicit TVadOfficeStatusPanel(TCollection* ACollection);
  ~TVadOfficeStatusPanel() override;
  void Assign(const TPersistent& Source) override;

  TVadOfficeStatusBar* StatusBar() const;
  // The panel's rectangle in the bar.
  TRect Rect() const;
  void StepIt();

  int GetImageIndexes(int Index) const;
  void SetImageIndexes(int Index, int Value);
  void ClearImageIndexes() { FImageIndexes->Clear(); }
  int ImageCount() const { return FImageIndexes->Count(); }

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value) { Change(FWidth, Value); }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value) { FMinWidth = Value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TVadOfficeStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TVadOfficeStatusPanelStyle Value) { Change(FStyle, Value); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
  const String& TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(const String& Value) { Change(FTimeFormat, Value); }
  const String& DateFormat() const { return FDateFormat; }
  void SetDateFormat(const String& Value) { Change(FDateFormat, Value); }
  int HTMLOffsetX() const { return FHTMLOffsetX; }
  void SetHTMLOffsetX(int Value) { Change(FHTMLOffsetX, Value); }
  int HTMLOffsetY() const { return FHTMLOffsetY; }
  void SetHTMLOffsetY(int Value) { Change(FHTMLOffsetY, Value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { Change(FImageIndex, Value); }
  TCustomImageList* AnimationImages() const { return FAnimationImages; }
  void SetAnimationImages(TCustomImageList* Value);
  TComponent* AnimationImagesComponent() const { return FAnimationImages; }
  void SetAnimationImagesComponent(TComponent* Value) {
    SetAnimationImages(dynamic_cast<TCustomImageList*>(Value));
  }
  bool Animated() const { return FAnimated; }
  void SetAnimated(bool Value) { Change(FAnimated, Value); }
  int AnimationDelay() const { return FAnimationDelay; }
  void SetAnimationDelay(int Value) {
    if (Value >= 0) FAnimationDelay = Value;
  }
  int AnimationIndex() const { return FAnimationIndex; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { Change(FEnabled, Value); }
  TPanelAppearanceStyle AppearanceStyle() const { return FAppearanceStyle; }
  void SetAppearanceStyle(TPanelAppearanceStyle Value) { Change(FAppearanceStyle, Value); }
  bool Button() const { return FButton; }
  void SetButton(bool Value) { Change(FButton, Value); }
  TProgressStyle* Progress() const { return FProgress.get(); }
  void SetProgress(TProgressStyle* Value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* Value) { FOfficeHint->Assign(*Value); }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool IsTextStored() const { return FStyle < psTime || FStyle > psScrollLock; }

  // Frame stepping of the timer.
  void AdvanceAnimation();
  void ClearAnimationImages() { FAnimationImages = nullptr; }
  // Repaints this panel's area through the collection.
  void PanelChanged() { Changed(false); }

 private:
  template <class T>
  void Change(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed(false);
  }

  String FText;
  int FWidth = 50;
  int FMinWidth = 20;
  bool FAutoSize = false;
  TVadOfficeStatusPanelStyle FStyle = psHTML;
  TAlignment FAlignment = taLeftJustify;
  String FTimeFormat, FDateFormat;
  int FHTMLOffsetX = 1, FHTMLOffsetY = 1;
  int FImageIndex = -1;
  std::unique_ptr<TStringList> FImageIndexes;
  TCustomImageList* FAnimationImages = nullptr;
  bool FAnimated = false;
  int FAnimationDelay = 0;
  int FAnimationIndex = 0;
  bool FEnabled = true;
  TPanelAppearanceStyle FAppearanceStyle = psLight;
  bool FButton = false;
  std::unique_ptr<TProgressStyle> FProgress;
  std::unique_ptr<TVadHintInfo> FOfficeHint;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
};

class TVadOfficeStatusPanels : public TCollection {
  KES_CLASS(TVadOfficeStatusPanels, TCollection)

 public:
  explicit TVadOfficeStatusPanels(TVadOfficeStatusBar* AOwner);
  TVadOfficeStatusPanel* Add() { return static_cast<TVadOfficeStatusPanel*>(TCollection::Add()); }
  TVadOfficeStatusPanel* Items(int Index) const {
    return static_cast<TVadOfficeStatusPanel*>(TCollection::Items(Index));
  }
  void SetItem(int Index, TVadOfficeStatusPanel* Value) { Items(Index)->Assign(*Value); }
  TVadOfficeStatusBar* StatusBar() const { return FStatusBar; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TVadOfficeStatusBar* FStatusBar;
};

// The hidden control the hint system shows: it carries the office hint of
// the panel under the mouse.
class TDummyHintControl : public TControl {
  KES_CLASS(TDummyHintControl, TControl)

 public:
  explicit TDummyHintControl(TComponent* AOwner);
  ~TDummyHintControl() override;
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* Value) { FOfficeHint->Assign(*Value); }

 private:
  std::unique_ptr<TVadHintInfo> FOfficeHint;
};

using TPanelClick = std::function<void(TPersistent* Sender, int PanelIndex)>;
using TAnchorClick = std::function<void(TPersistent* Sender, const String& Anchor)>;
using TDrawPanelEvent = std::function<void(TVadOfficeStatusBar* StatusBar, TVadOfficeStatusPanel* Panel, const TRect& Rect)>;

class TVadOfficeStatusBar : public TCustomControl, public IVadTones {
  KES_CLASS(TVadOfficeStatusBar, TCustomControl)

 public:
  static constexpr UINT_PTR kTimerId = 111;

  explicit TVadOfficeStatusBar(TComponent* AOwner);
  ~TVadOfficeStatusBar() override;

  int GetPanel(int X) const;
  TRect GetPanelRect(int Index) const;
  void RemoveStyler();
  void SetColorTones(const TColorTones& ATones) override;
  void FlipChildren(bool AllLevels);
  // Puts a hint text into the bar when AutoHint is on and no OnHint handler takes it.
  bool ExecuteHint(const String& HintText);
  bool ExecuteAction(TBasicAction* Action) override;
  bool SizeGripVisible() const;
  // The link target and title under a client point.
  bool AnchorAt(int X, int Y, String& Anchor, String& Title);
  void AutoSizePanels();

  virtual void UpdateTimedPanels();
  virtual bool FireOnHint();
  virtual bool IsParentFormSizable() const;

  TVadOfficeStatusPanels* Panels() const { return FPanels.get(); }
  void SetPanels(TVadOfficeStatusPanels* Value) { FPanels->Assign(*Value); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value) { Store(FSimplePanel, Value); }
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& Value) { Store(FSimpleText, Value); }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value) { Store(FSizeGrip, Value); }
  int StretchPanel() const { return FStretchPanel; }
  void SetStretchPanel(int Value);
  bool ShowSplitter() const { return FShowSplitter; }
  void SetShowSplitter(bool Value) { Store(FShowSplitter, Value); }
  TCustomVadOfficeStatusBarStyler* Styler() const { return FStyler; }
  void SetStyler(TCustomVadOfficeStatusBarStyler* Value);
  TComponent* StylerComponent() const { return FStyler; }
  void SetStylerComponent(TComponent* Value) { SetStyler(dynamic_cast<TCustomVadOfficeStatusBarStyler*>(Value)); }
  TCustomVadOfficeStatusBarStyler* CurrentStyler() const { return FCurrentStyler; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value) { SetLinked(FImages, Value); }
  TComponent* ImagesComponent() const { return FImages; }
  void SetImagesComponent(TComponent* Value) { SetImages(dynamic_cast<TCustomImageList*>(Value)); }
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  TComponent* DisabledImagesComponent() const { return FDisabledImages; }
  void SetDisabledImagesComponent(TComponent* Value) {
    SetLinked(FDisabledImages, dynamic_cast<TCustomImageList*>(Value));
  }
  TPictureContainer* PictureContainer() const { return FContainer; }
  TComponent* PictureContainerComponent() const { return FContainer; }
  void SetPictureContainerComponent(TComponent* Value) {
    SetLinked(FContainer, dynamic_cast<TPictureContainer*>(Value));
  }
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor Value) { Store(FURLColor, Value); }
  TURLStyle URLStyle() const { return FURLStyle; }
  void SetURLStyle(TURLStyle Value) { Store(FURLStyle, Value); }
  bool AnchorHint() const { return FAnchorHint; }
  void SetAnchorHint(bool Value) { FAnchorHint = Value; }
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool Value) { FAutoHint = Value; }
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias Value) { Store(FAntiAlias, Value); }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value);
  String Version() const { return u"1.6.1.5"; }
  void SetVersion(const String&) {}

  int TimerCount() const { return FTimerCount; }
  int HotPanel() const { return FHotPanel; }
  int DownPanel() const { return FDownPanel; }
  bool MetroMode() const { return FMetro; }
  TDummyHintControl* HintControl() const { return FDummyHint; }
  // Invalidates one panel; an index without a panel invalidates the whole bar.
  void InvalidatePanel(int Index);
  void PanelsChanged();

  TPanelClick OnPanelClick;
  TPanelClick OnPanelDblClick;
  TPanelClick OnPanelRightClick;
  TAnchorClick OnAnchorClick;
  TAnchorClick OnAnchorEnter;
  TAnchorClick OnAnchorExit;
  TDrawPanelEvent OnDrawPanel;
  TNotifyEvent OnHint;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void Paint() override;
  virtual void DrawPanel(TVadOfficeStatusPanel* Panel, const TRect& R);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMSysFontChanged(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMNCHitTest(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void ChangeScale(int M, int D) override;

 private:
  template <class T>
  void Store(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  template <class T>
  void SetLinked(T*& Field, T* Value) {
    if (Field) Field->RemoveFreeNotification(this);
    Field = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
  }
  void OnTimerTick();
  void SetHotPanel(int Index);
  void SetDownPanel(int Index);
  void ApplySystemFont();
  void ApplyDpiHeight();
  TCustomForm* ParentForm() const;
  bool ParentFormBorderSizeable() const;
  bool HTMLPass(TCanvas& ACanvas, const String& Text, const TRect& R, bool HitTest, bool WordWrap, bool Blink,
                bool KeepColors, bool UnderlineHoveredOnly, int X, int Y, String& Anchor, String& Title, int& W,
                int& H);

  // painting (VadOfficeStatusBarPaint.cpp)
  void PaintPanels();
  void DrawPanelBackground(TVadOfficeStatusPanel* Panel, const TRect& R);
  void DrawPanelContent(TVadOfficeStatusPanel* Panel, TRect R, TRect Given);
  void DrawHTMLPanel(TVadOfficeStatusPanel* Panel, const TRect& R);
  void DrawProgressPanel(TVadOfficeStatusPanel* Panel, const TRect& R);
  void DrawPanelImage(TVadOfficeStatusPanel* Panel, int Index, int X, int Y, bool EnabledLook);
  void DrawSimplePanel();
  void DrawSizeGrip(const TRect& R);
  void DrawBorder();
  void DrawToolBarFormCorners();
  TVistaBackground* ColorSetOf(const TVadOfficeStatusPanel* Panel) const;
  int PanelState(const TVadOfficeStatusPanel* Panel) const;

  std::unique_ptr<TVadOfficeStatusPanels> FPanels;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
  int FStretchPanel = -1;
  bool FShowSplitter = true;
  TCustomVadOfficeStatusBarStyler* FStyler = nullptr;
  TCustomVadOfficeStatusBarStyler* FInternalStyler = nullptr;  // owned as a sub-component
  TCustomVadOfficeStatusBarStyler* FCurrentStyler = nullptr;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  TPictureContainer* FContainer = nullptr;
  TColor FURLColor = clBlue;
  TURLStyle FURLStyle = usUnderline;
  bool FAnchorHint = false;
  bool FAutoHint = false;
  TAntiAlias FAntiAlias = aaClearType;
  bool FUseSystemFont = true;
  int FTimerCount = 0;
  int FDesignHeight = 19;
  int FMousePanel = -1;
  int FHotPanel = -1;
  int FDownPanel = -1;
  String FAnchor;
  TCursor FLoadedCursor = crDefault;
  bool FMetro = false;
  TDummyHintControl* FDummyHint = nullptr;  // owned as a component
};

void RegisterOfficeStatusBarClasses();
