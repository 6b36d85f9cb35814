// A control being destroyed may fire handlers (its parent realigns the siblings, its own
// destructor tells its partners); a handler that frees the control's parent or owner must not
// free the control a second time (docs/platform-behaviours.md). Run under ASan.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"

namespace {

// Tells its partners from its destructor, as a page tells its pager that it goes.
class TTellingPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // The state is set by hand before the call, so a handler that frees the parent or owner meets a
  // control already marked as being destroyed. OnGoing runs in the destructor's body, while the
  // panel's own members and its base classes are still whole.
  ~TTellingPanel() override {
    SetState(csDestroying, true);
    if (OnGoing) OnGoing();
  }
  std::function<void()> OnGoing;
};

enum class TFreed { Owner, Parent, Form };
enum class TFiredBy { SiblingResize, OwnDestructor };

struct TDestructionCase {
  const char* name;
  TFiredBy firedBy;
  TFreed freed;
};

// Going is owned by Owner but sits in Holder, which Form owns, so ownership and parentage reach it
// by separate routes and each can be freed alone.
class FreedDuringDestruction : public testing::TestWithParam<TDestructionCase> {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    FormAlive = TGuard<TForm>(Form);
    Owner = new TComponent(nullptr);
    OwnerAlive = TGuard<TComponent>(Owner);
    Holder = new TPanel(Form);
    Holder->SetParent(Form);
    Holder->SetBounds(0, 0, 200, 150);
    Going = new TTellingPanel(Owner);
    Going->SetParent(Holder);
    Going->SetHeight(40);
    Going->SetAlign(alTop);
    Rest = new TPanel(Form);
    Rest->SetParent(Holder);
    Rest->SetAlign(alClient);
  }
  // The guards tell what the handler has already freed; the raw pointers are left dangling by it.
  void TearDown() override {
    if (FormAlive) delete FormAlive.Get();
    if (OwnerAlive) delete OwnerAlive.Get();
  }
  // Called after SetUp, so the first layout cannot set the handler off. Fired is set before the
  // delete because freeing may resize Rest again and re-enter the handler.
  void FreeOnEvent(TFreed freed) {
    auto free = [this, freed] {
      if (Fired) return;
      Fired = true;
      if (freed == TFreed::Owner) delete Owner;
      else if (freed == TFreed::Parent) delete Holder;
      else delete Form;
    };
    if (GetParam().firedBy == TFiredBy::OwnDestructor) Going->OnGoing = free;
    else Rest->OnResize = [free](TPersistent*) { free(); };
  }

  bool Fired = false;
  TForm* Form = nullptr;
  TGuard<TForm> FormAlive;
  TComponent* Owner = nullptr;
  TGuard<TComponent> OwnerAlive;
  TPanel* Holder = nullptr;
  TTellingPanel* Going = nullptr;
  TPanel* Rest = nullptr;
};

TEST_P(FreedDuringDestruction, TheGoingControlIsFreedOnce) {
  // Rest must start right below Going's 40 pixels, or Going's removal would leave it no room to
  // grow into and its OnResize might not fire.
  ASSERT_EQ(Rest->Top(), Going->Top() + Going->Height()) << "the other panel fills what is left";
  FreeOnEvent(GetParam().freed);
  delete Going;
  const TFreed freed = GetParam().freed;
  EXPECT_EQ(bool(OwnerAlive), freed != TFreed::Owner);
  EXPECT_EQ(bool(FormAlive), freed != TFreed::Form);
  // The tests on the left of each || keep a freed Owner, Holder or Form from being read.
  EXPECT_TRUE(!OwnerAlive || Owner->ComponentCount() == 0);
  EXPECT_TRUE(freed != TFreed::Owner || Holder->ControlCount() == 1) << "the other panel stays";
  EXPECT_TRUE(freed != TFreed::Parent || Form->ControlCount() == 0);
}

const TDestructionCase kCases[] = {
    {"SiblingResizeFreesTheOwner", TFiredBy::SiblingResize, TFreed::Owner},
    {"OwnDestructorFreesTheOwner", TFiredBy::OwnDestructor, TFreed::Owner},
    {"OwnDestructorFreesTheParent", TFiredBy::OwnDestructor, TFreed::Parent},
    {"OwnDestructorFreesTheParentsForm", TFiredBy::OwnDestructor, TFreed::Form},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Handlers, FreedDuringDestruction, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TDestructionCase>& info) { return info.param.name; });

}  // namespace
