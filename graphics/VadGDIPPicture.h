#pragma once
// TVadGDIPPicture: the fill's and the picture store's picture graphic, which
// keeps an image file's own bytes, draws them on GDI+ graphics and can take
// its size from the header of the file it was loaded from.
#include "graphics/RawBytesPicture.h"
#include "graphics/VadGDIP.h"

KES_ENUM(TTransparentMode, u"tmAuto", u"tmFixed")

class TVadGDIPPicture : public TRawBytesPicture {
  KES_CLASS(TVadGDIPPicture, TRawBytesPicture)

 public:
  TVadGDIPPicture();
  ~TVadGDIPPicture() override;

  // Sizes come from the file's header; failures leave the picture empty.
  void LoadFromFile(const String& fileName) override;
  using TRawBytesPicture::LoadFromStream;
  void LoadFromStream(TStream& stream) override;  // an empty stream is ignored

  // Always false; the size comes from the named file's header (0 x 0 for an
  // extension without a reader).
  bool GetImageSizesFromFileName(const String& fileName);

  void Draw(TCanvas* canvas, const TRect& rect) override;
  void GDIPDraw(TGPGraphics* graphics, const TRect& rect);
  void GDIPDraw(TGPGraphics* graphics, const TGPRectF& rect);
  // Tile the image over the rectangle or the path.
  void FillRect(TGPGraphics* graphics, const TGPRectF& r);
  void FillPath(TGPGraphics* graphics, TGPGraphicsPath* path);

  TTransparentMode TransparentMode() const { return FBitmapTransparentMode; }
  void SetTransparentMode(TTransparentMode value) { FBitmapTransparentMode = value; }
  TColor TransparentColor() const { return FBitmapTransparentColor; }
  void SetTransparentColor(TColor value) { FBitmapTransparentColor = value; }
  const String& ID() const { return FID; }
  void SetID(const String& value) { FID = value; }
  int32_t PixelDepth() const { return FPixelDepth; }
  bool HasAlpha() const { return FHasAlpha; }
  bool HasPalette() const { return FHasPalette; }
  int32_t PixelFormat() const { return FPixelFormat; }

 protected:
  void ReadData(TStream& stream) override;  // an empty stream is ignored

 private:
  ARGB KeyColour(TStream& stream);
  void DrawKeyed(TGPGraphics* graphics, const TGPRectF& dest, TStream& stream, TGPImage* image);
  void FillWith(TGPGraphics* graphics, const TGPRectF* r, TGPGraphicsPath* path);

  TTransparentMode FBitmapTransparentMode = tmAuto;
  TColor FBitmapTransparentColor = 0xFFFFFF;
  String FID;
  int32_t FPixelDepth = 0;
  bool FHasAlpha = false;
  bool FHasPalette = false;
  int32_t FPixelFormat = 0;
};

// Header readers: the image size from a file's header, 0 x 0 when none is
// found. The file is opened read-only. Sizes are kept whole, beyond 65,535.
void GetJPEGSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height);
void GetPNGSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height);
void GetGIFSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height);
void GetBMPSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height);
void GetTIFFSizeFromFile(const String& fileName, uint32_t& width, uint32_t& height);
// Two bytes, high byte first; 0 past the end.
uint16_t ReadBigEndianWord(TStream& stream);
