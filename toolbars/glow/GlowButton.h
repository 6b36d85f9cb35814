#pragma once
// The glow button: a push button with a two-half gradient face that glows in
// when the mouse enters and fades when it leaves or is pressed. It works as a
// plain, check, grouped, drop-down or repeating button and shows key tips.
#include <memory>

#include "controls/VadHintInfo.h"
#include "graphics/GDIPicture.h"
#include "graphics/VadStyleIF.h"
#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "toolbarbase/GlowButtonAppearance.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

class TShortCutHintWindow;

// The program-wide glow timer interval in ms; 0 or less: no animation.
int GlowSpeed();
void SetGlowSpeed(int Value);

using TGlowButtonDrawEvent = std::function<void(TPersistent*, TCanvas*, TRect, TGlowButtonState)>;
using TSetButtonSizeEvent = std::function<void(TPersistent*, int&, int&)>;
using TOnGetShortCutHintPos = std::function<void(TPersistent*, TButtonSizeState, TShortCutHintPos&)>;

class TVadCustomGlowButton : public TCustomControl, public IVadStyle, public IVadTones {
  KES_CLASS(TVadCustomGlowButton, TCustomControl)

 public:
  explicit TVadCustomGlowButton(TComponent* AOwner);
  ~TVadCustomGlowButton() override;

  void Click() override;
  void Assign(const TPersistent& Source) override;
  // The keyboard click: opens the menu of a menu button, else toggles a check button and clicks.
  void PerformClick();
  void DoDropDown();
  void ShowShortCutHint();
  void HideShortCutHint();
  void SetColorTones(const TColorTones& ATones) override;
  // One palette per style; tsCustom only resets the text colours, hover transparency and rounding.
  void SetComponentStyle(TVadStyle AStyle) override;

  virtual uint32_t GetVersionNr() const { return 0x02040100; }
  String Version() const;
  void SetVersion(const String&) {}

  TGlowButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGlowButtonAppearance* Value);
  TGDIPPicture* Picture() const { return FIPicture.get(); }
  void SetPicture(TGDIPPicture* Value);
  TGDIPPicture* DisabledPicture() const { return FIDisabledPicture.get(); }
  void SetDisabledPicture(TGDIPPicture* Value);
  TGDIPPicture* HotPicture() const { return FIHotPicture.get(); }
  void SetHotPicture(TGDIPPicture* Value) { FIHotPicture->Assign(Value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TStrings* Notes() const { return FNotes.get(); }
  void SetNotes(TStrings* Value);
  TFont* NotesFont() const { return FNotesFont.get(); }
  void SetNotesFont(TFont* Value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* Value);

  bool Down() const { return FDownChecked; }
  void SetDown(bool Value);
  TGlowButtonVisualState State() const { return FState; }
  void SetState(TGlowButtonVisualState Value) { FState = Value; }
  bool DroppedDown() const { return FDroppedDown; }
  bool Hot() const { return FHot; }
  int StepHover() const { return FStepHover; }
  int StepPush() const { return FStepPush; }
  TGlowState GlowState() const { return FGlowState; }
  // The glow timer while animating, else none.
  TTimer* GlowTimer() const { return FTimer.get(); }
  TTimer* RepeatTimer() const { return FRepeatTimer.get(); }
  TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHintWindow; }

#define KES_GLOW_PLAIN(Type, Name, Initial)       \
  Type Name() const { return F##Name; }          \
  void Set##Name(Type Value);
#include "toolbars/glow/GlowButtonProperties.inc"
#include "toolbars/glow/GlowButtonPropertiesExtra.inc"
#undef KES_GLOW_PLAIN
  // Marks of the toolbar customizer: a button it made, the command it was made from.
  bool CustomizerCreated() const { return FCustomizerCreated; }
  void SetCustomizerCreated(bool Value) { FCustomizerCreated = Value; }
  int CommandID() const { return FCommandID; }
  void SetCommandID(int Value) { FCommandID = Value; }

  TNotifyEvent OnDropDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnInternalClick;
  TNotifyEvent OnInternalDropDown;
  TKeyEvent OnInternalKeyDown;
  TGlowButtonDrawEvent OnDrawButton;
  TSetButtonSizeEvent OnSetButtonSize;
  TOnGetShortCutHintPos OnGetShortCutHintPos;

  void SetButtonSizeState(TButtonSizeState Value);
  TButtonSizeState ButtonSizeState() const { return FButtonSizeState; }
  void GetSizeForState(TButtonSizeState State, int& W, int& H);

 protected:
  virtual bool IsMenuButton() const { return false; }
  virtual bool HasBorder() const { return BorderStyle() == bsSingle; }
  virtual bool ShowFocusFrame() const { return FHasFocus && (FocusType() == ftBorder || FocusType() == ftHotBorder); }
  virtual void RepeatTick();
  void Loaded() override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void Dispatch(TMessage& Message) override;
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

  bool FHot = false;
  bool FDefaultPicDrawing = true;
  bool FDefaultCaptionDrawing = true;

 private:
  friend class TVadGlowButtonActionLink;
  void AppearanceChanged();
  void AdjustAutoSize();
  void TellGroup();
  bool InDropDownPart(int X, int Y, int Pixels) const;
  bool OpensMenuOnPress(int X, int Y) const;
  void PopupFromPress();
  void PressOnMainPart();
  void ButtonUp(int X, int Y);
  void EnterLeaveCheck();
  void MakeGlowTimer();
  void GlowTick();
  void ReleaseGlowTimer();
  TPoint DropDownPoint() const;
  void RecolourShortCutHint();
  // The paint cycle.
  void PaintTransparentParent(const TRect& Clip);
  void NormaliseState();
  void ChooseColours(struct TGlowPaint& P);
  void BlendGlow(struct TGlowPaint& P);
  void ChooseGlyphs(struct TGlowPaint& P);
  void AutoSizeFrom(const struct TGlowPaint& P);
  void PaintRoundedCorners();

  bool FActive = false;
  bool FDown = false;
  bool FLeftDown = false;
  bool FMouseDown = false;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TTimer> FRetiredTimer;
  int FStepHover = 0;
  int FStepPush = 0;
  int FTimeInc = 0;
  TGlowState FGlowState = gsNone;
  TCustomImageList* FImages = nullptr;
  int FImageIndex = -1;
  TGlowButtonVisualState FState = gbsUp;
  bool FMouseInControl = false, FHasMouse = false, FMouseEnter = false;
  bool FDownChecked = false;
  bool FInitialDown = false;
  bool FDragging = false;
  std::unique_ptr<TGlowButtonAppearance> FAppearance;
  TCustomImageList* FDisabledImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  std::unique_ptr<TGDIPPicture> FIPicture, FIDisabledPicture, FIHotPicture;
  bool FInButton = false;
  std::unique_ptr<TVadHintInfo> FOfficeHint;
  TShortCutHintWindow* FShortCutHintWindow = nullptr;
  bool FHasFocus = false;
  bool FDroppedDown = false;
  bool FDoAutoSize = false, FFirstPaint = true, FPainting = false;
  std::unique_ptr<TTimer> FRepeatTimer;
  TButtonSizeState FButtonSizeState = bsLarge;
  TButtonLayout FOldLayout = blGlyphLeft;
  TDropDownPosition FOldDropDownPosition = dpRight;
  std::unique_ptr<TStringList> FNotes;
  std::unique_ptr<TFont> FNotesFont;
  bool FGotButtonClick = false;
  bool FSkipEnterChar = false;
  TVadStyle FCompStyle = tsCustom;
  bool FCustomizerCreated = false;
  int FCommandID = -1;

#define KES_GLOW_PLAIN(Type, Name, Initial) Type F##Name = Initial;
#include "toolbars/glow/GlowButtonProperties.inc"
#include "toolbars/glow/GlowButtonPropertiesExtra.inc"
#undef KES_GLOW_PLAIN
};

class TVadGlowButton : public TVadCustomGlowButton {
  KES_CLASS(TVadGlowButton, TVadCustomGlowButton)

 public:
  explicit TVadGlowButton(TComponent* AOwner) : TVadCustomGlowButton(AOwner) {}
};

void RegisterGlowButtonClasses();

}  // namespace vad_toolbar
