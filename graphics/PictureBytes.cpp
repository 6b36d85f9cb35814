// Opening picture bytes through GDI+ and reading them from files.
#include "graphics/PictureBytes.h"

#include <string>

#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

TOpenedImage OpenPictureImage(const TMemoryStream& bytes) {
  TOpenedImage opened;
  if (bytes.Bytes().empty()) return opened;
  opened.Stream = OpenBytesForImage(bytes.Bytes());
  if (opened.Stream == nullptr) return opened;
  opened.Image = std::make_unique<TGPImage>(opened.Stream.get(), 0);
  return opened;
}

std::unique_ptr<TBitmap> TransparentBitmapOf(TMemoryStream& bytes) {
  auto bitmap = std::make_unique<TBitmap>();
  bytes.SetPosition(0);
  try {
    bitmap->LoadFromStream(bytes);
  } catch (const EInvalidGraphic&) {
    return nullptr;
  }
  bitmap->SetTransparentMode(tmAuto);
  bitmap->SetTransparent(true);
  return bitmap;
}

namespace {
// Far above any picture a window shows; a file named in a caption is read on the interface thread.
constexpr int64_t kMaxPictureFileSize = 64 << 20;
}  // namespace

bool ReadFileBytes(const String& fileName, TMemoryStream& bytes) {
  std::string contents;
  // What is not a regular file is refused by the read without being opened.
  if (FileSize(fileName) > kMaxPictureFileSize || ReadFileContent(StringToFileName(fileName), contents) != 0)
    return false;
  bytes.Clear();
  if (!contents.empty()) bytes.WriteBuffer(contents.data(), static_cast<int32_t>(contents.size()));
  return true;
}

void CopyWholeStream(TStream& source, TMemoryStream& bytes) {
  bytes.Clear();
  bytes.CopyFrom(source, 0);
}

TPictureURLKind PictureURLKind(const String& url, String& rest) {
  if (StartsText(u"RES://", url)) {
    rest = url.substr(6);
    return ukResource;
  }
  if (StartsText(u"FILE://", url)) {
    rest = url.substr(7);
    return ukFile;
  }
  rest.clear();
  return ukOther;
}

bool ReadImageSize(const TMemoryStream& bytes, int32_t& width, int32_t& height) {
  TOpenedImage opened = OpenPictureImage(bytes);
  if (opened.Image == nullptr) return false;
  width = static_cast<int32_t>(opened.Image->GetWidth());
  height = static_cast<int32_t>(opened.Image->GetHeight());
  return true;
}
