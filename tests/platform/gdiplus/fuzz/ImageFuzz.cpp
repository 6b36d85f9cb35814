// Fuzz target: arbitrary bytes through the image decoders, then the calls a
// loaded image commonly meets. Built only by Clang (libFuzzer).
#include <cstddef>
#include <cstdint>

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/rtl/Streams.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  uintptr_t token = 0;
  GdiplusStartupInput input;
  GdiplusStartupOutput output{};
  GdiplusStartup(&token, &input, &output);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream{TBytes(data, data + size)};
  GpImage* image = nullptr;
  if (GdipLoadImageFromStream(&stream, &image) != Ok) return 0;
  UINT width = 0;
  UINT height = 0;
  GdipGetImageWidth(image, &width);
  GdipGetImageHeight(image, &height);
  ARGB color = 0;
  GdipBitmapGetPixel(image, static_cast<INT>(width) - 1, static_cast<INT>(height) - 1, &color);
  GpImage* thumb = nullptr;
  if (GdipGetImageThumbnail(image, 8, 8, &thumb, nullptr, nullptr) == Ok) GdipDisposeImage(thumb);
  GdipDisposeImage(image);
  return 0;
}
