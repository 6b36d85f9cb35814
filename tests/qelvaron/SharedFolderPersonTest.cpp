// A person who is not the administrator writes images and files into a folder others may write in
// (a shared project folder, /tmp): a file another user left at the name chosen cannot be replaced
// by the person, and the failure names the file and says why, as a folder the person may not write
// in is named.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "BurnFixture.h"
#include "tests/support/WavFile.h"

namespace qeltest {
namespace shared_folder_person_test {

constexpr uid_t kPerson = 1000, kOtherUser = 65534;

class SharedFolderPersonTest : public BurnFixture {
 protected:
  // The sandbox the person's, its media folder shared the way /tmp is.
  void SetUp() override {
    BurnFixture::SetUp();
    for (const fs::path& folder : {root, root / "src"}) ASSERT_EQ(::chown(folder.c_str(), kPerson, kPerson), 0);
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((root / "media").c_str(), 01777), 0);
  }

  // A file of another user's, writable by all, in a folder shared the way /tmp is.
  static void Plant(const fs::path& file, const std::string& contents) {
    std::ofstream(file) << contents;
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  }

  // Runs the work in a child that is the person, not the administrator.
  std::optional<std::string> AsPerson(const std::function<std::string()>& work) {
    return InChild([&]() -> std::string {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kPerson, kPerson, kPerson) != 0 ||
          ::setresuid(kPerson, kPerson, kPerson) != 0)
        return "not the person";
      return work();
    });
  }
};

// Another user's file holds the name the person chose for an ISO or BIN image of a disc, for the
// BIN's cue sheet, for a data or audio project burnt to the image writer, or for a file imported
// or a track saved from the disc: each write fails naming the file that could not be replaced and
// saying why, and the other user's file is as it was.
TEST_F(SharedFolderPersonTest, AWriteOverAnotherUsersFileNamesItAndSaysWhy) {
  const fs::path out = root / "out";
  struct Case {
    const char* Held;
    std::function<std::string()> Write;  // what the failure tells
  };
  const std::string wav = kes_test::WavHeader(2, 44100, 4000) + std::string(4000, '\1');
  const Case cases[] = {
      {"copy.iso", [&] { return CreateImage(out / "copy.iso", 1); }},
      {"copy.bin", [&] { return CreateImage(out / "copy.bin", 2); }},
      {"copy.cue", [&] { return CreateImage(out / "copy.bin", 2); }},
      {"disc.bin",
       [&] {
         const int32_t code =
             engine.Call<int32_t>("ImportFile", OpenSession(1), u"\\disc.bin", U16(out.string()).c_str());
         return Utf8(Text(code));
       }},
      {"track.iso",
       [&] {
         const int32_t code = engine.Call<int32_t>("SaveTrackToFile", int32_t{-2}, uint16_t{1},
                                                   U16((out / "track.iso").string()).c_str(), int32_t{1});
         return Utf8(Text(code));
       }},
      {"project.iso",
       [&] {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16((out / "project.iso").string()).c_str());
         CreateProject(ptData);
         AddFile(WriteSource("more.bin", RandomBytes(4096, 6)), u"\\");
         return BurnProject();
       }},
      {"track.cue",
       [&] {
         engine.Call<int32_t>("SetBurnDevice", u'Z');
         engine.Call<int32_t>("SetImageFilePath", U16((out / "track.bin").string()).c_str());
         CreateProject(0);
         AddFile(WriteSource("track.wav", wav), u"\\");
         return BurnProject();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Held);
    fs::remove_all(out);
    fs::create_directories(out);
    ASSERT_EQ(::chmod(out.c_str(), 01777), 0);
    ASSERT_NO_FATAL_FAILURE(Plant(out / c.Held, "another user's"));
    std::optional<std::string> told = AsPerson([&]() -> std::string {
      if (Start(kOneWriter, true) != 0) return "not started";
      recorder.Register(engine);
      engine.Call<int32_t>("SetBurnDevice", u'E');
      CreateProject(ptData);
      AddFile(WriteSource("disc.bin", RandomBytes(64 << 10, 5)), u"\\");
      if (std::string done = BurnProject(); !done.empty()) return "not burnt: " + done;
      engine.Call<int32_t>("SetReadDevice", u'E');
      return c.Write();
    });
    EXPECT_EQ(told.value_or("the child failed"),
              "Read or write error: " + (out / c.Held).string() + ": no permission to write there");
    EXPECT_EQ(ReadAll(out / c.Held), "another user's");
    fs::remove_all(root / "media");
    fs::create_directories(root / "media");
    ASSERT_EQ(::chmod((root / "media").c_str(), 01777), 0);
  }
}

}  // namespace shared_folder_person_test
}  // namespace qeltest
