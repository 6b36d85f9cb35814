// Times closing a window of 20 docked toolbars whose layout goes to an INI
// file: the file holding only the layout, with 10,000 lines of the program's
// own settings beside it, and with a damaged 200 KB line in it; the quickest
// of several rounds each. Each round reads the window, shows it, then closes it.
//
//   close_store_bench [--rounds 5]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/toolbars/BenchWindow.h"
#include "graphics/VadGDIP.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarStartup.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace {

constexpr int kToolBars = 20;

// Lays the bars out three to a row, 130 pixels apart across and 27 down: index 7 gets Left 3 + 130
// * 1 = 133 and Top 1 + 27 * 2 = 55. The indentation and closing "end" fit inside the dock panel's
// object in WindowText.
std::string ToolBarText(int index) {
  const std::string name = "Bar" + std::to_string(index);
  std::string text = "    object " + name + ": TVadToolBar\n      Left = " + std::to_string(3 + 130 * (index % 3)) +
                     "\n      Top = " + std::to_string(1 + 27 * (index / 3)) + "\n";
  for (int i = 1; i <= 3; ++i)
    text += "      object " + name + "Button" + std::to_string(i) +
            ": TVadToolBarButton\n        Left = " + std::to_string(i * 23) +
            "\n        AutoSize = False\n        Width = 23\n      end\n";
  return text + "    end\n";
}

// The path goes between single quotes unescaped, so it must hold no quote itself. The bars are
// added before the panel's own "end", which makes them its children.
std::string WindowText(const std::string& file) {
  std::string text =
      "object BenchWindow: TForm\n  ClientWidth = 420\n  ClientHeight = 300\n"
      "  object Dock: TVadDockPanel\n    Persistence.Location = plIniFile\n    Persistence.Key = '" +
      file + "'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n";
  for (int i = 0; i < kToolBars; ++i) text += ToolBarText(i);
  return text + "  end\nend\n";
}

// The program's own settings kept in the same file, and a damaged line.
std::string OtherSettings(int lines, size_t damagedLength) {
  std::string text = "[Program]\n";
  for (int i = 0; i < lines; ++i) text += "Setting" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
  // One unbroken run of 'x' with no '=', so it is neither a section nor a key; a length of 0
  // leaves it out.
  if (damagedLength > 0) text += std::string(damagedLength, 'x') + "\n";
  return text;
}

struct TCase {
  const char* What;
  int Lines;
  size_t Damaged;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  // Steps by one, so the option is found at any position; a value that is no number reads as 0 and
  // is raised to one round.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  char pattern[] = "/tmp/close-store-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  TApplication app(nullptr);
  StartGdiplusLayer();
  vad_toolbar::StartToolBarFamily();
  // The window text names its controls by class, so the classes are registered before the first
  // window is read.
  vad_toolbar::RegisterToolBarClasses();
  vad_toolbar::RegisterToolBarButtonClasses();
  vad_toolbar::RegisterToolBarControlClasses();
  vad_toolbar::RegisterDockPanelClasses();
  const std::string file = folder + "/layout.ini";
  const std::string text = WindowText(file);
  const TCase cases[] = {{"layout only", 0, 0},
                         {"with 10,000 lines of other settings", 10000, 0},
                         {"with 10,000 lines and a damaged 200 KB line", 10000, 200 * 1024}};
  std::printf("%-48s %12s\n", "20 docked toolbars, INI store", "close ms");
  for (const TCase& c : cases) {
    double best = 1e9;
    for (int r = 0; r < rounds; ++r) {
      // Rewritten for each round, so no layout stored by an earlier close is left in it. The
      // temporary stream is closed at the end of this statement, before the window opens.
      std::ofstream(file, std::ios::binary) << OtherSettings(c.Lines, c.Damaged);
      auto form = OpenWindow(text);
      const auto start = std::chrono::steady_clock::now();
      // Destroying the form is the whole of the timed work; reading and showing it came before the
      // clock started.
      form.reset();
      best =
          std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%-48s %12.2f\n", c.What, best);
  }
  // Every form is gone by now, each reset within its round; the layers stop in the reverse order
  // of their start.
  vad_toolbar::StopToolBarFamily();
  ShutdownGdiplusLayer();
  std::filesystem::remove_all(folder);
  return 0;
}
