/*
 * Declares C++ classes for the matrices, brushes, pens, fonts, text formats, paths, regions,
 * images and drawing surfaces of GDI+, along with helpers for colours, DPI, encoders and gradient
 * fills. Brushes and pens carry colour, paths and regions carry shape, and TGPGraphics brings them
 * together with images and text on a device context or an image. Drawing and changing calls report
 * a Status instead of throwing, so a caller that ignores it does not notice a failed call. GDI+
 * must be running while native objects exist, which the start and shutdown routines and the common
 * base class look after.
 */
#pragma once
// The object layer over the GDI+ flat interface: one wrapper per GDI+ object
// kind, each owning its native handle and remembering its last failure.
#include <array>
#include <cstddef>

#include "platform/gdi/GdiTypes.h"
#include "platform/classes/TypInfo.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/rtl/RtlTypes.h"

using TGPPointF = GpPointF;
using TGPPoint = GpPoint;
using TGPRectF = GpRectF;
using TGPRect = GpRect;
using PGPPointF = const TGPPointF*;
using PGPPoint = const TGPPoint*;
using PARGB = ARGB*;
using PGPColor = const ARGB*;
using PSingle = const float*;
using PByte = const BYTE*;
using TMatrixArray = std::array<float, 6>;
using Unit_ = Unit;

// Chooses the encoder in FindImageEncoderCLSID; TGPImageFormat below is the separate, wider list
// that GetFormat reports for an image.
enum TImageType : uint8_t { itPNG, itBMP, itJPEG, itTIFF, itGIF };
enum TAntiAlias : uint8_t { aaNone, aaClearType, aaAntiAlias };
KES_ENUM(TAntiAlias, u"aaNone", u"aaClearType", u"aaAntiAlias")
enum TGPImageFormat : uint8_t {
  ifUndefined,
  // GDI+ gives this format to bitmaps built in memory, which have no file format of their own.
  ifMemoryBMP,
  ifBMP,
  ifEMF,
  ifWMF,
  ifJPEG,
  ifPNG,
  ifGIF,
  ifTIFF,
  ifEXIF,
  ifIcon
};
// TAreaFillParams carries one of these to FillGradientArea. gtSolid has the value 0 and is the
// default there.
enum TVadGradientType : uint8_t {
  gtSolid,
  gtRadial,
  gtVertical,
  gtHorizontal,
  gtForwardDiagonal,
  gtBackwardDiagonal,
  gtAngle,
  gtHatch,
  gtPath,
  gtTexture,
  gtNone
};

// Starts GDI+ (version 1, background thread suppressed) once. The unit starts
// it when the program starts and shuts it down at exit; the wrappers start it
// again on first use after an early ShutdownGdiplusLayer.
void StartGdiplusLayer();
// GDI+ requires its objects to be deleted before it is shut down, so wrappers must not outlive
// this call.
void ShutdownGdiplusLayer();

// Every wrapper's memory comes from GDI+'s allocator. A failed allocation
// starts GDI+ again and retries once; a second failure throws std::bad_alloc.
// A wrapper made on the stack starts GDI+ too when it has not started yet.
class TGdiplusBase {
 public:
  // Inherited by the wrappers, so a single new of any of them comes here. Array new does not use
  // it and goes to the global allocator.
  static void* operator new(std::size_t size);
  // Memory must go back to the allocator that operator new took it from, so the two have to be
  // changed together.
  static void operator delete(void* ptr);
  // Virtual, so deleting through a base pointer still runs the derived destructor.
  virtual ~TGdiplusBase() = default;

 protected:
  TGdiplusBase();
  // A copied wrapper would hold the same native handle, and both would release it.
  TGdiplusBase(const TGdiplusBase&) = delete;
  TGdiplusBase& operator=(const TGdiplusBase&) = delete;
};

// A 3 by 2 affine transform. Points are row vectors: x' = m11*x + m21*y + dx and y' = m12*x +
// m22*y + dy.
class TGPMatrix : public TGdiplusBase {
 public:
  TGPMatrix();
  // For example, (2, 0, 0, 3, 10, 20) takes the point (1, 1) to (12, 23).
  TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
  // The three points receive the rectangle's upper-left, upper-right and lower-left corners; the
  // fourth follows from them. Passing a lone point would make GDI+ read past it.
  TGPMatrix(const TGPRectF& rect, const TGPPointF& dstplg);  // dstplg: first of three points
  TGPMatrix(const TGPRect& rect, const TGPPoint& dstplg);
  TGPMatrix(GpMatrix* nativeMatrix, Status status);
  ~TGPMatrix() override;

