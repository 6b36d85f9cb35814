// JPEG decoding and encoding through libjpeg; its errors come back here
// through a long jump instead of ending the process.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "platform/gdi/ImageDecode.h"
#include "platform/gdiplus/ImageCodecs.h"

namespace {

// The base must stay the first member: libjpeg hands back a pointer to it, and OnError casts that
// pointer to the whole struct to reach the jump buffer.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that this handler does not return. It lands at the setjmp in RunDecode or
// RunEncode, so it is valid only while that function is still running.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Replacing both message handlers with empty ones silences libjpeg; its warnings neither print nor
// stop the work.
void OnMessage(j_common_ptr, int) {}

void OnOutput(j_common_ptr) {}

jpeg_error_mgr* InstallErrors(ErrorManager& errors) {
  // jpeg_std_error fills in every handler, so the replacements must be set after it.
  jpeg_error_mgr* base = jpeg_std_error(&errors.base);
  base->error_exit = &OnError;
  base->emit_message = &OnMessage;
  base->output_message = &OnOutput;
  return base;
}

// Owned by DecodeJpeg, outside the frame that calls setjmp, so the pixel buffer is still released
// normally after a jump.
struct DecodeState {
  jpeg_decompress_struct info;
  ErrorManager errors;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  int components = 0;
  bool adobeInverted = false;
};

// No C++ object with a destructor lives between setjmp and the calls that may jump.
bool RunDecode(DecodeState& s, const QByteArray& bytes) {
  // The handlers and the jump target must be in place before the decompressor is created, because
  // creating it can already raise an error.
  s.info.err = InstallErrors(s.errors);
  // setjmp returns 0 on the direct call and 1 when OnError jumps back, which leads to the cleanup
  // branch.
  if (setjmp(s.errors.jump) != 0) {
    jpeg_destroy_decompress(&s.info);
    return false;
  }
  jpeg_create_decompress(&s.info);
  jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&s.info, TRUE);
  if (s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK) {
    // libjpeg can turn YCCK into CMYK but not into RGB, so four components are kept and PixelOf
    // does the last step. Grayscale keeps its default output of one component.
    s.info.out_color_space = JCS_CMYK;
    s.adobeInverted = s.info.saw_Adobe_marker;
  } else if (s.info.jpeg_color_space != JCS_GRAYSCALE) {
    s.info.out_color_space = JCS_RGB;
  }
  // Checked between reading the header and starting decompression, before the pixel buffer is
  // sized. The product is formed in 64 bits; 16384 by 16384 is exactly at the limit and passes.
  if (static_cast<uint64_t>(s.info.image_width) * s.info.image_height > (1u << 28) ||
      !CompressedBytesCanFill(bytes.size(), static_cast<int64_t>(s.info.image_width) * s.info.image_height)) {
    jpeg_destroy_decompress(&s.info);
    return false;
  }
  jpeg_start_decompress(&s.info);
  s.width = static_cast<int>(s.info.output_width);
  s.height = static_cast<int>(s.info.output_height);
  s.components = s.info.output_components;
  s.pixels.resize(static_cast<size_t>(s.width) * s.height * s.components);
  while (s.info.output_scanline < s.info.output_height) {
    // Rows are packed without padding, and jpeg_read_scanlines advances output_scanline, so the
    // address is worked out afresh for each row.
    JSAMPROW row = s.pixels.data() + static_cast<size_t>(s.info.output_scanline) * s.width * s.components;
    jpeg_read_scanlines(&s.info, &row, 1);
  }
  jpeg_finish_decompress(&s.info);
  jpeg_destroy_decompress(&s.info);
  return true;
}

QRgb PixelOf(const DecodeState& s, const uint8_t* p) {
  if (s.components == 1) return qRgb(p[0], p[0], p[0]);
  if (s.components == 3) return qRgb(p[0], p[1], p[2]);
  int c = p[0], m = p[1], y = p[2], k = p[3];
  if (s.adobeInverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  // Each ink and black darken together. With c 100, m and y 0 and k 155, red is 155 * 100 / 255 =
  // 60 and green and blue are 100.
  return qRgb((255 - c) * (255 - k) / 255, (255 - m) * (255 - k) / 255, (255 - y) * (255 - k) / 255);
}

struct EncodeState {
  jpeg_compress_struct info;
  ErrorManager errors;
  // Must start as null so that jpeg_mem_dest allocates the buffer itself. EncodeJpeg frees it.
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  std::vector<uint8_t> row;
};

bool RunEncode(EncodeState& s, const QImage& image, int quality) {
  s.info.err = InstallErrors(s.errors);
  if (setjmp(s.errors.jump) != 0) {
    jpeg_destroy_compress(&s.info);
    return false;
  }
  jpeg_create_compress(&s.info);
  jpeg_mem_dest(&s.info, &s.output, &s.outputSize);
  s.info.image_width = static_cast<JDIMENSION>(image.width());
  s.info.image_height = static_cast<JDIMENSION>(image.height());
  s.info.input_components = 3;
  s.info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. Quality comes afterwards
  // because the defaults would overwrite its tables.
  jpeg_set_defaults(&s.info);
  jpeg_set_quality(&s.info, quality, TRUE);
  jpeg_start_compress(&s.info, TRUE);
  s.row.resize(static_cast<size_t>(image.width()) * 3);
  while (s.info.next_scanline < s.info.image_height) {
    // The cast needs 32-bit pixels, which EncodeJpeg ensures by converting the image first.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(s.info.next_scanline)));
    for (int x = 0; x < image.width(); ++x) {
      s.row[x * 3] = static_cast<uint8_t>(qRed(line[x]));
      s.row[x * 3 + 1] = static_cast<uint8_t>(qGreen(line[x]));
      s.row[x * 3 + 2] = static_cast<uint8_t>(qBlue(line[x]));
    }
    JSAMPROW row = s.row.data();
    jpeg_write_scanlines(&s.info, &row, 1);
  }
  // The output pointer and size are final only after this call, which flushes the last bytes.
  jpeg_finish_compress(&s.info);
  jpeg_destroy_compress(&s.info);
  return true;
}

}  // namespace

bool DecodeJpeg(const QByteArray& bytes, QImage& image, bool& grayscale) {
  auto state = std::make_unique<DecodeState>();
  if (!RunDecode(*state, bytes) || state->width <= 0 || state->height <= 0) return false;
  image = QImage(state->width, state->height, QImage::Format_ARGB32);
  if (image.isNull()) return false;
  for (int y = 0; y < state->height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uint8_t* source = state->pixels.data() + static_cast<size_t>(y) * state->width * state->components;
    for (int x = 0; x < state->width; ++x) line[x] = PixelOf(*state, source + x * state->components);
  }
  grayscale = state->components == 1;
  return true;
}

bool EncodeJpeg(const QImage& image, int quality, QByteArray& bytes) {
  const QImage source = image.convertToFormat(QImage::Format_RGB32);
  auto state = std::make_unique<EncodeState>();
  const bool ok = RunEncode(*state, source, quality);
  // Copies the data, so libjpeg's buffer can be freed next. On failure the caller's bytes stay
  // unchanged.
  if (ok) bytes = QByteArray(reinterpret_cast<const char*>(state->output), static_cast<qsizetype>(state->outputSize));
  // Runs on success and failure alike; free matches libjpeg's malloc and accepts null.
  std::free(state->output);
  return ok;
}
