// An object's liveness marker asked for by two threads at once (the engine's thread firing
// an event and the interface thread guarding the same object): both guards must see the
// object go. Run under ASan; the object going while another thread guards it runs in a program
// of its own under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rtl/Guard.h"

namespace {

struct TWatched {
  const TGuardToken& GuardToken() const { return FToken; }
  TGuardToken FToken;
};

// Both threads walk the same fresh objects, taking a guard on each, side by side; the objects
// then go. Counts the guards that still read alive.
int GuardsStillAliveAfterTheObjectsWent(int rounds, int objectsPerRound) {
  int stale = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::unique_ptr<TWatched>> objects;
    for (int i = 0; i < objectsPerRound; ++i) objects.push_back(std::make_unique<TWatched>());
    std::vector<TGuard<TWatched>> engineSide(objects.size());
    std::vector<TGuard<TWatched>> interfaceSide(objects.size());
    const auto guardAll = [&objects](std::vector<TGuard<TWatched>>& guards) {
      for (size_t i = 0; i < objects.size(); ++i) guards[i] = TGuard<TWatched>(objects[i].get());
    };
    std::latch start(2);
    std::thread engine([&] {
      start.arrive_and_wait();
      guardAll(engineSide);
    });
    start.arrive_and_wait();
    guardAll(interfaceSide);
    engine.join();
    objects.clear();
    for (size_t i = 0; i < engineSide.size(); ++i) stale += engineSide[i].Alive() + interfaceSide[i].Alive();
  }
  return stale;
}

TEST(GuardTokenTest, TwoThreadsAskingAtOnceBothSeeTheObjectGo) {
  EXPECT_EQ(GuardsStillAliveAfterTheObjectsWent(20, 5000), 0);
}

TEST(GuardTokenTest, AnObjectGoingWhileAnotherThreadGuardsItIsNoDataRace) {
  EXPECT_EQ(std::system("'" KES_GUARD_RACE_PROBE "'"), 0);
}

}  // namespace
