// The main window as a person sees it, in English and Czech: rendered to PNG and probed.
// With KESTRUNE_SCREENSHOTS naming a folder, the pictures are kept there (docs/ holds them).
#include "ProgramFixture.h"
#include "app/UnitMainMenu.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace e2e {
namespace {

using Screenshots = ProgramTest;

TEST_F(Screenshots, TheMainWindowInEnglishAndCzech) {
  const fs::path folder = WriteSource("photos/summer/beach.jpg", std::string(300000, 'x')).parent_path().parent_path();
  WriteSource("notes.txt", "notes");
  for (const char* lang : {"en", "cz"}) {
    SCOPED_TRACE(lang);
    StartDataDisc(lang);
    Main->ShowShellFolder(U16(Root / "src"));
    ASSERT_TRUE(Main->Burner->AddDir(U16(folder), u"\\", u"*", TFileAttributes{ftAll}, true, spParentDirOnly));
    ASSERT_TRUE(Main->Burner->AddFile(U16(Root / "src" / "notes.txt"), u"\\", u"notes.txt", false, spDontSavePath));
    Main->UpdateFileList();
    Main->UpdateSizeBar();
    Main->Show();
    Pump();
    const String file = PictureFile(Root, std::string("main-window-") + lang + ".png");
    ASSERT_TRUE(Main->RenderToPng(file));
    EXPECT_FALSE(Main->FrameMainMenu1->Visible());
    EXPECT_EQ(PixelOfPicture(file, 5, 40), TColor(11955518)) << "the toolbar";
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
