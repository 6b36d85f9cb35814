// THTMLPicture, its URL cache and the download thread.
#include "graphics/HTMLPicture.h"

#include "graphics/PictureBytes.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"

namespace {

// A graphic control extension directly followed by an image descriptor.
bool IsFrameMarker(const TBytes& bytes, size_t p) {
  // The caller must pass p below bytes.size(), because bytes[p] is read before the bounds test.
  // That test covers the later reads and guarantees that the first byte after the 0x2C separator
  // exists.
  return bytes[p] == 0x21 && p + 9 < bytes.size() && bytes[p + 1] == 0xF9 && bytes[p + 2] == 4 && bytes[p + 8] == 0x2C;
}

uint16_t WordAt(const TBytes& bytes, size_t p) {
  // Yields 0 unless both bytes exist. The low byte comes first, so 0x2C 0x01 reads as 300.
  if (p + 1 >= bytes.size()) return 0;
  return static_cast<uint16_t>(bytes[p] | (bytes[p + 1] << 8));
}

}  // namespace

THTMLPicture::THTMLPicture() = default;

THTMLPicture::~THTMLPicture() = default;

bool THTMLPicture::IsGIF() const {
  const TBytes& bytes = FDatastream.Bytes();
  // Only "GIF8" is compared, which accepts both GIF87a and GIF89a; a fifth byte must exist but may
  // hold anything.
  return bytes.size() >= 5 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == '8';
}

std::vector<size_t> THTMLPicture::FrameMarkers() const {
  const TBytes& bytes = FDatastream.Bytes();
  std::vector<size_t> markers;
  // Tests every byte position instead of walking the GIF's blocks, so a frame without a control
  // extension right before its descriptor is not counted.
  for (size_t p = 0; p < bytes.size(); ++p) {
    if (IsFrameMarker(bytes, p)) markers.push_back(p);
  }
  return markers;
}

int THTMLPicture::FrameCount() {
  if (FFrameCount != -1) return FFrameCount;
  // Other bytes return -1 without caching anything, as -1 in FFrameCount also means "not counted
  // yet".
  if (!IsGIF()) return -1;
  FFrameCount = static_cast<int>(FrameMarkers().size());
  return FFrameCount;
}

int THTMLPicture::GetFrameTime(int i) const {
  if (!IsGIF() || i < 1) return -1;
  const std::vector<size_t> markers = FrameMarkers();
  if (static_cast<size_t>(i) > markers.size()) return -1;
  // Frames count from 1 and the delay sits 4 bytes into the marker: for a marker at 100, bytes 104
  // and 105 are read, and 0x0A 0x00 gives 10, a tenth of a second.
  return WordAt(FDatastream.Bytes(), markers[static_cast<size_t>(i) - 1] + 4);
}

// The current frame's image-descriptor position and size, 0 when it has none.
void THTMLPicture::ReadFramePlacement() {
  FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
  // Calling FrameCount() here also fills FFrameCount, which FrameNext, FramePrev and Step read
  // directly without counting.
  if (!IsGIF() || FrameCount() <= 0 || FFrame < 1) return;
  const std::vector<size_t> markers = FrameMarkers();
  if (static_cast<size_t>(FFrame) > markers.size()) return;
  // Skips the 8-byte control extension and the separator. A marker at 100 puts the x position at
  // 109, y at 111, width at 113 and height at 115.
  const size_t descriptor = markers[static_cast<size_t>(FFrame) - 1] + 9;
  const TBytes& bytes = FDatastream.Bytes();
  FFrameXPos = WordAt(bytes, descriptor);
  FFrameYPos = WordAt(bytes, descriptor + 2);
  FFrameXSize = WordAt(bytes, descriptor + 4);
  FFrameYSize = WordAt(bytes, descriptor + 6);
}

void THTMLPicture::PrepareImage() {
  if (FDatastream.Size() == 0) return;
  // Zeroed first so that bytes which cannot be decoded leave a size of 0 instead of the previous
  // image's.
  FWidth = 0;
  FHeight = 0;
  ReadFramePlacement();
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  FWidth = static_cast<int32_t>(opened.Image->GetWidth());
  FHeight = static_cast<int32_t>(opened.Image->GetHeight());
}

void THTMLPicture::SetFrame(int value) {
  // The number is stored unchecked; one outside the GIF's frames just gets a zero placement.
  // Without bytes nothing else happens and OnFrameChange does not fire.
  FFrame = value;
  if (FDatastream.Size() == 0) return;
  PrepareImage();
  Fire(OnFrameChange, this);
}

