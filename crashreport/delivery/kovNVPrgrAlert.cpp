/*
 * Keeps the state of a progress alert and shows it through an optional view made by a process-wide
 * factory. A new title, position or current area is stored under FLock, and Refresh then runs with
 * the lock released so that the view can read the state back through the locking getters. Areas
 * lie end to end by weight, and BarValue maps the position inside the current one onto the whole
 * bar. Show takes a screen slot for an alert that is not activated and builds the view; Close
 * leaves that slot held. AlertIcon stands apart and turns a bitmap resource into a blended
 * picture.
 */
#include "crashreport/delivery/kovNVPrgrAlert.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

constexpr int32_t kSlotCount = 8;

std::mutex gFactoryLock;
TAlertViewFactory gFactory;

}  // namespace

void SetProgressAlertViewFactory(TAlertViewFactory factory) {
  std::lock_guard lock(gFactoryLock);
  gFactory = std::move(factory);
}

TAlertSlot::TAlertSlot() {
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (int32_t j = 0; j < kSlotCount; ++j) {
    const std::string path = folder + "/kovProgressAlertPos" + std::to_string(j) + "-" + std::to_string(getuid());
    // O_CLOEXEC keeps a program started later from inheriting the descriptor, and with it the
    // lock, which would hold the slot after this alert is gone.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A slot file another user made first is not ours to lock: that user could hold it for good.
    struct stat facts {};
    const bool own = fd >= 0 && fstat(fd, &facts) == 0 && facts.st_uid == getuid();
    // The lock belongs to this one opening of the file, so a second alert in the same process is
    // refused too and moves on to the next index. LOCK_NB makes a taken slot fail at once instead
    // of waiting.
    if (own && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      FFd = fd;
      FIndex = j;
      return;
    }
    if (fd >= 0) close(fd);
  }
}

TAlertSlot::~TAlertSlot() {
  // Closing the descriptor releases the lock; the file itself stays for the next taker.
  if (FFd >= 0) close(FFd);
}

TIProgressAlert::~TIProgressAlert() { Close(); }

int32_t TIProgressAlert::Slot() const {
  std::lock_guard lock(FLock);
  return FSlot ? std::max(FSlot->Index(), 0) : 0;
}

// The view is told on its own thread only; other threads' changes show
// with the next change made there.
void TIProgressAlert::Refresh() {
  if (FView && std::this_thread::get_id() == FViewThread) FView->Update(*this);
}

String TIProgressAlert::GetTitle() const {
  std::lock_guard lock(FLock);
  return FTitle;
}

void TIProgressAlert::SetTitle(const String& text) {
  {
    std::lock_guard lock(FLock);
    FTitle = text;
  }
  // Runs after the block above has released FLock: the mutex is not recursive, so a view calling a
  // getter from Update would deadlock.
  Refresh();
}

int32_t TIProgressAlert::GetPosition() const {
  std::lock_guard lock(FLock);
  return FPosition;
}

void TIProgressAlert::SetPosition(int32_t position) {
  {
    std::lock_guard lock(FLock);
    FPosition = position;
  }
  Refresh();
}

void TIProgressAlert::AddArea(const String& text, int64_t weight) {
  std::lock_guard lock(FLock);
  const String shown = text.empty() && !FAreas.empty() ? FAreas.back().text : text;
  // The old total is the new area's start: weights 300 and 100 give starts 0 and 300.
  FAreas.push_back({FTotal, weight, shown});
  FTotal += weight;
}

void TIProgressAlert::ClearAreas() {
  std::lock_guard lock(FLock);
  FAreas.clear();
  FCurrent = 0;
  FTotal = 0;
}

void TIProgressAlert::AreaDone() { SetCurrentArea(GetCurrentArea() + 1); }

int32_t TIProgressAlert::GetCurrentArea() const {
  std::lock_guard lock(FLock);
  return FCurrent;
}

void TIProgressAlert::SetCurrentArea(int32_t area) {
  {
    std::lock_guard lock(FLock);
    const int32_t count = int32_t(FAreas.size());
    if (area == FCurrent || area < 0 || area > count) return;
    // With three areas, area 3 keeps index 2 at position 1000, so FCurrent stays a valid index
    // while the bar reads full.
    FCurrent = area == count ? count - 1 : area;
    FPosition = area == count ? 1000 : 0;
  }
  Refresh();
}

