/*
 * Declares a check box whose behaviour hangs on one field, FState, that Checked, State and
 * Toggle() all read or write. Setters that affect the look go through Store(), which repaints on a
 * real change, while others just keep the value for the next use. Input handlers set FFocused,
 * FDown, FHot and FGotClick, and the Draw methods turn these into glyph, caption and frame. The
 * three free functions need no control, so accelerator, theme state and glyph name can be worked
 * out on their own.
 */
#pragma once
// The office check box: a self-painted check box with a rich-text caption
// whose links open through the shell or raise events, three states, a
// read-only mode and themed or bitmap glyphs.
#include <functional>
#include <memory>

#include "graphics/HTMLPicture.h"
#include "graphics/PictureContainer.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

using TAnchorClick = std::function<void(TPersistent* sender, const String& anchor)>;

// The accelerator of a raw caption: the character after the last "&" that is
// not doubled, lower-cased; 0 when there is none.
char16_t CaptionAccelerator(const String& caption);
// The themed glyph's state number (part 3 of the "button" class).
int ThemedCheckStateNumber(TCheckBoxState state, bool enabled, bool down, bool hot);
// The resource name of the bitmap glyph for a state and look.
String CheckGlyphName(TCheckBoxState state, bool down, bool hot);

class TCustomVadOfficeCheckBox : public TCustomControl {
  KES_CLASS(TCustomVadOfficeCheckBox, TCustomControl)

 public:
  explicit TCustomVadOfficeCheckBox(TComponent* owner);
  ~TCustomVadOfficeCheckBox() override;

  virtual uint32_t GetVersionNr() const { return 0x01040003; }
  // Virtual together with GetChecked() and Toggle(): mouse, space key and accelerator all end in
  // Toggle(), so a descendant changes their effect by overriding it.
  virtual void SetChecked(bool value);
  virtual bool GetChecked() const { return FState == cbChecked; }
  virtual void Toggle();
  void SetBounds(int left, int top, int width, int height) override;
  // The link reference under a client point, or "".
  String AnchorAt(int x, int y);

  String Version() const;
  // Accepts and ignores a value, which lets Version be a readable and writable property while the
  // number still comes from GetVersionNr().
  void SetVersion(const String&) {}
  bool Checked() const { return GetChecked(); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return FAllowGrayed; }
  // Governs the cycle in Toggle() and nothing more: SetState(cbGrayed) works without it, and
  // turning it off leaves a grayed box grayed.
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight value) { Store(FAlignment, value); }
  TTextLayout ButtonVertAlign() const { return FBtnVAlign; }
  void SetButtonVertAlign(TTextLayout value) { Store(FBtnVAlign, value); }
  TColor DisabledFontColor() const { return FDisabledFontColor; }
  // Stored without a repaint, as are Down, ReadOnly and ShowFocus below; a caller who wants the
  // change shown at once must invalidate the box.
  void SetDisabledFontColor(TColor value) { FDisabledFontColor = value; }
  bool Down() const { return FDown; }
  void SetDown(bool value) { FDown = value; }
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool value) { Store(FEllipsis, value); }
  TComponent* ImagesComponent() const { return FImages; }
  void SetImagesComponent(TComponent* value);
  TComponent* PictureContainerComponent() const { return FContainer; }
  void SetPictureContainerComponent(TComponent* value);
  bool ReadOnly() const { return FReadOnly; }
  // Blocks Toggle() alone, so code can still change the state through SetChecked(), SetState() or
  // an action.
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool ReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool value) { FReturnIsTab = value; }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value) { Store(FShadowColor, value); }
  int ShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(int value) { Store(FShadowOffset, value); }
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool value) { FShowFocus = value; }
  bool Themed() const { return FThemed; }
  void SetThemed(bool value) { Store(FThemed, value); }
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor value) { Store(FURLColor, value); }
  bool Hot() const { return FHot; }
  // Keeps a copy of the parent's background until the bounds change.
  bool TransparentChaching() const { return FTransparentCaching; }
  void SetTransparentChaching(bool value) { FTransparentCaching = value; }

  // The sender is the box and the string is the link's reference. The exit event passes an empty
  // string, so a handler that needs to know which link was left must remember it from the enter
  // event.
  TAnchorClick OnAnchorClick;
  TAnchorClick OnAnchorEnter;
  TAnchorClick OnAnchorExit;

 protected:
  void Loaded() override;
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void ActionChange(TBasicAction* sender, bool checkDefaults) override;
  void CMEnabledChanged(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  void CMEnter(TMessage& message) override;
  void CMExit(TMessage& message) override;
  void WMEraseBkgnd(TMessage& message) override;

 private:
  // Equal values return early, so setting a property to what it already holds causes no flicker.
  // The type needs == and assignment.
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }
  bool GlyphOnRight() const;
  void DrawGlyph();
  // False means nothing was drawn and the bitmap glyph has to be used.
  bool DrawThemedGlyph();
  void DrawBitmapGlyph();
  void DrawCaption(TRect r);
  // Either of hitTest and measure keeps the pass from being a drawing one; anchor, w and h are
  // results.
  bool CaptionPass(TCanvas& canvas, const TRect& r, TColor linkColor, bool hitTest, bool measure, TBiDiMode biDi, int x,
                   int y, String& anchor, int& w, int& h);
  void InvalidateGlyphStrip();
  void DrawParentBackground(TCanvas& canvas);
  void PaintBackground(TCanvas& canvas);
  void DrawFocusFrame(const TRect& frame);

  bool FAllowGrayed = false;
  // The pressed look. It follows the pointer while the mouse is captured and the space key while
  // that is held.
  bool FDown = false;
  TCheckBoxState FState = cbUnchecked;
  // The control's own record of the focus, set on enter and on a press that takes the focus,
  // cleared on exit.
  bool FFocused = false;
  bool FShowFocus = true;
  bool FReturnIsTab = false;
  // Not owned, like FContainer; Notification() clears either one when its component is removed.
  TCustomImageList* FImages = nullptr;
  // The link entered last. It is kept after the pointer leaves, so the cursor and not this field
  // tells whether a link is under the pointer.
  String FAnchor;
  TColor FURLColor = clBlue;
  // Shared by all caption passes, so measuring, hit-testing and drawing use one store of pictures.
  std::unique_ptr<THTMLPictureCache> FImageCache;
  TTextLayout FBtnVAlign = tlTop;
  TLeftRight FAlignment = lrLeftJustify;
  bool FEllipsis = false;
  TPictureContainer* FContainer = nullptr;
  int FShadowOffset = 1;
  TColor FShadowColor = clGray;
  bool FIsWin7 = false;
  bool FHot = false;
  // What MouseMove() restores when the pointer leaves a link.
  TCursor FOldCursor = crDefault;
  bool FReadOnly = false;
  // True from a left press on the box until its release has been handled.
  bool FGotClick = false;
  std::unique_ptr<TBitmap> FBkgBmp;
  // Whether FBkgBmp holds a valid copy of the parent's background; SetBounds() clears it.
  bool FBkgCache = false;
  bool FTransparentCaching = false;
  TColor FDisabledFontColor = clGray;
  bool FThemed = false;
};

// Adds no code of its own; it is the class that gets registered and whose properties are
// published.
class TVadOfficeCheckBox : public TCustomVadOfficeCheckBox {
  KES_CLASS(TVadOfficeCheckBox, TCustomVadOfficeCheckBox)

 public:
  using TCustomVadOfficeCheckBox::TCustomVadOfficeCheckBox;
};

void RegisterOfficeButtonClasses();
