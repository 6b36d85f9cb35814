// A name edited in place on the PC side and left by a click elsewhere, not by Enter: the typed
// name goes to the file or folder the editor was opened for, in both languages, even when the
// click shows another folder holding files of the same names or goes to another window. The
// editor's keys are its own.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "ProgramFixture.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Forms.h"

namespace e2e {
namespace {

enum TLeftBy { lbOtherFolder, lbOtherRow, lbDiscTree, lbOtherWindow };

struct TLeaveCase {
  const char* Name;
  bool InTree;  // the folder tree's editor, else the file list's
  TLeftBy LeftBy;
  const char* Edited;  // under src, as it was
  const char* Typed;
};

const TLeaveCase kCases[] = {
    {"list, another folder", false, lbOtherFolder, "dirA/a.txt", "renamed.txt"},
    {"list, another row", false, lbOtherRow, "dirA/a.txt", "renamed.txt"},
    {"list, the disc tree", false, lbDiscTree, "dirA/a.txt", "renamed.txt"},
    {"list, another window", false, lbOtherWindow, "dirA/a.txt", "renamed.txt"},
    {"tree, another folder", true, lbOtherFolder, "dirA", "renamed"},
    {"tree, a row of the list", true, lbOtherRow, "dirA", "renamed"},
    {"tree, the disc tree", true, lbDiscTree, "dirA", "renamed"},
    {"tree, another window", true, lbOtherWindow, "dirA", "renamed"},
};

class RenameLeft : public ProgramTest {
 protected:
  // dirA and dirB hold files of the same names; the PC side shows dirA.
  void ShowDirA(const std::string& lang) {
    for (const char* folder : {"dirA/", "dirB/"})
      for (const char* file : {"a.txt", "b.txt", "c.txt"}) WriteSource(std::string(folder) + file);
    WriteRegistryString(u"path", U16(Root / "src" / "dirA"));
    StartDataDisc(lang);
    Main->Show();
    Pump(20);
  }

  // On the folder's icon, the part of its row a person sees: at the depth of the test's folders
  // the tree's width leaves no room for the name.
  TPoint IconPoint(const std::string& text) const {
    TShellTreeView& tree = *Main->lbDir;
    const TPoint row = FolderPoint(text);
    return {tree.Indent() * tree.GetNodeAt(row.X, row.Y)->Level() + 8, row.Y};
  }

  void Click(TControl& control, TPoint point) {
    InputClick(control, point);
    Pump();
  }

  void TypeInEditor(const TLeaveCase& c) {
    if (c.InTree) Click(*Main->lbDir, FolderPoint("dirA"));
    else Click(*Main->lbFiles, RowPoint(*Main->lbFiles, "a.txt"));
    InputKey(VK_F2);
    Pump();
    InputText(Utf8ToString(c.Typed));
    Pump();
  }

  void LeaveEditor(const TLeaveCase& c) {
    switch (c.LeftBy) {
      case lbOtherFolder: return Click(*Main->lbDir, FolderPoint("dirB"));
      case lbOtherRow: return Click(*Main->lbFiles, RowPoint(*Main->lbFiles, "c.txt"));
      case lbDiscTree: return Click(*Main->FileList, TPoint(60, Main->FileList->Height() - 30));
      case lbOtherWindow: return ClickAnotherWindow();
    }
  }

  // Another program's window, say, taken to the front by a click on it.
  void ClickAnotherWindow() {
    Other = std::make_unique<TForm>(nullptr);
    Other->SetBounds(Main->Left() + Main->Width() + 10, Main->Top(), 200, 150);
    Other->Show();
    Pump();
    Click(*Other, TPoint(50, 50));
  }

