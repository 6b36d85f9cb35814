/*
 * Drives the folder dialog of SHBrowseForFolder over folders made in a temporary home. The call
 * blocks until the dialog closes, so each test first arranges its key presses with WhileModal or
 * WhileModalSteps and only then opens it. The chosen folder comes back as an item list, which the
 * test turns into a path and frees, and the callback sees the dialog's messages on the way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/shell/BrowseForFolder.h"
#include "platform/shell/ShellFolders.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/shell/ShellFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

class BrowseForFolder : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    MakeDir("discs");
    MakeDir("discs/audio");
  }
  static void Press(const String& name) {
    // The name must be that of a button on the active form, since the result of the cast is used
    // at once.
    InputClick(*dynamic_cast<TButton*>(Screen->ActiveForm()->FindComponent(name)), Point(5, 5));
  }
  // The dialog is known by its component named Folders, so the presses do not go to some other
  // active form.
  static bool Showing() { return Screen->ActiveForm() && Screen->ActiveForm()->FindComponent(u"Folders"); }
};

TEST_F(BrowseForFolder, RelabelledStartsAtASelectionAndMakesANewFolder) {
  const String start = Path("discs/audio");
  std::vector<UINT> notices;
  String okText;
  BROWSEINFO info;
  String displayName;
  info.pszDisplayName = &displayName;
  info.lpszTitle = u"Choose the folder";
  info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_STATUSTEXT;
  info.lpfn = [&](HWND window, UINT message, LPARAM, LPARAM data) {
    EXPECT_EQ(data, 77);
    notices.push_back(message);
    if (message == BFFM_INITIALIZED) {
      // TRUE says that the last argument is a path and not an item list. The new folder is then
      // made inside this selection, which is why the result ends in audio/New Folder.
      SendMessage(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(&start));
      SetDlgItemText(window, IDOK, u"Budiž");
      SetDlgItemText(window, IDC_BROWSE_NEWFOLDER, u"Nová složka");
      okText = GetDlgItemText(window, IDOK) + u"|" + GetDlgItemText(window, IDC_BROWSE_NEWFOLDER);
    }
    return 0;
  };
  info.lParam = 77;
  WhileModal(Showing, [] {
    Press(u"NewFolder");
    Press(u"OK");
  });
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  ASSERT_TRUE(chosen);
  String path;
  ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
  EXPECT_EQ(path, Path("discs/audio/New Folder"));
  EXPECT_EQ(displayName, u"New Folder");
  EXPECT_EQ(okText, u"Budiž|Nová složka");
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices.front(), BFFM_INITIALIZED);
  // Making the folder moves the selection to it, so a selection notice comes after the initial
  // one.
  EXPECT_EQ(notices.back(), BFFM_SELCHANGED);
  ILFree(chosen);
}

TEST_F(BrowseForFolder, CancelAndFailedValidation) {
  BROWSEINFO info;
  WhileModal(Showing, [] { Press(u"Cancel"); });
  EXPECT_EQ(SHBrowseForFolder(&info), nullptr);

  String typed;
  info.ulFlags = BIF_EDITBOX | BIF_VALIDATE;
  info.lpfn = [&typed](HWND, UINT message, LPARAM param, LPARAM) {
    // For a name that fails validation, returning 1 keeps the dialog open for another try, while 0
    // would let it close.
    if (message != BFFM_VALIDATEFAILEDW) return 0;
    typed = *reinterpret_cast<const String*>(param);
    return 1;
  };
  // The second name is typed once the dialog's loop has taken the first OK.
  WhileModalSteps(Showing,
                  {[] {
                     dynamic_cast<TEdit*>(Screen->ActiveForm()->FindComponent(u"Folder"))->SetText(u"no such folder");
                     Press(u"OK");
                   },
                   [] {
                     dynamic_cast<TEdit*>(Screen->ActiveForm()->FindComponent(u"Folder"))->SetText(u"discs");
                     Press(u"OK");
                   }});
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  EXPECT_EQ(typed, u"no such folder");
  String path;
  ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
  EXPECT_EQ(path, Path("discs"));
  ILFree(chosen);
}

}  // namespace
