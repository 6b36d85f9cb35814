// Images, bitmaps and image attributes.
#include "graphics/VadGDIP.h"

namespace {

// Each row pairs a GDI+ raw-format GUID with the enum value GetFormat returns for it. The id is a
// pointer to the library's constant, so a lookup must compare the GUIDs themselves, not the
// addresses.
struct TFormatEntry {
  const GUID* id;
  TGPImageFormat format;
};

// GetFormat walks this table from the top, and a format without a row here comes back as
// ifUndefined. Bitmaps built in memory report the MemoryBMP id rather than the BMP one, so both
// rows are needed.
const TFormatEntry kFormats[] = {
    {&ImageFormatMemoryBMP, ifMemoryBMP},
    {&ImageFormatBMP, ifBMP},
    {&ImageFormatEMF, ifEMF},
    {&ImageFormatWMF, ifWMF},
    {&ImageFormatJPEG, ifJPEG},
    {&ImageFormatPNG, ifPNG},
    {&ImageFormatGIF, ifGIF},
    {&ImageFormatTIFF, ifTIFF},
    {&ImageFormatEXIF, ifEXIF},
    {&ImageFormatIcon, ifIcon},
};

}  // namespace

// A nonzero flag picks the ICM loader, which applies the colour profile embedded in the image. A
// constructor can't return a status, so the outcome lands in lastResult. GDI+ keeps the file open
// until the image is disposed, so the same file can't be overwritten while this object lives.
TGPImage::TGPImage(const String& filename, BOOL useEmbeddedColorManagement) {
  lastResult = useEmbeddedColorManagement != 0 ? GdipLoadImageFromFileICM(filename.c_str(), &nativeImage)
                                               : GdipLoadImageFromFile(filename.c_str(), &nativeImage);
}

TGPImage::TGPImage(IStream* stream, BOOL useEmbeddedColorManagement) {
  lastResult = useEmbeddedColorManagement != 0 ? GdipLoadImageFromStreamICM(stream, &nativeImage)
                                               : GdipLoadImageFromStream(stream, &nativeImage);
}

// Adopts a handle that a flat call has already made, along with that call's status. The destructor
// disposes of the handle, so the caller must not.
TGPImage::TGPImage(GpImage* nativeImage_, Status status) : nativeImage(nativeImage_) { lastResult = status; }

TGPImage::~TGPImage() { GdipDisposeImage(nativeImage); }

// Failures stick: Ok does not overwrite an earlier error in lastResult, while the return value is
// this call's own status. After one failed and one good call, the good one returns Ok and
// lastResult still holds the failure.
Status TGPImage::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

// The zero start value is what a caller gets if the query fails; the reason is then in lastResult.
UINT TGPImage::GetWidth() {
  UINT width = 0;
  SetStatus(GdipGetImageWidth(nativeImage, &width));
  return width;
}

UINT TGPImage::GetHeight() {
  UINT height = 0;
  SetStatus(GdipGetImageHeight(nativeImage, &height));
  return height;
}

// A failed query and an unlisted GUID both give ifUndefined. This query bypasses SetStatus, so
// lastResult doesn't tell the two apart.
TGPImageFormat TGPImage::GetFormat() {
  GUID id{};
  if (GdipGetImageRawFormat(nativeImage, &id) != Ok) return ifUndefined;
  for (const TFormatEntry& entry : kFormats) {
    if (*entry.id == id) return entry.format;
  }
  return ifUndefined;
}

int TGPImage::GetPixelFormat() {
  PixelFormat format = PixelFormatUndefined;
  SetStatus(GdipGetImagePixelFormat(nativeImage, &format));
  return format;
}

// Bits 8 to 15 of a GDI+ pixel format hold the bits per pixel. PixelFormat24bppRGB is 0x21808:
// shifting right by 8 gives 0x218, and the mask leaves 0x18, which is 24. An undefined format is 0
// and gives depth 0.
int TGPImage::GetPixelDepth() { return (GetPixelFormat() >> 8) & 0xFF; }

bool TGPImage::HasPalette() { return (GetPixelFormat() & PixelFormatIndexed) != 0; }