  // A GDI+ clone is independent: changing one matrix afterwards leaves the other as it was.
  TGPMatrix* Clone();
  // The six floats come in the order m11, m12, m21, m22, dx, dy.
  Status GetElements(TMatrixArray& m);
  Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
  float OffsetX();
  float OffsetY();
  Status Reset();
  // Prepend applies the new operation before the existing ones, append after them. With a scale of
  // 2 in place, translating by 10 sends x = 0 to 20 when prepended and to 10 when appended.
  Status Multiply(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
  Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrderPrepend);
  Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrderPrepend);
  // Angles are in degrees and turn clockwise while the y axis points down.
  Status Rotate(float angle, MatrixOrder order = MatrixOrderPrepend);
  Status RotateAt(float angle, const TGPPointF& center, MatrixOrder order = MatrixOrderPrepend);
  Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrderPrepend);
  // A matrix whose determinant is zero has no inverse and the call fails; IsInvertible tells
  // beforehand.
  Status Invert();
  // The results overwrite the points passed in, so pts must be writable for count elements.
  Status TransformPoints(TGPPointF* pts, int count = 1);
  Status TransformPoints(TGPPoint* pts, int count = 1);
  // Vectors ignore the translation: with dx = 10 the vector (1, 0) stays (1, 0), while the point
  // (1, 0) becomes (11, 0).
  Status TransformVectors(TGPPointF* pts, int count = 1);
  Status TransformVectors(TGPPoint* pts, int count = 1);
  BOOL IsInvertible();
  BOOL IsIdentity();
  Status GetLastStatus();

  // Open to the other wrappers for flat calls, but owned here; whoever reads it must not delete
  // it.
  GpMatrix* nativeMatrix = nullptr;

 protected:
  Status SetStatus(Status status);
  Status lastResult = Ok;
};

class TGPBrush : public TGdiplusBase {
 public:
  TGPBrush();  // empty, status NotImplemented
  TGPBrush(GpBrush* nativeBrush, Status status);
  ~TGPBrush() override;

  // One field serves the different brush kinds, because GDI+'s specific brush types derive from
  // GpBrush and a single delete call frees any of them.
  GpBrush* nativeBrush = nullptr;
  Status lastResult = Ok;

 protected:
  Status SetStatus(Status status);
};

class TGPSolidBrush : public TGPBrush {
 public:
  TGPSolidBrush() : TGPBrush(nullptr, Ok) {}  // empty, status Ok
  // An ARGB value holds alpha in the top byte, then red, green and blue: 0x80FF0000 is a
  // half-transparent red.
  explicit TGPSolidBrush(ARGB color);
};

class TGPHatchBrush : public TGPBrush {
 public:
  TGPHatchBrush() : TGPBrush(nullptr, Ok) {}  // empty, status Ok
  // The pattern's lines take foreColor and the space between them backColor, which is opaque black
  // unless given.
  TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = 0xFF000000);
  HatchStyle GetHatchStyle();
  Status GetForegroundColor(ARGB& color);
  Status GetBackgroundColor(ARGB& color);
};

// Named ahead of their definitions because the texture brush takes pointers to both.
class TGPImage;
class TGPImageAttributes;

class TGPTextureBrush : public TGPBrush {
 public:
  TGPTextureBrush() : TGPBrush(nullptr, Ok) {}  // empty, status Ok
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode = WrapModeTile);
  // In spite of its name, GDI+ uses dstRect to select the part of the image that becomes the tile.
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth, float dstHeight);
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect);
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth, int dstHeight);
  TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect, TGPImageAttributes* imageAttributes);
  TGPTextureBrush(TGPImage* image, const TGPRect& dstRect, TGPImageAttributes* imageAttributes);
  // These transforms move, scale or turn the pattern, not the shape that is filled with it.
  Status ResetTransform();
  Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(float angle, MatrixOrder order = MatrixOrderPrepend);
  Status SetWrapMode(WrapMode wrapMode);
  WrapMode GetWrapMode();
  TGPImage* GetImage();
};

