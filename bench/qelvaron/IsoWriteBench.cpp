// Times writing ISO images through the engine beside "xorriso -as mkisofs" and
// genisoimage on the same trees, each program in a process of its own: its wall
// time, its CPU time (user and system, every thread) and its peak memory.
//   flat    one folder of 20000 small files
//   large   10000 files of 1 GB in all, in folders of 100
//   many    100000 small files in folders of 1000
//   udf     the same as a UDF project: a UDF volume beside the ISO tree
//           (xorriso writes no UDF, its run is the plain ISO image;
//           genisoimage writes its own UDF volume with -udf)
//   disc    the large tree burnt onto a virtual DVD+R, whose disc is then
//           made an ISO and a BIN image, beside dd copying its sector file
// Every time ends with the image flushed to the disk. For the trees of 100000
// files it also times the project's size asked after the tree is dropped in
// and after a file is deleted, as the window asks for it, and then after each
// of a run of deletes (the median and the slowest).
//
//   qelvaron_bench [--scale PERCENT] [--folder PATH] [--repeat N] [--only NAME,...]
//
// Each tree is made once and written N times by each program in turn, so a
// load that comes and goes weighs on all of them alike; the figures are the
// medians, with the engine's as a share of each program's. The trees go to a
// temporary folder (or PATH), removed afterwards; a folder in memory
// (--folder /dev/shm/NAME) keeps a slow or shared disk out of the figures.
// On a shared machine the times move from run to run: compare programs
// within one run, and repeat.
//
// What the figures are made of:
//   flat    the image library's 8.3 name mangling: 20000 names alike in their
//           first eight characters make it try millions of candidates; xorriso
//           does the same besides its own work.
//   large   moving the bytes: most of the CPU time is the system's, reading
//           the files and putting the image into the page cache, as for any
//           program. In user space the image library asks for a file's data
//           2 KiB at a time (served from a read-ahead piece of 256 KiB), copies
//           each block into its ring buffer, and the job copies it out of there
//           and writes from that copy. These copies stay in the processor's
//           cache and cost little beside the system's; reading straight into
//           the library's block (a call every 2 KiB) or from a mapping of the
//           file (mapped pages are dear on a virtual machine) costs more.
//   many    the work for each file: opening, reading and the image library's
//           records of it.
//   udf     the peak memory: the image library's trees of the files (node,
//           name, the ISO and Joliet records, some 35 MB for 100000 files,
//           with its 1 MiB ring buffer), the project's tree (one item per file,
//           a name of up to 15 characters inside it), the stream record of each
//           file, the UDF snapshot and the planned list, each allocation with
//           malloc's header.
//   disc    moving the bytes again: the disc's sectors are read and written
//           128 at a time; a BIN image adds to each sector its sync, header,
//           error detection and correction codes, worked out for every sector.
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
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/qelvaron/EngineBench.h"
#include "engine/EngineRecords.h"

namespace fs = std::filesystem;
namespace rec = engine_records;
using engine_bench::Call;
using engine_bench::Check;
using engine_bench::U16;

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

struct Done {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Finished = false;
  std::u16string Error;
};
Done gDone;

// The disc the "disc" figures image: the large tree burnt onto a write-once DVD.
constexpr const char* kDiscDrive = "Medium=DVD+R\n";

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

// Loads the engine with drive E as `drive` describes it, its job events awaited by AwaitJob.
void* StartEngine(const fs::path& library_path, const fs::path& work, const std::string& drive = "") {
  void* library = dlopen(library_path.c_str(), RTLD_NOW);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    std::exit(1);
  }
  std::ofstream(work / "drives.ini") << "[Media]\nFolder=" << (work / "media").string() << "\n[Drive E]\n" << drive;
  setenv("QELVARON_DRIVES", (work / "drives.ini").c_str(), 1);
  Check(Call<int32_t>(library, "Initialize", int32_t{0}, uint8_t{1}), "Initialize");
  Call<int32_t>(
      library, "SetBurnDoneEventCallback",
      +[](const char16_t* error, void*) {
        std::lock_guard lock(gDone.Mutex);
        gDone.Error = error;
      },
      static_cast<void*>(nullptr));
  Call<int32_t>(
      library, "SetJobDoneEventCallback",
      +[](void*) {
        {
          std::lock_guard lock(gDone.Mutex);
          gDone.Finished = true;
        }
        gDone.Changed.notify_all();
      },
      static_cast<void*>(nullptr));
  return library;
}

