// The capacity bar with several writers chosen: a project measures against the smallest of
// their media, so one too large for any writer chosen shows as not fitting.
#include <fstream>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace e2e {
namespace size_bar_writers {
namespace {

using SizeBarWriters = JobTest;

// An 8 MB medium in E, a 4 MB one in F.
const std::string kLargeAndSmall =
    TwoWriters({"Large Writer", "Medium=CD-RW\nCapacity=4096"}, {"Small Writer", "Medium=CD-RW\nCapacity=2048"});

TEST_F(SizeBarWriters, AProjectTooLargeForOneChosenWriterShowsAsNotFitting) {
  std::ofstream(WriteSource("five.bin"), std::ios::binary) << std::string(5 << 20, 'x');
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown("en", kLargeAndSmall);
  struct Case {
    int Drive;
    TColor Overlay;
  } cases[] = {{0, clWhite}, {kBothWriters, TColor(255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Drive);
    TWriterChoice writers{{true, true}, true, String(), {}};
    if (c.Drive == kBothWriters) AnswerWriterChooser(writers);
    if (!Captions().empty()) BoxButtons.push_back("Yes");  // the tree may go
    Choose(u"lbtnData", u"VadMetroTile1", c.Drive);
    DragToTree("five.bin");
    ASSERT_EQ(Captions(), (std::vector<std::string>{"five.bin"}));
    const int bar = Main->imgSizeBar->Width() - 40;
    EXPECT_EQ(Main->panSize->Brush()->Color(), c.Overlay);
    EXPECT_EQ(Main->panSize->Width() > bar, c.Overlay != clWhite) << Main->panSize->Width() << " of " << bar;
  }
}

}  // namespace
}  // namespace size_bar_writers
}  // namespace e2e
