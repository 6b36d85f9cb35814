// Hint content: emptiness, copying, and reading from a text form.
#include <gtest/gtest.h>

#include "controls/VadHintInfo.h"
#include "platform/rtl/Streams.h"

namespace {

// Checks when a TVadHintInfo counts as empty and what Assign takes over from another hint or from
// an unrelated object. Each test builds its own hints, so the tests share nothing but this
// constant array, which LoadTinyPng feeds through a memory stream into a hint's picture.
const unsigned char kTinyPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                  0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                  0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                                  0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
                                  0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void LoadTinyPng(TGDIPPicture& picture) {
  TMemoryStream stream;
  stream.WriteBuffer(kTinyPng, sizeof(kTinyPng));
  // Writing leaves the position behind the last byte, so the load needs this rewind to see the
  // data.
  stream.SetPosition(0);
  picture.LoadFromStream(stream);
}

TEST(HintInfoTest, OnlyTitleAndNotesCountForEmptiness) {
  TVadHintInfo info;
  EXPECT_TRUE(info.IsEmpty());
  LoadTinyPng(*info.Picture());
  info.SetShowHelp(true);
  info.SetWideTitle(u"wide");
  // Picture, help flag and wide title are all set by now, and none of them may end the emptiness.
  EXPECT_TRUE(info.IsEmpty());
  info.Notes()->Add(u"note");
  EXPECT_FALSE(info.IsEmpty());
  // With the notes gone, the title alone has to make the hint non-empty.
  info.Notes()->Clear();
  info.SetTitle(u"Title");
  EXPECT_FALSE(info.IsEmpty());
}

TEST(HintInfoTest, AssignCopiesEverythingWithThePicturesBytes) {
  TVadHintInfo source;
  source.SetTitle(u"&Burn");
  source.Notes()->Add(u"Writes the disc");
  source.SetShowHelp(true);
  source.SetWideTitle(u"W");
  source.SetWideNotes(u"N");
  LoadTinyPng(*source.Picture());
  TVadHintInfo copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Title(), u"&Burn");
  EXPECT_EQ(copy.Notes()->Text(), source.Notes()->Text());
  EXPECT_TRUE(copy.ShowHelp());
  EXPECT_EQ(copy.WideTitle(), u"W");
  EXPECT_EQ(copy.WideNotes(), u"N");
  EXPECT_EQ(copy.Picture()->Bytes().size(), sizeof(kTinyPng));
  // Changing the source after the copy shows that the two hints do not share one picture.
  source.Picture()->Assign(static_cast<const TPersistent*>(nullptr));
  EXPECT_FALSE(copy.Picture()->Empty());
}

TEST(HintInfoTest, OtherSourcesAreIgnored) {
  TVadHintInfo info;
  info.SetTitle(u"kept");
  TStringList lines;
  lines.Add(u"x");
  // A string list is no hint: its line must not turn up in the notes, and the title must survive.
  EXPECT_NO_THROW(info.Assign(lines));
  EXPECT_EQ(info.Title(), u"kept");
  EXPECT_TRUE(info.Notes()->Text().empty());
}

}  // namespace
