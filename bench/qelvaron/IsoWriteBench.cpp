// Times writing ISO images through the engine beside "xorriso -as mkisofs" and
// genisoimage on the same trees, each in a process of its own so its peak
// memory shows too:
//   flat    one folder of 20000 small files
//   large   10000 files of 1 GB in all, in folders of 100
//   many    100000 small files in folders of 1000
//   udf     the same as a UDF project: a UDF volume beside the ISO tree
//           (xorriso writes no UDF; its run is the plain ISO image, while
//           genisoimage writes its own UDF volume with -udf). The
//           engine then also holds the UDF snapshot of the tree (its file
//           names are the ISO tree's); the ISO folders read ahead to place
//           the files wait in a temporary file.
// Both times end with the image flushed to the disk. For the trees of 100000
// files it also times the project's size asked after the tree is dropped in
// and after a file is deleted, as the window asks for it.
//
//   qelvaron_bench [--scale PERCENT] [--folder PATH] [--repeat N] [--only NAME,...]
//
// Each tree is made once and written N times by each program in turn, so a
// load that comes and goes weighs on all of them alike; the figures are the
// medians, with the engine's time as a share of each other program's. The
// trees go to a temporary folder (or PATH), removed afterwards; a folder
// in memory (--folder /dev/shm/NAME) keeps a slow or shared disk out of the
// figures. On a 100000-file tree the engine peaked at 230 MiB against
// xorriso's 129 MiB while its image library kept, for each file, a copy of
// every folder of the file's path and the job held several copies of the
// file list; with streams of its own and one shared list it stays below. The
// UDF tree then peaked at 138 MiB (genisoimage -udf 85): each stream kept a
// copy of its path and the list of placed files outlived its use; with those
// gone it peaks at 122 MiB; with the project's items, the UDF snapshot and
// the planned list made compact (paths in shared blocks of text, a folder's
// part once for its files) 93 MiB, and the plain ISO tree 86 MiB, level with
// genisoimage. The rest is mostly the image library's own trees (35 MiB) and
// the project's tree (17 MiB), held together while the image is laid out.
// The flat tree's time is nearly all the image library's 8.3 name mangling:
// 20,000 names colliding in eight characters make it try some 15 million
// candidates, about 90% of the engine's instructions. xorriso does the same
// mangling besides its own work, so the engine stays near 0.4x its time.
// The large tree took 1.31-1.36x genisoimage's time in memory (0.87x on disk)
// while the engine asked the image library for data at an empty buffer, its
// writer thread waking the reader for every 2 KiB block; waiting until the
// buffer holds the piece asked for, 0.97-1.17x, also beside six busy
// processes (0.74x on disk).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/EngineRecords.h"

namespace fs = std::filesystem;
namespace rec = engine_records;

namespace {

struct Settings {
  int Scale = 100;  // percent of each tree's file count
  fs::path Folder;
  int Repeats = 1;
  std::string Only;  // names of the trees to time, separated by commas; all when empty
  bool Wanted(const std::string& tree) const {
    return Only.empty() || ("," + Only + ",").find("," + tree + ",") != std::string::npos;
  }
};

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--scale") settings.Scale = std::atoi(argv[i + 1]);
    else if (name == "--folder") settings.Folder = argv[i + 1];
    else if (name == "--repeat") settings.Repeats = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--only") settings.Only = argv[i + 1];
  }
  return settings;
}

struct TreeShape {
  const char* Name;
  int Files;
  int PerFolder;
  int64_t FileBytes;
  int32_t ProjectType = 2;  // a data disc; 6 a UDF one
};

