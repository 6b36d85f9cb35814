/*
 * Models the bar as a custom control that owns a collection of panels, while each panel owns its
 * progress settings and its office hint. A changed setting travels upward: progress settings
 * report to their panel, a panel reports through its collection, and the bar invalidates itself,
 * so the setters shown here draw nothing themselves. Stylers, image lists and the picture
 * container are linked by raw pointer with free notifications. Hot, pressed and timer state live
 * in the bar and are matched to panels by index when painting. Painting takes its colours from the
 * current styler, so one has to be in place first.
 */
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
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

// The order matters: IsTextStored treats psTime to psScrollLock as one unbroken run. A new style
// placed inside that run would stop having its text stored.
enum TVadOfficeStatusPanelStyle : uint8_t {
  psHTML,
  psText,
  psOwnerDraw,
  psTime,
  psDate,
  psNumLock,
  psCapsLock,
  psScrollLock,
  psProgress,
  psImage,
  psImageList,
  psAnimation,
  psEllipsText,
  psFileEllipsText
};
// The names follow the enumerators one for one, so a new style needs its name at the same place in
// this list.
KES_ENUM(TVadOfficeStatusPanelStyle, u"psHTML", u"psText", u"psOwnerDraw", u"psTime", u"psDate", u"psNumLock",
         u"psCapsLock", u"psScrollLock", u"psProgress", u"psImage", u"psImageList", u"psAnimation", u"psEllipsText",
         u"psFileEllipsText")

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
int ProgressPercent(int min, int max, int position);

// Range, colours and captions of one progress panel. The settings draw nothing; the bar's painting
// copies them into a gauge description at each paint.
class TProgressStyle : public TPersistent {
  KES_CLASS(TProgressStyle, TPersistent)

 public:
  // The default argument allows settings that belong to no panel, so the owner pointer can be
  // null.
  explicit TProgressStyle(TVadOfficeStatusPanel* owner = nullptr) : FOwner(owner) {}
  void Assign(const TPersistent& source) override;

  int Min() const { return FMin; }
  void SetMin(int value) { SetRangeValue(FMin, value); }
  int Max() const { return FMax; }
  void SetMax(int value) { SetRangeValue(FMax, value); }
  int Position() const { return FPosition; }
  void SetPosition(int value) { SetRangeValue(FPosition, value); }
  // Worked out from the three range fields at each call, so it cannot lag behind a setter. With
  // Min 0, Max 200 and Position 50 it gives 25.
  int Percent() const { return ProgressPercent(FMin, FMax, FPosition); }

// Makes a getter and a setter over the field named F plus the property name. The Type given here
// must match the field's type exactly, because Store deduces one T from both arguments and a
// mismatch does not compile.
#define KES_PROGRESS_PROP(Type, Name)   \
  Type Name() const { return F##Name; } \
  void Set##Name(Type value) { Store(F##Name, value); }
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
  void SetRangeValue(int& field, int value);
  template <class T>
  void Store(T& field, const T& value) {
    // Stores without comparing, unlike the Change of the panel, so setting the same value again
    // still asks for a repaint.
    field = value;
    InvalidatePanel();
  }
  void InvalidatePanel();

  // A back pointer without ownership: the panel holds this object in a unique_ptr.
  TVadOfficeStatusPanel* FOwner;
  int FMin = 0, FMax = 100, FPosition = 0;
  TProgressIndication FIndication = piPercentage;
  // clNone means that no background is filled; the gauge then leaves what lies beneath it visible,
  // also in the gaps between its blocks.
  TColor FBackGround = clNone;
  // Each level has a pair of colours: the first fills the middle height of the gauge, the To
  // colour its top and bottom edges. Without a gradient the first colour is used alone.
  TColor FLevel0Color = clLime, FLevel0ColorTo = 14811105;
  TColor FLevel1Color = clYellow, FLevel1ColorTo = 13303807;
  TColor FLevel2Color = 5483007, FLevel2ColorTo = 11064319;
  TColor FLevel3Color = clRed, FLevel3ColorTo = 13290239;
  // Percentages at which the next level begins, the threshold itself included: 69 is level 0, 70
  // is level 1 and 90 is level 2. Level 3 is kept for 100 in an unstacked gauge. The stacked gauge
  // subtracts the first from the second, so keep Level1Perc no greater than Level2Perc.
  int FLevel1Perc = 70, FLevel2Perc = 90;
  TColor FBorderColor = clBlack;
  bool FShowBorder = false, FStacked = false, FShowPercentage = true, FCompletionSmooth = false;
  bool FShowGradient = true;
  String FPrefix, FSuffix;
  int FPercent = 0;
};

// One cell of the bar. The style decides which of the other settings count: an image index matters
// to psImage, the index list to psImageList, the progress settings to psProgress. Its position in
// the collection is also its identity for hot, pressed and stretching state.
class TVadOfficeStatusPanel : public TCollectionItem {
  KES_CLASS(TVadOfficeStatusPanel, TCollectionItem)

