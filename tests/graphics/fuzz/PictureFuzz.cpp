// Fuzz target: arbitrary bytes through the picture classes and the header
// readers. Built only by Clang (libFuzzer).
#include <cstddef>
#include <cstdint>

#include "graphics/GDIPicture.h"
#include "graphics/HTMLPicture.h"
#include "graphics/PictureHeaders.h"
#include "graphics/VadGDIPPicture.h"

namespace {

void ReadHeaders(const TBytes& bytes) {
  for (auto reader : {ReadJPEGSize, ReadPNGSize, ReadGIFSize, ReadBMPSize, ReadTIFFSize}) {
    // Each reader gets a fresh stream, so it starts at the first byte however far the previous one
    // read.
    TMemoryStream stream(bytes);
    uint32_t width = 0;
    uint32_t height = 0;
    reader(stream, width, height);
  }
}

void StepFrames(const TBytes& bytes) {
  THTMLPicture picture;
  TMemoryStream stream(bytes);
  picture.LoadFromStream(stream);
  // The frame arguments are not fitted to the loaded picture, so pictures with few or no frames
  // exercise the range handling.
  picture.GetFrameTime(picture.FrameCount());
  picture.SetFrame(2);
  for (int tick = 0; tick < 4; ++tick) picture.Step();
}

// Headers may declare millions of rows; drawing such images only costs time.
constexpr int64_t kMaxDrawnPixels = int64_t{1} << 20;

void DrawPictures(const TBytes& bytes) {
  TVadGDIPPicture vad;
  TMemoryStream vadStream(bytes);
  vad.LoadFromStream(vadStream);
  // Widening to 64 bits before multiplying keeps huge declared sizes from overflowing. A 1024 x
  // 1024 picture is exactly at the limit and is still drawn; a larger one returns here and skips
  // the second picture class too.
  if (int64_t{vad.Width()} * vad.Height() > kMaxDrawnPixels) return;
  TGPBitmap canvas(8, 8);
  TGPGraphics graphics(&canvas);
  vad.SetTransparent(true);
  vad.GDIPDraw(&graphics, TRect(0, 0, 8, 8));
  TGDIPPicture gdip;
  TMemoryStream gdipStream(bytes);
  gdip.LoadFromStream(gdipStream);
  gdip.DrawImageRect(&graphics, 0, 0, 8, 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartGdiplusLayer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  // The result is ignored, because only the detection's handling of the bytes is under test.
  DetectPictureFormat(data, static_cast<int64_t>(size));
  ReadHeaders(bytes);
  StepFrames(bytes);
  DrawPictures(bytes);
  return 0;
}
