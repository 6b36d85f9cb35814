#pragma once
// Panels: containers with bevelled edges and a centred caption; images,
// shapes, splitters, scroll boxes and timers.
#include <algorithm>
#include <memory>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/graphics/GraphicsTools.h"

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
KES_ENUM(TBevelCut, u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace")

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
KES_ENUM(TAlignment, u"taLeftJustify", u"taRightJustify", u"taCenter")

class TCustomPanel : public TCustomControl {
  KES_CLASS(TCustomPanel, TCustomControl)

 public:
  explicit TCustomPanel(TComponent* owner);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  // The client area less the border and the bevels.
  void AdjustClientRect(TRect& rect) override;

 protected:
  void Paint() override;

 private:
  void Changed();

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
  KES_CLASS(TPanel, TCustomPanel)

 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// A picture on the parent, at its size, stretched (keeping its proportions
// when asked) or centred.
class TImage : public TGraphicControl {
  KES_CLASS(TImage, TGraphicControl)

 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* value) { FPicture->Assign(*value); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  // Where the picture is drawn in the client area.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged();

  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FProportional = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FAutoSize = false;
};

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
KES_ENUM(TShapeType, u"stRectangle", u"stSquare", u"stRoundRect", u"stRoundSquare", u"stEllipse", u"stCircle")

// A rectangle, square, rounded one, ellipse or circle drawn with Pen and Brush.
class TShape : public TGraphicControl {
  KES_CLASS(TShape, TGraphicControl)

 public:
  explicit TShape(TComponent* owner);
  ~TShape() override;
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType value);
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* value) { FPen->Assign(*value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* value) { FBrush->Assign(*value); }

 protected:
  void Paint() override;

 private:
  TShapeType FShape = stRectangle;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
};

// A bar between an aligned control and the rest; dragging it resizes that
// control, no smaller than MinSize, and fires OnMoved.
class TSplitter : public TGraphicControl {
  KES_CLASS(TSplitter, TGraphicControl)

 public:
  explicit TSplitter(TComponent* owner);
  int MinSize() const { return FMinSize; }
  void SetMinSize(int value) { FMinSize = value; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool value);
  // The control the splitter resizes: the aligned neighbour on its near side.
  TControl* FindControl() const;
  void SetParent(TWinControl* parent) override;
  bool IsCursorStored() const;

  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void RequestAlign() override;

 private:
  bool Vertical() const { return Align() == alLeft || Align() == alRight; }
  void TurnCursorAlongTheDrag();

  int FMinSize = 30;
  bool FBeveled = false;
  TGuard<TControl> FControl;  // the control dragged; a handler may free it
  TPoint FDownPos;
  int FStartSize = 0;
};

// Scroll-bar request codes carried in the low word of WM_HSCROLL and WM_VSCROLL.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

class TScrollBox;
class TScrollBoxBar;

// One scroll bar of a scroll box: how far the content reaches (Range) and
// which part of it the box shows (Position).
class TControlScrollBar : public TPersistent {
  KES_CLASS(TControlScrollBar, TPersistent)

 public:
  TControlScrollBar(TScrollBox& box, TScrollBarKind kind);
  void Assign(const TPersistent& source) override;

  TScrollBarKind Kind() const { return FKind; }
  int Range() const { return FRange; }
  // A range set in code turns the box's AutoScroll off, as it would be overwritten.
  void SetRange(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = std::max(1, value); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value) { FTracking = value; }
  // Whether the bar is on screen now: Visible and the content exceeds the client area.
  bool IsScrollBarVisible() const { return FShown; }
  // The client extent along the bar, which is one page.
  int PageSize() const;
  // Automatic ranges are not stored: read back, they would end AutoScroll.
  bool IsRangeStored() const;

 private:
  friend class TScrollBox;
  friend class TScrollBoxBar;
  int MaxPosition() const { return std::max(0, FRange - PageSize()); }
  void ScrollMessage(int code, int thumb);
  void SetRangeQuietly(int value) { FRange = std::max(0, value); }

  TScrollBox& FBox;
  TScrollBarKind FKind;
  int FRange = 0;
  int FPosition = 0;
  int FIncrement = 8;
  bool FVisible = true;
  bool FTracking = false;
  bool FShown = false;
};

// A container with a sunken border that scrolls its children when they reach
// beyond its client area. The bars are child windows kept above the other
// children along the bottom and right edges; they are not counted as content.
class TScrollBox : public TCustomControl {
  KES_CLASS(TScrollBox, TCustomControl)

 public:
  explicit TScrollBox(TComponent* owner);
  ~TScrollBox() override;
  void AdjustClientRect(TRect& rect) override;

  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(TControlScrollBar* value) { FHorzScrollBar->Assign(*value); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(TControlScrollBar* value) { FVertScrollBar->Assign(*value); }
  // When on, the ranges follow the children's extent.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);
  // Moves the content by (dx, dy); the bars keep their Position.
  void ScrollBy(int dx, int dy);
  // Scrolls the least needed to show the child whole (its top-left corner first).
  void ScrollInView(TControl* control);
  // Recomputes the ranges, which bars show, and keeps the positions within them.
  void UpdateScrollBars();

 protected:
  void Paint() override;
  void Loaded() override;
  void Dispatch(TMessage& message) override;
  void AlignControls(TControl* control, TRect& rect) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 private:
  friend class TControlScrollBar;
  friend class TScrollBoxBar;
  TRect InnerRect() const;
  TRect BarRect(TScrollBarKind kind) const;
  bool IsBar(const TControl* control) const;
  void CalcAutoRange();
  void UpdateShownBars();
  void PlaceBars();

  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  std::unique_ptr<TScrollBoxBar> FHorzBar;
  std::unique_ptr<TScrollBoxBar> FVertBar;
  bool FAutoScroll = true;
  bool FUpdatingBars = false;
};

// Fires OnTimer every Interval milliseconds while Enabled, on the thread
// that made it, through the message queue.
class TTimer : public TComponent {
  KES_CLASS(TTimer, TComponent)

 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t value);

  TNotifyEvent OnTimer;

 protected:
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& message);

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  HWND FWindow = nullptr;
};

// Registers the extra controls' classes with the component stream.
void RegisterExtControls();