 public:
  explicit TVadOfficeStatusPanel(TCollection* collection);
  ~TVadOfficeStatusPanel() override;
  void Assign(const TPersistent& source) override;

  TVadOfficeStatusBar* StatusBar() const;
  // The panel's rectangle in the bar.
  TRect Rect() const;
  void StepIt();

  int GetImageIndexes(int index) const;
  void SetImageIndexes(int index, int value);
  void ClearImageIndexes() { FImageIndexes->Clear(); }
  int ImageCount() const { return FImageIndexes->Count(); }

  const String& Text() const { return FText; }
  void SetText(const String& value);
  int Width() const { return FWidth; }
  void SetWidth(int value) { Change(FWidth, value); }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int value) { Change(FMinWidth, value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TVadOfficeStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TVadOfficeStatusPanelStyle value) { Change(FStyle, value); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value) { Change(FAlignment, value); }
  const String& TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(const String& value) { Change(FTimeFormat, value); }
  const String& DateFormat() const { return FDateFormat; }
  void SetDateFormat(const String& value) { Change(FDateFormat, value); }
  int HTMLOffsetX() const { return FHTMLOffsetX; }
  void SetHTMLOffsetX(int value) { Change(FHTMLOffsetX, value); }
  int HTMLOffsetY() const { return FHTMLOffsetY; }
  void SetHTMLOffsetY(int value) { Change(FHTMLOffsetY, value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { Change(FImageIndex, value); }
  TCustomImageList* AnimationImages() const { return FAnimationImages; }
  void SetAnimationImages(TCustomImageList* value);
  TComponent* AnimationImagesComponent() const { return FAnimationImages; }
  // A component of another type casts to nullptr, so assigning one clears the link instead of
  // failing.
  void SetAnimationImagesComponent(TComponent* value) { SetAnimationImages(dynamic_cast<TCustomImageList*>(value)); }
  bool Animated() const { return FAnimated; }
  void SetAnimated(bool value) { Change(FAnimated, value); }
  int AnimationDelay() const { return FAnimationDelay; }
  // A negative delay is ignored and the old one stays; zero is accepted. Nothing is repainted,
  // since the delay does not alter the frame now on show.
  void SetAnimationDelay(int value) {
    if (value >= 0) FAnimationDelay = value;
  }
  int AnimationIndex() const { return FAnimationIndex; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { Change(FEnabled, value); }
  TPanelAppearanceStyle AppearanceStyle() const { return FAppearanceStyle; }
  void SetAppearanceStyle(TPanelAppearanceStyle value) { Change(FAppearanceStyle, value); }
  bool Button() const { return FButton; }
  void SetButton(bool value) { Change(FButton, value); }
  TProgressStyle* Progress() const { return FProgress.get(); }
  void SetProgress(TProgressStyle* value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  // Copies the contents into the panel's own hint object, so the caller keeps ownership of value,
  // which must not be null.
  void SetOfficeHint(TVadHintInfo* value) { FOfficeHint->Assign(*value); }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value);
  // Time, date and lock key panels do not store their text. For example psDate (4) lies within
  // psTime (3) to psScrollLock (7) and gives false, while psImage (9) gives true.
  bool IsTextStored() const { return FStyle < psTime || FStyle > psScrollLock; }

  // Frame stepping of the timer.
  void AdvanceAnimation();
  // Just forgets the pointer: the list is not freed and no repaint is requested.
  void ClearAnimationImages() { FAnimationImages = nullptr; }
  // Repaints this panel's area through the collection.
  void PanelChanged() { Changed(false); }
  // Cleared when destruction starts, so TGuard<TVadOfficeStatusPanel> reads nullptr.
  const TGuardToken& GuardToken() const { return FGuardToken; }

 private:
  // The common path of the simple setters. An equal value returns early, which spares a repaint
  // and ends any loop in which a change handler sets the same value again. Changed(false) reports
  // this one item rather than the whole collection.
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed(false);
  }

  String FText;
  int FWidth = 50;
  int FMinWidth = 20;
  bool FAutoSize = false;
  TVadOfficeStatusPanelStyle FStyle = psHTML;
  TAlignment FAlignment = taLeftJustify;
  String FTimeFormat, FDateFormat;
  // Pixels. The horizontal offset is kept from the left edge, or from the right edge when the text
  // is right aligned.
  int FHTMLOffsetX = 1, FHTMLOffsetY = 1;
  // -1 stands for no image, as is usual in the VCL.
  int FImageIndex = -1;
  // One entry for each image of a psImageList panel, drawn from left to right in list order.
  std::unique_ptr<TStringList> FImageIndexes;
  TCustomImageList* FAnimationImages = nullptr;
  bool FAnimated = false;
  int FAnimationDelay = 0;
  // The frame painted while Animated is on; a panel that is not animated shows frame 0 whatever
  // this holds.
  int FAnimationIndex = 0;
  // A disabled panel gets grey text and its image in the disabled look; the bar has an Enabled
  // state of its own besides this.
  bool FEnabled = true;
  TPanelAppearanceStyle FAppearanceStyle = psLight;
  bool FButton = false;
  std::unique_ptr<TProgressStyle> FProgress;
  std::unique_ptr<TVadHintInfo> FOfficeHint;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TGuardToken FGuardToken;
};

// A typed view of the collection. The static casts in Add and Items rely on every item being a
// TVadOfficeStatusPanel, so no other item class may be put in.
class TVadOfficeStatusPanels : public TCollection {
  KES_CLASS(TVadOfficeStatusPanels, TCollection)

 public:
  explicit TVadOfficeStatusPanels(TVadOfficeStatusBar* owner);
  TVadOfficeStatusPanel* Add() { return static_cast<TVadOfficeStatusPanel*>(TCollection::Add()); }
  TVadOfficeStatusPanel* Items(int index) const {
    return static_cast<TVadOfficeStatusPanel*>(TCollection::Items(index));
  }
  // Copies the settings into the panel already at this index; the panel object itself and its
  // place stay, so pointers to it remain valid.
  void SetItem(int index, TVadOfficeStatusPanel* value) { Items(index)->Assign(*value); }
  TVadOfficeStatusBar* StatusBar() const { return FStatusBar; }

 protected:
  // By VCL convention the item is the one that changed, or nullptr when the collection changed as
  // a whole.
  void Update(TCollectionItem* item) override;

 private:
  TVadOfficeStatusBar* FStatusBar;
};

// The hidden control the hint system shows: it carries the office hint of
// the panel under the mouse.
class TDummyHintControl : public TControl {
  KES_CLASS(TDummyHintControl, TControl)

 public:
  explicit TDummyHintControl(TComponent* owner);
  ~TDummyHintControl() override;
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* value) { FOfficeHint->Assign(*value); }

 private:
  std::unique_ptr<TVadHintInfo> FOfficeHint;
};

using TPanelClick = std::function<void(TPersistent* sender, int panelIndex)>;
using TAnchorClick = std::function<void(TPersistent* sender, const String& anchor)>;
using TDrawPanelEvent =
    std::function<void(TVadOfficeStatusBar* statusBar, TVadOfficeStatusPanel* panel, const TRect& rect)>;

// Ownership comes in three kinds: the panels belong to the bar through a unique_ptr, the internal
// styler and the hint control belong to it as components, and the outer styler, images and picture
// container are merely linked. Handlers run during painting and may destroy the bar, so code after
// such a call must first know that the bar still exists.
class TVadOfficeStatusBar : public TCustomControl, public IVadTones {
  KES_CLASS(TVadOfficeStatusBar, TCustomControl)

 public:
  // Windows tells timers of one window apart by this number; a second SetTimer with the same
  // number would replace this timer.
  static constexpr UINT_PTR kTimerId = 111;

  explicit TVadOfficeStatusBar(TComponent* owner);
  ~TVadOfficeStatusBar() override;

  int GetPanel(int x) const;
  TRect GetPanelRect(int index) const;
  void RemoveStyler();
  void SetColorTones(const TColorTones& tones) override;
  void FlipChildren(bool allLevels);
  // Puts a hint text into the bar when AutoHint is on and no OnHint handler takes it.
  bool ExecuteHint(const String& hintText);
  bool ExecuteAction(TBasicAction* action) override;
  bool SizeGripVisible() const;
  // The link target and title under a client point.
  bool AnchorAt(int x, int y, String& anchor, String& title);
  // Sizes the auto-sized panels to their text in the bar's font; runs again whenever
  // the text, the font, the grip or a panel's style or least width changes.
  void AutoSizePanels();

  virtual void UpdateTimedPanels();
  virtual bool FireOnHint();
  virtual bool IsParentFormSizable() const;

  TVadOfficeStatusPanels* Panels() const { return FPanels.get(); }
  // Copies the panels of value into the bar's own collection, so value must not be null and stays
  // with the caller.
  void SetPanels(TVadOfficeStatusPanels* value) { FPanels->Assign(*value); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool value) { Store(FSimplePanel, value); }
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& value) { Store(FSimpleText, value); }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);
  int StretchPanel() const { return FStretchPanel; }
  void SetStretchPanel(int value);
  bool ShowSplitter() const { return FShowSplitter; }
  void SetShowSplitter(bool value) { Store(FShowSplitter, value); }
  TCustomVadOfficeStatusBarStyler* Styler() const { return FStyler; }
  void SetStyler(TCustomVadOfficeStatusBarStyler* value);
  TComponent* StylerComponent() const { return FStyler; }
  void SetStylerComponent(TComponent* value) { SetStyler(dynamic_cast<TCustomVadOfficeStatusBarStyler*>(value)); }
  TCustomVadOfficeStatusBarStyler* CurrentStyler() const { return FCurrentStyler; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value) { SetLinked(FImages, value); }
  TComponent* ImagesComponent() const { return FImages; }
  void SetImagesComponent(TComponent* value) { SetImages(dynamic_cast<TCustomImageList*>(value)); }
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  TComponent* DisabledImagesComponent() const { return FDisabledImages; }
  void SetDisabledImagesComponent(TComponent* value) {
    SetLinked(FDisabledImages, dynamic_cast<TCustomImageList*>(value));
  }
  TPictureContainer* PictureContainer() const { return FContainer; }
  TComponent* PictureContainerComponent() const { return FContainer; }
  void SetPictureContainerComponent(TComponent* value) {
    SetLinked(FContainer, dynamic_cast<TPictureContainer*>(value));
  }
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor value) { Store(FURLColor, value); }
  TURLStyle URLStyle() const { return FURLStyle; }
  void SetURLStyle(TURLStyle value) { Store(FURLStyle, value); }
  bool AnchorHint() const { return FAnchorHint; }
  // No invalidation here, as hint settings do not alter what is painted.
  void SetAnchorHint(bool value) { FAnchorHint = value; }
  bool AutoHint() const { return FAutoHint; }
  void SetAutoHint(bool value) { FAutoHint = value; }
  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias value) { Store(FAntiAlias, value); }
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool value);
  // The system's font is taken again when the bar is read, so only a font of the author's own is written.
  bool IsOwnFontStored() const { return !ParentFont() && !FUseSystemFont; }
  String Version() const { return u"1.6.1.5"; }
  // Accepts and drops any value, because the version is a constant.
  void SetVersion(const String&) {}

  // Painting derives the blink phase from this count: blinking text is in its second phase while
  // the count is above 5.
  int TimerCount() const { return FTimerCount; }
  int HotPanel() const { return FHotPanel; }
  int DownPanel() const { return FDownPanel; }
  bool MetroMode() const { return FMetro; }
  TDummyHintControl* HintControl() const { return FDummyHint; }
  // Invalidates one panel; an index without a panel invalidates the whole bar.
  void InvalidatePanel(int index);
  void PanelsChanged();

  TPanelClick OnPanelClick;
  TPanelClick OnPanelDblClick;
  TPanelClick OnPanelRightClick;
  TAnchorClick OnAnchorClick;
  TAnchorClick OnAnchorEnter;
  TAnchorClick OnAnchorExit;
  // Raised for psOwnerDraw panels. It gets the panel's whole rectangle, before the inner margins
  // and the size grip are taken off; with no handler set, the panel's text is drawn instead.
  TDrawPanelEvent OnDrawPanel;
  TNotifyEvent OnHint;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;
  void Paint() override;
  virtual void DrawPanel(TVadOfficeStatusPanel* panel, const TRect& r);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void CMMouseLeave(TMessage& message) override;
  void CMHintShow(TMessage& message) override;
  void CMBiDiModeChanged(TMessage& message) override;
  void CMColorChanged(TMessage& message) override;
  void CMSysFontChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;
  void WMNCHitTest(TMessage& message) override;
  void WMSize(TMessage& message) override;
  void ChangeScale(int m, int d) override;

 private:
  // For settings that affect painting alone: an equal value returns early, any other is stored and
  // the whole bar is invalidated.
  template <class T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  // The old component must be released before the pointer is overwritten, or it would go on
  // notifying the bar. FreeNotification makes the new one report its destruction through
  // Notification, where the pointer can be cleared. A null value simply unlinks.
  template <class T>
  void SetLinked(T*& field, T* value) {
    if (field) field->RemoveFreeNotification(this);
    field = value;
    if (value) value->FreeNotification(this);
    Invalidate();
  }
  void OnTimerTick();
  void SetHotPanel(int index);
  void SetDownPanel(int index);
  void ApplySystemFont();
  void ApplyDpiHeight();
  TCustomForm* ParentForm() const;
  bool ParentFormBorderSizeable() const;
  // Serves measuring and drawing alike. Painting first calls it with hitTest set to learn w and h,
  // places the rectangle, and then calls it with hitTest off for the visible pass.
  bool HTMLPass(TCanvas& canvas, const String& text, const TRect& r, bool hitTest, bool wordWrap, bool blink,
                bool keepColors, bool underlineHoveredOnly, int x, int y, String& anchor, String& title, int& w,
                int& h);

  // painting (VadOfficeStatusBarPaint.cpp)
  // False once a handler freed the bar.
  bool PaintPanels();
  // Needs x to be the right end of panel k - 1, so panels have to be walked from left to right.
  int PanelRight(int k, int x) const;
  void DrawPanelBackground(TVadOfficeStatusPanel* panel, const TRect& r);
  void DrawPanelContent(TVadOfficeStatusPanel* panel, TRect r, TRect given);
  void DrawHTMLPanel(TVadOfficeStatusPanel* panel, const TRect& r);
  void DrawProgressPanel(TVadOfficeStatusPanel* panel, const TRect& r);
  void DrawPanelImage(TVadOfficeStatusPanel* panel, int index, int x, int y, bool enabledLook);
  void DrawSimplePanel();
  void DrawSizeGrip(const TRect& r);
  void DrawBorder();
  void DrawToolBarFormCorners();
  TVistaBackground* ColorSetOf(const TVadOfficeStatusPanel* panel) const;
  // Gives 0 for normal, 1 for hot and 2 for pressed.
  int PanelState(const TVadOfficeStatusPanel* panel) const;

  std::unique_ptr<TVadOfficeStatusPanels> FPanels;
  bool FSimplePanel = false;
  String FSimpleText;
  bool FSizeGrip = true;
  bool FSizingPanels = false;  // AutoSizePanels is running: the widths it sets change the panels
  // -1, like any index without a panel, means that none stretches; the last panel then fills the
  // bar to its end.
  int FStretchPanel = -1;
  bool FShowSplitter = true;
  // May be null. Painting asks this one whether a border colour was chosen, but takes the panel
  // colours from FCurrentStyler.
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
  // -1 for none: painting compares it with panel indexes, which start at 0, so it matches no
  // panel. The pressed index works the same way.
  int FHotPanel = -1;
  int FDownPanel = -1;
  String FAnchor;
  TCursor FLoadedCursor = crDefault;
  // Flat look: no outer border and no shaded splitters, just a single line between panels.
  bool FMetro = false;
  TDummyHintControl* FDummyHint = nullptr;  // owned as a component
};

void RegisterOfficeStatusBarClasses();