// Tests the alpha flag, not the depth: PixelFormat32bppRGB is 32 bits deep yet gives false, while
// PixelFormat32bppARGB gives true.
bool TGPImage::HasAlphaChannel() { return (GetPixelFormat() & PixelFormatAlpha) != 0; }

// The caller owns the returned wrapper. One comes back even when the call fails, so a non-null
// result is no proof that a thumbnail exists.
TGPImage* TGPImage::GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, GetThumbnailImageAbort callback,
                                      void* callbackData) {
  GpImage* thumb = nullptr;
  SetStatus(GdipGetImageThumbnail(nativeImage, thumbWidth, thumbHeight, &thumb, callback, callbackData));
  return new TGPImage(thumb, lastResult);
}

// The encoder CLSID decides the format written; the extension in filename plays no part.
Status TGPImage::Save(const String& filename, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
  return SetStatus(GdipSaveImageToFile(nativeImage, filename.c_str(), &clsidEncoder, encoderParams));
}

Status TGPImage::Save(IStream* stream, const CLSID& clsidEncoder, const EncoderParameters* encoderParams) {
  return SetStatus(GdipSaveImageToStream(nativeImage, stream, &clsidEncoder, encoderParams));
}

// Appends a frame to the file or stream of an earlier Save on this object, which must have been
// started with multi-frame encoder parameters. The null test comes first because the next line
// reads newImage's handle.
Status TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams) {
  if (newImage == nullptr) return SetStatus(InvalidParameter);
  return SetStatus(GdipSaveAddImage(nativeImage, newImage->nativeImage, encoderParams));
}

// Works in place, so a quarter turn swaps the dimensions: an image of 200 by 100 then reports 100
// by 200.
Status TGPImage::RotateFlip(RotateFlipType rotateFlipType) {
  return SetStatus(GdipImageRotateFlip(nativeImage, rotateFlipType));
}

// The bitmap creators guarantee a handle that the pixel and HBITMAP calls below can work on,
// whereas the general image loaders may also produce a metafile.
TGPBitmap::TGPBitmap(IStream* stream, BOOL useEmbeddedColorManagement) {
  lastResult = useEmbeddedColorManagement != 0 ? GdipCreateBitmapFromStreamICM(stream, &nativeImage)
                                               : GdipCreateBitmapFromStream(stream, &nativeImage);
}

// With stride 0 and a null pixel pointer, GDI+ allocates the pixel memory itself and releases it
// with the bitmap.
TGPBitmap::TGPBitmap(int width, int height, int format) {
  lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &nativeImage);
}

TGPBitmap::TGPBitmap(GpBitmap* nativeBitmap) { nativeImage = nativeBitmap; }

// The caller owns the result, and a failed load still yields an object, with the error in its
// lastResult.
TGPBitmap* TGPBitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
  return new TGPBitmap(stream, useEmbeddedColorManagement);
}

// Coordinates count from 0, so the last valid x is the width minus 1; a position outside the
// bitmap gives a failed status.
Status TGPBitmap::GetPixel(int x, int y, ARGB& color) {
  return SetStatus(GdipBitmapGetPixel(nativeImage, x, y, &color));
}

Status TGPBitmap::SetPixel(int x, int y, ARGB color) { return SetStatus(GdipBitmapSetPixel(nativeImage, x, y, color)); }

// The HBITMAP belongs to the caller, who must release it with DeleteObject. Transparent areas are
// blended against colorBackground.
Status TGPBitmap::GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn) {
  return SetStatus(GdipCreateHBITMAPFromBitmap(nativeImage, &hbmReturn, colorBackground));
}

// Image attributes.

TGPImageAttributes::TGPImageAttributes() { lastResult = GdipCreateImageAttributes(&nativeImageAttr); }

TGPImageAttributes::TGPImageAttributes(GpImageAttributes* imageAttr, Status status) : nativeImageAttr(imageAttr) {
  lastResult = status;
}

TGPImageAttributes::~TGPImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }

