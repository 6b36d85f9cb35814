// The smooth label read from a text form, drawn over its parent and saved as a picture.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "controls/VadSmoothLabel.h"
#include "graphics/GDIPicture.h"
#include "graphics/VadGDIPPicture.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/rtl/Unicode.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/ChildWait.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KilledSave.h"

namespace {

// Three labels in columns that do not meet, so each can be checked by its own rectangle: lbPath
// spans y 8 to 48, lbRadial 60 to 100, lbFilled 110 to 150. The form's 4210752 is the grey
// 0x404040, which stands apart from the white text and the red fill. Moving or resizing a label
// here means changing the pixel coordinates in the tests below.
const char16_t* const kLabelForm =
    uR"(object LabelForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 400
  ClientHeight = 200
  Color = 4210752
  object lbPath: TVadSmoothLabel
    Left = 8
    Top = 8
    Width = 300
    Height = 40
    Caption.Text = 'WWWWWW'
    Caption.GradientType = gtSolid
    Caption.ColorStart = 16777215
    Caption.Font.Name = 'Segoe UI'
    Caption.Location = plCenterLeft
    Version = '2.0'
  end
  object lbRadial: TVadSmoothLabel
    Left = 8
    Top = 60
    Width = 300
    Height = 40
    Caption.Text = 'WWWWWW'
    Caption.GradientType = gtRadial
  end
  object lbFilled: TVadSmoothLabel
    Left = 8
    Top = 110
    Width = 100
    Height = 40
    Transparent = False
    Fill.Color = 255
    Fill.ColorTo = 255
    Fill.GradientType = gtSolid
    AutoShadowCaption = False
    CaptionShadow.Text = 'own'
  end
end
)";

class SmoothLabelTest : public testing::Test {
 protected:
  void SetUp() override { Form = ShowTextForm(kLabelForm); }
  // The cast is unchecked: the name must be that of a label in kLabelForm, since a name the form
  // does not have would give a reference through a null pointer.
  TVadSmoothLabel& Label(const char16_t* name) { return *static_cast<TVadSmoothLabel*>(Form->FindComponent(name)); }
  // The right and bottom edges are left out, so Rect(290, 8, 308, 48) covers 18 * 40 = 720 pixels.
  // A pixel counts on an exact match only; smoothed glyph edges are missed, which is why the text
  // test asks for more than 50 white pixels and not for an exact number.
  static int CountPixels(TBitmap& bitmap, const TRect& area, TColor colour) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) count += bitmap.Canvas()->Pixels(x, y) == colour;
    return count;
  }

  std::unique_ptr<TForm> Form;
};

TEST_F(SmoothLabelTest, StreamsCaptionsAndReportsItsVersion) {
  TVadSmoothLabel& path = Label(u"lbPath");
  // The form text gives '2.0', yet the label answers with its own version: the value read does not
  // replace it.
  EXPECT_EQ(path.Version(), u"1.6.0.2");
  EXPECT_EQ(path.Caption()->Text(), u"WWWWWW");
  // The form gives lbPath no shadow text and does not turn AutoShadowCaption off, so the shadow
  // has taken its text from the caption.
  EXPECT_EQ(path.CaptionShadow()->Text(), u"WWWWWW");
  EXPECT_EQ(path.Caption()->Location(), plCenterLeft);
  EXPECT_EQ(path.Caption()->Font()->Name(), u"Segoe UI");
  // The form sets the font's name alone; the size is the label's default and must survive that.
  EXPECT_EQ(path.Caption()->Font()->Size(), 20);
  TVadSmoothLabel& filled = Label(u"lbFilled");
  EXPECT_FALSE(filled.Transparent());
  EXPECT_EQ(filled.CaptionShadow()->Text(), u"own");
  // With AutoShadowCaption off, a later caption change must leave the shadow's text alone too, not
  // just the text read from the form.
  filled.Caption()->SetText(u"new");
  EXPECT_EQ(filled.CaptionShadow()->Text(), u"own");
  TVadSmoothLabel fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 280);
  EXPECT_EQ(fresh.Height(), 50);
}

