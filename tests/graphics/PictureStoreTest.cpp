// THTMLPicture frames, the URL cache and both named picture stores.
#include <gtest/gtest.h>

#include <memory>

#include "PictureFixtures.h"
#include "graphics/GDIPPictureContainer.h"
#include "graphics/HTMLPicture.h"
#include "graphics/PictureContainer.h"
#include "graphics/VadGDIPStreams.h"
#include "platform/classes/Filer.h"

namespace {

// The fixture runs SetUp before each test body because the PNG bytes come from EncodedImage, which
// needs a running GDI+.
class HTMLPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGdiplusLayer(); }

  // The stream dies when this returns, so a test that reads Bytes() or a frame later relies on the
  // picture having taken its own copy.
  static void Load(THTMLPicture& picture, const TBytes& bytes) {
    TMemoryStream stream(bytes);
    picture.LoadFromStream(stream);
  }
};

TEST_F(HTMLPictureTest, FramesAreCountedByTheirMarkers) {
  THTMLPicture gif;
  // Frame numbers start at 1, so GetFrameTime(2) gives the second delay, 30. Number 5 lies past
  // the three frames and gives -1, and the width is that of the 8 x 8 screen, not of a 1 x 1
  // frame.
  Load(gif, AnimatedGif({{20, 0, 0}, {30, 3, 2}, {40, 5, 6}}));
  EXPECT_TRUE(gif.IsGIF());
  EXPECT_EQ(gif.FrameCount(), 3);
  EXPECT_EQ(gif.GetFrameTime(2), 30);
  EXPECT_EQ(gif.GetFrameTime(5), -1);
  EXPECT_EQ(gif.Width(), 8);

  THTMLPicture png;
  Load(png, EncodedImage(itPNG, 3, 2));
  EXPECT_FALSE(png.IsGIF());
  // A PNG has no frame markers. The count is then -1 rather than 0 or 1, so callers must not use
  // it as a loop bound without checking IsGIF().
  EXPECT_EQ(png.FrameCount(), -1);
  EXPECT_EQ(png.GetFrameTime(1), -1);

  THTMLPicture fourBytes;
  // The first four signature bytes alone do not make a GIF.
  Load(fourBytes, {'G', 'I', 'F', '8'});
  EXPECT_FALSE(fourBytes.IsGIF());
}

TEST_F(HTMLPictureTest, FrameChangesReadTheDescriptor) {
  THTMLPicture gif;
  Load(gif, AnimatedGif({{20, 0, 0}, {30, 3, 2}}));
  int changes = 0;
  // The handler counts calls, which lets the test tell SetFrame, which fires it, from FrameNext
  // and FramePrev, which do not.
  gif.OnFrameChange = [&](TPersistent*) { ++changes; };
  gif.SetFrame(2);
  EXPECT_EQ(gif.FrameXPos(), 3);
  EXPECT_EQ(gif.FrameYPos(), 2);
  EXPECT_EQ(gif.FrameXSize(), 1);
  EXPECT_EQ(changes, 1);

  gif.FrameNext();
  EXPECT_EQ(gif.Frame(), 1);  // past the last frame
  gif.FramePrev();
  EXPECT_EQ(gif.Frame(), 2);  // before the first frame
  gif.FramePrev();
  EXPECT_EQ(gif.Frame(), 1);
  EXPECT_EQ(changes, 1);  // stepping neither measures nor tells

  // A number past the last frame raises no error. The position read for frame 2 was 3, so the zero
  // shows that the old value was dropped.
  gif.SetFrame(9);
  EXPECT_EQ(gif.FrameXPos(), 0);  // no such frame
}

TEST_F(HTMLPictureTest, StepFollowsTheFrameDelays) {
  THTMLPicture gif;
  Load(gif, AnimatedGif({{20, 0, 0}, {30, 3, 2}}));
  std::vector<int> advancedAt;
  // From the first advance on, a tick counts for 10 units of delay: frame 2 with delay 30 lasts
  // from tick 3 to 6, and frame 1 with delay 20 from tick 6 to 8.
  for (int tick = 0; tick < 10; ++tick) {
    if (gif.Step()) advancedAt.push_back(tick);
  }
  // The timer starts at -1: ticks 0..3 reach 20 at the fourth call, then 50 three calls later.
  EXPECT_EQ(advancedAt, (std::vector<int>{3, 6, 8}));

  THTMLPicture still;
  Load(still, AnimatedGif({{20, 0, 0}}));
  EXPECT_FALSE(still.Step());
}

