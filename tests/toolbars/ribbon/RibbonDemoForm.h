#pragma once
// The demonstration ribbon-style window for behaviour tests and screenshots,
// read from its text form in English or Czech: the window's caption in the
// ribbon's caption band, a pager of three pages, each with one or two toolbars of
// auto-sized glow buttons and their captions under them, a quick access toolbar
// of four buttons with its customize button; everything else keeps the
// family's defaults. (The application button belongs to programs, not to the
// family, so the caption band's left end stays empty.)
#include <memory>
#include <string>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/ribbon/RibbonWindowReader.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace ribbon_demo {

// A page's toolbar (a group of the ribbon): its caption and its buttons, large
// ones (a tall button with the caption under the glyph) or small ones in rows;
// a page's second group is left out when it has no caption.
struct TDemoGroup {
  const char* Caption;
  bool Large;
  const char* Buttons[3];
};

struct TDemoTexts {
  const char* Pages[3];
  // The pages' key tips.
  const char* PageTips[3];
  TDemoGroup Groups[3][2];
  const char* Quick[4];
  const char* Customize;
  const char* Window;
};

inline const TDemoTexts kEnglish{
    {"Home", "Insert", "View"},
    {"H", "N", "W"},
    {{{"Clipboard", true, {"Paste", "Cut", "Copy"}}, {"Editing", false, {"Find", "Replace", "Select all"}}},
     {{"Illustrations", true, {"Picture", "Shapes", "Chart"}}, {}},
     {{"Zoom", true, {"Zoom", "100%", nullptr}}, {"Show", false, {"Ruler", "Grid", "Guides"}}}},
    {"Save", "Undo", "Redo", "Print"},
    "Customize Quick Access Toolbar",
    "Kestrune"};
inline const TDemoTexts kCzech{
    {"Domů", "Vložení", "Zobrazení"},
    {"D", "V", "Z"},
    {{{"Schránka", true, {"Vložit", "Vyjmout", "Kopírovat"}}, {"Úpravy", false, {"Najít", "Nahradit", "Vybrat vše"}}},
     {{"Ilustrace", true, {"Obrázek", "Tvary", "Graf"}}, {}},
     {{"Lupa", true, {"Lupa", "100 %", nullptr}}, {"Zobrazit", false, {"Pravítko", "Mřížka", "Vodítka"}}}},
    {"Uložit", "Zpět", "Znovu", "Tisk"},
    "Přizpůsobit panel nástrojů Rychlý přístup",
    "Kestrune"};

inline std::string DemoButton(const std::string& name, const char* caption, int left, int top, int width, int height,
                              const std::string& indent, const std::string& extra = std::string()) {
  return indent + "object " + name + ": TVadGlowButton\n" + indent + "  Left = " + std::to_string(left) + "\n" +
         indent + "  Top = " + std::to_string(top) + "\n" + indent + "  Width = " + std::to_string(width) + "\n" +
         indent + "  Height = " + std::to_string(height) + "\n" + indent + "  Caption = '" + caption + "'\n" + extra +
         indent + "end\n";
}

// A toolbar as the form designer stores it on a page: its caption under the
// buttons, no right handle, and the sizes it had when the form was saved
// (the buttons size themselves to their captions when shown).
inline std::string DemoGroupText(const std::string& name, const std::string& buttons, const TDemoGroup& g, int left) {
  const std::string i = "      ";
  std::string s = i + "object " + name + ": TVadToolBar\n" + i + "  Left = " + std::to_string(left) + "\n" + i +
                  "  Top = 3\n" + i + "  Width = 200\n" + i + "  Height = 85\n" + i + "  Caption = '" + g.Caption +
                  "'\n" + i + "  ShowRightHandle = False\n" + i + "  ShowCaption = True\n" + i +
                  "  CaptionPosition = cpBottom\n" + i + "  CaptionAlignment = taCenter\n";
  for (int b = 0; b < 3 && g.Buttons[b]; ++b) {
    const std::string button = buttons + "Btn" + std::to_string(b + 1);
    const std::string theAuto = i + "    AutoSize = True\n";
    if (g.Large)
      s += DemoButton(button, g.Buttons[b], 4 + 62 * b, 2, 60, 66, i + "  ", theAuto + i + "    Layout = blGlyphTop\n");
    else s += DemoButton(button, g.Buttons[b], 4, 2 + 22 * b, 60, 22, i + "  ", theAuto);
  }
  return s + i + "end\n";
}