class TGPLinearGradientBrush : public TGPBrush {
 public:
  TGPLinearGradientBrush() : TGPBrush(nullptr, Ok) {}  // empty, status Ok
  // The colour runs from color1 at point1 to color2 at point2 and the pattern repeats beyond them,
  // so a shape larger than that span shows it more than once.
  TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1, ARGB color2);
  TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1, ARGB color2);
  // The rectangle sets where the gradient starts and ends; GDI+ refuses one of zero width or
  // height.
  TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
  TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
  // The angle is in degrees, clockwise from the x axis. With isAngleScalable set, it is adjusted
  // to the rectangle's proportions.
  TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle, BOOL isAngleScalable = 0);
  TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, float angle, BOOL isAngleScalable = 0);
  Status SetGammaCorrection(BOOL useGammaCorrection);
  // Both arrays hold count elements, and the positions must start at 0 and end at 1. Three colours
  // evenly spread take 0, 0.5 and 1.
  Status SetInterpolationColors(PGPColor presetColors, PSingle blendPositions, int count);
};

class TGPGraphicsPath;

class TGPPathGradientBrush : public TGPBrush {
 public:
  // Colours run from the path's outline to a centre point. Outside the path this brush paints
  // nothing unless a wrap mode repeats it.
  explicit TGPPathGradientBrush(TGPGraphicsPath* path);
  Status SetCenterColor(ARGB color);
  Status GetCenterColor(ARGB& color);
  Status SetCenterPoint(const TGPPointF& point);
  Status SetCenterPoint(const TGPPoint& point);
  Status GetCenterPoint(TGPPointF& point);
  Status GetCenterPoint(TGPPoint& point);
  int GetPointCount();
  // count is both input and output: the number of colours offered, then the number used. It may
  // not exceed GetPointCount; points without a colour of their own take the last one.
  Status SetSurroundColors(const ARGB* colors, int& count);
  Status GetSurroundColors(ARGB* colors, int& count);
  Status SetWrapMode(WrapMode wrapMode);
  Status SetGammaCorrection(BOOL useGammaCorrection);
  Status SetInterpolationColors(PGPColor presetColors, PSingle blendPositions, int count);
};

class TGPPen : public TGdiplusBase {
 public:
  // The width is in world units, so a scaling transform on the graphics also widens the line.
  TGPPen(ARGB color, float width = 1.0f);
  TGPPen(TGPBrush* brush, float width = 1.0f);
  TGPPen(GpPen* nativePen, Status status);
  ~TGPPen() override;

  Status SetDashStyle(DashStyle dashStyle);
  DashStyle GetDashStyle();
  Status SetEndCap(int endCap);
  // The pen then paints its lines with the brush's fill instead of a single colour.
  Status SetBrush(TGPBrush* brush);
  int GetPenType();
  TGPBrush* GetBrush();  // a new wrapper, owned by the caller; none for an unknown fill

  GpPen* nativePen = nullptr;
  Status lastResult = Ok;

 private:
  Status SetStatus(Status status);
};

class TGPFontCollection : public TGdiplusBase {
 public:
  TGPFontCollection() = default;
  GpFontCollection* nativeFontCollection = nullptr;
  Status lastResult = Ok;
};

class TGPFontFamily : public TGdiplusBase {
 public:
  // In the flat interface a null collection means the fonts installed on the system.
  explicit TGPFontFamily(const String& name, TGPFontCollection* fontCollection = nullptr);
  TGPFontFamily(GpFontFamily* nativeOrig, Status status);
  ~TGPFontFamily() override;

  // Cached for the whole run; callers never free them.
  static TGPFontFamily* GenericSansSerif();
  static TGPFontFamily* GenericSerif();
  static TGPFontFamily* GenericMonospace();

  GpFontFamily* nativeFamily = nullptr;
  Status lastResult = Ok;
};

class TGPFont : public TGdiplusBase {
 public:
  // emSize is measured in unit_. With the default of points, 12 gives 16 pixels at 96 dpi.
  TGPFont(TGPFontFamily* family, float emSize, int style = FontStyleRegular, Unit_ unit_ = UnitPoint);
  // style: bold 1, italic 2, underline 4, strike-out 8. A family GDI+ refuses
  // falls back to the generic sans-serif family.
  TGPFont(const String& familyName, float emSize, int style = FontStyleRegular, Unit_ unit_ = UnitPoint,
          TGPFontCollection* fontCollection = nullptr);
  TGPFont(GpFont* font, Status status);
  ~TGPFont() override;

  GpFont* nativeFont = nullptr;
  Status lastResult = Ok;
};

