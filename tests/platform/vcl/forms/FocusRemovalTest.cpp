// A control taken out of its form (freed, or its parent set to none) while it or a control
// inside it holds the focus: the form lets go of it as its active and focused control, so
// nothing later reaches the control that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

namespace {

using TLog = std::vector<std::string>;

class TFocusable : public TCustomControl {
 public:
  explicit TFocusable(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

class FocusRemoval : public testing::Test {
 protected:
  // A shown form with a panel holding one control, and one more control beside the panel.
  void Build() {
    Form = std::make_unique<TForm>(nullptr);
    Log.clear();
    Panel = Add(Form.get(), Rect(10, 10, 150, 150));
    Inner = Add(Panel, Rect(10, 10, 100, 40));
    Other = Add(Form.get(), Rect(160, 10, 250, 40));
    Form->SetBounds(0, 0, 300, 200);
    Form->Show();
  }
  TFocusable* Add(TWinControl* parent, TRect bounds) {
    auto* control = new TFocusable(Form.get());
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
  }
  void LogFocus(TWinControl& control, const std::string& name) {
    control.OnEnter = [this, name](TPersistent*) { Log.push_back(name + " in"); };
    control.OnExit = [this, name](TPersistent*) { Log.push_back(name + " out"); };
  }

  std::unique_ptr<TForm> Form;
  TFocusable* Panel = nullptr;
  TFocusable* Inner = nullptr;
  TFocusable* Other = nullptr;
  TLog Log;
};

TEST_F(FocusRemoval, TheFormLetsGoOfAFocusedControlThatLeavesIt) {
  enum TWay { Freed, Unparented };
  struct Case {
    const char* Name;
    bool RemovePanel;  // else the focused control itself
    TWay Way;
  };
  for (const Case& c :
       {Case{"the focused control freed", false, Freed}, Case{"its panel freed", true, Freed},
        Case{"the focused control unparented", false, Unparented}, Case{"its panel unparented", true, Unparented}}) {
    SCOPED_TRACE(c.Name);
    Build();
    Inner->SetFocus();
    ASSERT_TRUE(Inner->Focused());
    ASSERT_EQ(Form->ActiveControl(), Inner);
    TWinControl* removed = c.RemovePanel ? static_cast<TWinControl*>(Panel) : Inner;
    std::unique_ptr<TWinControl> kept;
    if (c.Way == Freed) {
      delete removed;
    } else {
      removed->SetParent(nullptr);
      kept.reset(removed);
    }
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    EXPECT_EQ(GetFocus(), Form->Handle()) << "the active form keeps the focus itself";
    EXPECT_NE(Screen->ActiveControl(), Inner);
    // Focus moving on leaves nothing to the control that left: only the new one hears of it.
    LogFocus(*Other, "other");
    Other->SetFocus();
    EXPECT_EQ(Form->ActiveControl(), Other);
    EXPECT_EQ(Log, TLog{"other in"});
  }
}

TEST_F(FocusRemoval, AControlLeavingWithoutTheFocusLeavesTheActiveControlAsItIs) {
  Build();
  Other->SetFocus();
  LogFocus(*Other, "other");
  delete Panel;
  EXPECT_EQ(Form->ActiveControl(), Other);
  EXPECT_TRUE(Other->Focused());
  EXPECT_TRUE(Log.empty()) << "the focused control hears nothing";
}

}  // namespace
