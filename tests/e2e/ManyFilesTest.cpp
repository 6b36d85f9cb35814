// Adding a folder or a project of a few thousand files: the window's loop keeps serving while
// they go in, the status bar counts them, nothing that would meet the add can be started
// meanwhile, and every file arrives with its own size.
#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include "ProgramFixture.h"
#include "app/SizeTexts.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {
namespace {

constexpr int kFiles = 3000;
constexpr int kFilesPerFolder = 500;

// What the window showed to a message handled from its loop.
struct TSeen {
  bool Served = false;
  std::string Status;
  bool Burn = true, New = true, Open = true, Drives = true, DiscTree = true, AcceptsDrop = true;
};

class ManyFiles : public ProgramTest {
 protected:
  // kFiles files of differing sizes under src/pc/many, in folders of kFilesPerFolder; the
  // disc path each takes once "many" is dropped on the root, with its size.
  std::map<std::string, int64_t> WriteMany() const {
    std::map<std::string, int64_t> files;
    for (int i = 0; i < kFiles; ++i) {
      const std::string folder = "d" + std::to_string(i / kFilesPerFolder), name = "f" + std::to_string(i) + ".txt";
      const int64_t size = (i * 37) % 5000;
      WriteSource("pc/many/" + folder + "/" + name, std::string(static_cast<size_t>(size), 'x'));
      files["\\many\\" + folder + "\\" + name] = size;
    }
    return files;
  }
  // Every file of the disc tree with its size.
  std::map<std::string, int64_t> TreeFiles(const String& folder = u"\\") const {
    std::map<std::string, int64_t> files;
    Main->Burner->LoadDirectory(folder);
    std::vector<TFileEntry> entries;
    for (int32_t i = 1; i <= Main->Burner->DirectoryCount(); ++i)
      entries.push_back(Main->Burner->GetDirectoryContents(i));
    for (const TFileEntry& entry : entries) {
      if (entry.Attrib.Contains(ftDirectory)) files.merge(TreeFiles(folder + entry.FileName + u"\\"));
      else files[Utf8(folder + entry.FileName)] = static_cast<int64_t>(entry.FileSize);
    }
    return files;
  }
  // Looks at the window from its loop once the messages before it are handled.
  void LookLater(TSeen& seen) {
    Later([this, &seen] {
      seen.Served = true;
      seen.Status = Status();
      seen.Burn = Main->btnBurn->Enabled();
      seen.New = Main->btnNew->Enabled();
      seen.Open = Main->btnOpen->Enabled();
      seen.Drives = Main->cmbDrives->Enabled();
      seen.DiscTree = Main->FileList->Enabled();
      Main->FileListDragOver(Main->FileList, Main->lbFiles, 10, 10, dsDragMove, seen.AcceptsDrop);
    });
  }
  // The files of WriteMany saved as a project and cleared from the tree, the window shown.
  std::map<std::string, int64_t> SaveManyAsProject(const fs::path& saved) {
    StartDataDisc();
    std::map<std::string, int64_t> files = WriteMany();
    EXPECT_TRUE(Main->Burner->AddDir(U16(Root / "src" / "pc" / "many"), u"\\", u"*", TFileAttributes{ftAll}, true,
                                     spParentDirOnly));
    Main->UlozProjekt(U16(saved));
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    ChooserShown = true;  // not again at the first paint
    Main->Show();
    Pump();
    return files;
  }
  std::string Status() const { return Utf8(Main->StatusBar->Panels()->Items(0)->Text()); }
  void ExpectHeldWhileAdding(const TSeen& seen) const {
    ASSERT_TRUE(seen.Served) << "the loop ran while the files went in";
    EXPECT_TRUE(seen.Status.starts_with("Adding to the project: ")) << seen.Status;
    EXPECT_FALSE(seen.Burn || seen.New || seen.Open || seen.Drives || seen.DiscTree) << "held while adding";
    EXPECT_FALSE(seen.AcceptsDrop) << "a second drop waits";
  }
  // Free again; the size a burn lays out follows without another change (the engine measures
  // this many files on a thread of its own and shows an interim figure first).
  void ExpectFreeAgain() {
    EXPECT_TRUE(Main->btnBurn->Enabled() && Main->btnNew->Enabled() && Main->btnOpen->Enabled() &&
                Main->cmbDrives->Enabled() && Main->FileList->Enabled());
    const std::string interim = Status();
    EXPECT_TRUE(interim.starts_with("Total size on the disk: ")) << interim;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Status() == interim && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Pump();
    }
    ASSERT_TRUE(Main->Burner->Prepare()) << Main->Burner->LastError();
    EXPECT_EQ(Status(),
              Utf8(ProjectSizeText(Main->Text(u"IDS_28"), static_cast<int64_t>(Main->Burner->ImageSize()), false)));
  }
};

TEST_F(ManyFiles, ADroppedFolderGoesInWhileTheWindowKeepsAnswering) {
  StartDataDisc();
  const std::map<std::string, int64_t> expected = WriteMany();
  ChooserShown = true;  // not again at the first paint
  Main->Show();
  Main->ShowShellFolder(U16(Root / "src" / "pc"));
  Pump();
  TSeen seen;
  LookLater(seen);
  DragToTree("many");
  ExpectHeldWhileAdding(seen);
  ExpectFreeAgain();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"many"}));
  EXPECT_EQ(TreeFiles(), expected);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(ManyFiles, ASavedProjectOpensWhileTheWindowKeepsAnswering) {
  const fs::path saved = Root / "many.kpj";
  const std::map<std::string, int64_t> expected = SaveManyAsProject(saved);
  TSeen seen;
  LookLater(seen);
  Main->OtevriProjekt(U16(saved));
  ExpectHeldWhileAdding(seen);
  ExpectFreeAgain();
  EXPECT_EQ(TreeFiles(), expected);
  EXPECT_TRUE(Boxes.empty());
}

// A close request from the desktop stops the add where it is and closes the window once the add
// has ended, with no box about the half-read project.
TEST_F(ManyFiles, ACloseRequestStopsTheOpenFirst) {
  const fs::path saved = Root / "many.kpj";
  SaveManyAsProject(saved);
  std::optional<bool> closable;
  Later([&] { closable = Main->CloseQuery(); });
  Main->OtevriProjekt(U16(saved));
  ASSERT_TRUE(closable.has_value());
  EXPECT_FALSE(*closable) << "not while the add runs";
  EXPECT_LT(TreeFiles().size(), static_cast<size_t>(kFiles)) << "the add stopped";
  EXPECT_TRUE(Boxes.empty());
  MSG close{};
  EXPECT_TRUE(PeekMessage(close, Main->Handle(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close comes after the add";
  EXPECT_TRUE(Main->CloseQuery());
}

// A quit posted while a project is read stops the add and stays for the program's own loop.
TEST_F(ManyFiles, AQuitDuringTheOpenStopsItAndStaysForTheOuterLoop) {
  const fs::path saved = Root / "many.kpj";
  SaveManyAsProject(saved);
  Later([] { PostQuitMessage(0); });
  Main->OtevriProjekt(U16(saved));
  EXPECT_LT(TreeFiles().size(), static_cast<size_t>(kFiles)) << "the add stopped";
  MSG quit{};
  EXPECT_TRUE(PeekMessage(quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is left for the outer loop";
}

}  // namespace
}  // namespace e2e
