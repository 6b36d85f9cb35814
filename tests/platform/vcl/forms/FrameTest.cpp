// Frames placed inline on a form: each reads its own window description and is changed by the
// form's entries; the form owns the frames and each frame its parts. Also ReadState and
// bitmaps from BITMAP resources.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/vcl/support/Support.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

// Checks how a form and the frames inside it share the description of the frames' contents. A
// TOptionsFrame is filled from its own description and then changed by the form's entries, so the
// tests set two frames side by side, one with a changed panel and one without. Each frame keeps
// its own Clicked list, which shows whose handler a click reached. The fixture registers the frame
// and panel classes before it creates the form, since they are made from their class names.
class TOptionsFrame : public TFrame {
  KES_CLASS(TOptionsFrame, TFrame)

 public:
  explicit TOptionsFrame(TComponent* owner) : TFrame(owner) {}
  void InnerClick(TPersistent* sender) { Clicked.push_back(sender); }
  std::vector<TPersistent*> Clicked;
};

KES_PUBLISHED(TOptionsFrame) { b.Method(u"InnerClick", &TOptionsFrame::InnerClick); }

class TFramedForm : public TForm {
  KES_CLASS(TFramedForm, TForm)

 public:
  explicit TFramedForm(TComponent* owner) : TForm(owner) {}
};

KES_PUBLISHED(TFramedForm) {}

// Remembers which component it was read into, as overrides of ReadState do.
class TReadStatePanel : public TPanel {
  KES_CLASS(TReadStatePanel, TPanel)

 public:
  explicit TReadStatePanel(TComponent* owner) : TPanel(owner) {}
  // The caption is taken after the inherited call because that call reads the properties: finding
  // 'read' in CaptionAfterReading shows they were in place by the time it returned.
  void ReadState(TReader& reader) override {
    ReadInto = reader.Parent();
    TPanel::ReadState(reader);
    CaptionAfterReading = Caption();
  }
  TComponent* ReadInto = nullptr;
  String CaptionAfterReading;
};

KES_PUBLISHED(TReadStatePanel) {}

namespace {

class Frames : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses<TPanel, TOptionsFrame, TReadStatePanel>();
    Application->CreateForm(Form);
  }
  void TearDown() override { delete Form; }

  TOptionsFrame* Frame(const char16_t* name) { return dynamic_cast<TOptionsFrame*>(Form->FindComponent(name)); }

  TFramedForm* Form = nullptr;
};

TEST_F(Frames, EachInlineFrameReadsItsOwnDescriptionAndTheFormsChanges) {
  TOptionsFrame* first = Frame(u"Options1");
  TOptionsFrame* second = Frame(u"Options2");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Owner(), Form);
  EXPECT_EQ(first->Parent(), Form);
  EXPECT_TRUE(first->ComponentState().Contains(csInline));
  EXPECT_EQ(first->BoundsRect(), Rect(10, 30, 210, 110)) << "the form's place, the frame's size";

  auto* changed = dynamic_cast<TPanel*>(first->FindComponent(u"Inner"));
  auto* plain = dynamic_cast<TPanel*>(second->FindComponent(u"Inner"));
  ASSERT_TRUE(changed && plain);
  // The form's search does not go into the frames, so both can have a part called Inner without a
  // clash of names.
  EXPECT_EQ(Form->FindComponent(u"Inner"), nullptr) << "a frame owns its parts";
  EXPECT_EQ(changed->Parent(), first);
  EXPECT_EQ(changed->Caption(), u"Changed");
  EXPECT_EQ(changed->Color(), clYellow);
  EXPECT_EQ(plain->Caption(), u"Speed");
  EXPECT_EQ(plain->Color(), clLime);
  ASSERT_TRUE(plain->OnClick);
  plain->Click();
  EXPECT_EQ(second->Clicked, std::vector<TPersistent*>{plain}) << "the frame's own handler";
}

TEST_F(Frames, AFormWithFramesShowsThem) {
  Form->Show();
  test::TTempDir folder;
  String file = folder.File("framed.png");
  ASSERT_TRUE(Form->RenderToPng(file));
  test::TPixels pixels(file);
  struct Probe {
    int X, Y;
    TColor Color;
  } probes[] = {{5, 5, clBlue}, {15, 35, clRed}, {30, 50, clYellow}, {30, 150, clLime}, {230, 210, clWhite}};
  // Options1 starts at (10, 30), so (15, 35) hits its bare background and (30, 50), 20 pixels in
  // each way, its Inner in the changed yellow. (30, 150) is below that frame's bottom edge of 110
  // and shows the unchanged lime of the second Inner.
  for (const Probe& probe : probes) EXPECT_EQ(pixels.At(probe.X, probe.Y), probe.Color) << probe.X << "," << probe.Y;
}

TEST_F(Frames, AFormWrittenAgainKeepsItsFramesInline) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(*Form);
  String text = ObjectBinaryToText(stream.Bytes());
  // The closing line break checks that nothing follows the class name. The search for Inner leaves
  // out the indentation, so a copy written at any depth is caught.
  EXPECT_NE(text.find(u"\r\n  inline Options1: TOptionsFrame\r\n"), String::npos) << StringToUtf8(text);
  EXPECT_EQ(text.find(u"object Inner"), String::npos) << "the parts come from the frame's description";
}

TEST_F(Frames, ReadStateSeesTheParentAndRunsAroundTheReading) {
  TForm form(nullptr);
  TMemoryStream stream(
      ObjectTextToBinary(u"object F: TForm\n  object Host: TPanel\n    object Probe: TReadStatePanel\n"
                         u"      Caption = 'read'\n    end\n  end\nend"));
  // This fills the local form; the fixture is needed here only for its registered classes. Probe
  // is nested in Host, so the parent it sees must be Host and not the root.
  TReader(stream).ReadRootComponent(&form);
  auto* probe = dynamic_cast<TReadStatePanel*>(form.FindComponent(u"Probe"));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->ReadInto, form.FindComponent(u"Host"));
  EXPECT_EQ(probe->CaptionAfterReading, u"read");
}

TEST(BitmapResources, LoadByNameAndIdOrRaise) {
  TBitmap bitmap;
  bitmap.LoadFromResourceName(HInstance(), u"PIXEL");
  // The size is asserted before the pixel is read, since (0, 0) exists only in a bitmap that is
  // not empty.
  ASSERT_EQ(bitmap.Width(), 1);
  ASSERT_EQ(bitmap.Height(), 1);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);
  TBitmap numbered;
  numbered.LoadFromResourceID(HInstance(), 7);
  EXPECT_EQ(numbered.Width(), 1);
  EXPECT_THROW(bitmap.LoadFromResourceName(HInstance(), u"NoSuchBitmap"), EResNotFound);
}

}  // namespace