String TIProgressAlert::Caption() const {
  std::lock_guard lock(FLock);
  if (FAreas.empty()) return {};
  return FAreas[size_t(FCurrent)].text;
}

int32_t TIProgressAlert::BarValue() const {
  std::lock_guard lock(FLock);
  if (FTotal <= 0 || FAreas.empty()) return FPosition;
  const TArea& area = FAreas[size_t(FCurrent)];
  // With weights 300 and 100, position 500 in the second area gives (300 + 50) * 1000 / 400 = 875.
  return int32_t((area.start + area.weight * FPosition / 1000) * 1000 / FTotal);
}

bool TIProgressAlert::Show(HWND parent, bool activate) {
  {
    std::lock_guard lock(FLock);
    if (FShown) return false;
    if (FAreas.empty()) {
      FAreas.push_back({0, 1000, u"Please wait..."});
      FTotal = 1000;
    }
    FShown = true;
    if (!activate) FSlot = std::make_unique<TAlertSlot>();
  }
  TAlertViewFactory factory;
  {
    std::lock_guard lock(gFactoryLock);
    // The factory is copied so that it runs without gFactoryLock, and without FLock, since it is
    // handed this alert and may query it.
    factory = gFactory;
  }
  if (factory) {
    FView = factory(*this, parent, activate);
    FViewThread = std::this_thread::get_id();
  }
  Refresh();
  return true;
}

void TIProgressAlert::Close() {
  if (FView && std::this_thread::get_id() == FViewThread) FView.reset();
  std::lock_guard lock(FLock);
  FShown = false;
}

bool TIProgressAlert::IsShown() const {
  std::lock_guard lock(FLock);
  return FShown;
}

IProgressAlert CreateProgressAlert(const String& title, HMODULE bitmapModule, const String& bitmapName) {
  return std::make_shared<TIProgressAlert>(title, bitmapModule, bitmapName);
}

namespace {

// One pixel 0xAARRGGBB over the background in the same layout.
uint32_t BlendOver(uint32_t pixel, uint32_t background) {
  // Alpha 0..255 becomes a weight of 1..256, so the division by 256 can be a shift. Alpha 255
  // gives the pixel's colour exactly; alpha 0 still gives it 1/256.
  const uint32_t e = (pixel >> 24) + 1;
  // Red and blue are blended in one multiplication, as the eight empty bits above each take its
  // product; the mask then drops the fractions. The result's top byte is 0.
  const uint32_t redBlue = (((256 - e) * (background & 0xFF00FF) + e * (pixel & 0xFF00FF)) >> 8) & 0xFF00FF;
  const uint32_t green = (((256 - e) * (background & 0xFF00) + e * (pixel & 0xFF00)) >> 8) & 0xFF00;
  return redBlue | green;
}

}  // namespace

INVBitmap AlertIcon(HMODULE module, const String& name, int32_t size, uint32_t background) {
  constexpr size_t kHeaderSize = 40;
  HRSRC resource = name.empty() ? nullptr : FindResource(module, name, RT_BITMAP);
  // The exact size is checked before anything is read, which keeps the header and every row read
  // below inside the resource.
  if (!resource || SizeofResource(module, resource) != kHeaderSize + size_t(size) * size_t(size) * 4) return nullptr;
  INVBitmap icon = TINVBitmap::Create(size, size);
  if (!icon) return nullptr;
  const uint8_t* data = LoadResource(module, resource);
  int32_t height = 0;
  std::memcpy(&height, data + 8, sizeof height);
  // The pixel layout swaps red and blue against a colour value.
  const uint32_t swapped = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
  for (int32_t row = 0; row < size; ++row) {
    const int32_t stored = height < 0 ? size - 1 - row : row;  // a negative height is stored top-down
    const uint8_t* source = data + kHeaderSize + size_t(stored) * size_t(size) * 4;
    for (int32_t x = 0; x < size; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, source + size_t(x) * 4, 4);
      const uint32_t blended = BlendOver(pixel, swapped);
      std::memcpy(icon->Row(row) + size_t(x) * 4, &blended, 4);
    }
  }
  return icon;
}