// The text form; names do not depend on the language. RibbonLines are more
// of the pager's property lines (one may name another active page),
// FormObjects more objects of the form read before the pager (a styler it
// names, say).
inline std::string DemoFormText(const TDemoTexts& t, const std::string& ribbonLines = std::string(),
                                const std::string& formObjects = std::string()) {
  std::string s =
      "object RibbonDemo: TVadToolBarForm\n  Left = 30\n  Top = 30\n  Width = 1000\n  Height = 300\n"
      "  Caption = '" +
      std::string(t.Window) + "'\n" + formObjects +
      "  object Ribbon: TVadToolBarPager\n    Left = 0\n    Top = 0\n    Width = 1000\n    Height = 149\n"
      "    Caption.Caption = '" +
      t.Window + "'\n" + ribbonLines;
  // As designed, the window opens on its first page unless the lines name another.
  if (ribbonLines.find("ActivePage = ") == std::string::npos) s += "    ActivePage = Page1\n";
  for (int p = 0; p < 3; ++p) {
    const std::string page = "Page" + std::to_string(p + 1);
    s += "    object " + page + ": TVadPage\n      Caption = '" + t.Pages[p] + "'\n      ShortCutHint = '" +
         t.PageTips[p] + "'\n";
    s += DemoGroupText(page + "Bar", page, t.Groups[p][0], 3);
    if (t.Groups[p][1].Caption) s += DemoGroupText(page + "Bar2", page + "Bar2", t.Groups[p][1], 206);
    s += "    end\n";
  }
  s += "    object Qat: TVadQuickAccessToolBar\n      Left = 54\n      Top = 1\n      Width = 120\n      Height = 26\n"
       "      ShowCustomizeOption = True\n      CustomizeHint = '" +
       std::string(t.Customize) + "'\n";
  for (int q = 0; q < 4; ++q)
    s += DemoButton(
        "Quick" + std::to_string(q + 1), "", 22 * q, 0, 22, 22, "      ",
        "        Hint = '" + std::string(t.Quick[q]) + "'\n        ShortCutHint = '" + std::to_string(q + 1) + "'\n");
  s += "    end\n";
  s += "  end\nend\n";
  return s;
}

// The demonstration window's own code: a button designed less than half as
// high as its group is one of a column of small buttons, and stays small.
class TRibbonDemoWindow : public vad_toolbar::TVadToolBarForm {
 public:
  using TVadToolBarForm::TVadToolBarForm;

 protected:
  void Loaded() override {
    TVadToolBarForm::Loaded();
    for (int i = 0; i < ComponentCount(); ++i) {
      auto* button = dynamic_cast<vad_toolbar::TVadGlowButton*>(Components(i));
      auto* group = button ? dynamic_cast<vad_toolbar::TVadCustomToolBar*>(button->Parent()) : nullptr;
      if (group && button->Height() * 2 < group->Height()) button->SetMaxButtonSizeState(vad_toolbar::bsLabel);
    }
  }
};

// The classes the demonstration window's text names, registered before it is read.
inline void RegisterDemoClasses() {
  vad_toolbar::RegisterRibbonClasses();
  vad_toolbar::RegisterGlowButtonClasses();
  vad_toolbar::RegisterQuickAccessClasses();
  vad_toolbar::RegisterToolBarClasses();
}

// The form read and shown, on the page its text names.
struct TRibbonDemo {
  explicit TRibbonDemo(const TDemoTexts& texts, const std::string& ribbonLines = std::string(),
                       const std::string& formObjects = std::string()) {
    RegisterDemoClasses();
    const std::string text = DemoFormText(texts, ribbonLines, formObjects);
    Form = toolbar_tests::ReadRibbonWindow<TRibbonDemoWindow>(Utf8ToString(text).c_str());
    Ribbon = Find<vad_toolbar::TVadToolBarPager>("Ribbon");
    Qat = Find<vad_toolbar::TVadQuickAccessToolBar>("Qat");
    Ribbon->Update();
    Qat->Update();
    Application->ProcessMessages();
  }
  template <class T>
  T* Find(const std::string& name) const {
    return static_cast<T*>(Form->FindComponent(Utf8ToString(name)));
  }
  // The window's width changed as a person drags its edge.
  void SetWidth(int width) {
    Form->SetWidth(width);
    Application->ProcessMessages();
  }

  std::unique_ptr<vad_toolbar::TVadToolBarForm> Form;
  vad_toolbar::TVadToolBarPager* Ribbon = nullptr;
  vad_toolbar::TVadQuickAccessToolBar* Qat = nullptr;
};

}  // namespace ribbon_demo
