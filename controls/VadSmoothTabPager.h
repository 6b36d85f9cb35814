/*
 * A pager keeps its pages in an ordered list and refers to them by position in it, with -1
 * standing for none. The pager owns the strip's measures and background fill, while a page owns
 * its tab's colours, picture and badge and its own fill. A mouse press is turned into an index by
 * IndexOfTabAt and goes through ChangeActivePage; Paint then draws the tabs one by one from
 * GetTabRect and the page's appearance. Property setters that go through a Change helper store a
 * new value and then fire OnChange. Page and focus changes run user handlers that may free the
 * pager, so code that continues afterwards must hold a guard and test it.
 */
#pragma once
// The gradient tab pager: a page control whose pages are child controls and
// whose tab strip, on one of twelve positions, is painted with fills, button
// faces and status badges.
#include <functional>
#include <memory>

#include "controls/VadOfficeStatusBarStyler.h"
#include "graphics/GDIPButton.h"
#include "graphics/GDIPFill.h"
#include "graphics/VadGDIPPicture.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/rtl/Fire.h"

// A position joins a side of the pager with an alignment along that side; painting and mouse code
// reduce it with SideOf. The strings below stand in the order of the enumerators, so a new
// position has to go into both lists at the same place.
enum TVadSmoothTabPosition : uint8_t {
  tpTopRight,
  tpTopCenter,
  tpTopLeft,
  tpLeftTop,
  tpLeftBottom,
  tpLeftCenter,
  tpRightTop,
  tpRightBottom,
  tpRightCenter,
  tpBottomLeft,
  tpBottomRight,
  tpBottomCenter
};
KES_ENUM(TVadSmoothTabPosition, u"tpTopRight", u"tpTopCenter", u"tpTopLeft", u"tpLeftTop", u"tpLeftBottom",
         u"tpLeftCenter", u"tpRightTop", u"tpRightBottom", u"tpRightCenter", u"tpBottomLeft", u"tpBottomRight",
         u"tpBottomCenter")

enum TVadSmoothTabTextOrientation : uint8_t { toAuto, toHorizontal, toVertical };
// With toAuto, DrawTab turns captions on left and right strips and leaves them level on top and
// bottom ones. The other two values force one direction whatever the side.
KES_ENUM(TVadSmoothTabTextOrientation, u"toAuto", u"toHorizontal", u"toVertical")

enum TTabSide : uint8_t { tsTopSide, tsLeftSide, tsRightSide, tsBottomSide };
// Callers that need only the edge, such as the corner rounding, the seam and the mouse-leave test,
// switch on this result instead of on twelve positions.
TTabSide SideOf(TVadSmoothTabPosition position);

class TVadSmoothTabPager;
class TVadSmoothTabPage;

// Named apart from the common tab control's changing event, which has no page numbers.
using TSmoothTabChangingEvent = std::function<void(TPersistent* sender, int fromPage, int toPage, bool& allowChange)>;
using TTabMovedEvent = std::function<void(TPersistent* sender, int fromPos, int toPos)>;
using TDrawTabEvent = std::function<void(TPersistent* sender, int tabIndex, const TRect& tabRect)>;
using TStatusClickEvent = std::function<void(TPersistent* sender, int tabIndex)>;

// Measures of the tab strip, shared by the tabs of one pager. The setters go through Change, so
// assigning the present value costs nothing and fires nothing.
class TVadSmoothTabSettings : public TPersistent {
  KES_CLASS(TVadSmoothTabSettings, TPersistent)

 public:
  // The owner is a plain pointer that is not owned here, and it is null when the settings are
  // created on their own.
  explicit TVadSmoothTabSettings(TVadSmoothTabPager* owner = nullptr) : FOwner(owner) {}
  void Assign(const TPersistent& source) override;

