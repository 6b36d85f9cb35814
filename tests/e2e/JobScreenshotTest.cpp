// The job chooser and the job window as a person sees them, in English and Czech: rendered
// to PNG and probed. With KESTRUNE_SCREENSHOTS naming a folder, the pictures are kept there
// (docs/ holds them).
#include "JobFixture.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace e2e {
namespace {

using JobScreenshots = JobTest;

// The colour of the picture a little inside the control's top left corner (or at a point of it).
TColor PixelInside(const String& file, const TControl& control, const TCustomForm& form, TPoint inside = TPoint(3, 3)) {
  const TPoint point = control.ClientToParent(inside, &form);
  return PixelOfPicture(file, point.X, point.Y);
}

// The tile draws its caption on one line and cuts what does not fit.
bool FitsOn(const TControl& tile, const String& caption) {
  TBitmap bitmap;
  bitmap.Canvas()->Font()->Assign(*tile.Font());
  return bitmap.Canvas()->TextWidth(caption) <= tile.Width() - 6;
}

TEST_F(JobScreenshots, TheChooserAndTheJobWindowInEnglishAndCzech) {
  for (const char* lang : {"en", "cz"}) {
    SCOPED_TRACE(lang);
    fs::remove_all(Root / "media");  // a blank disc for each language: a UDF data disc goes only into a first session
    StartShown(lang);
    const String chooser = PictureFile(Root, std::string("job-chooser-") + lang + ".png");
    LaterSteps({[] { InputClick(*FrmNewProject->lbtnVideo, TPoint(20, 20)); },
                [&chooser] {
                  ASSERT_TRUE(FrmNewProject->RenderToPng(chooser));
                  InputClick(*FrmNewProject->lbtnData, TPoint(20, 20));
                },
                [this] { InputClick(ChooserTile(u"VadMetroTile1"), TPoint(40, 20)); }});
    InputClick(*Main->btnNew, TPoint(20, 20));
    Pump();
    EXPECT_EQ(PixelInside(chooser, *FrmNewProject->lbtnVideo, *FrmNewProject), TColor(202)) << "the chosen category";
    EXPECT_EQ(PixelInside(chooser, *FrmNewProject->lbtnData, *FrmNewProject), TColor(11955518));

    AddToTree(WriteSource("notes.txt", "notes"));
    InputClick(*Main->btnBurn, TPoint(20, 20));
    Pump();
    ASSERT_NE(Job(), nullptr);
    RunJob();
    InputMouseMove(*Job()->memMessages, TPoint(40, 40));  // the Burn tile shows its own colour, not the hover's
    Pump();
    const String job = PictureFile(Root, std::string("job-window-") + lang + ".png");
    ASSERT_TRUE(Job()->RenderToPng(job));
    EXPECT_EQ(PixelInside(job, *Job()->btnBurn, *Job()), TColor(1355564)) << "the Burn tile";
    EXPECT_EQ(PixelInside(job, *Job()->memMessages, *Job()), TColor(15132390)) << "the log";
    // The Burn tile's own caption and those the jobs give it.
    for (const String& caption : {Job()->btnBurn->Caption(), Main->Text(u"IDS_5"), Main->Text(u"IDS_30"),
                                  Main->Text(u"IDS_63"), Main->Text(u"IDS_67"), Main->Text(u"IDS_69")})
      EXPECT_TRUE(FitsOn(*Job()->btnBurn, caption)) << Utf8(caption) << " is cut off";
    // The other pages; a check box shows the page's colour around its white caption.
    Job()->TabPager->SetActivePage(Job()->TabPagerBurn);
    Pump();
    ASSERT_TRUE(Job()->RenderToPng(PictureFile(Root, std::string("job-window-options-") + lang + ".png")));
    Job()->TabPager->SetActivePage(Job()->TabPagerMedium);
    Pump();
    const String medium = PictureFile(Root, std::string("job-window-medium-") + lang + ".png");
    ASSERT_TRUE(Job()->RenderToPng(medium));
    for (const TControl* box : {static_cast<TControl*>(Job()->chFinalize), static_cast<TControl*>(Job()->chJoilet)})
      EXPECT_EQ(PixelInside(medium, *box, *Job(), TPoint(box->Width() - 3, 2)), TColor(11955518)) << Utf8(box->Name());
    CloseJobWindow();
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
