// The Joliet names the image library cuts or renames and the warnings naming them, the deep trees
// every reader must see whole, and the refusal of a folder of many long Rock Ridge names.
#include <map>
#include <set>
#include <sstream>

#include "BurnFixture.h"
#include "platform/rtl/Unicode.h"

namespace qeltest {
namespace {

class JolietTreeTest : public BurnFixture {
 protected:
  fs::path StartImageWriter(bool rockRidge) {
    EXPECT_EQ(Start(kOneWriter, true), 0);
    recorder.Register(engine);
    RecordInfosInUtf8();
    fs::path image = root / "probe.iso";
    EXPECT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
    EXPECT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
    SetSwitch(rec::options::RockRidge, rockRidge ? 1 : 0);
    return image;
  }

  void RecordInfosInUtf8() {
    engine.Call<int32_t>(
        "SetInfoTextEventCallback",
        +[](const char16_t* text, int32_t, void* user) {
          auto& probe = *static_cast<JolietTreeTest*>(user);
          std::lock_guard lock(probe.recorder.Mutex);
          probe.infos.push_back(StringToUtf8(text));
        },
        int32_t{0}, static_cast<void*>(this));
  }

  std::set<std::string> JolietWarnings() {
    const std::string start = "Warning: shortened in the Joliet tree, its name is too long: ";
    std::lock_guard lock(recorder.Mutex);
    std::set<std::string> warned;
    for (const std::string& info : infos)
      if (info.starts_with(start)) warned.insert(info.substr(start.size()));
    return warned;
  }

  // Prepares the project and burns it when that is taken: Prepare's code and the burn's end text.
  std::pair<int32_t, std::string> PrepareThenBurn() {
    const int32_t prepared = engine.Call<int32_t>("Prepare");
    if (prepared != 0) return {prepared, "-"};
    EXPECT_EQ(StartJob("Burn"), 0);
    EXPECT_TRUE(recorder.WaitDone());
    return {prepared, DoneText("burndone:")};
  }