// Files filled with a cheap changing pattern.
void MakeTree(const fs::path& tree, const TreeShape& shape) {
  std::vector<uint64_t> block(static_cast<std::size_t>(shape.FileBytes + 7) / 8);
  for (int i = 0; i < shape.Files; ++i) {
    fs::path folder = tree / ("d" + std::to_string(i / shape.PerFolder));
    if (i % shape.PerFolder == 0) fs::create_directories(folder);
    for (std::size_t k = 0; k < block.size(); ++k)
      block[k] = (k + 1) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(i);
    std::ofstream(folder / ("file" + std::to_string(i) + ".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), shape.FileBytes);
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

void AddFolder(void* library, const fs::path& tree) {
  std::u16string source = U16(tree.string()), destination = u"\\", spec = u"*.*";
  std::vector<uint8_t> record(rec::add_dir_rec::Size, 0);
  rec::PutPtr(record.data(), rec::add_dir_rec::Source, source.c_str());
  rec::PutPtr(record.data(), rec::add_dir_rec::Destination, destination.c_str());
  rec::PutPtr(record.data(), rec::add_dir_rec::FileSpec, spec.c_str());
  rec::PutI32(record.data(), rec::add_dir_rec::Attributes, 127);
  rec::PutU8(record.data(), rec::add_dir_rec::Recursive, 1);
  Check(Call<int32_t>(library, "AddDir", static_cast<const uint8_t*>(record.data())), "AddDir");
}

void EngineImage(const fs::path& library_path, const fs::path& tree, const fs::path& work, const fs::path& image,
                 int32_t projectType) {
  void* library = dlopen(library_path.c_str(), RTLD_NOW);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(1);
  }
  std::ofstream(work / "drives.ini") << "[Media]\nFolder=" << (work / "media").string() << "\n[Drive E]\n";
  setenv("QELVARON_DRIVES", (work / "drives.ini").c_str(), 1);
  Check(Call<int32_t>(library, "Initialize", int32_t{0}, uint8_t{1}), "Initialize");
  static Done done;
  Call<int32_t>(
      library, "SetBurnDoneEventCallback",
      +[](const char16_t* error, void*) {
        std::lock_guard lock(done.Mutex);
        done.Error = error;
      },
      static_cast<void*>(nullptr));
  Call<int32_t>(
      library, "SetJobDoneEventCallback",
      +[](void*) {
        {
          std::lock_guard lock(done.Mutex);
          done.Finished = true;
        }
        done.Changed.notify_all();
      },
      static_cast<void*>(nullptr));
  Check(Call<int32_t>(library, "CreateProject", projectType, int32_t{-1}), "CreateProject");
  AddFolder(library, tree);
  std::u16string path = U16(image.string());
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

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ImageSize(void* library) {
  double size = 0;
  Check(Call<int32_t>(library, "GetImageSize", &size), "GetImageSize");
  return size;
}

// How long the window waits for the project's size after the tree was dropped
// in and after one file was deleted, and how long the figure takes to follow.
void SizeUpdates(const fs::path& library_path, const fs::path& tree, const fs::path& work, const char* name,
                 int32_t projectType) {
  void* library = dlopen(library_path.c_str(), RTLD_NOW);
  std::ofstream(work / "drives.ini") << "[Media]\nFolder=" << (work / "media").string() << "\n[Drive E]\n";
  setenv("QELVARON_DRIVES", (work / "drives.ini").c_str(), 1);
  Check(Call<int32_t>(library, "Initialize", int32_t{0}, uint8_t{0}), "Initialize");
  Check(Call<int32_t>(library, "CreateProject", projectType, int32_t{-1}), "CreateProject");
  AddFolder(library, tree);
  auto asked = std::chrono::steady_clock::now();
  double estimate = ImageSize(library);
  double dropped = SecondsSince(asked);
  while (ImageSize(library) == estimate) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  double followed = SecondsSince(asked);
  std::u16string file = u"file0.dat", folder = u"\\d0";
  std::vector<uint8_t> record(rec::remove_file_rec::Size, 0);
  rec::PutPtr(record.data(), rec::remove_file_rec::Name, file.c_str());
  rec::PutPtr(record.data(), rec::remove_file_rec::Destination, folder.c_str());
  Check(Call<int32_t>(library, "RemoveFile", static_cast<const uint8_t*>(record.data())), "RemoveFile");
  asked = std::chrono::steady_clock::now();
  ImageSize(library);
  double deleted = SecondsSince(asked);
  std::printf("%-6s size asked after the drop %6.1f ms, after a delete %6.1f ms; the true size follows in %5.2f s\n",
              name, dropped * 1000, deleted * 1000, followed);
  std::fflush(stdout);
  Call<int32_t>(library, "DeInitialize");
}

struct Run {
  double Seconds = 0;
  double PeakMiB = 0;
};

// Runs the work in a child process: its wall time and its peak resident memory.
Run InChild(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    work();
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "a measured run failed\n");
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The engine writes an image durably, flushed to the disk before it is named;
// xorriso's image is flushed too, so both times end with the bytes on the disk.
double FlushSeconds(const fs::path& file) {
  auto start = std::chrono::steady_clock::now();
  int descriptor = open(file.c_str(), O_RDONLY);
  if (descriptor >= 0) {
    fsync(descriptor);
    close(descriptor);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Another program's image of the tree, flushed like the engine's, then removed.
Run ToolImage(std::vector<const char*> arguments, const fs::path& image) {
  arguments.push_back(nullptr);
  Run run = InChild([&] {
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    execvp(arguments[0], const_cast<char* const*>(arguments.data()));
    std::_Exit(127);
  });
  run.Seconds += FlushSeconds(image);
  fs::remove(image);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The runs of one program on one tree.
struct Runs {
  std::vector<double> Seconds, PeakMiB;
  void Add(const Run& run) {
    Seconds.push_back(run.Seconds);
    PeakMiB.push_back(run.PeakMiB);
  }
};

void Compare(const fs::path& library, const fs::path& folder, const TreeShape& shape, int repeats) {
  fs::path tree = folder / shape.Name, image = folder / "image.iso";
  MakeTree(tree, shape);
  std::vector<const char*> xorrisoArguments{"xorriso", "-as", "mkisofs",     "-quiet",    "-J",
                                            "-R",      "-o",  image.c_str(), tree.c_str()};
  std::vector<const char*> genisoimageArguments{"genisoimage", "-quiet", "-J", "-R", "-o", image.c_str(), tree.c_str()};
  if (shape.ProjectType == 6) genisoimageArguments.insert(genisoimageArguments.begin() + 4, "-udf");
  Runs engine, xorriso, genisoimage;
  for (int repeat = 0; repeat < repeats; ++repeat) {
    sync();  // no run pays for writing back what came before it
    engine.Add(InChild([&] { EngineImage(library, tree, folder, image, shape.ProjectType); }));
    fs::remove(image);
    fs::remove_all(folder / "media");
    sync();
    xorriso.Add(ToolImage(xorrisoArguments, image));
    sync();
    genisoimage.Add(ToolImage(genisoimageArguments, image));
  }
  if (shape.Files >= 100000) InChild([&] { SizeUpdates(library, tree, folder, shape.Name, shape.ProjectType); });
  fs::remove_all(tree);
  double engineSeconds = Median(engine.Seconds), xorrisoSeconds = Median(xorriso.Seconds);
  double genisoimageSeconds = Median(genisoimage.Seconds);
  std::printf("%-6s %7d files %8.2f s %8.2f s %8.2f s %9.1f MiB %9.1f MiB %9.1f MiB   %5.2fx %5.2fx\n", shape.Name,
              shape.Files, engineSeconds, xorrisoSeconds, genisoimageSeconds, Median(engine.PeakMiB),
              Median(xorriso.PeakMiB), Median(genisoimage.PeakMiB), engineSeconds / xorrisoSeconds,
              engineSeconds / genisoimageSeconds);
  std::fflush(stdout);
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
  fs::path library = fs::read_symlink("/proc/self/exe").parent_path() / "Qelvaron.dll";
  auto scaled = [&](int files) { return std::max(1, files * settings.Scale / 100); };
  const TreeShape shapes[] = {
      {"flat", scaled(20000), scaled(20000), 2048},
      {"large", scaled(10000), 100, int64_t{1024} * 1024 * 1024 / 10000},
      {"many", scaled(100000), 1000, 512},
      {"udf", scaled(100000), 1000, 512, 6},
  };
  std::printf("%-6s %13s %10s %10s %10s %13s %13s %13s %8s %8s\n", "tree", "", "engine", "xorriso", "genisoimage",
              "engine peak", "xorriso peak", "genisoimage peak", "/xorriso", "/genisoimage");
  for (const TreeShape& shape : shapes)
    if (settings.Wanted(shape.Name)) Compare(library, settings.Folder, shape, settings.Repeats);
  if (ownFolder) fs::remove_all(settings.Folder);
  return 0;
}
