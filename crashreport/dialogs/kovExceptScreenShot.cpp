#include "crashreport/dialogs/kovExceptScreenShot.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "crashreport/catching/kovHandlers.h"
#include "crashreport/dialogs/kovAssistantReport.h"
#include "crashreport/vcl/kovNVBitmapCapture.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

uint32_t ScreenShotWaitMs = 1500;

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

// On the interface thread only.
INVBitmap OpaqueShot() {
  INVBitmap shot = TakeScreenShot(true);
  if (!shot) return nullptr;
  // The capture leaves the fourth byte 0; on a form the picture is drawn through a DIB
  // section, whose fourth byte this platform keeps: the shot is made opaque.
  for (int32_t y = 0; y < shot->GetHeight(); ++y)
    for (int32_t x = 0; x < shot->GetWidth(); ++x) shot->Row(y)[x * 4 + 3] = 255;
  return shot;
}

// Shared by the waiting thread and the call queued to the interface thread, which may run
// after the wait has given up.
struct TShotRequest {
  std::mutex lock;
  std::condition_variable done;
  bool answered = false, abandoned = false;
  INVBitmap shot;
};

void AnswerRequest(TShotRequest& request) {
  {
    std::lock_guard lock(request.lock);
    if (request.abandoned) return;
  }
  INVBitmap shot;
  try {
    shot = OpaqueShot();
  } catch (...) {
    // A failed capture is no picture; the program's loop goes on.
  }
  std::lock_guard lock(request.lock);
  request.shot = std::move(shot);
  request.answered = true;
  request.done.notify_all();
}

// A frozen interface thread, or the one that failed, never answers: not asked.
INVBitmap ShotFromInterfaceThread(TIKEException& exc) {
  const DWORD ui = InterfaceThreadId();
  if (exc.GetExceptType() == etFrozen || exc.GetCrashedThreadId() == ui) return nullptr;
  auto request = std::make_shared<TShotRequest>();
  // A main thread held while the exception is handled would not take the call.
  const bool released = ReleaseHeldMainThread();
  TThread::Queue(nullptr, [request] { AnswerRequest(*request); });
  INVBitmap shot;
  {
    std::unique_lock lock(request->lock);
    request->done.wait_for(lock, std::chrono::milliseconds(ScreenShotWaitMs), [&] { return request->answered; });
    request->abandoned = !request->answered;
    shot = request->shot;
  }
  if (released) HoldMainThreadAgain();
  return shot;
}

}  // namespace

INVBitmap ProgramScreenShot(const IKEException& exc) {
  if (!exc || !TakesScreenShot(*exc)) return nullptr;
  {
    std::lock_guard lock(gShotsLock);
    if (INVBitmap* kept = Kept(exc)) return *kept;
  }
  // Not under the lock: the interface thread may ask for the shot while this one waits.
  INVBitmap shot = GetCurrentThreadId() == InterfaceThreadId() ? OpaqueShot() : ShotFromInterfaceThread(*exc);
  if (!shot) return nullptr;
  std::lock_guard lock(gShotsLock);
  if (INVBitmap* kept = Kept(exc)) return *kept;
  gShots.emplace_back(exc, shot);
  return shot;
}

void KeepScreenShot(const IKEException& exc, const INVBitmap& bitmap) {
  if (!exc) return;
  std::lock_guard lock(gShotsLock);
  if (INVBitmap* kept = Kept(exc)) *kept = bitmap;
  else gShots.emplace_back(exc, bitmap);
}