// Wraps after the last frame: with 3 frames, 1, 2, 3, 1. Only the number changes, so the caller
// must run PrepareImage to refresh the placement, as Step does.
void THTMLPicture::FrameNext() { FFrame = FFrame < FFrameCount ? FFrame + 1 : 1; }

void THTMLPicture::FramePrev() { FFrame = FFrame < 2 ? FFrameCount : FFrame - 1; }

bool THTMLPicture::Step() {
  if (FFrameCount < 2 || FIsEmpty) return false;
  if (FNextCount == -1) FNextCount = GetFrameTime(FFrame);
  bool advanced = false;
  // Each tick counts as 10 hundredths of a second. FNextCount is a running total, so uneven delays
  // average out: from a fresh start, delays of 15 give thresholds 15, 30 and 45, passed at
  // FTimerCount 2, 3 and 5. A call advances at most one frame.
  if (FTimerCount * 10 >= FNextCount) {
    FrameNext();
    PrepareImage();
    FNextCount += GetFrameTime(FFrame);
    advanced = true;
  }
  ++FTimerCount;
  return advanced;
}

void THTMLPicture::TakeBytes(TStream& source) {
  CopyWholeStream(source, FDatastream);
  FIsEmpty = false;
  // Must come before PrepareImage, which would otherwise keep using the frame count of the
  // previous bytes.
  FFrameCount = -1;
  PrepareImage();
}

void THTMLPicture::LoadFromFile(const String& fileName) {
  TMemoryStream loaded;
  try {
    if (ReadFileBytes(fileName, loaded)) {
      TakeBytes(loaded);
      Changed();
      return;
    }
  } catch (const Exception&) {
    // swallowed like a missing file
  }
  // Reached when the file could not be read and also when an Exception came from TakeBytes or
  // Changed, so bytes already taken are dropped too.
  FDatastream.Clear();
  FIsEmpty = true;
}

void THTMLPicture::LoadFromStream(TStream& stream) {
  TakeBytes(stream);
  Changed();
}

// Unlike LoadFromStream, this does not call Changed.
void THTMLPicture::ReadData(TStream& stream) { TakeBytes(stream); }

void THTMLPicture::LoadFromURL(const String& url) {
  String rest;
  switch (PictureURLKind(url, rest)) {
    case ukResource:
      // The whole address becomes the ID, prefix included, so THTMLPictureCache::FindPicture must
      // be given the same full text.
      FID = url;
      if (!rest.empty()) LoadFromResourceName(HInstance(), rest);
      return;
    case ukFile:
      FID = url;
      if (!rest.empty()) LoadFromFile(rest);
      return;
    case ukOther: break;
  }
  if (!FAsynch) {
    FURL = url;
    FID = url;
  } else if (!FThreadBusy) {
    FURL = url;
    FThreadBusy = true;  // nothing resets it: later addresses are ignored
    TDownLoadThread::Launch(this);
  }
}

void THTMLPicture::Assign(const TPersistent& source) { Assign(&source); }

void THTMLPicture::Assign(const TPersistent* source) {
  FIsEmpty = true;
  FFrameCount = -1;
  FNextCount = -1;
  FTimerCount = -1;
  // Still works on the old bytes, so OnFrameChange fires here if there are any.
  SetFrame(1);
  if (source == nullptr) {
    FDatastream.Clear();
    return;
  }
  // There is no return after this copy: a source that is also a TGraphic is saved and loaded again
  // below, and that load recounts the frames.
  if (const auto* picture = dynamic_cast<const THTMLPicture*>(source)) AssignFromPicture(*picture);
  const TGraphic* graphic = dynamic_cast<const TGraphic*>(source);
  if (const auto* container = dynamic_cast<const TPicture*>(source)) graphic = container->Graphic();
  if (graphic == nullptr) return;
  TMemoryStream saved;
  graphic->SaveToStream(saved);
  saved.SetPosition(0);
  LoadFromStream(saved);
}

void THTMLPicture::AssignFromPicture(const THTMLPicture& source) {
  FStretched = source.FStretched;
  FFrame = source.FFrame;
  FID = source.FID;
  // Copied before the stream is cleared, so assigning a picture to itself does not lose its bytes.
  const TBytes copy = source.Bytes();
  FDatastream.Clear();
  FDatastream.Write(copy.data(), static_cast<int32_t>(copy.size()));
  FIsEmpty = false;
  PrepareImage();
  Changed();
}

