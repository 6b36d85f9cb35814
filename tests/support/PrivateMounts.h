#pragma once
// A view of the file systems of the calling thread's own while the object lives, so that what a
// test mounts is seen by it alone. Linux moves only the calling thread (and the threads it starts)
// into a new view: threads already running (pools, the engine's worker that reads files) stay in
// the process's, and would not see what the thread mounts once the test is over. So when the
// object goes, the thread and those it started meanwhile come back to the process's view and to
// the folder they worked in. Declare it before the scope that unmounts, which runs in the view.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "tests/support/EveryThread.h"

namespace kes_test {

class TPrivateMounts {
 public:
  TPrivateMounts()
      : FProcessView(open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC)),
        FWorkFolder(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    FOwn = FProcessView >= 0 && FWorkFolder >= 0 && unshare(CLONE_NEWNS) == 0;
    FMade = FOwn && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }
  ~TPrivateMounts() {
    if (FOwn) {
      gPrivateView = std::filesystem::read_symlink("/proc/thread-self/ns/mnt").string();
      gProcessView = FProcessView;
      gWorkFolder = FWorkFolder;
      const std::string notBack = AskEveryThread(ComeBack, CameBack);
      gProcessView = gWorkFolder = -1;
      if (!notBack.empty()) ADD_FAILURE() << "back to the process's view of the file systems: " << notBack;
    }
    for (int fd : {FProcessView, FWorkFolder})
      if (fd >= 0) close(fd);
  }
  TPrivateMounts(const TPrivateMounts&) = delete;
  TPrivateMounts& operator=(const TPrivateMounts&) = delete;

  // Whether the view is the thread's own and mounts made in it are seen nowhere else.
  bool Made() const { return FMade; }

 private:
  // What the threads come back to, read by each as it comes; -1 once all have.
  static inline std::atomic<int> gProcessView{-1}, gWorkFolder{-1};
  static inline std::string gPrivateView;  // as /proc names it

  // A thread sharing its folders with another (those it started) cannot change its view.
  static void ComeBack() {
    const int view = gProcessView, folder = gWorkFolder;
    if (view >= 0 && unshare(CLONE_FS) == 0 && setns(view, CLONE_NEWNS) == 0) fchdir(folder);
  }
  static bool CameBack(const std::filesystem::path& task) {
    std::error_code gone;
    return std::filesystem::read_symlink(task / "ns/mnt", gone).string() != gPrivateView;
  }

  int FProcessView;
  int FWorkFolder;
  bool FOwn = false;
  bool FMade = false;
};

}  // namespace kes_test
