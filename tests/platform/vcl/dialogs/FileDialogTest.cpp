#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/PinnedDesktop.h"

namespace {

class FileDialog : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/filedialog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = Utf8ToString(pattern);
    ASSERT_TRUE(CreateDir(Root + u"/Projects"));
    for (const char16_t* name : {u"/a.kpj", u"/b.kpj", u"/image.iso"}) std::ofstream(StringToUtf8(Root + name)) << "x";
  }
  void TearDown() override { ASSERT_EQ(system(("rm -rf '" + StringToUtf8(Root) + "'").c_str()), 0); }

  static TCustomForm& Form(TCommonDialog& dialog) { return *dynamic_cast<TCustomForm*>(FindControl(dialog.Handle())); }
  template <class C>
  static C& Child(TCustomForm& form, const String& name) {
    return *dynamic_cast<C*>(form.FindComponent(name));
  }
  static void Press(TCustomForm& form, const String& name) { InputClick(Child<TButton>(form, name), Point(5, 5)); }

  String Root;
  // The dialogs' own words are an English desktop's, unless a test pins another.
  const kes_test::TPinnedDesktop English;
};

TEST_F(FileDialog, RelabelledWhileShowingAndDrivenToAPath) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Root);
  dialog.SetFilter(u"Projects (*.kpj)|*.kpj|All files|*.*");
  dialog.SetOptions({ofFileMustExist});
  const String png = Root + u"/dialog.png";
  std::vector<String> listed, captions;
  dialog.OnShow = [&](TPersistent*) {
    TCustomForm& form = Form(dialog);
    SetDlgItemText(dialog.Handle(), stc3, u"Název souboru:");
    SetDlgItemText(dialog.Handle(), stc2, u"Soubory typu:");
    SetDlgItemText(dialog.Handle(), IDOK, u"&Otevřít");
    ASSERT_TRUE(form.RenderToPng(png));
    for (int i = 0; i < form.ControlCount(); ++i) captions.push_back(form.Controls(i)->Caption());
    TStrings& items = *Child<TListBox>(form, u"Items").Items();
    for (int i = 0; i < items.Count(); ++i) listed.push_back(items.Strings(i));
    Child<TEdit>(form, u"FileName").SetText(u"b.kpj");
    Press(form, u"OK");
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), Root + u"/b.kpj");
  EXPECT_EQ(dialog.Handle(), nullptr);
  EXPECT_TRUE(FileExists(png));
  // The rendered window's controls carry the new labels.
  for (const char16_t* label : {u"Název souboru:", u"Soubory typu:", u"&Otevřít"})
    EXPECT_NE(std::find(captions.begin(), captions.end(), label), captions.end()) << StringToUtf8(label);
  // Folders first, then only the files of the chosen type.
  EXPECT_EQ(listed, (std::vector<String>{u"Projects/", u"a.kpj", u"b.kpj"}));
}

TEST_F(FileDialog, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  TSaveDialog dialog(nullptr);
  dialog.SetInitialDir(Root);
  dialog.SetDefaultExt(u"kpj");
  dialog.SetOptions({ofOverwritePrompt});
  String question;
  dialog.OnShow = [&](TPersistent*) {
    TCustomForm& form = Form(dialog);
    Child<TEdit>(form, u"FileName").SetText(u"a");
    WhileModal([&form] { return Screen->ActiveForm() && Screen->ActiveForm() != &form; },
               [&question] {
                 TCustomForm& box = *Screen->ActiveForm();
                 question = dynamic_cast<TLabel*>(box.FindComponent(u"Message"))->Caption();
                 InputClick(*dynamic_cast<TButton*>(box.FindComponent(u"Yes")), Point(5, 5));
               });
    Press(form, u"OK");
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), Root + u"/a.kpj");
  EXPECT_NE(question.find(u"a.kpj already exists."), String::npos);
}

