#pragma once
// Private: pixels of the picture classes as Qt images, and their byte forms.
#include <QByteArray>
#include <QImage>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/vcl/graphics/Types.h"

enum class Blend { Opaque, StraightAlpha, PremultipliedAlpha };

// Draws the image stretched over rect on the context, in its clip and origins.
void DrawImageOn(HDC dc, const TRect& rect, const QImage& image, Blend blend);
class TGraphic;
class TBitmap;
// The bitmap's pixels as straight ARGB32, as they draw without transparency.
QImage BitmapPixels(const TBitmap& bitmap);
// The graphic drawn onto transparent pixels of its size; a null image when it is empty.
QImage RenderGraphic(const TGraphic& graphic);
// The bytes from the stream's position to its end.
QByteArray ReadRest(TStream& stream);
void WriteBytes(TStream& stream, const QByteArray& bytes);

struct DecodedBmp {
  QImage image;  // ARGB32 bytes as stored (alpha kept raw for 32-bit files)
  int bitsPerPixel = 0;
};
// Reads one file-form bitmap from the stream's position; a null image when it is not one.
DecodedBmp DecodeBmp(TStream& stream);
// Writes the file form with 1, 24 or 32 bits per pixel.
QByteArray EncodeBmp(const QImage& image, int bitsPerPixel);

// The images of a list: ARGB32 with straight alpha, the list's size each.
struct TImageListData {
  std::vector<QImage> images;
};
class TCustomImageList;
// Lists that are alive answer to their handle; a dead one is taken out.
void RegisterImageListHandle(TCustomImageList* list, bool alive);
