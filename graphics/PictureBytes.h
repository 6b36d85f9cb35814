#pragma once
// What the raw-bytes picture classes share: opening their bytes through GDI+,
// and reading files and resources into byte streams.
#include <memory>

#include "graphics/VadGDIP.h"
#include "graphics/VadGDIPStreams.h"
#include "platform/vcl/graphics/Graphics.h"

struct TOpenedImage {
  std::unique_ptr<TStream> Stream;  // on a global block; kept while the image is used
  std::unique_ptr<TGPImage> Image;  // null when nothing could be opened
};

// Nothing for empty bytes or a stream that could not be made; raises
// EImageMemoryError when no global block can be had.
TOpenedImage OpenPictureImage(const TMemoryStream& bytes);

// The bytes as a class-library bitmap with automatic transparency; null when
// the class library cannot read them.
std::unique_ptr<TBitmap> TransparentBitmapOf(TMemoryStream& bytes);

// The whole of a regular file of a picture's size into bytes (replacing them); false when it
// is no such file or cannot be read.
bool ReadFileBytes(const String& fileName, TMemoryStream& bytes);
// Copies the whole stream, from its start, into bytes.
void CopyWholeStream(TStream& source, TMemoryStream& bytes);

// The URL forms "RES://name" and "FILE://path" (prefixes in any case).
enum TPictureURLKind : uint8_t { ukResource, ukFile, ukOther };
TPictureURLKind PictureURLKind(const String& url, String& rest);

// The image's size from its bytes; false when they cannot be opened.
bool ReadImageSize(const TMemoryStream& bytes, int32_t& width, int32_t& height);
