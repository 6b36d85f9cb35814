#pragma once
// A form with the toolbar "Standard" and its customizer "Cust" keeping the
// layouts in a file of a temporary folder, read from its text form.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace customizer_tests {

using namespace vad_toolbar;

// Standard: New, a separator, Open (glyph on top, caption shown), a glow
// button Save and an edit field; the customizer "Cust" keeps them in FILE.
inline const char* const kCustomizerForm = R"(object CustForm: TForm
  Left = 40
  Top = 40
  ClientWidth = 300
  ClientHeight = 60
  object ToolBar: TVadToolBar
    Left = 0
    Top = 0
    Width = 300
    Height = 26
    Caption = 'Standard'
    AutoSize = False
    object btnNew: TVadToolBarButton
      Left = 2
      Top = 2
      Caption = 'New'
      Hint = 'New file'
    end
    object sepFile: TVadToolBarSeparator
      Left = 30
      Top = 2
    end
    object btnOpen: TVadToolBarButton
      Left = 40
      Top = 2
      Caption = 'Open'
      ShowCaption = True
      GlyphPosition = gpTop
    end
    object glwSave: TVadGlowButton
      Left = 90
      Top = 2
      Width = 40
      Height = 22
      Caption = 'Save'
    end
    object edtFind: TEdit
      Left = 140
      Top = 2
      Width = 60
      Height = 21
    end
  end
  object Cust: TVadToolBarCustomizer
    FileName = 'FILE'
    VadToolBar = ToolBar
  end
end
)";

class CustomizerScene : public toolbar_tests::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    RegisterToolBarClasses();
    RegisterToolBarButtonClasses();
    RegisterToolBarControlClasses();
    RegisterGlowButtonClasses();
    RegisterCustomizerClasses();
    RegisterStdControls();
    File = PathOf("layout.ini");
  }
  void TearDown() override {
    Form.reset();
    TempFolderTest::TearDown();
  }
  // Writes the file first (when given), then reads and shows the form.
  // Customizer lines of the text form go after its toolbar link.
  void Load(const std::string& ini = "", const std::string& customizerLines = "") {
    if (!ini.empty()) std::ofstream(StringToUtf8(File)) << ini;
    std::string text = kCustomizerForm;
    text.replace(text.find("FILE"), 4, StringToUtf8(File));
    text.insert(text.find("VadToolBar = ToolBar\n") + 21, customizerLines);
    Form = toolbar_tests::ShowTextForm(Utf8ToString(text).c_str());
    Bar = static_cast<TVadCustomToolBar*>(Form->FindComponent(u"ToolBar"));
    Cust = static_cast<TVadToolBarCustomizer*>(Form->FindComponent(u"Cust"));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> result;
    for (int i = 0; i < Bar->ToolBarControlCount(); ++i)
      result.push_back(StringToUtf8(Bar->GetToolBarControls(i)->Name()));
    return result;
  }
  // The keys (or "key=value" lines) of a section as the file holds them.
  std::vector<std::string> Section(const std::string& name, bool values = false) const {
    std::ifstream in(StringToUtf8(File));
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        inside = line == "[" + name + "]";
      } else if (inside && !line.empty()) {
        lines.push_back(values ? line : line.substr(0, line.find('=')));
      }
    }
    return lines;
  }
  // Replaces the customised section "Cust" by Body, the other sections kept.
  void SetCustomSection(const std::string& body) const {
    std::ifstream in(StringToUtf8(File));
    std::string kept;
    bool custom = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '[') custom = line.rfind("[Cust]", 0) == 0;
      if (!custom) kept += line + "\n";
    }
    in.close();
    std::ofstream(StringToUtf8(File)) << kept << "[Cust]\n" << body;
  }
  template <class T>
  T* Find(const char16_t* name) const {
    return dynamic_cast<T*>(Form->FindComponent(name));
  }

  String File;
  std::unique_ptr<TForm> Form;
  TVadCustomToolBar* Bar = nullptr;
  TVadToolBarCustomizer* Cust = nullptr;
};

}  // namespace customizer_tests
