// A disc whose folder leads back to a folder above it (a damaged or crafted
// medium) is refused as unreadable by every reader of its trees, in bounded time.
#include <chrono>
#include <cstdlib>

#include "BurnFixture.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

// Both refusal tests expect this code; the child-link test spells it out as text, "15 15 15 15".
constexpr int32_t kInvalidFormat = 15;
constexpr std::size_t kBlock = 2048;

// Each char goes through uint8_t first, because a signed char of 0x80 or more would spread its
// sign over the higher bytes. Bytes 14 00 00 00 (hex) give 20. Nothing checks the range, so at + 3
// must lie inside bytes.
uint32_t Le32(const std::string& bytes, std::size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
         (static_cast<uint8_t>(bytes[at + 2]) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
}

// Points the little-endian extent of the root's folder record called `name`, in
// the tree of the first descriptor of `type` (1 ISO 9660, 2 Joliet), at the root.
bool PointFolderAtRoot(std::string& image, uint8_t type, const std::string& name) {
  // Volume descriptors start at sector 16, one per block, and type 255 ends their list.
  for (std::size_t descriptor = 16 * kBlock; descriptor + kBlock <= image.size(); descriptor += kBlock) {
    if (static_cast<uint8_t>(image[descriptor]) == 255) return false;
    if (static_cast<uint8_t>(image[descriptor]) != type) continue;
    // The root's own folder record sits at byte 156 of the descriptor, with its extent 2 bytes in.
    // The extent is a block number: 20 becomes byte offset 40960.
    const std::size_t rootRecord = descriptor + 156, root = Le32(image, rootRecord + 2) * kBlock;
    // A record's first byte is its length, so it leads to the next record, and a zero ends the
    // walk. Only the first block of the root folder is searched.
    for (std::size_t at = root; at < root + kBlock && image[at] != 0; at += static_cast<uint8_t>(image[at])) {
      // The name starts at byte 33 and its length is at byte 32. Comparing the length as well
      // keeps "A" from matching a longer name that begins with it.
      if (image.compare(at + 33, name.size(), name) != 0 || static_cast<uint8_t>(image[at + 32]) != name.size())
        continue;
      // Four bytes replace four, so no offset in the image moves. The big-endian copy of the
      // extent that follows keeps its old value.
      image.replace(at + 2, 4, image, rootRecord + 2, 4);
      return true;
    }
    return false;
  }
  return false;
}

// Points every Rock Ridge child link of the image (the stand-in a tool leaves
// where it moved a deep folder away) at the root folder.
bool PointChildLinksAtRoot(std::string& image) {
  // Taken from the descriptor at sector 16, at byte 32926 of the image.
  const std::string root = image.substr(16 * kBlock + 156 + 2, 8);  // both-endian extent
  bool found = false;
  // The pattern is the entry's signature, its length of 12 and version 1; the 8-byte location
  // follows at offset 4. The replacement has the same size, so the search can go on from at + 1.
  for (std::size_t at = image.find("CL\x0c\x01"); at != std::string::npos; at = image.find("CL\x0c\x01", at + 1)) {
    image.replace(at + 4, 8, root);
    found = true;
  }
  // False when the image holds no link, so a tool that relocated nothing fails the test instead of
  // leaving an undamaged image to be checked.
  return found;
}

class DiscTreeTest : public BurnFixture {
 protected:
  fs::path Media(const char* name) const { return root / "media" / name; }

  // An image of a folder ten levels deep beside a file, made by an outside tool
  // that relocates the folders past the eighth level.
  fs::path DeepImage(const std::string& maker) {
    WriteSource("deep/top.txt", "top");
    WriteSource("deep/" + kDeepFolder + "/leaf.txt", "leaf");
    const fs::path image = root / "deep.iso";
    // Every maker writes to this same path, so the image of the one before must be gone first.
    fs::remove(image);
    // The image and the folder are appended in that order; for a command run by sh -c they arrive
    // as $0 and $1.
    EXPECT_EQ(std::system(
                  (maker + " " + image.string() + " " + (root / "src" / "deep").string() + " >/dev/null 2>&1").c_str()),
              0);
    return image;
  }

  // ISO 9660 allows eight folder levels counting the root, so d8, at level nine, is the first one
  // past the limit.
  static inline const std::string kDeepFolder = "d1/d2/d3/d4/d5/d6/d7/d8/d9/d10";
};

struct Maker {
  const char* Name;
  const char* Command;  // followed by the image and the folder
  std::vector<std::u16string> RootNames;
};
// The names differ because genisoimage leaves its rr_moved folder visible in the root, while the
// folder xorriso moves there must not be listed.
const Maker kRelocatingMakers[] = {
    {"genisoimage, into RR_MOVED", "genisoimage -quiet -R -J -o", {u"d1", u"rr_moved", u"top.txt"}},
    {"xorriso, to the root",
     "sh -c 'xorriso -compliance deep_paths_off -outdev \"$0\" -map \"$1\" / -commit'",
     {u"d1", u"top.txt"}},
};

TEST_F(DiscTreeTest, AFolderLeadingBackToTheRootIsRefusedByEveryReaderOfTheDisc) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"a", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("f.txt", "in a"), u"\\a\\"), 0);
  ASSERT_EQ(BurnProject(), "");
  engine.Call<int32_t>("DeInitialize");
  std::string image = ReadAll(Media("E.img"));
  ASSERT_TRUE(PointFolderAtRoot(image, 1, "A"));
  // Joliet stores names as big-endian UTF-16, so "a" is the bytes 00 61. The explicit length 2 is
  // needed because the literal begins with a null byte.
  ASSERT_TRUE(PointFolderAtRoot(image, 2, std::string("\0a", 2)));
  std::ofstream(Media("E.img"), std::ios::binary | std::ios::trunc) << image;

  struct Reader {
    const char* Name;
    int32_t FileSystem;  // -1: Prepare of a session continuing the disc
  };
  const Reader readers[] = {{"the richest tree", 0}, {"ISO 9660 only", 1}, {"Joliet", 2}, {"a continued session", -1}};
  const fs::path answers = root / "answers.txt";
  // fork copies only the calling thread, so a lock held by another thread at that moment would
  // stay locked in the child.
  AwaitOneThread();
  // The readers run in a child so that one following the loop forever can be killed. Failed
  // expectations there would not reach this process, so the codes travel through a file.
  pid_t child = fork();
  if (child == 0) {
    std::ofstream out(answers);
    if (Start(kOneWriter) != 0) _exit(100);
    for (const Reader& reader : readers) {
      int32_t session = 0, code = 0;
      if (reader.FileSystem >= 0) {
        code = engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{1}, &session, reader.FileSystem);
      } else if ((code = CreateProject(ptData, 0)) == 0 && (code = AddFile(WriteSource("b.txt", "b"), u"\\")) == 0) {
        // Reached only when both earlier steps answered 0; otherwise code keeps the first failure
        // and that is what gets written.
        code = engine.Call<int32_t>("Prepare");
      }
      // Flushed per reader because _exit does not run the stream's destructor; answers given
      // before a hang are kept too.
      out << code << '\n' << std::flush;
    }
    _exit(0);
  }
  ASSERT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(60)), 0) << "-1: killed at the limit";
  std::istringstream lines(test_support::FileText(answers.string()));
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.Name);
    // Stays -1 if the file has no line left for this reader, which then fails under its own name.
    int32_t code = -1;
    lines >> code;
    EXPECT_EQ(code, kInvalidFormat);
  }
}

