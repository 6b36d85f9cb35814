/*
 * Ties two captions and a fill to one label that shows them. The label owns all three, and each
 * reports its edits back to it, so setting a property on a part is enough to refit and repaint.
 * Setters store a value and report only if it differs from the old one. Parts are handed out as
 * plain pointers, and setting a part copies into the existing object, so such a pointer stays good
 * for the label's life.
 */
#pragma once
// A windowless label drawn with GDI+: an optional fill behind a caption whose
// text is painted with a solid, gradient, hatch or picture brush, optionally
// with a shadow caption at an offset.
#include <memory>

#include "graphics/GDIPFill.h"
#include "graphics/VadGDIP.h"
#include "graphics/VadGDIPPicture.h"
#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/Controls.h"

// The order carries meaning: the row is the value divided by 3 and the column is the remainder, so
// plBottomLeft, 6, is row 2, column 0. The nine fixed places must stay first and in this order,
// with plCustom after them.
enum TVadSmoothLabelLocation : uint8_t {
  plTopLeft,
  plTopCenter,
  plTopRight,
  plCenterLeft,
  plCenterCenter,
  plCenterRight,
  plBottomLeft,
  plBottomCenter,
  plBottomRight,
  plCustom
};
// Names follow the order of the enumerators, so a change to one list must be made in the other.
KES_ENUM(TVadSmoothLabelLocation, u"plTopLeft", u"plTopCenter", u"plTopRight", u"plCenterLeft", u"plCenterCenter",
         u"plCenterRight", u"plBottomLeft", u"plBottomCenter", u"plBottomRight", u"plCustom")
enum TTextRenderingHint : uint8_t { tAntiAlias, tClearType };
KES_ENUM(TTextRenderingHint, u"tAntiAlias", u"tClearType")

constexpr TColor kSmoothLabelColorStart = 16769183;
// A TColor keeps red in its lowest byte: 7687936 is 0x754F00, or red 0, green 79, blue 117, a dark
// blue.
constexpr TColor kSmoothLabelColorEnd = 7687936;

// Needed ahead of its definition because a caption points back to the label that owns it.
class TVadSmoothLabel;

class TVadSmoothLabelCaption : public TPersistent {
  KES_CLASS(TVadSmoothLabelCaption, TPersistent)

 public:
  // Only stores the pointer, as the label is still being constructed when it creates its captions.
  // A null owner is allowed; changes then reach just the caption's own OnChange.
  explicit TVadSmoothLabelCaption(TVadSmoothLabel* owner);
  ~TVadSmoothLabelCaption() override;
  // Everything but the font; then the label hears of it.
  void Assign(const TPersistent& source) override;

  TVadGradientType GradientType() const { return FGradientType; }
  void SetGradientType(TVadGradientType value) { Store(FGradientType, value); }
  TVadSmoothLabelLocation Location() const { return FLocation; }
  void SetLocation(TVadSmoothLabelLocation value) { Store(FLocation, value); }
  TVadGDIPPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TVadGDIPPicture* value) { FPicture->Assign(value); }
  TColor ColorEnd() const { return FColorEnd; }
  void SetColorEnd(TColor value) { Store(FColorEnd, value); }
  ::HatchStyle HatchStyle() const { return FHatchStyle; }
  void SetHatchStyle(::HatchStyle value) { Store(FHatchStyle, value); }
  TFont* Font() const { return FFont.get(); }
  // Copies into the caption's own font, whose change handler reports the edit. The value must not
  // be null.
  void SetFont(TFont* value) { FFont->Assign(*value); }
  Byte OpacityStart() const { return FOpacityStart; }
  void SetOpacityStart(Byte value) { Store(FOpacityStart, value); }
  const String& Text() const { return FText; }
  // Not a plain Store, because the main caption may also have to pass its text to the shadow.
  void SetText(const String& value);
  int Top() const { return FTop; }
  // Top and Left count only where the location is plCustom, and then those of the main caption
  // serve for the shadow as well.
  void SetTop(int value) { Store(FTop, value); }
  int Left() const { return FLeft; }
  void SetLeft(int value) { Store(FLeft, value); }
  Byte OpacityEnd() const { return FOpacityEnd; }
  void SetOpacityEnd(Byte value) { Store(FOpacityEnd, value); }
  TColor ColorStart() const { return FColorStart; }
  void SetColorStart(TColor value) { Store(FColorStart, value); }

  TNotifyEvent OnChange;

 private:
  template <class T>
  void Store(T& field, T value) {
    // An equal value ends here, which spares a repaint and stops a handler that sets the same
    // value again from looping.
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed();

  TVadSmoothLabel* FOwner;
  TVadGradientType FGradientType = gtVertical;
  TVadSmoothLabelLocation FLocation = plCenterCenter;
  std::unique_ptr<TVadGDIPPicture> FPicture;
  // May also hold 0x1FFFFFFF for no end colour, in which case the start colour and its opacity are
  // used throughout.
  TColor FColorEnd = kSmoothLabelColorEnd;
  ::HatchStyle FHatchStyle = HatchStyleHorizontal;
  std::unique_ptr<TFont> FFont;
  Byte FOpacityStart = 255;
  String FText;
  int FTop = 0;
  int FLeft = 0;
  Byte FOpacityEnd = 255;
  TColor FColorStart = kSmoothLabelColorStart;
};

