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

enum TVadSmoothTabPosition : uint8_t {
  tpTopRight, tpTopCenter, tpTopLeft, tpLeftTop, tpLeftBottom, tpLeftCenter, tpRightTop, tpRightBottom,
  tpRightCenter, tpBottomLeft, tpBottomRight, tpBottomCenter
};
KES_ENUM(TVadSmoothTabPosition, u"tpTopRight", u"tpTopCenter", u"tpTopLeft", u"tpLeftTop", u"tpLeftBottom",
         u"tpLeftCenter", u"tpRightTop", u"tpRightBottom", u"tpRightCenter", u"tpBottomLeft", u"tpBottomRight",
         u"tpBottomCenter")

enum TVadSmoothTabTextOrientation : uint8_t { toAuto, toHorizontal, toVertical };
KES_ENUM(TVadSmoothTabTextOrientation, u"toAuto", u"toHorizontal", u"toVertical")

enum TTabSide : uint8_t { tsTopSide, tsLeftSide, tsRightSide, tsBottomSide };
TTabSide SideOf(TVadSmoothTabPosition Position);

class TVadSmoothTabPager;
class TVadSmoothTabPage;

// Named apart from the common tab control's changing event, which has no page numbers.
using TSmoothTabChangingEvent = std::function<void(TPersistent* Sender, int FromPage, int ToPage, bool& AllowChange)>;
using TTabMovedEvent = std::function<void(TPersistent* Sender, int FromPos, int ToPos)>;
using TDrawTabEvent = std::function<void(TPersistent* Sender, int TabIndex, const TRect& TabRect)>;
using TStatusClickEvent = std::function<void(TPersistent* Sender, int TabIndex)>;

class TVadSmoothTabSettings : public TPersistent {
  KES_CLASS(TVadSmoothTabSettings, TPersistent)

 public:
  explicit TVadSmoothTabSettings(TVadSmoothTabPager* AOwner = nullptr) : FOwner(AOwner) {}
  void Assign(const TPersistent& Source) override;

  int GetTabLength(int Index) const;
  int GetStripThickness(int Index) const;
  int GetTabExtent(int Index) const;

  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int Value) { Change(FLeftMargin, Value); }
  int RightMargin() const { return FRightMargin; }
  void SetRightMargin(int Value) { Change(FRightMargin, Value); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { Change(FHeight, Value); }
  int StartMargin() const { return FStartMargin; }
  void SetStartMargin(int Value) { Change(FStartMargin, Value); }
  int EndMargin() const { return FEndMargin; }
  void SetEndMargin(int Value) { Change(FEndMargin, Value); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value) { Change(FSpacing, Value); }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { Change(FWidth, Value); }
  TNotifyEvent OnChange;

 private:
  bool Crossed() const;
  void Change(int& Field, int Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
  }

  TVadSmoothTabPager* FOwner;
  int FLeftMargin = 4, FRightMargin = 4, FHeight = 26, FStartMargin = 4, FEndMargin = 0, FSpacing = 4, FWidth = 0;
};

class TVadSmoothTabStatus : public TPersistent {
  KES_CLASS(TVadSmoothTabStatus, TPersistent)

 public:
  TVadSmoothTabStatus();
  ~TVadSmoothTabStatus() override;
  void Assign(const TPersistent& Source) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { Change(FVisible, Value); }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { Change(FCaption, Value); }
  int OffsetLeft() const { return FOffsetLeft; }
  void SetOffsetLeft(int Value) { Change(FOffsetLeft, Value); }
  int OffsetTop() const { return FOffsetTop; }
  void SetOffsetTop(int Value) { Change(FOffsetTop, Value); }
  TGDIPStatus* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGDIPStatus* Value) { FAppearance->Assign(*Value); }
  TNotifyEvent OnChange;

 private:
  template <class T>
  void Change(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
  }

  bool FVisible = false;
  String FCaption = u"0";
  int FOffsetLeft = 0, FOffsetTop = 0;
  std::unique_ptr<TGDIPStatus> FAppearance;
};

class TVadSmoothTabAppearance : public TPersistent {
  KES_CLASS(TVadSmoothTabAppearance, TPersistent)

 public:
  explicit TVadSmoothTabAppearance(TVadSmoothTabPage* AOwner = nullptr);
  ~TVadSmoothTabAppearance() override;
  void Assign(const TPersistent& Source) override;

