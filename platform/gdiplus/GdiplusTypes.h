/*
 * Gives callers of the GDI+ flat interface and its implementation one shared vocabulary, with no
 * function declarations or drawing code. The enumerations have fixed underlying types and, hatch
 * styles aside, spelled-out numbers, so a value keeps its size and meaning when it is passed or
 * stored as a plain integer. Geometry, colour, codec and encoder structures are plain data that
 * both sides read and write directly. Graphics, pens, brushes, images and the like are only
 * forward declared, so code that sees no more than this header can hold pointers to them but
 * cannot look inside.
 */
#pragma once
// Types of the GDI+ flat interface: status codes, enumerations, geometry,
// colours, GUIDs and the opaque object handles.
#include <cstdint>

#include "platform/rtl/Guid.h"

// A forward declaration is enough because the stream is only aliased here; code that calls its
// methods needs the full class.
class TStream;

using ARGB = uint32_t;
using REAL = float;
using INT = int32_t;
using UINT = uint32_t;
using BOOL = int32_t;
using BYTE = uint8_t;
using WCHAR = char16_t;
using LANGID = uint16_t;
using PixelFormat = int32_t;
using GraphicsContainer = uint32_t;

// Device-context and bitmap handles shared with the GDI side.
struct HDC__;
using HDC = HDC__*;
// Each handle points to its own tag struct that is never defined here, so the compiler rejects an
// HBITMAP where an HDC is expected, which plain void pointers would let through.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

// The stream that images are loaded from and saved to.
using IStream = TStream;

using CLSID = GUID;

// Ok is zero and every failure is nonzero, so a result can be tested as a truth value, where true
// means failure.
enum Status : int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21,
};
using GpStatus = Status;

// Alternate is the even-odd rule and Winding the nonzero rule. They differ where figures overlap:
// an area enclosed twice in the same direction is a hole under Alternate and filled under Winding.
enum FillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };

