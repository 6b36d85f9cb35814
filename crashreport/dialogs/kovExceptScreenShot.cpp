#include "crashreport/dialogs/kovExceptScreenShot.h"

#include <mutex>
#include <utility>
#include <vector>

#include "crashreport/dialogs/kovAssistantReport.h"
#include "crashreport/vcl/kovNVBitmapCapture.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

std::mutex gShotsLock;
// Held weakly: a shot goes with its exception.
std::vector<std::pair<std::weak_ptr<TIKEException>, INVBitmap>> gShots;

INVBitmap* Kept(const IKEException& exc) {
  std::erase_if(gShots, [](const auto& kept) { return kept.first.expired(); });
  for (auto& [owner, bitmap] : gShots)
    if (owner.lock() == exc) return &bitmap;
  return nullptr;
}

}  // namespace

INVBitmap ProgramScreenShot(const IKEException& exc) {
  if (!exc || !TakesScreenShot(*exc)) return nullptr;
  std::lock_guard lock(gShotsLock);
  if (INVBitmap* kept = Kept(exc)) return *kept;
  if (GetCurrentThreadId() != InterfaceThreadId()) return nullptr;
  INVBitmap shot = TakeScreenShot(true);
  if (!shot) return nullptr;
  // The capture leaves the fourth byte 0; on a form the picture is drawn through a DIB
  // section, whose fourth byte this platform keeps: the shot is made opaque.
  for (int32_t y = 0; y < shot->GetHeight(); ++y)
    for (int32_t x = 0; x < shot->GetWidth(); ++x) shot->Row(y)[x * 4 + 3] = 255;
  gShots.emplace_back(exc, shot);
  return shot;
}

void KeepScreenShot(const IKEException& exc, const INVBitmap& bitmap) {
  if (!exc) return;
  std::lock_guard lock(gShotsLock);
  if (INVBitmap* kept = Kept(exc)) *kept = bitmap;
  else gShots.emplace_back(exc, bitmap);
}
