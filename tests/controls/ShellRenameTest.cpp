// Renaming in place in the shell list and tree, the three ways a person starts it, in both
// languages: a new name renames, an emptied or unchanged one does nothing and says nothing,
// a taken one is refused with its cause. Run under ASan: nothing freed is written to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "controls/ShellControls.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ShellRenameFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

using shell_rename_fixture::CzechLoader;

enum TWay { wyClickPauseClick, wyContextMenu, wyF2 };
const char* const kWayNames[] = {"click, pause, click", "context menu", "F2"};

struct TCase {
  const char* Typed;  // nullptr: the name emptied
  bool Renames;
  const char* Refusal;  // the box's text in English, else "" for no box
  const char* CzechRefusal;
};

const TCase kCases[] = {
    {"delta", true, "", ""},
    {nullptr, false, "", ""},
    {"beta", false, "", ""},
    {"gamma", false, "Rename to gamma failed: An item with this name already exists",
     "Přejmenování na gamma se nezdařilo: Položka s tímto názvem již existuje"},
};

class ShellRename : public shell_rename_fixture::ShellRenameFixture {
 protected:
  // Types the new name (or empties it) into the open editor and ends with Enter.
  static void TypeName(const char* typed) {
    if (!typed) InputKey(VK_BACK);
    for (const char* c = typed; c && *c; ++c) InputKey(static_cast<WORD>(*c - 'a' + 'A'));
    InputKey(VK_RETURN);
    for (int i = 0; i < 4; ++i) Pump();
  }

  // Waits past the double-click time, so that a second click is not a double click.
  static void PauseAfterClick() {
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      Pump();
    }
  }

  // Starts editing beta's name the way a person does.
  void StartEdit(TWinControl& control, TWay way) {
    const TPoint beta = ItemPoint(control, u"beta");
    InputClick(control, beta);
    if (way == wyClickPauseClick) {
      PauseAfterClick();
      InputClick(control, beta);
      PauseAfterClick();
    } else if (way == wyF2) {
      InputKey(VK_F1 + 1);  // F2
    } else {
      WhileModal([] { return ActiveMenuWindow() != nullptr; },
                 [] { PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, u'M', 0); });
      InputClick(control, beta, mbRight);
    }
    Pump();
  }

  void RenameEachWay(bool folders) {
    for (bool czech : {false, true}) {
      SetResStringLoader(czech ? &CzechLoader : nullptr);
      for (TWay way : {wyClickPauseClick, wyContextMenu, wyF2}) {
        for (const TCase& c : kCases) {
          const std::string where =
              std::string(kWayNames[way]) + ", " + (c.Typed ? c.Typed : "emptied") + (czech ? ", Czech" : ", English");
          ShowForm(folders);
          StartEdit(folders ? static_cast<TWinControl&>(*Tree) : *List, way);
          TypeName(c.Typed);
          Check(c, where, czech);
        }
      }
    }
  }

  void Check(const TCase& c, const std::string& where, bool czech) {
    const auto exists = [this](const char* name) { return FileExists(Path(name)) || DirectoryExists(Path(name)); };
    EXPECT_EQ(exists("beta"), !c.Renames) << where;
    if (c.Renames) {
      EXPECT_TRUE(exists(c.Typed)) << where;
    }
    EXPECT_TRUE(exists("gamma")) << where;
    const std::string refusal = czech ? c.CzechRefusal : c.Refusal;
    EXPECT_EQ(BoxTexts(), refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{refusal}) << where;
  }
};

TEST_F(ShellRename, TheListRenamesInPlaceEachWayInBothLanguages) { RenameEachWay(false); }

TEST_F(ShellRename, TheTreeRenamesInPlaceEachWayInBothLanguages) { RenameEachWay(true); }

}  // namespace

namespace {

// A name the file system refuses for its length is refused with its cause, as the others are.
TEST_F(ShellRename, AVeryLongNameIsRefusedWithItsCause) {
  for (bool czech : {false, true}) {
    for (bool folders : {false, true}) {
      SetResStringLoader(czech ? &CzechLoader : nullptr);
      ShowForm(folders);
      StartEdit(folders ? static_cast<TWinControl&>(*Tree) : *List, wyF2);
      InputText(String(300, u'x'));
      InputKey(VK_RETURN);
      for (int i = 0; i < 4; ++i) Pump();
      const std::string where = std::string(folders ? "tree" : "list") + (czech ? ", Czech" : ", English");
      EXPECT_TRUE(FileExists(Path("beta")) || DirectoryExists(Path("beta"))) << where;
      ASSERT_EQ(Boxes.size(), 1u) << where;
      // The box names the cause after the failed name.
      EXPECT_NE(StringToUtf8(Boxes[0]).find(": "), std::string::npos) << where << ": " << StringToUtf8(Boxes[0]);
    }
  }
}

// The listing refreshes (another program adds a file) while the name is being edited: the person's
// new name is still given to the file, and the keys typed never reach the list's type-ahead.
TEST_F(ShellRename, ARenameWhileTheListingRefreshesIsNotLost) {
  for (const char* appearing : {"aaa", "zzz"}) {
    ShowForm(false);
    List->SetAutoRefresh(true);
    std::ofstream(StringToUtf8(Path("delta.txt"))) << "x";  // a file the type-ahead would find
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      Pump();
    }
    StartEdit(*List, wyF2);
    std::ofstream(StringToUtf8(Path(appearing))) << "x";
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      Pump();
    }
    TypeName("delta");
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      Pump();
    }
    EXPECT_TRUE(FileExists(Path("delta"))) << appearing << ": the rename is lost";
    EXPECT_FALSE(FileExists(Path("beta"))) << appearing;
    EXPECT_TRUE(Boxes.empty()) << appearing;
  }
}

}  // namespace