  TGDIPButton* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGDIPButton* Value) { FAppearance->Assign(*Value); }
  TVadSmoothTabStatus* Status() const { return FStatus.get(); }
  void SetStatus(TVadSmoothTabStatus* Value) { FStatus->Assign(*Value); }
  TVadGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TVadGDIPPicture* Value);
#define KES_TAB_PROP(Type, Name) \
  Type Name() const { return F##Name; } \
  void Set##Name(Type Value) { Change(F##Name, Value); }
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
  void SetColorTextHot(TColor Value) { FColorTextHot = Value; }
  TNotifyEvent OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  template <class T>
  void Change(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }

  TVadSmoothTabPage* FOwner;
  std::unique_ptr<TGDIPButton> FAppearance;
  std::unique_ptr<TVadSmoothTabStatus> FStatus;
  std::unique_ptr<TVadGDIPPicture> FPicture;
  bool FBevel = true;
  TColor FBevelColor = 0x808080, FBevelColorDown = 0x808080, FBevelColorSelected = 0xAAD9FF;
  TColor FBevelColorHot = 0xFFFFFF, FBevelColorDisabled = 0x545454;
  TColor FColor = 0xC0C0C0, FColorDown = 0x808080, FColorSelected = 0xAAD9FF, FColorHot = 0xFFFFFF;
  TColor FColorDisabled = 0x545454;
  TColor FColorTextHot = 0x000000, FColorTextSelected = 0x000000, FColorTextDisabled = 0x808080;
  bool FShadow = false;
  int FHorizontalSpacing = 0, FVerticalSpacing = 0;
};

class TVadSmoothTabPage : public TCustomControl, public IVadStyleEx, public IVadTones {
  KES_CLASS(TVadSmoothTabPage, TCustomControl)

 public:
  explicit TVadSmoothTabPage(TComponent* AOwner);
  ~TVadSmoothTabPage() override;

  void SetParent(TWinControl* AParent) override;
  void SetParentComponent(TComponent* AParent) override;
  void SetComponentStyle(TVadStyle AStyle) override { SetComponentStyleAndAppColor(AStyle, clNone); }
  void SetComponentStyleAndAppColor(TVadStyle AStyle, TColor AppColor) override;
  TVadStyle GetComponentStyle() const { return TVadStyle(FVadStyle); }
  void SetColorTones(const TColorTones& ATones) override;
  bool XYToIndicator(int X, int Y);
  // The badge's rectangle in pager coordinates.
  TRect IndicatorRect(TCanvas& ACanvas);
  String GetThemeID() const { return ClassName(); }
  void SaveToTheme(const String&) {}
  void LoadFromTheme(const String&) {}

  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  bool TabEnabled() const { return FTabEnabled; }
  void SetTabEnabled(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  const String& TabHint() const { return FTabHint; }
  void SetTabHint(const String& Value) { FTabHint = Value; }
  int PageIndex() const;
  void SetPageIndex(int Value);
  TVadSmoothTabAppearance* TabAppearance() const { return FTabAppearance.get(); }
  void SetTabAppearance(TVadSmoothTabAppearance* Value) { FTabAppearance->Assign(*Value); }
  TGDIPFill* PageAppearance() const { return FPageAppearance.get(); }
  void SetPageAppearance(TGDIPFill* Value) { FPageAppearance->Assign(*Value); }
  TVadSmoothTabPager* VadSmoothTabPager() const { return FVadSmoothTabPager; }
  void SetVadSmoothTabPager(TVadSmoothTabPager* Value);
  TComponent* VadSmoothTabPagerComponent() const;
  void SetVadSmoothTabPagerComponent(TComponent* Value);
  int VURStyle() const { return FVadStyle; }
  void SetVURStyle(int Value) { FVadStyle = Value; }
  bool MetroStyle() const { return FMetroStyle; }

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMEraseBkgnd(TMessage& Message) override;

 private:
  friend class TVadSmoothTabPager;
  void DrawSeam(TGPGraphics& g);
  void AppearanceChanged();
  void ClearPager() { FVadSmoothTabPager = nullptr; }

  bool FTabVisible = true;
  bool FTabEnabled = true;
  int FImageIndex = -1;
  String FTabHint;
  std::unique_ptr<TVadSmoothTabAppearance> FTabAppearance;
  std::unique_ptr<TGDIPFill> FPageAppearance;
  TVadSmoothTabPager* FVadSmoothTabPager = nullptr;
  int FVadStyle = tsCustom;
  bool FMetroStyle = false;
  bool FUpdatingParent = false;
};

class TVadSmoothTabPager : public TCustomControl, public IVadTones, public IVadStyle {
  KES_CLASS(TVadSmoothTabPager, TCustomControl)

