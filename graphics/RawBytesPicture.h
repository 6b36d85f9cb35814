#pragma once
// TRawBytesPicture: what the pictures that keep an image file's own bytes
// share: the bytes with their emptiness and size, saving them, and loading
// them from resources and "RES://" or "FILE://" addresses.
#include "platform/classes/Resources.h"
#include "platform/vcl/graphics/Graphics.h"

class TRawBytesPicture : public TGraphic {
 public:
  bool Empty() const override { return FIsEmpty; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetSize(int, int) override {}

  using TGraphic::LoadFromStream;
  void LoadFromStream(TStream* Stream);  // nullptr is ignored
  void SaveToStream(TStream& Stream) const override;
  void SaveToStream(TStream* Stream) const;  // nullptr is ignored
  // An RCDATA resource of the module; a missing name loads nothing.
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, int ResID);
  // "RES://name" loads a resource of this program, "FILE://path" a file;
  // other addresses load nothing.
  virtual void LoadFromURL(const String& URL);
  virtual void LoadFromFile(const String& FileName) = 0;

  const TBytes& Bytes() const { return FDatastream.Bytes(); }

 protected:
  void WriteData(TStream& stream) const override { SaveToStream(stream); }

  TMemoryStream FDatastream;
  bool FIsEmpty = true;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};
