/*
 * Holds appearance settings for two painters and declares the colour and path helpers that go with
 * them. A button's setters pass through Store, which ignores an equal value and otherwise reports
 * through Changed. Its Draw receives text, geometry, colours and pressed state with each call,
 * while the private helpers cover picture lookup, caption placement, shadow, face, picture and
 * caption. The badge instead keeps a measured width and height: CalculateSize works them out and
 * GetWidth and GetHeight merely read them, so measuring has to come first. Both classes own their
 * font and hand out a plain pointer to it.
 */
#pragma once
// The gradient tab pager's two small painters: TGDIPButton draws a glossy or
// simple rounded button face with a picture and a caption; TGDIPStatus
// measures and draws a round status badge. Both draw on a caller's GDI+
// graphics.
#include <memory>

#include "graphics/GDIPFill.h"
#include "graphics/GDIPPictureContainer.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

enum TGDIPButtonLayout : uint8_t { blPictureLeft, blPictureRight, blPictureBottom, blPictureTop, blNone };
// The strings repeat the enumerators in declaration order, so a value added to one list belongs at
// the same place in the other.
KES_ENUM(TGDIPButtonLayout, u"blPictureLeft", u"blPictureRight", u"blPictureBottom", u"blPictureTop", u"blNone")

class TGDIPButton : public TPersistent {
  KES_CLASS(TGDIPButton, TPersistent)

 public:
  using TFontStoredEvent = std::function<void(TPersistent* sender, bool& isStored)>;

  TGDIPButton();
  ~TGDIPButton() override;
  // Copy construction and assignment are off; settings travel between buttons through Assign.
  TGDIPButton(const TGDIPButton&) = delete;
  TGDIPButton& operator=(const TGDIPButton&) = delete;

  void Assign(const TPersistent& source) override;
  virtual void Changed();
  // Calls nest by counting, so each BeginUpdate needs its own EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  // Just lowers the counter. It does not call Changed itself, and a surplus call at zero is
  // ignored instead of making the count negative.
  void EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  // Drops the picture store or image list when it is being removed.
  void DoNotification(TComponent* owner, TComponent* component, TOperation operation);

  // verticalSpacing comes before horizontalSpacing here. Both are plain ints, as are the position
  // and size, so swapped arguments compile without a warning.
  void Draw(TGPGraphics* g, const String& caption, int x, int y, int width, int height, int verticalSpacing,
            int horizontalSpacing, TColor color, TColor colorDown, TColor bevelColor, TColor textColor, bool shadow,
            bool down, bool bevel, bool verticalText, bool rightToLeft, TFillRoundingType roundingType,
            TVadGDIPPicture* picture, int textW, int textH, bool ww, int imageIndex, const String& pictureName);

  int GlowPercentage() const { return FGlowPercentage; }
  void SetGlowPercentage(int v) { Store(FGlowPercentage, v); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { Store(FAlignment, v); }
  TAlignment PictureAlignment() const { return FPictureAlignment; }
  void SetPictureAlignment(TAlignment v) { Store(FPictureAlignment, v); }
  bool PictureStretch() const { return FPictureStretch; }
  void SetPictureStretch(bool v) { Store(FPictureStretch, v); }
  TPictureMode PictureStretchMode() const { return FPictureStretchMode; }
  void SetPictureStretchMode(TPictureMode v) { Store(FPictureStretchMode, v); }
  TFont* Font() const { return FFont.get(); }
  // Copies into the button's own font, so a pointer obtained from Font() stays valid and the
  // caller keeps v. v is dereferenced at once and must not be null. This setter does not go
  // through Store.
  void SetFont(TFont* v) { FFont->Assign(*v); }
  bool FontStored() const;
  TGDIPButtonLayout Layout() const { return FLayout; }
  void SetLayout(TGDIPButtonLayout v) { Store(FLayout, v); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v) { Store(FSpacing, v); }
  int ShiftDown() const { return FShiftDown; }
  void SetShiftDown(int v) { Store(FShiftDown, v); }
  TColor FocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor v) { Store(FFocusColor, v); }
  bool SimpleLayout() const { return FSimpleLayout; }
  void SetSimpleLayout(bool v) { Store(FSimpleLayout, v); }
  bool SimpleLayoutBorder() const { return FSimpleLayoutBorder; }
  void SetSimpleLayoutBorder(bool v) { Store(FSimpleLayoutBorder, v); }
  TCustomImageList* ImageList() const { return FImageList; }
  // Compares and stores the pointer itself, not the list's contents, so setting the same list
  // again does not call Changed.
  void SetImageList(TCustomImageList* v) { Store(FImageList, v); }
  TGDIPPictureContainer* PictureContainer() const { return FPictureContainer; }
  void SetPictureContainer(TGDIPPictureContainer* v) { Store(FPictureContainer, v); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v) { Store(FImageIndex, v); }
  int DisabledImageIndex() const { return FDisabledImageIndex; }
  void SetDisabledImageIndex(int v) { Store(FDisabledImageIndex, v); }
  const String& PictureName() const { return FPictureName; }
  void SetPictureName(const String& v) { Store(FPictureName, v); }
  const String& DisabledPictureName() const { return FDisabledPictureName; }
  void SetDisabledPictureName(const String& v) { Store(FDisabledPictureName, v); }
  int Rounding() const { return FRounding; }
  void SetRounding(int v) { Store(FRounding, v); }
  bool WordWrapping() const { return FWordWrapping; }
  void SetWordWrapping(bool v) { Store(FWordWrapping, v); }