void AwaitJob() {
  std::unique_lock lock(gDone.Mutex);
  gDone.Changed.wait(lock, [] { return gDone.Finished; });
  if (!gDone.Error.empty()) std::fprintf(stderr, "the engine reported an error\n");
  gDone.Finished = false;
  gDone.Error.clear();
}

// Writes the tree as a new project onto `device` (an image file when it is the image device Z).
void EngineBurn(void* library, const fs::path& tree, int32_t projectType, char16_t device, const fs::path& image) {
  Check(Call<int32_t>(library, "CreateProject", projectType, int32_t{-1}), "CreateProject");
  AddFolder(library, tree);
  std::u16string path = U16(image.string());
  Check(Call<int32_t>(library, "SetBurnDevice", device), "SetBurnDevice");
  if (device == u'Z') Check(Call<int32_t>(library, "SetImageFilePath", path.c_str()), "SetImageFilePath");
  Check(Call<int32_t>(library, "Prepare"), "Prepare");
  Check(Call<int32_t>(library, "Burn"), "Burn");
  AwaitJob();
}

void EngineImage(const fs::path& library_path, const fs::path& tree, const fs::path& work, const fs::path& image,
                 int32_t projectType) {
  void* library = StartEngine(library_path, work);
  EngineBurn(library, tree, projectType, u'Z', image);
  Call<int32_t>(library, "DeInitialize");
}

