// A parent is asked before a child's Visible is set: a nonzero answer keeps the child as it is,
// with no notice of a change; a zero answer, or no parent, lets the value through.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/forms/Forms.h"

namespace {

// A parent that notes what it is asked and answers as told.
class TAskedParent : public TWinControl {
 public:
  using TWinControl::TWinControl;
  struct TAsked {
    TControl* Child;
    bool Value;
  };
  std::vector<TAsked> Asked;
  LRESULT Answer = 0;

  void WndProc(TMessage& message) override {
    if (message.Msg != CM_CONTROLSETVISIBLE) return TWinControl::WndProc(message);
    Asked.push_back({reinterpret_cast<TControl*>(message.WParam), message.LParam != 0});
    message.Result = Answer;
  }
};

// A child that counts the notices of its visibility's changes.
class TNotedChild : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int Changes = 0;

  void WndProc(TMessage& message) override {
    if (message.Msg == CM_VISIBLECHANGED) ++Changes;
    TGraphicControl::WndProc(message);
  }
};

TEST(ControlSetVisible, TheParentIsAskedAndItsAnswerDecides) {
  const struct {
    const char* What;
    bool VisibleBefore;
    bool Value;
    LRESULT Answer;
    bool VisibleAfter;
    int Changes;
  } cases[] = {
      {"hidden, let through", true, false, 0, false, 1},
      {"shown, let through", false, true, 0, true, 1},
      {"hidden, kept", true, false, 1, true, 0},
      {"shown, kept", false, true, -1, false, 0},
      {"unchanged, asked all the same", true, true, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TForm form(nullptr);
    auto* parent = new TAskedParent(&form);
    parent->SetParent(&form);
    auto* child = new TNotedChild(&form);
    child->SetVisible(c.VisibleBefore);
    child->SetParent(parent);
    parent->Answer = c.Answer;
    child->Changes = 0;
    child->SetVisible(c.Value);
    ASSERT_EQ(parent->Asked.size(), 1u);
    EXPECT_EQ(parent->Asked[0].Child, child);
    EXPECT_EQ(parent->Asked[0].Value, c.Value);
    EXPECT_EQ(child->Visible(), c.VisibleAfter);
    EXPECT_EQ(child->Changes, c.Changes);
  }
}

TEST(ControlSetVisible, WithoutAParentTheValueGoesThrough) {
  TNotedChild child(nullptr);
  child.SetVisible(false);
  EXPECT_FALSE(child.Visible());
  EXPECT_EQ(child.Changes, 1);
}

}  // namespace
