// The tile button as a person meets it: read from a text form, hovered,
// pressed, typed at, and rendered in each of its states.
#include <gtest/gtest.h>

#include "controls/VadMetroTile.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// tlBurn gives no size, so it takes the default one, and its Version differs from the one the tile
// reports. Only the first of the three tiles in group 1 starts down. edName is there to hold the
// focus as a control of another kind.
const char16_t* const kTileForm =
    uR"(object TileForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 480
  ClientHeight = 320
  Color = 15790320
  object tlBurn: TVadMetroTile
    Left = 8
    Top = 8
    Caption = '&Burn'
    Version = '9.9'
  end
  object tlOk: TVadMetroTile
    Left = 144
    Top = 8
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabStop = True
  end
  object tlCancel: TVadMetroTile
    Left = 280
    Top = 8
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
    Layout = tlPicLeft
    ZoomOnHover = 4
    ShowFocusRect = True
    PictureAutoColor = False
    Appearance.Color = 8421376
    Appearance.TextColor = 16777215
  end
  object tlGroup1: TVadMetroTile
    Left = 8
    Top = 110
    Width = 60
    Height = 40
    GroupIndex = 1
    Down = True
    Caption = 'One'
  end
  object tlGroup2: TVadMetroTile
    Left = 80
    Top = 110
    Width = 60
    Height = 40
    GroupIndex = 1
    Caption = 'Two'
  end
  object tlGroup3: TVadMetroTile
    Left = 152
    Top = 110
    Width = 60
    Height = 40
    GroupIndex = 1
    Caption = 'Three'
  end
  object edName: TEdit
    Left = 8
    Top = 200
    Width = 120
    Height = 23
  end
end
)";

class MetroTileTest : public testing::Test {
 protected:
  // The controls are registered before the form is read, because the text names a TEdit. The
  // handlers are attached once the form is shown, so Clicks holds nothing from loading.
  void SetUp() override {
    RegisterStdControls();
    Form = ShowTextForm(kTileForm);
    for (const char16_t* name : {u"tlBurn", u"tlOk", u"tlCancel", u"tlGroup1", u"tlGroup2", u"tlGroup3"})
      Tile(name).OnClick = [this, name](TPersistent*) { Clicks.push_back(name); };
  }
  TVadMetroTile& Tile(const char16_t* name) { return *static_cast<TVadMetroTile*>(Form->FindComponent(name)); }
  void LoadPicture(TVadMetroTile& tile) {
    TMemoryStream bytes;
    const TBytes png = SquarePng(32, clRed);
    bytes.WriteBuffer(png.data(), int32_t(png.size()));
    // Writing leaves the position at the end of the stream; without the rewind the picture would
    // find no bytes to read.
    bytes.SetPosition(0);
    tile.Picture()->LoadFromStream(bytes);
  }

  std::unique_ptr<TForm> Form;
  std::vector<String> Clicks;
};

// The picture is scaled to the inner height of 88 less 4: 84 / 32 = 2.625. With tlPicTop it ends
// at row 87 and the text gets the strip below, 87 to 89; with tlPicLeft it ends at column 87 and
// the text runs from there to 127. tlPicBackground gives both the whole inner rectangle.
TEST(MetroTileGeometry, LayoutsPlacePictureAndText) {
  struct Case {
    TTileLayout Layout;
    TRect Picture;
    TRect Text;
    UINT Flags;
  };
  // A default 128 x 90 tile with a 32 x 32 picture: inner rectangle (1, 1, 127, 89), scale 2.625.
  const Case cases[] = {
      {tlPicTop, Rect(21, 3, 105, 87), Rect(1, 87, 127, 89), 0x8021},
      {tlPicBottom, Rect(21, 3, 105, 87), Rect(1, 1, 127, 3), 0x8029},
      {tlPicLeft, Rect(3, 2, 87, 86), Rect(87, 1, 127, 89), 0x8024},
      {tlPicRight, Rect(41, 2, 125, 86), Rect(1, 1, 41, 89), 0x8026},
      {tlPicBackground, Rect(1, 1, 127, 89), Rect(1, 1, 127, 89), 0x8025},
  };
  for (const Case& c : cases) {
    TTileLayoutParams params;
    params.Inner = Rect(1, 1, 127, 89);
    params.PictureWidth = 32;
    params.PictureHeight = 32;
    params.Layout = c.Layout;
    const TTileGeometry g = ComputeTileGeometry(params);
    EXPECT_EQ(g.Picture, c.Picture) << int(c.Layout);
    EXPECT_EQ(g.Text, c.Text) << int(c.Layout);
    EXPECT_EQ(g.TextFlags, c.Flags) << int(c.Layout);
  }
}

