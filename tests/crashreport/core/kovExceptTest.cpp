/*
 * Drives the library's start-up and shutdown and checks what each leaves behind: crash history,
 * temporary folder, named shared memory and the armed state. Settings reach the library as the
 * handle of a module built from a settings stream, so SetLibModule has to run before
 * KovExceptInitialization. The tests that initialize in this process also finalize in it, while
 * the failing start-up runs in a child process that gtest starts.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "crashreport/core/kovExcept.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/FileMapping.h"
#include "platform/win/SyncObjs.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

// Opening an existing mapping tells whether the name is in use without creating it; the handle is
// closed at once so that the probe itself does not keep the object alive.
bool NamedMappingExists(const char16_t* base) {
  HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, KovObjectName(base));
  if (mapping) CloseHandle(mapping);
  return mapping != nullptr;
}

int gArmed = 0, gDisarmed = 0;

class StartupTest : public ::testing::Test {
 protected:
  // The settings module and the arm routines are process-wide. gtest runs TearDown even after a
  // failed ASSERT, so neither leaks into the next test.
  void TearDown() override {
    SetLibModule(nullptr);
    SetArmRoutines({});
  }
};

}  // namespace

TEST_F(StartupTest, WithoutSettingsOnlyTheHistoryAndTheTemporaryFolderAreTouched) {
  const String folder = LibraryTempFolder();
  // The folder name already ends with a separator, so the file name is simply appended.
  const std::string leftOver = WideStrToUtf8(folder) + "old.kbr";
  std::ofstream(leftOver) << "left over";  // by a run a day ago
  std::filesystem::last_write_time(leftOver, std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
  const TCrashTimes history = {100, 90, 0, 0, 0, 0, 0, 0, 0, 0};
  // The child plays the instance that crashed and restarts: it addresses its record to the
  // parent's process id, which makes this test process the successor.
  const pid_t predecessor = fork();
  if (predecessor == 0) {
    const bool published = PublishRestartRecord(uint32_t(getppid()), EncodeRestartRecord(uint32_t(getpid()), history));
    usleep(50000);
    // _exit leaves without running the exit handlers and gtest state copied from the parent, and
    // carries the publishing result out as the status.
    _exit(published ? 0 : 1);
  }
  int status = 0;
  waitpid(predecessor, &status, 0);  // the record is ready once the predecessor has gone
  ASSERT_EQ(WEXITSTATUS(status), 0);

  KovExceptInitialization();
  EXPECT_EQ(CrashTimes(), history);
  EXPECT_FALSE(std::filesystem::exists(WideStrToUtf8(folder)));
  // On Linux the main thread's id equals the process id.
  EXPECT_EQ(MainThreadTid(), uint32_t(getpid()));
  EXPECT_FALSE(NamedMappingExists(u"kovExceptSettingsBuf2"));
  EXPECT_FALSE(NamedMappingExists(u"kovExceptThreadNameBuf"));
  EXPECT_FALSE(MainSettings());
  EXPECT_FALSE(LibraryArmed());
  KovExceptFinalization();
  EXPECT_FALSE(SettingsBufferOpen());
  EXPECT_FALSE(ThreadNameBufferOpen());
  // Start-up has loaded the predecessor's times into process-wide state; they are cleared for the
  // tests that follow.
  SetCrashTimes({});
}

TEST_F(StartupTest, ValidSettingsRecordThreadNamesAndEnabledArms) {
  SetArmRoutines({[] { ++gArmed; }, [] { ++gDisarmed; }});
  // The same process goes through start-up and shutdown twice, so the second round also shows that
  // initialization works again after a finalization.
  for (bool enabled : {false, true}) {
    gArmed = gDisarmed = 0;
    TSettingsModule module(TSettingsStream().Bool("Enabled", enabled));
    SetLibModule(module.Handle());
    KovExceptInitialization();
    EXPECT_TRUE(NamedMappingExists(u"kovExceptThreadNameBuf"));
    EXPECT_EQ(ThreadDisplayName(uint32_t(getpid()), false), u"main thread (" + FmtHexCardW(uint32_t(getpid())) + u")");
    EXPECT_EQ(LibraryArmed(), enabled);
    EXPECT_EQ(gArmed, enabled ? 1 : 0);
    KovExceptFinalization();
    EXPECT_EQ(gDisarmed, enabled ? 1 : 0);
    // The name list itself stays to the process's end, for threads still starting as the
    // library stops; the library holds it no more.
    EXPECT_FALSE(ThreadNameBufferOpen());
    EXPECT_FALSE(NamedMappingExists(u"kovExceptSettingsBuf2"));
  }
}

TEST_F(StartupTest, AnInternalErrorEndsWithAFailureCode) {
  TSettingsModule module(TSettingsStream().Bool("Enabled", false));
  EXPECT_EXIT(
      {
        // Another kind of object holds the thread-name list's name.
        CreateEvent(nullptr, TRUE, FALSE, KovObjectName(u"kovExceptThreadNameBuf"));
        SetLibModule(module.Handle());
        KovExceptInitialization();
      },
      ::testing::ExitedWithCode(kInternalErrorExitCode), "internal error \\(opening global buffer\\)");
}