  std::unique_ptr<TForm> Other;
};

TEST_F(RenameLeft, AClickElsewhereRenamesWhatTheEditorWasOpenedFor) {
  for (const char* lang : {"en", "cz"}) {
    for (const TLeaveCase& c : kCases) {
      const std::string where = std::string(c.Name) + ", " + lang;
      ShowDirA(lang);
      TypeInEditor(c);
      LeaveEditor(c);
      Pump(10);
      const fs::path src = Root / "src", edited = src / c.Edited;
      EXPECT_FALSE(fs::exists(edited)) << where;
      EXPECT_TRUE(fs::exists(edited.parent_path() / c.Typed)) << where;
      for (const char* file : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(fs::exists(src / "dirB" / file)) << where;
      EXPECT_FALSE(fs::exists(src / "dirB" / c.Typed)) << where;
      EXPECT_EQ(Boxes, std::vector<std::string>{}) << where;
      Other.reset();
      TearDown();
      SetUp();
    }
  }
}

// Click, pause, click opens the editor with the name selected as F2 does, in the list and the
// folder tree, and Ctrl+A in it selects the text, not every row: what is typed is the whole new name.
TEST_F(RenameLeft, TheEditorTakesTheNameWhole) {
  const auto pause = [this] {
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      Pump(1);
    }
  };
  // Each click aims where the row is then: selecting a row partly shown scrolls it into view.
  const auto clickPauseClick = [&](TControl& control, std::function<TPoint()> point) {
    Click(control, point());
    pause();
    Click(control, point());
    pause();
  };
  struct TWay {
    const char* Name;
    std::function<void()> Open;
    const char* Edited;  // under src
  };
  const TWay ways[] = {
      {"list, click, pause, click",
       [&] { clickPauseClick(*Main->lbFiles, [&] { return RowPoint(*Main->lbFiles, "a.txt"); }); }, "dirA/a.txt"},
      {"tree, click, pause, click", [&] { clickPauseClick(*Main->lbDir, [&] { return IconPoint("dirB"); }); }, "dirB"},
      {"list, F2, End, Ctrl+A",
       [&] {
         Click(*Main->lbFiles, RowPoint(*Main->lbFiles, "a.txt"));
         InputKey(VK_F2);
         InputKey(VK_END);
         InputKey('A', TShiftState{ssCtrl});
       },
       "dirA/a.txt"},
  };
  for (const TWay& way : ways) {
    ShowDirA("en");
    pause();
    way.Open();
    InputText(u"x.txt");
    InputKey(VK_RETURN);
    Pump(10);
    std::string picture = std::string("renamed-") + way.Name + ".png";
    std::replace_if(
        picture.begin(), picture.end(), [](char c) { return c == ' ' || c == ','; }, '-');
    ASSERT_TRUE(Main->RenderToPng(PictureFile(Root, picture)));
    const fs::path edited = Root / "src" / way.Edited;
    EXPECT_TRUE(fs::exists(edited.parent_path() / "x.txt")) << way.Name;
    EXPECT_FALSE(fs::exists(edited)) << way.Name;
    if (edited.filename() == "a.txt") {
      EXPECT_EQ(Main->lbFiles->SelCount(), 1) << way.Name;
    }
    TearDown();
    SetUp();
  }
}

// An edit ended by the keyboard or a click on its own row: Escape keeps the old name; Tab, F2
// again and then Enter, or a click beside the editor on its row give the typed name to the item
// it was opened for.
TEST_F(RenameLeft, AnEditEndedAnotherWay) {
  struct TEnd {
    const char* Name;
    bool InTree;
    std::function<void()> Leave;
    bool Renamed;
  };
  const auto besideTheEditor = [this] {
    const TPoint row = RowPoint(*Main->lbFiles, "a.txt");
    Click(*Main->lbFiles, TPoint(row.X + 250, row.Y));
  };
  const TEnd ends[] = {
      {"list, Escape", false, [] { InputKey(VK_ESCAPE); }, false},
      {"list, Tab", false, [] { InputKey(VK_TAB); }, true},
      {"list, F2 again", false,
       [] {
         InputKey(VK_F2);
         InputKey(VK_RETURN);
       },
       true},
      {"list, its own row", false, besideTheEditor, true},
      {"tree, Escape", true, [] { InputKey(VK_ESCAPE); }, false},
      {"tree, Tab", true, [] { InputKey(VK_TAB); }, true},
      {"tree, F2 again", true,
       [] {
         InputKey(VK_F2);
         InputKey(VK_RETURN);
       },
       true},
  };
  for (const TEnd& end : ends) {
    ShowDirA("en");
    const TLeaveCase c{end.Name, end.InTree, lbOtherRow, end.InTree ? "dirA" : "dirA/a.txt",
                       end.InTree ? "renamed" : "renamed.txt"};
    TypeInEditor(c);
    end.Leave();
    Pump(10);
    const fs::path edited = Root / "src" / c.Edited;
    EXPECT_EQ(fs::exists(edited), !end.Renamed) << end.Name;
    EXPECT_EQ(fs::exists(edited.parent_path() / c.Typed), end.Renamed) << end.Name;
    EXPECT_EQ(Boxes, std::vector<std::string>{}) << end.Name;
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace e2e
