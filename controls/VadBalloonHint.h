#pragma once
// Balloon hints: a component that shows a balloon anchored at a control, at a
// point of a form or at a screen rectangle, closes it after a visible time,
// by its close button or by the next balloon, follows the anchor form and
// can play the sound of its icon kind; and the one global control with the
// stock icons, the sound scheme and the application-hint mode.
#include <array>
#include <memory>

#include "controls/QvWndProcHook.h"
#include "controls/VadBalloonWindow.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsImageList.h"

enum TQvBalloonOption : uint8_t {
  boUseDefaultHeader, boUseDefaultIcon, boUseDefaultImageIndex, boShowCloseBtn, boCustomAnimation, boPlaySound
};
KES_ENUM(TQvBalloonOption, u"boUseDefaultHeader", u"boUseDefaultIcon", u"boUseDefaultImageIndex",
         u"boShowCloseBtn", u"boCustomAnimation", u"boPlaySound")
using TQvBalloonOptions = Set<TQvBalloonOption, uint8_t>;

enum TQvApplicationHintOption : uint8_t { ahShowHeaderInHint, ahShowIconInHint, ahPlaySound };
KES_ENUM(TQvApplicationHintOption, u"ahShowHeaderInHint", u"ahShowIconInHint", u"ahPlaySound")
using TQvApplicationHintOptions = Set<TQvApplicationHintOption, uint8_t>;

using TQvCloseQueryEvent = std::function<void(TPersistent* Sender, bool& CanClose)>;

class TQvBalloonHint : public TComponent {
  KES_CLASS(TQvBalloonHint, TComponent)

 public:
  explicit TQvBalloonHint(TComponent* AOwner);
  ~TQvBalloonHint() override;

  void ActivateHint(TControl* ACtrl, const String& AHint, const String& AHeader = String(), int VisibleTime = 0);
  void ActivateHint(TControl* ACtrl, const String& AHint, int AImageIndex, const String& AHeader = String(),
                    int VisibleTime = 0);
  void ActivateHint(TControl* ACtrl, const String& AHint, TQvIconKind AIconKind, const String& AHeader = String(),
                    int VisibleTime = 0);
  void ActivateHintPos(TCustomForm* AAnchorWindow, const TPoint& AAnchorPosition, const String& AHeader,
                       const String& AHint, int VisibleTime, TQvIconKind AIconKind = ikNone, int AImageIndex = -1);
  void ActivateHintRect(const TRect& ARect, const String& AHeader, const String& AHint, int VisibleTime,
                        TQvIconKind AIconKind = ikNone, int AImageIndex = -1);
  void CancelHint();

  bool Active() const { return FActive; }
  const THintData& Data() const { return FData; }
  TQvBalloonWindowEx* BalloonWindow() const { return FHint.get(); }
  bool TimerActive() const { return FTimerActive; }