  int GetTabLength(int index) const;
  // Painting treats a result of zero or less as a strip with nothing to show: DrawTab and DrawSeam
  // both return early on it.
  int GetStripThickness(int index) const;
  int GetTabExtent(int index) const;

  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int value) { Change(FLeftMargin, value); }
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int value) { Change(FRightMargin, value); }
  int Height() const { return FHeight; }
  void SetHeight(int value) { Change(FHeight, value); }
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int value) { Change(FStartMargin, value); }
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int value) { Change(FEndMargin, value); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value) { Change(FSpacing, value); }
  int Width() const { return FWidth; }
  void SetWidth(int value) { Change(FWidth, value); }
  // Fired after the new value is stored, with this settings object and not the pager as the
  // sender.
  TNotifyEvent OnChange;

 private:
  bool Crossed() const;
  // The field is written before the event fires, so a handler that reads the property sees the new
  // value. With the default spacing of 4, SetSpacing(4) returns at once, while SetSpacing(6)
  // stores 6 and fires a single time.
  void Change(int& field, int value) {
    if (field == value) return;
    field = value;
    Fire(OnChange, this);
  }

  TVadSmoothTabPager* FOwner;
  // Defaults are set in place and not through Change, so building the object raises no event.
  int FLeftMargin = 4, FRightMargin = 4, FHeight = 26, FStartMargin = 4, FEndMargin = 0, FSpacing = 4, FWidth = 0;
};

// The badge shown on a tab. Whether it is visible also affects the tab itself, because DrawTab
// applies the tab's horizontal and vertical spacing only while the badge shows.
class TVadSmoothTabStatus : public TPersistent {
  KES_CLASS(TVadSmoothTabStatus, TPersistent)

 public:
  TVadSmoothTabStatus();
  ~TVadSmoothTabStatus() override;
  void Assign(const TPersistent& source) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { Change(FVisible, value); }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { Change(FCaption, value); }
  int OffsetLeft() const { return FOffsetLeft; }
  void SetOffsetLeft(int value) { Change(FOffsetLeft, value); }
  int OffsetTop() const { return FOffsetTop; }
  void SetOffsetTop(int value) { Change(FOffsetTop, value); }
  TGDIPStatus* Appearance() const { return FAppearance.get(); }
  // Assigns into the object owned here and does not take over the pointer, so the caller keeps
  // ownership of value. It is dereferenced without a test and must not be null.
  void SetAppearance(TGDIPStatus* value) { FAppearance->Assign(*value); }
  TNotifyEvent OnChange;

 private:
  // One helper serves bool, int and String properties. T is deduced from both arguments, so the
  // field and the value must have the same type. The store comes before the event, as handlers
  // read the property back.
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Fire(OnChange, this);
  }

  bool FVisible = false;
  // The caption is text, not a number: a caller showing a count has to format it first. An
  // untouched badge reads 0 once it is made visible.
  String FCaption = u"0";
  int FOffsetLeft = 0, FOffsetTop = 0;
  // Owned here; Appearance() lends out the raw pointer, which stays good only as long as this
  // status object lives.
  std::unique_ptr<TGDIPStatus> FAppearance;
};

// The look of one tab in its several states. DrawTab picks the set of face, bevel and text colours
// by state: disabled first, then selected, then hot, and otherwise the plain colours with the text
// colour taken from the button's font.
class TVadSmoothTabAppearance : public TPersistent {
  KES_CLASS(TVadSmoothTabAppearance, TPersistent)

 public:
  // The page is kept as a plain pointer and may be null; the appearance does not own it.
  explicit TVadSmoothTabAppearance(TVadSmoothTabPage* owner = nullptr);
  ~TVadSmoothTabAppearance() override;
  void Assign(const TPersistent& source) override;

  TGDIPButton* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGDIPButton* value) { FAppearance->Assign(*value); }
  TVadSmoothTabStatus* Status() const { return FStatus.get(); }
  void SetStatus(TVadSmoothTabStatus* value) { FStatus->Assign(*value); }
  TVadGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TVadGDIPPicture* value);
