// A handler may free what its event is about (its sender, its target or their owner):
// the code that fired the event leaves them alone afterwards. Run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

class FreeInHandler : public testing::Test {
 protected:
  void SetUp() override { Build(); }
  void Build() {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(10, 10, 200, 120);
    Button = new TButton(Form.get());
    Button->SetParent(Panel);
    Button->SetBounds(10, 10, 80, 30);
    Form->Show();
  }

  std::unique_ptr<TForm> Form;
  TPanel* Panel = nullptr;
  TButton* Button = nullptr;
};

TEST_F(FreeInHandler, AButtonWhoseClickFreesItsPanelIsGoneAfterTheClick) {
  struct TCase {
    const char* Name;
    std::function<void(TPanel*)> Free;
  };
  const TCase cases[] = {
      {"delete", [](TPanel* panel) { delete panel; }},
      {"Release", [](TPanel* panel) { panel->Release(); }},
  };
  for (const TCase& c : cases) {
    Build();
    TGuard<TPanel> panel(Panel);
    TGuard<TButton> button(Button);
    int clicks = 0;
    Button->OnClick = [&](TPersistent*) {
      ++clicks;
      c.Free(Panel);
    };
    InputClick(*Button, Point(5, 5));
    Application->ProcessMessages();
    EXPECT_EQ(clicks, 1) << c.Name;
    EXPECT_FALSE(panel) << c.Name;
    EXPECT_FALSE(button) << c.Name;
  }
}

TEST_F(FreeInHandler, AReleasedControlLivesUntilItsMessageIsDone) {
  TGuard<TPanel> panel(Panel);
  bool aliveAfterRelease = false;
  Button->OnClick = [&](TPersistent*) {
    Panel->Release();
    aliveAfterRelease = static_cast<bool>(panel);
  };
  Button->OnMouseUp = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
    aliveAfterRelease = aliveAfterRelease && panel;
  };
  InputClick(*Button, Point(5, 5));
  EXPECT_TRUE(aliveAfterRelease);
  EXPECT_FALSE(panel);
}

TEST_F(FreeInHandler, AControlReleasedOutsideAMessageGoesOnTheLoopsNextPass) {
  TGuard<TPanel> panel(Panel);
  Panel->Release();
  EXPECT_TRUE(panel);
  Application->ProcessMessages();
  EXPECT_FALSE(panel);
}

TEST_F(FreeInHandler, ADoubleClickThatFreesTheControlsParentEndsQuietly) {
  auto* image = new TImage(Form.get());
  image->SetParent(Panel);
  image->SetBounds(100, 10, 40, 40);
  TGuard<TPanel> panel(Panel);
  int downs = 0;
  image->OnDblClick = [&](TPersistent*) { delete Panel; };
  image->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) { ++downs; };
  InputDoubleClick(*image, Point(5, 5));
  EXPECT_FALSE(panel);
  EXPECT_EQ(downs, 1) << "the first press only";
}

}  // namespace
