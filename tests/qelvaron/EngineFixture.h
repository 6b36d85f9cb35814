/*
 * Loads the engine's library at run time and wraps its exports in helpers that tests call like
 * ordinary functions. Library looks an export up by name on each call; the helpers that add to a
 * project first build its argument record in a TreeRecord, which lives until the call returns.
 * GoogleTest runs SetUp before the test body, the body calls Start to initialise the engine before
 * using a project, and TearDown shuts the engine down before the sandbox goes.
 */
#pragma once
// Drives the built Qelvaron.dll through dlopen and its exports only; each test
// gets its own drive configuration and media folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineRecords.h"
#include "tests/support/DriveSandbox.h"

namespace qeltest {

// The engine's project types.
inline constexpr int32_t ptAudio = 0, ptData = 2, ptVideoDVD = 5, ptUDFDVD = 6, ptISOUDF = 7, ptBluray = 8, ptRaw = 10;

namespace fs = std::filesystem;
namespace rec = engine_records;

// The clock of a zone, for the length of a test.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    // TZ belongs to the whole process, so the old value is kept for the destructor. The C library
    // picks up the change through tzset, which is why it follows both the change and the restore.
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneForTest() {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which differs from TZ set to an empty text: the first is
  // restored with unsetenv, the second with setenv.
  std::optional<std::string> saved_;
};

// Resolves the running test program itself, so the library is found beside it whatever the working
// directory is.
inline fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

class Library {
 public:
  Library() { handle_ = dlopen((ProgramFolder() / "Qelvaron.dll").c_str(), RTLD_NOW | RTLD_LOCAL); }
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool Loaded() const { return handle_ != nullptr; }
  // Needs Loaded() to be true: in glibc a null handle means RTLD_DEFAULT, and dlsym would then
  // search the program's own global symbols instead of failing.
  void* Symbol(const char* name) const { return dlsym(handle_, name); }

  // The function type is deduced from the arguments as written, with nothing to check it against
  // the export. Callers therefore spell exact types, such as int32_t{0} or a cast to const
  // uint8_t*. Call<int32_t>("CreateProject", type, session) with two int32_t values calls an
  // int32_t(int32_t, int32_t).
  template <typename Result, typename... Args>
  Result Call(const char* name, Args... args) const {
    auto function = reinterpret_cast<Result (*)(Args...)>(Symbol(name));
    if (function == nullptr) {
      // Result{} is 0 for an int32_t, which the tests read as success, so the recorded failure is
      // what makes a missing export show.
      ADD_FAILURE() << "missing export " << name;
      return Result{};
    }
    return function(args...);
  }

 private:
  void* handle_ = nullptr;
};

// One record built for a call: the texts it points to stay alive with it.
struct TreeRecord {
  std::vector<uint8_t> Bytes;
  std::vector<std::u16string> Texts;

