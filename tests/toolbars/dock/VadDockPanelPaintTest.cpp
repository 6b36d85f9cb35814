// A dock panel read from its text form with a full-size toolbar and a small
// one, painted with its styler's dock colour and background picture,
// rendered to PNG; the kept background is what the toolbars copy from.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/glow/GlowButton.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;

namespace {

// Wide is stored 200 wide but marked FullSize, so its designed width is not the one it ends up
// with. Small has Top 28, one row below Wide (1 + 27), and so gets a row of its own.
const char16_t* const kPaintedPanel =
    uR"(object PaintForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 100
  object Panel: TVadDockPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 60
    object Wide: TVadToolBar
      Left = 3
      Top = 1
      Width = 200
      Height = 26
      FullSize = True
    end
    object Small: TVadToolBar
      Left = 3
      Top = 28
      Width = 60
      Height = 26
      object Go: TVadGlowButton
        Left = 9
        Top = 2
        Width = 23
        Height = 22
      end
    end
  end
end
)";

// TColor keeps blue in the high byte: this is blue F0, green D0, red B0. Each channel lies at
// least 96 away from its counterpart in kBottom, so Near cannot take one end of the gradient for
// the other.
constexpr TColor kTop = TColor(0xF0D0B0);
constexpr TColor kBottom = TColor(0x904020);

// Compares each 8-bit channel separately and allows a difference of 12, because a pixel a few rows
// from the edge has already moved along the gradient. Over rows 0 to 54 a linear fade of 144 is
// about 11 short of its end at row 50.
bool Near(TColor a, TColor b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12) return false;
  return true;
}

class DockPanelPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    // The form text names these classes, so they are registered before it is read.
    RegisterToolBarClasses();
    RegisterDockPanelClasses();
    RegisterGlowButtonClasses();
    Form = toolbar_tests::ShowTextForm(kPaintedPanel);
    Panel = static_cast<TVadDockPanel*>(Form->FindComponent(u"Panel"));
    // The form owns the styler, as it owns the panel; both raw pointers end with Form.
    Styler = new TCustomVadToolBarStyler(Form.get());
    Styler->SetName(u"Styler");
    Styler->DockColor()->SetColor(kTop);
    Styler->DockColor()->SetColorTo(kBottom);
    Styler->DockColor()->SetSteps(64);
    Styler->DockColor()->SetDirection(gdVertical);
    Panel->SetToolBarStyler(Styler);
    Application->ProcessMessages();
  }

  std::unique_ptr<TForm> Form;
  TVadDockPanel* Panel = nullptr;
  TCustomVadToolBarStyler* Styler = nullptr;
};

TEST_F(DockPanelPaintTest, GradientRowsAndKeptBackground) {
  // One pixel of margin and two rows of 26 + 1 give 55, which replaces the designed height of 60.
  ASSERT_EQ(Panel->Height(), 1 + 27 + 27);
  auto picture = toolbar_tests::RenderToPicture(*Panel, "dock-panel.png");
  auto* wide = static_cast<TControl*>(Form->FindComponent(u"Wide"));
  EXPECT_EQ(wide->Left(), 3);
  EXPECT_EQ(wide->Width(), 294);
  // The margin right of the rows shows the dock gradient, top to bottom.
  EXPECT_TRUE(Near(PixelAt(*picture, 299, 0), kTop));
  // Wide ends at 3 + 294 = 297, so column 299 is bare panel in both rows. Column 200 is bare in
  // the second row alone, where Small ends at 63.
  EXPECT_TRUE(Near(PixelAt(*picture, 299, 54), kBottom));
  EXPECT_TRUE(Near(PixelAt(*picture, 200, 50), kBottom));
  TBitmap* kept = Panel->GetBackgroundImage();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Width(), 300);
  EXPECT_EQ(kept->Height(), 55);
  EXPECT_TRUE(Near(PixelAt(*kept, 150, 0), kTop));
}

// A solid red picture allows exact comparison instead of Near. For each mode the Red point must
// lie inside the drawn picture and the Other point outside it. Centred in 300 x 55, the 10 x 10
// picture starts near (145, 22), so (150, 27) is inside. Tiling starts at (1, 1) and stretching at
// (2, 2), so the pixel just before each start keeps the dock colour.
TEST_F(DockPanelPaintTest, BackgroundPictureByDisplayMode) {
  TBitmap red;
  red.SetSize(10, 10);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 10, 10));
  Styler->SetBackGround(&red);
  struct {
    TBackGroundDisplay Display;
    int RedX, RedY, OtherX, OtherY;
  } const cases[] = {
      {bdTile, 1, 1, 0, 0},
      {bdCenter, 150, 27, 1, 1},
      {bdStretch, 2, 2, 1, 1},
  };
  for (const auto& c : cases) {
    Styler->SetBackGroundDisplay(c.Display);
    // The kept bitmap is filled by painting, so the panel is painted in the new mode before the
    // bitmap is fetched again.
    Panel->Repaint();
    Application->ProcessMessages();
    TBitmap* kept = Panel->GetBackgroundImage();
    EXPECT_EQ(PixelAt(*kept, c.RedX, c.RedY), clRed) << int(c.Display);
    EXPECT_NE(PixelAt(*kept, c.OtherX, c.OtherY), clRed) << int(c.Display);
  }
  toolbar_tests::RenderToPicture(*Panel, "dock-panel-stretched.png");
}

}  // namespace
