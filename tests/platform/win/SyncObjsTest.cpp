/*
 * Checks the Win32 style events and mutexes: how waiting changes their state, how names are shared
 * and who owns a mutex. Most waits use a timeout of 0, which only asks for the present state, so
 * the results do not depend on timing. Threads are joined before their results are read.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/win/SyncObjs.h"
#include "platform/win/Threads.h"

namespace {

// Closes the handle at the end of the scope, also when an ASSERT leaves the test early. It must
// not be copied, or the same handle would be closed twice.
struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() { CloseHandle(handle); }
};

TEST(SyncObjects, EventResetRules) {
  struct Case {
    BOOL manualReset;
    DWORD secondWait;
  };
  // A manual-reset event lets the second wait through as well; an auto-reset event is used up by
  // the first.
  for (Case c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
    HandleCloser event{CreateEvent(nullptr, c.manualReset, FALSE, u"")};
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
    SetEvent(event.handle);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), c.secondWait) << c.manualReset;
  }
}

TEST(SyncObjects, WaitForMultipleAnyAndAll) {
  HandleCloser first{CreateEvent(nullptr, FALSE, FALSE, u"")};
  HandleCloser second{CreateEvent(nullptr, FALSE, TRUE, u"")};
  HANDLE both[] = {first.handle, second.handle};
  // Waiting for all must not consume the one that is signalled.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10), WAIT_TIMEOUT);
  // The result carries the index of the signalled handle, here 1 for the second. This wait uses
  // the event up, so the next one times out.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(first.handle);
  SetEvent(second.handle);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
  HANDLE stale = first.handle;
  EXPECT_EQ(WaitForMultipleObjects(0, &stale, FALSE, 0), WAIT_FAILED);
}

TEST(SyncObjects, NamedObjectsShareOneNamespace) {
  HandleCloser created{CreateEvent(nullptr, TRUE, FALSE, u"Test.Named")};
  HandleCloser again{CreateEvent(nullptr, TRUE, FALSE, u"Test.Named")};
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HandleCloser opened{OpenEvent(EVENT_ALL_ACCESS, FALSE, u"Test.Named")};
  ASSERT_NE(opened.handle, nullptr);
  SetEvent(again.handle);
  EXPECT_EQ(WaitForSingleObject(opened.handle, 0), WAIT_OBJECT_0);
  // Events and mutexes share their names, so a mutex can't take the name of an existing event.
  // Names are also case sensitive, as the next line shows.
  EXPECT_EQ(CreateMutex(nullptr, FALSE, u"Test.Named"), nullptr);
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"test.named"), nullptr);
}

TEST(SyncObjects, NamedObjectGoesWithItsLastHandle) {
  // The only handle is closed at once, so the name must be free again.
  CloseHandle(CreateEvent(nullptr, TRUE, TRUE, u"Test.Transient"));
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"Test.Transient"), nullptr);
}

TEST(SyncObjects, MutexBelongsToOneThreadAndNests) {
  HandleCloser mutex{CreateMutex(nullptr, TRUE, u"")};
  EXPECT_EQ(WaitForSingleObject(mutex.handle, 0), WAIT_OBJECT_0);  // owner enters again
  auto otherThreadGets = [&] {
    DWORD result = 0;
    BOOL released = TRUE;
    std::thread([&] {
      released = ReleaseMutex(mutex.handle);
      result = WaitForSingleObject(mutex.handle, 0);
      if (result == WAIT_OBJECT_0) ReleaseMutex(mutex.handle);
    }).join();
    EXPECT_FALSE(released);
    return result;
  };
  // Creation as owner and the wait above count as two entries. After one release the other thread
  // is still refused; only the second release frees the mutex.
  EXPECT_EQ(otherThreadGets(), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex.handle));
  EXPECT_EQ(otherThreadGets(), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex.handle));
  EXPECT_EQ(otherThreadGets(), WAIT_OBJECT_0);
  EXPECT_FALSE(ReleaseMutex(mutex.handle));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
}

TEST(SyncObjects, MutexOfAnEndedOwnerIsAbandonedToTheNextWaiter) {
  HandleCloser mutex{CreateMutex(nullptr, FALSE, u"")};
  std::thread([&] { WaitForSingleObject(mutex.handle, INFINITE); }).join();
  // The abandoned result still makes this thread the owner, so it has to release the mutex; after
  // that a wait gives the normal result again.
  EXPECT_EQ(WaitForSingleObject(mutex.handle, 0), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(mutex.handle));
  EXPECT_EQ(WaitForSingleObject(mutex.handle, 0), WAIT_OBJECT_0);
  ReleaseMutex(mutex.handle);
}

TEST(SyncObjects, EventWakesAWaitingThread) {
  TEvent event(false, false);
  TWaitResult result = wrError;
  std::thread waiter([&] { result = event.WaitFor(INFINITE); });
  // It doesn't matter whether the waiter is already waiting: an auto-reset event stays signalled
  // until one wait takes it.
  event.SetEvent();
  waiter.join();
  EXPECT_EQ(result, wrSignaled);
  EXPECT_EQ(event.WaitFor(0), wrTimeout);
}

}  // namespace
