// The shell controls fire the program's handlers while they fill themselves: the combo box asks
// OnGetImageIndex for each folder it lists, the tree tells OnAddFolder of each folder a node
// opens onto, the list of each item in the folder it opens. A handler that frees its control or the form ends the filling. Run under ASan: a
// read of what the handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ShellRenameFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace shell_handlers_free {

class ShellHandlersFree : public shell_rename_fixture::ShellRenameFixture {
 protected:
  void FillComboWithANewRoot(const std::function<void()>& free) {
    Combo->OnGetImageIndex = [free](TPersistent*, int, int&) { free(); };
    Combo->SetRoot(Path("beta"));
  }
  // The tree shows the folder above: its node "fix", closed, opens by the Right key.
  void OpenATreeNodeByKey(const std::function<void()>& free) {
    const String fix = Path("");
    Tree->SetRoot(fix.substr(0, fix.size() - 5));
    Tree->OnAddFolder = [free](TPersistent*, TShellFolder*, bool&) { free(); };
    TTreeNode* node = Tree->Items()->Count() > 1 ? Tree->Items()->Item(1) : nullptr;
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Text(), u"fix");
    Tree->SetFocus();
    Tree->SetSelected(node);
    InputKey(VK_RIGHT);
    Application->ProcessMessages();
  }
  // The list shows the folder's alpha, beta and gamma; beta, holding "inside", opens by a double click.
  void OpenAListFolderByDoubleClick(const std::function<void()>& free) {
    List->OnAddFolder = [free](TPersistent*, TShellFolder*, bool&) { free(); };
    InputDoubleClick(*List, ItemPoint(*List, u"beta"));
    Application->ProcessMessages();
  }
};

enum TFilled { kCombo, kTree, kList };

TEST_F(ShellHandlersFree, AHandlerFreeingItsControlOrTheFormEndsTheFilling) {
  const struct {
    const char* Name;
    TFilled Filled;
    bool WholeForm;  // the form, else the control filled
  } cases[] = {
      {"combo box image index frees the box", kCombo, false}, {"combo box image index frees the form", kCombo, true},
      {"tree folder added frees the tree", kTree, false},     {"tree folder added frees the form", kTree, true},
      {"list folder added frees the list", kList, false},     {"list folder added frees the form", kList, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowForm(true, shell_rename_fixture::kLinkedForm);
    TComponent* const filled[] = {Combo, Tree, List};
    TComponent* victim = c.WholeForm ? Form.get() : filled[c.Filled];
    const TGuard<TComponent> gone(victim);
    int runs = 0;
    const std::function<void()> free = [&] {
      if (runs++ > 0 || !gone) return;
      if (c.WholeForm) Form.reset();
      else delete victim;
    };
    if (c.Filled == kTree) OpenATreeNodeByKey(free);
    else if (c.Filled == kList) OpenAListFolderByDoubleClick(free);
    else FillComboWithANewRoot(free);
    Application->ProcessMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gone);
  }
}

// The delete question of an item's context menu runs a loop of its own, which serves the
// program's timers: one that frees the list or the form while the question shows ends the verb
// there, and the person's Yes still deletes the file.
TEST_F(ShellHandlersFree, ATimerFreeingTheListOrTheFormWhileTheDeleteQuestionShows) {
  const struct {
    const char* Name;
    bool WholeForm;  // the form, else the list
  } cases[] = {{"the timer frees the list", false}, {"the timer frees the form", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowForm(false);
    TComponent* victim = c.WholeForm ? static_cast<TComponent*>(Form.get()) : List;
    const TGuard<TComponent> gone(victim);
    const auto question = [] {
      TCustomForm* form = Screen->ActiveForm();
      return form && form->FormState().Contains(fsModal) ? form : nullptr;
    };
    const auto freeVictim = [&] {
      if (c.WholeForm) Form.reset();
      else delete victim;
    };
    const auto answerYes = [question] { dynamic_cast<TButton&>(*question()->FindComponent(u"Yes")).Click(); };
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [&] {
                 PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, u'D', 0);
                 WhileModalSteps([question] { return question() != nullptr; }, {freeVictim, answerYes});
               });
    InputClick(*List, ItemPoint(*List, u"beta"), mbRight);
    Application->ProcessMessages();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(FileExists(Path("beta")));
  }
}

}  // namespace shell_handlers_free