namespace {

// The item is removed by another program while its name is edited: the rename is refused with a
// cause ("The item no longer exists"), not silently.
TEST_F(ShellRename, AnItemGoneWhileItsNameIsEditedIsToldOf) {
  for (bool folders : {false, true}) {
    ShowForm(folders);
    StartEdit(folders ? static_cast<TWinControl&>(*Tree) : *List, wyF2);
    ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("beta")) + "'").c_str()), 0);
    TypeName("delta");
    EXPECT_FALSE(FileExists(Path("delta")) || DirectoryExists(Path("delta")));
    ASSERT_EQ(Boxes.size(), 1u) << (folders ? "tree" : "list");
    EXPECT_EQ(StringToUtf8(Boxes[0]), "Rename to delta failed: The item no longer exists")
        << (folders ? "tree" : "list");
  }
}

}  // namespace

namespace {

// Waits while the change notifier's thread reports and the view answers it.
void PumpAWhile() {
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Pump();
  }
}

// Views that follow their folder: a folder appearing while beta's name is edited leaves the
// editor on beta, and beta removed meanwhile is told when the new name is given.
TEST_F(ShellRename, AFollowingViewKeepsTheEditThroughAChangeAndTellsOfAnItemGone) {
  for (bool folders : {false, true}) {
    for (bool removed : {false, true}) {
      const std::string where = std::string(folders ? "tree" : "list") + (removed ? ", beta removed" : ", aaa added");
      ShowForm(folders);
      if (folders) Tree->SetAutoRefresh(true);
      else List->SetAutoRefresh(true);
      StartEdit(folders ? static_cast<TWinControl&>(*Tree) : *List, wyF2);
      if (removed) ASSERT_EQ(std::system(("rm -rf '" + StringToUtf8(Path("beta")) + "'").c_str()), 0) << where;
      else ASSERT_TRUE(CreateDir(Path("aaa"))) << where;
      PumpAWhile();
      TypeName("delta");
      PumpAWhile();
      EXPECT_EQ(DirectoryExists(Path("delta")) || FileExists(Path("delta")), !removed) << where;
      std::vector<std::string> boxes;
      for (const String& box : Boxes) boxes.push_back(StringToUtf8(box));
      EXPECT_EQ(boxes, removed ? std::vector<std::string>{"Rename to delta failed: The item no longer exists"}
                               : std::vector<std::string>{})
          << where;
    }
  }
}

}  // namespace

namespace {

// What the shell controls tell of a path that names nothing is in the program's language.
TEST_F(ShellRename, ThePathErrorsSpeakTheProgramsLanguage) {
  ShowForm(false, shell_rename_fixture::kLinkedForm);
  const String missing = Path("missing");
  struct TCase {
    const char* Name;
    std::function<void()> Fail;
    std::string English, Czech;  // the text's start
  };
  const TCase cases[] = {
      {"the tree's path", [&] { Tree->SetPath(missing); }, "Error setting path: \"", "Chyba při nastavení cesty: \""},
      {"the combo box's path", [&] { Combo->SetPath(missing); }, "Error setting path: \"",
       "Chyba při nastavení cesty: \""},
  };
  for (bool czech : {false, true}) {
    SetResStringLoader(czech ? &shell_rename_fixture::CzechLoader : nullptr);
    for (const TCase& c : cases) {
      const std::string where = std::string(c.Name) + (czech ? ", Czech" : ", English");
      std::string told;
      try {
        c.Fail();
      } catch (const Exception& e) {
        told = StringToUtf8(e.Message());
      }
      const std::string& expected = czech ? c.Czech : c.English;
      EXPECT_EQ(told.substr(0, expected.size()), expected) << where << ": " << told;
    }
    ShowForm(false, shell_rename_fixture::kLinkedForm);
  }
}

}  // namespace
