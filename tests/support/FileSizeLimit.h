#pragma once
// A disk that fills part way through a save, stood in for by a limit on the size of the files
// this process writes: a write past it fails as one onto a full disk does.
#include <signal.h>
#include <sys/resource.h>

namespace test_support {

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &FKept);
    FKeptSignal = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, FKept.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FKept);
    signal(SIGXFSZ, FKeptSignal);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FKept{};
  sighandler_t FKeptSignal = SIG_DFL;
};

}  // namespace test_support
