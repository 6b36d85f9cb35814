#include "platform/gdi/ImageDecode.h"

#include <QBuffer>
#include <QImageReader>

QImage DecodeImageAs(const QByteArray& bytes, const char* format, int64_t maxPixels) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || static_cast<int64_t>(size.width()) * size.height() > maxPixels) return {};
  QImage image;
  return reader.read(&image) ? image : QImage();
}