TEST_F(MetroTileTest, StreamsItsPropertiesAndReportsItsVersion) {
  TVadMetroTile& cancel = Tile(u"tlCancel");
  EXPECT_EQ(Tile(u"tlBurn").Width(), 128);
  EXPECT_EQ(Tile(u"tlBurn").Height(), 90);
  // The 9.9 in the form text does not replace the version the class reports.
  EXPECT_EQ(Tile(u"tlBurn").Version(), u"1.1.2.0");
  EXPECT_TRUE(cancel.Cancel());
  EXPECT_EQ(cancel.ModalResult(), 2);
  EXPECT_EQ(cancel.Layout(), tlPicLeft);
  EXPECT_EQ(cancel.ZoomOnHover(), 4);
  EXPECT_FALSE(cancel.PictureAutoColor());
  EXPECT_EQ(cancel.Appearance()->Color(), TColor(8421376));
  EXPECT_EQ(cancel.Appearance()->HoverColor(), TColor(0xF2BC00));
  EXPECT_TRUE(Tile(u"tlGroup1").Down());
  // A negative zoom is refused and the old value stays.
  cancel.SetZoomOnHover(-3);
  EXPECT_EQ(cancel.ZoomOnHover(), 4);
}

TEST_F(MetroTileTest, PressAndReleaseInsideClicksOnceOutsideNot) {
  TVadMetroTile& tile = Tile(u"tlBurn");
  InputMouseMove(tile, {20, 20});
  Pump();
  EXPECT_TRUE(tile.MouseInControl());
  InputMouseDown(tile, mbLeft, {20, 20});
  EXPECT_EQ(tile.State(), absDown);
  // x 200 is past the tile's width of 128. With the button still held the tile comes up, and the
  // release out there makes no click.
  InputMouseMove(tile, {200, 20});
  EXPECT_EQ(tile.State(), absUp);
  InputMouseUp(tile, mbLeft, {200, 20});
  Pump();
  EXPECT_TRUE(Clicks.empty());
  InputClick(tile, {20, 20});
  Pump();
  EXPECT_EQ(Clicks, (std::vector<String>{u"tlBurn"}));
}

TEST_F(MetroTileTest, BottomRowCountsAsInsideRightColumnNot) {
  TVadMetroTile& tile = Tile(u"tlBurn");
  tile.SetStyle(tasCheck);
  // The check style toggles only when the release counts as inside.
  TMessage down{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0};
  // The messages go straight to the window procedure, so the release point is exactly the one
  // given. Rows run from 0 to 89, so y 90 is one past the last and still counts as inside.
  tile.WindowProc()(down);
  TMessage upBottom{WM_LBUTTONUP, 0, MAKELPARAM(5, 90), 0};
  tile.WindowProc()(upBottom);
  EXPECT_TRUE(tile.Down());
  tile.WindowProc()(down);
  // Columns run from 0 to 127, so x 128 is one past the last. The tile is down when this second
  // press comes and up after it.
  TMessage upRight{WM_LBUTTONUP, 0, MAKELPARAM(128, 5), 0};
  tile.WindowProc()(upRight);
  EXPECT_FALSE(tile.Down());
}

TEST_F(MetroTileTest, KeyboardSpaceEnterDefaultCancelAndAccelerator) {
  TVadMetroTile& ok = Tile(u"tlOk");
  ok.SetFocus();
  Pump();
  InputKey(VK_SPACE);
  InputKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Clicks, (std::vector<String>{u"tlOk", u"tlOk"}));
  Clicks.clear();
  // Another kind of control has the focus: Enter goes to the default tile, Escape to the cancel tile.
  auto* edit = static_cast<TWinControl*>(Form->FindComponent(u"edName"));
  edit->SetFocus();
  Pump();
  InputKey(VK_RETURN);
  InputKey(VK_ESCAPE);
  // Alt+B finds tlBurn through the & in its caption. It comes last so that the modal result read
  // below is the one left after a tile that has none.
  InputKey('B', TShiftState{ssAlt});
  Pump();
  EXPECT_EQ(Clicks, (std::vector<String>{u"tlOk", u"tlCancel", u"tlBurn"}));
  EXPECT_EQ(Form->ModalResult(), 0);  // the accelerator's tile has no modal result
}

TEST_F(MetroTileTest, PressingOneOfAGroupReleasesTheOthers) {
  TVadMetroTile& one = Tile(u"tlGroup1");
  TVadMetroTile& three = Tile(u"tlGroup3");
  InputClick(three, {10, 10});
  Pump();
  EXPECT_TRUE(three.Down());
  EXPECT_FALSE(one.Down());
  EXPECT_FALSE(Tile(u"tlGroup2").Down());
  // Without AllowAllUp a down tile of a group stays down.
  three.SetDown(false);
  EXPECT_TRUE(three.Down());
  // A tile of group 0 in button style cannot be down.
  Tile(u"tlBurn").SetDown(true);
  EXPECT_FALSE(Tile(u"tlBurn").Down());
}

