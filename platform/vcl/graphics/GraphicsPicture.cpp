// TPicture: one picture of any kind, loaded by file extension or by its first bytes.
#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsInternal.h"

namespace {

// The names have to match what ClassName returns, because SetGraphic copies by that name and the
// stored form data begins with it. A new kind needs a line here, and in the two functions below if
// it is to be loaded from files or streams.
std::unique_ptr<TGraphic> NewGraphic(const String& kind) {
  if (SameText(kind, u"TBitmap")) return std::make_unique<TBitmap>();
  if (SameText(kind, u"TIcon")) return std::make_unique<TIcon>();
  if (SameText(kind, u"TPngImage")) return std::make_unique<TPngImage>();
  if (SameText(kind, u"TJPEGImage")) return std::make_unique<TJPEGImage>();
  return nullptr;
}

std::unique_ptr<TGraphic> ForExtension(const String& extension) {
  if (SameText(extension, u".bmp")) return std::make_unique<TBitmap>();
  if (SameText(extension, u".ico")) return std::make_unique<TIcon>();
  if (SameText(extension, u".png")) return std::make_unique<TPngImage>();
  if (SameText(extension, u".jpg") || SameText(extension, u".jpeg")) return std::make_unique<TJPEGImage>();
  return nullptr;
}

// Looks at the first bytes only; whether the rest is valid is left to the kind's own loader. A
// head shorter than a signature does not match it.
std::unique_ptr<TGraphic> ForSignature(const QByteArray& head) {
  if (head.startsWith("BM")) return std::make_unique<TBitmap>();
  if (head.startsWith("\x89PNG")) return std::make_unique<TPngImage>();
  if (head.startsWith("\xFF\xD8")) return std::make_unique<TJPEGImage>();
  // The length is given because this signature starts with a zero byte, where a plain C string
  // would end.
  if (head.startsWith(QByteArray("\0\0\1\0", 4))) return std::make_unique<TIcon>();
  return nullptr;
}

}  // namespace

TPicture::~TPicture() = default;

// Each replacement of the graphic goes through here, so each is reported, also when it becomes
// null. The former graphic is freed, and pointers to it end with it.
void TPicture::Take(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  // Later edits of the graphic itself are passed on as changes of the picture. Capturing this is
  // sound because the picture owns the graphic that holds the handler.
  if (FGraphic) FGraphic->OnChange = [this](TPersistent*) { Fire(OnChange, this); };
  Fire(OnChange, this);
}

void TPicture::Assign(const TPersistent& source) {
  if (const auto* picture = dynamic_cast<const TPicture*>(&source)) return SetGraphic(picture->FGraphic.get());
  // The const is cast away only to fit the parameter; SetGraphic copies from the graphic and does
  // not alter it.
  if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) return SetGraphic(const_cast<TGraphic*>(graphic));
  TPersistent::Assign(source);
}

// The picture keeps a copy and the caller keeps its own object. The copy is filled before Take
// attaches the handler, so listeners hear of one change, and a failing copy leaves the old
// graphic.
void TPicture::SetGraphic(TGraphic* value) {
  if (value == nullptr) return Take(nullptr);
  std::unique_ptr<TGraphic> copy = NewGraphic(value->ClassName());
  if (!copy) throw EInvalidGraphic(u"Unsupported picture kind");
  copy->Assign(*value);
  Take(std::move(copy));
}

// Returns the graphic when it is already a T. Otherwise an empty T takes its place and the former
// content is dropped, not converted: asking a picture that holds a PNG for its Bitmap gives an
// empty bitmap. The picture owns what is returned.
template <class T>
T* TPicture::Kind() {
  if (auto* existing = dynamic_cast<T*>(FGraphic.get())) return existing;
  auto fresh = std::make_unique<T>();
  T* result = fresh.get();
  Take(std::move(fresh));
  return result;
}

TBitmap* TPicture::Bitmap() { return Kind<TBitmap>(); }
TIcon* TPicture::Icon() { return Kind<TIcon>(); }

void TPicture::LoadFromFile(const String& fileName) {
  const String extension = ExtractFileExt(fileName);
  // The extension alone picks the class; the content is not looked at first. Take comes after
  // loading, so a file that fails to load leaves the present picture.
  std::unique_ptr<TGraphic> graphic = ForExtension(extension);
  if (!graphic) throw EInvalidGraphic(u"Unknown picture file extension (" + extension + u")");
  graphic->LoadFromFile(fileName);
  Take(std::move(graphic));
}

void TPicture::SaveToFile(const String& fileName) const {
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::LoadFromStream(TStream& stream) {
  const int64_t start = stream.Position();
  QByteArray head(4, '\0');
  // Cut to the number of bytes really read, so the padding zeros of a short stream cannot pass for
  // a signature.
  head.resize(stream.Read(head.data(), 4));
  // The loader reads from the current position and needs the signature bytes too.
  stream.SetPosition(start);
  std::unique_ptr<TGraphic> graphic = ForSignature(head);
  if (!graphic) throw EInvalidGraphic(u"Unsupported picture format");
  graphic->LoadFromStream(stream);
  Take(std::move(graphic));
}

void TPicture::SaveToStream(TStream& stream) const {
  if (FGraphic) FGraphic->SaveToStream(stream);
}

void TPicture::DefineProperties(TFiler& filer) {
  // The last argument says whether there is data to write. It is false without a graphic, which is
  // why WriteData uses FGraphic without a check.
  filer.DefineBinaryProperty(
      u"Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
      FGraphic != nullptr && !FGraphic->Empty());
}

// The window data holds the kind's class name (a length byte and the name), then the picture.
void TPicture::ReadData(TStream& stream) {
  // A bitmap is stored as the byte 7, the seven letters of TBitmap, then the data that the class
  // reads itself.
  uint8_t length = 0;
  stream.ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length > 0) stream.ReadBuffer(name.data(), length);
  std::unique_ptr<TGraphic> graphic = NewGraphic(String(name.begin(), name.end()));
  if (!graphic) throw EInvalidGraphic(u"Unsupported picture kind");
  graphic->ReadData(stream);
  Take(std::move(graphic));
}

void TPicture::WriteData(TStream& stream) const {
  const String kind = FGraphic->ClassName();
  const std::string name(kind.begin(), kind.end());
  // One byte holds the length, so a class name may have at most 255 characters; the longest kind
  // here, TJPEGImage, has 10.
  const auto length = static_cast<uint8_t>(name.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(name.data(), length);
  FGraphic->WriteData(stream);
}