  std::vector<std::string> infos;
};

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A path of `chars` characters, "/" before each part: a first folder of its own, folders of 60
// characters, a file of what is left.
std::vector<std::string> PathOfLength(std::size_t chars) {
  std::vector<std::string> parts{"c" + std::to_string(chars)};
  std::size_t used = 1 + parts[0].size();
  while (chars - used - 1 > 64) {
    parts.emplace_back(std::min<std::size_t>(60, chars - used - 10), 'x');
    used += 1 + parts.back().size();
  }
  parts.push_back(std::string(chars - used - 5, 'f') + ".txt");
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string path;
  for (const std::string& part : parts) path += separator + part;
  return path;
}

// Names of the Joliet tree's files as pycdlib reads them, "/folder/name" a line.
std::set<std::string> JolietNames(const fs::path& image) {
  const char* script =
      "import sys, pycdlib\n"
      "iso = pycdlib.PyCdlib(); iso.open(sys.argv[1])\n"
      "for folder, _, files in iso.walk(joliet_path='/'):\n"
      "  for name in files: sys.stdout.buffer.write((folder.rstrip('/') + '/' + name + '\\n').encode())\n";
  std::ofstream(image.parent_path() / "names.py") << script;
  std::istringstream lines(
      CommandOutput("/usr/bin/python3 " + (image.parent_path() / "names.py").string() + " " + image.string()));
  std::set<std::string> names;
  for (std::string line; std::getline(lines, line);) names.insert(line);
  return names;
}

// Every file path of a disc's Joliet tree as pycdlib and as 7z read it, one a line, "/" before each part.
std::pair<std::string, std::string> JolietFilesRead(const fs::path& image) {
  std::string pycdlib;
  for (const std::string& name : JolietNames(image)) pycdlib += name + "\n";
  std::string sevenZip;
  std::istringstream listing(CommandOutput("7z l -slt " + image.string()));
  std::string line, path;
  for (; std::getline(listing, line);) {
    if (line.starts_with("Path = ")) path = "/" + line.substr(7);
    if (line == "Folder = -") sevenZip += path + "\n";
  }
  return {pycdlib, sevenZip};
}

// The program writes Joliet without Rock Ridge: a reader of that tree sees only what it holds.
// Every path is there, every name the image library holds whole as given, and a longer name cut,
// its file kept and its path named in a warning; two names alike in what is kept stay two files.
TEST_F(JolietTreeTest, TheJolietTreeHoldsEveryFileWhateverItsPathsLength) {
  ASSERT_EQ(Start(kOneWriter, true), 0);
  recorder.Register(engine);
  recorder.RecordInfos(engine);
  fs::path image = root / "long.iso";
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'Z'), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
  SetSwitch(rec::options::RockRidge, 0);
  ASSERT_EQ(CreateProject(ptData), 0);
  std::vector<std::vector<std::string>> paths;
  for (std::size_t chars : {100, 120, 121, 180, 230}) paths.push_back(PathOfLength(chars));
  paths.push_back({"names", std::string(103, 'n')});           // the longest name without a dot
  paths.push_back({"names", std::string(100, 'e') + ".txt"});  // and with one: 103 besides it
  paths.push_back({std::string(103, 'd'), "in the longest folder name.txt"});
  const std::vector<std::vector<std::string>> cut{
      {"cut", std::string(104, 'j')},       {"cut", std::string(103, 'a') + "1"},
      {"cut", std::string(103, 'a') + "2"}, {"cut", std::string(101, 'x') + ".txt"},
      {"cut", std::string(103, 'b')},  // whole, but what the next is cut to: both renamed
      {"cut", std::string(104, 'b')},       {std::string(104, 'k'), "in a cut folder.txt"},
  };
  const fs::path source = WriteSource("one.txt", "one");
  for (const auto& list : {paths, cut})
    for (const std::vector<std::string>& parts : list) {
      std::u16string folder;
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        CreateDir(U16(parts[i]), folder.empty() ? u"\\" : folder);
        folder += u"\\" + U16(parts[i]);
      }
      ASSERT_EQ(AddFile(source, folder, U16(parts.back())), 0) << Joined(parts, "/");
    }
  ASSERT_EQ(BurnProject(), "");
  const auto [pycdlib, sevenZip] = JolietFilesRead(image);
  for (const std::vector<std::string>& parts : paths) {
    const std::string path = Joined(parts, "/");
    SCOPED_TRACE(std::to_string(path.size()) + " characters: " + path);
    EXPECT_NE(pycdlib.find(path + "\n"), std::string::npos) << pycdlib;
    EXPECT_NE(sevenZip.find(path + "\n"), std::string::npos) << sevenZip;
  }
  auto filesIn = [](const std::string& listing, const std::string& start) {
    std::size_t count = 0;
    for (std::size_t at = listing.find(start); at != std::string::npos; at = listing.find(start, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(filesIn(pycdlib, "/cut/"), 6u) << pycdlib;
  EXPECT_EQ(filesIn(sevenZip, "/cut/"), 6u) << sevenZip;
  EXPECT_EQ(filesIn(pycdlib, "/" + std::string(100, 'k')), 1u) << pycdlib;
  std::lock_guard lock(recorder.Mutex);
  std::vector<std::string> warned;
  for (const std::string& info : recorder.Infos)
    if (info.starts_with("Warning: shortened in the Joliet tree, its name is too long: "))
      warned.push_back(info.substr(61));
  std::vector<std::string> expected;
  for (const std::vector<std::string>& parts : cut) expected.push_back(Joined(parts, "\\"));
  expected.pop_back();  // the folder's file keeps its name, the folder is named
  expected.push_back("\\" + cut.back()[0]);
  std::sort(warned.begin(), warned.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(warned, expected);
}

// The program writes Joliet without Rock Ridge, where a long name is cut and names that come out
// alike are all renamed: verify finds each file whatever its name came out as, and still tells a
// file whose bytes or size changed after it was written.
TEST_F(JolietTreeTest, VerifyFindsEachFileWhateverItsJolietNameCameOutAs) {
  const std::vector<std::vector<std::string>> paths{
      {"plain.txt"},
      {"cut", "a:b;c?.txt"},  // short, but Joliet holds no such characters
      {"cut", std::string(104, 'j')},
      {"cut", Repeat("ž", 104)},
      {"cut", std::string(101, 'x') + ".txt"},
      {"cut", std::string(103, 'b')},  // whole, but what the next is cut to: both renamed
      {"cut", std::string(104, 'b')},
      {"cut", std::string(100, 'a') + ".lon"},  // as the next is cut to: both renamed
      {"cut", std::string(100, 'a') + "b.longext"},
      {std::string(104, 'k'), "in a cut folder.txt"},
  };
  struct Case {
    const char* What;
    int RockRidge;
    std::size_t Changed;  // the path whose source changes once written; none past the list
    std::size_t NewSize;
  };
  const std::size_t none = paths.size(), kSize = 3000;
  StartImageWriter(false);
  SetSwitch(rec::options::VerifyAfterBurn, 1);
  const Case cases[] = {
      {"Joliet alone", 0, none, 0},
      {"with Rock Ridge", 1, none, 0},
      {"a renamed one's bytes changed", 0, 6, kSize},
      {"one of a renamed pair grown", 0, 8, kSize + 1},
      {"the file of a cut folder shrunk", 0, 9, kSize - 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.What);
    const fs::path image = root / (std::string(row.What) + ".iso");
    ASSERT_EQ(engine.Call<int32_t>("SetImageFilePath", U16(image.string()).c_str()), 0);
    SetSwitch(rec::options::RockRidge, row.RockRidge);
    ASSERT_EQ(CreateProject(ptData), 0);
    std::vector<fs::path> sources;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::vector<std::string>& parts = paths[i];
      std::u16string folder;
      for (std::size_t part = 0; part + 1 < parts.size(); ++part) {
        CreateDir(Utf8ToString(parts[part]), folder.empty() ? u"\\" : folder);
        folder += u"\\" + Utf8ToString(parts[part]);
      }
      // alike in size, apart in bytes: a renamed pair is not told apart by its size
      const std::string bytes = RandomBytes(kSize, static_cast<unsigned>(20 + i));
      sources.push_back(WriteSource(std::string(row.What) + "/" + std::to_string(i), bytes));
      ASSERT_EQ(AddFile(sources.back(), folder.empty() ? u"\\" : folder, Utf8ToString(parts.back())), 0);
    }
    const bool changes = row.Changed != none;
    recorder.Hook = [&](const std::string& event) {
      if (event == "startverify" && changes)
        std::ofstream(sources[row.Changed], std::ios::binary) << RandomBytes(row.NewSize, 99);
    };
    EXPECT_EQ(BurnProject(), changes ? "Verification failed" : "");
    recorder.Hook = nullptr;
    std::vector<std::string> told, expectedErrors;
    for (const std::string& event : recorder.Events)
      if (event.starts_with("verifyerror:")) told.push_back(event);
    if (changes) expectedErrors.push_back("verifyerror:" + Joined(paths[row.Changed], "\\"));
    EXPECT_EQ(told, expectedErrors);
  }
}

// A continued disc: a renamed file of the new session whose bytes differ from its source is
// reported, though the earlier session's file it was renamed beside holds those bytes.
TEST_F(JolietTreeTest, VerifyTakesNoEarlierSessionsFileForARenamedOne) {
  ASSERT_EQ(Start(kOneWriter), 0);
  recorder.Register(engine);
  SetSwitch(rec::options::RockRidge, 0);
  SetSwitch(rec::options::VerifyAfterBurn, 1);
  const std::string older = RandomBytes(4000, 3);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"d", u"\\"), 0);
  ASSERT_EQ(AddFile(WriteSource("first", older), u"\\d", std::u16string(103, u's') + u"1"), 0);
  ASSERT_EQ(BurnProject(), "");
  ASSERT_EQ(CreateProject(ptData, 0), 0);
  CreateDir(u"d", u"\\");  // the first session's folder: there already, or made again
  const fs::path source = WriteSource("second", RandomBytes(4000, 4));
  ASSERT_EQ(AddFile(source, u"\\d", std::u16string(103, u's') + u"2"), 0);
  recorder.Reset();
  recorder.Hook = [&](const std::string& event) {
    if (event == "startverify") std::ofstream(source, std::ios::binary | std::ios::trunc) << older;
  };
  EXPECT_EQ(BurnProject(), "Verification failed");
  recorder.Hook = nullptr;
  std::vector<std::string> told;
  for (const std::string& event : recorder.Events)
    if (event.starts_with("verifyerror:")) told.push_back(event);
  EXPECT_EQ(told, std::vector<std::string>{"verifyerror:\\d\\" + std::string(103, 's') + "2"});
}

// A folder of more long Rock Ridge names than the image library lays out right is refused at
// Prepare, naming it, before a sector is written.
TEST_F(JolietTreeTest, AFolderOfManyLongRockRidgeNamesIsRefusedAtPrepareAndTheBlankStaysBlank) {
  ASSERT_EQ(Start(kOneWriter), 0);
  SetSwitch(rec::options::RockRidge, 1);
  ASSERT_EQ(CreateProject(ptData), 0);
  ASSERT_EQ(CreateDir(u"f", u"\\"), 0);
  const fs::path source = WriteSource("one.bin", "one");
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(AddFile(source, u"\\f", std::u16string(248, u'n') + U16(std::to_string(1000 + i)) + u".bin"), 0);
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 45);
  const std::string state = ReadAll(root / "media" / "E.medium");
  EXPECT_FALSE(state.empty());
  EXPECT_EQ(Utf8(Text(45)), "A folder holds more long Rock Ridge names than the image can lay out: \\f");
  EXPECT_EQ(engine.Call<int32_t>("Burn"), 37) << "nothing prepared, nothing burnt";
  EXPECT_EQ(ReadAll(root / "media" / "E.medium"), state);
  EXPECT_FALSE(fs::exists(root / "media" / "E.img"));
  EXPECT_EQ(MediumStatus(), 0) << "blank";
}

