// The metro button on an input box: read from a text form, hovered, pressed,
// typed at and rendered in each of its states.
#include <gtest/gtest.h>

#include "controls/VadMetroButton.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Drives metro buttons on a form built from this text and checks their geometry, streamed
// properties, clicks and rendered colours. The fixture shows the form afresh for each of its tests
// and hooks every button's OnClick to append its name to Clicks. Tests send synthetic input, call
// Pump before checking clicks or pixels, then read Clicks, the form's ModalResult or a rendered
// bitmap. The geometry test needs no form.
const char16_t* const kInputBox =
    uR"(object InputBox: TForm
  Left = 0
  Top = 0
  ClientWidth = 300
  ClientHeight = 120
  Color = 4210752
  object btnOK: TVadMetroButton
    Left = 8
    Top = 8
    Width = 57
    Height = 49
    Default = True
    ModalResult = 1
    Version = '0.0'
    Appearance.PictureColor = 16777215
    Appearance.PictureColorHover = 33023
  end
  object btnCancel: TVadMetroButton
    Left = 80
    Top = 8
    Width = 57
    Height = 49
    Cancel = True
    ModalResult = 2
    ShowCircle = True
    Appearance.PictureColor = 16777215
  end
  object btnA: TVadMetroButton
    Left = 160
    Top = 8
    GroupIndex = 3
    Down = True
    Caption = '&A'
  end
  object btnB: TVadMetroButton
    Left = 200
    Top = 8
    GroupIndex = 3
    Caption = 'B'
  end
end
)";

class MetroButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = ShowTextForm(kInputBox);
    for (const char16_t* name : {u"btnOK", u"btnCancel", u"btnA", u"btnB"})
      Button(name).OnClick = [this, name](TPersistent*) { Clicks.push_back(name); };
  }
  // The lookup result is cast and dereferenced unchecked, so the name must belong to a
  // TVadMetroButton in kInputBox.
  TVadMetroButton& Button(const char16_t* name) { return *static_cast<TVadMetroButton*>(Form->FindComponent(name)); }
  void LoadPicture(TVadMetroButton& button) {
    TMemoryStream bytes;
    // Black is none of the colours the render test expects, so a match there cannot come from the
    // untouched image.
    const TBytes png = SquarePng(16, clBlack);
    bytes.WriteBuffer(png.data(), int32_t(png.size()));
    bytes.SetPosition(0);
    button.Picture()->LoadFromStream(bytes);
  }

  std::unique_ptr<TForm> Form;
  std::vector<String> Clicks;
};

TEST(MetroButtonGeometry, PictureSquareCircleAndPen) {
  const TMetroPictureGeometry plain = ComputeMetroPictureGeometry(Rect(0, 0, 57, 49), false);
  // The square is 45 wide: height 49 less 2 at top and bottom, centred across by (57 - 45) / 2 =
  // 6.
  EXPECT_EQ(plain.Picture, Rect(6, 2, 51, 47));
  const TMetroPictureGeometry circled = ComputeMetroPictureGeometry(Rect(0, 0, 57, 49), true);
  EXPECT_EQ(circled.Circle, Rect(7, 3, 50, 46));
  // Inside the 43 pixel circle the picture is inset by 4 on each side, leaving 35.
  EXPECT_EQ(circled.Picture, Rect(11, 7, 46, 42));
  EXPECT_EQ(MetroCirclePenWidth(25), 1.0f);
  EXPECT_EQ(MetroCirclePenWidth(26), 2.0f);
  EXPECT_EQ(MetroCirclePenWidth(40), 2.0f);
  EXPECT_EQ(MetroCirclePenWidth(41), 3.0f);
}

