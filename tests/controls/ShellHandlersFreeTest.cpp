// The shell controls fire the program's handlers while they fill themselves: the combo box asks
// OnGetImageIndex for each folder it lists, the tree tells OnAddFolder of each folder a node
// opens onto, the list of each item in the folder it opens; the tree asks OnExpanding and
// OnChanging, and the controls linked to it follow a folder chosen in one of them or a root the
// program sets, the tree opening the folders on the way to a path it selects. A handler
// that frees its control, the control the person or program used, or the form ends the work.
// Run under ASan: a read of what the handler freed is the failure.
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
  // The folder that holds "fix".
  String FolderAbove() const {
    const String fix = Path("");
    return fix.substr(0, fix.size() - 5);
  }
  // The tree shows the folder above, its node "fix" selected and closed: the Right key opens it.
  void SelectTheClosedFolderInTheTreeAbove() {
    Tree->SetRoot(FolderAbove());
    TTreeNode* node = Tree->Items()->Count() > 1 ? Tree->Items()->Item(1) : nullptr;
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Text(), u"fix");
    Tree->SetFocus();
    Tree->SetSelected(node);
  }
  // The list shows the folder's alpha, beta and gamma; beta, holding "inside", opens by a double click.
  void OpenAListFolderByDoubleClick() {
    InputDoubleClick(*List, ItemPoint(*List, u"beta"));
    Application->ProcessMessages();
  }
  // The combo box lists the folder, then alpha and beta: the second Down chooses beta.
  void ChooseAComboFolderByKeys() {
    Combo->SetFocus();
    InputKey(VK_DOWN);
    InputKey(VK_DOWN);
    Application->ProcessMessages();
  }
};

// What the person or the program does, and whose handler frees.
enum TDriven {
  kComboNewRoot,           // the combo box's OnGetImageIndex as the program sets its root
  kTreeOpenByKey,          // the tree's OnAddFolder as a node opens by key
  kListOpenByDoubleClick,  // the list's OnAddFolder as a folder opens by a double click
  kTreeExpandingByKey,     // the tree's OnExpanding as a node opens by key
  kTreeChangingByClick,    // the tree's OnChanging as beta is clicked in it
  kListFollowsTreeClick,   // the list's OnAddFolder as it follows beta clicked in the tree
  kListFollowsTreePath,    // the list's OnAddFolder as it follows the tree's SelectPath to beta
  kListFollowsComboKeys,   // the list's OnAddFolder as it follows beta chosen in the combo box
  kTreeNewRootAdds,        // the tree's OnAddFolder as the program sets its root to the folder above
  kTreeNewRootChanging,    // the tree's OnChanging as the program sets its root to the folder above
  kTreeNewRootChange,      // the tree's OnChange as the program sets its root to the folder above
  kComboFollowsTreeNode,   // the combo box's OnGetImageIndex as it follows the node of a new tree root
  kComboFollowsTreeRoot,   // the combo box's OnGetImageIndex as it lists a new tree root
  kTreePathExpanding,      // the tree's OnExpanding as its SelectPath opens the closed "fix" towards beta
  kTreePathAdds,           // the tree's OnAddFolder as its SelectPath opens the closed "fix" towards beta
  kTreeRefreshAdds,        // the tree's OnAddFolder as the program refreshes its selected "fix"
  kTreeFollowsListClick,   // the tree's OnChange as it follows beta opened in the list by a double click
  kTreeFollowsListRoot,    // the tree's OnAddFolder as it follows a new list root set by the program
  kTreeFollowsComboRoot,   // the tree's OnAddFolder as it follows a new combo box root set by the program
  kListKeyDown,            // the list's OnKeyDown as Backspace is pressed in it
  kListLinkedToTree,       // the list's OnAddFolder as the program links it to the tree, whose beta it takes
};
// kNode: the tree's selected node, the one the person or the program opens or refreshes.
enum TVictim { kForm, kCombo, kTree, kList, kNode };

