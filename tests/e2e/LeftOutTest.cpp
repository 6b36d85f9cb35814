// What the engine leaves out of a folder a person drags into the disc tree reaches that person:
// the add names each entry left out with its cause in the program's language, the burn's end
// says the disc lacks them, and the disc read back holds the rest.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "WithoutReadRights.h"
#include "controls/VadMetroTile.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/SyntheticInput.h"

namespace e2e {
namespace left_out {
namespace {

struct Language {
  std::string Code;
  std::string LeftOut;     // the add's box: its heading
  std::string NameTaken;   // the causes, "%s" the name in the tree
  std::string Unreadable;  // a folder that cannot be read
  std::string Dangling;
  std::string NotFile;
  std::string Unread;    // an entry whose path is longer than the system reads
  std::string Finished;  // the end box
  std::string Lacks;
  std::string BurnDone;  // the log's word
};

void PrintTo(const Language& lang, std::ostream* out) { *out << lang.Code; }

const Language kLanguages[] = {
    {"en", "Entries left out of the project: ", "Its name in the tree, \"%s\", is another entry's: ",
     "The folder cannot be read: ", "A link that leads nowhere: ", "Not a file or folder (a pipe, socket or device): ",
     "It cannot be read: ", "Operation finished.",
     "The disc lacks entries left out when they were added: ", "BurnDone"},
    {"cz", "Položky vynechané z projektu: ", "Jeho název ve stromu, „%s“, už má jiná položka: ",
     "Složku nelze přečíst: ", "Odkaz, který nikam nevede: ",
     "Není to soubor ani složka (roura, soket nebo zařízení): ", "Nelze přečíst: ", "Operace dokončena.",
     "Na disku chybí položky vynechané při přidávání: ", "Vypalování dokončeno"},
};

std::string WithName(std::string words, const std::string& name) { return words.replace(words.find("%s"), 2, name); }

// The files of a UDF disc as 7z lists them.
std::vector<std::string> UdfFiles(const fs::path& sectors) {
  std::istringstream listing(ToolOutput("7z l -ba -slt -tudf '" + sectors.string() + "'"));
  std::vector<std::string> files;
  std::string path;
  for (std::string line; std::getline(listing, line);) {
    if (line.starts_with("Path = ")) path = line.substr(7);
    if (line == "Folder = -") files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

class LeftOut : public JobTest, public ::testing::WithParamInterface<Language> {};

// Záloha holds café.txt twice (its name in UTF-8, and in Latin-1, which the tree can only carry
// under the other's name), a folder no one but its owner's administrator may read, a link that
// leads nowhere and a pipe.
TEST_P(LeftOut, AnAddNamesWhatTheEngineLeftOutAndTheBurnSaysTheDiscLacksIt) {
  const Language& lang = GetParam();
  const fs::path folder = WriteSource("Záloha/z.txt", "z\n").parent_path();
  WriteSource("Záloha/café.txt", "utf-8\n");
  std::ofstream(folder / "caf\xe9.txt") << "latin-1\n";
  WriteSource("Záloha/secret/inside.txt", "hidden\n");
  fs::create_symlink(Root / "nowhere.txt", folder / "gone.txt");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  fs::permissions(folder / "secret", fs::perms::none);
  const TScopeExit readable([&folder] { fs::permissions(folder / "secret", fs::perms::owner_all); });
  WriteRegistryString(u"path", U16(Root / "src"));
  {
    const TWithoutReadRights person;
    StartShown(lang.Code);
    Choose(u"lbtnData", u"VadMetroTile1", 0);
    DragToTree("Záloha");
  }
  const std::string src = (Root / "src" / "Záloha").string() + "/";
  // The Latin-1 name is shown as any program shows a name that is not UTF-8: its byte replaced.
  const std::vector<std::string> lines = {WithName(lang.NameTaken, "café.txt") + src + "caf\uFFFD.txt",
                                          lang.Dangling + src + "gone.txt", lang.NotFile + src + "pipe",
                                          lang.Unreadable + src + "secret"};
  std::string named;
  for (const std::string& line : lines) named += "\r\n" + line;
  ASSERT_EQ(Boxes, std::vector<std::string>{lang.LeftOut + "4" + named});

  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  const std::vector<std::string> log = LogEntries();
  EXPECT_NE(std::find(log.begin(), log.end(), "[" + lang.BurnDone + "] " + lang.Lacks + "4"), log.end())
      << ::testing::PrintToString(log);
  EXPECT_EQ(Boxes.back(), lang.Finished + "\r\n" + lang.Lacks + "4" + named);
  CloseJobWindow();
  EXPECT_EQ(UdfFiles(Sectors('E')), (std::vector<std::string>{"Záloha/café.txt", "Záloha/z.txt"}));
}

// Twenty-two folders, each with a long name and a file: the deepest lie beyond the longest path
// the system reads, so a UDF disc, which has no nesting limit of its own, lacks them.
TEST_P(LeftOut, AUdfAddNamesTheFoldersBeyondTheLongestPath) {
  const Language& lang = GetParam();
  const fs::path deep = WriteSource("deep/f.txt", "0\n").parent_path();
  const TScopeExit removed([&deep] { ToolOutput("rm -rf '" + deep.string() + "'"); });
  constexpr size_t kLongestPath = 4095;  // bytes, without the ending zero
  std::string path = deep.string(), firstUnread;
  std::vector<std::string> written{"deep/f.txt"};
  std::string onDisc = "deep";
  int folder = open(deep.c_str(), O_DIRECTORY | O_RDONLY);
  for (int level = 1; level <= 22; ++level) {
    const std::string name = "level" + std::to_string(level) + std::string(190, 'x');
    ASSERT_EQ(mkdirat(folder, name.c_str(), 0755), 0);
    const int inner = openat(folder, name.c_str(), O_DIRECTORY | O_RDONLY);
    close(folder);
    folder = inner;
    const int file = openat(folder, "f.txt", O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(write(file, "1\n", 2), 2);
    close(file);
    path += "/" + name;
    onDisc += "/" + name;
    if (path.size() > kLongestPath && firstUnread.empty()) firstUnread = path;
    if (path.size() + 6 <= kLongestPath) written.push_back(onDisc + "/f.txt");
  }
  close(folder);
  ASSERT_FALSE(firstUnread.empty());
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  DragToTree("deep");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(Boxes[0].starts_with(lang.LeftOut)) << Boxes[0];
  // The box breaks the long path over its lines.
  EXPECT_NE(Unbroken(Boxes[0]).find(lang.Unread + firstUnread), std::string::npos) << Boxes[0];
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_TRUE(Boxes.back().starts_with(lang.Finished + "\r\n" + lang.Lacks)) << Boxes.back();
  CloseJobWindow();
  std::sort(written.begin(), written.end());
  EXPECT_EQ(UdfFiles(Sectors('E')), written);
}

// The boxes naming what was left out fit a 1024x768 and an 800x600 screen: this program is run again as the
// program's process on such a screen (LeftOutBoxes.OnASmallScreen), whose test checks them.
const char* const kSmallScreenVariable = "KES_E2E_SMALL_SCREEN_DIR";
const char* const kSmallScreenSizeVariable = "KES_E2E_SMALL_SCREEN_SIZE";

using LeftOutBoxes = JobTest;

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom && inner.Width() > 0 && inner.Height() > 0;
}

std::string Text(const TRect& rect) {
  return std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()) + " at " + std::to_string(rect.Left) + "," +
         std::to_string(rect.Top);
}

// Twelve links that lead nowhere at the end of a path of 1,350 characters without blanks: the
// add's warning and the burn's end box each stand on the screen with their OK, in each language.
// Each box is rendered to PNG as it stands.
TEST_F(LeftOutBoxes, OnASmallScreen) {
  const char* dir = std::getenv(kSmallScreenVariable);
  if (!dir) GTEST_SKIP() << "run by LeftOutBoxes.FitTheScreenWithTheirOkReachable";
  const std::string size = std::to_string(Screen->Width()) + "x" + std::to_string(Screen->Height());
  ASSERT_EQ(size, std::getenv(kSmallScreenSizeVariable));
  for (const Language& lang : kLanguages) {
    SCOPED_TRACE(lang.Code);
    const std::string link = "/link01";
    fs::path folder = Root / "src" / "long";
    while (folder.string().size() + link.size() < 1350)
      folder /= std::string(std::min<size_t>(200, 1350 - link.size() - folder.string().size() - 1), 'p');
    fs::create_directories(folder);
    for (int i = 1; i <= 12; ++i)
      fs::create_symlink(Root / "nowhere.txt", folder / ((i < 10 ? "link0" : "link") + std::to_string(i)));
    ASSERT_EQ((folder / "link01").string().size(), 1350u);
    WriteRegistryString(u"path", U16(Root / "src"));
    SeeBox = [this, &lang](TCustomForm& box) {
      box.RenderToPng(PictureFile(Root, "left-out-box-" + std::to_string(Boxes.size()) + "-" + lang.Code + "-" +
                                            std::getenv(kSmallScreenSizeVariable) + ".png"));
    };
    StartShown(lang.Code);
    Choose(u"lbtnData", u"VadMetroTile1", 0);
    BoxButtons.push_back("OK");
    DragToTree("long");
    ASSERT_EQ(Boxes.size(), 1u);
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_NE(Job(), nullptr);
    BoxButtons.push_back("OK");
    RunJob();
    CloseJobWindow();
    ASSERT_EQ(BoxPlaces.size(), 2u);
    EXPECT_NE(Boxes.back().find(lang.Lacks), std::string::npos) << Boxes.back();
    const TRect screen = Screen->WorkAreaRect();
    for (const auto& [box, ok] : BoxPlaces) {
      EXPECT_TRUE(Inside(box, screen)) << Text(box) << " on " << Text(screen);
      EXPECT_TRUE(Inside(ok, box)) << "OK " << Text(ok) << " in " << Text(box);
    }
    SeeBox = nullptr;
    Boxes.clear();
    BoxPlaces.clear();
    TearDown();
    SetUp();
  }
  std::ofstream(fs::path(dir) / "ran.txt") << "ran\n";
}

TEST(LeftOutBoxesOnScreen, FitTheScreenWithTheirOkReachable) {
  if (std::getenv(kSmallScreenVariable)) GTEST_SKIP() << "this is the program's process";
  const std::pair<int, int> screens[] = {{1024, 768}, {800, 600}};
  for (const auto& [width, height] : screens) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    const fs::path dir = fs::temp_directory_path() / ("kes-small-screen-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const TScopeExit removed([&dir] { fs::remove_all(dir); });
    std::ofstream(dir / "screen.json") << R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": )" << width
                                       << R"(, "height": )" << height
                                       << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const std::string command =
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX QT_QPA_PLATFORM='offscreen:configfile=" +
        (dir / "screen.json").string() + "' " + kSmallScreenVariable + "='" + dir.string() + "' " +
        kSmallScreenSizeVariable + "=" + size + " '" + fs::read_symlink("/proc/self/exe").string() +
        "' --gtest_filter=LeftOutBoxes.OnASmallScreen";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "ran.txt")) << "the program's process did not run its test";
  }
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, LeftOut, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param.Code; });

}  // namespace
}  // namespace left_out
}  // namespace e2e