TEST_F(DiscTreeTest, ADiscWhoseDeepFoldersWereRelocatedReadsWholeAndContinues) {
  const std::u16string deepFolder = u"\\d1\\d2\\d3\\d4\\d5\\d6\\d7\\d8\\d9\\d10";
  for (const Maker& maker : kRelocatingMakers) {
    SCOPED_TRACE(maker.Name);
    const fs::path image = DeepImage(maker.Command);
    ASSERT_EQ(Start(PseudoDrive(image)), 0);
    recorder.Register(engine);
    int32_t session = 0;
    ASSERT_EQ(engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{1}, &session, int32_t{0}), 0);
    EXPECT_EQ(List(session, u"\\"), maker.RootNames) << "the moved folder shows only at its place";
    EXPECT_EQ(List(session, deepFolder), std::vector<std::u16string>{u"leaf.txt"});
    engine.Call<int32_t>("CloseDiskSession", session);

    ASSERT_EQ(CreateProject(ptData, 1), 0);
    ASSERT_EQ(AddFile(WriteSource("new.txt", "new"), u"\\"), 0);
    ASSERT_EQ(BurnProject(), "");
    // An outside tool reads the result back from the same image file, so the check does not rest
    // on the engine's own reader.
    EXPECT_EQ(CommandOutput("xorriso -indev " + image.string() + " -find / -type f"),
              "'/" + kDeepFolder + "/leaf.txt'\n'/new.txt'\n'/top.txt'\n")
        << "the continued disc keeps the deep folder at its place";
    engine.Call<int32_t>("DeInitialize");
  }
}

TEST_F(DiscTreeTest, AChildLinkLeadingBackToTheRootIsRefusedByEveryReaderOfTheDisc) {
  for (const Maker& maker : kRelocatingMakers) {
    SCOPED_TRACE(maker.Name);
    const fs::path image = DeepImage(maker.Command);
    std::string bytes = ReadAll(image);
    ASSERT_TRUE(PointChildLinksAtRoot(bytes));
    std::ofstream(image, std::ios::binary | std::ios::trunc) << bytes;
    const fs::path answers = root / "answers.txt";
    AwaitOneThread();
    pid_t child = fork();
    if (child == 0) {
      std::ofstream out(answers);
      if (Start(PseudoDrive(image)) != 0) _exit(100);
      // The same three trees as in the folder test: richest, ISO 9660 only, Joliet.
      for (int32_t fileSystem : {0, 1, 2}) {
        int32_t session = 0;
        out << engine.Call<int32_t>("OpenDiskSession", int32_t{-1}, int32_t{1}, &session, fileSystem) << ' '
            << std::flush;
      }
      int32_t code = CreateProject(ptData, 1);
      if (code == 0 && (code = AddFile(WriteSource("b.txt", "b"), u"\\")) == 0) code = engine.Call<int32_t>("Prepare");
      out << code << std::flush;
      _exit(0);
    }
    ASSERT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(60)), 0) << "-1: killed at the limit";
    // The whole text is compared, so a missing or additional answer fails as well as a wrong one.
    EXPECT_EQ(test_support::FileText(answers.string()), "15 15 15 15")
        << "the richest tree, ISO 9660 only, Joliet, a continued session";
  }
}

}  // namespace
}  // namespace qeltest
