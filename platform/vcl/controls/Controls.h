#pragma once
// The control tree: TControl (a rectangle on its parent), TWinControl (a
// control with a window of its own, backed by a widget), TGraphicControl and
// TCustomControl (the two that paint themselves).
//
// Messages reach a control through WindowProc (replaceable; it starts as
// WndProc). WndProc does the class library's preprocessing and calls
// Dispatch, which hands each message it knows to its virtual handler; a
// handler's base version does the library's work and ends in DefaultHandler.
// Perform sends a message to a control synchronously, windowed or not.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/controls/DragDrop.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "platform/vcl/graphics/Types.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Messages.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TSizeConstraints;

using TMouseEvent = std::function<void(TPersistent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TPersistent* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TPersistent* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TPersistent* sender, char16_t& key)>;
using TMouseWheelEvent =
    std::function<void(TPersistent* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = std::function<void(TPersistent* sender, TPoint mousePos, bool& handled)>;
using TStartDragEvent = std::function<void(TPersistent* sender, TDragObject*& dragObject)>;
using TDragOverEvent =
    std::function<void(TPersistent* sender, TPersistent* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TPersistent* sender, TPersistent* source, int x, int y)>;
using TEndDragEvent = std::function<void(TPersistent* sender, TPersistent* target, int x, int y)>;

// What CM_HINTSHOW carries in its LParam.
struct THintInfo {
  TControl* HintControl = nullptr;
  int HintMaxWidth = 0;
  TColor HintColor = 0;
  TRect CursorRect;
  TPoint CursorPos;
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

// Limits on a control's size; 0 means no limit.
class TSizeConstraints : public TPersistent {
  KES_CLASS(TSizeConstraints, TPersistent)

 public:
  explicit TSizeConstraints(TControl* control = nullptr) : FControl(control) {}
  int MaxHeight() const { return FMaxHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MinHeight() const { return FMinHeight; }
  int MinWidth() const { return FMinWidth; }
  void SetMaxHeight(int value);
  void SetMaxWidth(int value);
  void SetMinHeight(int value);
  void SetMinWidth(int value);
  void Assign(const TPersistent& source) override;
  // Brings a size within the limits.
  void Apply(int& width, int& height) const;

  TNotifyEvent OnChange;

 private:
  void Change();

  TControl* FControl;
  int FMaxHeight = 0;
  int FMaxWidth = 0;
  int FMinHeight = 0;
  int FMinWidth = 0;
};

class TControl : public TComponent {
  KES_CLASS(TControl, TComponent)

 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  // Frees the control at the next pass of the loop that runs the handler calling this,
  // once its form handles no message, so a handler may free its sender, its target or their parent.
  // Called on another thread, the interface thread frees it at its next pass.
  virtual void Release();

  // Bounds in the parent's client coordinates.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& rect) { SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); }
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // The client area's top-left corner on the screen.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;
  // A point of this control's client area in the coordinates of an ancestor
  // (the parent when none is given).
  TPoint ClientToParent(TPoint point, const TWinControl* ancestor = nullptr) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* value);

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  bool HasParent() const { return FParent != nullptr; }

  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Show();
  void Hide();
  // Visible here and in every parent up to a showing window.
  virtual bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);

  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  // The popup menu belongs to the menus unit, which tells the control base
  // what one is and how it shows (SetPopupMenuSupport); nullptr without it.
  TPopupMenu* PopupMenu() const;
  TComponent* PopupMenuComponent() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value);
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }

  String Caption() const { return GetText(); }
  void SetCaption(const String& value) { SetText(value); }
  String Text() const { return GetText(); }
  void SetTextProp(const String& value) { SetText(value); }
  virtual String GetText() const { return FText; }
  virtual void SetText(const String& value);

  // A control whose caption still is its name follows a rename.
  void SetName(const String& name) override;
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  // Stored unless the control shows its action's value: that is the action's to store.
  template <bool (TBasicActionLink::*isLinked)() const>
  bool IsNotFromAction() const {
    return !FActionLink || !(FActionLink.get()->*isLinked)();
  }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }

  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  // Runs the action on this control when the action handles it.
  virtual bool ExecuteAction(TBasicAction* action);
  // Lets the linked action update itself (OnUpdate), as the program does when idle.
  virtual void InitiateAction();

  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // Dragging. A control in dmAutomatic starts a drag when it is pressed.
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind value) { FDragKind = value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  // Starts dragging this control: at once, or once the mouse has moved more
  // than threshold pixels (-1: kDragThreshold) from where it is now.
  void BeginDrag(bool immediate, int threshold = -1);
  // Ends this control's drag, dropping where the cursor is or cancelling.
  void EndDrag(bool drop);
  bool Dragging() const;
  // A drop on this control: runs OnDragDrop.
  virtual void DragDrop(TPersistent* source, int x, int y);

  // Messages.
  const TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod value) { FWindowProc = std::move(value); }
  virtual void WndProc(TMessage& message);
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);

  // Painting and order.
  virtual void Invalidate();
  virtual void Update();
  void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  void SetZOrder(bool topMost);

  virtual void Click();
  virtual void DblClick();
  virtual void ChangeScale(int multiplier, int divider);
  void ScaleBy(int multiplier, int divider) { ChangeScale(multiplier, divider); }
  bool IsRightToLeft() const { return UseRightToLeftAlignment(); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TContextPopupEvent OnContextPopup;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  // The text as held, and text added at its end as SetText would, for a text that grows by
  // pieces without copying what it holds.
  const String& HeldText() const { return FText; }
  void AddToText(const String& tail);
  virtual void Resize();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void RequestAlign();
  virtual bool CanResize(int& newWidth, int& newHeight);
  // The parent's client rectangle part this control covers, repainted when it changes.
  void InvalidateControl(bool isVisible, bool isOpaque);
  void UpdateAnchorRules();
  virtual void VisibleChanging() {}
  virtual void ActionChange(TBasicAction* sender, bool checkDefaults);
  TControlActionLink* ActionLink() const { return FActionLink.get(); }
  virtual void DoStartDrag(TDragObject*& dragObject);
  virtual void DoEndDrag(TPersistent* target, int x, int y);
  // Whether a drop from source would be taken here; without OnDragOver it is refused.
  virtual void DragOver(TPersistent* source, int x, int y, TDragState state, bool& accept);

  // Handlers, called by Dispatch.
  virtual void WMLButtonDown(TMessage& message);
  virtual void WMLButtonUp(TMessage& message);
  virtual void WMLButtonDblClk(TMessage& message);
  virtual void WMRButtonDown(TMessage& message);
  virtual void WMRButtonUp(TMessage& message);
  virtual void WMRButtonDblClk(TMessage& message);
  virtual void WMMButtonDown(TMessage& message);
  virtual void WMMButtonUp(TMessage& message);
  virtual void WMMButtonDblClk(TMessage& message);
  virtual void WMMouseMove(TMessage& message);
  virtual void WMMouseWheel(TMessage& message);
  virtual void WMContextMenu(TMessage& message);
  virtual void WMWindowPosChanged(TMessage& message);
  // Text sent from outside becomes the control's, as SetText makes it.
  void WMSetText(TMessage& message);
  virtual void CMMouseEnter(TMessage& message);
  virtual void CMMouseLeave(TMessage& message);
  virtual void CMEnabledChanged(TMessage& message);
  virtual void CMFontChanged(TMessage& message);
  virtual void CMColorChanged(TMessage& message);
  virtual void CMTextChanged(TMessage& message);
  virtual void CMVisibleChanged(TMessage& message);
  virtual void CMParentFontChanged(TMessage& message);
  virtual void CMParentColorChanged(TMessage& message);
  virtual void CMParentShowHintChanged(TMessage& message);
  virtual void CMParentBiDiModeChanged(TMessage& message);
  virtual void CMBiDiModeChanged(TMessage& message);
  virtual void CMSysColorChange(TMessage& message);
  virtual void CMSysFontChanged(TMessage& message);
  virtual void CMHitTest(TMessage& message);
  virtual void CMHintShow(TMessage& message);
  virtual void CMCursorChanged(TMessage& message);
  virtual void CMChanged(TMessage& message);
  virtual void CMButtonPressed(TMessage& message);
  virtual void CMDrag(TMessage& message);

  TControlStyle FControlStyle;
  TControlState FControlState;
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;

 private:
  friend class TWinControl;
  friend class TBaseDragControlObject;
  void DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& message, TMouseButton button);
  void ButtonDown(TMessage& message, TMouseButton button, bool doubleClick);
  void FontChanged(TPersistent* sender);
  void ParentChanged();
  bool InheritedShowHint() const;

  TWndMethod FWindowProc;
  TAlign FAlign = alNone;
  TAnchors FAnchors = {akLeft, akTop};
  TPoint FAnchorRules;
  TPoint FOriginalParentSize;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  TCursor FCursor = crDefault;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TComponent* FPopupMenu = nullptr;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  String FText;
  std::unique_ptr<TControlActionLink> FActionLink;
  bool FSettingFont = false;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TCursor FDragCursor = crDrag;
};