 public:
  explicit TVadSmoothTabPager(TComponent* AOwner);
  ~TVadSmoothTabPager() override;

  int VadSmoothTabPageCount() const { return FVadSmoothTabPages.Count(); }
  TVadSmoothTabPage* VadSmoothTabPages(int Index) const {
    return static_cast<TVadSmoothTabPage*>(FVadSmoothTabPages.Item(Index));
  }
  int AddVadSmoothTabPage(TVadSmoothTabPage* SmoothTab);
  int AddVadSmoothTabPage(const String& PageCaption);
  void RemoveVadSmoothTabPage(TVadSmoothTabPage* SmoothTab);
  void MoveVadSmoothTabPage(int CurIndex, int NewIndex);
  int IndexOfPage(const TVadSmoothTabPage* SmoothTab) const { return FVadSmoothTabPages.IndexOf(SmoothTab); }
  TVadSmoothTabPage* FindNextPage(TVadSmoothTabPage* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);
  int IndexOfTabAt(int X, int Y);
  void SetComponentStyle(TVadStyle AStyle) override;
  void SetColorTones(const TColorTones& ATones) override;
  uint32_t GetVersionNr() const { return 0x01040000; }
  String GetThemeID() const { return ClassName(); }
  void SaveToTheme(const String&) {}
  void LoadFromTheme(const String&) {}
  void Init() { FPropertiesLoaded = true; }
  void SetParent(TWinControl* AParent) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

  // Geometry.
  TRect GetTabStripRect();
  TRect GetTabAreaRect();
  TRect GetPageRect();
  TRect GetTabRect(int Index);
  bool ValidPosition(int Index) const { return Index >= 0 && Index < VadSmoothTabPageCount(); }
  // Captions are measured here: the control's own canvas draws only while it paints.
  TCanvas* MeasureCanvas();

  TGDIPFill* Fill() const { return FFill.get(); }
  void SetFill(TGDIPFill* Value) { FFill->Assign(*Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TVadSmoothTabPage* ActivePage() const;
  void SetActivePage(TVadSmoothTabPage* Value);
  TComponent* ActivePageComponent() const { return ActivePage(); }
  void SetActivePageComponent(TComponent* Value) { SetActivePage(dynamic_cast<TVadSmoothTabPage*>(Value)); }
  int ActivePageIndex() const { return FActivePageIndex; }
  void SetActivePageIndex(int Value);
  int PageMargin() const { return FPageMargin; }
  void SetPageMargin(int Value);
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool Value);
  TVadSmoothTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TVadSmoothTabPosition Value);
  TVadSmoothTabTextOrientation TabTextOrientation() const { return FTabTextOrientation; }
  void SetTabTextOrientation(TVadSmoothTabTextOrientation Value);
  TVadSmoothTabSettings* TabSettings() const { return FTabSettings.get(); }
  void SetTabSettings(TVadSmoothTabSettings* Value) { FTabSettings->Assign(*Value); }
  bool TabReorder() const { return FTabReorder; }
  void SetTabReorder(bool Value) { FTabReorder = Value; }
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
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMHintShow(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMGetDlgCode(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void DragOver(TPersistent* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TPersistent* Source, int X, int Y) override;

 private:
  friend class TVadSmoothTabPage;
  void ChangeActivePage(int Index);
  void UpdatePageBounds();
  void InvalidateTabArea();
  void CalcTabRects(int First, int Target, TRect& R, int Total);
  void DrawTab(int Index);
  void ShowPage(TVadSmoothTabPage* Page);
  void SettingsChanged();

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
  int FHotPageIndex = -1;
  int FDownPageIndex = -1;
  int FStatusPageIndex = -1;
  bool FPropertiesLoaded = false;
  bool Ffocused = false;
  TVadSmoothTabPage* FPendingActive = nullptr;
  std::unique_ptr<TBitmap> FMeasureBitmap;
};

void RegisterSmoothTabPagerClasses();