// Builds a getter and a setter over an existing field: KES_TAB_PROP(bool, Bevel) gives Bevel() and
// SetBevel(), both working on FBevel. A new property therefore needs a field named F plus the
// property name and of the same type. The macro is undefined after the list to keep it out of
// files that include this header.
#define KES_TAB_PROP(Type, Name)        \
  Type Name() const { return F##Name; } \
  void Set##Name(Type value) { Change(F##Name, value); }
  KES_TAB_PROP(bool, Bevel)
  KES_TAB_PROP(TColor, BevelColor)
  KES_TAB_PROP(TColor, BevelColorDown)
  KES_TAB_PROP(TColor, BevelColorSelected)
  KES_TAB_PROP(TColor, BevelColorHot)
  KES_TAB_PROP(TColor, BevelColorDisabled)
  KES_TAB_PROP(TColor, Color)
  KES_TAB_PROP(TColor, ColorDown)
  KES_TAB_PROP(TColor, ColorSelected)
  KES_TAB_PROP(TColor, ColorHot)
  KES_TAB_PROP(TColor, ColorDisabled)
  KES_TAB_PROP(TColor, ColorTextSelected)
  KES_TAB_PROP(TColor, ColorTextDisabled)
  KES_TAB_PROP(bool, Shadow)
  KES_TAB_PROP(int, HorizontalSpacing)
  KES_TAB_PROP(int, VerticalSpacing)
#undef KES_TAB_PROP
  TColor ColorTextHot() const { return FColorTextHot; }
  void SetColorTextHot(TColor value) { FColorTextHot = value; }
  TNotifyEvent OnChange;

 private:
  void Changed() { Fire(OnChange, this); }
  // The setters made by the macro end here. An equal value returns early, so reapplying the style
  // already in force does not fire an event for colours that stay the same.
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

  TVadSmoothTabPage* FOwner;
  std::unique_ptr<TGDIPButton> FAppearance;
  std::unique_ptr<TVadSmoothTabStatus> FStatus;
  std::unique_ptr<TVadGDIPPicture> FPicture;
  bool FBevel = true;
  TColor FBevelColor = 0x808080, FBevelColorDown = 0x808080, FBevelColorSelected = 0xAAD9FF;
  TColor FBevelColorHot = 0xFFFFFF, FBevelColorDisabled = 0x545454;
  // Colours are in TColor order, 0xBBGGRR: 0xAAD9FF is red FF, green D9 and blue AA, a light
  // orange. GDI+ wants alpha and red first, so such a value has to be converted before it goes to
  // a GDI+ pen.
  TColor FColor = 0xC0C0C0, FColorDown = 0x808080, FColorSelected = 0xAAD9FF, FColorHot = 0xFFFFFF;
  TColor FColorDisabled = 0x545454;
  TColor FColorTextHot = 0x000000, FColorTextSelected = 0x000000, FColorTextDisabled = 0x808080;
  bool FShadow = false;
  // DrawTab adds these on both sides of the tab's rectangle, and uses zero for them while the
  // badge is hidden.
  int FHorizontalSpacing = 0, FVerticalSpacing = 0;
};

// One page, which is a control in its own right and also carries the look of its tab. The tab is
// painted by the pager, not by the page: the page paints its body and the seam that joins it to
// its tab.
class TVadSmoothTabPage : public TCustomControl, public IVadStyleEx, public IVadTones {
  KES_CLASS(TVadSmoothTabPage, TCustomControl)

 public:
  explicit TVadSmoothTabPage(TComponent* owner);
  ~TVadSmoothTabPage() override;