class TGPStringFormat : public TGdiplusBase {
 public:
  explicit TGPStringFormat(int formatFlags = 0, LANGID language = 0);
  explicit TGPStringFormat(TGPStringFormat* format);  // a copy
  TGPStringFormat(GpStringFormat* clonedStringFormat, Status status);
  ~TGPStringFormat() override;

  // For horizontal text this places lines sideways, while SetLineAlignment places the whole block
  // vertically. Near means left in left-to-right text and right in right-to-left text.
  Status SetAlignment(StringAlignment align);
  StringAlignment GetAlignment();
  Status SetLineAlignment(StringAlignment align);
  StringAlignment GetLineAlignment();
  // Decides how text that does not fit the layout rectangle is cut, for instance at a character,
  // at a word or with an ellipsis.
  Status SetTrimming(StringTrimming trimming);
  StringTrimming GetTrimming();
  Status SetFormatFlags(int format);
  int GetFormatFlags();
  // Governs whether an ampersand is drawn as it stands, underlines the next character or is just
  // dropped.
  Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix);
  HotkeyPrefix GetHotkeyPrefix();

  GpStringFormat* nativeFormat = nullptr;
  // Named lastError here, where the other wrappers that keep a status call it lastResult.
  Status lastError = Ok;

 private:
  Status SetStatus(Status status);
};

class TGPGraphicsPath : public TGdiplusBase {
 public:
  // The alternate rule fills points enclosed an odd number of times, so a circle inside another in
  // one path leaves a hole.
  explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
  // points and types are parallel arrays, each with count elements.
  TGPGraphicsPath(PGPPointF points, PByte types, int count, FillMode fillMode = FillModeAlternate);
  explicit TGPGraphicsPath(GpPath* nativePath);
  ~TGPGraphicsPath() override;

  // Within an open figure GDI+ joins the new segment to the last point with a straight line, so
  // the order of the Add calls shapes the outline.
  Status AddLine(float x1, float y1, float x2, float y2);
  Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
  Status AddLines(PGPPoint points, int count);
  Status AddRectangle(const TGPRectF& rect);
  Status AddRectangle(const TGPRect& rect);
  // The rectangle bounds the whole ellipse. Angles are in degrees, clockwise from the x axis, and
  // the sweep is relative to the start: 270 with a sweep of 90 gives the top-right quarter, as for
  // a rounded corner.
  Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
  Status AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
  // Unlike an arc, a pie includes the two radii and is a closed figure.
  Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
  Status AddPie(const TGPRectF& rect, float startAngle, float sweepAngle);
  Status AddEllipse(float x, float y, float width, float height);
  Status AddEllipse(const TGPRectF& rect);
  Status AddPolygon(PGPPointF points, int count);
  Status AddPolygon(PGPPoint points, int count);
  // The spline passes through the points given. A tension of 0 makes straight segments, and larger
  // values bend it more.
  Status AddCurve(PGPPointF points, int count);
  Status AddCurve(PGPPoint points, int count);
  Status AddCurve(PGPPoint points, int count, float tension);
  // The curve runs from the first point to the fourth; the second and third only pull it and
  // generally do not lie on it.
  Status AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3, const TGPPointF& pt4);
  Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3, const TGPPoint& pt4);
  // Adds the glyph outlines as figures. The size is in the path's own units, not in points as for
  // TGPFont by default.
  Status AddString(const String& string_, int length, TGPFontFamily* family, int style, float emSize,
                   const TGPRectF& layoutRect, TGPStringFormat* format);
  Status AddString(const String& string_, int length, TGPFontFamily* family, int style, float emSize,
                   const TGPPointF& origin, TGPStringFormat* format);
  // Joins the figure's last point to its first; the next segment starts a new figure.
  Status CloseFigure();
  Status Reset();
  int GetPointCount();
  // Arrays must have room for count elements, so ask GetPointCount first. GetPathTypes gives the
  // matching type for each index.
  Status GetPathPoints(TGPPointF* points, int count);
  Status GetPathTypes(BYTE* types, int count);
  // The matrix gives the bounds as if the path were transformed, and the pen enlarges them for its
  // line width; the path itself is not altered.
  Status GetBounds(TGPRectF& bounds, TGPMatrix* matrix = nullptr, TGPPen* pen = nullptr);

  GpPath* nativePath = nullptr;
  Status lastResult = Ok;

 private:
  Status SetStatus(Status status);
};

