// Built with ThreadSanitizer: an object goes on one thread while another takes a guard of it
// or reads a guard taken before. Exits nonzero (the sanitizer's report) on a data race.
#include <latch>
#include <memory>
#include <thread>

#include "platform/rtl/Guard.h"

namespace {

struct TWatched {
  const TGuardToken& GuardToken() const { return FToken; }
  TGuardToken FToken;
};

// The object starts going (its token cleared) while the other thread does what it is given.
template <class TOther>
bool GoesWhileTheOtherThread(TWatched& object, TOther other) {
  std::latch start(2);
  bool sawItAlive = false;
  std::thread engine([&] {
    start.arrive_and_wait();
    sawItAlive = other();
  });
  start.arrive_and_wait();
  object.FToken.Clear();
  engine.join();
  return sawItAlive;
}

}  // namespace

int main() {
  TWatched fresh;
  GoesWhileTheOtherThread(fresh, [&fresh] { return TGuard<TWatched>(&fresh).Alive(); });
  TWatched guarded;
  const TGuard<TWatched> takenBefore(&guarded);
  GoesWhileTheOtherThread(guarded, [&takenBefore] { return takenBefore.Alive(); });
  return takenBefore.Alive() ? 1 : 0;
}
