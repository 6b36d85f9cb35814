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
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"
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
  TDemoGroup Groups[3][2];
  const char* Quick[4];
  const char* Customize;
  const char* Window;
};

inline const TDemoTexts kEnglish{{"Home", "Insert", "View"},
                                 {{{"Clipboard", true, {"Paste", "Cut", "Copy"}},
                                   {"Editing", false, {"Find", "Replace", "Select all"}}},
                                  {{"Illustrations", true, {"Picture", "Shapes", "Chart"}}, {}},
                                  {{"Zoom", true, {"Zoom", "100%", nullptr}},
                                   {"Show", false, {"Ruler", "Grid", "Guides"}}}},
                                 {"Save", "Undo", "Redo", "Print"},
                                 "Customize Quick Access Toolbar",
                                 "Kestrune"};
inline const TDemoTexts kCzech{{"Domů", "Vložení", "Zobrazení"},
                               {{{"Schránka", true, {"Vložit", "Vyjmout", "Kopírovat"}},
                                 {"Úpravy", false, {"Najít", "Nahradit", "Vybrat vše"}}},
                                {{"Ilustrace", true, {"Obrázek", "Tvary", "Graf"}}, {}},
                                {{"Lupa", true, {"Lupa", "100 %", nullptr}},
                                 {"Zobrazit", false, {"Pravítko", "Mřížka", "Vodítka"}}}},
                               {"Uložit", "Zpět", "Znovu", "Tisk"},
                               "Přizpůsobit panel nástrojů Rychlý přístup",
                               "Kestrune"};

inline std::string DemoButton(const std::string& Name, const char* Caption, int Left, int Top, int Width, int Height,
                              const std::string& Indent, const std::string& Extra = std::string()) {
  return Indent + "object " + Name + ": TVadGlowButton\n" + Indent + "  Left = " + std::to_string(Left) + "\n" +
         Indent + "  Top = " + std::to_string(Top) + "\n" + Indent + "  Width = " + std::to_string(Width) + "\n" +
         Indent + "  Height = " + std::to_string(Height) + "\n" + Indent + "  Caption = '" + Caption + "'\n" + Extra +
         Indent + "end\n";
}

// A toolbar as the form designer stores it on a page: its caption under the
// buttons, no right handle, and the sizes it had when the form was saved
// (the buttons size themselves to their captions when shown).
inline std::string DemoGroupText(const std::string& Name, const std::string& Buttons, const TDemoGroup& G,
                                 int Left) {
  const std::string I = "      ";
  std::string S = I + "object " + Name + ": TVadToolBar\n" + I + "  Left = " + std::to_string(Left) + "\n" + I +
                  "  Top = 3\n" + I + "  Width = 200\n" + I + "  Height = 85\n" + I + "  Caption = '" + G.Caption +
                  "'\n" + I + "  ShowRightHandle = False\n" + I + "  ShowCaption = True\n" + I +
                  "  CaptionPosition = cpBottom\n" + I + "  CaptionAlignment = taCenter\n";
  for (int B = 0; B < 3 && G.Buttons[B]; ++B) {
    const std::string Button = Buttons + "Btn" + std::to_string(B + 1);
    const std::string Auto = I + "    AutoSize = True\n";
    if (G.Large)
      S += DemoButton(Button, G.Buttons[B], 4 + 62 * B, 2, 60, 66, I + "  ", Auto + I + "    Layout = blGlyphTop\n");
    else
      S += DemoButton(Button, G.Buttons[B], 4, 2 + 22 * B, 60, 22, I + "  ", Auto);
  }
  return S + I + "end\n";
}

// The text form; names do not depend on the language. RibbonLines are more
// of the pager's property lines.
inline std::string DemoFormText(const TDemoTexts& T, const std::string& RibbonLines = std::string()) {
  std::string S = "object RibbonDemo: TVadToolBarForm\n  Left = 30\n  Top = 30\n  Width = 1000\n  Height = 300\n"
                  "  Caption = '" + std::string(T.Window) + "'\n"
                  "  object Ribbon: TVadToolBarPager\n    Left = 0\n    Top = 0\n    Width = 1000\n    Height = 149\n"
                  "    Caption.Caption = '" + T.Window + "'\n" + RibbonLines;
  for (int P = 0; P < 3; ++P) {
    const std::string Page = "Page" + std::to_string(P + 1);
    S += "    object " + Page + ": TVadPage\n      Caption = '" + T.Pages[P] + "'\n";
    S += DemoGroupText(Page + "Bar", Page, T.Groups[P][0], 3);
    if (T.Groups[P][1].Caption) S += DemoGroupText(Page + "Bar2", Page + "Bar2", T.Groups[P][1], 206);
    S += "    end\n";
  }
  S += "    object Qat: TVadQuickAccessToolBar\n      Left = 54\n      Top = 1\n      Width = 120\n      Height = 26\n"
       "      ShowCustomizeOption = True\n      CustomizeHint = '" + std::string(T.Customize) + "'\n";
  for (int Q = 0; Q < 4; ++Q)
    S += DemoButton("Quick" + std::to_string(Q + 1), "", 22 * Q, 0, 22, 22, "      ",
                    "        Hint = '" + std::string(T.Quick[Q]) + "'\n        ShortCutHint = '" +
                        std::to_string(Q + 1) + "'\n");
  S += "    end\n";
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
    Form = toolbar_tests::ReadRibbonWindow(Utf8ToString(Text).c_str());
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
  // The window's width changed as a person drags its edge.
  void SetWidth(int Width) {
    Form->SetWidth(Width);
    Application->ProcessMessages();
  }

  std::unique_ptr<vad_toolbar::TVadToolBarForm> Form;
  vad_toolbar::TVadToolBarPager* Ribbon = nullptr;
  vad_toolbar::TVadQuickAccessToolBar* Qat = nullptr;
};

}  // namespace ribbon_demo
