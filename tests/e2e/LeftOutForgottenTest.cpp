// What adds left out is forgotten with the folders that held it and kept through a rename; a
// project file's entries that are pipes, sockets or folders are named with their cause.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "JobFixture.h"
#include "OutsideReaders.h"
#include "platform/vcl/controls/SyntheticInput.h"

namespace e2e {
namespace left_out_forgotten {
namespace {

struct Language {
  std::string Code;
  std::string LeftOut;
  std::string NotFile;
  std::string Finished;
  std::string Lacks;
  std::string Folder;
};
void PrintTo(const Language& lang, std::ostream* out) { *out << lang.Code; }

const Language kLanguages[] = {
    {"en", "Entries left out of the project: ", "Not a file or folder (a pipe, socket or device): ",
     "Operation finished.", "The disc lacks entries left out when they were added: ", "A folder, not a file: "},
    {"cz", "Položky vynechané z projektu: ", "Není to soubor ani složka (roura, soket nebo zařízení): ",
     "Operace dokončena.", "Na disku chybí položky vynechané při přidávání: ", "Složka, ne soubor: "},
};

class LeftOutForgotten : public JobTest, public ::testing::WithParamInterface<Language> {};

// The person adds Záloha with a pipe in it, is told, removes the pipe, clears the project and adds
// the folder again: nothing is left out now, so the burn's end must not say the disc lacks it.
TEST_P(LeftOutForgotten, AClearedProjectForgetsWhatEarlierAddsLeftOut) {
  const Language& lang = GetParam();
  const fs::path folder = WriteSource("Záloha/z.txt", "z\n").parent_path();
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  DragToTree("Záloha");
  ASSERT_EQ(Boxes.size(), 1u);
  fs::remove(folder / "pipe");
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  Pump();
  DragToTree("Záloha");
  EXPECT_EQ(Boxes.size(), 1u);  // no new box: nothing left out
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_EQ(Boxes.back(), lang.Finished) << Boxes.back();
  CloseJobWindow();
}

// Held: the folder removed before the burn leaves no "lacks" at its end.
TEST_P(LeftOutForgotten, AFolderRemovedBeforeTheBurnIsNotSaidToLackItsEntries) {
  const Language& lang = GetParam();
  const fs::path folder = WriteSource("Záloha/z.txt", "z\n").parent_path();
  WriteSource("other/o.txt", "o\n");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  DragToTree("Záloha");
  DragToTree("other");
  ASSERT_EQ(Boxes.size(), 1u);
  ASSERT_TRUE(Main->Burner->RemoveDir(u"\\Záloha"));
  Main->UpdateFileList();
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_EQ(Boxes.back(), lang.Finished) << Boxes.back();
  CloseJobWindow();
}

// The same after the person removes the folder and makes an empty one of the same name.
TEST_P(LeftOutForgotten, AFolderRemovedAndMadeAnewIsNotSaidToLackTheOldOnesEntries) {
  const Language& lang = GetParam();
  const fs::path folder = WriteSource("Záloha/z.txt", "z\n").parent_path();
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  DragToTree("Záloha");
  ASSERT_EQ(Boxes.size(), 1u);
  SelectRows({"Záloha"});
  Main->Deleteselected1Click(nullptr);
  InputAnswers.push_back("Záloha");
  Main->CreateFolder1Click(nullptr);
  ASSERT_EQ(Captions(), std::vector<std::string>{"Záloha"});
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_EQ(Boxes.back(), lang.Finished) << Boxes.back();
  CloseJobWindow();
}

// A project file whose entries are a pipe, a socket and a folder: opened, they cannot be taken,
// and the person is told why (they exist, so they are not "missing").
TEST_P(LeftOutForgotten, AProjectOpenNamesEntriesThatAreNotFiles) {
  const Language& lang = GetParam();
  const fs::path ok = WriteSource("ok.txt", "ok\n");
  const fs::path pipe = Root / "src" / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  const fs::path socketPath = Root / "src" / "sock";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const fs::path folder = WriteSource("dir/x.txt", "x\n").parent_path();
  const fs::path file = Root / "odd.kpj";
  std::ofstream(file, std::ios::binary) << "FILE|\\|ok.txt|" << ok.string() << "|\r\nFILE|\\|pipe|" << pipe.string()
                                        << "|\r\nFILE|\\|sock|" << socketPath.string() << "|\r\nFILE|\\|dir|"
                                        << folder.string() << "|\r\n";
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  Main->OtevriProjekt(U16(file));
  Pump();
  close(fd);
  ASSERT_EQ(Boxes.size(), 1u) << "a pipe and a socket in a project file are dropped without a word";
  EXPECT_TRUE(Boxes[0].starts_with(lang.LeftOut + "3\r\n")) << Boxes[0];
  for (const fs::path& odd : {pipe, socketPath})
    EXPECT_NE(Boxes[0].find(lang.NotFile + odd.string()), std::string::npos) << Boxes[0];
  EXPECT_NE(Boxes[0].find(lang.Folder + folder.string()), std::string::npos) << Boxes[0];
  EXPECT_EQ(Captions(), std::vector<std::string>{"ok.txt"});
}

// Four thousand pipes: the box names ten and counts the rest.
TEST_P(LeftOutForgotten, ThousandsLeftOutStayReadable) {
  const Language& lang = GetParam();
  const fs::path folder = WriteSource("many/z.txt", "z\n").parent_path();
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(mkfifo((folder / ("p" + std::to_string(i))).c_str(), 0644), 0);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown(lang.Code);
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  DragToTree("many");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(Boxes[0].starts_with(lang.LeftOut + "4000\r\n")) << Boxes[0].substr(0, 200);
  EXPECT_LT(std::count(Boxes[0].begin(), Boxes[0].end(), '\n'), 13) << Boxes[0].size();
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_TRUE(Boxes.back().starts_with(lang.Finished + "\r\n" + lang.Lacks + "4000\r\n"))
      << Boxes.back().substr(0, 300);
  EXPECT_LT(std::count(Boxes.back().begin(), Boxes.back().end(), '\n'), 14);
  CloseJobWindow();
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, LeftOutForgotten, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param.Code; });

}  // namespace
}  // namespace left_out_forgotten
}  // namespace e2e

namespace e2e {
namespace left_out_forgotten {
namespace {

using LeftOutDeep = JobTest;

// Left-out entries, then the person renames their folder in the tree: the disc still lacks them.
TEST_F(LeftOutDeep, ARenamedFolderStillLacksWhatItsAddLeftOut) {
  const fs::path folder = WriteSource("Záloha/z.txt", "z\n").parent_path();
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown("en");
  Choose(u"lbtnData", u"VadMetroTile1", 0);
  DragToTree("Záloha");
  ASSERT_EQ(Boxes.size(), 1u);
  SelectRows({"Záloha"});
  InputAnswers.push_back("Backup");
  Main->RenameSelected1Click(nullptr);
  ASSERT_EQ(Captions(), std::vector<std::string>{"Backup"});
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
  RunJob();
  EXPECT_NE(Boxes.back().find("The disc lacks entries left out when they were added: 1\r\n"), std::string::npos)
      << Boxes.back();
  CloseJobWindow();
}

}  // namespace
}  // namespace left_out_forgotten
}  // namespace e2e