TEST_F(MetroTileTest, ATileItsGroupReleasesUnchecksItsActionAndTakesTheGroupsAllowAllUp) {
  // Both objects name the form as owner but live on the stack. They end with the test body, before
  // the fixture lets go of Form, and the action goes before its list.
  TActionList actions(Form.get());
  TAction action(Form.get());
  action.SetActionList(&actions);
  action.SetGroupIndex(1);
  // The action is checked before it is linked, so tlGroup1 stays down and the group has a checked
  // action to clear.
  action.SetChecked(true);
  TVadMetroTile& one = Tile(u"tlGroup1");
  one.SetAction(&action);
  ASSERT_TRUE(one.Down());
  TVadMetroTile& three = Tile(u"tlGroup3");
  three.SetAllowAllUp(true);
  InputClick(three, {10, 10});
  Pump();
  EXPECT_FALSE(one.Down());
  EXPECT_EQ(one.State(), absUp);
  EXPECT_FALSE(action.Checked());
  EXPECT_TRUE(one.AllowAllUp());
}

TEST_F(MetroTileTest, RendersEachStateWithItsColours) {
  TVadMetroTile& tile = Tile(u"tlBurn");
  LoadPicture(tile);
  // x 10 lies left of the picture and (63, 45) in the middle of it. The picture is loaded red, yet
  // black, white and gray are expected there, because the tile recolours it to suit its state.
  const TPoint fill{10, 45}, picture{63, 45}, border{0, 0};
  auto probe = [&](const char* file, TColor fillColour, TColor pictureColour) {
    Pump();
    auto bitmap = RenderAndRead(tile, file);
    EXPECT_EQ(bitmap->Canvas()->Pixels(fill.X, fill.Y), Resolved(fillColour)) << file;
    EXPECT_EQ(bitmap->Canvas()->Pixels(picture.X, picture.Y), Resolved(pictureColour)) << file;
    return bitmap;
  };
  auto normal = probe("tile_normal.png", clWhite, clBlack);
  EXPECT_EQ(normal->Canvas()->Pixels(border.X, border.Y), Resolved(clHighlight));
  InputMouseMove(tile, {10, 45});
  probe("tile_hot.png", 0xF2BC00, clWhite);
  InputMouseDown(tile, mbLeft, {10, 45});
  probe("tile_down.png", 0xB0A374, clWhite);
  InputMouseUp(tile, mbLeft, {10, 45});
  // Without the leave the tile would still be hot, and the focused check would meet the hover fill
  // instead of white.
  InputMouseLeave(tile);
  tile.SetTabStop(true);
  tile.SetShowFocusRect(true);
  tile.SetFocus();
  auto focused = probe("tile_focused.png", clWhite, clBlack);
  int dots = 0;
  // A dotted line has gaps, so of the 20 rows scanned in column 2 only 5 need to be gray.
  for (int y = 10; y < 30; ++y) dots += focused->Canvas()->Pixels(2, y) == Resolved(clGray);
  EXPECT_GE(dots, 5);
  tile.SetEnabled(false);
  probe("tile_disabled.png", clSilver, clGray);
}

TEST_F(MetroTileTest, CaptionWithClosingTagIsRichTextOthersArePlain) {
  TVadMetroTile& tile = Tile(u"tlOk");
  auto redPixels = [&](const String& caption, const char* file) {
    tile.SetCaption(caption);
    Pump();
    auto bitmap = RenderAndRead(tile, file);
    int red = 0;
    for (int y = 0; y < tile.Height(); ++y)
      for (int x = 0; x < tile.Width(); ++x) {
        const TColor c = bitmap->Canvas()->Pixels(x, y);
        // TColor holds red in the low byte, then green, then blue: clRed passes with 255, 0, 0,
        // while white fails on its green of 255. The loose limits also admit softened letter
        // edges.
        red += (c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100;
      }
    return red;
  };
  EXPECT_GT(redPixels(u"<font color=\"#FF0000\">Burn</font>", "tile_rich.png"), 10);
  EXPECT_EQ(redPixels(u"<font color=\"#FF0000\">Burn", "tile_plain.png"), 0);
}

// ZoomOnHover 4 draws the resting tile 4 pixels in from each edge, so in 128 x 90 its last corner
// is (123, 85): 128 - 4 - 1 and 90 - 4 - 1. The ring outside shows the form's colour. Under the
// mouse the tile fills its whole bounds, so even (0, 0) has the hover colour.
TEST_F(MetroTileTest, HoverZoomShowsTheParentAroundTheTile) {
  TVadMetroTile& tile = Tile(u"tlCancel");
  auto away = RenderAndRead(tile, "tile_zoom_away.png");
  EXPECT_EQ(away->Canvas()->Pixels(2, 2), Resolved(TColor(15790320)));
  EXPECT_EQ(away->Canvas()->Pixels(4, 4), Resolved(clHighlight));
  EXPECT_EQ(away->Canvas()->Pixels(123, 85), Resolved(clHighlight));
  EXPECT_EQ(away->Canvas()->Pixels(124, 86), Resolved(TColor(15790320)));
  InputMouseMove(tile, {60, 45});
  Pump();
  auto hovered = RenderAndRead(tile, "tile_zoom_hot.png");
  EXPECT_EQ(hovered->Canvas()->Pixels(0, 0), Resolved(0xF2BC00));
}

}  // namespace
