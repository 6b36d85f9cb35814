#pragma once
// What the tile button and the metro button share: the class library's button
// conventions (default, cancel, modal result, keyboard activation, the
// accelerator), speed-button groups and the check style, hover tracking with
// a leave timer, and painting over the parent's background.
#include <memory>

#include "graphics/GDIPicture.h"
#include "graphics/VadGDIP.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Controls.h"

enum TVadToolButtonStyle : uint8_t { tasButton, tasCheck };
KES_ENUM(TVadToolButtonStyle, u"tasButton", u"tasCheck")
enum TVadButtonState : uint8_t { absUp, absDisabled, absDown, absDropDown, absExclusive };
KES_ENUM(TVadButtonState, u"absUp", u"absDisabled", u"absDown", u"absDropDown", u"absExclusive")

// A dotted frame of Color; Rect's right and bottom are read as width and height.
void DrawFocusRoundRect(TGPGraphics* Graphics, const TRect& Rect, int Radius, TColor Color);
// A colour matrix that paints every pixel in Color, keeping its alpha.
ColorMatrix FlatColourMatrix(TColor Color);
// Draws the picture's whole image into Target through Matrix (none: own colours).
void DrawPictureThrough(TGPGraphics* Graphics, const TGDIPPicture& Picture, const TGPRectF& Target,
                        const ColorMatrix* Matrix);

class TVadMetroButtonBase : public TCustomControl, public IVadTones {
  KES_CLASS(TVadMetroButtonBase, TCustomControl)

 public:
  explicit TVadMetroButtonBase(TComponent* AOwner);
  ~TVadMetroButtonBase() override;

  void Click() override;
  virtual uint32_t GetVersionNr() const { return 0x01010200; }
  String Version() const;
  void SetVersion(const String&) {}

  TGDIPPicture* Picture() const { return FIPicture.get(); }
  void SetPicture(TGDIPPicture* Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TVadToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TVadToolButtonStyle Value) { Store(FStyle, Value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value) { Store(FShowFocusRect, Value); }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

  TVadButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  bool MouseDownInControl() const { return FMouseDownInControl; }
  bool Active() const { return FActive; }

 protected:
  // Buttons of one kind share groups and the active (Enter) role.
  virtual bool IsSameKind(const TControl* Other) const = 0;
  void Loaded() override;
  void CreateWnd() override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Dispatch(TMessage& Message) override;
  void WMPaint(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMButtonPressed(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMFocusChanged(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  // Step one of painting: the state follows Enabled, Down and the style.
  void UpdatePaintState();
  // Which of the four state colours applies: disabled, down, hover or normal.
  enum TColourChoice : uint8_t { ccNormal, ccHover, ccDown, ccDisabled };
  TColourChoice ColourChoice() const;

  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }

 private:
  void PaintParentBackground(HDC DC);
  void ButtonPressed();
  bool InsideForDrag(int X, int Y) const;
  void ButtonUp(int X, int Y);
  void EnterHover();
  void LeaveHover();
  void HoverCheck();
  void LeaveTimerTick();
  void StartLeaveTimer();
  void StopLeaveTimer();

  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FMouseInControl = false;
  TVadToolButtonStyle FStyle = tasButton;
  TVadButtonState FState = absUp;
  bool FMouseDownInControl = false;
  bool FDragging = false;
  bool FLeaveTimerRunning = false;
  bool FSkipEnterChar = false;
  bool FInitialDown = false;
  bool FHasInitialDown = false;
  std::unique_ptr<TGDIPPicture> FIPicture;
  bool FShowFocusRect = false;
  bool FActive = false;
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};
