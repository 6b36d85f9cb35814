// Bitmaps from the module's BITMAP resources, which keep the picture without its file header.
#include <cstring>

#include "platform/vcl/graphics/Graphics.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kBitFields = 3;

uint32_t Read32(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24; }

// Where the pixels start, counted from the start of the information header.
uint32_t PixelOffset(const uint8_t* info, uint32_t size) {
  if (size < 40) return 0;  // too short for an information header; the decoder refuses it
  const uint32_t headerSize = Read32(info);
  const uint32_t bitCount = info[14] | info[15] << 8;
  const uint32_t compression = Read32(info + 16);
  const uint32_t usedColours = Read32(info + 32);
  uint32_t palette = usedColours != 0 ? usedColours : (bitCount <= 8 ? 1u << bitCount : 0);
  uint32_t masks = (headerSize == 40 && compression == kBitFields) ? 12 : 0;
  return headerSize + masks + palette * 4;
}

void LoadBitmapResource(TBitmap& bitmap, HINSTANCE instance, const TResourceId& name) {
  TResourceStream resource(instance, name, RT_BITMAP);
  const uint32_t size = static_cast<uint32_t>(resource.Size());
  TBytes file(kFileHeaderSize + size);
  resource.ReadBuffer(file.data() + kFileHeaderSize, static_cast<int32_t>(size));
  const uint32_t fileSize = kFileHeaderSize + size;
  const uint32_t offset = kFileHeaderSize + PixelOffset(file.data() + kFileHeaderSize, size);
  file[0] = 'B';
  file[1] = 'M';
  std::memcpy(file.data() + 2, &fileSize, 4);
  std::memcpy(file.data() + 10, &offset, 4);
  TMemoryStream stream(std::move(file));
  bitmap.LoadFromStream(stream);
}

}  // namespace

void TBitmap::LoadFromResourceName(HINSTANCE instance, const String& name) {
  LoadBitmapResource(*this, instance, TResourceId(name));
}

void TBitmap::LoadFromResourceID(HINSTANCE instance, int id) { LoadBitmapResource(*this, instance, TResourceId(id)); }