class TVadSmoothLabel : public TGraphicControl, public IVadStyle {
  KES_CLASS(TVadSmoothLabel, TGraphicControl)

 public:
  explicit TVadSmoothLabel(TComponent* owner);
  ~TVadSmoothLabel() override;

  void Assign(const TPersistent& source) override;
  // Called by the parts and by Store. It may run user code that frees the label, so a caller that
  // continues afterwards must guard itself.
  void Changed();
  void UpdateSize();
  // Takes any canvas, which lets SaveToImage draw into a bitmap with the same code that paints the
  // screen.
  void DrawLabel(TCanvas* canvas);
  // The label stretched to `imageWidth` x `imageHeight`, saved in the given format.
  void SaveToImage(const String& filename, int imageWidth, int imageHeight, TImageType imageType,
                   int imageQualityPercentage);
  String GetThemeID() const { return ClassName(); }
  void LoadFromTheme(const String&) {}
  void SaveToTheme(const String&) {}
  // Leaves the label as it is: its colours come from its own captions and fill, not from a shared
  // style.
  void SetComponentStyle(TVadStyle) override {}

  TVadSmoothLabelCaption* Caption() const { return FCaption.get(); }
  void SetCaption(TVadSmoothLabelCaption* value) { FCaption->Assign(*value); }
  TVadSmoothLabelCaption* CaptionShadow() const { return FCaptionShadow.get(); }
  void SetCaptionShadow(TVadSmoothLabelCaption* value) { FCaptionShadow->Assign(*value); }
  bool CaptionShadowVisible() const { return FCaptionShadowVisible; }
  void SetCaptionShadowVisible(bool value) { Store(FCaptionShadowVisible, value); }
  int CaptionShadowOffsetLeft() const { return FCaptionShadowOffsetLeft; }
  void SetCaptionShadowOffsetLeft(int value) { Store(FCaptionShadowOffsetLeft, value); }
  int CaptionShadowOffsetTop() const { return FCaptionShadowOffsetTop; }
  void SetCaptionShadowOffsetTop(int value) { Store(FCaptionShadowOffsetTop, value); }
  bool AutoShadowCaption() const { return FAutoShadowCaption; }
  // Switching this on copies nothing by itself; the shadow follows from the next change of the
  // main caption's text.
  void SetAutoShadowCaption(bool value) { Store(FAutoShadowCaption, value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TGDIPFill* Fill() const { return FFill.get(); }
  void SetFill(TGDIPFill* value) { FFill->Assign(*value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { Store(FTransparent, value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value) { Store(FWordWrap, value); }
  TTextRenderingHint TextRendering() const { return FTextRendering; }
  void SetTextRendering(TTextRenderingHint value) { Store(FTextRendering, value); }
  String Version() const;
  // Accepts a value and drops it, so a version stored with a form cannot replace the one built
  // into the code.
  void SetVersion(const String&) {}

  TNotifyEvent OnChange;

 protected:
  void Loaded() override;
  void Resize() override;
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void DrawCaption(const TVadSmoothLabelCaption& c, TGPGraphics& g, const TGPRectF& r, int offsetX, int offsetY);

  // The captions come before the fill and the flags and so are built first; their constructor must
  // not call into the label.
  std::unique_ptr<TVadSmoothLabelCaption> FCaption;
  std::unique_ptr<TVadSmoothLabelCaption> FCaptionShadow;
  bool FCaptionShadowVisible = false;
  // Added to the shadow's position in pixels; a negative offset moves it left, or up for the one
  // below.
  int FCaptionShadowOffsetLeft = 1;
  int FCaptionShadowOffsetTop = 1;
  bool FAutoShadowCaption = true;
  bool FAutoSize = false;
  std::unique_ptr<TGDIPFill> FFill;
  // While true the fill is not drawn, so a new label shows only its text until this is switched
  // off.
  bool FTransparent = true;
  bool FWordWrap = false;
  TTextRenderingHint FTextRendering = tAntiAlias;
  // True while UpdateSize sets the bounds. That call leads to Resize, which would otherwise start
  // another fit from inside the first.
  bool FUpdatingSize = false;
};

void RegisterSmoothLabelClasses();