// A typed name without an extension gets the default one however the form writes it; a
// dialog with no folder of its own opens in the documents folder, or home when there is none.
TEST_F(FileDialog, SaveWithoutAFolderOfItsOwnStartsInDocumentsAndAddsTheBareExtension) {
  struct Case {
    const char16_t* defaultExt;
    const char16_t* typed;
    bool documents;
    const char16_t* saved;
  };
  const Case cases[] = {
      {u"*.kpj", u"album", true, u"album.kpj"},
      {u".iso", u"disc", true, u"disc.iso"},
      {u"kpj", u"notes.txt", false, u"notes.txt"},
      {u"*.*", u"plain", false, u"plain"},
  };
  const String home = Root + u"/home";
  const kes_test::TScopedHome scopedHome(StringToUtf8(home), "Dokumenty");
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.typed));
    const String documents = home + u"/Dokumenty";
    if (c.documents) ASSERT_TRUE(ForceDirectories(documents));
    else RemoveDir(documents);
    const String folder = c.documents ? documents : home;
    TSaveDialog dialog(nullptr);
    dialog.SetDefaultExt(c.defaultExt);
    String shown;
    dialog.OnShow = [&](TPersistent*) {
      shown = GetDlgItemText(dialog.Handle(), cmb2);
      Child<TEdit>(Form(dialog), u"FileName").SetText(c.typed);
      Press(Form(dialog), u"OK");
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(shown, folder);
    EXPECT_EQ(dialog.FileName(), folder + u"/" + c.saved);
  }
}

// The dialog's own words follow the desktop's language; what the program retitles keeps the
// program's.
TEST_F(FileDialog, ItsOwnWordsSpeakTheDesktopsLanguage) {
  struct Case {
    const char* lang;
    String up, cancel, question;
  };
  const Case cases[] = {
      {"C.UTF-8", u"U&p", u"Cancel", u"a.kpj already exists.\r\nDo you want to replace it?"},
      {"cs_CZ.UTF-8", u"Na&horu", u"Storno", u"a.kpj již existuje.\r\nChcete ho nahradit?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const kes_test::TPinnedDesktop pinned(c.lang);
    TSaveDialog dialog(nullptr);
    dialog.SetInitialDir(Root);
    dialog.SetOptions({ofOverwritePrompt});
    String up, cancel, question;
    dialog.OnShow = [&](TPersistent*) {
      TCustomForm& form = Form(dialog);
      up = Child<TButton>(form, u"Up").Caption();
      cancel = Child<TButton>(form, u"Cancel").Caption();
      Child<TEdit>(form, u"FileName").SetText(u"a.kpj");
      WhileModal([&form] { return Screen->ActiveForm() && Screen->ActiveForm() != &form; },
                 [&question] {
                   TCustomForm& box = *Screen->ActiveForm();
                   question = dynamic_cast<TLabel*>(box.FindComponent(u"Message"))->Caption();
                   InputClick(*dynamic_cast<TButton*>(box.FindComponent(u"No")), Point(5, 5));
                 });
      Press(form, u"OK");
      Press(form, u"Cancel");
    };
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(up, c.up);
    EXPECT_EQ(cancel, c.cancel);
    EXPECT_EQ(question, c.question);
  }
}

// Alt and a letter reach one control of a dialog, in either language.
TEST_F(FileDialog, EachControlHasAnAccessKeyOfItsOwn) {
  for (const char* lang : {"C.UTF-8", "cs_CZ.UTF-8"}) {
    const kes_test::TPinnedDesktop pinned(lang);
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    for (TOpenDialog* dialog : {&open, static_cast<TOpenDialog*>(&save)}) {
      std::map<String, String> owners;  // access key -> the caption that has it
      std::vector<String> shared;
      dialog->SetInitialDir(Root);
      dialog->OnShow = [&](TPersistent*) {
        TCustomForm& form = Form(*dialog);
        for (int i = 0; i < form.ComponentCount(); ++i) {
          const auto* control = dynamic_cast<TControl*>(form.Components(i));
          const char16_t key = control ? GetHotkey(control->Caption()) : 0;
          if (!key) continue;
          const auto [owner, added] = owners.emplace(AnsiUpperCase(String(1, key)), control->Caption());
          if (!added) shared.push_back(owner->second + u" / " + control->Caption());
        }
        Press(form, u"Cancel");
      };
      EXPECT_FALSE(dialog->Execute());
      EXPECT_GE(owners.size(), 5u) << lang;
      for (const String& pair : shared) ADD_FAILURE() << lang << ": " << StringToUtf8(pair);
    }
  }
}

// Double-clicking a folder in the list opens it; double-clicking a file there chooses it.
TEST_F(FileDialog, DoubleClicksOpenAFolderAndChooseAFile) {
  std::ofstream(StringToUtf8(Root + u"/Projects/c.kpj")) << "x";
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Root);
  dialog.OnShow = [&](TPersistent*) {
    TCustomForm& form = Form(dialog);
    auto& items = Child<TListBox>(form, u"Items");
    const auto doubleClick = [&items](const String& item) {
      const TRect row = items.ItemRect(items.Items()->IndexOf(item));
      InputDoubleClick(items, Point(row.Left + 5, row.Top + 3));
    };
    doubleClick(u"Projects/");
    doubleClick(u"c.kpj");
    // Left open by the double clicks, the window is cancelled: the name is then not chosen.
    if (form.ModalResult() == mrNone) Press(form, u"Cancel");
  };
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), Root + u"/Projects/c.kpj");
}

