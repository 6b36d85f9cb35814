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

std::u16string ButtonsText(const std::u16string& toolBar, int count) {
  std::u16string text;
  for (int i = 1; i <= count; ++i)
    text += u"      object " + toolBar + u"Button" + std::u16string(1, char16_t(u'0' + i)) +
            u": TVadToolBarButton\n        Left = " + std::u16string(1, char16_t(u'0' + i)) +
            u"0\n        AutoSize = False\n        Width = 23\n        Height = 22\n      end\n";
  return text;
}

std::u16string ToolBarText(const std::u16string& name, int top, int buttons, const std::u16string& lines = u"") {
  return u"    object " + name + u": TVadToolBar\n      Left = 3\n      Top = " + Utf8ToString(std::to_string(top)) +
         u"\n" + lines + ButtonsText(name, buttons) + u"    end\n";
}

}  // namespace

std::u16string DockedWindowText(const TDockedWindowOptions& options) {
  return u"object DockedWindow: TForm\n"
         u"  Left = 80\n"
         u"  Top = 80\n"
         u"  ClientWidth = " +
         Utf8ToString(std::to_string(options.ClientWidth)) +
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
         options.PersistenceLines +
         u"    object MenuBar: TVadToolBar\n"
         u"      Left = 3\n"
         u"      Top = 1\n"
         u"      Menu = mmMain\n"
         u"    end\n" +
         ToolBarText(u"Standard", 28, options.Buttons, options.StandardLines) +
         ToolBarText(u"Format", 55, options.Buttons) + ToolBarText(u"View", 82, options.Buttons) + u"  end\nend\n";
}

TDockedWindow::TDockedWindow(const TDockedWindowOptions& options) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  RegisterToolBarButtonClasses();
  RegisterVadMenuClasses();
  RegisterClasses<TMenuItem>();
  RegisterToolBarControlClasses();
  FForm = ShowTextForm(DockedWindowText(options).c_str());
}

TVadDockPanel& TDockedWindow::Dock() const { return *static_cast<TVadDockPanel*>(FForm->FindComponent(u"Dock")); }

TVadToolBar& TDockedWindow::ToolBar(const char16_t* name) const {
  return *static_cast<TVadToolBar*>(FForm->FindComponent(name));
}

std::vector<TToolBarLook> LookOf(const TDockedWindow& window) {
  std::vector<TToolBarLook> looks;
  for (const char16_t* name : kToolBarNames) {
    const TVadToolBar& t = window.ToolBar(name);
    const bool floating = t.ToolBarState() == tsFloating;
    const TPoint at = floating ? t.GetPosition() : TPoint(0, 0);
    looks.push_back({StringToUtf8(name), t.Row(), t.Left(), t.Top(), t.Width(), t.Visible(), floating, at,
                     t.LUHidedControls()->Count()});
  }
  return looks;
}

void PrintTo(const TToolBarLook& l, std::ostream* out) {
  *out << l.Name << " row " << l.Row << " at " << l.Left << "," << l.Top << " width " << l.Width
       << (l.Visible ? " shown" : " hidden") << (l.Floating ? " floating at " : "") << (l.Floating ? l.FloatingAt.X : 0)
       << "," << l.FloatingAt.Y << ", " << l.HiddenButtons << " buttons hidden";
}

}  // namespace toolbar_tests
