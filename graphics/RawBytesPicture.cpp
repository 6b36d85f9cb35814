// TRawBytesPicture: saving and loading the kept bytes.
#include "graphics/RawBytesPicture.h"

#include "graphics/PictureBytes.h"

void TRawBytesPicture::LoadFromStream(TStream* Stream) {
  if (Stream != nullptr) LoadFromStream(*Stream);
}

void TRawBytesPicture::SaveToStream(TStream& Stream) const {
  const TBytes& bytes = FDatastream.Bytes();
  if (!bytes.empty()) Stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TRawBytesPicture::SaveToStream(TStream* Stream) const {
  if (Stream != nullptr) SaveToStream(*Stream);
}

void TRawBytesPicture::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  if (FindResource(Instance, ResName, RT_RCDATA) == nullptr) return;
  TResourceStream stream(Instance, ResName, RT_RCDATA);
  LoadFromStream(stream);
}

void TRawBytesPicture::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  TResourceStream stream(Instance, ResID, RT_RCDATA);
  LoadFromStream(stream);
}

void TRawBytesPicture::LoadFromURL(const String& URL) {
  String rest;
  const TPictureURLKind kind = PictureURLKind(URL, rest);
  if (rest.empty()) return;
  if (kind == ukResource) LoadFromResourceName(HInstance(), rest);
  if (kind == ukFile) LoadFromFile(rest);
}
