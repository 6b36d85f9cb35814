// What a shell list, tree and combo box hold after an in-place rename: the renamed item stays
// selected by name through a listing made again, everything below a renamed folder works on its
// new path, a followed folder is still followed, the linked controls show the new name and take a
// renamed root's new path, a name that hides the item is honoured, and a refresh asked for during
// the edit keeps it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/ShellControls.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ShellRenameFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"

// Named, as the tests built in one unit with the rename tests have names of their own.
namespace shell_rename_state {
namespace {

using shell_rename_fixture::kLinkedForm;

// Waits while the change notifier's thread reports and the views answer it.
void PumpAWhile(int times = 10) {
  for (int i = 0; i < times; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Pump();
  }
}

TCustomForm* ModalForm() {
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

class ShellRenameState : public shell_rename_fixture::ShellRenameFixture {
 protected:
  void Click(TWinControl& control, const String& caption) {
    InputClick(control, ItemPoint(control, caption));
    Pump();
  }

  // Renames the item showing caption with F2, typing name and Enter; the item is clicked first
  // unless it is chosen already.
  void Rename(TWinControl& control, const String& caption, const String& name) {
    // A second click soon after the first would be a double click.
    const bool chosen = &control == List ? List->Selected() && List->Selected()->Caption() == caption
                                         : Tree->Selected() && Tree->Selected()->Text() == caption;
    if (!chosen || !control.Focused()) Click(control, caption);
    InputKey(VK_F1 + 1);  // F2
    Pump();
    InputKey(VK_BACK);
    InputText(name);
    InputKey(VK_RETURN);
    PumpAWhile(4);
  }

  // Deletes the node's folder through its context menu, agreeing to the question; a box telling
  // of a failure is closed.
  void DeleteInTree(const String& caption, const String& path) {
    Click(*Tree, caption);
    WhileModal([] { return ActiveMenuWindow() != nullptr; },
               [path] {
                 PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, u'D', 0);
                 WhileModal([] { return ModalForm() != nullptr; },
                            [path] {
                              WhileModal([path] { return ModalForm() != nullptr || !DirectoryExists(path); },
                                         [] {
                                           if (ModalForm()) ModalForm()->SetModalResult(mrOk);
                                         });
                              dynamic_cast<TButton&>(*ModalForm()->FindComponent(u"Yes")).Click();
                            });
               });
    InputClick(*Tree, ItemPoint(*Tree, caption), mbRight);
  }

  TTreeNode* Node(const String& text) const {
    for (TTreeNode* node = Tree->Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) return node;
    return nullptr;
  }
};

std::vector<std::string> Captions(TShellListView& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Items()->Count(); ++i) names.push_back(StringToUtf8(list.Items()->Item(i)->Caption()));
  return names;
}

std::vector<std::string> Selection(TShellListView& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Items()->Count(); ++i)
    if (list.Items()->Item(i)->Selected()) names.push_back(StringToUtf8(list.Items()->Item(i)->Caption()));
  return names;
}

std::vector<String> ComboCaptions(TShellComboBox& combo) {
  std::vector<String> captions;
  for (int i = 0; i < combo.ItemsEx()->Count(); ++i) captions.push_back(combo.ItemsEx()->Items(i)->Caption());
  return captions;
}

// The list that follows its folder lists it again after a rename: the renamed file stays selected
// and focused under its new name, so a Delete pressed next removes it and nothing else.
TEST_F(ShellRenameState, TheRenamedFileStaysSelectedAfterTheRefresh) {
  ShowForm(false);
  List->SetAutoRefresh(true);
  PumpAWhile();
  Rename(*List, u"beta", u"zeta");
  PumpAWhile(20);
  EXPECT_TRUE(FileExists(Path("zeta")));
  EXPECT_EQ(Captions(*List), (std::vector<std::string>{"alpha", "gamma", "zeta"}));
  EXPECT_EQ(Selection(*List), std::vector<std::string>{"zeta"});
  ASSERT_NE(List->ItemFocused(), nullptr);
  EXPECT_EQ(List->ItemFocused()->Caption(), u"zeta");
}