class TGPRegion : public TGdiplusBase {
 public:
  explicit TGPRegion(const TGPRectF& rect);
  explicit TGPRegion(TGPGraphicsPath* path);
  ~TGPRegion() override;

  // Both operations change this region and leave the argument as it was.
  Status Exclude(TGPGraphicsPath* path);
  Status Union(TGPRegion* region);

  GpRegion* nativeRegion = nullptr;
  Status lastResult = Ok;

 private:
  Status SetStatus(Status status);
};

class TGPImage : public TGdiplusBase {
 public:
  // GDI+ keeps the file locked for as long as the image exists.
  TGPImage(const String& filename, BOOL useEmbeddedColorManagement = 0);
  // GDI+ may go back to the stream for pixel data later, so the stream must stay valid for the
  // image's lifetime.
  TGPImage(IStream* stream, BOOL useEmbeddedColorManagement = 0);
  TGPImage(GpImage* nativeImage, Status status);
  ~TGPImage() override;

  UINT GetWidth();
  UINT GetHeight();
  TGPImageFormat GetFormat();
  // Bits 8 to 15 of a GDI+ pixel format hold the bits per pixel: PixelFormat32bppARGB is
  // 0x0026200A, whose 0x20 means 32.
  int GetPixelFormat();
  int GetPixelDepth();
  bool HasPalette();
  bool HasAlphaChannel();
  TGPImage* GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, GetThumbnailImageAbort callback = nullptr,
                              void* callbackData = nullptr);
  // The class id comes from FindImageEncoderCLSID. GDI+ refuses to save over the file the image
  // was loaded from.
  Status Save(const String& filename, const CLSID& clsidEncoder, const EncoderParameters* encoderParams = nullptr);
  Status Save(IStream* stream, const CLSID& clsidEncoder, const EncoderParameters* encoderParams = nullptr);
  // Appends a further frame to a multi-frame file. It needs an earlier Save whose parameters asked
  // for multiple frames.
  Status SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams);
  // Changes this image in place; a quarter turn swaps width and height, so read them again
  // afterwards.
  Status RotateFlip(RotateFlipType rotateFlipType);

  GpImage* nativeImage = nullptr;
  Status lastResult = Ok;

 protected:
  // Lets a derived class start with no native image and fill the handle itself.
  TGPImage() = default;
  Status SetStatus(Status status);
};

class TGPBitmap : public TGPImage {
 public:
  TGPBitmap(IStream* stream, BOOL useEmbeddedColorManagement = 0);
  // The default format keeps 8 bits each for alpha, red, green and blue.
  TGPBitmap(int width, int height, int format = PixelFormat32bppARGB);
  explicit TGPBitmap(GpBitmap* nativeBitmap);
  static TGPBitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = 0);

  Status GetPixel(int x, int y, ARGB& color);
  Status SetPixel(int x, int y, ARGB color);
  // colorBackground shows through where the bitmap is transparent. The returned handle is a new
  // GDI object that the receiver must free with DeleteObject.
  Status GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn);
};

// Holds colour adjustments to apply while an image is drawn; the image itself is not changed.
// Settings under ColorAdjustTypeDefault apply to the categories that have none of their own.
class TGPImageAttributes : public TGdiplusBase {
 public:
  TGPImageAttributes();
  TGPImageAttributes(GpImageAttributes* imageAttr, Status status);
  ~TGPImageAttributes() override;

