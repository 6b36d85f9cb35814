// Times adding lines one by one to a shown memo (Lines->Add, as a log window does) up to 1,000,
// 5,000 and 20,000 lines: the whole time and the cost of one line at the end.
//
//   memo_lines_bench [--counts 1000,5000,20000]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// Splits at commas, so "1000,5000" gives 1000 and 5000. A part that isn't a number becomes 0, and
// an empty text gives no counts at all.
std::vector<int> ParseCounts(const char* text) {
  std::vector<int> counts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) counts.push_back(std::atoi(part.c_str()));
  return counts;
}

// Number 2 gives "Writing track 2 of the disc: sector 150 done". Copying character by character
// into the wide string works because the text is plain ASCII.
String LineText(int number) {
  const std::string text =
      "Writing track " + std::to_string(number) + " of the disc: sector " + std::to_string(number * 75) + " done";
  return String(text.begin(), text.end());
}

// Each count gets a new form and so an empty memo. The form owns the memo and frees it.
void Measure(int count) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 640, 480);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetAlign(alClient);
  memo->SetScrollBars(ssVertical);
  form.Show();
  // Handles the messages from showing the form before the clock starts.
  Application->ProcessMessages();
  const auto start = std::chrono::steady_clock::now();
  auto lastStart = start;
  for (int i = 0; i < count; ++i) {
    // With a count of 0 this is never reached and lastStart stays equal to start.
    if (i == count - 1) lastStart = std::chrono::steady_clock::now();
    memo->Lines()->Add(LineText(i));
  }
  const auto end = std::chrono::steady_clock::now();
  // Messages still waiting after the last line are handled outside the measured time.
  Application->ProcessMessages();
  const double total = std::chrono::duration<double>(end - start).count();
  const double last = std::chrono::duration<double, std::micro>(end - lastStart).count();
  std::printf("%6d lines: %8.3f s in all, last line %8.1f us, %d lines read back\n", count, total, last,
              memo->Lines()->Count());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts = {1000, 5000, 20000};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--counts") == 0) counts = ParseCounts(argv[i + 1]);
  }
  TApplication application(nullptr);
  for (int count : counts) Measure(count);
  return 0;
}