TEST_F(HTMLPictureTest, UrlsLoadOrAreRemembered) {
  TScratchFolder folder;
  const String file = folder.Write("pic.gif", AnimatedGif({{5, 0, 0}, {5, 1, 1}}));
  THTMLPicture fromFile;
  fromFile.LoadFromURL(u"file://" + file);
  EXPECT_FALSE(fromFile.Empty());
  EXPECT_EQ(fromFile.ID(), u"file://" + file);
  EXPECT_EQ(fromFile.FrameCount(), 2);

  THTMLPicture web;
  // With asynchronous loading off, an unreachable address leaves the picture empty and not busy,
  // but its ID still records the URL.
  web.SetAsynch(false);
  web.LoadFromURL(u"http://example.invalid/a.gif");
  EXPECT_TRUE(web.Empty());
  EXPECT_EQ(web.ID(), u"http://example.invalid/a.gif");
  EXPECT_FALSE(web.Busy());

  THTMLPicture asynch;
  // Asynchronous is the default here. The picture stays busy after the first call, and the second
  // LoadFromURL is ignored while it is.
  asynch.LoadFromURL(u"http://example.invalid/b.gif");
  EXPECT_TRUE(asynch.Busy());
  EXPECT_EQ(asynch.URL(), u"http://example.invalid/b.gif");
  asynch.LoadFromURL(u"http://example.invalid/c.gif");
  EXPECT_EQ(asynch.URL(), u"http://example.invalid/b.gif");  // busy for good
  EXPECT_TRUE(asynch.Empty());

  THTMLPicture missing;
  missing.LoadFromFile(u"/no/such/picture.gif");
  EXPECT_TRUE(missing.Empty());

  THTMLPicture noMemory;
  // The file is the one that loaded above, so the injected failure is what leaves the picture
  // empty. The count goes back to 0 because this fixture has no TearDown to do it.
  SetGlobalAllocFailures(1);
  noMemory.LoadFromFile(file);  // the memory error is swallowed like any load failure
  SetGlobalAllocFailures(0);
  EXPECT_TRUE(noMemory.Empty());
  EXPECT_TRUE(noMemory.Bytes().empty());
}

TEST_F(HTMLPictureTest, AssignCopiesBytesFrameAndId) {
  THTMLPicture source;
  Load(source, AnimatedGif({{5, 0, 0}, {5, 4, 4}}));
  source.SetID(u"pic");
  source.SetFrame(2);
  THTMLPicture copy;
  // The frame's measured position travels too: FrameXPos() is 4 on the copy without a SetFrame
  // call there.
  copy.Assign(source);
  EXPECT_EQ(copy.Bytes(), source.Bytes());
  EXPECT_EQ(copy.ID(), u"pic");
  EXPECT_EQ(copy.Frame(), 2);
  EXPECT_EQ(copy.FrameXPos(), 4);
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_TRUE(copy.Bytes().empty());
}

TEST_F(HTMLPictureTest, CacheFindsByExactIdAndAnimatesAll) {
  THTMLPictureCache cache;
  THTMLPicture* first = cache.AddPicture();
  first->SetID(u"a://x");
  // Both delays are 0, so a frame is due as soon as the counters are primed, on the second
  // Animate().
  Load(*first, AnimatedGif({{0, 0, 0}, {0, 1, 1}}));
  THTMLPicture* second = cache.AddPicture();
  second->SetID(u"a://x");
  EXPECT_EQ(cache.FindPicture(u"a://x"), first);
  EXPECT_EQ(cache.FindPicture(u"A://X"), nullptr);
  EXPECT_FALSE(cache.Animate());  // the first call primes the counters
  EXPECT_TRUE(cache.Animate());
  cache.ClearPictures();
  EXPECT_EQ(cache.Count(), 0);
}

TEST(PictureStores, FindPictureFoldsAsciiCaseOnly) {
  TPictureContainer named(nullptr);
  auto* logo = named.Items()->Add();
  logo->SetName(u"Logo");
  auto* twin = named.Items()->Add();
  twin->SetName(u"LOGO");
  // The stored name has lower-case accented letters. Searching with the upper-case ones fails,
  // since folding stops at ASCII.
  named.Items()->Add()->SetName(u"\u00e9t\u00e9");
  EXPECT_EQ(named.FindPicture(u"logo"), logo->Picture());
  EXPECT_EQ(named.FindPicture(u"LOGO"), logo->Picture());  // the first in order wins
  EXPECT_EQ(named.FindPicture(u"\u00c9T\u00c9"), nullptr);
  EXPECT_EQ(named.FindPicture(u"other"), nullptr);
  EXPECT_NE(dynamic_cast<THTMLPicture*>(logo->Picture()), nullptr);

  TGDIPPictureContainer gdip(nullptr);
  auto* item = gdip.Items()->Add();
  item->SetName(u"Logo");
  EXPECT_EQ(gdip.FindPicture(u"lOgO"), item->Picture());
}

