/*
 * Burns a small disc once through an engine library loaded at run time, then feeds changed copies
 * of its sector file back to that engine. gSpace holds what the steps share: the engine, the
 * scratch folder, the saved state and sectors, and the flag set when a job ends. DiscFuzzStart has
 * to succeed before anything is read; the input and seed functions call it themselves, and once it
 * has succeeded it returns at once. The answers to a changed disc are not compared with anything,
 * so a finding shows as a crash or a hang.
 */
#include "tests/qelvaron/fuzz/discFuzzTarget.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/EngineRecords.h"

namespace fs = std::filesystem;
namespace rec = engine_records;

namespace {

constexpr int32_t kData = 2, kEveryTree = 0, kJolietTree = 2, kMostEntries = 200, kReadLength = 4096;

class Engine {
 public:
  bool Load() {
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    handle_ = dlopen((folder / "Qelvaron.dll").c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
  }

  // The argument types deduced here become the signature the export is called with, so each
  // argument must already have the exact type: hence int64_t{0} for an offset and the casts to
  // const uint8_t*. A name the library does not export gives -1, which callers testing for 0 take
  // as a failure.
  template <typename... Args>
  int32_t Call(const char* name, Args... args) const {
    auto function = reinterpret_cast<int32_t (*)(Args...)>(dlsym(handle_, name));
    return function == nullptr ? -1 : function(args...);
  }

 private:
  void* handle_ = nullptr;
};

struct Workspace {
  Engine Qelvaron;
  fs::path Root;
  std::string State, Sectors;
  std::atomic<bool> JobDone{false};
};

Workspace gSpace;

fs::path Media(const char* name) { return gSpace.Root / "media" / name; }

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The record holds bare pointers, so the strings behind them stay in locals until the call
// returns. Widening the path char by char works because the scratch paths and names are ASCII.
int32_t AddFile(const std::string& name, const std::string& contents, const std::u16string& destination) {
  const fs::path source = gSpace.Root / "src" / name;
  std::ofstream(source, std::ios::binary) << contents;
  const std::string sourcePath = source.string();
  const std::u16string sourceText(sourcePath.begin(), sourcePath.end());
  std::vector<uint8_t> record(rec::add_file_rec::Size, 0);
  rec::PutPtr(record.data(), rec::add_file_rec::Source, sourceText.c_str());
  rec::PutPtr(record.data(), rec::add_file_rec::Destination, destination.c_str());
  rec::PutPtr(record.data(), rec::add_file_rec::FileName, u"");
  return gSpace.Qelvaron.Call("AddFile", static_cast<const uint8_t*>(record.data()));
}

bool BurnSession(int32_t sessionToContinue, const std::string& name) {
  const Engine& engine = gSpace.Qelvaron;
  if (engine.Call("CreateProject", kData, sessionToContinue) != 0) return false;
  std::vector<uint8_t> folder(rec::create_dir_rec::Size, 0);
  const std::u16string folderName = u"d" + std::u16string(name.begin(), name.end());
  rec::PutPtr(folder.data(), rec::create_dir_rec::Name, folderName.c_str());
  rec::PutPtr(folder.data(), rec::create_dir_rec::Destination, u"\\");
  if (engine.Call("CreateDir", static_cast<const uint8_t*>(folder.data())) != 0) return false;
  if (AddFile(name + ".txt", "the file " + name, u"\\" + folderName + u"\\") != 0) return false;
  // 5000 bytes is more than kReadLength, so the single read of 4096 in ReadTree ends inside this
  // file.
  if (AddFile(name + ".bin", std::string(5000, name[0]), u"\\") != 0) return false;
  // Cleared before the job starts, or the flag left by the first burn would end the wait for the
  // second at once. The wait gives up after 6000 sleeps of 10 ms, about a minute.
  gSpace.JobDone = false;
  if (engine.Call("Prepare") != 0 || engine.Call("Burn") != 0) return false;
  for (int wait = 0; wait < 6000 && !gSpace.JobDone; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return gSpace.JobDone;
}

// Lists a folder and everything below it, reading the start of each file.
void ReadTree(int32_t session, const std::u16string& folder, int& budget) {
  const Engine& engine = gSpace.Qelvaron;
  int32_t listing = 0, count = 0;
  if (engine.Call("OpenDirectory", session, folder.c_str(), &listing) != 0) return;
  engine.Call("GetNumberOfFiles", listing, &count);
  std::vector<uint8_t> entry(rec::file_entry::Size), buffer(kReadLength), table(4096);
  // All levels of the recursion draw on the same budget, so a changed folder that lists itself
  // stops after 200 entries for the session instead of recursing without end.
  for (int32_t i = 0; i < count && budget-- > 0; ++i) {
    if (engine.Call("ReadDirectory", listing, i, entry.data()) != 0) continue;
    const std::u16string path = folder + rec::GetText(entry.data(), rec::file_entry::FileName);
    if (rec::GetI32(entry.data(), rec::file_entry::Attributes) & rec::eaDirectory) {
      ReadTree(session, path + u"\\", budget);
      continue;
    }
    int32_t got = 0, tableSize = static_cast<int32_t>(table.size());
    engine.Call("ReadFileContents", session, path.c_str(), int64_t{0}, buffer.data(), kReadLength, &got);
    engine.Call("GetFileAllocationTable", session, path.c_str(), table.data(), &tableSize);
  }
  engine.Call("CloseDirectory", listing);
}

void ReadSession(int32_t number, int32_t fileSystem) {
  const Engine& engine = gSpace.Qelvaron;
  int32_t session = 0;
  if (engine.Call("OpenDiskSession", int32_t{-1}, number, &session, fileSystem) != 0) return;
  int budget = kMostEntries;
  ReadTree(session, u"\\", budget);
  std::vector<uint8_t> record(4096);
  engine.Call("GetISOVolumeInformation", session, record.data());
  engine.Call("GetBootVolumeInformation", session, record.data());
  engine.Call("GetUDFVolumeInformation", session, record.data());
  engine.Call("CloseDiskSession", session);
}

}  // namespace

bool DiscFuzzStart() {
  // Root is set once the folder exists and the engine is loaded; from then on the burn is not
  // tried again, and the saved sectors tell whether it worked.
  if (!gSpace.Root.empty()) return !gSpace.Sectors.empty();
  std::string pattern = "/tmp/qelvaron-disc-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || !gSpace.Qelvaron.Load()) return false;
  gSpace.Root = pattern;
  std::atexit([] {
    std::error_code error;
    fs::remove_all(gSpace.Root, error);
  });
  fs::create_directories(gSpace.Root / "media");
  fs::create_directories(gSpace.Root / "src");
  std::ofstream(gSpace.Root / "drives.ini")
      << "[Media]\nFolder=" << (gSpace.Root / "media").string() << "\n[Drive E]\nMedium=DVD+RW\nStatus=blank\n";
  setenv("QELVARON_DRIVES", (gSpace.Root / "drives.ini").c_str(), 1);
  const Engine& engine = gSpace.Qelvaron;
  if (engine.Call("Initialize", int32_t{0}, uint8_t{0}) != 0) return false;
  // The unary plus turns the lambda into a plain function pointer; without it Call would deduce
  // the closure type. Set before the first burn, since BurnSession waits on this flag.
  engine.Call(
      "SetJobDoneEventCallback", +[](void*) { gSpace.JobDone = true; }, static_cast<void*>(nullptr));
  if (!BurnSession(-1, "first") || !BurnSession(0, "second")) return false;
  gSpace.State = ReadFile(Media("E.medium"));
  gSpace.Sectors = ReadFile(Media("E.img"));
  return !gSpace.Sectors.empty();
}

int DiscFuzzOneInput(const uint8_t* data, size_t size) {
  if (!DiscFuzzStart()) return 0;
  // Both files are written anew so that an input does not depend on the one before. The streams
  // are temporaries, closed at the end of their statements, so the engine finds the full contents.
  std::ofstream(Media("E.medium"), std::ios::binary | std::ios::trunc) << gSpace.State;
  std::ofstream(Media("E.img"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (int32_t number : {1, 2})
    for (int32_t fileSystem : {kEveryTree, 1, kJolietTree}) ReadSession(number, fileSystem);
  if (gSpace.Qelvaron.Call("CreateProject", kData, int32_t{0}) == 0 && AddFile("more.txt", "more", u"\\") == 0)
    gSpace.Qelvaron.Call("Prepare");
  return 0;
}

std::vector<std::vector<uint8_t>> DiscFuzzSeeds() {
  if (!DiscFuzzStart()) return {};
  return {std::vector<uint8_t>(gSpace.Sectors.begin(), gSpace.Sectors.end())};
}
