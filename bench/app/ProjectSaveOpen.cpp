// Opening and saving a data project of many files through the main window, as the menu's
// Open and Save do after their dialogs: the files are real, in folders of a thousand, and the
// saved project must hold every one of them again. The hidden sorted list box that holds the
// project's lines is also timed alone, filled again with the saved lines.
// Usage: kestrune_project_bench [FILES...]   (default 5000 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "graphics/VadGDIP.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Registry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFilesPerFolder = 1000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The source files and a project naming them, folder lines first as a saved project has them.
fs::path WriteSourcesAndProject(const fs::path& root, int files) {
  std::ofstream project(root / "in.kpj", std::ios::binary);
  project << "\xEF\xBB\xBF";
  for (int folder = 0; folder * kFilesPerFolder < files; ++folder) project << "DIR|f" << folder << "|\r\n";
  for (int i = 0; i < files; ++i) {
    const std::string folder = "f" + std::to_string(i / kFilesPerFolder);
    const fs::path source = root / "src" / folder / ("file" + std::to_string(i) + ".txt");
    fs::create_directories(source.parent_path());
    std::ofstream(source) << "x";
    project << "FILE|\\" << folder << "|" << source.filename().string() << "|" << source.string() << "|\r\n";
  }
  return root / "in.kpj";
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
  const fs::path in = WriteSourcesAndProject(root, files);

  TFrmMain* main = CreateProgramWindows();
  main->ChooseJob = [] { return -1; };
  main->Show();  // shown, as the program is: its hidden controls have their windows then
  Application->ProcessMessages();
  main->ChooseJob = [] { return 1; };
  main->btnNewClick(nullptr);
  const Clock::time_point opening = Clock::now();
  main->OtevriProjekt(Utf8ToString(in.string()));
  const double openMs = MsSince(opening);
  const Clock::time_point saving = Clock::now();
  main->UlozProjekt(Utf8ToString((root / "out.kpj").string()));
  const double saveMs = MsSince(saving);
  const int saved = FileLines(root / "out.kpj");
  std::vector<String> lines;
  for (int i = 0; i < main->ListBoxSave->Items()->Count(); ++i) lines.push_back(main->ListBoxSave->Items()->Strings(i));
  main->ListBoxSave->Items()->Clear();
  const Clock::time_point filling = Clock::now();
  for (const String& line : lines) main->ListBoxSave->Items()->Add(line);
  const double listMs = MsSince(filling);
  delete main;
  fs::remove_all(root);
  std::printf("project files %d open-ms %.0f save-ms %.0f saved-files %d list-box-lines-ms %.0f\n", files, openMs,
              saveMs, saved, listMs);
  std::fflush(stdout);
  return saved == files;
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