  void SetParent(TWinControl* parent) override;
  void SetParentComponent(TComponent* parent) override;
  void SetComponentStyle(TVadStyle style) override { SetComponentStyleAndAppColor(style, clNone); }
  // Replaces the tab's colours and button layout, then the page fill when the style has one. The
  // appColor argument matters for tsOffice2016White alone, where it becomes the hot and selected
  // text colour.
  void SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) override;
  TVadStyle GetComponentStyle() const { return TVadStyle(FVadStyle); }
  void SetColorTones(const TColorTones& tones) override;
  // Takes pager coordinates, as the pager's mouse handlers pass their own x and y straight
  // through.
  bool XYToIndicator(int x, int y);
  // The badge's rectangle in pager coordinates.
  TRect IndicatorRect(TCanvas& canvas);
  // The two theme methods below do nothing; a look is applied through SetComponentStyle or
  // SetColorTones.
  String GetThemeID() const { return ClassName(); }
  void SaveToTheme(const String&) {}
  void LoadFromTheme(const String&) {}

  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  const String& TabHint() const { return FTabHint; }
  void SetTabHint(const String& value) { FTabHint = value; }
  int PageIndex() const;
  void SetPageIndex(int value);
  TVadSmoothTabAppearance* TabAppearance() const { return FTabAppearance.get(); }
  void SetTabAppearance(TVadSmoothTabAppearance* value) { FTabAppearance->Assign(*value); }
  TGDIPFill* PageAppearance() const { return FPageAppearance.get(); }
  void SetPageAppearance(TGDIPFill* value) { FPageAppearance->Assign(*value); }
  TVadSmoothTabPager* VadSmoothTabPager() const { return FVadSmoothTabPager; }
  void SetVadSmoothTabPager(TVadSmoothTabPager* value);
  TComponent* VadSmoothTabPagerComponent() const;
  void SetVadSmoothTabPagerComponent(TComponent* value);
  int VURStyle() const { return FVadStyle; }
  // Stores the number without recolouring anything. SetComponentStyle is the call that applies a
  // style's colours.
  void SetVURStyle(int value) { FVadStyle = value; }
  // True after SetColorTones and false again after a component style is applied. DrawTab gives
  // such a page's tab square corners on whatever side the strip is.
  bool MetroStyle() const { return FMetroStyle; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& rect) override;
  void CMTextChanged(TMessage& message) override;
  void CMShowingChanged(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;
  void WMEraseBkgnd(TMessage& message) override;

 private:
  friend class TVadSmoothTabPager;
  void DrawSeam(TGPGraphics& g);
  void AppearanceChanged();
  // Drops the page's own pointer and nothing else; the pager's page list is not touched here.
  void ClearPager() { FVadSmoothTabPager = nullptr; }

  bool FTabVisible = true;
  bool FTabEnabled = true;
  int FImageIndex = -1;
  String FTabHint;
  std::unique_ptr<TVadSmoothTabAppearance> FTabAppearance;
  std::unique_ptr<TGDIPFill> FPageAppearance;
  // Not owned, and null while the page belongs to no pager, which is why Paint and DrawSeam test
  // it first.
  TVadSmoothTabPager* FVadSmoothTabPager = nullptr;
  int FVadStyle = tsCustom;
  bool FMetroStyle = false;
  bool FUpdatingParent = false;
};

// Holds the page list and the state of the mouse and focus, and passes a style or a set of tones
// on to its pages after recolouring its own fill.
class TVadSmoothTabPager : public TCustomControl, public IVadTones, public IVadStyle {
  KES_CLASS(TVadSmoothTabPager, TCustomControl)

 public:
  explicit TVadSmoothTabPager(TComponent* owner);
  ~TVadSmoothTabPager() override;

  int VadSmoothTabPageCount() const { return FVadSmoothTabPages.Count(); }
  // The cast and the index are unchecked, so test an index with ValidPosition first, above all one
  // that was stored before handlers ran.
  TVadSmoothTabPage* VadSmoothTabPages(int index) const {
    return static_cast<TVadSmoothTabPage*>(FVadSmoothTabPages.Item(index));
  }
  int AddVadSmoothTabPage(TVadSmoothTabPage* smoothTab);
  int AddVadSmoothTabPage(const String& pageCaption);
  void RemoveVadSmoothTabPage(TVadSmoothTabPage* smoothTab);
  void MoveVadSmoothTabPage(int curIndex, int newIndex);
  int IndexOfPage(const TVadSmoothTabPage* smoothTab) const { return FVadSmoothTabPages.IndexOf(smoothTab); }
  TVadSmoothTabPage* FindNextPage(TVadSmoothTabPage* curPage, bool goForward, bool checkTabVisible) const;
  void SelectNextPage(bool goForward);
  // Gives a negative number when the point is on no tab, so the result must be tested before it is
  // used as an index.
  int IndexOfTabAt(int x, int y);
  void SetComponentStyle(TVadStyle style) override;
  void SetColorTones(const TColorTones& tones) override;
  uint32_t GetVersionNr() const { return 0x01040000; }
  String GetThemeID() const { return ClassName(); }
  void SaveToTheme(const String&) {}
  void LoadFromTheme(const String&) {}
  void Init() { FPropertiesLoaded = true; }
  void SetParent(TWinControl* parent) override;
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  // Geometry.
  TRect GetTabStripRect();
  TRect GetTabAreaRect();
  TRect GetPageRect();
  // In pager coordinates. A rectangle whose Left and Right are both negative means that the tab
  // has no place on the strip, and the painting code skips it.
  TRect GetTabRect(int index);
  // Rejects the -1 that stands for no page, as well as an index left past the end after pages were
  // removed.
  bool ValidPosition(int index) const { return index >= 0 && index < VadSmoothTabPageCount(); }
  // Captions are measured here: the control's own canvas draws only while it paints.
  TCanvas* MeasureCanvas();

