/*
 * Builds small trees of controls under a form and checks what travels along them: bounds,
 * inherited font and colour, visibility, control messages, reflected notifications, action links
 * and the making of window handles. The form owns the controls, and SetParent places them in the
 * tree as a separate step, so a test can tell the effects of ownership from those of parenthood.
 * Recording subclasses override the message procedure or the window-making steps and note what
 * arrives, which lets a test compare a whole sequence, order included. The tests share no state,
 * as the fixture gives each one a new form.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"

namespace {

// A control that records the control messages it receives.
class TRecordingControl : public TGraphicControl {
 public:
  explicit TRecordingControl(TComponent* owner) : TGraphicControl(owner) {}
  std::vector<UINT> Messages;

  void WndProc(TMessage& message) override {
    // The half-open range leaves out ordinary window messages below CM_BASE and the reflected ones
    // from CN_BASE up. The message is noted before the base class handles it, so one raised during
    // that handling is listed after its cause.
    if (message.Msg >= CM_BASE && message.Msg < CN_BASE) Messages.push_back(message.Msg);
    TGraphicControl::WndProc(message);
  }
};

// The form has no owner and is held by the fixture, while the controls are raw pointers that it
// owns. A test deletes a control itself only where the early death is what it wants to see.
class ControlTree : public testing::Test {
 protected:
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(ControlTree, BoundsAndClientArea) {
  auto* panel = new TWinControl(Form.get());
  panel->SetParent(Form.get());
  panel->SetBounds(10, 20, 100, 50);
  // Rect takes edges, not sizes: right is 10 + 100 = 110 and bottom is 20 + 50 = 70.
  EXPECT_EQ(panel->BoundsRect(), Rect(10, 20, 110, 70));
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 100, 50));
  // The panel has no border, so its client area is its whole area and a client width of 80 gives a
  // width of 80.
  panel->SetClientWidth(80);
  EXPECT_EQ(panel->Width(), 80);
  // The panel's corner lies at (10, 20) in the form, so (1, 2) becomes (1 + 10, 2 + 20).
  EXPECT_EQ(panel->ClientToParent(Point(1, 2)), Point(11, 22));
}

TEST_F(ControlTree, ChildListsKeepGraphicControlsFirst) {
  auto* windowed = new TWinControl(Form.get());
  auto* graphic = new TGraphicControl(Form.get());
  windowed->SetParent(Form.get());
  graphic->SetParent(Form.get());
  ASSERT_EQ(Form->ControlCount(), 2);
  // The graphic control was parented second and still comes first: the index follows the kind of
  // control before the order of insertion.
  EXPECT_EQ(Form->Controls(0), graphic);
  EXPECT_EQ(Form->Controls(1), windowed);
  // With two children the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(Form->Controls(2), EListError);
  // Taking the parent away only unlinks the control. It stays alive, so the delete below is still
  // needed to free it before the form goes.
  graphic->SetParent(nullptr);
  EXPECT_EQ(Form->ControlCount(), 1);
  delete graphic;
}

TEST_F(ControlTree, ParentCannotBeItself) {
  auto* panel = new TWinControl(Form.get());
  EXPECT_THROW(panel->SetParent(panel), EInvalidOperation);
}

TEST_F(ControlTree, FreeingParentFreesChildren) {
  auto* panel = new TWinControl(Form.get());
  panel->SetParent(Form.get());
  auto* child = new TGraphicControl(Form.get());
  child->SetParent(panel);
  // The count is taken once both controls exist, so the drop of two stands for the panel and its
  // child. The form owns the child directly, which means the child can only have gone because its
  // parent freed it.
  int before = Form->ComponentCount();
  delete panel;
  EXPECT_EQ(Form->ComponentCount(), before - 2);
  EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(ControlTree, FontAndColourFollowTheParentUntilSetOwn) {
  auto* panel = new TWinControl(Form.get());
  panel->SetParent(Form.get());
  auto* child = new TRecordingControl(Form.get());
  child->SetParent(panel);
  // The change has two levels to go, from the form to the panel and from the panel to the child.
  Form->Font()->SetSize(14);
  Form->SetColor(clRed);
  EXPECT_EQ(panel->Font()->Size(), 14);
  EXPECT_EQ(child->Font()->Size(), 14);
  EXPECT_EQ(child->Color(), clRed);
  EXPECT_TRUE(child->ParentFont());

  // Setting a size on the child's own font switches ParentFont off as a side effect, so the form's
  // later 9 passes it by and 20 stays.
  child->Font()->SetSize(20);
  EXPECT_FALSE(child->ParentFont());
  Form->Font()->SetSize(9);
  EXPECT_EQ(child->Font()->Size(), 20);

  // Linking again takes the parent's present font at once: the 9 was set while the link was off,
  // and no further change of the form's font is needed.
  child->SetParentFont(true);
  EXPECT_EQ(child->Font()->Size(), 9);

  child->SetColor(clBlue);
  EXPECT_FALSE(child->ParentColor());
  Form->SetColor(clLime);
  EXPECT_EQ(child->Color(), clBlue);
}

TEST_F(ControlTree, ChangesRaiseTheirControlMessages) {
  auto* child = new TRecordingControl(Form.get());
  child->SetParent(Form.get());
  // Drops whatever creation and placing raised, so that the list below holds the setters' messages
  // alone.
  child->Messages.clear();
  child->SetEnabled(false);
  child->SetVisible(false);
  child->SetCaption(u"x");
  child->SetColor(clRed);
  // This call goes to the font object, not to the control, so the font has to tell its control
  // before CM_FONTCHANGED can appear.
  child->Font()->SetSize(30);
  child->SetBiDiMode(bdRightToLeft);
  std::vector<UINT> expected{CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_TEXTCHANGED,
                             CM_COLORCHANGED,   CM_FONTCHANGED,    CM_BIDIMODECHANGED};
  EXPECT_EQ(child->Messages, expected);

  child->Messages.clear();
  child->SetEnabled(false);
  child->SetCaption(u"x");
  EXPECT_TRUE(child->Messages.empty()) << "an unchanged value raises nothing";
}

TEST_F(ControlTree, ShowingNeedsEveryParentVisible) {
  auto* panel = new TWinControl(Form.get());
  panel->SetParent(Form.get());
  auto* child = new TWinControl(Form.get());
  child->SetParent(panel);
  // The panel and the child are both visible by their own setting, but the form has not been shown
  // yet.
  EXPECT_FALSE(child->Showing());
  Form->Show();
  EXPECT_TRUE(child->Showing());
  // IsWindowVisible looks at the window's ancestors too, so this checks that the real windows
  // agree with what the controls say.
  EXPECT_TRUE(IsWindowVisible(child->Handle()));
  panel->SetVisible(false);
  EXPECT_FALSE(child->Showing());
  EXPECT_FALSE(IsWindowVisible(child->Handle()));
  panel->SetVisible(true);
  EXPECT_TRUE(child->Showing());
}

TEST_F(ControlTree, AHiddenControlWhoseWindowIsMadeEarlyStaysHiddenWhenItsParentShows) {
  auto* hidden = new TWinControl(Form.get());
  // Hidden before any window exists, so the window made below has to start out without the visible
  // style.
  hidden->SetVisible(false);
  hidden->SetParent(Form.get());
  hidden->HandleNeeded();  // as a list's items ask for it before the window shows
  Form->Show();
  EXPECT_FALSE(IsWindowVisible(hidden->Handle()));
  hidden->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(hidden->Handle()));
}

TEST_F(ControlTree, ConstraintsLimitTheSize) {
  auto* panel = new TWinControl(Form.get());
  panel->Constraints()->SetMinWidth(50);
  panel->Constraints()->SetMaxHeight(30);
  // The width of 10 is raised to the minimum of 50, and the height of 100 is cut to the maximum of
  // 30.
  panel->SetBounds(0, 0, 10, 100);
  EXPECT_EQ(panel->Width(), 50);
  EXPECT_EQ(panel->Height(), 30);
}

TEST_F(ControlTree, PerformReachesAReplacedWindowProcFirst) {
  auto* child = new TRecordingControl(Form.get());
  // The former procedure is kept because the replacement has to pass messages on itself. Without
  // that call the control's own WndProc would see nothing.
  TWndMethod old = child->WindowProc();
  std::vector<UINT> seen;
  child->SetWindowProc([&](TMessage& message) {
    seen.push_back(message.Msg);
    // Answered here and not passed on, which is why the replacement sees both messages but the
    // control records just CM_ENABLEDCHANGED.
    if (message.Msg == CM_HITTEST) {
      message.Result = 0;
      return;
    }
    old(message);
  });
  EXPECT_EQ(child->Perform(CM_HITTEST, 0, 0), 0);
  EXPECT_EQ(child->Perform(CM_ENABLEDCHANGED, 0, 0), 0);
  EXPECT_EQ(seen, (std::vector<UINT>{CM_HITTEST, CM_ENABLEDCHANGED}));
  EXPECT_EQ(child->Messages, (std::vector<UINT>{CM_ENABLEDCHANGED}));
}

}  // namespace

namespace {

// A windowed control that records the notifications reflected back to it.
class TReflectingControl : public TWinControl {
 public:
  explicit TReflectingControl(TComponent* owner) : TWinControl(owner) {}
  std::vector<UINT> Reflected;

  void WndProc(TMessage& message) override {
    if (message.Msg == CN_COMMAND || message.Msg == CN_NOTIFY) {
      Reflected.push_back(message.Msg);
      // A result other than 0, so the sender can tell a reflected answer from the 0 given when
      // nothing is reflected.
      message.Result = 7;
      return;
    }
    TWinControl::WndProc(message);
  }
};

TEST_F(ControlTree, NotificationsToTheParentAreReflectedToTheSender) {
  auto* child = new TReflectingControl(Form.get());
  child->SetParent(Form.get());
  HWND sender = child->Handle();
  // WM_COMMAND names the sending control in its LPARAM. The form finds the child by that handle,
  // and the child's 7 comes back as the form's own result.
  EXPECT_EQ(SendMessage(Form->Handle(), WM_COMMAND, 0, reinterpret_cast<LPARAM>(sender)), 7);
  // Laid out like the standard NMHDR: WM_NOTIFY passes a pointer to it, and the sender is read
  // from its first field.
  struct {
    HWND From;
    UINT_PTR Id;
    UINT Code;
  } header{sender, 0, 0};
  EXPECT_EQ(SendMessage(Form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)), 7);
  EXPECT_EQ(child->Reflected, (std::vector<UINT>{CN_COMMAND, CN_NOTIFY}));
  EXPECT_EQ(SendMessage(Form->Handle(), WM_COMMAND, 0, 0), 0) << "from no control: not reflected";
}

TEST_F(ControlTree, AnActionDrivesItsControlsUntilItIsFreed) {
  auto* action = new TAction(Form.get());
  action->SetCaption(u"&Burn");
  action->SetHint(u"Burn the disc");
  int executed = 0;
  action->OnExecute = [&](TPersistent*) { ++executed; };
  auto* control = new TGraphicControl(Form.get());
  control->SetParent(Form.get());
  // Linking copies the action's present caption and hint. Changes made later, such as SetEnabled
  // below, keep reaching the control through the link.
  control->SetAction(action);
  EXPECT_EQ(control->Caption(), u"&Burn");
  EXPECT_EQ(control->Hint(), u"Burn the disc");
  action->SetEnabled(false);
  EXPECT_FALSE(control->Enabled());
  control->Click();
  EXPECT_EQ(executed, 0) << "a disabled action does not run";
  action->SetEnabled(true);
  EXPECT_TRUE(control->Enabled());
  control->Click();
  EXPECT_EQ(executed, 1) << "a click without OnClick runs the action";
  // The action stays linked and enabled here, so an unchanged count shows that the control's own
  // handler ran in its place.
  control->OnClick = [](TPersistent*) {};
  control->Click();
  EXPECT_EQ(executed, 1) << "the control's own handler wins";
  // The control outlives its action, so the link has to be cleared from the action's side. Setting
  // the caption afterwards checks that the control still works without it.
  delete action;
  EXPECT_EQ(control->Action(), nullptr);
  control->SetCaption(u"Still here");
}

// The idle update reaches every shown control linked to an action, windowed or not and however
// deep, in the order of the child lists; hidden controls, what they hold and controls no longer
// linked are passed over, and the list's OnUpdate sees each action before the action's own.
TEST_F(ControlTree, TheIdleUpdateReachesShownLinkedControlsInTreeOrder) {
  auto* list = new TActionList(Form.get());
  std::vector<String> listSaw;
  std::vector<String> updated;
  list->OnUpdate = [&listSaw](TBasicAction* action, bool& handled) {
    listSaw.push_back(action->Name());
    // Marking an action as handled stops its own OnUpdate. That is why "Windowed" is in listSaw
    // but missing from updated.
    handled = action->Name() == u"Windowed";
  };
  // Parents a control and, if a name is given, links it to a new action of that name in the list.
  // It returns a plain TControl, so callers that need a parent for further controls cast it back.
  auto place = [&](TControl* control, TWinControl* parent, const String& linkedAs) {
    control->SetParent(parent);
    if (linkedAs.empty()) return control;
    auto* action = new TAction(Form.get());
    action->SetName(linkedAs);
    action->SetActionList(list);
    action->OnUpdate = [&updated](TPersistent* sender) { updated.push_back(static_cast<TAction*>(sender)->Name()); };
    control->SetAction(action);
    return control;
  };
  auto* outer = static_cast<TWinControl*>(place(new TWinControl(Form.get()), Form.get(), u""));
  auto* windowed = static_cast<TWinControl*>(place(new TWinControl(Form.get()), Form.get(), u"Windowed"));
  auto* inner = static_cast<TWinControl*>(place(new TWinControl(Form.get()), outer, u""));
  place(new TGraphicControl(Form.get()), inner, u"InHidden");
  place(new TGraphicControl(Form.get()), windowed, u"InWindowed");
  place(new TGraphicControl(Form.get()), outer, u"Deep");
  place(new TGraphicControl(Form.get()), Form.get(), u"Top");
  place(new TGraphicControl(Form.get()), Form.get(), u"Hidden")->SetVisible(false);
  place(new TGraphicControl(Form.get()), Form.get(), u"Unlinked")->SetAction(nullptr);
  // The control inside keeps its own Visible on, so "InHidden" is passed over purely because its
  // parent is hidden.
  inner->SetVisible(false);
  Form->Show();

  Form->UpdateActions();
  // Graphic children come before windowed ones at each level. The form gives Top first, then
  // enters outer for Deep, and last reaches Windowed followed by its child InWindowed.
  EXPECT_EQ(listSaw, (std::vector<String>{u"Top", u"Deep", u"Windowed", u"InWindowed"}));
  EXPECT_EQ(updated, (std::vector<String>{u"Top", u"Deep", u"InWindowed"}));

  Form->Hide();
  updated.clear();
  Form->UpdateActions();
  EXPECT_TRUE(updated.empty()) << "a form not showing updates nothing";
}

}  // namespace

namespace {

// Records the overridable steps of making, showing and remaking a window.
class TStepControl : public TCustomControl {
 public:
  explicit TStepControl(TComponent* owner) : TCustomControl(owner) {}
  std::vector<std::string> Steps;

 protected:
  void CreateParams(TCreateParams& params) override {
    Steps.push_back("CreateParams");
    TCustomControl::CreateParams(params);
  }
  void CreateWnd() override {
    Steps.push_back("CreateWnd");
    TCustomControl::CreateWnd();
    // Noted after the base call returns, so the steps nested inside CreateWnd stand between its
    // name and this entry, which tells whether the window exists by then.
    Steps.push_back(HandleAllocated() ? "handle" : "no handle");
  }
  void CreateWindowHandle(const TCreateParams& params) override {
    Steps.push_back("CreateWindowHandle");
    TCustomControl::CreateWindowHandle(params);
  }
  void DestroyWnd() override {
    Steps.push_back("DestroyWnd");
    TCustomControl::DestroyWnd();
  }
  void Resize() override {
    Steps.push_back("Resize");
    TCustomControl::Resize();
  }
};

TEST_F(ControlTree, WindowsAreMadeAndRemadeInTheLibrarysOrder) {
  auto* control = new TStepControl(Form.get());
  control->SetParent(Form.get());
  control->SetBounds(0, 0, 50, 20);
  // The bounds change is reported although there is no window yet. No creation step may show up
  // here, since setting bounds must not force a handle.
  EXPECT_EQ(control->Steps, (std::vector<std::string>{"Resize"})) << "no window before it is needed";
  control->Steps.clear();
  control->HandleNeeded();
  std::vector<std::string> made{"CreateWnd", "CreateParams", "CreateWindowHandle", "handle"};
  EXPECT_EQ(control->Steps, made);
  control->Steps.clear();
  control->RecreateWnd();
  // Remaking is the same sequence with DestroyWnd in front. The lists are compared whole, so an
  // extra Resize in between would fail the test.
  made.insert(made.begin(), "DestroyWnd");
  EXPECT_EQ(control->Steps, made);
}

}  // namespace