TEST_F(SmoothLabelTest, DrawsTextOverTheParentAndRadialDrawsNothing) {
  auto bitmap = RenderAndRead(*Form, "smoothlabel_form.png");
  const TColor background = Resolved(TColor(4210752));
  // White text on the left half of the path label, nothing but background on its right end.
  EXPECT_GT(CountPixels(*bitmap, Rect(8, 8, 158, 48), Resolved(clWhite)), 50);
  EXPECT_EQ(CountPixels(*bitmap, Rect(290, 8, 308, 48), background), 18 * 40);
  // lbRadial has the same caption as lbPath, but with the radial gradient not one of its 12000
  // pixels may differ from the form's colour.
  EXPECT_EQ(CountPixels(*bitmap, Rect(8, 60, 308, 100), background), 300 * 40);
  EXPECT_EQ(bitmap->Canvas()->Pixels(50, 130), Resolved(clRed));
}

TEST_F(SmoothLabelTest, AutoSizeFollowsTheMeasuredText) {
  TVadSmoothLabel& path = Label(u"lbPath");
  int resizes = 0;
  // Attached before AutoSize is turned on, so the resize that causes is counted along with the one
  // for the longer text.
  path.OnResize = [&resizes](TPersistent*) { ++resizes; };
  path.SetAutoSize(true);
  const int shortWidth = path.Width();
  EXPECT_GT(shortWidth, 2);
  // The form makes the label 300 wide, so a smaller width shows that it shrank to its six letters.
  EXPECT_LT(shortWidth, 300);
  path.Caption()->SetText(u"WWWWWWWWWWWW");
  EXPECT_GT(path.Width(), shortWidth + 20);
  // Two changes are made, AutoSize and the text, so two resizes are the limit; a label that
  // measured itself again in answer to its own resize would go over it.
  EXPECT_LE(resizes, 2);
}

TEST_F(SmoothLabelTest, SavesAStretchedPicture) {
  const String file = PicturePath("smoothlabel_saved.png");
  // lbFilled is 100 x 40 on the form, so a 200 x 60 file shows that the size comes from the
  // arguments and not from the label.
  Label(u"lbFilled").SaveToImage(file, 200, 60, itPNG, 100);
  TPngImage png;
  png.LoadFromFile(file);
  EXPECT_EQ(png.Width(), 200);
  EXPECT_EQ(png.Height(), 60);
}

TEST_F(SmoothLabelTest, SavesAGifThatTheDecoderReads) {
  const String file = PicturePath("smoothlabel_saved.gif");
  Label(u"lbFilled").SaveToImage(file, 200, 60, itGIF, 100);
  TGPImage image(file);
  EXPECT_EQ(image.GetWidth(), 200u);
  EXPECT_EQ(image.GetHeight(), 60u);
  // The decoded image is drawn into a bitmap of the same size because the pixel is read through
  // the bitmap's GetPixel.
  TGPBitmap copy(200, 60);
  {
    // The inner block ends the graphics object before GetPixel reads the bitmap it draws on.
    TGPGraphics graphics(&copy);
    graphics.DrawImage(&image, 0, 0);
  }
  ARGB centre = 0;
  copy.GetPixel(100, 30, centre);
  // ARGB holds red above green and blue, while a TColor holds red in its low byte: the form's
  // Fill.Color 255 becomes 0xFFFF0000 here, with full alpha on top.
  EXPECT_EQ(centre, 0xFFFF0000u);
}

