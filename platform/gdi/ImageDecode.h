#pragma once
// Private: decoding image bytes whose format is known.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <limits>

// The image the bytes hold in the given format (a Qt format name such as "PNG"); null when they
// are not a valid image of that format, its size cannot be read, it has more than maxPixels
// pixels or more than its bytes can fill (every row of an uncompressed bitmap; for compressed
// formats, as many as the densest compression gives). Only that format's
// reader is used: Qt would otherwise load and ask every image plugin first.
QImage DecodeImageAs(const QByteArray& bytes, const char* format,
                     int64_t maxPixels = std::numeric_limits<int64_t>::max());
// Whether so many bytes of a compressed image can describe so many pixels: no compressed
// format this platform reads gives more than deflate's densest stream of one-bit pixels.
bool CompressedBytesCanFill(int64_t bytes, int64_t pixels);
