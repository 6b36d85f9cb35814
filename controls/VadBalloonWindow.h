#pragma once
// The balloon-shaped hint window: a rounded body with icon, header, message
// and close button, and a stem whose tip points at the anchor from one of
// four positions. Its shape is a window region. TQvBalloonWindow serves the
// application's hints; TQvBalloonWindowEx is the balloon component's window.
#include <string>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/HintWindow.h"

enum TQvIconKind : uint8_t { ikCustom, ikNone, ikApplication, ikError, ikInformation, ikQuestion, ikWarning };
KES_ENUM(TQvIconKind, u"ikCustom", u"ikNone", u"ikApplication", u"ikError", u"ikInformation", u"ikQuestion",
         u"ikWarning")

enum TQvBalloonPosition : uint8_t { bpAuto, bpLeftDown, bpRightDown, bpLeftUp, bpRightUp };
KES_ENUM(TQvBalloonPosition, u"bpAuto", u"bpLeftDown", u"bpRightDown", u"bpLeftUp", u"bpRightUp")

enum TQvAnimationStyle : uint8_t {
  atNone,
  atSlide,
  atRoll,
  atRollHorNeg,
  atRollHorPos,
  atRollVerNeg,
  atRollVerPos,
  atSlideHorNeg,
  atSlideHorPos,
  atSlideVerNeg,
  atSlideVerPos,
  atCenter,
  atBlend
};
KES_ENUM(TQvAnimationStyle, u"atNone", u"atSlide", u"atRoll", u"atRollHorNeg", u"atRollHorPos", u"atRollVerNeg",
         u"atRollVerPos", u"atSlideHorNeg", u"atSlideHorPos", u"atSlideVerNeg", u"atSlideVerPos", u"atCenter",
         u"atBlend")

// What a balloon shows and where; after showing, RAnchorPosition holds the
// balloon's top-left corner and RStemPointPosition its stem tip, both in the
// anchor form's client coordinates (screen coordinates without a form).
struct THintData {
  TCustomForm* RAnchorWindow = nullptr;
  TPoint RAnchorPosition;
  TPoint RStemPointPosition;
  std::string RUTF8Header;
  std::string RUTF8Hint;
  TQvIconKind RIconKind = ikNone;
  int RImageIndex = -1;
  int RVisibleTime = 0;
  bool RShowCloseBtn = false;
  TQvAnimationStyle RAnimationStyle = atNone;
  int RAnimationTime = 0;
  int RSwitchHeight = 0;
};

class TQvBalloonHint;

class TQvBalloonWindow : public THintWindow {
  KES_CLASS(TQvBalloonWindow, THintWindow)

 public:
  explicit TQvBalloonWindow(TComponent* owner);

  TRect CalcHintRect(int maxWidth, const String& hint, void* data) override;
  void ActivateHint(TRect rect, const String& hint) override;
  virtual TRect CalcHintRectUTF8(int maxWidth, const std::string& aUTF8Hint, void* data);
  virtual TRect CalcHintRectW(int maxWidth, const String& hint, void* data);
  // Resolves bpAuto and flips the stem to keep `r` in the work area, then
  // arranges body, stem and contents for the final position.
  void AdjustPosition(TRect& r);

  // The stem tip of the window's current bounds.
  TPoint StemPointPosition() const;
  TQvBalloonPosition CurrentPosition() const { return FCurrentPosition; }
  const TRect& RoundRect() const { return FRoundRect; }
  const TRect& StemRect() const { return FStemRect; }
  const TRect& MsgRect() const { return FMsgRect; }
  const TRect& HeaderRect() const { return FHeaderRect; }
  const TRect& CloseBtnRect() const { return FCloseBtnRect; }
  TPoint IconPos() const { return FIconPos; }

