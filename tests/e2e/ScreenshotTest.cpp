// The main window as a person sees it, in English and Czech: rendered to PNG and probed.
// With KESTRUNE_SCREENSHOTS naming a folder, the pictures are kept there (docs/pictures/ holds them).
#include "ProgramFixture.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace e2e {
namespace {

using Screenshots = ProgramTest;

// The white pixels of a picture file inside area (the tiles' pictures and captions are white).
int WhitePixels(const String& file, const TRect& area) {
  TPicture picture;
  picture.LoadFromFile(file);
  TBitmap bitmap;
  bitmap.SetSize(picture.Width(), picture.Height());
  bitmap.Canvas()->Draw(0, 0, picture.Graphic());
  int white = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) white += bitmap.Canvas()->Pixels(x, y) == clWhite;
  return white;
}

// Where a part of the window lies in the window's picture.
TRect AreaOf(TControl& part, TWinControl& window, const TRect& inside) {
  const TPoint topLeft = part.ClientToParent(TPoint(inside.Left, inside.Top), &window);
  return TRect(topLeft.X, topLeft.Y, topLeft.X + inside.Right - inside.Left, topLeft.Y + inside.Bottom - inside.Top);
}

TEST_F(Screenshots, TheToolbarAndMenuTilesShowTheirPictures) {
  StartDataDisc("en");
  Main->Show();
  Pump();
  const String toolbar = PictureFile(Root, "toolbar.png");
  ASSERT_TRUE(Main->RenderToPng(toolbar));
  // Above the caption of a toolbar tile, left of the caption of the others.
  for (TVadMetroTile* tile : {Main->btnNew, Main->btnOpen, Main->btnSave, Main->btnSession, Main->btnBurn})
    EXPECT_GT(WhitePixels(toolbar, AreaOf(*tile, *Main, TRect(0, 0, tile->Width(), 40))), 40) << Utf8(tile->Name());
  EXPECT_GT(WhitePixels(toolbar, AreaOf(*Main->btnRefresh, *Main, TRect(0, 0, 16, 21))), 15);

  InputClick(*Main->btnFile, TPoint(10, 10));
  Pump();
  ASSERT_TRUE(Main->FrameMainMenu1->Visible());
  const String menuPicture = PictureFile(Root, "menu.png");
  ASSERT_TRUE(Main->RenderToPng(menuPicture));
  const TFrameMainMenu& menu = *Main->FrameMainMenu1;
  for (TVadMetroTile* tile :
       {menu.mnuNew, menu.mnuOpen, menu.mnuSave, menu.mnuSaveAs, menu.mnuClearProject, menu.mnuExit})
    EXPECT_GT(WhitePixels(menuPicture, AreaOf(*tile, *Main, TRect(0, 0, 30, tile->Height()))), 40)
        << Utf8(tile->Name());
}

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
    // The folder chosen before the window showed stays chosen in the tree and the list.
    EXPECT_EQ(Utf8(Main->lbDir->Path()), (Root / "src").string());
    EXPECT_EQ(Utf8(Main->ShellFolder()), (Root / "src").string());
    EXPECT_EQ(PixelOfPicture(file, 5, 40), TColor(11955518)) << "the toolbar";
    // The slide-out menu over it.
    InputClick(*Main->btnFile, TPoint(10, 10));
    Pump();
    ASSERT_TRUE(Main->FrameMainMenu1->Visible());
    ASSERT_TRUE(Main->RenderToPng(PictureFile(Root, std::string("menu-") + lang + ".png")));
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
