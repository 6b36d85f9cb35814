// Times opening a window (read from its text form, shown, messages handled)
// whose dock layout or customised toolbar section is damaged, against the same
// window with a sound store, the quickest of several rounds each. The window
// holds a dock panel with a menu bar and three toolbars of buttons, and a
// toolbar with a customizer; the sound stores are the ones the window saves.
//
//   damaged_store_bench [--rounds 5] [--cases 6]   (--cases: only the first so many rows)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/VadGDIP.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/win/Registry.h"
#include "toolbarbase/VadToolBarStartup.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace {

std::string ToolBarText(const std::string& Name, int Top) {
  std::string Text = "    object " + Name + ": TVadToolBar\n      Left = 3\n      Top = " + std::to_string(Top) + "\n";
  for (int I = 1; I <= 3; ++I)
    Text += "      object " + Name + "Button" + std::to_string(I) + ": TVadToolBarButton\n        Left = " +
            std::to_string(I * 10) + "\n        AutoSize = False\n        Width = 23\n      end\n";
  return Text + "    end\n";
}

// Location is "plIniFile" with the layout file, or "plRegistry" with a key path.
std::string WindowText(const std::string& Location, const std::string& Key, const std::string& Customizer) {
  return "object BenchWindow: TForm\n  ClientWidth = 400\n  ClientHeight = 200\n"
         "  object mmMain: TVadMainMenu\n    object miFile: TMenuItem\n      Caption = '&File'\n    end\n  end\n"
         "  object Dock: TVadDockPanel\n    Persistence.Location = " + Location + "\n    Persistence.Key = '" + Key +
         "'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n"
         "    object MenuBar: TVadToolBar\n      Left = 3\n      Top = 1\n      Menu = mmMain\n    end\n" +
         ToolBarText("Standard", 28) + ToolBarText("Format", 55) + ToolBarText("View", 82) +
         "  end\n" + ToolBarText("Tools", 150).substr(2) + "  object Cust: TVadToolBarCustomizer\n    FileName = '" +
         Customizer + "'\n    VadToolBar = Tools\n  end\nend\n";
}

std::unique_ptr<TForm> OpenWindow(const std::string& Text) {
  TMemoryStream Stream(ObjectTextToBinary(Utf8ToString(Text)));
  auto Form = std::make_unique<TForm>(nullptr);
  TReader(Stream).ReadRootComponent(Form.get());
  Form->Show();
  Application->ProcessMessages();
  return Form;
}

std::string FileText(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

double OpenMilliseconds(const std::string& Text) {
  const auto Start = std::chrono::steady_clock::now();
  auto Form = OpenWindow(Text);
  const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  Form.reset();
  return Ms;
}

struct TDamage {
  const char* What;
  const char* Section;
  std::vector<std::pair<const char*, const char*>> Keys;
};

const TDamage kDamages[] = {
    {"sound stores", "Dock", {}},
    {"dock: counts 2147483647", "Dock", {{"ToolBarCount", "2147483647"}, {"RowCount", "2147483647"}}},
    {"dock: 2000000 toolbars, 4096 rows", "Dock", {{"ToolBarCount", "2000000"}, {"RowCount", "4096"}}},
    {"dock: rows and bounds out of range", "Dock",
     {{"Standard.Row", "999999"}, {"Format.Left", "-50000"}, {"View.Width", "999999"}}},
    {"customised: ToolBarItemCount 2147483647", "Cust", {{"ToolBarItemCount", "2147483647"}}},
    {"customised: ToolBarItemCount 2000000", "Cust", {{"ToolBarItemCount", "2000000"}}},
};

void Damage(TCustomIniFile& Store, const TDamage& D) {
  for (auto [Key, Value] : D.Keys) Store.WriteString(Utf8ToString(D.Section), Utf8ToString(Key), Utf8ToString(Value));
}

}  // namespace

int main(int argc, char** argv) {
  int Rounds = 5;
  size_t Cases = std::size(kDamages);
  for (int I = 1; I + 1 < argc; ++I) {
    if (std::strcmp(argv[I], "--rounds") == 0) Rounds = std::max(1, std::atoi(argv[I + 1]));
    if (std::strcmp(argv[I], "--cases") == 0) Cases = std::min(Cases, static_cast<size_t>(std::atoi(argv[I + 1])));
  }
  char Pattern[] = "/tmp/damaged-store-bench-XXXXXX";
  const std::string Folder = mkdtemp(Pattern);
  SetRegistryFolder(Folder);
  TApplication App(nullptr);
  StartGdiplusLayer();
  vad_toolbar::StartToolBarFamily();
  RegisterClasses<TMenuItem>();
  vad_toolbar::RegisterVadMenuClasses();
  vad_toolbar::RegisterToolBarClasses();
  vad_toolbar::RegisterToolBarButtonClasses();
  vad_toolbar::RegisterToolBarControlClasses();
  vad_toolbar::RegisterDockPanelClasses();
  vad_toolbar::RegisterCustomizerClasses();
  const std::string Layout = Folder + "/layout.ini", Custom = Folder + "/custom.ini";
  const std::string RegistryKey = "Software\\Bench\\Layout";
  std::printf("%-42s %12s %12s\n", "store", "ini file ms", "registry ms");
  for (const char* Location : {"plIniFile", "plRegistry"}) {
    const std::string Text = WindowText(Location, Location[2] == 'I' ? Layout : RegistryKey, Custom);
    OpenWindow(Text).reset();
    TIniFile(Utf8ToString(Custom)).WriteString(u"Cust", u"ToolBarItemCount", u"3");
  }
  const std::string SoundLayout = FileText(Layout), SoundCustom = FileText(Custom);
  const std::string SoundRegistry = FileText(Folder + "/registry.ini");
  for (size_t C = 0; C < Cases; ++C) {
    const TDamage& D = kDamages[C];
    double Best[2] = {1e9, 1e9};
    for (int R = 0; R < Rounds; ++R) {
      for (int L = 0; L < 2; ++L) {
        std::ofstream(Layout, std::ios::binary) << SoundLayout;
        std::ofstream(Custom, std::ios::binary) << SoundCustom;
        std::ofstream(Folder + "/registry.ini", std::ios::binary) << SoundRegistry;
        SetRegistryFolder(Folder);
        const bool Registry = L == 1 && std::strcmp(D.Section, "Dock") == 0;
        if (Registry) {
          vad_toolbar::TPersistence P(nullptr);
          P.SetKey(Utf8ToString(RegistryKey));
          P.SetSection(u"Dock");
          Damage(*P.OpenStore(), D);
        } else {
          TIniFile Store(Utf8ToString(std::strcmp(D.Section, "Dock") == 0 ? Layout : Custom));
          Damage(Store, D);
        }
        const std::string Text = WindowText(L == 0 ? "plIniFile" : "plRegistry", L == 0 ? Layout : RegistryKey, Custom);
        Best[L] = std::min(Best[L], OpenMilliseconds(Text));
      }
    }
    std::printf("%-42s %12.2f %12.2f\n", D.What, Best[0], Best[1]);
  }
  vad_toolbar::StopToolBarFamily();
  ShutdownGdiplusLayer();
  std::filesystem::remove_all(Folder);
  return 0;
}
