// The PC side's folder tree is narrow: the name of a folder deeper than the tree shows is reached
// by dragging the tree's scroll bar sideways, as a person does, instead of being cut.
#include <memory>

#include "ProgramFixture.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/support/RenderedPicture.h"

namespace e2e {
namespace {

class FolderTreeScroll : public ProgramTest {
 protected:
  // How wide the name shows in the tree's picture, as a person sees it.
  int ShownNameWidth(const std::string& name, const std::string& picture) const {
    const auto [top, bottom] = FolderRows(name);
    EXPECT_LT(top, bottom) << "no row " << name;
    std::unique_ptr<TBitmap> shown = test_support::RenderAndReadBack(*Main->lbDir, Utf8(PictureFile(Root, picture)));
    return test_support::DarkMarksWidth(*shown, top, bottom);
  }
};

TEST_F(FolderTreeScroll, AFolderFourLevelsDownShowsItsWholeNameOnceScrolledTo) {
  const std::string deep = "Fourth level folder";
  WriteSource("one/two/three/" + deep + "/chosen/file.txt");
  WriteRegistryString(u"path", U16(Root / "src" / "one" / "two" / "three" / deep / "chosen"));
  StartDataDisc("en");
  Main->Show();
  Pump(20);
  TShellTreeView& tree = *Main->lbDir;
  TBitmap measure;
  measure.Canvas()->Font()->Assign(*tree.Font());
  const int nameWidth = measure.Canvas()->TextWidth(Utf8ToString(deep));
  ASSERT_LT(ShownNameWidth(deep, "folder-tree-unscrolled.png"), nameWidth - 8) << "the name starts past the edge";
  // The right arrow of the scroll bar along the tree's foot, pressed until the name shows whole
  // (the tree scrolls on past it, to the widest of the folders beside the sandbox).
  const TPoint rightArrow(tree.Width() - 22, tree.Height() - 7);
  int shown = 0;
  for (int press = 0; press < 40 && shown < nameWidth - 3; ++press) {
    InputClick(tree, rightArrow);
    Pump(1);
    shown = ShownNameWidth(deep, "folder-tree-scrolled.png");
  }
  EXPECT_GE(shown, nameWidth - 3);
}

}  // namespace
}  // namespace e2e
