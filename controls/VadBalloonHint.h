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
  boUseDefaultHeader,
  boUseDefaultIcon,
  boUseDefaultImageIndex,
  boShowCloseBtn,
  boCustomAnimation,
  boPlaySound
};
KES_ENUM(TQvBalloonOption, u"boUseDefaultHeader", u"boUseDefaultIcon", u"boUseDefaultImageIndex", u"boShowCloseBtn",
         u"boCustomAnimation", u"boPlaySound")
using TQvBalloonOptions = Set<TQvBalloonOption, uint8_t>;

enum TQvApplicationHintOption : uint8_t { ahShowHeaderInHint, ahShowIconInHint, ahPlaySound };
KES_ENUM(TQvApplicationHintOption, u"ahShowHeaderInHint", u"ahShowIconInHint", u"ahPlaySound")
using TQvApplicationHintOptions = Set<TQvApplicationHintOption, uint8_t>;

using TQvCloseQueryEvent = std::function<void(TPersistent* sender, bool& canClose)>;

class TQvBalloonHint : public TComponent {
  KES_CLASS(TQvBalloonHint, TComponent)

 public:
  explicit TQvBalloonHint(TComponent* owner);
  ~TQvBalloonHint() override;

  void ActivateHint(TControl* ctrl, const String& hint, const String& header = String(), int visibleTime = 0);
  void ActivateHint(TControl* ctrl, const String& hint, int imageIndex, const String& header = String(),
                    int visibleTime = 0);
  void ActivateHint(TControl* ctrl, const String& hint, TQvIconKind iconKind, const String& header = String(),
                    int visibleTime = 0);
  void ActivateHintPos(TCustomForm* anchorWindow, const TPoint& anchorPosition, const String& header,
                       const String& hint, int visibleTime, TQvIconKind iconKind = ikNone, int imageIndex = -1);
  void ActivateHintRect(const TRect& rect, const String& header, const String& hint, int visibleTime,
                        TQvIconKind iconKind = ikNone, int imageIndex = -1);
  void CancelHint();

  bool Active() const { return FActive; }
  const THintData& Data() const { return FData; }
  TQvBalloonWindowEx* BalloonWindow() const { return FHint.get(); }
  bool TimerActive() const { return FTimerActive; }

  TQvBalloonOptions Options() const { return FOptions; }
  void SetOptions(TQvBalloonOptions value) { FOptions = value; }
  TQvApplicationHintOptions ApplicationHintOptions() const { return FApplicationHintOptions; }
  void SetApplicationHintOptions(TQvApplicationHintOptions value) { FApplicationHintOptions = value; }
  const String& DefaultHeader() const { return FDefaultHeader; }
  void SetDefaultHeader(const String& value) { FDefaultHeader = value; }
  TQvIconKind DefaultIcon() const { return FDefaultIcon; }
  void SetDefaultIcon(TQvIconKind value) { FDefaultIcon = value; }
  int DefaultImageIndex() const { return FDefaultImageIndex; }
  void SetDefaultImageIndex(int value) { FDefaultImageIndex = value; }
  TQvBalloonPosition DefaultBalloonPosition() const { return FDefaultBalloonPosition; }
  void SetDefaultBalloonPosition(TQvBalloonPosition value) { FDefaultBalloonPosition = value; }
  TQvAnimationStyle CustomAnimationStyle() const { return FCustomAnimationStyle; }
  void SetCustomAnimationStyle(TQvAnimationStyle value) { FCustomAnimationStyle = value; }
  int CustomAnimationTime() const { return FCustomAnimationTime; }
  void SetCustomAnimationTime(int value) { FCustomAnimationTime = value; }
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int value) { FMaxWidth = value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TComponent* ImagesComponent() const { return FImages; }
  void SetImagesComponent(TComponent* value) { SetImages(dynamic_cast<TCustomImageList*>(value)); }
  bool UseBalloonAsApplicationHint() const;
  void SetUseBalloonAsApplicationHint(bool value);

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
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Prepare(const String& hint, const String& header, TQvIconKind iconKind, int imageIndex, int visibleTime);
  void AnchorAtControl(TControl* ctrl);
  void ShowBalloon();
  void ChooseAnimation();
  TPoint AnchorToScreen(const TPoint& p) const;
  TPoint ScreenToAnchor(const TPoint& p) const;
  void StartHintTimer(int milliseconds);
  void StopHintTimer();
  void UtilityWndProc(TMessage& message);
  void HookAnchorForm();
  void UnhookAnchorForm();
  bool AnchorFormHook(TMessage& message);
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
  void SetMainCtrl(TQvBalloonHint* value);
  // A component going away stops being the main one (which also ends the application-hint mode).
  void ForgetMainCtrl(const TQvBalloonHint* ctrl) {
    if (FMainCtrl == ctrl) SetMainCtrl(nullptr);
  }
  bool UseBalloonAsApplicationHint() const { return FUseBalloonAsApplicationHint; }
  void SetUseBalloonAsApplicationHint(bool value);
  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor value);

  void DrawHintImage(TCanvas& canvas, int x, int y, TColor bkColor);
  void DrawHintImage(TCanvas& canvas, int x, int y, TQvIconKind iconKind, int imageIndex, TColor bkColor);
  TPoint HintImageSize();
  TPoint HintImageSize(TQvIconKind iconKind, int imageIndex);
  // The sound file of an icon kind from the user's sound scheme; empty: none.
  const String& SoundFile(TQvIconKind iconKind) const { return FSounds[iconKind]; }
  // Plays the kind's sound without interrupting one that plays; silent where there is no sound device.
  void PlaySound(TQvIconKind iconKind);
  // Reads the sound scheme again (it is read once when the global control is made).
  void LoadSounds();
  TCustomImageList& DefaultImages() { return *FDefaultImages; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void LoadDefaultImages();
  bool UsableCustomImage(int imageIndex);
  void ShowHint(String& hintStr, bool& canShow, THintInfo& hintInfo);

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