// A file appearing above the edited one while its name is edited: the edited file stays selected.
TEST_F(ShellRenameState, AFileAddedAboveDuringTheEditDoesNotMoveTheSelection) {
  ShowForm(false);
  List->SetAutoRefresh(true);
  PumpAWhile();
  Click(*List, u"beta");
  InputKey(VK_F1 + 1);  // F2
  Pump();
  std::ofstream(StringToUtf8(Path("aaa"))) << "x";
  PumpAWhile();
  InputKey(VK_ESCAPE);
  PumpAWhile(20);
  EXPECT_EQ(Captions(*List), (std::vector<std::string>{"aaa", "alpha", "beta", "gamma"}));
  EXPECT_EQ(Selection(*List), std::vector<std::string>{"beta"});
}

// The tree: a folder renamed while its subfolder shows; the subfolder is renamed or deleted next,
// the way a person does it.
TEST_F(ShellRenameState, TheTreeWorksBelowAFolderJustRenamed) {
  for (bool deleting : {false, true}) {
    const char* where = deleting ? "deleting sub" : "renaming sub";
    ShowForm(true);
    ASSERT_TRUE(CreateDir(Path("beta/sub")));
    Tree->Refresh(Tree->Items()->GetFirstNode());
    PumpAWhile(3);
    ASSERT_NE(Node(u"beta"), nullptr);
    Node(u"beta")->Expand(false);
    PumpAWhile(3);
    Rename(*Tree, u"beta", u"delta");
    ASSERT_TRUE(DirectoryExists(Path("delta/sub"))) << where;
    ASSERT_NE(Node(u"sub"), nullptr) << where << ": the renamed folder stays expanded";
    if (deleting) {
      DeleteInTree(u"sub", Path("delta/sub"));
      PumpAWhile(3);
      EXPECT_FALSE(DirectoryExists(Path("delta/sub"))) << where;
      EXPECT_EQ(Node(u"sub"), nullptr) << where;
    } else {
      Rename(*Tree, u"sub", u"inner");
      EXPECT_TRUE(DirectoryExists(Path("delta/inner"))) << where;
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << where;
    Form.reset();
    Boxes.clear();
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("")) + "'").c_str()), 0);
  }
}

// The tree follows the selected folder: renamed in place, it is still followed at its new name,
// as one that is not renamed is.
TEST_F(ShellRenameState, TheTreeFollowsTheSelectedFolderRenamedOrNot) {
  for (bool renaming : {false, true}) {
    const String name = renaming ? u"delta" : u"beta";
    ShowForm(true);
    Tree->SetAutoRefresh(true);
    PumpAWhile();
    if (renaming) Rename(*Tree, u"beta", name);
    else Click(*Tree, u"beta");
    PumpAWhile();
    ASSERT_TRUE(CreateDir(Path(StringToUtf8(name) + "/newsub")));
    PumpAWhile(20);
    TTreeNode* added = Node(u"newsub");
    EXPECT_TRUE(added && added->Parent() && added->Parent()->Text() == name) << StringToUtf8(name);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    Form.reset();
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("")) + "'").c_str()), 0);
  }
}

