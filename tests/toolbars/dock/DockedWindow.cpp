#include "tests/toolbars/dock/DockedWindow.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/floating/VadFloatingWindow.h"
#include "toolbars/menus/VadMenus.h"

using namespace vad_toolbar;

namespace toolbar_tests {

namespace {

constexpr const char16_t* kToolBarNames[] = {u"MenuBar", u"Standard", u"Format", u"View"};

std::u16string ButtonsText(const std::u16string& ToolBar, int Count) {
  std::u16string Text;
  for (int I = 1; I <= Count; ++I)
    Text += u"      object " + ToolBar + u"Button" + std::u16string(1, char16_t(u'0' + I)) +
            u": TVadToolBarButton\n        Left = " + std::u16string(1, char16_t(u'0' + I)) +
            u"0\n        AutoSize = False\n        Width = 23\n        Height = 22\n      end\n";
  return Text;
}

std::u16string ToolBarText(const std::u16string& Name, int Top, int Buttons, const std::u16string& Lines = u"") {
  return u"    object " + Name + u": TVadToolBar\n      Left = 3\n      Top = " + Utf8ToString(std::to_string(Top)) +
         u"\n" + Lines + ButtonsText(Name, Buttons) + u"    end\n";
}

}  // namespace

std::u16string DockedWindowText(const TDockedWindowOptions& Options) {
  return u"object DockedWindow: TForm\n"
         u"  Left = 80\n"
         u"  Top = 80\n"
         u"  ClientWidth = " +
         Utf8ToString(std::to_string(Options.ClientWidth)) +
         u"\n"
         u"  ClientHeight = 200\n"
         u"  object mmMain: TVadMainMenu\n"
         u"    object miFile: TMenuItem\n"
         u"      Caption = '&File'\n"
         u"      object miExit: TMenuItem\n"
         u"        Caption = 'E&xit'\n"
         u"      end\n"
         u"    end\n"
         u"    object miHelp: TMenuItem\n"
         u"      Caption = '&Help'\n"
         u"    end\n"
         u"  end\n"
         u"  object Dock: TVadDockPanel\n" +
         Options.PersistenceLines +
         u"    object MenuBar: TVadToolBar\n"
         u"      Left = 3\n"
         u"      Top = 1\n"
         u"      Menu = mmMain\n"
         u"    end\n" +
         ToolBarText(u"Standard", 28, Options.Buttons, Options.StandardLines) +
         ToolBarText(u"Format", 55, Options.Buttons) + ToolBarText(u"View", 82, Options.Buttons) + u"  end\nend\n";
}

TDockedWindow::TDockedWindow(const TDockedWindowOptions& Options) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  RegisterToolBarButtonClasses();
  RegisterVadMenuClasses();
  RegisterClasses<TMenuItem>();
  RegisterToolBarControlClasses();
  FForm = ShowTextForm(DockedWindowText(Options).c_str());
}

TVadDockPanel& TDockedWindow::Dock() const { return *static_cast<TVadDockPanel*>(FForm->FindComponent(u"Dock")); }

TVadToolBar& TDockedWindow::ToolBar(const char16_t* Name) const {
  return *static_cast<TVadToolBar*>(FForm->FindComponent(Name));
}

std::vector<TToolBarLook> LookOf(const TDockedWindow& Window) {
  std::vector<TToolBarLook> Looks;
  for (const char16_t* Name : kToolBarNames) {
    const TVadToolBar& T = Window.ToolBar(Name);
    const bool Floating = T.ToolBarState() == tsFloating;
    const TPoint At = Floating ? T.GetPosition() : TPoint(0, 0);
    Looks.push_back({StringToUtf8(Name), T.Row(), T.Left(), T.Top(), T.Width(), T.Visible(), Floating, At,
                     T.LUHidedControls()->Count()});
  }
  return Looks;
}

void PrintTo(const TToolBarLook& L, std::ostream* Out) {
  *Out << L.Name << " row " << L.Row << " at " << L.Left << "," << L.Top << " width " << L.Width
       << (L.Visible ? " shown" : " hidden") << (L.Floating ? " floating at " : "") << (L.Floating ? L.FloatingAt.X : 0)
       << "," << L.FloatingAt.Y << ", " << L.HiddenButtons << " buttons hidden";
}

}  // namespace toolbar_tests
