#pragma once
// Private: decoding image files into GDI+ images and encoding them again.
#include <QByteArray>

#include "platform/gdiplus/GdiplusInternal.h"

// Decodes a whole file image; UnknownImageFormat for signatures it does not
// know (metafiles included), InvalidParameter for damaged data.
Status DecodeImage(const QByteArray& bytes, GpImage& image);
// Encodes with the encoder of the given class id; quality applies to JPEG.
Status EncodeImage(const GpImage& image, const CLSID& encoder, int quality, QByteArray& bytes);
// JPEG through libjpeg.
bool DecodeJpeg(const QByteArray& bytes, QImage& image, bool& grayscale);
bool EncodeJpeg(const QImage& image, int quality, QByteArray& bytes);
// Uncompressed 32-bit TIFF with straight alpha.
QByteArray EncodeTiff(const QImage& image);

struct GpEncoderInfo {
  CLSID clsid;
  GUID format;
  const char16_t* name;
  const char16_t* extension;
  const char16_t* mimeType;
};
// The installed encoders, in list order.
const std::vector<GpEncoderInfo>& Encoders();
