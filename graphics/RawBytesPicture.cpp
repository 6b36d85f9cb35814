// TRawBytesPicture: assigning, saving and loading the kept bytes, and the
// signature test of picture bytes.
#include "graphics/RawBytesPicture.h"

#include <cstring>

#include "graphics/PictureBytes.h"
#include "platform/rtl/Fire.h"

namespace {

// Does no bounds check; DetectPictureFormat ensures the length before calling it.
uint16_t Word16At(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t Long32At(const uint8_t* bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

TPictureFormat DetectPictureFormat(const void* data, int64_t size) {
  // The furthest test below reads bytes 40 to 43, so 44 bytes are the least that can be examined.
  if (data == nullptr || size < 44) return pfNone;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint16_t first = Word16At(bytes, 0);
  const uint16_t second = Word16At(bytes, 2);
  // Words are read low byte first. "II" settles the matter: without the TIFF number after it no
  // other format is tried.
  if (first == 0x4949) return second == 0x002A ? pfTiff : pfNone;
  if (first == 0x4D42) return pfBMP;
  // "MM" files store the number high byte first, so 00 2A appears here as 0x2A00.
  if (first == 0x4D4D) return second == 0x2A00 ? pfTiff : pfNone;
  if (first == 0xD8FF) return pfJPG;
  if (std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) return pfPNG;
  if (Long32At(bytes, 0) == 0x9AC6CDD7) return pfMetaFile;
  // An enhanced metafile starts with record type 1 and carries " EMF" at offset 40.
  if (Long32At(bytes, 0) == 1 && Long32At(bytes, 40) == 0x464D4520) return pfMetaFile;
  if (std::memcmp(bytes, "GIF", 3) == 0) return pfGIF;
  // Looks at one word only, so it comes after the more specific signatures.
  if (second == 1) return pfICO;
  return pfNone;
}

void TRawBytesPicture::Assign(const TPersistent* source) {
  // CopyBytesFrom sets the flag again from the size of the bytes it copied.
  FIsEmpty = true;
  if (source == nullptr) {
    FDatastream.Clear();
    Changed();
    Cleared();
    return;
  }
  if (CopyBytesFrom(*source)) Changed();
  GetImageSizes();
}

bool TRawBytesPicture::CopyBytesFrom(const TPersistent& source) {
  if (const auto* picture = dynamic_cast<const TRawBytesPicture*>(&source)) {
    // Copied before the clear, because source may be this very picture and its bytes would
    // otherwise be lost.
    const TBytes copy = picture->Bytes();
    FDatastream.Clear();
    FDatastream.Write(copy.data(), static_cast<int32_t>(copy.size()));
  } else {
    const auto* container = dynamic_cast<const TPicture*>(&source);
    // A TPicture is unwrapped to the graphic it holds, which may be null.
    const TGraphic* graphic = container ? container->Graphic() : dynamic_cast<const TGraphic*>(&source);
    if (graphic == nullptr) return false;
    TMemoryStream saved;
    // Saved to a separate stream first, so FDatastream is replaced only after the graphic has
    // finished saving.
    graphic->SaveToStream(saved);
    CopyWholeStream(saved, FDatastream);
  }
  FIsEmpty = FDatastream.Size() == 0;
  return true;
}

void TRawBytesPicture::LoadFromStream(TStream& stream) {
  TakeBytes(stream);
  GetImageSizes();
  Changed();
}

// Neither measures the image nor reports a change; LoadFromStream adds both, while ReadData calls
// this alone.
void TRawBytesPicture::TakeBytes(TStream& stream) {
  CopyWholeStream(stream, FDatastream);
  FIsEmpty = false;
}

bool TRawBytesPicture::ReadFile(const String& fileName) {
  FIsEmpty = !ReadFileBytes(fileName, FDatastream);
  // Drops any bytes left from before, so that an empty picture keeps none.
  if (FIsEmpty) FDatastream.Clear();
  return !FIsEmpty;
}

// An empty picture returns false before anything is opened, leaving the stored width and height
// untouched.
bool TRawBytesPicture::GetImageSizes() { return !FIsEmpty && ReadImageSize(FDatastream, FWidth, FHeight); }

TPictureFormat TRawBytesPicture::PictureFormat() const {
  const TBytes& bytes = FDatastream.Bytes();
  return DetectPictureFormat(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TRawBytesPicture::Cleared() { Fire(OnClear, this); }

void TRawBytesPicture::LoadFromStream(TStream* stream) {
  if (stream != nullptr) LoadFromStream(*stream);
}

void TRawBytesPicture::SaveToStream(TStream& stream) const {
  const TBytes& bytes = FDatastream.Bytes();
  // With no bytes, nothing at all is written.
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TRawBytesPicture::SaveToStream(TStream* stream) const {
  if (stream != nullptr) SaveToStream(*stream);
}

void TRawBytesPicture::LoadFromResourceName(HINSTANCE instance, const String& resName) {
  // Looked up first so that a missing name returns before a TResourceStream is made;
  // LoadFromResourceID makes no such test.
  if (FindResource(instance, resName, RT_RCDATA) == nullptr) return;
  TResourceStream stream(instance, resName, RT_RCDATA);
  LoadFromStream(stream);
}

void TRawBytesPicture::LoadFromResourceID(HINSTANCE instance, int resID) {
  TResourceStream stream(instance, resID, RT_RCDATA);
  LoadFromStream(stream);
}

void TRawBytesPicture::LoadFromURL(const String& url) {
  String rest;
  const TPictureURLKind kind = PictureURLKind(url, rest);
  // A prefix with nothing behind it names nothing to load. For ukOther neither test below matches.
  if (rest.empty()) return;
  if (kind == ukResource) LoadFromResourceName(HInstance(), rest);
  if (kind == ukFile) LoadFromFile(rest);
}