  TNotifyEvent OnChange;
  TNotifyEvent OnFontChange;
  TFontStoredEvent OnIsFontStored;

 private:
  template <class T>
  void Store(T& field, T value) {
    // An equal value returns early: with FSpacing at 3, SetSpacing(3) does nothing, while
    // SetSpacing(4) stores 4 and calls Changed once. The field is written first, so Changed
    // already sees the new value. Field and value share one T, so a setter's parameter type has to
    // match its field.
    if (field == value) return;
    field = value;
    Changed();
  }
  // The result is an owning pointer, so the picture lives as long as the caller holds it.
  std::unique_ptr<TVadGDIPPicture> PictureFor(TVadGDIPPicture* picture, int imageIndex,
                                              const String& pictureName) const;
  // What PlaceCaption works out and DrawPicture then takes as input, so the caption has to be
  // placed before the picture is drawn.
  struct TCaptionPlace {
    TGPRectF Box;
    float OriginX, OriginY, TextWidth, TextHeight;
  };
  std::unique_ptr<TGPStringFormat> CaptionFormat() const;
  // Takes hs before vs, whereas DrawShadow and DrawFace take vs before hs; check the order when
  // passing them on.
  TCaptionPlace PlaceCaption(TGPGraphics* g, const String& caption, int x, int y, int width, int height, int hs, int vs,
                             bool down, bool verticalText, int textW, int textH, TGDIPButtonLayout layout, double pw,
                             double ph, bool hasPicture);
  // Returns the picture's left edge.
  int DrawPicture(TGPGraphics* g, TVadGDIPPicture& picture, const TCaptionPlace& place, int x, int y, int width,
                  int height, int hs, bool down, bool hasCaption, TGDIPButtonLayout layout, int pw, int ph);
  void DrawCaption(TGPGraphics* g, const String& caption, const TGPRectF& box, TColor textColor);
  void DrawShadow(TGPGraphics* g, int x, int y, int width, int height, int vs, int hs, TFillRoundingType roundingType);
  void DrawFace(TGPGraphics* g, int x, int y, int width, int height, int vs, int hs, TColor face, TColor bevelColor,
                bool bevel, TFillRoundingType roundingType);

  int FUpdateCount = 0;
  std::unique_ptr<TFont> FFont;
  TGDIPButtonLayout FLayout = blPictureLeft;
  int FSpacing = 3;
  int FShiftDown = 1;
  TAlignment FAlignment = taCenter;
  TColor FFocusColor = clBlack;
  TAlignment FPictureAlignment = taRightJustify;
  bool FSimpleLayout = false;
  // A plain pointer, like FImageList: the button does not own either object, and DoNotification
  // exists to let go of them in time.
  TGDIPPictureContainer* FPictureContainer = nullptr;
  TCustomImageList* FImageList = nullptr;
  String FPictureName;
  // Starts at -1, the usual VCL index for no image.
  int FImageIndex = -1;
  int FDisabledImageIndex = -1;
  String FDisabledPictureName;
  int FGlowPercentage = 100;
  int FRounding = 8;
  bool FPictureStretch = false;
  TPictureMode FPictureStretchMode = pmNormal;
  bool FWordWrapping = true;
  bool FSimpleLayoutBorder = false;
};

class TGDIPStatus : public TPersistent {
  KES_CLASS(TGDIPStatus, TPersistent)

 public:
  TGDIPStatus();
  ~TGDIPStatus() override;
  TGDIPStatus(const TGDIPStatus&) = delete;
  TGDIPStatus& operator=(const TGDIPStatus&) = delete;

  void Assign(const TPersistent& source) override;
  // Keeps the previous size for an empty caption.
  void CalculateSize(TGPGraphics* g, const String& caption);
  void Draw(TGPGraphics* g, int x, int y, int width, int height, bool autoSize, const String& caption);
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }

  TGDIPFill* Fill() const { return FFill.get(); }
  // Copies the settings into the badge's own fill; v must not be null.
  void SetFill(TGDIPFill* v) { FFill->Assign(*v); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(*v); }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int v);
  bool Glow() const { return FGlow; }
  void SetGlow(bool v);
  TNotifyEvent OnChange;

 private:
  void Changed();
  TGPRectF MeasureCaption(TGPGraphics* g, const String& caption) const;

  std::unique_ptr<TGDIPFill> FFill;
  std::unique_ptr<TFont> FFont;
  bool FAutoSize = true;
  int FSpacing = 0;
  bool FGlow = true;
  // Width and height are the cached result of the last measurement and start at 0. An empty
  // caption leaves them as they were.
  int FWidth = 0;
  int FHeight = 0;
};

// The colour resolved to RGB with `amount` added to each channel, clamped to 0..255.
TColor LightenColor(TColor color, int amount);
// HSV with `v` in 0..255; conversion errors are raised as EColorError.
void ColorToHSV(TColor color, double& h, double& s, double& v);
TColor HSVToColor(double h, double s, double v);
// This and the other path makers return a new path that the caller owns.
std::unique_ptr<TGPGraphicsPath> CreateGlossUpperPath(int l, int t, int r, int b, int radius, int depth);
std::unique_ptr<TGPGraphicsPath> CreateGlossLowerPath(int l, int t, int r, int b, int radius, int depth);
std::unique_ptr<TGPGraphicsPath> CreateBevelRingPath(const TGPRectF& rect, int radius, TFillRoundingType roundingType,
                                                     int inset);
