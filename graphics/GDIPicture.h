#pragma once
// TGDIPPicture: a picture graphic that keeps an image file's own bytes and
// hands them to GDI+ to measure and draw; the kind of the bytes is told by
// their leading signature.
#include "graphics/RawBytesPicture.h"
#include "graphics/VadGDIP.h"

enum TPictureFormat : uint8_t { pfBMP, pfGIF, pfJPG, pfPNG, pfICO, pfTiff, pfMetaFile, pfNone };
KES_ENUM(TPictureFormat, u"pfBMP", u"pfGIF", u"pfJPG", u"pfPNG", u"pfICO", u"pfTiff", u"pfMetaFile", u"pfNone")

TPictureFormat DetectPictureFormat(const void* data, int64_t size);

class TGDIPPicture : public TRawBytesPicture {
  KES_CLASS(TGDIPPicture, TRawBytesPicture)

 public:
  TGDIPPicture();
  ~TGDIPPicture() override;

  void Assign(const TPersistent& Source) override;
  void Assign(const TPersistent* Source);  // nullptr clears the picture

  // Failures (a missing or unreadable file) leave the picture empty.
  void LoadFromFile(const String& FileName) override;
  using TRawBytesPicture::LoadFromStream;
  void LoadFromStream(TStream& Stream) override;

  // Measures the bytes through GDI+; false when there was nothing to open.
  bool GetImageSizes();
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void DrawImage(TGPGraphics* Graphics, int X, int Y);
  void DrawImageRect(TGPGraphics* Graphics, int X, int Y, int W, int H);
  String GetFileName() const { return FFileName; }
  TPictureFormat PictureFormat() const;

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor value) { FBackgroundColor = value; }
  bool TransparentBitmap() const { return FTransparentBitmap; }
  void SetTransparentBitmap(bool value) { FTransparentBitmap = value; }
  int32_t Angle() const { return FAngle; }
  void SetAngle(int32_t value) { FAngle = value; }
  TNotifyEvent OnClear;

 protected:
  void ReadData(TStream& stream) override;

 private:
  void Cleared();
  void DrawThroughGDIP(TCanvas* ACanvas, const TRect& Rect, TGPImage* image);

  String FFileName;
  bool FDoubleBuffered = false;
  TColor FBackgroundColor = 0;
  bool FTransparentBitmap = true;
  int32_t FAngle = 0;
};