// The tree renames the folder that the list and the combo box show: both go on with it under its
// new name, and a file in it is renamed through the list.
TEST_F(ShellRenameState, TheLinkedListAndComboBoxFollowAFolderRenamedInTheTree) {
  ShowForm(true, kLinkedForm);
  Click(*Tree, u"beta");
  ASSERT_EQ(Captions(*List), std::vector<std::string>{"inside"});
  Rename(*Tree, u"beta", u"delta");
  ASSERT_TRUE(DirectoryExists(Path("delta")));
  EXPECT_EQ(StringToUtf8(Combo->Path()), StringToUtf8(Path("delta")));
  EXPECT_EQ(StringToUtf8(Combo->ItemsEx()->Items(Combo->ItemIndex())->Caption()), "delta");
  EXPECT_EQ(StringToUtf8(List->RootFolder()->PathName()), StringToUtf8(Path("delta")));
  Rename(*List, u"inside", u"outside");
  EXPECT_TRUE(FileExists(Path("delta/outside")));
  InputKey(VK_F5);
  Pump();
  EXPECT_EQ(Captions(*List), std::vector<std::string>{"outside"});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The list renames a folder that the tree and the combo box show: they show its new name, and the
// tree's node lists it in the list.
TEST_F(ShellRenameState, TheLinkedTreeAndComboBoxFollowAFolderRenamedInTheList) {
  ShowForm(true, kLinkedForm);
  ASSERT_EQ(Captions(*List), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  Rename(*List, u"beta", u"delta");
  ASSERT_TRUE(DirectoryExists(Path("delta")));
  EXPECT_EQ(ComboCaptions(*Combo), (std::vector<String>{u"fix", u"alpha", u"delta", u"gamma"}));
  ASSERT_NE(Node(u"delta"), nullptr);
  EXPECT_EQ(Node(u"beta"), nullptr);
  Click(*Tree, u"delta");
  EXPECT_EQ(Captions(*List), std::vector<std::string>{"inside"});
  EXPECT_EQ(StringToUtf8(Combo->Path()), StringToUtf8(Path("delta")));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// F5 pressed while a name is edited: the edit goes on, Enter gives the typed name and opens
// nothing, and the refresh comes once the edit is over.
TEST_F(ShellRenameState, F5DuringAnEditKeepsTheEdit) {
  ShowForm(false);
  Click(*List, u"beta");
  InputKey(VK_F1 + 1);  // F2
  Pump();
  InputKey(VK_BACK);
  InputText(u"zeta");
  std::ofstream(StringToUtf8(Path("aaa"))) << "x";
  InputKey(VK_F5);
  PumpAWhile(3);
  EXPECT_TRUE(List->IsEditing()) << "F5 ended the edit";
  InputKey(VK_RETURN);
  PumpAWhile(10);
  EXPECT_TRUE(FileExists(Path("zeta")));
  EXPECT_EQ(Opened, std::vector<std::string>{}) << "Enter opened a file";
  EXPECT_EQ(Captions(*List), (std::vector<std::string>{"aaa", "alpha", "gamma", "zeta"})) << "the refresh was lost";
  EXPECT_EQ(Selection(*List), std::vector<std::string>{"zeta"});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A name beginning with a dot hides the item: a list and a tree that show no hidden items let it
// go at once; ones that show them keep it and know it hidden, and a name without the dot shows it
// plain again.
TEST_F(ShellRenameState, ANameThatHidesTheItemIsHonoured) {
  struct TCase {
    bool Folders;
    bool ShowHidden;
  };
  for (const TCase& test : {TCase{false, false}, TCase{false, true}, TCase{true, false}, TCase{true, true}}) {
    const std::string where = std::string(test.Folders ? "tree" : "list") + (test.ShowHidden ? ", hidden shown" : "");
    ShowForm(test.Folders);
    TWinControl& control = test.Folders ? static_cast<TWinControl&>(*Tree) : *List;
    if (test.ShowHidden && test.Folders) Tree->SetObjectTypes({otFolders, otHidden});
    if (test.ShowHidden && !test.Folders) List->SetObjectTypes({otFolders, otNonFolders, otHidden});
    PumpAWhile(2);
    Rename(control, u"beta", u".beta");
    ASSERT_TRUE(FileExists(Path(".beta")) || DirectoryExists(Path(".beta"))) << where;
    auto shown = [&] {
      std::vector<std::string> names;
      if (!test.Folders) return Captions(*List);
      for (TTreeNode* node = Tree->Items()->GetFirstNode()->GetFirstChild(); node; node = node->GetNextSibling())
        names.push_back(StringToUtf8(node->Text()));
      return names;
    };
    auto hidden = [&](const String& name) {
      for (int i = 0; i < (test.Folders ? Tree->Items()->Count() : List->Items()->Count()); ++i) {
        TShellFolder* folder = test.Folders ? Tree->GetFolder(i) : List->GetFolder(i);
        if (folder && folder->DisplayName() == name) return folder->Hidden();
      }
      ADD_FAILURE() << where << ": no " << StringToUtf8(name);
      return false;
    };
    if (!test.ShowHidden) {
      EXPECT_EQ(shown(), (std::vector<std::string>{"alpha", "gamma"})) << where;
    } else {
      EXPECT_EQ(shown(), (std::vector<std::string>{"alpha", ".beta", "gamma"})) << where;
      EXPECT_TRUE(hidden(u".beta")) << where;
      Rename(control, u".beta", u"beta");
      EXPECT_FALSE(hidden(u"beta")) << where;
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << where;
    Form.reset();
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("")) + "'").c_str()), 0);
  }
}

// The list goes up above its root and renames the root folder there: the list, the tree and the
// combo box take the new path as their root and go on working in it.
TEST_F(ShellRenameState, ARootRenamedInTheListIsFollowedByItsPath) {
  ShowForm(true, kLinkedForm);
  Click(*List, u"alpha");
  InputKey(VK_BACK);
  Pump();
  ASSERT_EQ(StringToUtf8(List->RootFolder()->PathName()),
            StringToUtf8(ExtractFileDir(ExcludeTrailingPathDelimiter(Path("")))));
  Rename(*List, u"fix", u"fox");
  const String renamed = ExtractFileDir(ExcludeTrailingPathDelimiter(Path(""))) + u"/fox";
  ASSERT_TRUE(DirectoryExists(renamed + u"/beta"));
  // The root as it was written, under the new name.
  for (const String& root : {List->Root(), Tree->Root(), Combo->Root()})
    EXPECT_EQ(StringToUtf8(root), StringToUtf8(renamed + u"/"));
  InputKey(VK_RETURN);
  PumpAWhile(2);
  EXPECT_EQ(StringToUtf8(List->RootFolder()->PathName()), StringToUtf8(renamed));
  EXPECT_EQ(Captions(*List), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  Click(*Tree, u"beta");
  EXPECT_EQ(Captions(*List), std::vector<std::string>{"inside"});
  EXPECT_EQ(StringToUtf8(Combo->Path()), StringToUtf8(renamed + u"/beta"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Another program renames the folder that the list shows, the controls' root: F5 shows the folder
// above it, where the renamed one is, and the combo box goes on below it without an error.
TEST_F(ShellRenameState, ARootRenamedByAnotherProgramFallsBackToTheFolderAbove) {
  ShowForm(true, kLinkedForm);
  const String above = ExtractFileDir(ExcludeTrailingPathDelimiter(Path("")));
  ASSERT_EQ(
      std::rename(StringToUtf8(ExcludeTrailingPathDelimiter(Path(""))).c_str(), StringToUtf8(above + u"/fox").c_str()),
      0);
  Click(*List, u"alpha");
  InputKey(VK_F5);
  PumpAWhile(2);
  EXPECT_EQ(StringToUtf8(List->RootFolder()->PathName()), StringToUtf8(above));
  EXPECT_EQ(StringToUtf8(List->Root()), StringToUtf8(above));
  EXPECT_EQ(Captions(*List), std::vector<std::string>{"fox"});
  EXPECT_NO_THROW(Combo->SetPath(above + u"/fox/beta"));
  EXPECT_EQ(StringToUtf8(Combo->Path()), StringToUtf8(above + u"/fox/beta"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A backslash is a letter of a name on this file system: the item renamed to a name ending in one
// is that item under that name, not the neighbour whose name it begins with, which a Delete or the
// disc would then take instead.
TEST_F(ShellRenameState, ANameWithABackslashNamesTheRenamedItem) {
  for (bool folders : {false, true}) {
    const char* where = folders ? "tree" : "list";
    ShowForm(folders);
    TWinControl& control = folders ? static_cast<TWinControl&>(*Tree) : *List;
    Rename(control, u"beta", u"alpha\\");
    ASSERT_TRUE(FileExists(Path("alpha\\")) || DirectoryExists(Path("alpha\\"))) << where;
    TShellFolder* renamed = folders ? Tree->SelectedFolder() : List->SelectedFolder();
    ASSERT_NE(renamed, nullptr) << where;
    EXPECT_EQ(StringToUtf8(renamed->PathName()), StringToUtf8(Path("alpha\\"))) << where;
    EXPECT_EQ(StringToUtf8(renamed->DisplayName()), "alpha\\") << where;
    if (!folders) {
      EXPECT_EQ(Captions(*List), (std::vector<std::string>{"alpha", "alpha\\", "gamma"}));
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << where;
    Form.reset();
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("")) + "'").c_str()), 0);
  }
}

// The tree renames its root folder, which the list and the combo box show: the folder is renamed,
// stays selected, and all three go on in it under its new path. A name taken beside it is refused
// with its cause, in the program's language, and the root stays.
TEST_F(ShellRenameState, ARootRenamedInTheTreeIsFollowedByItsPath) {
  struct TCase {
    const char* Name;
    bool Czech;
    const char* Refusal;  // "" when the root is renamed
  };
  const TCase cases[] = {
      {"fox", false, ""},
      {"fox", true, ""},
      {"taken", false, "Rename to taken failed: An item with this name already exists"},
      {"taken", true, "Přejmenování na taken se nezdařilo: Položka s tímto názvem již existuje"},
  };
  for (const TCase& c : cases) {
    const std::string where = std::string(c.Name) + (c.Czech ? ", Czech" : ", English");
    SetResStringLoader(c.Czech ? &shell_rename_fixture::CzechLoader : nullptr);
    ShowForm(true, kLinkedForm);
    const String above = ExtractFileDir(ExcludeTrailingPathDelimiter(Path("")));
    ASSERT_TRUE(CreateDir(above + u"/taken")) << where;
    Rename(*Tree, u"fix", Utf8ToString(c.Name));
    const bool renames = *c.Refusal == 0;
    const String root = renames ? above + u"/" + Utf8ToString(c.Name) : ExcludeTrailingPathDelimiter(Path(""));
    EXPECT_EQ(BoxTexts(), renames ? std::vector<std::string>{} : std::vector<std::string>{c.Refusal}) << where;
    ASSERT_TRUE(DirectoryExists(root + u"/beta")) << where;
    for (const String& shown : {List->Root(), Tree->Root(), Combo->Root()})
      EXPECT_EQ(StringToUtf8(shown), StringToUtf8(root + u"/")) << where;
    EXPECT_EQ(StringToUtf8(List->RootFolder()->PathName()), StringToUtf8(root)) << where;
    EXPECT_EQ(StringToUtf8(Tree->Items()->GetFirstNode()->Text()), renames ? c.Name : "fix") << where;
    EXPECT_EQ(Tree->Selected(), Tree->Items()->GetFirstNode()) << where;
    Click(*Tree, u"beta");
    EXPECT_EQ(Captions(*List), std::vector<std::string>{"inside"}) << where;
    EXPECT_EQ(StringToUtf8(Combo->Path()), StringToUtf8(root + u"/beta")) << where;
    Form.reset();
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(above) + "/fox' '" + StringToUtf8(above) + "/taken'").c_str()), 0);
  }
}

// A root named as a special folder, here the desktop (the home folder), is the system's: renaming
// it in place is refused with that cause in the program's language, and the folder keeps its name.
TEST_F(ShellRenameState, ASpecialRootIsNotRenamedAndSaysWhy) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (bool czech : {false, true}) {
    SetResStringLoader(czech ? &shell_rename_fixture::CzechLoader : nullptr);
    ShowForm(true, kLinkedForm);
    setenv("HOME", StringToUtf8(ExcludeTrailingPathDelimiter(Path(""))).c_str(), 1);
    Tree->SetRoot(u"rfDesktop");
    const String shown = Tree->Items()->GetFirstNode()->Text();
    Rename(*Tree, shown, u"fox");
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{czech ? "Přejmenování na fox se nezdařilo: Tuto složku nelze přejmenovat"
                                             : "Rename to fox failed: This folder cannot be renamed"});
    EXPECT_TRUE(DirectoryExists(Path("beta")));
    EXPECT_EQ(Tree->Items()->GetFirstNode()->Text(), shown);
    EXPECT_EQ(StringToUtf8(Tree->Root()), "rfDesktop");
  }
}

