#pragma once
// A small ribbon form for behaviour tests and screenshots, read from its text
// form in English or Czech: a pager of three pages, each with a toolbar of
// glow buttons, a quick access toolbar of four buttons with its customize
// button, and an application button at the caption band's left.
#include <memory>
#include <string>

#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/ToolBarsFixture.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace ribbon_demo {

struct TDemoTexts {
  const char* Pages[3];
  const char* Buttons[3][3];
  const char* Quick[4];
  const char* App;
  const char* Customize;
};

inline const TDemoTexts kEnglish{{"Home", "Insert", "View"},
                                 {{"Paste", "Cut", "Copy"}, {"Picture", "Table", "Chart"}, {"Zoom", "Grid", "Ruler"}},
                                 {"Save", "Undo", "Redo", "Print"},
                                 "File",
                                 "Customize Quick Access Toolbar"};
inline const TDemoTexts kCzech{{"Domů", "Vložení", "Zobrazení"},
                               {{"Vložit", "Vyjmout", "Kopírovat"},
                                {"Obrázek", "Tabulka", "Graf"},
                                {"Lupa", "Mřížka", "Pravítko"}},
                               {"Uložit", "Zpět", "Znovu", "Tisk"},
                               "Soubor",
                               "Přizpůsobit panel nástrojů Rychlý přístup"};

inline std::string DemoButton(const std::string& Name, const char* Caption, int Left, int Width, int Height,
                              const std::string& Indent, const std::string& Extra = std::string()) {
  return Indent + "object " + Name + ": TVadGlowButton\n" + Indent + "  Left = " + std::to_string(Left) + "\n" +
         Indent + "  Top = 2\n" + Indent + "  Width = " + std::to_string(Width) + "\n" + Indent +
         "  Height = " + std::to_string(Height) + "\n" + Indent + "  Caption = '" + Caption + "'\n" + Extra + Indent +
         "end\n";
}

// The text form; names do not depend on the language. RibbonLines are more
// of the pager's property lines.
inline std::string DemoFormText(const TDemoTexts& T, const std::string& RibbonLines = std::string()) {
  std::string S =
      "object RibbonDemo: TForm\n  Left = 30\n  Top = 30\n  ClientWidth = 620\n  ClientHeight = 260\n"
      "  Caption = 'Kestrune'\n"
      "  object Ribbon: TVadToolBarPager\n    Left = 0\n    Top = 0\n    Width = 620\n    Height = 149\n" +
      RibbonLines;
  for (int P = 0; P < 3; ++P) {
    const std::string Page = "Page" + std::to_string(P + 1);
    S += "    object " + Page + ": TVadPage\n      Caption = '" + T.Pages[P] + "'\n";
    S += "      object " + Page + "Bar: TVadToolBar\n        Left = 2\n        Top = 2\n        Width = 200\n"
         "        Height = 85\n        Caption = '" + std::string(T.Pages[P]) + "'\n";
    for (int B = 0; B < 3; ++B)
      S += DemoButton(Page + "Btn" + std::to_string(B + 1), T.Buttons[P][B], 4 + 62 * B, 60, 66, "        ",
                      "          Layout = blGlyphTop\n");
    S += "      end\n    end\n";
  }
  S += "    object Qat: TVadQuickAccessToolBar\n      Left = 54\n      Top = 1\n      Width = 120\n      Height = 26\n"
       "      ShowCustomizeOption = True\n      CustomizeHint = '" + std::string(T.Customize) + "'\n";
  for (int Q = 0; Q < 4; ++Q)
    S += DemoButton("Quick" + std::to_string(Q + 1), "", 22 * Q, 22, 22, "      ",
                    "        Hint = '" + std::string(T.Quick[Q]) + "'\n        ShortCutHint = '" +
                        std::to_string(Q + 1) + "'\n");
  S += "    end\n";
  S += DemoButton("AppButton", T.App, 2, 48, 24, "    ");
  S += "  end\nend\n";
  return S;
}

// The form read and shown, with its first page active.
struct TRibbonDemo {
  explicit TRibbonDemo(const TDemoTexts& Texts, const std::string& RibbonLines = std::string()) {
    vad_toolbar::RegisterRibbonClasses();
    vad_toolbar::RegisterGlowButtonClasses();
    vad_toolbar::RegisterQuickAccessClasses();
    vad_toolbar::RegisterToolBarClasses();
    const std::string Text = DemoFormText(Texts, RibbonLines);
    Form = toolbar_tests::ShowTextForm(Utf8ToString(Text).c_str());
    Ribbon = Find<vad_toolbar::TVadToolBarPager>("Ribbon");
    Qat = Find<vad_toolbar::TVadQuickAccessToolBar>("Qat");
    Ribbon->SetActivePageIndex(0);
    Ribbon->Update();
    Qat->Update();
    Application->ProcessMessages();
  }
  template <class T>
  T* Find(const std::string& Name) const {
    return static_cast<T*>(Form->FindComponent(Utf8ToString(Name)));
  }
  // The form's client width changed as a person drags its edge.
  void SetWidth(int Width) {
    Form->SetClientWidth(Width);
    Ribbon->SetBounds(0, 0, Width, Ribbon->Height());
    Application->ProcessMessages();
  }

  std::unique_ptr<TForm> Form;
  vad_toolbar::TVadToolBarPager* Ribbon = nullptr;
  vad_toolbar::TVadQuickAccessToolBar* Qat = nullptr;
};

}  // namespace ribbon_demo