// What the menus unit tells the control base about popup menus: which
// components are popup menus, and how one shows for a control at a screen
// point (true when it showed, so the context menu message is done).
struct TPopupMenuSupport {
  std::function<TPopupMenu*(TComponent* component)> AsPopupMenu;
  std::function<bool(TControl& control, TPoint screenPos)> Popup;
};
void SetPopupMenuSupport(TPopupMenuSupport support);

// Reads the shift state from MK_* flags (mouse messages) or the key state.
TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyDataToShiftState(LPARAM keyData);
TShiftState KeyboardStateToShiftState();

// The control that owns a window, nullptr for any other window.
TWinControl* FindControl(HWND window);
// The control whose messages the mouse capture routes to (windowed or not).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The control the cursor is over, as last seen by mouse movement.
TControl* MouseControl();
// Paints a control (windowed or not, with what lies on it) into a PNG file at
// its current size; false when it is on no window.
bool RenderControlToPng(TControl& control, const String& fileName);
// True when the caption marks key with "&" (the accelerator), ignoring case.
bool IsAccel(WORD key, const String& caption);

// What CreateParams fills in before the window is made.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  String WinClassName;
  WNDCLASS WindowClass;  // its style's CS_DROPSHADOW gives a popup the desktop's shadow
};

class TWinControl : public TControl {
  KES_CLASS(TWinControl, TControl)

 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, made on first use (with the parents' windows).
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  void RecreateWnd();
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND value);

  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override { return FShowing; }

