// Times the PC-side file list (TShellListView in report view) entering and refreshing folders
// of 5,000 and 100,000 files until its first screen is painted, refreshing with every file
// selected (the selection is kept by name), and paging through the 100,000-file folder, the
// quickest of five rounds each. The folders are made in a temporary
// home folder, with names of several types and some without an extension.
//
//   shell_list_bench [--counts 5000,100000] [--rounds 5]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ShellControls.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

namespace {

const char* const kExtensions[] = {".txt", ".wav", ".iso", ".jpg", ".pdf", ".mp3", ".cue", ""};

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string MakeFolder(const std::string& home, int count) {
  const std::string folder = home + "/files-" + std::to_string(count);
  CreateDir(Utf8ToString(folder));
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/file-%06d%s", i, kExtensions[i % std::size(kExtensions)]);
    std::ofstream(folder + name) << "bench " << i;
  }
  return folder;
}

std::vector<int> ParseCounts(const char* text) {
  std::vector<int> counts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) counts.push_back(std::atoi(part.c_str()));
  return counts;
}

class TBench {
 public:
  TBench() : form_(nullptr), list_(new TShellListView(&form_)) {
    form_.SetBounds(0, 0, 640, 480);
    list_->SetParent(&form_);
    list_->SetViewStyle(vsReport);
    list_->SetMultiSelect(true);
    list_->SetBounds(0, 0, 640, 480);
    form_.Show();
    Paint();
  }
  // Work done and the list's first screen painted.
  double Timed(const std::function<void()>& work) {
    return Seconds([&] {
      work();
      Paint();
    });
  }
  TShellListView& List() { return *list_; }

 private:
  void Paint() {
    list_->Repaint();
    Application->ProcessMessages();
  }
  TForm form_;
  TShellListView* list_;
};

void Measure(TBench& bench, const std::string& home, const std::string& folder, int count, int rounds) {
  double enter = 1e9, refresh = 1e9, refreshSelected = 1e9;
  for (int round = 0; round < rounds; ++round) {
    bench.List().SetRoot(Utf8ToString(home));
    enter = std::min(enter, bench.Timed([&] { bench.List().SetRoot(Utf8ToString(folder)); }));
    refresh = std::min(refresh, bench.Timed([&] { bench.List().Refresh(); }));
    bench.List().SelectAll();
    refreshSelected = std::min(refreshSelected, bench.Timed([&] { bench.List().Refresh(); }));
  }
  std::printf(
      "%7d files: enter %8.1f ms, refresh %8.1f ms, refresh with all selected %8.1f ms (rows %d, %d selected)\n", count,
      enter * 1e3, refresh * 1e3, refreshSelected * 1e3, bench.List().Items()->Count(), bench.List().SelCount());
}

// Pages spread over the whole list, each made visible and painted.
void MeasurePaging(TBench& bench, int count) {
  constexpr int kPages = 200;
  const double total = bench.Timed([&] {
    for (int page = 0; page < kPages; ++page) {
      bench.List().Items()->Item(static_cast<int>(int64_t{count - 1} * page / (kPages - 1)))->MakeVisible(false);
      bench.List().Repaint();
      Application->ProcessMessages();
    }
  });
  std::printf("%7d files: a page shown in %.2f ms on average (%d pages over the list)\n", count, total * 1e3 / kPages,
              kPages);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts{5000, 100000};
  int rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--counts") == 0) counts = ParseCounts(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  char pattern[] = "/tmp/shell-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string home = pattern;
  setenv("HOME", home.c_str(), 1);
  setenv("LANG", "C", 1);
  TApplication application(nullptr);
  RegisterShellControlsClasses();
  {
    TBench bench;
    for (int count : counts) {
      const std::string folder = MakeFolder(home, count);
      Measure(bench, home, folder, count, rounds);
      MeasurePaging(bench, count);
    }
  }
  return std::system(("rm -rf '" + home + "'").c_str()) == 0 ? 0 : 1;
}