// Another program removes the shown folder and makes it again, as a program that writes a folder
// anew does: the list shows the new folder, and what changes in it next shows as before, after F5
// too.
TEST_F(ShellRenameState, AFolderMadeAgainByAnotherProgramIsFollowedAgain) {
  ShowForm(false);
  List->SetAutoRefresh(true);
  PumpAWhile();
  ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("")) + "'").c_str()), 0);
  ASSERT_TRUE(CreateDir(Path("")));
  std::ofstream(StringToUtf8(Path("one"))) << "x";
  PumpAWhile();
  List->SetFocus();
  InputKey(VK_F5);
  PumpAWhile(3);
  ASSERT_EQ(Captions(*List), std::vector<std::string>{"one"});
  std::ofstream(StringToUtf8(Path("two"))) << "x";
  PumpAWhile(20);
  EXPECT_EQ(Captions(*List), (std::vector<std::string>{"one", "two"})) << "the change was not seen";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The list hides a folder by its new name: the linked tree and combo box, which show no hidden
// folders, let it go too, as they would on listing the folder again.
TEST_F(ShellRenameState, AFolderHiddenInTheListLeavesTheLinkedTreeAndComboBox) {
  ShowForm(true, kLinkedForm);
  Rename(*List, u"beta", u".beta");
  ASSERT_TRUE(DirectoryExists(Path(".beta")));
  EXPECT_EQ(Captions(*List), (std::vector<std::string>{"alpha", "gamma"}));
  EXPECT_EQ(Node(u".beta"), nullptr) << "the tree shows the hidden folder";
  EXPECT_EQ(Node(u"beta"), nullptr);
  EXPECT_EQ(ComboCaptions(*Combo), (std::vector<String>{u"fix", u"alpha", u"gamma"}));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// A file whose name is not UTF-8, as another system may have written it: F2 and Enter without a
// change rename nothing, and a letter typed at the end keeps the name's other bytes.
TEST_F(ShellRenameState, ANameThatIsNotUtf8KeepsItsBytes) {
  ShowForm(false);
  const std::string folder = StringToFileName(Path(""));
  const std::string odd = "odd\xff\xfe";
  std::ofstream(folder + odd) << "x";
  List->SetFocus();
  InputKey(VK_F5);
  PumpAWhile(2);
  const String shown = FileNameToString(odd);
  Click(*List, shown);
  InputKey(VK_F1 + 1);  // F2
  Pump();
  InputKey(VK_RETURN);
  PumpAWhile(4);
  EXPECT_TRUE(FileExists(FileNameToString(folder + odd))) << "an unchanged name renamed the file";
  InputKey(VK_F1 + 1);  // F2
  Pump();
  InputKey(VK_END);
  InputText(u"x");
  InputKey(VK_RETURN);
  PumpAWhile(4);
  EXPECT_TRUE(FileExists(FileNameToString(folder + odd + "x")));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// F5 pressed during an edit that then ends another way: the refresh still comes once the edit is
// over, and the name is the one the ending gives.
TEST_F(ShellRenameState, F5DuringAnEditRefreshesHoweverTheEditEnds) {
  struct TCase {
    const char* Name;
    bool SecondF5;
    bool Escape;
    bool ClickElsewhere;
  };
  for (const TCase& test : {TCase{"Escape", false, true, false}, TCase{"F5 twice, Enter", true, false, false},
                            TCase{"a click on another row", false, false, true}}) {
    ShowForm(false);
    Click(*List, u"beta");
    InputKey(VK_F1 + 1);  // F2
    Pump();
    InputKey(VK_BACK);
    InputText(u"zeta");
    std::ofstream(StringToUtf8(Path("aaa"))) << "x";
    InputKey(VK_F5);
    PumpAWhile(2);
    if (test.SecondF5) InputKey(VK_F5);
    PumpAWhile(2);
    if (test.Escape) InputKey(VK_ESCAPE);
    else if (test.ClickElsewhere) InputClick(*List, ItemPoint(*List, u"gamma"));
    else InputKey(VK_RETURN);
    PumpAWhile(10);
    const std::string name = test.Escape ? "beta" : "zeta";
    EXPECT_TRUE(FileExists(Path(name))) << test.Name;
    std::vector<std::string> expected{"aaa", "alpha", "gamma"};
    expected.insert(test.Escape ? expected.begin() + 2 : expected.end(), name);
    EXPECT_EQ(Captions(*List), expected) << test.Name;
    EXPECT_FALSE(List->IsEditing()) << test.Name;
    EXPECT_EQ(Opened, std::vector<std::string>{}) << test.Name;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << test.Name;
    Form.reset();
    Opened.clear();
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("")) + "'").c_str()), 0);
  }
}

