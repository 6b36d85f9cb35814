// An in-place rename left by a click elsewhere, not by Enter: the typed name goes to the item the
// editor was opened for, even when the click fills the list with another folder's files of the
// same names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "controls/ShellControls.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/controls/ShellRenameFixture.h"

namespace shell_rename_leave {
namespace {

using shell_rename_fixture::CzechLoader;
using shell_rename_fixture::kLinkedForm;

enum TEditor { edList, edTree };

struct TLeaveCase {
  const char* Name;
  TEditor Editor;
  bool ClickInTree;        // where the click that leaves the editor lands
  const char16_t* Target;  // what it lands on
  const char* Renamed;     // the item renamed, as its path was
  const char* Typed;
};

// alpha and gamma both hold a.txt, b.txt and c.txt; the list shows alpha's files as the edit starts
// in it and in the tree.
const TLeaveCase kLeaveCases[] = {
    {"list, another folder", edList, true, u"gamma", "alpha/a.txt", "renamed.txt"},
    {"list, another row", edList, false, u"c.txt", "alpha/a.txt", "renamed.txt"},
    {"tree, another folder", edTree, true, u"gamma", "alpha", "renamed"},
    {"tree, a row of the list", edTree, false, u"c.txt", "alpha", "renamed"},
};

class ShellRenameLeave : public shell_rename_fixture::ShellRenameFixture {
 protected:
  void ShowTwoFolders() {
    ShowForm(true, kLinkedForm);
    for (const char* folder : {"alpha/", "gamma/"})
      for (const char* file : {"a.txt", "b.txt", "c.txt"})
        std::ofstream(StringToUtf8(Path(folder) + Utf8ToString(file))) << "x";
  }

  void Click(TWinControl& control, const String& caption) {
    InputClick(control, ItemPoint(control, caption));
    Pump();
  }

  // Opens the editor with F2 on alpha's a.txt in the list, or on alpha in the tree, and types.
  void TypeInEditor(const TLeaveCase& c) {
    Click(*Tree, u"alpha");
    if (c.Editor == edList) Click(*List, u"a.txt");
    InputKey(VK_F1 + 1);  // F2
    Pump();
    InputText(Utf8ToString(c.Typed));
    Pump();
  }

  bool Exists(const std::string& path) const {
    const String full = Path(path);
    return FileExists(full) || DirectoryExists(full);
  }
};

TEST_F(ShellRenameLeave, AClickElsewhereRenamesTheItemTheEditorWasOpenedFor) {
  for (bool czech : {false, true}) {
    SetResStringLoader(czech ? &CzechLoader : nullptr);
    for (const TLeaveCase& c : kLeaveCases) {
      const std::string where = std::string(c.Name) + (czech ? ", Czech" : ", English");
      ShowTwoFolders();
      TypeInEditor(c);
      Click(c.ClickInTree ? static_cast<TWinControl&>(*Tree) : *List, c.Target);
      for (int i = 0; i < 4; ++i) Pump();
      const std::string renamed = c.Renamed;
      const std::string folder = renamed.substr(0, renamed.rfind('/') + 1);
      EXPECT_FALSE(Exists(renamed)) << where;
      EXPECT_TRUE(Exists(folder + c.Typed)) << where;
      for (const char* file : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(Exists(std::string("gamma/") + file)) << where;
      EXPECT_FALSE(Exists(std::string("gamma/") + c.Typed)) << where;
      EXPECT_TRUE(BoxTexts().empty()) << where;
    }
  }
}

}  // namespace
}  // namespace shell_rename_leave
