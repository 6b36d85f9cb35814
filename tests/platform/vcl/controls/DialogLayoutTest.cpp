// The burn-options dialog keeps its layout: anchored buttons above an aligned
// status bar, controls on hidden pages, renders at two sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/DialogFixture.h"

namespace {

// Distances of a control to its parent's right and bottom client edges.
TPoint DistanceToFarEdges(TControl& control) {
  // The control must have a parent, as it is used without a test. A distance comes out negative
  // when the control reaches past that edge.
  TWinControl& parent = *control.Parent();
  return Point(parent.ClientWidth() - control.Left() - control.Width(),
               parent.ClientHeight() - control.Top() - control.Height());
}

TEST_F(BurnDialog, ButtonsAnchoredBottomRightKeepTheirDistanceAboveTheStatusBar) {
  auto& ok = Part<TButton>(u"btnOk");
  auto& cancel = Part<TButton>(u"btnCancel");
  EXPECT_EQ(DistanceToFarEdges(cancel), Point(8, 33));
  EXPECT_EQ(DistanceToFarEdges(ok), Point(89, 33));
  // The dialog grows first and then shrinks twice without a reset in between, so an error made at
  // one size would carry over to the next.
  for (TPoint size : {Point(640, 520), Point(500, 420), Point(480, 400)}) {
    Form->SetClientWidth(size.X);
    Form->SetClientHeight(size.Y);
    Pump();
    EXPECT_EQ(DistanceToFarEdges(cancel), Point(8, 33)) << size.X;
    EXPECT_EQ(DistanceToFarEdges(ok), Point(89, 33)) << size.X;
    // The bar keeps a height of 19 at the bottom. At 520 high it starts at 501, and the buttons
    // end at 520 - 33 = 487, which is 14 above it.
    EXPECT_EQ(Part<TStatusBar>(u"sbStatus").Top(), size.Y - 19);
  }
}

TEST_F(BurnDialog, ControlsOnAHiddenPageFollowAResize) {
  auto& pages = Part<TPageControl>(u"Pages");
  auto& tracks = Part<TListView>(u"lvTracks");
  auto& space = Part<TProgressBar>(u"pbSpace");
  // Measured before the resize, while the page is still hidden. The page is shown only after the
  // new size is set, so its controls have to be laid out without being visible.
  TPoint designedTracks = DistanceToFarEdges(tracks);
  TPoint designedSpace = DistanceToFarEdges(space);
  Form->SetClientWidth(640);
  Form->SetClientHeight(520);
  Pump();
  pages.SetActivePage(&Part<TTabSheet>(u"tsAdvanced"));
  Pump();
  EXPECT_EQ(DistanceToFarEdges(tracks).X, designedTracks.X);
  EXPECT_EQ(DistanceToFarEdges(space), designedSpace);
  EXPECT_EQ(tracks.Parent()->BoundsRect(), Part<TTabSheet>(u"tsGeneral").BoundsRect());
}

TEST_F(BurnDialog, RendersHoldTheLayoutAtTwoSizes) {
  for (TPoint size : {Point(480, 400), Point(640, 520)}) {
    Form->SetClientWidth(size.X);
    Form->SetClientHeight(size.Y);
    Pump();
    std::string name = "burn-options-" + std::to_string(size.X) + ".png";
    String file = PicturePath(name.c_str());
    ASSERT_TRUE(Form->RenderToPng(file));
    // The picture is read back from the file, so the size and layout checks cover what was written
    // and not just what was drawn.
    TPngPixels png(file);
    ASSERT_EQ(png.Width(), size.X);
    ASSERT_EQ(png.Height(), size.Y);
    SCOPED_TRACE(name);
    ExpectDialogLayout(*Form, [&png](int x, int y) { return png.At(x, y); });
  }
}

}  // namespace
