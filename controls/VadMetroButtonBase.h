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

// A dotted frame of `color`; `rect`'s right and bottom are read as width and height.
void DrawFocusRoundRect(TGPGraphics* graphics, const TRect& rect, int radius, TColor color);
// A colour matrix that paints every pixel in `color`, keeping its alpha.
ColorMatrix FlatColourMatrix(TColor color);
// Draws the picture's whole image into `target` through `matrix` (none: own colours).
void DrawPictureThrough(TGPGraphics* graphics, const TGDIPPicture& picture, const TGPRectF& target,
                        const ColorMatrix* matrix);

class TVadMetroButtonBase : public TCustomControl, public IVadTones {
  KES_CLASS(TVadMetroButtonBase, TCustomControl)

 public:
  explicit TVadMetroButtonBase(TComponent* owner);
  ~TVadMetroButtonBase() override;

  void Click() override;
  virtual uint32_t GetVersionNr() const { return 0x01010200; }
  String Version() const;
  void SetVersion(const String&) {}

  TGDIPPicture* Picture() const { return FIPicture.get(); }
  void SetPicture(TGDIPPicture* value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  TVadToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TVadToolButtonStyle value) { Store(FStyle, value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value) { Store(FShowFocusRect, value); }
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  TVadButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  bool MouseDownInControl() const { return FMouseDownInControl; }
  bool Active() const { return FActive; }

 protected:
  // Buttons of one kind share groups and the active (Enter) role.
  virtual bool IsSameKind(const TControl* other) const = 0;
  void Loaded() override;
  void CreateWnd() override;
  void ActionChange(TBasicAction* sender, bool checkDefaults) override;
  void KeyPress(char16_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;
  void WMPaint(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  void CMEnabledChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void CMButtonPressed(TMessage& message) override;
  void CMDialogKey(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void CMFocusChanged(TMessage& message) override;
  void CMEnter(TMessage& message) override;
  void CMExit(TMessage& message) override;
  // Step one of painting: the state follows Enabled, Down and the style.
  void UpdatePaintState();
  // Which of the four state colours applies: disabled, down, hover or normal.
  enum TColourChoice : uint8_t { ccNormal, ccHover, ccDown, ccDisabled };
  TColourChoice ColourChoice() const;

  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }

 private:
  void PaintParentBackground(HDC dc);
  void ButtonPressed();
  bool InsideForDrag(int x, int y) const;
  void ButtonUp(int x, int y);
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
