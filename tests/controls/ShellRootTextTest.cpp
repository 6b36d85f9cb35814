// Shell controls whose Root a window's text gives empty, as a text written by hand or by another
// program may.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "controls/ShellControls.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/support/FormText.h"

namespace shell_root_text {

struct TEmptyRootCase {
  const char16_t* Class;
  const char16_t* Root;  // as the text spells it
  // What the reader says: the component, the name and the cause; none when the class reads an
  // empty root.
  const char* Refusal;
};

// A folder view has no folder to show without a root, or with one the desktop does not know: the window is refused, naming the control
// and its Root as it names any value it cannot take. The notifier watches nothing and keeps it.
TEST(ShellRootText, ARootNamingNoFolderIsRefusedNamingTheControlAndAnEmptyOneKeptByTheNotifier) {
  RegisterShellControlsClasses();
  const TEmptyRootCase cases[] = {
      {u"TShellTreeView", u"''", "Error reading Part.Root: Error setting path: \"\""},
      {u"TShellListView", u"''", "Error reading Part.Root: Error setting path: \"\""},
      {u"TShellComboBox", u"''", "Error reading Part.Root: Error setting path: \"\""},
      {u"TShellChangeNotifier", u"''", nullptr},
      {u"TShellTreeView", u"'rfNoSuchFolder'", "Error reading Part.Root: Error setting path: \"rfNoSuchFolder\""},
      {u"TShellComboBox", u"'rfNoSuchFolder'", "Error reading Part.Root: Error setting path: \"rfNoSuchFolder\""},
  };
  for (const TEmptyRootCase& c : cases) {
    SCOPED_TRACE(StringToUtf8(std::u16string(c.Class) + u" " + c.Root));
    const std::u16string text =
        u"object W: TForm\n  object Part: " + std::u16string(c.Class) + u"\n    Root = " + c.Root + u"\n  end\nend\n";
    TForm form(nullptr);
    std::string refusal;
    try {
      test_support::ReadFormText(form, text);
    } catch (const Exception& error) {
      refusal = StringToUtf8(error.Message());
    }
    EXPECT_EQ(refusal, c.Refusal ? c.Refusal : "");
    if (c.Refusal) continue;
    const std::u16string written = test_support::WrittenFormText(form);
    EXPECT_NE(written.find(u"    Root = ''\n"), std::u16string::npos) << StringToUtf8(written);
    TForm again(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(again, written));
    EXPECT_EQ(StringToUtf8(test_support::WrittenFormText(again)), StringToUtf8(written));
  }
}

// A root naming a file that is there, not a folder: the desktop knows the name, so the control
// takes it as the desktop does (its folder is the desktop's, shown under the file's name), and a
// write gives the root back as the text gave it.
TEST(ShellRootText, ARootNamingAFileIsTakenAndWrittenBackAsGiven) {
  RegisterShellControlsClasses();
  const std::string file = ::testing::TempDir() + "shell-root-file.txt";
  FILE* made = std::fopen(file.c_str(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  for (const char16_t* shellClass : {u"TShellTreeView", u"TShellListView", u"TShellComboBox"}) {
    SCOPED_TRACE(StringToUtf8(shellClass));
    const std::u16string rootLine = u"    Root = '" + Utf8ToString(file) + u"'\n";
    const std::u16string text =
        u"object W: TForm\n  object Part: " + std::u16string(shellClass) + u"\n" + rootLine + u"  end\nend\n";
    TForm form(nullptr);
    ASSERT_NO_THROW(test_support::ReadFormText(form, text));
    const std::u16string written = test_support::WrittenFormText(form);
    EXPECT_NE(written.find(rootLine), std::u16string::npos) << StringToUtf8(written);
  }
  std::remove(file.c_str());
}

}  // namespace shell_root_text