 protected:
  virtual void MeasureHeader(int maxWidth, int& w, int& h);
  virtual void MeasureMessage(int maxWidth, int& w, int& h);
  virtual void InitData(void* data);

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void CMShowingChanged(TMessage& message) override;
  void CMTextChanged(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;
  void Paint() override;

  void UpdateRegion();
  // Moves a placed rectangle from one stem position to another, the anchor keeping its place.
  void MoveForPosition(TRect& r, TQvBalloonPosition from, TQvBalloonPosition to) const;
  void PaintTexts(TCanvas& canvas);
  UINT TextFlags() const;
  HFONT MessageFont();
  HFONT HeaderFont();

  TQvBalloonPosition FCurrentPosition = bpAuto;
  int FSwitchHeight = 0;
  bool FShowIcon = false;
  bool FShowHeader = false;
  bool FShowCloseBtn = false;
  String FMsg;
  String FHeader;
  int FTipHeight = 0;
  int FTipWidth = 0;
  int FTipDelta = 0;
  TPoint FImageSize;
  TPoint FIconPos;
  TRect FRoundRect, FStemRect, FMsgRect, FHeaderRect, FCloseBtnRect;
  bool FIsMultiLineMsg = false;
  bool FUseRegion = false;

 private:
  TPoint StemOffset(TQvBalloonPosition position, int width, int height) const;
  void AutoPosition(TRect& r);
  void ArrangeForPosition();
  HRGN CreatePlainRegion() const;
  void Measure(HFONT font, const String& text, int maxWidth, int& w, int& h);

  // The layout as made for an up position, before ArrangeForPosition moves it.
  TRect FLaidRoundRect, FLaidStemRect, FLaidMsgRect, FLaidHeaderRect, FLaidCloseBtnRect;
  TPoint FLaidIconPos;
  std::unique_ptr<TFont> FMessageFont;
  std::unique_ptr<TFont> FHeaderFont;
};

class TQvBalloonWindowEx : public TQvBalloonWindow {
  KES_CLASS(TQvBalloonWindowEx, TQvBalloonWindow)

 public:
  explicit TQvBalloonWindowEx(TQvBalloonHint* ctrl);

  // Places the balloon at `r` (screen coordinates, laid out by CalcHintRectUTF8) and shows it.
  void ShowBalloonWindow(TRect r);
  // The balloon's anchor form moved: the balloon keeps its size.
  void MoveBalloon(const TPoint& topLeft);
  // Hides the balloon (the component cancelled it).
  void HideBalloon();
  // Z-order: on top of all while the focus lies in the anchor form, else directly above it.
  void ApplyZOrder();
  void PlaceAboveAnchor();
  void MakeTopmost();
  // Visible exactly while neither the anchor form nor the main window is minimized.
  void ShowWhileAnchorShown();
  UINT CloseState() const { return FCloseState; }
  TQvAnimationStyle AnimationStyle() const { return FAnimationStyle; }
  // The flags the window was last animated with; 0 when it was shown plainly.
  DWORD AnimationFlags() const { return FAnimationFlags; }

 protected:
  void InitData(void* data) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void WMLButtonUp(TMessage& message) override;
  void WMNCHitTest(TMessage& message) override;
  void WndProc(TMessage& message) override;

 private:
  void SetCloseState(UINT value);
  DWORD AnimationFlagsFor(TQvAnimationStyle style) const;
  void Animate();
  void ShiftIntoVirtualScreen(TRect& r) const;
  bool AnchorMinimized() const;
  void ShowPlainly();

  TQvBalloonHint* FCtrl;
  UINT FCloseState = 0;
  int FImageIndex = -1;
  TQvIconKind FIconKind = ikNone;
  int FAnimationTime = 0;
  TQvAnimationStyle FAnimationStyle = atNone;
  bool FIsAnchored = false;
  DWORD FAnimationFlags = 0;
};

// The system predicates the balloons branch on.
bool IsWinXPUp();
bool IsWinVistaUp();
bool IsWin7Up();
// Vista or later with common controls 6.
bool IsModernBalloon();
// A line break followed by at least one more character.
bool IsMultiLine(const String& text);
