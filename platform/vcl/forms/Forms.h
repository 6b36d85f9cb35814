#pragma once
// Forms and frames: top-level windows made of controls, shown plainly or
// modally, closed through CloseQuery and OnClose.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/ParentForm.h"
#include "platform/vcl/menus/MenuForm.h"
#include "platform/vcl/menus/Menus.h"

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
KES_ENUM(TFormStyle, u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop")

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
KES_ENUM(TBorderIcon, u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp")
using TBorderIcons = Set<TBorderIcon, uint8_t>;

enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
KES_ENUM(TPosition, u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly", u"poScreenCenter",
         u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter")

// How Tile places the MDI children: tbHorizontal stacks wide windows, tbVertical puts tall ones side by side.
enum TTileMode : uint8_t { tbHorizontal, tbVertical };
KES_ENUM(TTileMode, u"tbHorizontal", u"tbVertical")

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

enum TFormStateItem : uint8_t { fsCreating, fsVisible, fsShowing, fsModal, fsActivated };
using TFormState = Set<TFormStateItem, uint8_t>;

using TCloseEvent = std::function<void(TPersistent* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TPersistent* sender, bool& canClose)>;

// A windowed container that can scroll its contents (scrolling itself is not needed here).
class TScrollingWinControl : public TWinControl {
  KES_CLASS(TScrollingWinControl, TWinControl)

 public:
  explicit TScrollingWinControl(TComponent* owner);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }

 private:
  bool FAutoScroll = false;
};

class TMenuBar;
struct TMDIFrame;

class TCustomForm : public TScrollingWinControl, public IParentForm, public IMenuForm {
  KES_CLASS(TCustomForm, TScrollingWinControl)

 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Runs OnCreate; CreateForm calls it once the form's stream is read.
  virtual void AfterConstruction();
  // Runs OnDestroy, once; the owner calls it before freeing the form, while
  // the derived parts still exist.
  void BeforeDestruction();

  void Show();
  // Shows the form and runs a nested loop until ModalResult is set; the other
  // forms are disabled meanwhile. Calls sent from other threads are served.
  virtual TModalResult ShowModal();
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the message being handled is done.
  void Release() override;
  bool Active() const { return FActive; }
  TCanvas* Canvas() const { return FCanvas.get(); }

  TWinControl* ActiveControl() const override { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  TWinControl* FormControl() override { return this; }
  void FocusControl(TWinControl* control) override;
  // Records the focused control and sends CM_EXIT/CM_ENTER along the way.
  bool SetFocusedControl(TWinControl* control) override;
  void DefocusControl(TWinControl* control, bool removing) override;
  bool CanFocus() const override;
  void SetFocus() override;

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) override;
  TFormBorderStyle BorderStyle() const override { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  TWindowState WindowState() const override { return FWindowState; }
  void SetWindowState(TWindowState value);
  TFormStyle FormStyle() const { return FFormStyle; }
  // The caption buttons the form asks for (menu bars drawing a child's buttons read them).
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value) { FBorderIcons = value; }
  void SetFormStyle(TFormStyle value);
  TFormState FormState() const { return FFormState; }
  bool KeyPreview() const override { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
  // A translucent form (constant opacity) and one whose pixels of a colour are left out:
  // the window is layered while either is on.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool value);
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t value);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool value);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor value);
  int ClientWidthProp() const { return ClientWidth(); }
  int ClientHeightProp() const { return ClientHeight(); }

  // The main menu, shown as a strip at the top of the window; the client
  // area is what lies below it.
  TMainMenu* Menu() const override { return FMenu; }
  void SetMenu(TMainMenu* value);
  TRect ClientRect() const override;
  // Runs the item of the form's menu, else of a menu bar of the window
  // (IMenuBarControl), else the action of an action list the form (or a
  // component it owns) holds, with this short cut; false when none has it.
  virtual bool IsShortCut(WORD key, TShiftState shift);
  // Lets the actions of the form, its shown controls and its menu strip's items update themselves.
  void UpdateActions();

  // MDI: a form with fsMDIForm holds its fsMDIChild forms in its client
  // window; the children are told apart by activation (the active one first).
  HWND ClientHandle() const;
  TCustomForm* ActiveMDIChild() const;
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int index) const;
  // The menu item that lists the children, the active one checked.
  TMenuItem* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TMenuItem* value);
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode value) { FTileMode = value; }
  void Cascade();
  void Tile();
  void ArrangeIcons();
  void Next();
  void Previous();

  // Paints the form and its children into a PNG file at the form's size.
  bool RenderToPng(const String& fileName);
  // The design-time text height a stream recorded with PixelsPerInch.
  int TextHeight() const { return FTextHeight; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void DefineProperties(TFiler& filer) override;
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();
  virtual void Paint();
  void PaintWindow(HDC dc) override;

  virtual void WMClose(TMessage& message);
  virtual void WMActivate(TMessage& message);
  virtual void CMRelease(TMessage& message);
  void CMShowingChanged(TMessage& message) override;
  void CMDialogKey(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;
  void CMVisibleChanged(TMessage& message) override;
  void WMSize(TMessage& message) override;

 private:
  TModalResult RunModal();
  bool ServeModal(const TGuard<TCustomForm>& self);
  bool ModalLoopDone();
  void CloseModal();
  void ApplyPosition();
  void HideWindow();
  void SetWindowFocus();
  void SendFocusChange(TWinControl* from, TWinControl* to);
  int MenuBarHeight() const;
  void UpdateLayeredAttributes();
  friend struct TMDIFrame;
  void MDICreateParams(TCreateParams& params);
  void MDIDestroying();
  void MDIShow();
  void MDIHide(TMDIFrame& frame);
  void MDIActivated(bool active);
  bool MDIChildDispatch(TMessage& message);
  void PaintMDIFrame();
  bool IsMDIChild() const { return FMDIFrameForm != nullptr; }

  std::unique_ptr<TCanvas> FCanvas;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = 0;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TModalResult FModalResult = mrNone;
  // The running ShowModal's result, set as the form goes while modal.
  TModalResult* FModalOutcome = nullptr;
  uint64_t FReleaseFrame = 0;  // the handler frame Release was called in
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDefaultPosOnly;
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormState FFormState;
  bool FKeyPreview = false;
  bool FScaled = true;
  bool FOldCreateOrder = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 0;  // as the stream gave it; 0 when none did
  bool FActive = false;
  bool FDestroyed = false;
  TMainMenu* FMenu = nullptr;
  std::unique_ptr<TMenuBar> FMenuBar;
  std::unique_ptr<TMDIFrame> FMDI;       // the client window of an fsMDIForm
  TCustomForm* FMDIFrameForm = nullptr;  // the frame an fsMDIChild sits in
  TRect FMDIRestore{};                   // a maximised or minimised child's normal place
  TMenuItem* FWindowMenu = nullptr;
  TTileMode FTileMode = tbHorizontal;
};

// The form with its published properties, as a window description names them.
class TForm : public TCustomForm {
  KES_CLASS(TForm, TCustomForm)

 public:
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// A group of controls made like a form, placed on a form as one control.
class TFrame : public TScrollingWinControl {
  KES_CLASS(TFrame, TScrollingWinControl)

 public:
  explicit TFrame(TComponent* owner);
};

// The form a control sits on, nullptr when it is on none.
TCustomForm* GetParentForm(const TControl* control);
// Like GetParentForm; raises EInvalidOperation "Control '%s' has no parent window" instead of nullptr.
TCustomForm* ValidParentForm(const TControl* control);
