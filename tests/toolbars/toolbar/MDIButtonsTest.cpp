// The minimise, restore and close buttons a full-size menu bar draws for the
// maximised child of its multi-document frame: their places, their pictures
// and their clicks by synthetic mouse on a real frame.
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;

namespace {

const char16_t* const kFrameForm =
    uR"(object MdiFrame: TForm
  Left = 40
  Top = 40
  ClientWidth = 400
  ClientHeight = 260
  Caption = 'Frame'
  FormStyle = fsMDIForm
  WindowMenu = miWindow
  object mmMain: TVadMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miQuit: TMenuItem
        Caption = '&Quit'
      end
    end
    object miWindow: TMenuItem
      Caption = '&Window'
      object miCascade: TMenuItem
        Caption = '&Cascade'
      end
    end
  end
  object MenuBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 400
    Height = 26
    AutoSize = False
    FullSize = True
    Menu = mmMain
    AutoMDIButtons = True
  end
end
)";

class MDIButtonsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterToolBarClasses();
    RegisterVadMenuClasses();
    RegisterClasses<TMenuItem>();
    TForm* made = nullptr;
    Application->CreateForm(made);
    Frame.reset(made);
    TMemoryStream stream(ObjectTextToBinary(kFrameForm));
    TReader(stream).ReadRootComponent(Frame.get());
    Frame->Show();
    Application->ProcessMessages();
    Bar = static_cast<TVadToolBar*>(Frame->FindComponent(u"MenuBar"));
    // Outside a dock panel the toolbar is held to its own length: lifted to stand 400 long.
    Bar->Constraints()->SetMaxWidth(400);
    Bar->SetBounds(0, 0, 400, 26);
  }
  TForm& NewChild(const String& caption) {
    const String text = u"object Child: TForm\n  Width = 240\n  Height = 160\n  Caption = '" + caption +
                        u"'\n  FormStyle = fsMDIChild\nend\n";
    auto* c = new TForm(nullptr);
    Children.emplace_back(c);
    TMemoryStream stream(ObjectTextToBinary(text));
    TReader(stream).ReadRootComponent(c);
    c->Show();
    Application->ProcessMessages();
    return *c;
  }
  void Settle() {
    Bar->Invalidate();
    Application->ProcessMessages();
    toolbar_tests::RenderToPicture(*Bar, "mdibuttons-scratch.png");
  }
  static TPoint Middle(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

  std::unique_ptr<TForm> Frame;
  std::vector<std::unique_ptr<TForm>> Children;
  TVadToolBar* Bar = nullptr;
};

TEST_F(MDIButtonsTest, RectanglesFollowTheToolBarsEnd) {
  EXPECT_TRUE(Bar->AutoMDIButtons());
  // No active child: every rectangle is empty.
  EXPECT_TRUE(Bar->GetMDICloseRect().IsEmpty());
  NewChild(u"Disc 1").SetWindowState(wsMaximized);
  const struct {
    bool FullSize;
    TRect Close, Max, Min;
  } cases[] = {
      {true, Rect(379, 4, 397, 22), Rect(360, 4, 378, 22), Rect(341, 4, 359, 22)},
      {false, Rect(365, 4, 383, 22), Rect(346, 4, 364, 22), Rect(327, 4, 345, 22)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FullSize);
    Bar->SetFullSize(c.FullSize);
    Bar->SetBounds(0, 0, 400, 26);
    ASSERT_EQ(Bar->Width(), 400);
    ASSERT_EQ(Bar->Height(), 26);
    EXPECT_EQ(Bar->GetMDICloseRect(), c.Close);
    EXPECT_EQ(Bar->GetMDIMaxRect(), c.Max);
    EXPECT_EQ(Bar->GetMDIMinRect(), c.Min);
  }
}

TEST_F(MDIButtonsTest, SwitchingOnNeedsFullSizeAndMenu) {
  Bar->SetAutoMDIButtons(false);
  const struct {
    bool FullSize, WithMenu, Result;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  TMainMenu* menu = Bar->Menu();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.FullSize << c.WithMenu);
    Bar->SetFullSize(c.FullSize);
    Bar->SetMenu(c.WithMenu ? menu : nullptr);
    Bar->SetAutoMDIButtons(true);
    EXPECT_EQ(Bar->AutoMDIButtons(), c.Result);
    Bar->SetAutoMDIButtons(false);
  }
}

// The buttons show only while the child is maximised; each click acts on it.
TEST_F(MDIButtonsTest, ClicksMinimiseRestoreAndCloseTheMaximisedChild) {
  TForm& child = NewChild(u"Disc 1");
  bool closed = false;
  child.OnClose = [&closed](TPersistent*, TCloseAction& action) {
    closed = true;
    action = caHide;
  };
  Settle();
  EXPECT_FALSE(Bar->MDIButtonsVisible());

  child.SetWindowState(wsMaximized);
  Settle();
  ASSERT_TRUE(Bar->MDIButtonsVisible());
  auto picture = toolbar_tests::RenderToPicture(*Bar, "mdibuttons-maximised.png");
  const TRect close = Bar->GetMDICloseRect();
  // The close cross's first stroke starts at the glyph's bottom-left corner.
  EXPECT_EQ(PixelAt(*picture, close.Left + 5, close.Top + 12), clBlack);

  InputClick(*Bar, Middle(Bar->GetMDIMaxRect()));
  Application->ProcessMessages();
  EXPECT_EQ(child.WindowState(), wsNormal);
  Settle();
  EXPECT_FALSE(Bar->MDIButtonsVisible());

  child.SetWindowState(wsMaximized);
  Settle();
  InputClick(*Bar, Middle(Bar->GetMDIMinRect()));
  Application->ProcessMessages();
  EXPECT_EQ(child.WindowState(), wsMinimized);

  child.SetWindowState(wsMaximized);
  Settle();
  InputClick(*Bar, Middle(Bar->GetMDICloseRect()));
  Application->ProcessMessages();
  EXPECT_TRUE(closed);
}

// Without a maximise box the restore glyph is grey and a click on it does nothing.
TEST_F(MDIButtonsTest, ChildWithoutMaximiseBoxIgnoresRestore) {
  TForm& child = NewChild(u"Disc 2");
  child.SetWindowState(wsMaximized);
  child.SetBorderIcons({biSystemMenu, biMinimize});
  Settle();
  auto picture = toolbar_tests::RenderToPicture(*Bar, "mdibuttons-no-maximise.png");
  const TRect max = Bar->GetMDIMaxRect();
  const int x = max.Left + 5, y = max.Top + 5;
  // The restore glyph's upper window: its top line at (x+2..x+8, y).
  EXPECT_EQ(PixelAt(*picture, x + 4, y), TColor(0x808080));
  EXPECT_FALSE(Bar->PtInMDIMax(Middle(max)));
  InputClick(*Bar, Middle(max));
  Application->ProcessMessages();
  EXPECT_EQ(child.WindowState(), wsMaximized);
}

// The form procedure goes with its toolbar: a form moved after the toolbar
// is freed reaches no freed toolbar.
TEST_F(MDIButtonsTest, FormProcedureLeavesWithTheToolBar) {
  NewChild(u"Disc 3").SetWindowState(wsMaximized);
  delete Bar;
  Frame->SetBounds(60, 60, 420, 280);
  Application->ProcessMessages();
  SUCCEED();
}

}  // namespace