// Each folder holds names whose Joliet forms the image library cuts or renames; the warnings name
// exactly the files that the Joliet tree does not hold under their own name.
TEST_F(JolietTreeTest, TheWarningsNameExactlyTheFilesJolietHoldsUnderAnotherName) {
  const fs::path image = StartImageWriter(false);
  ASSERT_EQ(CreateProject(ptData), 0);
  const std::map<std::string, std::vector<std::string>> folders{
      // cut to 100 characters and three of the extension: it meets a whole name
      {"longext", {Repeat("a", 100) + "b.longext", Repeat("a", 100) + ".lon"}},
      // a short extension is kept whole, the name before it cut: it meets a whole name
      {"shortext", {Repeat("c", 105) + ".t", Repeat("c", 102) + ".t", Repeat("c", 103)}},
      // the dot stays in the Joliet name: a whole name with one does not meet a cut one without
      {"dotkept", {Repeat("q", 105), Repeat("q", 102) + ".q"}},
      {"three", {Repeat("t", 104) + "x", Repeat("t", 104) + "y", Repeat("t", 104) + "z"}},
      {"dots", {Repeat("m", 60) + "." + Repeat("n", 60) + ".txt", "a.b.c.txt"}},
      {"czech", {Repeat("ž", 104), Repeat("č", 103), Repeat("ř", 100) + ".txt"}},
      {"trailing", {Repeat("w", 103) + "."}},
      // a character Joliet does not hold becomes "_" before the names are compared
      {"semicolon", {Repeat("p", 102) + ";zz", Repeat("p", 102) + "_"}},
  };
  // a folder's dot counts and stays: its cut name meets a file's whole one
  const std::map<std::string, std::vector<std::string>> subfolders{
      {"folderfile", {Repeat("v", 100) + ".abcd"}},
  };
  const fs::path source = WriteSource("one.txt", "one");
  std::set<std::string> given;
  for (const auto& [folder, names] : folders) {
    ASSERT_EQ(CreateDir(U16(folder), u"\\"), 0);
    for (const std::string& name : names) {
      const std::u16string name16 = Utf8ToString(name);
      ASSERT_EQ(AddFile(source, u"\\" + U16(folder), name16), 0) << name;
      given.insert("\\" + folder + "\\" + name);
    }
  }
  ASSERT_EQ(CreateDir(u"folderfile", u"\\"), 0);
  ASSERT_EQ(CreateDir(U16(Repeat("v", 100) + ".abcd"), u"\\folderfile"), 0);
  ASSERT_EQ(AddFile(source, u"\\folderfile\\" + U16(Repeat("v", 100) + ".abcd"), u"in.txt"), 0);
  ASSERT_EQ(AddFile(source, u"\\folderfile", U16(Repeat("v", 100) + ".ab")), 0);
  given.insert("\\folderfile\\" + Repeat("v", 100) + ".ab");
  ASSERT_EQ(BurnProject(), "");
  const std::set<std::string> joliet = JolietNames(image);
  std::set<std::string> renamed;
  for (std::string path : given) {
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (!joliet.contains(slashed)) renamed.insert(path);
  }
  std::set<std::string> warned = JolietWarnings();
  warned.erase("\\folderfile\\" + Repeat("v", 100) + ".abcd");  // the folder, cut: named rightly
  std::ostringstream listing;
  for (const std::string& name : joliet) listing << name.size() << " " << name << "\n";
  listing << CommandOutput("isoinfo -J -l -i " + image.string() + " | grep -A4 folderfile");
  EXPECT_EQ(warned, renamed) << listing.str();
}