  // The record holds raw pointers into Texts, and a short string keeps its characters inside the
  // string object. Growing the vector would move those objects and leave earlier pointers
  // dangling, so room for four is reserved up front; a record with more texts needs a larger
  // reserve. Fields that are not set stay zero.
  explicit TreeRecord(std::size_t size) : Bytes(size, 0) { Texts.reserve(4); }
  void Text(rec::TRecordField field, std::u16string text) {
    Texts.push_back(std::move(text));
    rec::PutPtr(Bytes.data(), field, Texts.back().c_str());
  }
  const uint8_t* Data() const { return Bytes.data(); }
};

// Widens byte by byte without decoding UTF-8, so it suits ASCII text and paths only.
inline std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here skips the test body, but GoogleTest still runs TearDown.
    ASSERT_TRUE(engine.Loaded()) << dlerror();
    ASSERT_TRUE(sandbox.Make("qelvaron-test"));
    root = sandbox.Root();
  }

  void TearDown() override {
    // The engine is shut down while its media folder still exists; the library itself is unloaded
    // later, when the fixture's members are destroyed.
    engine.Call<int32_t>("DeInitialize");
    sandbox.Remove();
  }

  // Writes the drive configuration and initialises the engine.
  int32_t Start(const std::string& drives, bool imageDevice = false) {
    sandbox.UseDrives(drives);
    sandbox.Announce();
    // The drives are written and announced before Initialize runs. Its answer is returned
    // unchecked, so the test asserts the 0 itself.
    return engine.Call<int32_t>("Initialize", int32_t{0}, static_cast<uint8_t>(imageDevice ? 1 : 0));
  }

  fs::path WriteSource(const std::string& relative, const std::string& contents) {
    return sandbox.WriteSource(relative, contents);
  }

  std::u16string Text(int32_t code) {
    char16_t buffer[1024];
    // Goes in as the buffer's capacity in char16_t units and comes back as the length of the text,
    // which is then used without looking for a terminator.
    int32_t length = 1024;
    engine.Call<int32_t>("GetText", code, buffer, &length);
    return std::u16string(buffer, static_cast<std::size_t>(length));
  }

  int32_t CreateProject(int32_t type, int32_t sessionToContinue = -1) {
    return engine.Call<int32_t>("CreateProject", type, sessionToContinue);
  }

  int32_t AddFile(const fs::path& source, const std::u16string& destination, const std::u16string& name = u"") {
    TreeRecord record(rec::add_file_rec::Size);
    record.Text(rec::add_file_rec::Source, U16(source.string()));
    record.Text(rec::add_file_rec::Destination, destination);
    // With the default name the field points to an empty text rather than being null.
    record.Text(rec::add_file_rec::FileName, name);
    return engine.Call<int32_t>("AddFile", record.Data());
  }

  int32_t AddDir(const fs::path& source, const std::u16string& destination, int32_t savePath = 0) {
    TreeRecord record(rec::add_dir_rec::Size);
    record.Text(rec::add_dir_rec::Source, U16(source.string()));
    record.Text(rec::add_dir_rec::Destination, destination);
    // Each call asks for the whole tree below the source; callers choose only the two paths and
    // savePath.
    record.Text(rec::add_dir_rec::FileSpec, u"*.*");
    rec::PutI32(record.Bytes.data(), rec::add_dir_rec::Attributes, 127);
    rec::PutU8(record.Bytes.data(), rec::add_dir_rec::Recursive, 1);
    rec::PutI32(record.Bytes.data(), rec::add_dir_rec::SavePath, savePath);
    return engine.Call<int32_t>("AddDir", record.Data());
  }

  int32_t CreateDir(const std::u16string& name, const std::u16string& destination) {
    TreeRecord record(rec::create_dir_rec::Size);
    record.Text(rec::create_dir_rec::Name, name);
    record.Text(rec::create_dir_rec::Destination, destination);
    return engine.Call<int32_t>("CreateDir", record.Data());
  }

  // Counts how often the engine asks the arrangement callback to compare two
  // files: each layout of the image asks it, so the count tells layouts apart.
  void CountArrangementComparisons(std::atomic<int>& comparisons) {
    engine.Call<int32_t>(
        "SetCompareFilesForArrangementEventCallback",
        +[](const uint8_t*, const uint8_t*, void* user) {
          // A lambda without captures converts to a plain function pointer, so the counter has to
          // travel through the user pointer. It must outlive the engine's use of the callback, and
          // being atomic it may be raised from another thread. The answer 0 ranks no file before
          // another.
          ++*static_cast<std::atomic<int>*>(user);
          return int32_t{0};
        },
        static_cast<void*>(&comparisons));
  }

  // Reads the options record, applies a change and sends it back.
  template <typename Change>
  void ChangeOptions(Change change) {
    // Starting from the engine's current record keeps the options that the change does not touch.
    // The ASSERT leaves only this helper, so the calling test goes on after a failure.
    std::vector<uint8_t> options(rec::options::Size);
    engine.Call<int32_t>("GetOptions", options.data());
    change(options.data());
    ASSERT_EQ(engine.Call<int32_t>("SetOptions", static_cast<const uint8_t*>(options.data())), 0);
  }

  std::vector<uint8_t> Medium(int32_t device) {
    std::vector<uint8_t> record(rec::medium::Size);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void; the
    // record is returned even when the call fails.
    EXPECT_EQ(engine.Call<int32_t>("GetMediumInformation", device, record.data()), 0);
    return record;
  }

  // Names in a folder of an open session, in listing order.
  std::vector<std::u16string> List(int32_t session, const std::u16string& folder) {
    int32_t directory = 0, count = 0;
    std::vector<std::u16string> names;
    // A folder that cannot be opened gives the same empty list as a folder with no entries, so
    // tests should also check the number of names.
    if (engine.Call<int32_t>("OpenDirectory", session, folder.c_str(), &directory) != 0) return names;
    engine.Call<int32_t>("GetNumberOfFiles", directory, &count);
    std::vector<uint8_t> entry(rec::file_entry::Size);
    for (int32_t i = 0; i < count; ++i) {
      engine.Call<int32_t>("ReadDirectory", directory, i, entry.data());
      names.push_back(rec::GetText(entry.data(), rec::file_entry::FileName));
    }
    engine.Call<int32_t>("CloseDirectory", directory);
    return names;
  }

  // Declared first, hence destroyed last: the library stays loaded until the sandbox object is
  // gone.
  Library engine;
  kes_test::TDriveSandbox sandbox;
  fs::path root;
};

inline const char* kOneWriter = "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nMedium=DVD+RW\nStatus=blank\n";

}  // namespace qeltest
