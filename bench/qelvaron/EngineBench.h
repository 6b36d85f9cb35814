#pragma once
// What the engine's benchmarks share: the engine loaded from beside the program with a virtual
// drive E in a work folder, its exports called by name, and a burn onto E waited for.
#include <dlfcn.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace engine_bench {

namespace fs = std::filesystem;

inline std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

template <typename Result, typename... Args>
Result Call(void* library, const char* name, Args... args) {
  auto function = reinterpret_cast<Result (*)(Args...)>(dlsym(library, name));
  if (function == nullptr) {
    std::fprintf(stderr, "missing export %s\n", name);
    std::exit(2);
  }
  return function(args...);
}

inline void Check(int32_t code, const char* what) {
  if (code == 0) return;
  std::fprintf(stderr, "%s failed with code %d\n", what, code);
  std::exit(1);
}

struct JobDone {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Finished = false;
};

inline JobDone& TheJobDone() {
  static JobDone done;
  return done;
}

// The engine with drive E holding a DVD+R whose media live under `work`/media.
inline void* StartEngine(const fs::path& work) {
  const fs::path library_path = fs::read_symlink("/proc/self/exe").parent_path() / "Qelvaron.dll";
  void* library = dlopen(library_path.c_str(), RTLD_NOW);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(1);
  }
  std::ofstream(work / "drives.ini") << "[Media]\nFolder=" << (work / "media").string()
                                     << "\n[Drive E]\nMedium=DVD+R\n";
  setenv("QELVARON_DRIVES", (work / "drives.ini").c_str(), 1);
  Check(Call<int32_t>(library, "Initialize", int32_t{0}, uint8_t{0}), "Initialize");
  Call<int32_t>(
      library, "SetJobDoneEventCallback",
      +[](void*) {
        JobDone& done = TheJobDone();
        std::lock_guard lock(done.Mutex);
        done.Finished = true;
        done.Changed.notify_all();
      },
      static_cast<void*>(nullptr));
  return library;
}

// Burns the project onto E, waits for the job and opens the disc's session; its handle.
inline int32_t BurnAndOpenSession(void* library) {
  Check(Call<int32_t>(library, "SetBurnDevice", u'E'), "SetBurnDevice");
  Check(Call<int32_t>(library, "Prepare"), "Prepare");
  Check(Call<int32_t>(library, "Burn"), "Burn");
  {
    JobDone& done = TheJobDone();
    std::unique_lock lock(done.Mutex);
    done.Changed.wait(lock, [&] { return done.Finished; });
  }
  Check(Call<int32_t>(library, "SetReadDevice", u'E'), "SetReadDevice");
  int32_t session = 0;
  Check(Call<int32_t>(library, "OpenDiskSession", int32_t{-1}, int32_t{1}, &session, int32_t{0}), "OpenDiskSession");
  return session;
}

}  // namespace engine_bench