// A picture saved over an older one onto a disk that fills part way leaves the older one whole.
TEST_F(SmoothLabelTest, APictureThatCannotBeFinishedLeavesTheOlderOneWhole) {
  struct Case {
    const char* FileName;
    TImageType Type;
  };
  for (const Case& c : {Case{"smoothlabel_kept.gif", itGIF}, Case{"smoothlabel_kept.png", itPNG},
                        Case{"smoothlabel_kept.bmp", itBMP}}) {
    SCOPED_TRACE(c.FileName);
    const String file = PicturePath(c.FileName);
    const std::string path = StringToUtf8(file);
    Label(u"lbFilled").SaveToImage(file, 40, 20, c.Type, 100);
    const std::string older = test_support::FileText(path);
    // The limit below is half this size, so the older file must be big enough for the new save to
    // write something before it fails.
    ASSERT_GT(older.size(), 32u);
    try {
      // The limit ends with the try block, on the way out through the exception as well, so the
      // next format's first save is not held to it. An older file of 400 bytes would give a limit
      // of 200.
      const test_support::TFileSizeLimit limit(older.size() / 2);
      Label(u"lbFilled").SaveToImage(file, 200, 60, c.Type, 100);
      ADD_FAILURE() << "the save did not fail";
    } catch (const EStreamError& error) {
      // The message must hold the file's name, so that the person can tell which picture was not
      // saved.
      EXPECT_NE(error.Message().find(file), String::npos) << StringToUtf8(error.Message());
    }
    // Compared inside EXPECT_TRUE, so a failure does not print two binary files.
    EXPECT_TRUE(test_support::FileText(path) == older) << "the older picture changed";
  }
}

// A picture shared by two names, saved by another copy of the program killed part way: each
// reader of picture files takes the picture before the save (40 x 20) or after it (200 x 60).
TEST_F(SmoothLabelTest, APictureLeftByAKilledSaveReadsAsTheOlderOrNewerOne) {
  if (!test_support::TracerRuns()) GTEST_SKIP() << "no system-call tracer here";
  struct TPictureReader {
    const char* Trace;
    TImageType Type;
    std::function<std::pair<uint32_t, uint32_t>(const String&)> Size;
  };
  const TPictureReader readers[] = {
      {"a picture of the class library", itPNG,
       [](const String& file) {
         TPngImage png;
         png.LoadFromFile(file);
         return std::pair<uint32_t, uint32_t>(png.Width(), png.Height());
       }},
      {"a drawing library's image", itGIF,
       [](const String& file) {
         TGPImage image(file);
         return std::pair(image.GetWidth(), image.GetHeight());
       }},
      {"a picture of the drawing components", itPNG,
       [](const String& file) {
         TGDIPPicture picture;
         picture.LoadFromFile(file);
         return std::pair<uint32_t, uint32_t>(picture.Width(), picture.Height());
       }},
      {"the size in a picture's header", itPNG,
       [](const String& file) {
         std::pair<uint32_t, uint32_t> size;
         GetPNGSizeFromFile(file, size.first, size.second);
         return size;
       }},
  };
  for (const TPictureReader& reader : readers)
    for (const test_support::TSaveKill& kill : test_support::kSaveKills) {
      SCOPED_TRACE(std::string(reader.Trace) + ", killed at " + kill.Call + " " + std::to_string(kill.Nth));
      // The name has no extension and serves both PNG and GIF, so the readers have to go by what
      // the file holds.
      const String file = PicturePath("smoothlabel_killed");
      const std::string path = StringToUtf8(file);
      // The 200 x 60 picture is saved first just to collect its bytes; the 40 x 20 save then puts
      // the older state back, and the killed copy writes the collected bytes over it.
      Label(u"lbFilled").SaveToImage(file, 200, 60, reader.Type, 100);
      const std::string newer = test_support::FileText(path);
      Label(u"lbFilled").SaveToImage(file, 40, 20, reader.Type, 100);
      // 137 is 128 + 9, the exit status for a process ended by SIGKILL; another value would mean
      // the save finished or failed by itself and the case proved nothing.
      ASSERT_EQ(test_support::SaveKilledAt(path, newer, kill), 137);
      const auto size = reader.Size(file);
      EXPECT_EQ(size, kill.ReadsNewer ? std::pair(200u, 60u) : std::pair(40u, 20u));
    }
}

TEST_F(SmoothLabelTest, TinyLabelDrawsNothing) {
  TVadSmoothLabel& filled = Label(u"lbFilled");
  // lbFilled is opaque and red, so at a width of 1 its single column, x = 8, would be red if
  // anything were drawn.
  filled.SetBounds(8, 110, 1, 40);
  auto bitmap = RenderAndRead(*Form, "smoothlabel_tiny.png");
  EXPECT_EQ(bitmap->Canvas()->Pixels(8, 130), Resolved(TColor(4210752)));
}

}  // namespace
