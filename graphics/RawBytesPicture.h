#pragma once
// TRawBytesPicture: what the pictures that keep an image file's own bytes
// share: the bytes with their emptiness and size, assigning, streaming and
// saving them, loading them from resources and "RES://" or "FILE://"
// addresses, and telling their format by their leading signature.
#include "platform/classes/Resources.h"
#include "platform/vcl/graphics/Graphics.h"

enum TPictureFormat : uint8_t { pfBMP, pfGIF, pfJPG, pfPNG, pfICO, pfTiff, pfMetaFile, pfNone };
KES_ENUM(TPictureFormat, u"pfBMP", u"pfGIF", u"pfJPG", u"pfPNG", u"pfICO", u"pfTiff", u"pfMetaFile", u"pfNone")

TPictureFormat DetectPictureFormat(const void* data, int64_t size);

class TRawBytesPicture : public TGraphic {
 public:
  // The bytes of another raw-bytes picture, or what a graphic (or a picture's
  // graphic) saves; nullptr clears the picture. Other sources change nothing.
  void Assign(const TPersistent& source) override { Assign(&source); }
  void Assign(const TPersistent* source);

  bool Empty() const override { return FIsEmpty; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetSize(int, int) override {}

  using TGraphic::LoadFromStream;
  // The whole stream becomes the picture's bytes.
  void LoadFromStream(TStream& stream) override;
  void LoadFromStream(TStream* stream);  // nullptr is ignored
  void SaveToStream(TStream& stream) const override;
  void SaveToStream(TStream* stream) const;  // nullptr is ignored
  // An RCDATA resource of the module; a missing name loads nothing.
  void LoadFromResourceName(HINSTANCE instance, const String& resName);
  void LoadFromResourceID(HINSTANCE instance, int resID);
  // "RES://name" loads a resource of this program, "FILE://path" a file;
  // other addresses load nothing.
  virtual void LoadFromURL(const String& url);
  virtual void LoadFromFile(const String& fileName) = 0;

  const TBytes& Bytes() const { return FDatastream.Bytes(); }
  // Measures the bytes through GDI+; false when there was nothing to open.
  bool GetImageSizes();
  TPictureFormat PictureFormat() const;

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  TNotifyEvent OnClear;

 protected:
  void ReadData(TStream& stream) override { TakeBytes(stream); }
  void WriteData(TStream& stream) const override { SaveToStream(stream); }
  // The whole stream, from its start, as the picture's bytes.
  void TakeBytes(TStream& stream);
  // The file's bytes as the picture's; false (and the picture empty) when it cannot be read.
  bool ReadFile(const String& fileName);
  void Cleared();

  TMemoryStream FDatastream;
  bool FIsEmpty = true;
  int32_t FWidth = 0;
  int32_t FHeight = 0;

 private:
  bool CopyBytesFrom(const TPersistent& source);
  bool FDoubleBuffered = false;
};
