/*
 * Declares a windowed button that keeps its look in state fields: input and timer members change
 * them, and the paint cycle reads them to fill a TGlowPaint. Plain properties come from two .inc
 * lists expanded twice inside the class, once into accessors and once into fields, so the two stay
 * in step. Pictures, notes, notes font, appearance and timers are owned through unique_ptr, while
 * the image lists are held as bare pointers. Event handlers may free the button, so when a member
 * returns false for that reason its caller must stop without touching the button again.
 */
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
void SetGlowSpeed(int value);

using TGlowButtonDrawEvent = std::function<void(TPersistent*, TCanvas*, TRect, TGlowButtonState)>;
using TSetButtonSizeEvent = std::function<void(TPersistent*, int&, int&)>;
using TOnGetShortCutHintPos = std::function<void(TPersistent*, TButtonSizeState, TShortCutHintPos&)>;

class TVadCustomGlowButton : public TCustomControl, public IVadStyle, public IVadTones {
  KES_CLASS(TVadCustomGlowButton, TCustomControl)

 public:
  explicit TVadCustomGlowButton(TComponent* owner);
  ~TVadCustomGlowButton() override;

  void Click() override;
  void Assign(const TPersistent& source) override;
  // The keyboard click: opens the menu of a menu button, else toggles a check button and clicks.
  void PerformClick();
  void DoDropDown();
  // False when its handler freed the button or what holds it.
  bool ShowShortCutHint();
  void HideShortCutHint();
  void SetColorTones(const TColorTones& tones) override;
  // One palette per style; tsCustom only resets the text colours, hover transparency and rounding.
  void SetComponentStyle(TVadStyle style) override;

  virtual uint32_t GetVersionNr() const { return 0x02040100; }
  String Version() const;
  // Takes a value and drops it. Version is published with this setter, so a stored version text
  // can be read back without effect.
  void SetVersion(const String&) {}