TEST_F(ShellHandlersFree, AHandlerFreeingAControlOrTheFormEndsTheWork) {
  const struct {
    const char* Name;
    TDriven Driven;
    TVictim Victim;
  } cases[] = {
      {"combo box image index frees the box", kComboNewRoot, kCombo},
      {"combo box image index frees the form", kComboNewRoot, kForm},
      {"tree folder added frees the tree", kTreeOpenByKey, kTree},
      {"tree folder added frees the form", kTreeOpenByKey, kForm},
      {"list folder added frees the list", kListOpenByDoubleClick, kList},
      {"list folder added frees the form", kListOpenByDoubleClick, kForm},
      {"tree expanding frees the tree", kTreeExpandingByKey, kTree},
      {"tree expanding frees the form", kTreeExpandingByKey, kForm},
      {"tree changing frees the tree", kTreeChangingByClick, kTree},
      {"tree changing frees the form", kTreeChangingByClick, kForm},
      {"list following a tree click frees the tree", kListFollowsTreeClick, kTree},
      {"list following a tree click frees the form", kListFollowsTreeClick, kForm},
      {"list following the tree's path frees the tree", kListFollowsTreePath, kTree},
      {"list following the tree's path frees the form", kListFollowsTreePath, kForm},
      {"list following the combo box frees the box", kListFollowsComboKeys, kCombo},
      {"list following the combo box frees the form", kListFollowsComboKeys, kForm},
      {"tree folder added under a new root frees the tree", kTreeNewRootAdds, kTree},
      {"tree folder added under a new root frees the form", kTreeNewRootAdds, kForm},
      {"tree changing to a new root frees the tree", kTreeNewRootChanging, kTree},
      {"tree changing to a new root frees the form", kTreeNewRootChanging, kForm},
      {"tree changed to a new root frees the tree", kTreeNewRootChange, kTree},
      {"tree changed to a new root frees the form", kTreeNewRootChange, kForm},
      {"combo box following the node of the tree's new root frees the tree", kComboFollowsTreeNode, kTree},
      {"combo box listing the tree's new root frees the tree", kComboFollowsTreeRoot, kTree},
      {"combo box listing the tree's new root frees the form", kComboFollowsTreeRoot, kForm},
      {"tree expanding towards a path frees the tree", kTreePathExpanding, kTree},
      {"tree expanding towards a path frees the form", kTreePathExpanding, kForm},
      {"tree folder added towards a path frees the tree", kTreePathAdds, kTree},
      {"tree folder added towards a path frees the form", kTreePathAdds, kForm},
      {"tree folder added frees the node it opens", kTreeOpenByKey, kNode},
      {"tree folder added towards a path frees the node it opens", kTreePathAdds, kNode},
      {"tree folder added in a refresh frees the tree", kTreeRefreshAdds, kTree},
      {"tree folder added in a refresh frees the form", kTreeRefreshAdds, kForm},
      {"tree folder added in a refresh frees the node refreshed", kTreeRefreshAdds, kNode},
      {"tree following a list double click frees the list", kTreeFollowsListClick, kList},
      {"tree following a list double click frees the form", kTreeFollowsListClick, kForm},
      {"tree following a new list root frees the list", kTreeFollowsListRoot, kList},
      {"tree following a new list root frees the form", kTreeFollowsListRoot, kForm},
      {"tree following a new combo box root frees the box", kTreeFollowsComboRoot, kCombo},
      {"tree following a new combo box root frees the form", kTreeFollowsComboRoot, kForm},
      {"list key down frees the list", kListKeyDown, kList},
      {"list key down frees the form", kListKeyDown, kForm},
      {"list linked to the tree frees the tree", kListLinkedToTree, kTree},
      {"list linked to the tree frees the form", kListLinkedToTree, kForm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowForm(true, shell_rename_fixture::kLinkedForm);
    TComponent* const victims[] = {Form.get(), Combo, Tree, List, nullptr};
    TComponent* victim = victims[c.Victim];
    const TGuard<TComponent> gone(victim);
    TGuard<TTreeNode> nodeGone;
    int runs = 0;
    const std::function<void()> free = [&] {
      if (runs++ > 0) return;
      if (c.Victim == kNode) {
        nodeGone = TGuard<TTreeNode>(Tree->Selected());
        if (nodeGone) nodeGone->Delete();
      } else if (c.Victim == kForm) {
        Form.reset();
      } else if (gone) {
        delete victim;
      }
    };
    const auto freeOnAdd = [free](TPersistent*, TShellFolder*, bool&) { free(); };
    switch (c.Driven) {
      case kComboNewRoot:
        Combo->OnGetImageIndex = [free](TPersistent*, int, int&) { free(); };
        Combo->SetRoot(Path("beta"));
        break;
      case kTreeOpenByKey:
        SelectTheClosedFolderInTheTreeAbove();
        Tree->OnAddFolder = freeOnAdd;
        InputKey(VK_RIGHT);
        break;
      case kListOpenByDoubleClick:
        List->OnAddFolder = freeOnAdd;
        OpenAListFolderByDoubleClick();
        break;
      case kTreeExpandingByKey:
        SelectTheClosedFolderInTheTreeAbove();
        Tree->OnExpanding = [free](TPersistent*, TTreeNode*, bool&) { free(); };
        InputKey(VK_RIGHT);
        break;
      case kTreeChangingByClick:
        Tree->OnChanging = [free](TPersistent*, TTreeNode*, bool&) { free(); };
        InputClick(*Tree, ItemPoint(*Tree, u"beta"));
        break;
      case kListFollowsTreeClick:
        List->OnAddFolder = freeOnAdd;
        InputClick(*Tree, ItemPoint(*Tree, u"beta"));
        break;
      case kListFollowsTreePath:
        List->OnAddFolder = freeOnAdd;
        Tree->SelectPath(Path("beta"));
        break;
      case kListFollowsComboKeys:
        List->OnAddFolder = freeOnAdd;
        ChooseAComboFolderByKeys();
        break;
      case kTreeNewRootAdds:
        Tree->OnAddFolder = freeOnAdd;
        Tree->SetRoot(FolderAbove());
        break;
      case kTreeNewRootChanging:
        Tree->OnChanging = [free](TPersistent*, TTreeNode*, bool&) { free(); };
        Tree->SetRoot(FolderAbove());
        break;
      case kTreeNewRootChange:
        Tree->OnChange = [free](TPersistent*, TTreeNode*) { free(); };
        Tree->SetRoot(FolderAbove());
        break;
      case kComboFollowsTreeNode:
      case kComboFollowsTreeRoot: {
        // The box, asked for each folder it lists, frees at once or only when it lists the tree's
        // new root; living on without the tree, it is asked no more.
        const TGuard<TComponent> comboLives(Combo);
        TShellComboBox* combo = Combo;
        const String above = FolderAbove();
        const bool onNewRoot = c.Driven == kComboFollowsTreeRoot;
        Combo->OnGetImageIndex = [free, &comboLives, combo, above, onNewRoot](TPersistent*, int, int&) {
          if (onNewRoot && combo->Root() != above) return;
          free();
          if (comboLives) combo->OnGetImageIndex = nullptr;
        };
        Tree->SetRoot(above);
        break;
      }
      case kTreePathExpanding:
        SelectTheClosedFolderInTheTreeAbove();
        Tree->OnExpanding = [free](TPersistent*, TTreeNode*, bool&) { free(); };
        Tree->SelectPath(Path("beta"));
        break;
      case kTreePathAdds:
        SelectTheClosedFolderInTheTreeAbove();
        Tree->OnAddFolder = freeOnAdd;
        Tree->SelectPath(Path("beta"));
        break;
      case kTreeRefreshAdds:
        SelectTheClosedFolderInTheTreeAbove();
        Tree->OnAddFolder = freeOnAdd;
        Tree->Refresh(Tree->Selected());
        break;
      case kTreeFollowsListClick:
        Tree->OnChange = [free](TPersistent*, TTreeNode*) { free(); };
        OpenAListFolderByDoubleClick();
        break;
      case kTreeFollowsListRoot:
        Tree->OnAddFolder = freeOnAdd;
        List->SetRoot(FolderAbove());
        break;
      case kTreeFollowsComboRoot:
        Tree->OnAddFolder = freeOnAdd;
        Combo->SetRoot(FolderAbove());
        break;
      case kListKeyDown:
        List->SetFocus();
        List->OnKeyDown = [free](TPersistent*, WORD&, TShiftState) { free(); };
        InputKey(VK_BACK);
        break;
      case kListLinkedToTree:
        Tree->SetShellListView(nullptr);
        Tree->SetRoot(Path("beta"));
        List->OnAddFolder = freeOnAdd;
        Tree->SetShellListView(List);
        break;
    }
    Application->ProcessMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(nodeGone);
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
