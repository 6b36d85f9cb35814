// Adding a tree of many files to a data project by dropping it on the disc tree, saving the
// project and opening it again, through the main window as a person does: the files are real,
// in folders of a thousand, and the saved project must hold every one of them again. Each add
// reports its wall time, the longest the window's thread left its message loop unserved, and
// when the status bar last changed (the project's true size shown). The hidden sorted list box
// that holds the project's lines is also timed alone, filled again with the saved lines.
// Usage: kestrune_project_bench [FILES...]   (default 5000 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopWatch.h"
#include "app/Program.h"
#include "app/SizeTexts.h"
#include "app/Unit1.h"
#include "controls/ShellControls.h"
#include "controls/VadOfficeStatusBar.h"
#include "graphics/VadGDIP.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Registry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFilesPerFolder = 1000;
// The shown size is taken as settled once it has not changed for this long.
constexpr double kSettledMs = 20000;
constexpr double kLongestSettleMs = 60000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The source files, under root/pc/tree in folders of a thousand.
void WriteSources(const fs::path& root, int files) {
  for (int i = 0; i < files; ++i) {
    const fs::path source =
        root / "pc" / "tree" / ("f" + std::to_string(i / kFilesPerFolder)) / ("file" + std::to_string(i) + ".txt");
    if (i % kFilesPerFolder == 0) fs::create_directories(source.parent_path());
    std::ofstream(source) << "x";
  }
}

struct TAddFigures {
  double Ms = 0, LongestGapMs = 0, SizeShownMs = 0;
};

// Serves the window until the shown size has settled.
void Settle(TLoopWatch& watch) {
  const Clock::time_point start = Clock::now();
  while (watch.QuietMs() < kSettledMs && MsSince(start) < kLongestSettleMs) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

template <class Add>
TAddFigures TimeAdd(TFrmMain& main, Add add) {
  TLoopWatch watch([&main] { return main.StatusBar->Panels()->Items(0)->Text(); });
  TAddFigures figures;
  watch.Start();
  const Clock::time_point start = Clock::now();
  add();
  figures.Ms = MsSince(start);
  Settle(watch);
  watch.Stop();
  figures.LongestGapMs = watch.LongestGapMs();
  figures.SizeShownMs = watch.LastChangeMs();
  return figures;
}

// The PC side shows the folder holding the tree alone, selected.
void ShowTree(TFrmMain& main, const fs::path& pc) {
  main.ShowShellFolder(Utf8ToString(pc.string()));
  Application->ProcessMessages();
  main.SelectAll1Click(nullptr);
}

void DropTree(TFrmMain& main) { main.FileListDragDrop(main.FileList, main.lbFiles, 10, 10); }

// Whether the status bar shows the size a burn would lay out.
bool ShowsTrueSize(TFrmMain& main) {
  if (!main.Burner->Prepare()) return false;
  const String laidOut = ProjectSizeText(main.Text(u"IDS_28"), static_cast<int64_t>(main.Burner->ImageSize()), false);
  return main.StatusBar->Panels()->Items(0)->Text() == laidOut;
}

int FileLines(const fs::path& project) {
  std::ifstream in(project, std::ios::binary);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind("FILE|", 0) == 0;
  return count;
}

bool Measure(int files) {
  char pattern[] = "/tmp/kes-project-bench-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  const fs::path root = pattern;
  fs::create_directories(root / "media");
  fs::create_directories(root / "registry");
  std::ofstream(root / "drives.ini")
      << "[Media]\nFolder=" << (root / "media").string()
      << "\n[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\n";
  setenv("QELVARON_DRIVES", (root / "drives.ini").c_str(), 1);
  SetRegistryFolder((root / "registry").string());
  WriteSources(root, files);

  TFrmMain* main = CreateProgramWindows();
  main->SetChooseJob([] { return -1; });
  main->Show();  // shown, as the program is: its hidden controls have their windows then
  Application->ProcessMessages();
  main->SetChooseJob([] { return 1; });
  main->btnNewClick(nullptr);
  ShowTree(*main, root / "pc");
  const TAddFigures drop = TimeAdd(*main, [&] { DropTree(*main); });
  const bool dropSized = ShowsTrueSize(*main);
  const String saved = Utf8ToString((root / "saved.kpj").string());
  main->UlozProjekt(saved);
  main->FrameMainMenu1mnuClearProjectClick(nullptr);
  const TAddFigures open = TimeAdd(*main, [&] { main->OtevriProjekt(saved); });
  const bool openSized = ShowsTrueSize(*main);
  const Clock::time_point saving = Clock::now();
  main->UlozProjekt(Utf8ToString((root / "out.kpj").string()));
  const double saveMs = MsSince(saving);
  const int savedFiles = FileLines(root / "out.kpj");
  std::vector<String> lines;
  for (int i = 0; i < main->ListBoxSave->Items()->Count(); ++i) lines.push_back(main->ListBoxSave->Items()->Strings(i));
  main->ListBoxSave->Items()->Clear();
  const Clock::time_point filling = Clock::now();
  for (const String& line : lines) main->ListBoxSave->Items()->Add(line);
  const double listMs = MsSince(filling);
  delete main;
  fs::remove_all(root);
  std::printf(
      "project files %d drop-ms %.0f drop-longest-gap-ms %.0f drop-size-shown-ms %.0f drop-true-size %s open-ms %.0f "
      "open-longest-gap-ms %.0f open-size-shown-ms %.0f open-true-size %s save-ms %.0f saved-files %d "
      "list-box-lines-ms %.0f\n",
      files, drop.Ms, drop.LongestGapMs, drop.SizeShownMs, dropSized ? "yes" : "no", open.Ms, open.LongestGapMs,
      open.SizeShownMs, openSized ? "yes" : "no", saveMs, savedFiles, listMs);
  std::fflush(stdout);
  return savedFiles == files && dropSized && openSized;
}

}  // namespace

int main(int argc, char** argv) {
  TApplication application(nullptr);
  StartGdiplusLayer();
  RegisterProgramClasses();
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {5000, 100000};
  bool whole = true;
  for (int files : counts) whole = Measure(files) && whole;
  ShutdownGdiplusLayer();
  return whole ? 0 : 1;
}