TEST(PictureStores, VersionsAreFixed) {
  TPictureContainer named(nullptr);
  // The setter accepts the text but changes nothing; Version() still gives the fixed string.
  named.SetVersion(u"9.9.9.9");
  EXPECT_EQ(named.Version(), u"2.0.0.0");
  TGDIPPictureContainer gdip(nullptr);
  EXPECT_EQ(gdip.Version(), u"1.0.0.0");
}

TEST(PictureStores, ItemsCopyNameTagAndPicture) {
  StartGdiplusLayer();
  TGDIPPictureContainer gdip(nullptr);
  auto* source = gdip.Items()->Add();
  source->SetName(u"one");
  source->SetTag(7);
  TMemoryStream png(EncodedImage(itPNG, 3, 3));
  source->Picture()->LoadFromStream(png);
  auto* copy = gdip.Items()->Add();
  // Index 1 is the second item. SetItem copies into the item already there, so the pointer in copy
  // stays usable and the two items keep separate picture objects.
  gdip.Items()->SetItem(1, source);
  EXPECT_EQ(copy->Name(), u"one");
  EXPECT_EQ(copy->Tag(), 7);
  EXPECT_EQ(copy->Picture()->Bytes(), source->Picture()->Bytes());
  EXPECT_NE(copy->Picture(), source->Picture());

  // A resource that cannot be found still adds a named item, with an empty picture. Callers must
  // test Empty(), not just the pointer from FindPicture.
  gdip.AddFromResource(u"NO_SUCH_RESOURCE", u"missing");
  EXPECT_EQ(gdip.Items()->Count(), 3);
  EXPECT_TRUE(gdip.FindPicture(u"missing")->Empty());

  TPictureContainer named(nullptr);
  auto* first = named.Items()->Add();
  first->SetName(u"n");
  // The source is a picture of the other store's class, and the bytes still carry over unchanged.
  first->SetPicture(copy->Picture());
  EXPECT_EQ(dynamic_cast<THTMLPicture*>(first->Picture())->Bytes(), source->Picture()->Bytes());
  // SetItems takes over this very object instead of copying it, as the pointer comparison shows.
  // The new collection is empty, so the name n is gone.
  auto* replacement = new PictureContainer::TPictureCollection(&named);
  named.SetItems(replacement);
  EXPECT_EQ(named.Items(), replacement);
  EXPECT_EQ(named.FindPicture(u"n"), nullptr);
}

TEST(PictureStores, ItemsTravelThroughAWindowStream) {
  StartGdiplusLayer();
  const TBytes png = EncodedImage(itPNG, 4, 3);
  TGDIPPictureContainer gdip(nullptr);
  TPictureContainer named(nullptr);
  TMemoryStream pngStream(png);
  auto* gdipItem = gdip.Items()->Add();
  gdipItem->SetName(u"Logo");
  gdipItem->SetTag(3);
  gdipItem->Picture()->LoadFromStream(pngStream);
  auto* namedItem = named.Items()->Add();
  namedItem->SetName(u"Logo");
  // pngStream is not rewound after the first load, so LoadFromStream has to read from the start
  // whatever the position.
  namedItem->Picture()->LoadFromStream(pngStream);

  TMemoryStream gdipWindow;
  TWriter(gdipWindow).WriteRootComponent(gdip);
  TGDIPPictureContainer gdipCopy(nullptr);
  // Writing leaves the position at the end. Without the rewind the reader would find nothing.
  gdipWindow.SetPosition(0);
  TReader(gdipWindow).ReadRootComponent(&gdipCopy);
  ASSERT_EQ(gdipCopy.Items()->Count(), 1);
  EXPECT_EQ(gdipCopy.Items()->GetItem(0)->Tag(), 3);
  ASSERT_NE(gdipCopy.FindPicture(u"LOGO"), nullptr);
  EXPECT_EQ(gdipCopy.FindPicture(u"LOGO")->Bytes(), png);
  EXPECT_EQ(gdipCopy.FindPicture(u"LOGO")->Width(), 4);

  TMemoryStream namedWindow;
  TWriter(namedWindow).WriteRootComponent(named);
  TPictureContainer namedCopy(nullptr);
  namedWindow.SetPosition(0);
  TReader(namedWindow).ReadRootComponent(&namedCopy);
  auto* picture = dynamic_cast<THTMLPicture*>(namedCopy.FindPicture(u"logo"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Bytes(), png);
  EXPECT_EQ(picture->Height(), 3);
}

}  // namespace