  TQvBalloonOptions Options() const { return FOptions; }
  void SetOptions(TQvBalloonOptions Value) { FOptions = Value; }
  TQvApplicationHintOptions ApplicationHintOptions() const { return FApplicationHintOptions; }
  void SetApplicationHintOptions(TQvApplicationHintOptions Value) { FApplicationHintOptions = Value; }
  const String& DefaultHeader() const { return FDefaultHeader; }
  void SetDefaultHeader(const String& Value) { FDefaultHeader = Value; }
  TQvIconKind DefaultIcon() const { return FDefaultIcon; }
  void SetDefaultIcon(TQvIconKind Value) { FDefaultIcon = Value; }
  int DefaultImageIndex() const { return FDefaultImageIndex; }
  void SetDefaultImageIndex(int Value) { FDefaultImageIndex = Value; }
  TQvBalloonPosition DefaultBalloonPosition() const { return FDefaultBalloonPosition; }
  void SetDefaultBalloonPosition(TQvBalloonPosition Value) { FDefaultBalloonPosition = Value; }
  TQvAnimationStyle CustomAnimationStyle() const { return FCustomAnimationStyle; }
  void SetCustomAnimationStyle(TQvAnimationStyle Value) { FCustomAnimationStyle = Value; }
  int CustomAnimationTime() const { return FCustomAnimationTime; }
  void SetCustomAnimationTime(int Value) { FCustomAnimationTime = Value; }
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int Value) { FMaxWidth = Value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TComponent* ImagesComponent() const { return FImages; }
  void SetImagesComponent(TComponent* Value) { SetImages(dynamic_cast<TCustomImageList*>(Value)); }
  bool UseBalloonAsApplicationHint() const;
  void SetUseBalloonAsApplicationHint(bool Value);

  // The close button was released inside it: asks OnCloseBtnClick and closes unless vetoed.
  void CloseButtonClicked();

  TNotifyEvent OnBalloonClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TQvCloseQueryEvent OnCloseBtnClick;
  TNotifyEvent OnClose;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Prepare(const String& AHint, const String& AHeader, TQvIconKind AIconKind, int AImageIndex,
               int VisibleTime);
  void AnchorAtControl(TControl* ACtrl);
  void ShowBalloon();
  void ChooseAnimation();
  TPoint AnchorToScreen(const TPoint& P) const;
  TPoint ScreenToAnchor(const TPoint& P) const;
  void StartHintTimer(int Milliseconds);
  void StopHintTimer();
  void UtilityWndProc(TMessage& Message);
  void HookAnchorForm();
  void UnhookAnchorForm();
  bool AnchorFormHook(TMessage& Message);
  void RouteWindowEvents();

  THintData FData;
  std::unique_ptr<TQvBalloonWindowEx> FHint;
  HWND FHandle = nullptr;
  bool FTimerActive = false;
  bool FActive = false;
  TCustomForm* FHookedForm = nullptr;
  TQvBalloonOptions FOptions{boShowCloseBtn};
  TQvApplicationHintOptions FApplicationHintOptions{ahShowHeaderInHint, ahShowIconInHint};
  String FDefaultHeader;
  TQvIconKind FDefaultIcon = ikInformation;
  int FDefaultImageIndex = -1;
  TQvBalloonPosition FDefaultBalloonPosition = bpAuto;
  TQvAnimationStyle FCustomAnimationStyle = atBlend;
  int FCustomAnimationTime = 100;
  int FMaxWidth = 0;
  TCustomImageList* FImages = nullptr;
};

// The one shared state of the balloon hints.
class TGlobalCtrl : public TComponent {
 public:
  TGlobalCtrl();
  ~TGlobalCtrl() override;

  // The component whose defaults the application hints use; made hidden when there is none.
  TQvBalloonHint* MainCtrl();
  void SetMainCtrl(TQvBalloonHint* Value);
  // A component going away stops being the main one (which also ends the application-hint mode).
  void ForgetMainCtrl(const TQvBalloonHint* Ctrl) {
    if (FMainCtrl == Ctrl) SetMainCtrl(nullptr);
  }
  bool UseBalloonAsApplicationHint() const { return FUseBalloonAsApplicationHint; }
  void SetUseBalloonAsApplicationHint(bool Value);
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);

  void DrawHintImage(TCanvas& ACanvas, int X, int Y, TColor ABkColor);
  void DrawHintImage(TCanvas& ACanvas, int X, int Y, TQvIconKind AIconKind, int AImageIndex, TColor ABkColor);
  TPoint HintImageSize();
  TPoint HintImageSize(TQvIconKind AIconKind, int AImageIndex);
  // The sound file of an icon kind from the user's sound scheme; empty: none.
  const String& SoundFile(TQvIconKind AIconKind) const { return FSounds[AIconKind]; }
  // Plays the kind's sound without interrupting one that plays; silent where there is no sound device.
  void PlaySound(TQvIconKind AIconKind);
  // Reads the sound scheme again (it is read once when the global control is made).
  void LoadSounds();
  TCustomImageList& DefaultImages() { return *FDefaultImages; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void LoadDefaultImages();
  bool UsableCustomImage(int AImageIndex);
  void ShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);

  TQvBalloonHint* FMainCtrl = nullptr;
  bool FUseBalloonAsApplicationHint = false;
  TColor FBkColor;
  std::unique_ptr<TCustomImageList> FDefaultImages;
  bool FNeedUpdateBkColor = false;
  std::array<String, EnumCount<TQvIconKind>> FSounds;
  std::function<THintWindow*(TComponent*)> FOldHintWindowClass;
  TShowHintEvent FOldShowHint;
};

// The global control, made on first use.
TGlobalCtrl& GlobalCtrl();
bool GlobalCtrlExists();

void RegisterBalloonHintClasses();