enum Unit : int32_t {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

// The numbers are not a quality scale. None is 3, above HighQuality at 2, so code must compare
// with named values and not with less-than or greater-than.
enum SmoothingMode : int32_t {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5,
};

enum TextRenderingHint : int32_t {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

enum CompositingQuality : int32_t {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};

enum PixelOffsetMode : int32_t {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

// Not ordered by quality either: NearestNeighbor is 5 while HighQuality is 2.
enum InterpolationMode : int32_t {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

// Decides which side a new transform is multiplied on. With an existing scale by 2 and a new
// translation by 10, Prepend translates first and takes 1 to (1 + 10) * 2 = 22, while Append
// translates last and gives 1 * 2 + 10 = 12.
enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// Exclude and Complement are the same subtraction with the operands swapped. If the current region
// spans 0 to 10 and the new one 5 to 15, Exclude leaves 0 to 5 and Complement leaves 10 to 15.
enum CombineMode : int32_t {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};

enum DashStyle : int32_t {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5,
};

enum LineCap : int32_t {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
};

enum LineJoin : int32_t {
  LineJoinMiter = 0,
  LineJoinBevel = 1,
  LineJoinRound = 2,
  LineJoinMiterClipped = 3,
};

// Tells which group of fields in a GpBrush applies, since one struct serves for all these kinds.
enum BrushType : int32_t {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4,
};

// Values 0 to 4 match BrushType number for number, so the kind of a pen can be derived from the
// brush that fills it. Keep the two lists in step.
enum PenType : int32_t {
  PenTypeSolidColor = 0,
  PenTypeHatchFill = 1,
  PenTypeTextureFill = 2,
  PenTypePathGradient = 3,
  PenTypeLinearGradient = 4,
  PenTypeUnknown = -1,
};

// The tiling modes work as two bits, 1 for a flip in X and 2 for a flip in Y, so FlipXY is 3.
// Clamp lies outside that pattern.
enum WrapMode : int32_t {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};

enum LinearGradientMode : int32_t {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};

// Values follow from position, starting at 0, so inserting or moving an entry renumbers all those
// after it. Total comes out as 53 and Max as 52. LargeGrid is a second name for Cross, value 4, so
// a switch cannot have a case for both.
enum HatchStyle : int32_t {
  HatchStyleHorizontal,
  HatchStyleVertical,
  HatchStyleForwardDiagonal,
  HatchStyleBackwardDiagonal,
  HatchStyleCross,
  HatchStyleDiagonalCross,
  HatchStyle05Percent,
  HatchStyle10Percent,
  HatchStyle20Percent,
  HatchStyle25Percent,
  HatchStyle30Percent,
  HatchStyle40Percent,
  HatchStyle50Percent,
  HatchStyle60Percent,
  HatchStyle70Percent,
  HatchStyle75Percent,
  HatchStyle80Percent,
  HatchStyle90Percent,
  HatchStyleLightDownwardDiagonal,
  HatchStyleLightUpwardDiagonal,
  HatchStyleDarkDownwardDiagonal,
  HatchStyleDarkUpwardDiagonal,
  HatchStyleWideDownwardDiagonal,
  HatchStyleWideUpwardDiagonal,
  HatchStyleLightVertical,
  HatchStyleLightHorizontal,
  HatchStyleNarrowVertical,
  HatchStyleNarrowHorizontal,
  HatchStyleDarkVertical,
  HatchStyleDarkHorizontal,
  HatchStyleDashedDownwardDiagonal,
  HatchStyleDashedUpwardDiagonal,
  HatchStyleDashedHorizontal,
  HatchStyleDashedVertical,
  HatchStyleSmallConfetti,
  HatchStyleLargeConfetti,
  HatchStyleZigZag,
  HatchStyleWave,
  HatchStyleDiagonalBrick,
  HatchStyleHorizontalBrick,
  HatchStyleWeave,
  HatchStylePlaid,
  HatchStyleDivot,
  HatchStyleDottedGrid,
  HatchStyleDottedDiamond,
  HatchStyleShingle,
  HatchStyleTrellis,
  HatchStyleSphere,
  HatchStyleSmallGrid,
  HatchStyleSmallCheckerBoard,
  HatchStyleLargeCheckerBoard,
  HatchStyleOutlinedDiamond,
  HatchStyleSolidDiamond,
  HatchStyleTotal,
  HatchStyleLargeGrid = HatchStyleCross,
  HatchStyleMin = HatchStyleHorizontal,
  HatchStyleMax = HatchStyleTotal - 1,
};

// A bit set: BoldItalic is 1 | 2. Combinations such as bold underline, 1 | 4 = 5, have no name of
// their own, which is why GpFont keeps its style as an int.
enum FontStyle : int32_t {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

enum StringAlignment : int32_t {
  StringAlignmentNear = 0,
  StringAlignmentCenter = 1,
  StringAlignmentFar = 2,
};

enum StringTrimming : int32_t {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};

// Bits to be combined with OR. The result of the OR is an integer and not this enum, and
// GpStringFormat stores it as an int.
enum StringFormatFlags : int32_t {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};

enum HotkeyPrefix : int32_t {
  HotkeyPrefixNone = 0,
  HotkeyPrefixShow = 1,
  HotkeyPrefixHide = 2,
};

enum FlushIntention : int32_t { FlushIntentionFlush = 0, FlushIntentionSync = 1 };

// The low two bits count clockwise quarter turns and bit 4 adds a horizontal flip afterwards,
// giving eight distinct results. The remaining names are aliases: a vertical flip equals a half
// turn plus a horizontal flip, so RotateNoneFlipY is 6. A switch must list only one name for each
// value.
enum RotateFlipType : int32_t {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
  RotateNoneFlipY = Rotate180FlipX,
  Rotate90FlipY = Rotate270FlipX,
  Rotate180FlipY = RotateNoneFlipX,
  Rotate270FlipY = Rotate90FlipX,
  RotateNoneFlipXY = Rotate180FlipNone,
};

// Count is the number of categories before it, not a category itself. GpImageAttributes holds a
// single set of adjustments rather than one for each category.
enum ColorAdjustType : int32_t {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
  ColorAdjustTypeCount = 5,
};

enum ColorMatrixFlags : int32_t {
  ColorMatrixFlagsDefault = 0,
  ColorMatrixFlagsSkipGrays = 1,
  ColorMatrixFlagsAltGray = 2,
};

enum ColorChannelFlags : int32_t {
  ColorChannelFlagsC = 0,
  ColorChannelFlagsM = 1,
  ColorChannelFlagsY = 2,
  ColorChannelFlagsK = 3,
};

enum ImageType : int32_t { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// The type fixes the element size behind EncoderParameter::Value: 1 byte for Byte and ASCII, 2 for
// Short and 4 for Long, even where the C++ long is 8 bytes.
enum EncoderParameterValueType : int32_t {
  EncoderParameterValueTypeByte = 1,
  EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3,
  EncoderParameterValueTypeLong = 4,
};

// One byte for each path point, with the kind in the low three bits and flags above. Mask before
// comparing kinds: 0x83 is a Bezier point that also closes its figure, and 0x83 & 0x07 gives 3.
// Bezier points come in threes, two control points and an end point, following on from the
// previous point.
enum PathPointType : uint8_t {
  PathPointTypeStart = 0,
  PathPointTypeLine = 1,
  PathPointTypeBezier = 3,
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeDashMode = 0x10,
  PathPointTypePathMarker = 0x20,
  PathPointTypeCloseSubpath = 0x80,
};

enum GenericFontFamily : int32_t {
  GenericFontFamilySerif = 0,
  GenericFontFamilySansSerif = 1,
  GenericFontFamilyMonospace = 2,
};

// Pixel format codes: index in bits 0-7, bits per pixel in 8-15, flags above.
constexpr PixelFormat PixelFormatIndexed = 0x00010000;
constexpr PixelFormat PixelFormatGDI = 0x00020000;
constexpr PixelFormat PixelFormatAlpha = 0x00040000;
constexpr PixelFormat PixelFormatPAlpha = 0x00080000;
constexpr PixelFormat PixelFormatExtended = 0x00100000;
constexpr PixelFormat PixelFormatCanonical = 0x00200000;
constexpr PixelFormat PixelFormatUndefined = 0;
// Reads as index 1, 0x01 = 1 bit per pixel, and flags Indexed | GDI. Bits per pixel can be had
// from any code here as (format >> 8) & 0xFF.
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat16bppGrayScale = 0x00101004;
constexpr PixelFormat PixelFormat16bppRGB555 = 0x00021005;
constexpr PixelFormat PixelFormat16bppRGB565 = 0x00021006;
constexpr PixelFormat PixelFormat16bppARGB1555 = 0x00061007;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
// 0x0026200A splits into index 0x0A, 0x20 = 32 bits, and flags Canonical | Alpha | GDI.
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
// Premultiplied formats carry both PAlpha and Alpha, so a test for Alpha alone also matches them;
// check PAlpha to tell the two apart.
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
constexpr PixelFormat PixelFormat64bppARGB = 0x0034400D;
constexpr PixelFormat PixelFormat64bppPARGB = 0x001C400E;

struct PointF {
  REAL X;
  REAL Y;
};
struct Point {
  INT X;
  INT Y;
};
struct RectF {
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};
// Stores a size, not a right and bottom edge as the Win32 RECT does: {10, 20, 30, 40} ends at x =
// 40 and y = 60.
struct Rect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
};
using GpPointF = PointF;
// Elaborated: the class library's Point() and Rect() builders may be declared first.
using GpPoint = struct Point;
using GpRectF = RectF;
using GpRect = struct Rect;

struct ColorMatrix {
  REAL m[5][5];
};

struct ColorMap {
  ARGB oldColor;
  ARGB newColor;
};

// A header for a variable-length block: Entries continues past its declared single element up to
// Count. A palette of 256 colours needs 8 + 256 * 4 = 1032 bytes, so sizeof and plain struct
// copies cover only the first entry.
struct ColorPalette {
  UINT Flags;
  UINT Count;
  ARGB Entries[1];
};

// The strings and signature bytes are pointed to, not held, so a copy of the struct shares them
// and is valid only as long as they are. SigPattern and SigMask each cover SigCount signatures of
// SigSize bytes.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  uint32_t Flags;
  uint32_t Version;
  uint32_t SigCount;
  uint32_t SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

// NumberOfValues counts elements, not bytes, and Type, an EncoderParameterValueType, gives their
// size. Value is untyped, so a wrong Type makes the reader misinterpret the memory.
struct EncoderParameter {
  GUID Guid;
  uint32_t NumberOfValues;
  uint32_t Type;
  void* Value;
};

// Variable length like ColorPalette: more than one parameter needs room allocated for Count - 1
// further elements after the struct.
struct EncoderParameters {
  uint32_t Count;
  EncoderParameter Parameter[1];
};

struct GdiplusStartupInput {
  uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = 0;
  BOOL SuppressExternalCodecs = 0;
};

using NotificationHookProc = Status (*)(uintptr_t* token);
using NotificationUnhookProc = void (*)(uintptr_t token);

// Matters when startup suppresses the background thread: the caller then has to run the hook
// itself, keep the token it yields and pass that token to the unhook function.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

using DrawImageAbort = BOOL (*)(void* data);
using GetThumbnailImageAbort = DrawImageAbort;

// Opaque object handles.
struct GpGraphics;
// All the brush names below alias one type, so the compiler does not stop a solid brush being
// passed where a gradient is expected; only the type field inside tells them apart.
struct GpPen;
struct GpBrush;
using GpSolidFill = GpBrush;
using GpHatch = GpBrush;
using GpTexture = GpBrush;
using GpLineGradient = GpBrush;
using GpPathGradient = GpBrush;
struct GpPath;
struct GpRegion;
struct GpMatrix;
struct GpFontFamily;
struct GpFont;
struct GpFontCollection;
struct GpStringFormat;
struct GpImage;
using GpBitmap = GpImage;
struct GpImageAttributes;

// Raw image formats.
inline constexpr GUID ImageFormatUndefined = {
    0xb96b3ca9, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// The format identifiers differ only in their first field, so a comparison must include it. This
// one is the default for a new GpImage.
inline constexpr GUID ImageFormatMemoryBMP = {
    0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatEMF = {0xb96b3cac, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatWMF = {0xb96b3cad, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatTIFF = {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatEXIF = {0xb96b3cb2, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatIcon = {0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// Goes in EncoderParameter::Guid to mark the value as a compression quality, given as one Long
// from 0 to 100.
inline constexpr GUID EncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
