// The shell controls fire the program's handlers while they fill themselves: the combo box asks
// OnGetImageIndex for each folder it lists, the tree tells OnAddFolder of each folder a node
// opens onto. A handler that frees its control or the form ends the filling. Run under ASan: a
// read of what the handler freed is the failure.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "tests/controls/ShellRenameFixture.h"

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
};

TEST_F(ShellHandlersFree, AHandlerFreeingItsControlOrTheFormEndsTheFilling) {
  const struct {
    const char* Name;
    bool Tree, WholeForm;  // the tree's handler, else the combo box's; the form, else the control
  } cases[] = {
      {"combo box image index frees the box", false, false},
      {"combo box image index frees the form", false, true},
      {"tree folder added frees the tree", true, false},
      {"tree folder added frees the form", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowForm(true, shell_rename_fixture::kLinkedForm);
    TComponent* victim = c.WholeForm ? static_cast<TComponent*>(Form.get())
                         : c.Tree    ? static_cast<TComponent*>(Tree)
                                     : Combo;
    const TGuard<TComponent> gone(victim);
    int runs = 0;
    const std::function<void()> free = [&] {
      if (runs++ > 0 || !gone) return;
      if (c.WholeForm) Form.reset();
      else delete victim;
    };
    if (c.Tree) OpenATreeNodeByKey(free);
    else FillComboWithANewRoot(free);
    Application->ProcessMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gone);
  }
}

}  // namespace shell_handlers_free
