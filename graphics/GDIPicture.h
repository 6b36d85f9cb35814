#pragma once
// TGDIPPicture: a picture graphic that keeps an image file's own bytes and
// hands them to GDI+ to measure and draw.
#include "graphics/RawBytesPicture.h"
#include "graphics/VadGDIP.h"

class TGDIPPicture : public TRawBytesPicture {
  KES_CLASS(TGDIPPicture, TRawBytesPicture)

 public:
  TGDIPPicture();
  ~TGDIPPicture() override;

  // Failures (a missing or unreadable file) leave the picture empty.
  void LoadFromFile(const String& fileName) override;

  void Draw(TCanvas* canvas, const TRect& rect) override;
  void DrawImage(TGPGraphics* graphics, int x, int y);
  void DrawImageRect(TGPGraphics* graphics, int x, int y, int w, int h);
  String GetFileName() const { return FFileName; }

  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor value) { FBackgroundColor = value; }
  bool TransparentBitmap() const { return FTransparentBitmap; }
  void SetTransparentBitmap(bool value) { FTransparentBitmap = value; }
  int32_t Angle() const { return FAngle; }
  void SetAngle(int32_t value) { FAngle = value; }

 private:
  void DrawThroughGDIP(TCanvas* canvas, const TRect& rect, TGPImage* image);

  String FFileName;
  TColor FBackgroundColor = 0;
  bool FTransparentBitmap = true;
  int32_t FAngle = 0;
};