TEST_F(FileDialog, SeveralQuotedNamesAndCancel) {
  TOpenDialog dialog(nullptr);
  dialog.SetInitialDir(Root);
  dialog.SetOptions({ofAllowMultiSelect});
  dialog.OnShow = [&](TPersistent*) {
    TCustomForm& form = Form(dialog);
    Child<TEdit>(form, u"FileName").SetText(u"\"a.kpj\" \"image.iso\"");
    Press(form, u"OK");
  };
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(dialog.Files()->Count(), 2);
  EXPECT_EQ(dialog.Files()->Strings(1), Root + u"/image.iso");

  dialog.SetFileName(u"");
  dialog.OnShow = [&](TPersistent*) { Press(Form(dialog), u"Cancel"); };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"");
}

// A handler may free the dialog. Freed as it shows, its window closes as cancelled: an OK the
// person gives there would have no dialog to take the name. Freed as it closes, the name was
// chosen. Execute leaves the freed dialog alone either way. Run under ASan.
TEST_F(FileDialog, AHandlerThatFreesTheDialogLeavesItAlone) {
  const struct {
    const char* Name;
    bool FreedAsItShows;
  } cases[] = {{"OnShow", true}, {"OnClose", false}};
  for (const auto& c : cases) {
    auto* dialog = new TOpenDialog(nullptr);
    dialog->SetInitialDir(Root);
    const TGuard<TOpenDialog> alive(dialog);
    // Kept by the step below, which may run after this case is over.
    auto shown = std::make_shared<TGuard<TCustomForm>>();
    dialog->OnShow = [&, shown](TPersistent*) {
      *shown = TGuard<TCustomForm>(&Form(*dialog));
      Child<TEdit>(*shown->Get(), u"FileName").SetText(u"a.kpj");
      if (c.FreedAsItShows) delete alive.Get();
      else Press(*shown->Get(), u"OK");
    };
    dialog->OnClose = [&](TPersistent*) { delete alive.Get(); };
    WhileModal([] { return true; },
               [shown] {
                 if (*shown) Press(*shown->Get(), u"OK");
               });
    EXPECT_EQ(dialog->Execute(), !c.FreedAsItShows) << c.Name;
    EXPECT_FALSE(alive) << c.Name;
    for (int i = 0; i < 20 && while_modal::Step; ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

// A timer of the program's frees the dialog while its window shows; the person then presses
// OK: the window, with no dialog to take the name, closes as cancelled. Run under ASan.
TEST_F(FileDialog, ATimerThatFreesTheDialogWhileItsWindowShowsLeavesItAlone) {
  auto* dialog = new TOpenDialog(nullptr);
  dialog->SetInitialDir(Root);
  const TGuard<TOpenDialog> alive(dialog);
  auto shown = std::make_shared<TGuard<TCustomForm>>();
  dialog->OnShow = [&, shown](TPersistent*) {
    *shown = TGuard<TCustomForm>(&Form(*dialog));
    Child<TEdit>(*shown->Get(), u"FileName").SetText(u"a.kpj");
  };
  WhileModalSteps([shown] { return static_cast<bool>(*shown); }, {[&] { delete alive.Get(); },
                                                                  [shown] {
                                                                    if (*shown) Press(*shown->Get(), u"OK");
                                                                  }});
  EXPECT_FALSE(dialog->Execute());
  EXPECT_FALSE(alive);
  for (int i = 0; i < 20 && while_modal::Step; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace
