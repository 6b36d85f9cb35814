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

#include "bench/toolbars/BenchWindow.h"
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

// Builds the text at the depth of a child of Dock, with the header line indented by four spaces.
// The toolbar's name prefixes its buttons' names to keep them unique in the window, so Standard
// holds StandardButton1 to StandardButton3 at Left 10, 20 and 30.
std::string ToolBarText(const std::string& name, int top) {
  std::string text = "    object " + name + ": TVadToolBar\n      Left = 3\n      Top = " + std::to_string(top) + "\n";
  for (int i = 1; i <= 3; ++i)
    text += "      object " + name + "Button" + std::to_string(i) +
            ": TVadToolBarButton\n        Left = " + std::to_string(i * 10) +
            "\n        AutoSize = False\n        Width = 23\n      end\n";
  return text + "    end\n";
}

// `location` is "plIniFile" with the layout file, or "plRegistry" with a key path.
std::string WindowText(const std::string& location, const std::string& key, const std::string& customizer) {
  // The location goes in bare because it is an enumeration name, while key and customizer are
  // quoted strings and so must hold no single quote. Tools is a child of the form, not of Dock, so
  // substr(2) drops two spaces of its first line's indent. The names the components refer to each
  // other by (mmMain, Tools) must match the objects declared here.
  return "object BenchWindow: TForm\n  ClientWidth = 400\n  ClientHeight = 200\n"
         "  object mmMain: TVadMainMenu\n    object miFile: TMenuItem\n      Caption = '&File'\n    end\n  end\n"
         "  object Dock: TVadDockPanel\n    Persistence.Location = " +
         location + "\n    Persistence.Key = '" + key +
         "'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n"
         "    object MenuBar: TVadToolBar\n      Left = 3\n      Top = 1\n      Menu = mmMain\n    end\n" +
         ToolBarText("Standard", 28) + ToolBarText("Format", 55) + ToolBarText("View", 82) + "  end\n" +
         ToolBarText("Tools", 150).substr(2) + "  object Cust: TVadToolBarCustomizer\n    FileName = '" + customizer +
         "'\n    VadToolBar = Tools\n  end\nend\n";
}

// Reads the file byte for byte. A file that can't be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The clock stops before the form is destroyed, so closing the window, and whatever it saves then,
// stays out of the figure.
double OpenMilliseconds(const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  auto form = OpenWindow(text);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  form.reset();
  return ms;
}

// One row of the result table. Section also picks the store to damage: "Dock" means the layout,
// anything else the customizer's file. Keys pairs each key with the text written over it.
struct TDamage {
  const char* What;
  const char* Section;
  std::vector<std::pair<const char*, const char*>> Keys;
};

// The first row has no keys and so gives the baseline. It has to stay first, because --cases keeps
// rows from the top. Keys such as "Standard.Row" use the toolbar names given in WindowText.
const TDamage kDamages[] = {
    {"sound stores", "Dock", {}},
    {"dock: counts 2147483647", "Dock", {{"ToolBarCount", "2147483647"}, {"RowCount", "2147483647"}}},
    {"dock: 2000000 toolbars, 4096 rows", "Dock", {{"ToolBarCount", "2000000"}, {"RowCount", "4096"}}},
    {"dock: rows and bounds out of range",
     "Dock",
     {{"Standard.Row", "999999"}, {"Format.Left", "-50000"}, {"View.Width", "999999"}}},
    {"customised: ToolBarItemCount 2147483647", "Cust", {{"ToolBarItemCount", "2147483647"}}},
    {"customised: ToolBarItemCount 2000000", "Cust", {{"ToolBarItemCount", "2000000"}}},
};

