#pragma once
// Picture bytes for the picture tests: images encoded through GDI+, hand-made
// headers and GIF files with frame markers, and a scratch folder for files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "graphics/VadGDIP.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

// An image of the given size filled with one colour, encoded as the type's file.
inline TBytes EncodedImage(TImageType type, int width, int height, ARGB fill = 0xFF2060A0) {
  TGPBitmap bitmap(width, height, PixelFormat24bppRGB);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, fill);
  }
  CLSID encoder{};
  FindImageEncoderCLSID(type, encoder);
  TMemoryStream stream;
  EXPECT_EQ(bitmap.Save(&stream, encoder), Ok);
  return stream.Bytes();
}

// A picture file as ordinary tools wrote it (resources/test/pictures).
inline TBytes PictureFile(const char* name) {
  std::ifstream file(std::string(KES_PICTURE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void Append(TBytes& bytes, std::initializer_list<int> values) {
  for (int value : values) bytes.push_back(static_cast<uint8_t>(value));
}

inline void AppendWord(TBytes& bytes, int value) { Append(bytes, {value & 0xFF, (value >> 8) & 0xFF}); }

inline void AppendLong(TBytes& bytes, uint32_t value) {
  AppendWord(bytes, static_cast<int>(value & 0xFFFF));
  AppendWord(bytes, static_cast<int>(value >> 16));
}

// A 24-bit bitmap file declaring width x height whose pixel bytes are pixelBytes long.
inline TBytes BitmapFile(uint32_t width, uint32_t height, size_t pixelBytes) {
  TBytes bytes = {'B', 'M'};
  AppendLong(bytes, static_cast<uint32_t>(54 + pixelBytes));
  AppendLong(bytes, 0);
  AppendLong(bytes, 54);
  AppendLong(bytes, 40);
  AppendLong(bytes, width);
  AppendLong(bytes, height);
  Append(bytes, {1, 0, 24, 0});
  for (int i = 0; i < 6; ++i) AppendLong(bytes, 0);
  bytes.resize(54 + pixelBytes, 0x40);
  return bytes;
}

// A GIF of 1 x 1 frames on an 8 x 8 screen: one control extension and image
// descriptor per frame, with the frame's delay and position.
struct TGifFrame {
  int delay;
  int left;
  int top;
};
inline TBytes AnimatedGif(std::initializer_list<TGifFrame> frames) {
  TBytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
  AppendWord(bytes, 8);
  AppendWord(bytes, 8);
  Append(bytes, {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});  // two-colour global table
  for (const TGifFrame& frame : frames) {
    Append(bytes, {0x21, 0xF9, 4, 0});
    AppendWord(bytes, frame.delay);
    Append(bytes, {0, 0, 0x2C});
    AppendWord(bytes, frame.left);
    AppendWord(bytes, frame.top);
    AppendWord(bytes, 1);
    AppendWord(bytes, 1);
    Append(bytes, {0, 2, 2, 0x44, 0x01, 0});
  }
  bytes.push_back(0x3B);
  return bytes;
}

// A scratch folder removed with the fixture.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = ::testing::TempDir() + "gfxpicturesXXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~TScratchFolder() { std::filesystem::remove_all(path_); }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  // Writes the bytes to a file of that name and returns its full name.
  String Write(const std::string& name, const TBytes& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Utf8ToString(file.string());
  }

 private:
  std::filesystem::path path_;
};
