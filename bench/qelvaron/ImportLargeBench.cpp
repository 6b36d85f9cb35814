// Times taking one large file off a disc with ImportFile beside copying the same bytes with plain
// reads and writes. The engine reads the disc through bounded calls (a share that stops answering
// must not hold it), in pieces of 1 MiB: the figures show what those calls cost beside the copy.
//
//   qelvaron_import_bench [--megabytes N] [--repeat R] [--folder PATH]
//
// A file of N MiB (default 300) is burnt onto a virtual disc; it is imported R times (default 3),
// and its source copied as often. The figures are the medians in milliseconds and MiB a second,
// with the import's time as a multiple of the copy's. The files go to a temporary folder (or
// PATH), removed afterwards; a folder in memory (--folder /dev/shm) keeps the disk out of them.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/qelvaron/EngineBench.h"
#include "engine/EngineRecords.h"

namespace fs = std::filesystem;
namespace rec = engine_records;
using namespace engine_bench;

namespace {

struct Settings {
  int Megabytes = 300;
  int Repeats = 3;
  fs::path Folder;
};

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--megabytes") settings.Megabytes = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--repeat") settings.Repeats = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--folder") settings.Folder = argv[i + 1];
  }
  return settings;
}

// A file of changing bytes, so that no layer can take a shortcut over zeros.
void MakeLargeFile(const fs::path& path, int megabytes) {
  std::vector<uint64_t> block((1 << 20) / 8);
  std::ofstream file(path, std::ios::binary);
  for (int piece = 0; piece < megabytes; ++piece) {
    for (std::size_t k = 0; k < block.size(); ++k)
      block[k] = (k + 1) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(piece);
    file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
  }
}

// A disc on drive E holding the file as "large.bin"; the open session's handle.
int32_t BurnDisc(void* library, const fs::path& source) {
  Check(Call<int32_t>(library, "CreateProject", int32_t{2}, int32_t{-1}), "CreateProject");
  const std::u16string path = U16(source.string()), destination = u"\\", name = u"large.bin";
  std::vector<uint8_t> record(rec::add_file_rec::Size, 0);
  rec::PutPtr(record.data(), rec::add_file_rec::Source, path.c_str());
  rec::PutPtr(record.data(), rec::add_file_rec::Destination, destination.c_str());
  rec::PutPtr(record.data(), rec::add_file_rec::FileName, name.c_str());
  Check(Call<int32_t>(library, "AddFile", static_cast<const uint8_t*>(record.data())), "AddFile");
  return BurnAndOpenSession(library);
}

// Copies with plain reads and writes of 1 MiB, flushed to the disk as an import is.
void PlainCopy(const fs::path& from, const fs::path& to) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (source < 0 || target < 0) std::exit(1);
  std::vector<char> buffer(1 << 20);
  for (ssize_t got; (got = ::read(source, buffer.data(), buffer.size())) > 0;)
    if (::write(target, buffer.data(), static_cast<std::size_t>(got)) != got) std::exit(1);
  ::fsync(target);
  ::close(source);
  ::close(target);
}

// The median of R runs, in milliseconds; each run starts with no copy in place.
double Median(int repeats, const fs::path& made, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    fs::remove(made);
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = ParseArguments(argc, argv);
  const fs::path base = settings.Folder.empty() ? fs::temp_directory_path() : settings.Folder;
  const fs::path work = base / ("qelvaron-import-" + std::to_string(getpid()));
  fs::create_directories(work / "media");
  fs::create_directories(work / "into");
  void* library = StartEngine(work);
  MakeLargeFile(work / "large.bin", settings.Megabytes);
  const int32_t session = BurnDisc(library, work / "large.bin");
  const std::u16string into = U16((work / "into").string());
  const double imported = Median(settings.Repeats, work / "into" / "large.bin", [&] {
    Check(Call<int32_t>(library, "ImportFile", session, u"\\large.bin", into.c_str()), "ImportFile");
  });
  const double copied =
      Median(settings.Repeats, work / "copy.bin", [&] { PlainCopy(work / "large.bin", work / "copy.bin"); });
  const double megabytes = settings.Megabytes;
  std::printf("%d MiB: ImportFile %.0f ms (%.0f MiB/s), plain copy %.0f ms (%.0f MiB/s), import/copy %.2f\n",
              settings.Megabytes, imported, megabytes * 1000 / imported, copied, megabytes * 1000 / copied,
              imported / copied);
  Call<int32_t>(library, "DeInitialize");
  fs::remove_all(work);
  return 0;
}