// Overwrites just the listed keys, so the rest of the section keeps its sound values. Working on
// the base class lets ini files and the registry store share it.
void Damage(TCustomIniFile& store, const TDamage& d) {
  for (auto [key, value] : d.Keys) store.WriteString(Utf8ToString(d.Section), Utf8ToString(key), Utf8ToString(value));
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  size_t cases = std::size(kDamages);
  // Stops one short of the end, so an option given last without a value is ignored.
  for (int i = 1; i + 1 < argc; ++i) {
    // At least one round is needed, or the starting value of best would be printed as a time.
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    // A number above the row count is cut to it, and a negative one turns huge in the cast and is
    // cut as well. Text that isn't a number counts as 0 and runs no rows.
    if (std::strcmp(argv[i], "--cases") == 0) cases = std::min(cases, static_cast<size_t>(std::atoi(argv[i + 1])));
  }
  // mkdtemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/damaged-store-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  SetRegistryFolder(folder);
  TApplication app(nullptr);
  StartGdiplusLayer();
  vad_toolbar::StartToolBarFamily();
  // Reading a window from text creates its objects by class name, so the classes must be
  // registered before the first OpenWindow.
  RegisterClasses<TMenuItem>();
  vad_toolbar::RegisterVadMenuClasses();
  vad_toolbar::RegisterToolBarClasses();
  vad_toolbar::RegisterToolBarButtonClasses();
  vad_toolbar::RegisterToolBarControlClasses();
  vad_toolbar::RegisterDockPanelClasses();
  vad_toolbar::RegisterCustomizerClasses();
  const std::string layout = folder + "/layout.ini", custom = folder + "/custom.ini";
  const std::string registryKey = "Software\\Bench\\Layout";
  std::printf("%-42s %12s %12s\n", "store", "ini file ms", "registry ms");
  for (const char* location : {"plIniFile", "plRegistry"}) {
    // The third character tells the two names apart: 'I' in "plIniFile", 'R' in "plRegistry".
    const std::string text = WindowText(location, location[2] == 'I' ? layout : registryKey, custom);
    // Opening and closing the window once makes it save its own sound layout in this location.
    OpenWindow(text).reset();
    // Three matches the number of buttons ToolBarText puts in Tools.
    TIniFile(Utf8ToString(custom)).WriteString(u"Cust", u"ToolBarItemCount", u"3");
  }
  // Taken once both locations have been saved, and kept in memory so that each round starts from
  // the same bytes.
  const std::string soundLayout = FileText(layout), soundCustom = FileText(custom);
  const std::string soundRegistry = FileText(folder + "/registry.ini");
  for (size_t c = 0; c < cases; ++c) {
    const TDamage& d = kDamages[c];
    double best[2] = {1e9, 1e9};
    for (int r = 0; r < rounds; ++r) {
      for (int l = 0; l < 2; ++l) {
        // All three stores are put back before every opening, which clears the last damage and
        // anything the last window saved. Each temporary stream closes at the end of its
        // statement, so the files are complete before they are read.
        std::ofstream(layout, std::ios::binary) << soundLayout;
        std::ofstream(custom, std::ios::binary) << soundCustom;
        std::ofstream(folder + "/registry.ini", std::ios::binary) << soundRegistry;
        SetRegistryFolder(folder);
        // The customizer takes a file name in both columns, so a "Cust" row damages custom.ini
        // each time and its columns differ only in where the sound dock layout is kept.
        const bool registry = l == 1 && std::strcmp(d.Section, "Dock") == 0;
        if (registry) {
          // Uses the same key and section as Dock's Persistence in WindowText, so the damage lands
          // where the window will read.
          vad_toolbar::TPersistence p(nullptr);
          p.SetKey(Utf8ToString(registryKey));
          p.SetSection(u"Dock");
          Damage(*p.OpenStore(), d);
        } else {
          TIniFile store(Utf8ToString(std::strcmp(d.Section, "Dock") == 0 ? layout : custom));
          Damage(store, d);
        }
        const std::string text = WindowText(l == 0 ? "plIniFile" : "plRegistry", l == 0 ? layout : registryKey, custom);
        best[l] = std::min(best[l], OpenMilliseconds(text));
      }
    }
    std::printf("%-42s %12.2f %12.2f\n", d.What, best[0], best[1]);
  }
  // Shuts down in the reverse order of the start.
  vad_toolbar::StopToolBarFamily();
  ShutdownGdiplusLayer();
  std::filesystem::remove_all(folder);
  return 0;
}
