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

using TAnchorClick = std::function<void(TPersistent* Sender, const String& Anchor)>;

// The accelerator of a raw caption: the character after the last "&" that is
// not doubled, lower-cased; 0 when there is none.
char16_t CaptionAccelerator(const String& Caption);
// The themed glyph's state number (part 3 of the "button" class).
int ThemedCheckStateNumber(TCheckBoxState State, bool Enabled, bool Down, bool Hot);
// The resource name of the bitmap glyph for a state and look.
String CheckGlyphName(TCheckBoxState State, bool Down, bool Hot);

class TCustomVadOfficeCheckBox : public TCustomControl {
  KES_CLASS(TCustomVadOfficeCheckBox, TCustomControl)

 public:
  explicit TCustomVadOfficeCheckBox(TComponent* AOwner);
  ~TCustomVadOfficeCheckBox() override;

  virtual uint32_t GetVersionNr() const { return 0x01040003; }
  virtual void SetChecked(bool Value);
  virtual bool GetChecked() const { return FState == cbChecked; }
  virtual void Toggle();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The link reference under a client point, or "".
  String AnchorAt(int X, int Y);

  String Version() const;
  void SetVersion(const String&) {}
  bool Checked() const { return GetChecked(); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight Value) { Store(FAlignment, Value); }
  TTextLayout ButtonVertAlign() const { return FBtnVAlign; }
  void SetButtonVertAlign(TTextLayout Value) { Store(FBtnVAlign, Value); }
  TColor DisabledFontColor() const { return FDisabledFontColor; }
  void SetDisabledFontColor(TColor Value) { FDisabledFontColor = Value; }
  bool Down() const { return FDown; }
  void SetDown(bool Value) { FDown = Value; }
  bool Ellipsis() const { return FEllipsis; }
  void SetEllipsis(bool Value) { Store(FEllipsis, Value); }
  TComponent* ImagesComponent() const { return FImages; }
  void SetImagesComponent(TComponent* Value);
  TComponent* PictureContainerComponent() const { return FContainer; }
  void SetPictureContainerComponent(TComponent* Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool ReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { Store(FShadowColor, Value); }
  int ShadowOffset() const { return FShadowOffset; }
  void SetShadowOffset(int Value) { Store(FShadowOffset, Value); }
  bool ShowFocus() const { return FShowFocus; }
  void SetShowFocus(bool Value) { FShowFocus = Value; }
  bool Themed() const { return FThemed; }
  void SetThemed(bool Value) { Store(FThemed, Value); }
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor Value) { Store(FURLColor, Value); }
  bool Hot() const { return FHot; }
  // Keeps a copy of the parent's background until the bounds change.
  bool TransparentChaching() const { return FTransparentCaching; }
  void SetTransparentChaching(bool Value) { FTransparentCaching = Value; }

  TAnchorClick OnAnchorClick;
  TAnchorClick OnAnchorEnter;
  TAnchorClick OnAnchorExit;

 protected:
  void Loaded() override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;

 private:
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  bool GlyphOnRight() const;
  void DrawGlyph();
  bool DrawThemedGlyph();
  void DrawBitmapGlyph();
  void DrawCaption(TRect R);
  bool CaptionPass(TCanvas& ACanvas, const TRect& R, TColor LinkColor, bool HitTest, bool Measure, TBiDiMode BiDi, int X, int Y,
                   String& Anchor, int& W, int& H);
  void InvalidateGlyphStrip();
  void DrawParentBackground(TCanvas& ACanvas);
  void PaintBackground(TCanvas& ACanvas);
  void DrawFocusFrame(const TRect& Frame);

  bool FAllowGrayed = false;
  bool FDown = false;
  TCheckBoxState FState = cbUnchecked;
  bool FFocused = false;
  bool FShowFocus = true;
  bool FReturnIsTab = false;
  TCustomImageList* FImages = nullptr;
  String FAnchor;
  TColor FURLColor = clBlue;
  std::unique_ptr<THTMLPictureCache> FImageCache;
  TTextLayout FBtnVAlign = tlTop;
  TLeftRight FAlignment = lrLeftJustify;
  bool FEllipsis = false;
  TPictureContainer* FContainer = nullptr;
  int FShadowOffset = 1;
  TColor FShadowColor = clGray;
  bool FIsWin7 = false;
  bool FHot = false;
  TCursor FOldCursor = crDefault;
  bool FReadOnly = false;
  bool FGotClick = false;
  std::unique_ptr<TBitmap> FBkgBmp;
  bool FBkgCache = false;
  bool FTransparentCaching = false;
  TColor FDisabledFontColor = clGray;
  bool FThemed = false;
};

class TVadOfficeCheckBox : public TCustomVadOfficeCheckBox {
  KES_CLASS(TVadOfficeCheckBox, TCustomVadOfficeCheckBox)

 public:
  using TCustomVadOfficeCheckBox::TCustomVadOfficeCheckBox;
};

void RegisterOfficeButtonClasses();