TEST_F(MetroButtonTest, StreamsItsPropertiesAndReportsItsVersion) {
  TVadMetroButton& ok = Button(u"btnOK");
  // The form text carries Version '0.0', yet the button must still report its own.
  EXPECT_EQ(ok.Version(), u"1.1.2.0");
  EXPECT_TRUE(ok.Default());
  EXPECT_EQ(ok.ModalResult(), 1);
  EXPECT_EQ(ok.Appearance()->PictureColorHover(), TColor(33023));
  // The text sets no down colour for btnOK, so this is the default.
  EXPECT_EQ(ok.Appearance()->PictureColorDown(), TColor(0xB0A374));
  EXPECT_TRUE(Button(u"btnCancel").ShowCircle());
  EXPECT_TRUE(Button(u"btnA").Down());
  TVadMetroButton fresh(nullptr);
  EXPECT_EQ(fresh.Width(), 33);
  EXPECT_EQ(fresh.Height(), 33);
}

TEST_F(MetroButtonTest, ClicksByMouseKeyboardAndGroup) {
  TVadMetroButton& ok = Button(u"btnOK");
  InputMouseDown(ok, mbLeft, {20, 20});
  // Released at x = 100, beyond the button's width of 57, so the press must not become a click.
  InputMouseUp(ok, mbLeft, {100, 20});
  Pump();
  EXPECT_TRUE(Clicks.empty());
  InputClick(ok, {20, 20});
  Pump();
  EXPECT_EQ(Clicks, (std::vector<String>{u"btnOK"}));
  EXPECT_EQ(Form->ModalResult(), 1);
  // Cleared so that the next check cannot pass on a leftover result.
  Form->SetModalResult(0);
  Clicks.clear();
  // The key names no button; btnCancel gets it through Cancel = True.
  InputKey(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Clicks, (std::vector<String>{u"btnCancel"}));
  EXPECT_EQ(Form->ModalResult(), 2);
  Form->SetModalResult(0);
  // btnA starts down in the same GroupIndex 3, so pressing btnB has to release it.
  InputClick(Button(u"btnB"), {5, 5});
  Pump();
  EXPECT_TRUE(Button(u"btnB").Down());
  EXPECT_FALSE(Button(u"btnA").Down());
}

TEST_F(MetroButtonTest, RendersThePictureInTheStateColour) {
  TVadMetroButton& ok = Button(u"btnOK");
  LoadPicture(ok);
  // Without a circle the picture spans x from 6 to 51: the first point is inside it, the second
  // left of it.
  const TPoint centre{28, 24}, outside{2, 24};
  auto probe = [&](const char* file, TColor pictureColour) {
    Pump();
    auto bitmap = RenderAndRead(ok, file);
    EXPECT_EQ(bitmap->Canvas()->Pixels(centre.X, centre.Y), Resolved(pictureColour)) << file;
    // No face: the parent's background shows beside the picture.
    EXPECT_EQ(bitmap->Canvas()->Pixels(outside.X, outside.Y), Resolved(TColor(4210752))) << file;
    return bitmap;
  };
  probe("metro_normal.png", clWhite);
  InputMouseMove(ok, {28, 24});
  probe("metro_hot.png", TColor(33023));
  InputMouseDown(ok, mbLeft, {28, 24});
  probe("metro_down.png", TColor(0xB0A374));
  InputMouseUp(ok, mbLeft, {28, 24});
  // Leaving ends the hot state; otherwise the focused render would not show the normal white.
  InputMouseLeave(ok);
  // The release above completed a click on btnOK, whose modal result is 1.
  Form->SetModalResult(0);
  ok.SetTabStop(true);
  ok.SetShowFocusRect(true);
  ok.SetFocus();
  auto focused = probe("metro_focused.png", clWhite);
  int dots = 0;
  // Counts grey pixels along row 2; 10 of 48 suffice, so the exact dot pattern stays open.
  for (int x = 2; x < 50; ++x) dots += focused->Canvas()->Pixels(x, 2) == Resolved(clGray);
  EXPECT_GE(dots, 10);
  ok.SetEnabled(false);
  probe("metro_disabled.png", clGray);
}

}  // namespace