  TGlowButtonAppearance* Appearance() const { return FAppearance.get(); }
  void SetAppearance(TGlowButtonAppearance* value);
  TGDIPPicture* Picture() const { return FIPicture.get(); }
  void SetPicture(TGDIPPicture* value);
  TGDIPPicture* DisabledPicture() const { return FIDisabledPicture.get(); }
  void SetDisabledPicture(TGDIPPicture* value);
  TGDIPPicture* HotPicture() const { return FIHotPicture.get(); }
  // Assigns into the button's own picture instead of keeping the pointer, so the caller still owns
  // value.
  void SetHotPicture(TGDIPPicture* value) { FIHotPicture->Assign(value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* value);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TStrings* Notes() const { return FNotes.get(); }
  void SetNotes(TStrings* value);
  TFont* NotesFont() const { return FNotesFont.get(); }
  void SetNotesFont(TFont* value);
  TVadHintInfo* OfficeHint() const { return FOfficeHint.get(); }
  void SetOfficeHint(TVadHintInfo* value);

  // Reads the lasting checked state, not the momentary press, which lives in FDown.
  bool Down() const { return FDownChecked; }
  void SetDown(bool value);
  // Stored unless the button shows its action's value: that is the action's to store.
  bool IsDownStored() const;
  bool IsImageIndexStored() const;
  TGlowButtonVisualState State() const { return FState; }
  // Writes the field without asking for a repaint. The next paint may replace the value: an
  // enabled button set to gbsDisabled goes back to gbsUp, or to gbsExclusive when it is checked in
  // a group.
  void SetState(TGlowButtonVisualState value) { FState = value; }
  bool DroppedDown() const { return FDroppedDown; }
  bool Hot() const { return FHot; }
  int StepHover() const { return FStepHover; }
  int StepPush() const { return FStepPush; }
  TGlowState GlowState() const { return FGlowState; }
  // The glow timer while animating, else none.
  TTimer* GlowTimer() const { return FTimer.get(); }
  TTimer* RepeatTimer() const { return FRepeatTimer.get(); }
  TShortCutHintWindow* ShortCutHintWindow() const { return FShortCutHintWindow; }

// Declares a getter and a setter for each listed property. The setters have no body here, so a new
// entry in a list also needs its Set function defined. Initial is unused in this expansion and
// becomes the field's start value in the later one.
#define KES_GLOW_PLAIN(Type, Name, Initial) \
  Type Name() const { return F##Name; }     \
  void Set##Name(Type value);
#include "toolbars/glow/GlowButtonProperties.inc"
#include "toolbars/glow/GlowButtonPropertiesExtra.inc"
#undef KES_GLOW_PLAIN
  // Marks of the toolbar customizer: a button it made, the command it was made from.
  bool CustomizerCreated() const { return FCustomizerCreated; }
  void SetCustomizerCreated(bool value) { FCustomizerCreated = value; }
  int CommandID() const { return FCommandID; }
  void SetCommandID(int value) { FCommandID = value; }

  TNotifyEvent OnDropDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnInternalClick;
  TNotifyEvent OnInternalDropDown;
  TKeyEvent OnInternalKeyDown;
  // Fired after the standard face is drawn, so a handler paints over it. The state passed is
  // gsDown before gsHot before gsNormal.
  TGlowButtonDrawEvent OnDrawButton;
  // Fired only with auto size on, before the bounds are set; the handler may change both numbers.
  TSetButtonSizeEvent OnSetButtonSize;
  // The position arrives holding the ShortCutHintPos property, so a handler that leaves it alone
  // keeps that.
  TOnGetShortCutHintPos OnGetShortCutHintPos;

  void SetButtonSizeState(TButtonSizeState value);
  TButtonSizeState ButtonSizeState() const { return FButtonSizeState; }
  void GetSizeForState(TButtonSizeState state, int& w, int& h);

 protected:
  virtual bool IsMenuButton() const { return false; }
  virtual bool HasBorder() const { return BorderStyle() == bsSingle; }
  // ftHot is left out because Paint shows that kind of focus through the hot colours; ftHotBorder
  // gets both the colours and the frame.
  virtual bool ShowFocusFrame() const { return FHasFocus && (FocusType() == ftBorder || FocusType() == ftHotBorder); }
  virtual void RepeatTick();
  void Loaded() override;
  void CreateWnd() override;
  void Notification(TComponent* component, TOperation operation) override;
  void ActionChange(TBasicAction* sender, bool checkDefaults) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void Dispatch(TMessage& message) override;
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

  // Selects the hot colours, glyphs and text colour. It is kept apart from FMouseInControl, which
  // steers the blends, the flat look and the checked-hot border.
  bool FHot = false;
  bool FDefaultPicDrawing = true;
  bool FDefaultCaptionDrawing = true;

 private:
  friend class TVadGlowButtonActionLink;
  void AppearanceChanged();
  bool AdjustAutoSize();
  void TellGroup();
  bool InDropDownPart(int x, int y, int pixels) const;
  bool OpensMenuOnPress(int x, int y) const;
  void PopupFromPress();
  void PressOnMainPart();
  void ButtonUp(int x, int y);
  void EnterLeaveCheck();
  void MakeGlowTimer();
  void GlowTick();
  void ReleaseGlowTimer();
  TPoint DropDownPoint() const;
  void RecolourShortCutHint();
  // The paint cycle.
  void PaintTransparentParent(const TRect& clip);
  void NormaliseState();
  // The struct keyword lets these declarations name TGlowPaint without its definition; it then
  // means the type in vad_toolbar, the nearest enclosing namespace.
  void ChooseColours(struct TGlowPaint& p);
  void BlendGlow(struct TGlowPaint& p);
  void ChooseGlyphs(struct TGlowPaint& p);
  // False when a handler it fires freed the button.
  bool AutoSizeFrom(const struct TGlowPaint& p);
  void PaintRoundedCorners();

  bool FActive = false;
  // The momentary press. NormaliseState also sets it for a button with KeepDown, so it can be true
  // with no mouse button held.
  bool FDown = false;
  bool FLeftDown = false;
  bool FMouseDown = false;
  // The paint code tests this pointer itself: a timer that exists means that the blended colours
  // apply, and none means the plain state colours.
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TTimer> FRetiredTimer;
  // Percent of the hot look in the hover fade: 0 paints the normal colours, 100 the hot ones.
  int FStepHover = 0;
  // Percent of the colours a press blend starts from: for a pressed push button 100 is the full
  // down look and 0 the hot look.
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
  // A bare pointer because the window is created with the button as its owner component, which
  // frees it. Null until the first key tip is shown.
  TShortCutHintWindow* FShortCutHintWindow = nullptr;
  bool FHasFocus = false;
  bool FDroppedDown = false;
  // FFirstPaint makes the next paint of an auto-sized button measure itself first, and
  // SetButtonSizeState sets it again for that purpose. FPainting turns away a paint that starts
  // inside another one.
  bool FDoAutoSize = false, FFirstPaint = true, FPainting = false;
  std::unique_ptr<TTimer> FRepeatTimer;
  TButtonSizeState FButtonSizeState = bsLarge;
  // Layout and drop-down position of the large state, saved on leaving bsLarge so they can come
  // back, and so GetSizeForState can measure that state meanwhile.
  TButtonLayout FOldLayout = blGlyphLeft;
  TDropDownPosition FOldDropDownPosition = dpRight;
  std::unique_ptr<TStringList> FNotes;
  std::unique_ptr<TFont> FNotesFont;
  bool FGotButtonClick = false;
  bool FSkipEnterChar = false;
  TVadStyle FCompStyle = tsCustom;
  bool FCustomizerCreated = false;
  int FCommandID = -1;

// The same lists as above, now giving each property its field and start value. The accessors rely
// on the F prefix made here.
#define KES_GLOW_PLAIN(Type, Name, Initial) Type F##Name = Initial;
#include "toolbars/glow/GlowButtonProperties.inc"
#include "toolbars/glow/GlowButtonPropertiesExtra.inc"
#undef KES_GLOW_PLAIN
};

// Adds no behaviour; it is the class that gets registered and that carries the published
// properties.
class TVadGlowButton : public TVadCustomGlowButton {
  KES_CLASS(TVadGlowButton, TVadCustomGlowButton)

 public:
  explicit TVadGlowButton(TComponent* owner) : TVadCustomGlowButton(owner) {}
};

void RegisterGlowButtonClasses();

}  // namespace vad_toolbar
