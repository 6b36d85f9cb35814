/*
 * Keeps the description of a font, pen or brush in plain fields over a base class that caches one
 * GDI handle. A setter stores the new value and usually calls Changed, which forgets the handle,
 * tells the listener and then deletes the old object. The next call of Handle builds a new one
 * from the fields, so a handle is only borrowed and must be fetched again after a change. Font
 * colour and resolution are the exceptions, since neither is part of the platform font.
 */
#pragma once
// The drawing tools of a canvas: TFont, TPen and TBrush. Each owns the
// platform object it describes, made on first use of Handle and remade after
// a change; every change raises OnChange.
#include <functional>
#include <memory>

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/IntegerIdents.h"

using TNotifyEvent = std::function<void(TPersistent* sender)>;

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// The names are matched to the members by position, so both lists must keep the same order and
// length.
KES_ENUM(TFontStyle, u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut")
using TFontStyles = Set<TFontStyle, uint8_t>;
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
KES_ENUM(TFontPitch, u"fpDefault", u"fpVariable", u"fpFixed")
enum TFontQuality : uint8_t {
  // The order of these members is also the index into the quality table used when the font is
  // created; a new member needs an entry there.
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqClearType,
  fqClearTypeNatural
};
KES_ENUM(TFontQuality, u"fqDefault", u"fqDraft", u"fqProof", u"fqNonAntialiased", u"fqAntialiased", u"fqClearType",
         u"fqClearTypeNatural")
using TFontCharset = uint8_t;

// The value picks the platform style from a table by position, so members cannot be moved or added
// without changing that table.
enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};
KES_ENUM(TPenStyle, u"psSolid", u"psDash", u"psDot", u"psDashDot", u"psDashDotDot", u"psClear", u"psInsideFrame",
         u"psUserStyle", u"psAlternate")
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
KES_ENUM(TPenMode, u"pmBlack", u"pmWhite", u"pmNop", u"pmNot", u"pmCopy", u"pmNotCopy", u"pmMergePenNot",
         u"pmMaskPenNot", u"pmMergeNotPen", u"pmMaskNotPen", u"pmMerge", u"pmNotMerge", u"pmMask", u"pmNotMask",
         u"pmXor", u"pmNotXor")
enum TBrushStyle : uint8_t {
  // The first two styles have no hatch pattern and are handled apart; those from bsHorizontal on
  // are looked up by position.
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
KES_ENUM(TBrushStyle, u"bsSolid", u"bsClear", u"bsHorizontal", u"bsVertical", u"bsFDiagonal", u"bsBDiagonal",
         u"bsCross", u"bsDiagCross")

class TBitmap;

// Base of the three tools; it owns at most one platform object at a time, and derived classes
// supply only the way to create it.
class TGraphicsObject : public TPersistent {
  KES_CLASS(TGraphicsObject, TPersistent)

 public:
  TGraphicsObject() = default;
  // Copying is ruled out because two objects would then delete the same handle; Assign copies the
  // description instead.
  TGraphicsObject(const TGraphicsObject&) = delete;
  TGraphicsObject& operator=(const TGraphicsObject&) = delete;
  ~TGraphicsObject() override;
  // Called when the new values are already in place. Assign does not copy the handler.
  TNotifyEvent OnChange;

 protected:
  // Frees the platform object (remade on the next Handle) and raises OnChange.
  void Changed();
  // The created object becomes this one's property and is deleted on the next change or on
  // destruction.
  HGDIOBJ ObjectHandle(const std::function<HGDIOBJ()>& create) const;

 private:
  // Mutable so that the const Handle methods can create the object on demand; null means not made
  // yet.
  mutable HGDIOBJ FHandle = nullptr;
};

// Height is the stored measure, and Size is worked out from it through PixelsPerInch.
class TFont : public TGraphicsObject {
  KES_CLASS(TFont, TGraphicsObject)

 public:
  TFont();
  void Assign(const TPersistent& source) override;

  HFONT Handle() const;
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // Height in pixels: negative is the character height, positive the cell.
  int Height() const { return FHeight; }
  void SetHeight(int value);
  // Size in points at PixelsPerInch.
  int Size() const;
  // A positive size stores a negative height, meaning character height: 12 points at 96 per inch
  // gives -16.
  void SetSize(int value);
  const String& Name() const { return FName; }
  void SetName(const String& value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality value);
  // Tenths of a degree, counter-clockwise.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  // Zero and negative values are ignored, since Size and Assign divide by this number. The height
  // stays, so the size in points shifts: -16 is 12 points at 96 per inch but 8 at 144. No event is
  // raised.
  void SetPixelsPerInch(int value) { FPixelsPerInch = value > 0 ? value : FPixelsPerInch; }

 private:
  // The body is in the .cpp file, so this template can be used only there.
  template <class T>
  void Store(T& field, T value);

  TColor FColor = clWindowText;
  // About 8 points at 96 pixels per inch: 11 * 72 / 96 = 8.25.
  int FHeight = -11;
  String FName = u"Tahoma";
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  TFontQuality FQuality = fqDefault;
  int FOrientation = 0;
  // Has no initialiser here; the constructor sets it from the screen.
  int FPixelsPerInch;
};

class TPen : public TGraphicsObject {
  KES_CLASS(TPen, TGraphicsObject)

 public:
  TPen() = default;
  void Assign(const TPersistent& source) override;

  HPEN Handle() const;
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TPenMode Mode() const { return FMode; }
  // The mode is no part of the pen made by Handle, so whoever draws with the pen must apply it
  // separately.
  void SetMode(TPenMode value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  int Width() const { return FWidth; }
  // Negative values are ignored.
  void SetWidth(int value);

 private:
  template <class T>
  void Store(T& field, T value);

  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
};

// Paints with its bitmap when it has a non-empty one, and otherwise with style and colour.
class TBrush : public TGraphicsObject {
  KES_CLASS(TBrush, TGraphicsObject)

 public:
  TBrush() = default;
  // Declared here and defined in the .cpp file, because TBitmap is only forward-declared at this
  // point.
  ~TBrush() override;
  void Assign(const TPersistent& source) override;

  HBRUSH Handle() const;
  TColor Color() const { return FColor; }
  // A colour on a clear brush makes it solid, as the class library does.
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A pattern brush; the brush keeps a copy of the bitmap. nullptr removes it.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  // After removal the brush falls back on its style and colour, which were kept meanwhile.
  void SetBitmap(TBitmap* value);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  // Null when no pattern is set.
  std::unique_ptr<TBitmap> FBitmap;
};
