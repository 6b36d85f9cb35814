#pragma once
// Push buttons with a picture beside or above the caption.
#include <memory>

#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
KES_ENUM(TButtonLayout, u"blGlyphLeft", u"blGlyphRight", u"blGlyphTop", u"blGlyphBottom")

enum TBitBtnKind : uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
KES_ENUM(TBitBtnKind, u"bkCustom", u"bkOK", u"bkCancel", u"bkHelp", u"bkYes", u"bkNo", u"bkClose", u"bkAbort",
         u"bkRetry", u"bkIgnore", u"bkAll")

// A button whose Glyph is drawn with the caption; Kind gives the usual
// captions and modal results. The glyph's bottom-left pixel colour is
// transparent, and with NumGlyphs 2 the second half is the disabled look.
class TBitBtn : public TButton {
  KES_CLASS(TBitBtn, TButton)

 public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* value) { FGlyph->Assign(*value); }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout value);
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind value);

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  TBitBtnKind FKind = bkCustom;
};