  TGPImageAttributes* Clone();
  Status SetToIdentity(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status Reset(ColorAdjustType type_ = ColorAdjustTypeDefault);
  // The 5 by 5 matrix multiplies the row (red, green, blue, alpha, 1). An identity matrix with 0.5
  // in the alpha diagonal cell halves the opacity.
  Status SetColorMatrix(const ColorMatrix& colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                        ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
                          ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearColorMatrices(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status SetThreshold(float threshold, ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearThreshold(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status SetGamma(float gamma, ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearGamma(ColorAdjustType type_ = ColorAdjustTypeDefault);
  // Switches the adjustments of a category off without discarding them; ClearNoOp brings them
  // back.
  Status SetNoOp(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearNoOp(ColorAdjustType type_ = ColorAdjustTypeDefault);
  // A pixel becomes transparent when each of its components lies between those of colorLow and
  // colorHigh.
  Status SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearOutputChannel(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status SetOutputChannelColorProfile(const String& colorProfileFilename,
                                      ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearOutputChannelColorProfile(ColorAdjustType type_ = ColorAdjustTypeDefault);
  // map must hold mapSize pairs of an old colour and the new one that replaces it.
  Status SetRemapTable(UINT mapSize, const ColorMap* map, ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status ClearRemapTable(ColorAdjustType type_ = ColorAdjustTypeDefault);
  Status SetBrushRemapTable(UINT mapSize, const ColorMap* map);
  Status ClearBrushRemapTable();
  // Decides what is sampled beyond the image's edges, which shows at the borders of a scaled
  // image. color matters when the mode is clamp.
  Status SetWrapMode(WrapMode wrap, ARGB color = 0xFF000000, BOOL clamp = 0);
  Status GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType);
  Status GetLastStatus();

  GpImageAttributes* nativeImageAttr = nullptr;

 private:
  Status SetStatus(Status status);
  // Private, so callers read it through GetLastStatus.
  Status lastResult = Ok;
};

// What the text routines take from the class library's font object.
struct TGPFontSpec {
  String Name;
  float Size;     // points
  int Style;      // bold 1, italic 2, underline 4, strike-out 8
  int32_t Color;  // the class library's colour value
};

// What the text routines need of any font object with Name(), Size(), Style() as a set and Color().
template <class TFontObject>
TGPFontSpec FontSpecOf(const TFontObject& font) {
  // The values fill TGPFontSpec in its field order, so reordering the fields breaks this. The
  // style set's bits serve directly as the style number: bold with italic is 1 + 2 = 3.
  return {font.Name(), static_cast<float>(font.Size()), static_cast<int>(font.Style().Bits()), font.Color()};
}

// Text-drawing flag of DrawText: measure only.
constexpr uint32_t DT_CALCRECT_FLAG = 0x400;
// The class library's "no colour".
constexpr int32_t clNoneColor = 0x1FFFFFFF;

class TGPGraphics : public TGdiplusBase {
 public:
  // The device context must stay valid for as long as this object draws on it.
  explicit TGPGraphics(HDC hdc);
  explicit TGPGraphics(TGPImage* image);  // an absent image leaves no native object, status Ok
  ~TGPGraphics() override;
  static TGPGraphics* FromImage(TGPImage* image);

  // The default only starts the pending drawing; the Sync intention also waits until it is done.
  void Flush(FlushIntention intention = FlushIntentionFlush);
  Status Clear(ARGB color);
  // Until ReleaseHDC returns the handle, GDI+ answers other calls on this object with ObjectBusy,
  // so keep the pair close together.
  HDC GetHDC();
  void ReleaseHDC(HDC hdc);
  Status SetSmoothingMode(int smoothingMode);
  int GetSmoothingMode();
  Status SetTextRenderingHint(TextRenderingHint newMode);
  TextRenderingHint GetTextRenderingHint();
  Status SetCompositingQuality(int compositingQuality);
  int GetCompositingQuality();
  // Replaces the world transform, while the calls after ResetTransform combine with the current
  // one in the given order.
  Status SetTransform(TGPMatrix* matrix);
  Status ResetTransform();
  Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
  Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(float angle, MatrixOrder order = MatrixOrderPrepend);
  // With the default mode the new shape replaces the clip; another mode such as intersect combines
  // the two.
  Status SetClip(TGPRegion* region, CombineMode combineMode = CombineModeReplace);
  Status SetClip(TGPGraphicsPath* path, CombineMode combineMode = CombineModeReplace);
  Status ExcludeClip(const TGPRectF& rect);
  Status ExcludeClip(TGPRegion* region);
  Status ResetClip();
  Status GetLastStatus();

  Status DrawLine(TGPPen* pen, float x1, float y1, float x2, float y2);
  Status DrawRectangle(TGPPen* pen, float x, float y, float width, float height);
  Status DrawRectangle(TGPPen* pen, const TGPRectF& rect);
  Status DrawEllipse(TGPPen* pen, float x, float y, float width, float height);
  Status DrawEllipse(TGPPen* pen, const TGPRectF& rect);
  Status DrawEllipse(TGPPen* pen, int x, int y, int width, int height);
  Status DrawEllipse(TGPPen* pen, const TGPRect& rect);
  Status DrawArc(TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
  Status DrawArc(TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
  Status DrawBezier(TGPPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  Status DrawBezier(TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                    const TGPPointF& pt4);
  // Consecutive curves share an end point, so count must be 4, 7, 10 and so on.
  Status DrawBeziers(TGPPen* pen, PGPPointF points, int count);
  Status DrawPath(TGPPen* pen, TGPGraphicsPath* path);
  Status FillRectangle(TGPBrush* brush, float x, float y, float width, float height);
  Status FillRectangle(TGPBrush* brush, const TGPRectF& rect);
  Status FillEllipse(TGPBrush* brush, float x, float y, float width, float height);
  Status FillEllipse(TGPBrush* brush, const TGPRectF& rect);
  Status FillEllipse(TGPBrush* brush, int x, int y, int width, int height);
  Status FillEllipse(TGPBrush* brush, const TGPRect& rect);
  Status FillPolygon(TGPBrush* brush, PGPPointF points, int count, FillMode fillMode = FillModeAlternate);
  Status FillPolygon(TGPBrush* brush, PGPPoint points, int count, FillMode fillMode = FillModeAlternate);
  Status FillPath(TGPBrush* brush, TGPGraphicsPath* path);
  // GDI+ sizes an unscaled draw by the image's resolution: at 192 dpi it appears at half its pixel
  // size on a 96 dpi surface.
  Status DrawImage(TGPImage* image, int x, int y);
  Status DrawImage(TGPImage* image, float x, float y, float width, float height);
  Status DrawImage(TGPImage* image, const TGPRectF& rect);
  // The source part, measured in srcUnit, is scaled to fill destRect.
  Status DrawImage(TGPImage* image, const TGPRectF& destRect, float srcx, float srcy, float srcwidth, float srcheight,
                   Unit_ srcUnit, TGPImageAttributes* imageAttributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr);
  Status DrawImageRect(TGPImage* image, int x, int y, int w, int h);
  Status DrawImageRect(TGPImage* image, const TGPRectF& rect);

  // The length argument is accepted and not used: the string's own length counts.
  Status DrawString(const String& string_, int length, TGPFont* font, const TGPRectF& layoutRect,
                    TGPStringFormat* stringFormat, TGPBrush* brush);
  // With only an origin there is no width to wrap at; the format's alignment is taken relative to
  // that point.
  Status DrawString(const String& string_, int length, TGPFont* font, const TGPPointF& origin,
                    TGPStringFormat* stringFormat, TGPBrush* brush);
  Status DrawString(const String& string_, int length, TGPFont* font, const TGPPointF& origin, TGPBrush* brush);
  // boundingBox receives the space the text needs inside layoutRect. The two counters are optional
  // and may be null.
  Status MeasureString(const String& string_, int length, TGPFont* font, const TGPRectF& layoutRect,
                       TGPStringFormat* stringFormat, TGPRectF& boundingBox, int* codepointsFitted = nullptr,
                       int* linesFilled = nullptr);
  Status MeasureString(const String& string_, int length, TGPFont* font, const TGPPointF& origin,
                       TGPStringFormat* stringFormat, TGPRectF& boundingBox);
  Status MeasureString(const String& string_, int length, TGPFont* font, const TGPRectF& layoutRect,
                       TGPRectF& boundingBox);

  // A font of the given family ("Arial" when the family is missing), in points.
  static TGPFont* MakeFont(const TGPFontSpec& font);
  int TextWidth(const String& string_, const TGPFontSpec& font);
  int TextHeight(const String& string_, const TGPFontSpec& font);
  // Draws one line at the rectangle's top left, or with DT_CALCRECT_FLAG only
  // measures; measuring (also for a background colour) sets rect's right and
  // bottom. Returns the rectangle's height.
  int DrawText(const String& string_, int len, RECT& rect, const TGPFontSpec& font, uint32_t style, int32_t bkColor);

  // Accepts other font objects by converting them first. A TGPFontSpec argument matches the plain
  // overload exactly, so the inner call goes there and does not recurse.
  template <class TFontObject>
  static TGPFont* MakeFont(const TFontObject& font) {
    return MakeFont(FontSpecOf(font));
  }
  template <class TFontObject>
  int TextWidth(const String& string_, const TFontObject& font) {
    return TextWidth(string_, FontSpecOf(font));
  }
  template <class TFontObject>
  int TextHeight(const String& string_, const TFontObject& font) {
    return TextHeight(string_, FontSpecOf(font));
  }
  // rect is handed on by reference, so a measured size reaches the caller through this overload
  // too.
  template <class TFontObject>
  int DrawText(const String& string_, int len, RECT& rect, const TFontObject& font, uint32_t style, int32_t bkColor) {
    return DrawText(string_, len, rect, FontSpecOf(font), style, bkColor);
  }

  GpGraphics* nativeGraphics = nullptr;

 private:
  Status SetStatus(Status status);
  Status lastResult = Ok;
};

// Unit routines.
ARGB BuildARGB(Byte a, Byte r, Byte g, Byte b);
// The same as full alpha: 0x12, 0x34, 0x56 gives 0xFF123456.
ARGB BuildOpaqueARGB(Byte r, Byte g, Byte b);
// color is the class library's colour value (TColor): 0x00BBGGRR, or
// 0xFF0000nn for system colour nn, resolved through the system colour table.
ARGB ColorToARGB(Byte alpha, int32_t color);
// Red and blue change places between the two layouts: the class library's red, 0x000000FF, becomes
// 0xFFFF0000.
ARGB ColorToOpaqueARGB(int32_t color);
Byte ARGBRed(ARGB color);
Byte ARGBGreen(ARGB color);
Byte ARGBBlue(ARGB color);
TGPPoint BuildPoint(int x, int y);
TGPPointF BuildPointF(float x, float y);
// The last two values are a size, not a corner: from (10, 10) to (30, 50) is width 20 and height
// 40.
TGPRectF BuildRectF(float x, float y, float width, float height);
// A caller's text length as the flat interface may take it: at most the
// string's own length (-1, up to the terminating zero, stays).
int ClampTextLength(const String& text, int length);

// The device's horizontal pixels per inch over 96 (the screen's when DC is
// null); 1.0 when flag is false. The result is kept as the last DPI factor.
float CalcDPIScale(bool flag, HDC dc);
// Gives the factor kept by the latest CalcDPIScale call, for example 1.5 after a device of 144
// pixels per inch.
float LastDPIScale();

void SetScenicRibbonFlag(bool value);
bool GetScenicRibbonFlag();
void SetWin8Flag(bool value);
bool GetWin8Flag();
void SetWin10Flag(bool value);
void SetGlassFlag(bool value);
bool GetGlassFlag();

// The class id of the first installed encoder of the type's MIME type, or the
// all-zero GUID when none is installed.
void FindImageEncoderCLSID(TImageType imageType, CLSID& CLSID_);

// One quality parameter (0..100) whose value lives inside the record itself.
struct TQualityEncoderParams {
  // Must be spelled out, because declaring the copy constructor, even as deleted, removes the
  // implicit default one.
  TQualityEncoderParams() = default;
  TQualityEncoderParams(const TQualityEncoderParams&) = delete;  // Params points into the record
  TQualityEncoderParams& operator=(const TQualityEncoderParams&) = delete;
  // Its value pointer refers to Quality below, so the record must stay alive until the Save that
  // uses it returns.
  EncoderParameters Params{};
  uint32_t Quality = 0;
};
// Fills the caller's record in place, since the record cannot be copied.
void BuildQualityEncoderParams(int quality, TQualityEncoderParams& params);

// A forward declaration is enough here, as the fill parameters hold just a pointer to it.
class TVadGDIPPicture;

// One area of a fill painter: the shape is Path when FillPath is set, else R;
// R always gives the gradient geometry.
struct TAreaFillParams {
  // Null by default, so the caller has to supply the surface before filling.
  TGPGraphics* Graphics = nullptr;
  TGPGraphicsPath* Path = nullptr;
  bool FillPath = false;
  TGPRectF R{};
  TVadGradientType GradientType = gtSolid;
  int32_t ColorFrom = 0;
  int32_t ColorTo = 0;
  // Alpha values from 0, transparent, to 255, opaque, kept apart from the colours because a
  // class-library colour has no alpha.
  Byte OpacityFrom = 255;
  Byte OpacityTo = 255;
  ::HatchStyle HatchStyle = HatchStyleHorizontal;
  int32_t Angle = 0;
  TVadGDIPPicture* Picture = nullptr;
  // clNoneColor means no outline, so the width and style below matter only once a colour is set.
  int32_t BorderColor = clNoneColor;
  int32_t BorderWidth = 1;
  DashStyle BorderStyle = DashStyleSolid;
  bool Mirror = false;
};

// Fills the shape by the gradient type, then outlines it unless the border
// colour is not set. The graphics' smoothing mode is left as it is.
void FillGradientArea(const TAreaFillParams& p);