// Keeps the latest failure until GetLastStatus clears it, so a run of setters can be checked once
// at the end.
Status TGPImageAttributes::SetStatus(Status status) {
  if (status != Ok) lastResult = status;
  return status;
}

TGPImageAttributes* TGPImageAttributes::Clone() {
  GpImageAttributes* copy = nullptr;
  SetStatus(GdipCloneImageAttributes(nativeImageAttr, &copy));
  return new TGPImageAttributes(copy, lastResult);
}

Status TGPImageAttributes::SetToIdentity(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesToIdentity(nativeImageAttr, type_));
}

Status TGPImageAttributes::Reset(ColorAdjustType type_) {
  return SetStatus(GdipResetImageAttributes(nativeImageAttr, type_));
}

// The literal 1 is the enable flag of the flat call. The setters below follow the same pattern: 1
// with real values switches an adjustment on for one category, and the matching Clear method
// passes 0 with filler values.
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix& colorMatrix, ColorMatrixFlags mode,
                                          ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, 1, &colorMatrix, nullptr, mode));
}

Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type_) {
  return SetStatus(
      GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, 0, nullptr, nullptr, ColorMatrixFlagsDefault));
}

// The gray matrix takes effect only when mode asks for separate treatment of grays; SetColorMatrix
// passes null in its place.
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
                                            ColorMatrixFlags mode, ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type_, 1, &colorMatrix, &grayMatrix, mode));
}

// Colour and gray matrices are set by one flat call, so disabling it once drops both.
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType type_) { return ClearColorMatrix(type_); }

// The threshold is a fraction of the component range, from 0 to 1: at 0.5 the cut lies near the
// middle of 0 to 255, and each component goes to one end or the other.
Status TGPImageAttributes::SetThreshold(float threshold, ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type_, 1, threshold));
}

Status TGPImageAttributes::ClearThreshold(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type_, 0, 0.0f));
}

Status TGPImageAttributes::SetGamma(float gamma, ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type_, 1, gamma));
}

Status TGPImageAttributes::ClearGamma(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type_, 0, 0.0f));
}

Status TGPImageAttributes::SetNoOp(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type_, 1));
}

Status TGPImageAttributes::ClearNoOp(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type_, 0));
}

// Colours whose components all lie between colorLow and colorHigh turn transparent, so each
// component of colorLow should be no greater than its partner in colorHigh.
Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type_, 1, colorLow, colorHigh));
}

Status TGPImageAttributes::ClearColorKey(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type_, 0, 0, 0));
}

Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type_, 1, channelFlags));
}

// ColorChannelFlagsC only fills the parameter; with the enable flag at 0 it selects nothing.
Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesOutputChannel(nativeImageAttr, type_, 0, ColorChannelFlagsC));
}

Status TGPImageAttributes::SetOutputChannelColorProfile(const String& colorProfileFilename, ColorAdjustType type_) {
  return SetStatus(
      GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type_, 1, colorProfileFilename.c_str()));
}

Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type_, 0, nullptr));
}

// The map must hold at least mapSize entries, each pairing an old colour with its replacement.
Status TGPImageAttributes::SetRemapTable(UINT mapSize, const ColorMap* map, ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type_, 1, mapSize, map));
}

Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type_) {
  return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type_, 0, 0, nullptr));
}

// Fixes the category to brushes, so remapping set for bitmaps, pens or text is left alone.
Status TGPImageAttributes::SetBrushRemapTable(UINT mapSize, const ColorMap* map) {
  return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
}

Status TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }

// Unlike the colour adjustments, wrapping has no category. The color argument matters for
// WrapModeClamp, where it fills the area outside the image.
Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, BOOL clamp) {
  return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, wrap, color, clamp));
}

// The palette is both input and output: the caller fills in its entries and count, and the
// adjusted colours replace them in place.
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType) {
  return SetStatus(GdipGetImageAttributesAdjustedPalette(nativeImageAttr, colorPalette, colorAdjustType));
}

// Reading the status also resets it to Ok, so a second call in a row returns Ok. Store the result
// if it is needed more than once.
Status TGPImageAttributes::GetLastStatus() {
  const Status status = lastResult;
  lastResult = Ok;
  return status;
}