// Another program takes the root folder away other ways than a rename: F5 shows the folder above,
// which holds what is left at the root's path, and the tree, clicked next, goes there too.
TEST_F(ShellRenameState, ARootTakenAwayByAnotherProgramFallsBackToTheFolderAbove) {
  struct TCase {
    const char* Name;
    const char* Command;            // run in the folder above the root, which is named fix
    std::vector<std::string> Left;  // what the folder above lists, when it is sure to list it
  };
  const TCase cases[] = {
      {"removed", "rm -rf fix", {}},
      {"made a file", "rm -rf fix && echo x > fix", {"fix"}},
      {"made a link to a file", "rm -rf fix && echo x > target && ln -s target fix", {"fix", "target"}},
      {"made a link to a folder not there", "rm -rf fix && ln -s nowhere fix", {}},
  };
  for (const TCase& test : cases) {
    ShowForm(true, kLinkedForm);
    const String above = ExtractFileDir(ExcludeTrailingPathDelimiter(Path("")));
    ASSERT_EQ(std::system(("cd '" + StringToUtf8(above) + "' && " + test.Command).c_str()), 0) << test.Name;
    Click(*List, u"alpha");
    InputKey(VK_F5);
    PumpAWhile(2);
    EXPECT_EQ(StringToUtf8(List->RootFolder()->PathName()), StringToUtf8(above)) << test.Name;
    if (!test.Left.empty()) {
      EXPECT_EQ(Captions(*List), test.Left) << test.Name;
    }
    Click(*Tree, u"gamma");
    EXPECT_EQ(StringToUtf8(List->RootFolder()->PathName()), StringToUtf8(above)) << test.Name;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << test.Name;
    Form.reset();
    Boxes.clear();
    ASSERT_EQ(std::system(("cd '" + StringToUtf8(above) + "' && rm -rf fix target").c_str()), 0);
  }
}

}  // namespace
}  // namespace shell_rename_state
