#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "localisation/lxDialog.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/BrowseForFolder.h"
#include "platform/shell/ShellFolders.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "tests/localisation/DialogSteps.h"
#include "tests/support/PinnedDesktop.h"

namespace {

// The dialog captions of the file and folder dialogs in Czech.
void AddCzechDialogCaptions(TlxCustomLang& lang) {
  const std::pair<const char16_t*, const char16_t*> czech[] = {{u"Look in:", u"Hl&edat v:"},
                                                               {u"Files of type:", u"Soubory &typu:"},
                                                               {u"Open", u"&Otevřít"},
                                                               {u"Save in:", u"&Uložit do:"},
                                                               {u"Save as type:", u"Uložit jako &typ:"},
                                                               {u"Save", u"&Uložit"},
                                                               {u"File name:", u"&Název souboru:"},
                                                               {u"Cancel", u"Storno"},
                                                               {u"Up", u"Na&horu"},
                                                               {u"New Folder", u"&Nová složka"},
                                                               {u"Folder:", u"Složka:"},
                                                               {u"OK", u"OK"}};
  for (const auto& [id, text] : czech) lang.ReplaceStringValue(lang.DlgsCaptions(), text, id, 2);
}

class LxFileDialog : public testing::Test {
 protected:
  void SetUp() override { Main.Form->Show(); }
  // The main form takes the activation back from the closed dialog before the next test.
  void TearDown() override { Application->ProcessMessages(); }
  // The dialogs' untranslated words are an English desktop's.
  const kes_test::TPinnedDesktop English;
  TMainWindow Main;
  String FileName = u"/tmp/projekt.kes";
};

template <class TDialog>
TDialog* MakeDialog(TMainWindow& main, bool linked) {
  auto* dialog = new TDialog(main.Form.get());
  if (linked) {
    dialog->SetlxLang(main.Lang);
    AddCzechDialogCaptions(*main.Lang);
  }
  return dialog;
}

struct TShownLabels {
  String LookIn, Types, Name, Ok, Cancel, Up;
  void Read(TCustomForm& form) {
    LookIn = GetDlgItemText(form.Handle(), stc4);
    Types = GetDlgItemText(form.Handle(), stc2);
    Name = GetDlgItemText(form.Handle(), stc3);
    Ok = GetDlgItemText(form.Handle(), IDOK);
    Cancel = GetDlgItemText(form.Handle(), IDCANCEL);
    Up = ButtonOf(form, u"Up")->Caption();
  }
};

// The labels given by ID read so from the dialog's showing on; the desktop's own words (the Up
// button's) once the dialog is up over the form that opened it.
TEST_F(LxFileDialog, LabelsAreTranslatedAsTheDialogShowsAndCancelChangesNothing) {
  struct Case {
    bool Save;
    bool Linked;
    TShownLabels Expected;
  };
  const Case cases[] = {
      {false, true, {u"Hl&edat v:", u"Soubory &typu:", u"&Název souboru:", u"&Otevřít", u"Storno", u"Na&horu"}},
      {true, true, {u"&Uložit do:", u"Uložit jako &typ:", u"&Název souboru:", u"&Uložit", u"Storno", u"Na&horu"}},
      {false, false, {u"Look &in:", u"Files of &type:", u"File &name:", u"&Open", u"Cancel", u"U&p"}},
  };
  for (const Case& c : cases) {
    TOpenDialog* dialog = c.Save ? static_cast<TOpenDialog*>(MakeDialog<TlxSaveDialog>(Main, c.Linked))
                                 : MakeDialog<TlxOpenDialog>(Main, c.Linked);
    dialog->SetFileName(FileName);
    TShownLabels shown;
    const auto upShown = [&c](TCustomForm& form) { return ButtonOf(form, u"Up")->Caption() == c.Expected.Up; };
    OnceShown(upShown, [&](TCustomForm& form) {
      shown.Read(form);
      Press(form, u"Cancel");
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(shown.LookIn, c.Expected.LookIn);
    EXPECT_EQ(shown.Types, c.Expected.Types);
    EXPECT_EQ(shown.Name, c.Expected.Name);
    EXPECT_EQ(shown.Ok, c.Expected.Ok);
    EXPECT_EQ(shown.Cancel, c.Expected.Cancel);
    EXPECT_EQ(shown.Up, c.Expected.Up);
    EXPECT_EQ(dialog->FileName(), FileName);
  }
}

// Newer systems give no show notification: once the dialog is active, a timer relabels every
// control whose text has a translation, once per Execute.
TEST_F(LxFileDialog, ActiveDialogIsRelabelledByItsTextsOnce) {
  auto* dialog = MakeDialog<TlxOpenDialog>(Main, true);
  String relabelled, afterSecondMove;
  int widthBefore = 0, widthAfter = 0;
  OnDialog([&](TCustomForm& form) {
    widthBefore = form.Width();
    // What the system sends the owner form as its dialog comes up.
    SendMessage(Main.Form->Handle(), WM_WINDOWPOSCHANGED, 0, 0);
    SendMessage(Main.Form->Handle(), WM_WINDOWPOSCHANGED, 0, 0);
    const auto relabelledShown = [](TCustomForm& shown) { return ButtonOf(shown, u"Up")->Caption() != u"U&p"; };
    OnceShown(relabelledShown, [&](TCustomForm& shownForm) {
      relabelled = ButtonOf(shownForm, u"Up")->Caption();
      widthAfter = shownForm.Width();
      ButtonOf(shownForm, u"Up")->SetCaption(u"U&p");
      SendMessage(Main.Form->Handle(), WM_WINDOWPOSCHANGED, 0, 0);
      AfterDelay(250, [&](TCustomForm& laterForm) {
        afterSecondMove = ButtonOf(laterForm, u"Up")->Caption();
        Press(laterForm, u"Cancel");
      });
    });
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(relabelled, u"Na&horu");
  EXPECT_EQ(widthAfter, widthBefore + 1) << "the dialog lays its controls out again";
  EXPECT_EQ(afterSecondMove, u"U&p");
  EXPECT_EQ(dialog->DialogTimer(), nullptr);
  // The form's own procedure is back: messages no longer start a timer.
  SendMessage(Main.Form->Handle(), WM_WINDOWPOSCHANGED, 0, 0);
  EXPECT_EQ(dialog->DialogTimer(), nullptr);
}

// Once the dialog is up, it lays out its relabelled controls again where it stands.
TEST_F(LxFileDialog, RelabellingLaysTheDialogOutAgainWhereItStands) {
  auto* dialog = MakeDialog<TlxOpenDialog>(Main, true);
  TRect shown, relabelled;
  OnDialog([&, dialog](TCustomForm& form) {
    shown = form.BoundsRect();
    OnceShown([dialog](TCustomForm&) { return !dialog->DialogTimer()->Enabled(); },
              [&](TCustomForm& laterForm) {
                relabelled = laterForm.BoundsRect();
                Press(laterForm, u"Cancel");
              });
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(relabelled.Left, shown.Left);
  EXPECT_EQ(relabelled.Top, shown.Top);
  EXPECT_EQ(relabelled.Width(), shown.Width() + 1);
  EXPECT_EQ(relabelled.Height(), shown.Height());
}

// The relabelling by texts leaves the person's own text alone: a name to save under that is also
// a word of the dialog is saved as given.
TEST_F(LxFileDialog, ANameThatIsAlsoALabelIsSavedAsGiven) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {{u"/tmp/Up", u"Up"}, {u"/tmp/Cancel", u"Cancel"}};
  for (const auto& [path, name] : cases) {
    auto* dialog = MakeDialog<TlxSaveDialog>(Main, true);
    dialog->SetFileName(path);
    String shownName;
    const auto relabelled = [](TCustomForm& form) { return ButtonOf(form, u"Up")->Caption() == u"Na&horu"; };
    OnceShown(relabelled, [&](TCustomForm& form) {
      shownName = dynamic_cast<TEdit*>(form.FindComponent(u"FileName"))->Text();
      Press(form, u"OK");
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(shownName, name);
    EXPECT_EQ(dialog->FileName(), path);
  }
}

// A handler may free the dialog as it shows or as it closes, while its relabelling timer and
// its hook on the form that opened it are there. Run under ASan.
TEST_F(LxFileDialog, AHandlerThatFreesTheDialogLeavesItAlone) {
  for (const bool freedAsItShows : {true, false}) {
    auto* dialog = MakeDialog<TlxOpenDialog>(Main, true);
    const TGuard<TOpenDialog> alive(dialog);
    dialog->OnShow = [&](TPersistent*) {
      if (freedAsItShows) delete alive.Get();
    };
    dialog->OnClose = [&](TPersistent*) { delete alive.Get(); };
    // Freed as it shows, its window closes by itself.
    if (!freedAsItShows) OnDialog([](TCustomForm& form) { Press(form, u"Cancel"); });
    EXPECT_FALSE(dialog->Execute()) << freedAsItShows;
    EXPECT_FALSE(alive) << freedAsItShows;
    // The form that opened it hears its messages as before.
    SendMessage(Main.Form->Handle(), WM_WINDOWPOSCHANGED, 0, 0);
  }
}

TEST_F(LxFileDialog, RemovedComponentIsLetGo) {
  auto* open = new TlxOpenDialog(Main.Form.get());
  auto* folder = new TlxBrowseForFolder(Main.Form.get());
  {
    TlxLang other(nullptr);
    open->SetlxLang(&other);
    folder->SetlxLang(&other);
    EXPECT_TRUE(other.NeedAllDlgs());
  }
  EXPECT_EQ(open->lxLang(), nullptr);
  EXPECT_EQ(folder->lxLang(), nullptr);
}

TStrings* FolderNames(TCustomForm& form) { return dynamic_cast<TListBox&>(*form.FindComponent(u"Folders")).Items(); }

class LxFolderDialog : public LxFileDialog {
 protected:
  void SetUp() override {
    LxFileDialog::SetUp();
    std::filesystem::create_directories(Root + "/disky/první");
  }
  void TearDown() override {
    LxFileDialog::TearDown();
    std::filesystem::remove_all(Root);
  }
  std::string Root = std::filesystem::temp_directory_path().string() + "/lxfolder-" + std::to_string(getpid());
};

TEST_F(LxFolderDialog, ButtonsAreTranslatedAndTheChosenFolderReturned) {
  auto* browser = new TlxBrowseForFolder(Main.Form.get());
  browser->SetlxLang(Main.Lang);
  AddCzechDialogCaptions(*Main.Lang);
  browser->Flags = TBIFlags{ReturnOnlyFSDirs, EditBox, NewDialogStyle};
  browser->RootFolder = csDrives;
  browser->DialogCaption = u"Vyberte složku";
  const String chosen = Utf8ToString(Root + "/disky/první");
  browser->SetSelectedDir(chosen);
  String caption, ok, cancel, newFolder, folderLabel, changedTo;
  bool shown = false;
  browser->OnShow = [&](TPersistent*) { shown = true; };
  browser->OnSelectionChanged = [&](TComponent*, const String& path, LPCITEMIDLIST) { changedTo = path; };
  OnDialog([&](TCustomForm& form) {
    caption = form.Caption();
    ok = GetDlgItemText(form.Handle(), IDOK);
    cancel = GetDlgItemText(form.Handle(), IDCANCEL);
    newFolder = GetDlgItemText(form.Handle(), IDC_BROWSE_NEWFOLDER);
    folderLabel = GetDlgItemText(form.Handle(), IDC_BROWSE_EDITLABEL);
    Press(form, u"OK");
  });
  EXPECT_TRUE(browser->Execute());
  EXPECT_TRUE(shown);
  EXPECT_EQ(caption, u"Vyberte složku");
  EXPECT_EQ(ok, u"OK");
  EXPECT_EQ(cancel, u"Storno");
  EXPECT_EQ(newFolder, u"&Nová složka");
  EXPECT_EQ(folderLabel, u"Složka:");
  EXPECT_EQ(changedTo, chosen);
  EXPECT_EQ(browser->SelectedDir(), chosen);
  String path;
  ASSERT_TRUE(browser->SelectedPIDL());
  EXPECT_TRUE(SHGetPathFromIDList(browser->SelectedPIDL(), path));
  EXPECT_EQ(path, chosen);
}

TEST_F(LxFolderDialog, CancelKeepsTheFolderAndDrivesOpenAtTheRoot) {
  auto* browser = new TlxBrowseForFolder(Main.Form.get());
  browser->RootFolder = csDrives;
  bool listsRootFolders = false;
  OnDialog([&](TCustomForm& form) {
    listsRootFolders = FolderNames(form)->IndexOf(u"usr") >= 0;
    Press(form, u"Cancel");
  });
  EXPECT_FALSE(browser->Execute());
  EXPECT_TRUE(listsRootFolders);

  const String before = Utf8ToString(Root + "/disky");
  browser->SetSelectedDir(before);
  bool listsPreselected = false;
  OnDialog([&](TCustomForm& form) {
    listsPreselected = FolderNames(form)->IndexOf(u"první") >= 0;
    Press(form, u"Cancel");
  });
  EXPECT_FALSE(browser->Execute());
  EXPECT_TRUE(listsPreselected);
  EXPECT_EQ(browser->SelectedDir(), before);
  EXPECT_EQ(browser->SelectedPIDL(), nullptr);
}

// Freed by its own handler while the folder dialog comes up, the browser closes that dialog
// and is not touched again.
TEST_F(LxFolderDialog, AHandlerThatFreesTheBrowserClosesItsDialog) {
  for (const bool freedAsItShows : {true, false}) {
    auto* browser = new TlxBrowseForFolder(Main.Form.get());
    browser->SetSelectedDir(Utf8ToString(Root + "/disky"));
    const TGuard<TlxBrowseForFolder> alive(browser);
    const auto free = [&] { delete alive.Get(); };
    if (freedAsItShows) browser->OnShow = [&](TPersistent*) { free(); };
    else browser->OnSelectionChanged = [&](TComponent*, const String&, LPCITEMIDLIST) { free(); };
    EXPECT_FALSE(browser->Execute()) << freedAsItShows;
    EXPECT_FALSE(alive) << freedAsItShows;
  }
}

}  // namespace
