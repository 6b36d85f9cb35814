#pragma once
// What the shell rename tests share: their forms, a folder of alpha, beta and gamma to rename in,
// the program's own Czech texts, and finding a row or node by what it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ShellControls.h"
#include "platform/classes/Resources.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/forms/Application.h"
#include "tests/controls/ControlsFixture.h"

namespace shell_rename_fixture {

// A tree and a list side by side, each on its own.
inline const char16_t* const kForm =
    uR"(object RenameForm: TForm
  ClientWidth = 560
  ClientHeight = 300
  object lbDir: TShellTreeView
    Width = 220
    Height = 300
    Root = '%ROOT%'
    ShowRoot = False
  end
  object lbFiles: TShellListView
    Left = 220
    Width = 340
    Height = 300
    Root = '%ROOT%'
    ViewStyle = vsReport
    MultiSelect = True
    HideSelection = False
  end
end
)";

// The same linked as a browser links them: the combo box only to the tree.
inline const char16_t* const kLinkedForm =
    uR"(object RenameForm: TForm
  ClientWidth = 560
  ClientHeight = 330
  object cbPath: TShellComboBox
    Width = 220
    Root = '%ROOT%'
    ShellTreeView = lbDir
  end
  object lbDir: TShellTreeView
    Top = 30
    Width = 220
    Height = 300
    Root = '%ROOT%'
    ShellListView = lbFiles
    ShowRoot = False
  end
  object lbFiles: TShellListView
    Left = 220
    Top = 30
    Width = 340
    Height = 300
    Root = '%ROOT%'
    ShellTreeView = lbDir
    ViewStyle = vsReport
    MultiSelect = True
    HideSelection = False
  end
end
)";

// The main window's texts, English to Czech, as its translation table (resources/app) holds them.
inline const std::map<String, String>& ProgramCzechTexts() {
  static const std::map<String, String> texts = [] {
    std::map<String, String> read;
    std::ifstream table(KES_MAIN_WINDOW_TEXTS);
    bool strings = false;
    for (std::string line; std::getline(table, line);) {
      if (!line.empty() && line.front() == '[') strings = line == "[stStrings]";
      const size_t english = line.find('\t'), czech = line.find('\t', english + 1);
      if (strings && czech != std::string::npos)
        read[Utf8ToString(line.substr(english + 1, czech - english - 1))] = Utf8ToString(line.substr(czech + 1));
    }
    return read;
  }();
  return texts;
}

// Resource strings served in Czech, as the program's translation component serves them.
inline String CzechLoader(const TResStringRec* rec) {
  const String loaded = LoadCompiledResString(rec);
  auto found = ProgramCzechTexts().find(loaded);
  return found == ProgramCzechTexts().end() ? loaded : found->second;
}

class ShellRenameFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shellrename-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FHome = pattern;
    Application->OnException = [this](TPersistent*, const Exception& e) { Boxes.push_back(e.Message()); };
    Opener = SetUrlOpener([this](const String& url) {
      Opened.push_back(StringToUtf8(url));
      return true;
    });
    RegisterShellControlsClasses();
  }
  void TearDown() override {
    Form.reset();
    SetUrlOpener(Opener);
    Application->OnException = nullptr;
    SetResStringLoader(nullptr);
    ASSERT_EQ(std::system(("rm -rf '" + FHome + "'").c_str()), 0);
  }

  // A fresh folder of alpha, beta and gamma (folders for the tree, files for the list); beta as a
  // folder holds the file "inside".
  void ShowForm(bool folders, const char16_t* form = kForm) {
    Form.reset();
    Boxes.clear();
    ASSERT_EQ(std::system(("rm -rf '" + FHome + "/fix'").c_str()), 0);
    ASSERT_TRUE(CreateDir(Path("")));
    for (const char* name : {"alpha", "beta", "gamma"}) {
      if (folders) ASSERT_TRUE(CreateDir(Path(name)));
      else std::ofstream(FHome + "/fix/" + name) << "x";
    }
    if (folders) std::ofstream(FHome + "/fix/beta/inside") << "x";
    String text = form;
    for (size_t at; (at = text.find(u"%ROOT%")) != String::npos;) text.replace(at, 6, Path(""));
    Form = ShowTextForm(text);
    Tree = static_cast<TShellTreeView*>(Form->FindComponent(u"lbDir"));
    List = static_cast<TShellListView*>(Form->FindComponent(u"lbFiles"));
    Combo = static_cast<TShellComboBox*>(Form->FindComponent(u"cbPath"));
  }
  String Path(const std::string& name) const { return Utf8ToString(FHome + "/fix/" + name); }

  // A point on the list's row or the tree's node that shows caption.
  TPoint ItemPoint(TWinControl& control, const String& caption) const {
    for (int y = 0; y < control.Height(); ++y) {
      if (&control == List) {
        if (TListItem* item = List->GetItemAt(40, y); item && item->Caption() == caption) return {40, y + 3};
      } else if (TTreeNode* node = Tree->GetNodeAt(60, y); node && node->Text() == caption) {
        return {60, y + 3};
      }
    }
    ADD_FAILURE() << "no row " << StringToUtf8(caption);
    return {};
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> boxes;
    for (const String& box : Boxes) boxes.push_back(StringToUtf8(box));
    return boxes;
  }

  std::unique_ptr<TForm> Form;
  TShellTreeView* Tree = nullptr;
  TShellListView* List = nullptr;
  TShellComboBox* Combo = nullptr;
  std::vector<String> Boxes;
  std::vector<std::string> Opened;  // what the desktop was asked to open

 private:
  std::string FHome;
  TUrlOpener Opener;
};

}  // namespace shell_rename_fixture
