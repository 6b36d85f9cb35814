// Times taking a disc's files out into one folder with ImportFile, file by file, as a program
// that copies a whole disc to the PC does: into an empty folder, and into a folder that already
// holds many entries. Each file written goes to a temporary beside it first, and the leftovers
// of writers gone before are looked for there; a look that lists the folder for every file
// makes the second figure grow with the folder.
//
//   qelvaron_takeout_bench [--files N] [--entries M] [--folder PATH]
//
// N files (default 2000) are burnt onto a virtual disc and each is imported; the full folder
// holds M other entries (default 20000). The figures are milliseconds a file; the folders are
// made under a temporary folder (or PATH) and removed afterwards.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/qelvaron/EngineBench.h"
#include "engine/EngineRecords.h"

namespace fs = std::filesystem;
namespace rec = engine_records;
using namespace engine_bench;

namespace {

struct Settings {
  int Files = 2000;
  int Entries = 20000;
  fs::path Folder;
};

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--files") settings.Files = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--entries") settings.Entries = std::max(0, std::atoi(argv[i + 1]));
    else if (name == "--folder") settings.Folder = argv[i + 1];
  }
  return settings;
}

// A disc on drive E holding the files "f<i>.txt" in its root; the open session's handle.
int32_t BurnDisc(void* library, const fs::path& source, int files) {
  fs::create_directories(source);
  for (int i = 0; i < files; ++i) std::ofstream(source / ("f" + std::to_string(i) + ".txt")) << "file " << i;
  Check(Call<int32_t>(library, "CreateProject", int32_t{2}, int32_t{-1}), "CreateProject");
  std::u16string folder = U16(source.string()), destination = u"\\", spec = u"*.*";
  std::vector<uint8_t> record(rec::add_dir_rec::Size, 0);
  rec::PutPtr(record.data(), rec::add_dir_rec::Source, folder.c_str());
  rec::PutPtr(record.data(), rec::add_dir_rec::Destination, destination.c_str());
  rec::PutPtr(record.data(), rec::add_dir_rec::FileSpec, spec.c_str());
  rec::PutI32(record.data(), rec::add_dir_rec::Attributes, 127);
  Check(Call<int32_t>(library, "AddDir", static_cast<const uint8_t*>(record.data())), "AddDir");
  return BurnAndOpenSession(library);
}

// Milliseconds a file for importing every file of the disc into the folder.
double TakeOut(void* library, int32_t session, const fs::path& folder, int files) {
  const std::u16string into = U16(folder.string());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < files; ++i) {
    const std::u16string name = U16("\\f" + std::to_string(i) + ".txt");
    Check(Call<int32_t>(library, "ImportFile", session, name.c_str(), into.c_str()), "ImportFile");
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / files;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = ParseArguments(argc, argv);
  const fs::path base = settings.Folder.empty() ? fs::temp_directory_path() : settings.Folder;
  const fs::path work = base / ("qelvaron-takeout-" + std::to_string(getpid()));
  fs::create_directories(work / "media");
  void* library = StartEngine(work);
  const int32_t session = BurnDisc(library, work / "source", settings.Files);
  fs::create_directories(work / "empty");
  fs::create_directories(work / "full");
  for (int i = 0; i < settings.Entries; ++i) std::ofstream(work / "full" / ("other" + std::to_string(i) + ".dat"));
  const double empty = TakeOut(library, session, work / "empty", settings.Files);
  const double full = TakeOut(library, session, work / "full", settings.Files);
  std::printf("%d files taken out: %.3f ms a file into an empty folder, %.3f ms into one of %d entries\n",
              settings.Files, empty, full, settings.Entries);
  Call<int32_t>(library, "DeInitialize");
  fs::remove_all(work);
  return 0;
}