// The disc of drive E made an image file: 1 ISO, 2 BIN.
void EngineDiscImage(const fs::path& library_path, const fs::path& work, const fs::path& image, uint16_t format) {
  void* library = StartEngine(library_path, work, kDiscDrive);
  Check(Call<int32_t>(library, "SetReadDevice", u'E'), "SetReadDevice");
  std::vector<uint8_t> request(rec::create_image_rec::Size, 0);
  rec::PutText(request.data(), rec::create_image_rec::ImagePath, U16(image.string()), 259);
  rec::PutU16(request.data(), rec::create_image_rec::Format.Offset, format);
  Check(Call<int32_t>(library, "CreateImage", static_cast<const uint8_t*>(request.data()), uint8_t{1}), "CreateImage");
  AwaitJob();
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

constexpr int kDeletes = 50;

// How long the window waits for the project's size after file `number` of the first folder is deleted.
double SizeAfterDelete(void* library, int number) {
  std::u16string file = U16("file" + std::to_string(number) + ".dat"), folder = u"\\d0";
  std::vector<uint8_t> record(rec::remove_file_rec::Size, 0);
  rec::PutPtr(record.data(), rec::remove_file_rec::Name, file.c_str());
  rec::PutPtr(record.data(), rec::remove_file_rec::Destination, folder.c_str());
  Check(Call<int32_t>(library, "RemoveFile", static_cast<const uint8_t*>(record.data())), "RemoveFile");
  auto asked = std::chrono::steady_clock::now();
  ImageSize(library);
  return SecondsSince(asked);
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
  double deleted = SizeAfterDelete(library, 0);
  std::printf("%-6s size asked after the drop %6.1f ms, after a delete %6.1f ms; the true size follows in %5.2f s\n",
              name, dropped * 1000, deleted * 1000, followed);
  std::vector<double> deletes;
  for (int file = 1; file <= kDeletes; ++file) deletes.push_back(SizeAfterDelete(library, file) * 1000);
  std::printf("%-6s size asked after a delete: median %6.2f ms, slowest %6.2f ms of %d deletes\n", name,
              Median(deletes), *std::max_element(deletes.begin(), deletes.end()), kDeletes);
  std::fflush(stdout);
  Call<int32_t>(library, "DeInitialize");
}

struct Run {
  double Seconds = 0;
  double CpuSeconds = 0;
  double PeakMiB = 0;
};

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Runs the work in a child process: its wall time, its CPU time (user and system, all its
// threads) and its peak resident memory.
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
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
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

// The runs of one program on one tree.
struct Runs {
  const char* Program;
  std::vector<double> Seconds, CpuSeconds, PeakMiB;
  void Add(const Run& run) {
    Seconds.push_back(run.Seconds);
    CpuSeconds.push_back(run.CpuSeconds);
    PeakMiB.push_back(run.PeakMiB);
  }
};

// The medians of each program's runs, with `base`'s as a share of each.
void Print(const TreeShape& shape, const Runs& base, std::initializer_list<const Runs*> programs) {
  for (const Runs* runs : programs) {
    double seconds = Median(runs->Seconds), cpuSeconds = Median(runs->CpuSeconds);
    std::printf("%-6s %7d %-12s %8.2f %8.2f %9.1f %9.2fx %9.2fx\n", shape.Name, shape.Files, runs->Program, seconds,
                cpuSeconds, Median(runs->PeakMiB), Median(base.Seconds) / seconds,
                Median(base.CpuSeconds) / cpuSeconds);
  }
  std::fflush(stdout);
}

void Compare(const fs::path& library, const fs::path& folder, const TreeShape& shape, int repeats) {
  fs::path tree = folder / shape.Name, image = folder / "image.iso";
  MakeTree(tree, shape);
  std::vector<const char*> xorrisoArguments{"xorriso", "-as", "mkisofs",     "-quiet",    "-J",
                                            "-R",      "-o",  image.c_str(), tree.c_str()};
  std::vector<const char*> genisoimageArguments{"genisoimage", "-quiet", "-J", "-R", "-o", image.c_str(), tree.c_str()};
  if (shape.ProjectType == 6) genisoimageArguments.insert(genisoimageArguments.begin() + 4, "-udf");
  Runs engine{"engine", {}, {}, {}}, xorriso{"xorriso", {}, {}, {}}, genisoimage{"genisoimage", {}, {}, {}};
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
  Print(shape, engine, {&engine, &xorriso, &genisoimage});
}

// The large tree burnt onto a disc, then the disc made an ISO and a BIN image
// by the engine, beside dd copying the disc's sector file (what its ISO image holds).
void CompareDiscImages(const fs::path& library, const fs::path& folder, const TreeShape& shape, int repeats) {
  fs::path tree = folder / shape.Name, image = folder / "disc.img";
  MakeTree(tree, shape);
  InChild([&] {
    void* engine = StartEngine(library, folder, kDiscDrive);
    EngineBurn(engine, tree, shape.ProjectType, u'E', {});
    Call<int32_t>(engine, "DeInitialize");
  });
  fs::remove_all(tree);
  fs::path sectors;
  for (const auto& entry : fs::directory_iterator(folder / "media"))
    if (entry.path().extension() == ".img") sectors = entry.path();
  std::string input = "if=" + sectors.string(), output = "of=" + image.string();
  std::vector<const char*> ddArguments{"dd", input.c_str(), output.c_str(), "bs=1M", "status=none"};
  Runs iso{"engine ISO", {}, {}, {}}, bin{"engine BIN", {}, {}, {}}, dd{"dd", {}, {}, {}};
  for (int repeat = 0; repeat < repeats; ++repeat) {
    for (auto [runs, format] : {std::pair{&iso, uint16_t{1}}, std::pair{&bin, uint16_t{2}}}) {
      sync();
      runs->Add(InChild([&] { EngineDiscImage(library, folder, image, format); }));
      fs::remove(image);
      fs::remove(fs::path(image).replace_extension(".cue"));
    }
    sync();
    dd.Add(ToolImage(ddArguments, image));
  }
  fs::remove_all(folder / "media");
  Print(shape, iso, {&iso, &bin, &dd});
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
      {"disc", scaled(10000), 100, int64_t{1024} * 1024 * 1024 / 10000},
  };
  std::printf("%-6s %7s %-12s %8s %8s %9s %10s %10s\n", "tree", "files", "program", "wall s", "CPU s", "peak MiB",
              "engine/it", "engine CPU/it");
  std::fflush(stdout);  // or a child that flushes prints it again
  for (const TreeShape& shape : shapes) {
    if (!settings.Wanted(shape.Name)) continue;
    if (std::string(shape.Name) == "disc") CompareDiscImages(library, settings.Folder, shape, settings.Repeats);
    else Compare(library, settings.Folder, shape, settings.Repeats);
  }
  if (ownFolder) fs::remove_all(settings.Folder);
  return 0;
}
