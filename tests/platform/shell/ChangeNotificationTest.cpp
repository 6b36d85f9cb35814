/*
 * Watches temporary folders through change handles, which are waited for like events. After a
 * signal, FindNextChangeNotification must be called before the handle can report a further change,
 * and FindCloseChangeNotification ends the watch.
 */
#include <gtest/gtest.h>

#include "platform/shell/ChangeNotification.h"
#include "platform/win/SyncObjs.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

using ChangeNotification = TempHome;

constexpr DWORD kNameChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
// Generous: the wait ends as soon as the change arrives.
constexpr DWORD kPatience = 10000;

TEST_F(ChangeNotification, FileCreatedInWatchedFolderSignalsTheHandle) {
  HANDLE change = FindFirstChangeNotification(Path(), FALSE, kNameChanges);
  ASSERT_NE(change, INVALID_HANDLE_VALUE);
  // Nothing has changed yet, so the handle must be unsignalled; otherwise the next wait would
  // prove nothing about the new file.
  EXPECT_EQ(WaitForSingleObject(change, 0), WAIT_TIMEOUT);
  MakeFile("new.txt", 1);
  EXPECT_EQ(WaitForSingleObject(change, kPatience), WAIT_OBJECT_0);
  ASSERT_TRUE(FindNextChangeNotification(change));
  MakeDir("folder");
  HANDLE other = CreateEvent(nullptr, TRUE, FALSE, u"");
  HANDLE both[] = {other, change};
  // The event is never set, so the wait can only end through the second handle, at index 1.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kPatience), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(FindCloseChangeNotification(change));
  EXPECT_FALSE(FindNextChangeNotification(change));
  CloseHandle(other);
}

TEST_F(ChangeNotification, SubtreeWatchSeesDeeperFolders) {
  MakeDir("sub");
  // The folder sub exists before the watch starts, and only TRUE, for the whole subtree, brings
  // the file inside it into view.
  HANDLE change = FindFirstChangeNotification(Path(), TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(change, INVALID_HANDLE_VALUE);
  MakeFile("sub/deep.txt", 1);
  EXPECT_EQ(WaitForSingleObject(change, kPatience), WAIT_OBJECT_0);
  FindCloseChangeNotification(change);
}

TEST_F(ChangeNotification, MissingFolderOrEmptyFilterIsRefused) {
  EXPECT_EQ(FindFirstChangeNotification(Path("missing"), FALSE, kNameChanges), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(FindFirstChangeNotification(Path(), FALSE, 0), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindCloseChangeNotification(nullptr));
}

}  // namespace
