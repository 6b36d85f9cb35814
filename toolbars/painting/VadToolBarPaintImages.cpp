/*
 * Paints image-list entries and graphics through GDI+. Each entry point turns its source into a
 * stream, opens that as a GDI+ bitmap, reads a corner pixel as key colour where one is needed, and
 * passes both to a shared helper that draws at natural size. A missing source or stream draws
 * nothing.
 */
#include <memory>

#include "graphics/VadGDIPStreams.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

// Draws the image at `p` in its own size, keyed on `key` unless that is 0.
void DrawKeyed(TGPGraphics* graphics, TCanvas* canvas, TPoint p, TGPBitmap& image, ARGB key, bool keyed) {
  std::unique_ptr<TGPGraphics> owned;
  // A graphics object made here lives until the function returns, which covers both ways of
  // drawing below.
  if (!graphics) {
    if (!canvas) return;
    owned = std::make_unique<TGPGraphics>(canvas->Handle());
    owned->SetSmoothingMode(SmoothingModeAntiAlias);
    graphics = owned.get();
  }
  const float w = static_cast<float>(image.GetWidth()), h = static_cast<float>(image.GetHeight());
  if (!keyed) {
    graphics->DrawImage(&image, static_cast<float>(p.X), static_cast<float>(p.Y), w, h);
    return;
  }
  TGPImageAttributes attributes;
  attributes.SetColorKey(key, key);
  graphics->DrawImage(&image, BuildRectF(p.X, p.Y, w, h), 0, 0, w, h, UnitPixel, &attributes);
}

// Forces alpha to 255 and keeps the colour bytes, so 0x00FF00FF becomes 0xFFFF00FF.
ARGB Opaque(ARGB color) { return color | 0xFF000000u; }

}  // namespace

void DrawImageListImage(TGPGraphics* graphics, TCanvas* canvas, TPoint p, TCustomImageList* images, int index,
                        bool enabled) {
  if (!images || index < 0) return;
  TBitmap drawn;
  drawn.SetSize(images->Width(), images->Height());
  images->Draw(drawn.Canvas(), 0, 0, index, enabled);
  std::unique_ptr<TStream> stream;
  CreateStreamFromBitmap(drawn, stream);
  if (!stream) return;
  TGPBitmap image(stream.get());
  ARGB key = 0;
  // The bottom-left pixel gives the key, so the same colour inside the image turns transparent
  // too.
  image.GetPixel(0, static_cast<int>(image.GetHeight()) - 1, key);
  DrawKeyed(graphics, canvas, p, image, Opaque(key), true);
}

void DrawGraphicImage(TGPGraphics* graphics, TCanvas* canvas, TPoint p, TGraphic* picture, bool transparent) {
  if (!picture || picture->Empty()) return;
  TMemoryStream bytes;
  picture->SaveToStream(bytes);
  std::unique_ptr<TStream> stream = OpenBytesForImage(bytes.Bytes());
  if (!stream) return;
  TGPBitmap image(stream.get());
  // A PNG can carry its own alpha, so it is left unkeyed; other formats use their top-left pixel.
  const bool keyed = transparent && image.GetFormat() != ifPNG;
  ARGB key = 0;
  if (keyed) image.GetPixel(0, 0, key);
  DrawKeyed(graphics, canvas, p, image, Opaque(key), keyed);
}

}  // namespace vad_toolbar
