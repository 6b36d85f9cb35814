// Times writing an ISO image of a tree through the engine, beside
// "xorriso -as mkisofs" on the same tree and a plain copy of the same bytes.
//
//   qelvaron_bench [--megabytes N] [--files N] [--folder PATH]
//
// Defaults: 2048 MB in 10000 files under a temporary folder, removed afterwards.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineRecords.h"

namespace fs = std::filesystem;
namespace rec = EngineRecords;

namespace {

struct Settings {
  int64_t Megabytes = 2048;
  int Files = 10000;
  fs::path Folder;
};

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--megabytes") settings.Megabytes = std::atoll(argv[i + 1]);
    else if (name == "--files") settings.Files = std::atoi(argv[i + 1]);
    else if (name == "--folder") settings.Folder = argv[i + 1];
  }
  return settings;
}

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Files of equal size in folders of 100, filled with a cheap changing pattern.
std::vector<fs::path> MakeTree(const fs::path& tree, const Settings& settings) {
  std::vector<fs::path> files;
  int64_t size = settings.Megabytes * 1024 * 1024 / settings.Files;
  std::vector<uint64_t> block(static_cast<std::size_t>(size + 7) / 8);
  for (int i = 0; i < settings.Files; ++i) {
    std::string folderName = "d", fileName = "file";
    folderName += std::to_string(i / 100);
    fileName += std::to_string(i);
    fs::path folder = tree / folderName;
    fs::create_directories(folder);
    for (std::size_t k = 0; k < block.size(); ++k) block[k] = (k + 1) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(i);
    files.push_back(folder / (fileName + ".dat"));
    std::ofstream(files.back(), std::ios::binary).write(reinterpret_cast<const char*>(block.data()), size);
  }
  return files;
}

void PlainCopy(const std::vector<fs::path>& files, const fs::path& target) {
  std::ofstream out(target, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      out.write(buffer.data(), in.gcount());
  }
}

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct Done {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Finished = false;
  std::u16string Error;
};

template <typename Result, typename... Args>
Result Call(void* library, const char* name, Args... args) {
  auto function = reinterpret_cast<Result (*)(Args...)>(dlsym(library, name));
  if (function == nullptr) {
    std::fprintf(stderr, "missing export %s\n", name);
    std::exit(2);
  }
  return function(args...);
}

void Check(int32_t code, const char* what) {
  if (code != 0) {
    std::fprintf(stderr, "%s failed with code %d\n", what, code);
    std::exit(1);
  }
}

void EngineImage(void* library, const fs::path& tree, const fs::path& work, const fs::path& image) {
  std::ofstream(work / "drives.ini") << "[Media]\nFolder=" << (work / "media").string() << "\n[Drive E]\n";
  setenv("QELVARON_DRIVES", (work / "drives.ini").c_str(), 1);
  Check(Call<int32_t>(library, "Initialize", int32_t{0}, uint8_t{1}), "Initialize");
  static Done done;
  Call<int32_t>(library, "SetBurnDoneEventCallback", +[](const char16_t* error, void*) {
    std::lock_guard lock(done.Mutex);
    done.Error = error;
  }, static_cast<void*>(nullptr));
  Call<int32_t>(library, "SetJobDoneEventCallback", +[](void*) {
    {
      std::lock_guard lock(done.Mutex);
      done.Finished = true;
    }
    done.Changed.notify_all();
  }, static_cast<void*>(nullptr));
  Check(Call<int32_t>(library, "CreateProject", int32_t{2}, int32_t{-1}), "CreateProject");
  std::u16string source = U16(tree.string()), destination = u"\\", spec = u"*.*", path = U16(image.string());
  std::vector<uint8_t> record(rec::AddDirRec::Size, 0);
  rec::PutPtr(record.data(), rec::AddDirRec::Source, source.c_str());
  rec::PutPtr(record.data(), rec::AddDirRec::Destination, destination.c_str());
  rec::PutPtr(record.data(), rec::AddDirRec::FileSpec, spec.c_str());
  rec::PutI32(record.data(), rec::AddDirRec::Attributes, 127);
  rec::PutU8(record.data(), rec::AddDirRec::Recursive, 1);
  Check(Call<int32_t>(library, "AddDir", static_cast<const uint8_t*>(record.data())), "AddDir");
  Check(Call<int32_t>(library, "SetBurnDevice", u'Z'), "SetBurnDevice");
  Check(Call<int32_t>(library, "SetImageFilePath", path.c_str()), "SetImageFilePath");
  Check(Call<int32_t>(library, "Prepare"), "Prepare");
  Check(Call<int32_t>(library, "Burn"), "Burn");
  std::unique_lock lock(done.Mutex);
  done.Changed.wait(lock, [] { return done.Finished; });
  if (!done.Error.empty()) std::fprintf(stderr, "the engine reported an error\n");
  lock.unlock();
  Call<int32_t>(library, "DeInitialize");
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings = ParseArguments(argc, argv);
  bool ownFolder = settings.Folder.empty();
  if (ownFolder) {
    char pattern[] = "/tmp/qelvaron-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    settings.Folder = pattern;
  }
  fs::path tree = settings.Folder / "tree";
  fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  void* library = dlopen((self / "Qelvaron.dll").c_str(), RTLD_NOW);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  std::printf("tree: %lld MB in %d files\n", static_cast<long long>(settings.Megabytes), settings.Files);
  std::vector<fs::path> files = MakeTree(tree, settings);

  double copy = Seconds([&] { PlainCopy(files, settings.Folder / "copy.bin"); });
  fs::remove(settings.Folder / "copy.bin");
  double engine = Seconds([&] { EngineImage(library, tree, settings.Folder, settings.Folder / "engine.iso"); });
  fs::remove(settings.Folder / "engine.iso");
  std::string command = "xorriso -as mkisofs -quiet -J -R -o " + (settings.Folder / "xorriso.iso").string() + " " +
                        tree.string() + " >/dev/null 2>&1";
  double xorriso = Seconds([&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xorriso failed\n");
  });
  fs::remove(settings.Folder / "xorriso.iso");

  std::printf("plain copy      %8.2f s\n", copy);
  std::printf("engine image    %8.2f s   %.2fx the copy\n", engine, engine / copy);
  std::printf("xorriso mkisofs %8.2f s   %.2fx the copy\n", xorriso, xorriso / copy);
  std::printf("engine / xorriso: %.2f\n", engine / xorriso);
  if (ownFolder) fs::remove_all(settings.Folder);
  return 0;
}
