#pragma once
// TGDIPPicture: a picture graphic that keeps an image file's own bytes and
// hands them to GDI+ to measure and draw; the kind of the bytes is told by
// their leading signature.
#include "graphics/VadGDIP.h"
#include "platform/classes/Resources.h"
#include "platform/vcl/graphics/Graphics.h"

enum TPictureFormat : uint8_t { pfBMP, pfGIF, pfJPG, pfPNG, pfICO, pfTiff, pfMetaFile, pfNone };
KES_ENUM(TPictureFormat, u"pfBMP", u"pfGIF", u"pfJPG", u"pfPNG", u"pfICO", u"pfTiff", u"pfMetaFile", u"pfNone")

TPictureFormat DetectPictureFormat(const void* data, int64_t size);

class TGDIPPicture : public TGraphic {
  KES_CLASS(TGDIPPicture, TGraphic)

 public:
  TGDIPPicture();
  ~TGDIPPicture() override;

  void Assign(const TPersistent& Source) override;
  void Assign(const TPersistent* Source);  // nullptr clears the picture

  bool Empty() const override { return FIsEmpty; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetSize(int, int) override {}

  // Failures (a missing or unreadable file) leave the picture empty.
  void LoadFromFile(const String& FileName);
  void LoadFromStream(TStream& Stream) override;
  void LoadFromStream(TStream* Stream);  // nullptr is ignored
  void SaveToStream(TStream& Stream) const override;
  void SaveToStream(TStream* Stream) const;  // nullptr is ignored
  // An RCDATA resource of the module; a missing name loads nothing.
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, int ResID);
  // "RES://name" loads a resource of this program, "FILE://path" a file.
  void LoadFromURL(const String& URL);

  // Measures the bytes through GDI+; false when there was nothing to open.
  bool GetImageSizes();
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void DrawImage(TGPGraphics* Graphics, int X, int Y);
  void DrawImageRect(TGPGraphics* Graphics, int X, int Y, int W, int H);
  String GetFileName() const { return FFileName; }
  TPictureFormat PictureFormat() const;
  const TBytes& Bytes() const { return FDatastream.Bytes(); }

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
  void WriteData(TStream& stream) const override;

 private:
  void Cleared();
  void DrawThroughGDIP(TCanvas* ACanvas, const TRect& Rect, TGPImage* image);

  String FFileName;
  TMemoryStream FDatastream;
  bool FIsEmpty = true;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FDoubleBuffered = false;
  TColor FBackgroundColor = 0;
  bool FTransparentBitmap = true;
  int32_t FAngle = 0;
};

KES_PUBLISHED(TGDIPPicture) {
  b.Property(u"DoubleBuffered", &TGDIPPicture::DoubleBuffered, &TGDIPPicture::SetDoubleBuffered).Default(0);
  b.Property(u"BackgroundColor", &TGDIPPicture::BackgroundColor, &TGDIPPicture::SetBackgroundColor).NoDefault();
  b.Property(u"TransparentBitmap", &TGDIPPicture::TransparentBitmap, &TGDIPPicture::SetTransparentBitmap)
      .Default(1);
  b.Property(u"OnClear", &TGDIPPicture::OnClear, &TGDIPPicture::OnClear);
  b.Property(u"Angle", &TGDIPPicture::Angle, &TGDIPPicture::SetAngle).Default(0);
}