// A name of at most 103 characters is not cut, whatever its characters take in UTF-16: the
// Joliet tree holds one character a character (the library's UCS-2).
TEST_F(JolietTreeTest, ANameOutsideTheBasicPlaneIsNotNamedAsCutWhenItFits) {
  StartImageWriter(false);
  ASSERT_EQ(CreateProject(ptData), 0);
  const fs::path source = WriteSource("one.txt", "one");
  for (const std::string& name : {Repeat("e", 100) + "😀😀", Repeat("f", 102) + "😀", Repeat("g", 99) + "😀.txt"})
    ASSERT_EQ(AddFile(source, u"\\", Utf8ToString(name)), 0);
  ASSERT_EQ(BurnProject(), "");
  EXPECT_EQ(JolietWarnings(), std::set<std::string>{});
}

// Deep trees of long folder names (a data disc at its 8 levels with ISO 9660 names of 37 characters,
// a UDF disc at 45 levels): each reader of each tree sees every file, Rock Ridge on and off.
TEST_F(JolietTreeTest, ADeepTreeIsWholeInEveryTree) {
  struct Case {
    int32_t Type;
    int Levels;
  };
  for (const Case& deep : {Case{ptData, 8}, Case{6, 45}})
    for (bool rockRidge : {false, true}) {
      SCOPED_TRACE(std::to_string(deep.Type) + (rockRidge ? " Rock Ridge" : " no Rock Ridge"));
      TearDown();
      SetUp();
      const fs::path image = StartImageWriter(rockRidge);
      ASSERT_EQ(engine.Call<int32_t>("SetVerify", uint8_t{1}), 0);  // read back through the tree a reader takes
      std::vector<uint8_t> iso(rec::iso_info::Size);
      ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
      rec::PutI32(iso.data(), rec::iso_info::Level, 4);
      ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
      ASSERT_EQ(CreateProject(deep.Type), 0);
      std::u16string folder = u"\\";
      for (int level = 1; level <= deep.Levels; ++level) {
        const std::string name = "level" + std::to_string(level) + Repeat("y", 60);
        ASSERT_EQ(CreateDir(U16(name), folder), 0);
        folder += (level == 1 ? u"" : u"\\") + U16(name);
        ASSERT_EQ(AddFile(WriteSource("f" + std::to_string(level), std::to_string(level)), folder, u"f.txt"), 0);
      }
      ASSERT_EQ(BurnProject(), "");
      auto count = [](const std::string& listing, const std::string& what) {
        std::size_t found = 0;
        for (std::size_t at = listing.find(what); at != std::string::npos; at = listing.find(what, at + 1)) ++found;
        return found;
      };
      const std::size_t files = static_cast<std::size_t>(deep.Levels);
      for (const char* tree : {"", "-J", "-R"}) {
        if (!rockRidge && std::string(tree) == "-R") continue;
        const std::string listing = CommandOutput(std::string("isoinfo -f ") + tree + " -i " + image.string());
        EXPECT_EQ(count(listing, "/F.TXT") + count(listing, "/f.txt"), files) << "isoinfo " << tree << "\n" << listing;
      }
      EXPECT_EQ(JolietNames(image).size(), files);
      const std::string sevenZip = CommandOutput("7z l -slt " + image.string());
      EXPECT_EQ(count(sevenZip, "f.txt\n") + count(sevenZip, "F.TXT\n"), files) << sevenZip;
      const fs::path out = root / "out";
      for (const char* reading : {"", "-read_fs norock"}) {
        fs::remove_all(out);
        ASSERT_EQ(std::system(("xorriso " + std::string(reading) + " -osirrox on -indev " + image.string() +
                               " -extract / " + out.string() + " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        std::size_t extracted = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out))
          if (entry.is_regular_file()) ++extracted;
        EXPECT_EQ(extracted, files) << reading;
      }
    }
}

// Folders of N names of B bytes (ISO 9660 names of 8.3 and of 37 characters): Prepare either refuses
// with 45, or the image is written whole.
// Also on a UDF disc and without Joliet.
TEST_F(JolietTreeTest, AFolderOfLongRockRidgeNamesIsRefusedOnlyWhenItWouldFail) {
  struct Disc {
    int32_t Type, Level;
    bool Joliet;
  };
  for (const Disc disc : {Disc{ptData, 1, true}, Disc{ptData, 4, true}, Disc{ptData, 1, false}, Disc{6, 1, true}})
    for (std::size_t bytes : {96, 100, 101, 110, 150, 250})
      for (int names : {20, 60, 80, 100, 200, 400, 800}) {
        TearDown();
        SetUp();
        const int32_t level = disc.Level;
        const fs::path image = StartImageWriter(true);
        SetSwitch(rec::options::Joliet, disc.Joliet ? 1 : 0);
        std::vector<uint8_t> iso(rec::iso_info::Size);
        ASSERT_EQ(engine.Call<int32_t>("GetISOInfoEx", iso.data()), 0);
        rec::PutI32(iso.data(), rec::iso_info::Level, level);
        ASSERT_EQ(engine.Call<int32_t>("SetISOInfoEx", static_cast<const uint8_t*>(iso.data())), 0);
        ASSERT_EQ(CreateProject(disc.Type), 0);
        ASSERT_EQ(CreateDir(u"f", u"\\"), 0);
        const fs::path source = WriteSource("one.bin", "one");
        for (int i = 0; i < names; ++i)
          ASSERT_EQ(AddFile(source, u"\\f", U16(std::to_string(1000 + i)) + std::u16string(bytes - 8, u'n') + u".bin"),
                    0);
        const auto [prepared, burnt] = PrepareThenBurn();
        if (prepared == 0) {
          EXPECT_EQ(burnt, "") << level << " " << bytes << " " << names;
          const std::string listing = CommandOutput("isoinfo -R -f -i " + image.string());
          EXPECT_EQ(static_cast<int>(std::count(listing.begin(), listing.end(), '\n')), names + 1) << names;
        }
      }
}

// A continued disc: the first session holds long names (Rock Ridge on); the second adds to them.
// Prepare refuses the second session with 45, or every file of both is in every tree of the last.
TEST_F(JolietTreeTest, AContinuedDiscOfLongNamesIsWholeOrRefused) {
  for (int added : {1, 40}) {
    TearDown();
    SetUp();
    infos.clear();
    ASSERT_EQ(Start(kOneWriter), 0);
    recorder.Register(engine);
    RecordInfosInUtf8();
    SetSwitch(rec::options::RockRidge, 1);
    const fs::path source = WriteSource("one.bin", "one");
    auto name = [](int i) { return U16(std::to_string(1000 + i)) + std::u16string(240, u'n') + u".bin"; };
    ASSERT_EQ(CreateProject(ptData), 0);
    ASSERT_EQ(CreateDir(u"f", u"\\"), 0);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(AddFile(source, u"\\f", name(i)), 0);
    ASSERT_EQ(AddFile(source, u"\\", std::u16string(150, u'r') + u".txt"), 0);
    ASSERT_EQ(BurnProject(), "");
    EXPECT_EQ(JolietWarnings().size(), 61u);
    infos.clear();
    ASSERT_EQ(CreateProject(ptData, 0), 0);
    CreateDir(u"f", u"\\");  // the first session's folder: there already, or made again
    for (int i = 60; i < 60 + added; ++i) ASSERT_EQ(AddFile(source, u"\\f", name(i)), 0);
    const auto [prepared, burnt] = PrepareThenBurn();
    if (prepared == 0) {
      EXPECT_EQ(burnt, "") << added;
      EXPECT_EQ(JolietWarnings().size(), static_cast<std::size_t>(61 + added)) << "the second session's Joliet tree";
      std::vector<uint8_t> session(rec::session::Size);
      ASSERT_EQ(engine.Call<int32_t>("GetSessionInformation", int32_t{-1}, LastSession(), session.data()), 0);
      const std::string lba = std::to_string(rec::GetI32(session.data(), rec::session::StartLba));
      for (const char* reading : {"", "-read_fs norock", "-read_fs nojoliet"}) {
        const std::string listing =
            CommandOutput("xorriso " + std::string(reading) + " -load sbsector " + lba + " -indev " +
                          (root / "media" / "E.img").string() + " -find / -type f");
        EXPECT_EQ(static_cast<int>(std::count(listing.begin(), listing.end(), '\n')), 61 + added) << reading << "\n"
                                                                                                  << listing;
      }
    }
  }
}

// Two folders of long Rock Ridge names: \\bad holds fewer, of a count the image library lays out
// wrong; \\good more, of a count it lays out right. The refusal names the folder at fault.
TEST_F(JolietTreeTest, TheRefusalNamesTheFolderTheImageLibraryLaysOutWrong) {
  StartImageWriter(true);
  ASSERT_EQ(CreateProject(ptData), 0);
  const fs::path source = WriteSource("one.bin", "one");
  for (const auto& [folder, names] : {std::pair<std::u16string, int>{u"bad", 80}, {u"good", 100}}) {
    ASSERT_EQ(CreateDir(folder, u"\\"), 0);
    for (int i = 0; i < names; ++i)
      ASSERT_EQ(AddFile(source, u"\\" + folder, U16(std::to_string(1000 + i)) + std::u16string(142, u'n') + u".bin"),
                0);
  }
  EXPECT_EQ(engine.Call<int32_t>("Prepare"), 45);
  EXPECT_EQ(Utf8(Text(45)), "A folder holds more long Rock Ridge names than the image can lay out: \\bad");
}

// A UDF disc far deeper than any reader's limit is written, Rock Ridge on and off.
TEST_F(JolietTreeTest, AVeryDeepUdfTreeIsWritten) {
  const int levels = 1000;
  for (bool rockRidge : {false, true}) {
    TearDown();
    SetUp();
    const fs::path image = StartImageWriter(rockRidge);
    ASSERT_EQ(CreateProject(ptUDFDVD), 0);
    std::u16string folder = u"\\";
    for (int level = 1; level <= levels; ++level) {
      const std::u16string name = u"d" + U16(std::to_string(level));
      ASSERT_EQ(CreateDir(name, folder), 0) << level;
      folder += (level == 1 ? u"" : u"\\") + name;
    }
    ASSERT_EQ(AddFile(WriteSource("deep.txt", "deep"), folder, u"deep.txt"), 0);
    EXPECT_EQ(BurnProject(), "") << rockRidge;
  }
}

}  // namespace
}  // namespace qeltest