  // Children: the non-windowed ones first, then the windowed ones.
  int ControlCount() const;
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The topmost child at a client point (windowed children only when asked).
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false) const;
  void Broadcast(TMessage& message);
  void NotifyControls(UINT msg);
  // A window streams the controls on it that the root owns, nested inside it; the
  // root also streams what it owns that no parent streams.
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel != 0; }
  virtual void AlignControls(TControl* control, TRect& rect);
  // Mirrors the children left to right: positions, left/right alignment and
  // anchors; the children's own children too when allLevels.
  void FlipChildren(bool allLevels);
  virtual void AdjustClientRect(TRect&) {}

  // Focus and tab order.
  virtual bool CanFocus() const;
  virtual bool Focused() const;
  virtual void SetFocus();
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  int TabOrder() const;
  void SetTabOrder(int value);
  // The windowed children in tab order (all of them, or only those with TabStop
  // that can take the focus, recursively).
  std::vector<TWinControl*> GetTabOrderList() const;
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

  void Invalidate() override;
  void Update() override;
  // Paints the non-windowed children into a device context (all, or from first on).
  void PaintControls(HDC dc, TControl* first);
  // Paints the control and its children into a device context at x, y.
  void PaintTo(HDC dc, int x, int y);
  void ChangeScale(int multiplier, int divider) override;
  void SetParent(TWinControl* parent) override;

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  bool ParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  void SetParentBackground(bool value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TMouseWheelEvent OnMouseWheel;

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

 protected:
  void Loaded() override;
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  virtual void CreateHandle();
  void DestroyHandle();
  void UpdateShowing();
  // False once a child's handler freed this control.
  bool UpdateChildrenShowing();
  virtual void UpdateControlState();
  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(char16_t& key);
  virtual void DoEnter();
  virtual void DoExit();
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  // The key goes to the form's key preview first; true when it was eaten.
  bool DoKeyDown(TMessage& message);
  bool DoKeyUp(TMessage& message);
  bool DoKeyPress(TMessage& message);
  // Paints the window: the background, then PaintWindow, then the children.
  void PaintHandler(TMessage& message);
  virtual void PaintWindow(HDC dc);
  // Places an alCustom child; by default it keeps its bounds.
  virtual void DoFlipChildren();
  virtual void CustomAlignPosition(TControl*, int&, int&, int&, int&, TRect&) {}
  void AlignControl(TControl* control);
  void FixupTabList();

  // Handlers, called by Dispatch.
  virtual void WMPaint(TMessage& message);
  virtual void WMEraseBkgnd(TMessage& message);
  virtual void WMSetFocus(TMessage& message);
  virtual void WMKillFocus(TMessage& message);
  virtual void WMSize(TMessage& message);
  virtual void WMMove(TMessage& message);
  virtual void WMKeyDown(TMessage& message);
  virtual void WMKeyUp(TMessage& message);
  virtual void WMChar(TMessage& message);
  virtual void WMSysKeyDown(TMessage& message);
  virtual void WMSysChar(TMessage& message);
  virtual void WMGetDlgCode(TMessage& message);
  virtual void WMSetCursor(TMessage& message);
  virtual void WMNCHitTest(TMessage& message);
  virtual void WMCommand(TMessage& message);
  virtual void WMNotify(TMessage& message);
  virtual void WMShowWindow(TMessage& message);
  virtual void WMGetTextLength(TMessage& message);
  virtual void WMSettingChange(TMessage& message);
  virtual void WMMouseLeave(TMessage& message);
  virtual void WMDestroy(TMessage& message);
  virtual void WMNCDestroy(TMessage& message);
  virtual void CNKeyDown(TMessage& message);
  virtual void CNKeyUp(TMessage& message);
  virtual void CNChar(TMessage& message);
  virtual void CNSysKeyDown(TMessage& message);
  virtual void CNSysChar(TMessage& message);
  virtual void CMEnter(TMessage& message);
  virtual void CMExit(TMessage& message);
  virtual void CMFocusChanged(TMessage& message);
  virtual void CMDialogKey(TMessage& message);
  virtual void CMDialogChar(TMessage& message);
  virtual void CMChildKey(TMessage& message);
  virtual void CMWantSpecialKey(TMessage& message);
  virtual void CMShowingChanged(TMessage& message);
  virtual void CMRecreateWnd(TMessage& message);
  void CMVisibleChanged(TMessage& message) override;
  void CMEnabledChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void CMColorChanged(TMessage& message) override;
  void CMTextChanged(TMessage& message) override;
  void CMSysColorChange(TMessage& message) override;
  void CMSysFontChanged(TMessage& message) override;
  void CMBiDiModeChanged(TMessage& message) override;
  void CMParentShowHintChanged(TMessage& message) override;
  void WMWindowPosChanged(TMessage& message) override;

  // Frees the control once the outermost message it is handling is done.
  void FreeAfterMessage();

  HWND FHandle = nullptr;
  WNDPROC FObjectInstance = nullptr;
  bool FShowing = false;

 private:
  friend class TControl;
  friend LRESULT InitWndProc(HWND, UINT, WPARAM, LPARAM);
  void MainWndProc(TMessage& message);
  bool IsControlMouseMsg(TMessage& message);
  // False once a child's handler freed this control.
  bool DoAlign(TControl* control, TAlign align, TRect& rect);
  void DoPosition(TControl* control, TAlign align, TRect& rect);
  void AnchorPosition(TControl* control, const TRect& rect);
  void InsertIntoLists(TControl* control);
  void RemoveFromLists(TControl* control);
  void UpdateBounds();
  void ReflectToChild(TMessage& message, HWND child);

  std::vector<TControl*> FControls;        // non-windowed children, bottom first
  std::vector<TWinControl*> FWinControls;  // windowed children, bottom first
  std::vector<TWinControl*> FTabList;
  HWND FParentWindow = nullptr;
  int FAlignLevel = 0;
  int FTabOrder = -1;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  int FBorderWidth = 0;
  int FMessageDepth = 0;
  bool FFreePending = false;
};

// A control without a window that paints on its parent's canvas.
class TGraphicControl : public TControl {
  KES_CLASS(TGraphicControl, TControl)

 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void Dispatch(TMessage& message) override;

 private:
  std::unique_ptr<TCanvas> FCanvas;
};

// A windowed control with a canvas of its own; WM_PAINT calls Paint.
class TCustomControl : public TWinControl {
  KES_CLASS(TCustomControl, TWinControl)

 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;

 private:
  std::unique_ptr<TCanvas> FCanvas;
};