  TGDIPFill* Fill() const { return FFill.get(); }
  void SetFill(TGDIPFill* value) { FFill->Assign(*value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TVadSmoothTabPage* ActivePage() const;
  void SetActivePage(TVadSmoothTabPage* value);
  TComponent* ActivePageComponent() const { return ActivePage(); }
  // A component that is not a page fails the cast, so SetActivePage is then given null.
  void SetActivePageComponent(TComponent* value) { SetActivePage(dynamic_cast<TVadSmoothTabPage*>(value)); }
  int ActivePageIndex() const { return FActivePageIndex; }
  void SetActivePageIndex(int value);
  int PageMargin() const { return FPageMargin; }
  void SetPageMargin(int value);
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool value);
  TVadSmoothTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TVadSmoothTabPosition value);
  TVadSmoothTabTextOrientation TabTextOrientation() const { return FTabTextOrientation; }
  void SetTabTextOrientation(TVadSmoothTabTextOrientation value);
  TVadSmoothTabSettings* TabSettings() const { return FTabSettings.get(); }
  void SetTabSettings(TVadSmoothTabSettings* value) { FTabSettings->Assign(*value); }
  bool TabReorder() const { return FTabReorder; }
  void SetTabReorder(bool value) { FTabReorder = value; }
  String Version() const;
  void SetVersion(const String&) {}
  int HotPageIndex() const { return FHotPageIndex; }
  int DownPageIndex() const { return FDownPageIndex; }

  TNotifyEvent OnChange;
  TSmoothTabChangingEvent OnChanging;
  TTabMovedEvent OnTabMoved;
  TStatusClickEvent OnStatusClick;
  TDrawTabEvent OnDrawTab;

 protected:
  void Loaded() override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void CMMouseLeave(TMessage& message) override;
  void CMHintShow(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void CMEnter(TMessage& message) override;
  void CMExit(TMessage& message) override;
  void WMGetDlgCode(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;
  void DragOver(TPersistent* source, int x, int y, TDragState state, bool& accept) override;
  void DragDrop(TPersistent* source, int x, int y) override;

 private:
  friend class TVadSmoothTabPage;
  void ChangeActivePage(int index);
  void UpdatePageBounds();
  void InvalidateTabArea();
  void CalcTabRects(int first, int target, TRect& r, int total);
  void DrawTab(int index);
  // Each false when the page's handlers freed the pager.
  bool ShowPage(TVadSmoothTabPage* page);
  bool HidePage(TVadSmoothTabPage* page);
  bool HideLeavingPage(TVadSmoothTabPage* page);
  bool ShowUsablePageFrom(int index);
  void SettingsChanged();

  // Page indices are positions in this list, so moving or removing a page changes which page a
  // stored index means.
  TDbgList FVadSmoothTabPages;
  std::unique_ptr<TGDIPFill> FFill;
  std::unique_ptr<TVadSmoothTabSettings> FTabSettings;
  bool FTransparent = false;
  int FActivePageIndex = -1;
  int FPageMargin = 1;
  bool FShowFocus = true;
  TVadSmoothTabPosition FTabPosition = tpTopCenter;
  TVadSmoothTabTextOrientation FTabTextOrientation = toAuto;
  bool FTabReorder = false;
  int FTabOffSet = 4;
  // Written by the mouse handlers and read by DrawTab to choose a tab's look; -1 means no tab.
  int FHotPageIndex = -1;
  int FDownPageIndex = -1;
  // The tab whose badge took the last press. MouseDown sets either this or FDownPageIndex, not
  // both, so a press on a badge is not taken for a press on the tab.
  int FStatusPageIndex = -1;
  bool FPropertiesLoaded = false;
  // Follows CMEnter and CMExit. DrawTab shows the dotted focus outline only while it is set.
  bool FFocused = false;
  TVadSmoothTabPage* FPendingActive = nullptr;
  // The page a change is hiding: its OnHide taking it away leaves the choice of page to the change.
  TVadSmoothTabPage* FLeavingPage = nullptr;
  std::unique_ptr<TBitmap> FMeasureBitmap;
};

void RegisterSmoothTabPagerClasses();