void THTMLPicture::Draw(TCanvas* canvas, const TRect& rect) {
  if (FIsEmpty || canvas == nullptr) return;
  TOpenedImage opened = OpenPictureImage(FDatastream);
  if (opened.Image == nullptr) return;
  if (opened.Image->GetFormat() == ifBMP) {
    std::unique_ptr<TBitmap> bitmap = TransparentBitmapOf(FDatastream);
    if (bitmap != nullptr) canvas->StretchDraw(rect, bitmap.get());
    return;
  }
  TGPGraphics graphics(canvas->Handle());
  graphics.DrawImageRect(opened.Image.get(), rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

// The list holds plain pointers, so the pictures have to be deleted explicitly.
THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

// The new picture's ID is empty, so FindPicture cannot match it by address until the caller sets
// one or loads a URL that does.
THTMLPicture* THTMLPictureCache::AddPicture() {
  auto* picture = new THTMLPicture();
  Add(picture);
  return picture;
}

THTMLPicture* THTMLPictureCache::FindPicture(const String& id) const {
  for (int i = 0; i < Count(); ++i) {
    if (GetPicture(i)->ID() == id) return GetPicture(i);
  }
  return nullptr;
}

THTMLPicture* THTMLPictureCache::GetPicture(int index) const { return static_cast<THTMLPicture*>(Get(index)); }

// The cache owns the value from now on and ClearPictures will delete it, so it must not be freed
// elsewhere or stored twice.
void THTMLPictureCache::SetPicture(int index, THTMLPicture* value) { Put(index, value); }

void THTMLPictureCache::ClearPictures() {
  for (int i = 0; i < Count(); ++i) delete GetPicture(i);
  Clear();
}

bool THTMLPictureCache::Animate() {
  bool advanced = false;
  for (int i = 0; i < Count(); ++i) {
    // Every picture is stepped even after one has advanced, because Step also moves that picture's
    // own tick counter.
    if (GetPicture(i)->Step()) advanced = true;
  }
  return advanced;
}

// Created suspended so that free-on-terminate is set before the thread can run and finish.
TDownLoadThread::TDownLoadThread(THTMLPicture* aHTMLPicture) : TThread(true), FHTMLPicture(aHTMLPicture) {
  SetFreeOnTerminate(true);
}

// The thread may delete itself at any moment after Start, so its pointer is not kept.
void TDownLoadThread::Launch(THTMLPicture* aHTMLPicture) { (new TDownLoadThread(aHTMLPicture))->Start(); }

KES_PUBLISHED_CPP(THTMLPicture) {
  b.Property(u"Stretch", &THTMLPicture::Stretch, &THTMLPicture::SetStretch);
  b.Property(u"ID", &THTMLPicture::ID, &THTMLPicture::SetID);
  b.Property(u"IsDB", &THTMLPicture::IsDB, &THTMLPicture::SetIsDB).Default(0);
  b.Property(u"Asynch", &THTMLPicture::Asynch, &THTMLPicture::SetAsynch).Default(1);
  // A null setter makes the property read-only, as with the frame positions below.
  b.Property(u"Busy", &THTMLPicture::Busy, nullptr);
  b.Property(u"Frame", &THTMLPicture::Frame, &THTMLPicture::SetFrame).Default(1);
  b.Property(u"FrameXPos", &THTMLPicture::FrameXPos, nullptr);
  b.Property(u"FrameYPos", &THTMLPicture::FrameYPos, nullptr);
  b.Property(u"OnFrameChange", &THTMLPicture::OnFrameChange, &THTMLPicture::OnFrameChange);
  b.Property(u"OnDownLoadProgress", &THTMLPicture::OnDownLoadProgress, &THTMLPicture::OnDownLoadProgress);
  b.Property(u"OnDownLoadCancel", &THTMLPicture::OnDownLoadCancel, &THTMLPicture::OnDownLoadCancel);
  b.Property(u"OnDownLoadComplete", &THTMLPicture::OnDownLoadComplete, &THTMLPicture::OnDownLoadComplete);
  b.Property(u"OnDownLoadError", &THTMLPicture::OnDownLoadError, &THTMLPicture::OnDownLoadError);
}
