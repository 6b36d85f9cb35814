#include <memory>

#include "graphics/VadGDIPStreams.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

// Draws the image at P in its own size, keyed on Key unless that is 0.
void DrawKeyed(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TGPBitmap& Image, ARGB Key, bool Keyed) {
  std::unique_ptr<TGPGraphics> owned;
  if (!Graphics) {
    if (!Canvas) return;
    owned = std::make_unique<TGPGraphics>(Canvas->Handle());
    owned->SetSmoothingMode(SmoothingModeAntiAlias);
    Graphics = owned.get();
  }
  const float w = static_cast<float>(Image.GetWidth()), h = static_cast<float>(Image.GetHeight());
  if (!Keyed) {
    Graphics->DrawImage(&Image, static_cast<float>(P.X), static_cast<float>(P.Y), w, h);
    return;
  }
  TGPImageAttributes attributes;
  attributes.SetColorKey(Key, Key);
  Graphics->DrawImage(&Image, BuildRectF(P.X, P.Y, w, h), 0, 0, w, h, UnitPixel, &attributes);
}

ARGB Opaque(ARGB color) { return color | 0xFF000000u; }

}  // namespace

void DrawImageListImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TCustomImageList* Images, int Index,
                        bool Enabled) {
  if (!Images || Index < 0) return;
  TBitmap drawn;
  drawn.SetSize(Images->Width(), Images->Height());
  Images->Draw(drawn.Canvas(), 0, 0, Index, Enabled);
  std::unique_ptr<TStream> stream;
  CreateStreamFromBitmap(drawn, stream);
  if (!stream) return;
  TGPBitmap image(stream.get());
  ARGB key = 0;
  image.GetPixel(0, static_cast<int>(image.GetHeight()) - 1, key);
  DrawKeyed(Graphics, Canvas, P, image, Opaque(key), true);
}

void DrawGraphicImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TGraphic* Picture, bool Transparent) {
  if (!Picture || Picture->Empty()) return;
  TMemoryStream bytes;
  Picture->SaveToStream(bytes);
  std::unique_ptr<TStream> stream = OpenBytesForImage(bytes.Bytes());
  if (!stream) return;
  TGPBitmap image(stream.get());
  const bool keyed = Transparent && image.GetFormat() != ifPNG;
  ARGB key = 0;
  if (keyed) image.GetPixel(0, 0, key);
  DrawKeyed(Graphics, Canvas, P, image, Opaque(key), keyed);
}

}  // namespace vad_toolbar
