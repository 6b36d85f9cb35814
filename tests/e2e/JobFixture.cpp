/*
 * Drives the shown program with synthetic clicks and keys and reads back its log, its boxes and
 * the drives' medium files. Input meant for a window that a click is about to open is queued with
 * Later or LaterSteps before that click. A job is opened through the chooser or the tree, started
 * from its window, and waited for by counting job-done lines in that window's log, so the log has
 * to be read before the window is closed.
 */
#include "JobFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "app/ImportSession.h"
#include "app/UnitDiscInfo.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/DialogsForm.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace e2e {

void JobTest::StartShown(const std::string& lang, const std::string& drives) {
  Start(lang, drives);
  // The chooser opens by the tests' clicks only, not once more at the first paint.
  ChooserShown = true;
  Main->SetChooseJob(ChooseJobInWindow);
  Main->Show();
  Pump();
}

TVadMetroTile& JobTest::ChooserTile(const char16_t* name) const {
  auto* tile = dynamic_cast<TVadMetroTile*>(FrmNewProject->FindComponent(name));
  // A missing name and a component of another class both give null here, so Choose throws before
  // it has clicked anything.
  if (!tile) throw std::runtime_error("no tile " + Utf8(name));
  return *tile;
}

void JobTest::Choose(const char16_t* category, const char16_t* job, int drive) {
  TVadMetroTile& categoryTile = ChooserTile(category);
  TVadMetroTile& jobTile = ChooserTile(job);
  Later([this, &categoryTile, &jobTile, drive] {
    InputClick(categoryTile, TPoint(20, 20));
    if (drive >= 0) PickItem(*FrmNewProject->cmbDrives, drive);
    // Queued from inside the first step, so the job tile is clicked only after the category click
    // and the drive pick have been sent.
    Later([&jobTile] { InputClick(jobTile, TPoint(40, 20)); });
  });
  InputClick(*Main->btnNew, TPoint(20, 20));
  Pump();
}

void JobTest::ShowDiscInfoFromChooser(const std::function<void()>& work) {
  LaterSteps({[] { InputClick(*FrmNewProject->lbtnTools, TPoint(20, 20)); },
              [this] { InputClick(ChooserTile(u"VadMetroTileinfo"), TPoint(40, 20)); },
              [work] {
                // A failed ASSERT leaves only this lambda: work and the click on Close are then
                // skipped.
                ASSERT_TRUE(FrmDiscInfo->Visible());
                work();
                InputClick(*FrmDiscInfo->btnClose, TPoint(20, 20));
              },
              [] { PostMessage(FrmNewProject->Handle(), WM_CLOSE, 0, 0); }});
  InputClick(*Main->btnNew, TPoint(20, 20));
  Pump();
  EXPECT_FALSE(FrmDiscInfo->Visible());
}

void JobTest::AnswerFileDialog(TOpenDialog& dialog, const std::string& file) {
  // The handler stays on the dialog, so a later showing gets the same answer until another call
  // replaces it. The name is captured by value because callers pass temporaries.
  dialog.OnShow = [this, &dialog, file](TPersistent*) {
    Later([&dialog, file] {
      if (file.empty()) {
        InputKey(VK_ESCAPE);
        return;
      }
      SetDlgItemText(dialog.Handle(), edt1, Utf8ToString(file));
      InputKey(VK_RETURN);
    });
  };
}

void JobTest::AddToTree(const fs::path& source) {
  ASSERT_TRUE(Main->Burner->AddFile(U16(source), u"\\", U16(source.filename()), false, spDontSavePath));
  Main->UpdateFileList();
}

std::vector<std::string> JobTest::LogEntries() const {
  std::vector<std::string> entries;
  if (!Job()) return entries;
  for (int i = 0; i < Job()->memMessages->Lines()->Count(); ++i) {
    const std::string line = Utf8(Job()->memMessages->Lines()->Strings(i));
    // Cuts the first 20 bytes, the time stamp: a line of 26 bytes keeps its last 6. A line of 20
    // bytes or fewer is kept whole.
    entries.push_back(line.size() > 20 ? line.substr(20) : line);
  }
  return entries;
}

void JobTest::OpenDataDiscJob(const std::vector<fs::path>& files) {
  Choose(u"lbtnData", u"VadMetroTile1");
  for (const fs::path& file : files) AddToTree(file);
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
}

void JobTest::RunJob() {
  // Counted before the click: a quick job counted only afterwards would already be included, and
  // the wait would run to its deadline.
  const int endedBefore = JobsEnded();
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  Pump();
  WaitForJobEnd(endedBefore);
}

void JobTest::OpenJobFromTree(const std::vector<std::string>& captions) {
  for (const std::string& caption : captions) DragToTree(caption);
  ASSERT_EQ(Captions(), captions);
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump();
  ASSERT_NE(Job(), nullptr);
}

void JobTest::BurnFromTree(const std::vector<std::string>& captions) {
  // A fatal failure returns only from the helper it happens in; without this check RunJob would go
  // on to use a null Job().
  ASSERT_NO_FATAL_FAILURE(OpenJobFromTree(captions));
  RunJob();
  CloseJobWindow();
}

void JobTest::CloseJobWindow() {
  ASSERT_NE(Job(), nullptr);
  Job()->Close();
  Pump();
  EXPECT_EQ(Job(), nullptr);
}

int JobTest::JobsEnded() const {
  // The job-done word is the window's language's.
  const std::string jobDone = "[" + Utf8(Main->Text(u"IDS_4")) + "]";
  const std::vector<std::string> lines = LogEntries();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(jobDone); }));
}

void JobTest::WaitForJobEnd(int endedBefore) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Any change of the count ends the loop, but only a rise passes the ASSERT below.
  while (JobsEnded() == endedBefore && std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Pump();
  ASSERT_GT(JobsEnded(), endedBefore) << "the job did not end; boxes: " << ::testing::PrintToString(Boxes)
                                      << ", log: " << ::testing::PrintToString(LogEntries());
}

void JobTest::PumpTimers() {
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Pump();
  }
}

bool JobTest::StartAndWaitForEndBox() {
  // Boxes keeps earlier entries, so a new box shows as growth. The box can open before the
  // job-done, hence the wait for Burning to end as well.
  const size_t boxesBefore = Boxes.size();
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((Boxes.size() == boxesBefore || Main->Burning()) && std::chrono::steady_clock::now() < deadline) PumpTimers();
  return Boxes.size() > boxesBefore;
}

void JobTest::PickItem(TComboBox& box, int index) {
  box.SetFocus();
  // At most one of the two loops sends keys: from item 0 to 2 it is two Downs, from 2 to 0 two
  // Ups.
  for (int i = box.ItemIndex(); i < index; ++i) InputKey(VK_DOWN);
  for (int i = box.ItemIndex(); i > index; --i) InputKey(VK_UP);
  Pump();
}

fs::path JobTest::Sectors(char drive) const {
  std::ifstream state(Root / "media" / (drive + std::string(".medium")));
  for (std::string line; std::getline(state, line);)
    if (line.starts_with("Sectors=")) return Root / "media" / line.substr(8);
  // Reached when the state file cannot be read or has no Sectors line; drive E then gives
  // media/E.img.
  return Root / "media" / (drive + std::string(".img"));
}

void JobTest::ImportSession(const std::string& row) {
  Later([this, row] {
    auto* import = dynamic_cast<TFrmImportSession*>(Screen->ActiveForm());
    ASSERT_NE(import, nullptr);
    InputClick(*import->lstSession, RowPoint(*import->lstSession, row));
    InputClick(*import->btnBurn, TPoint(10, 10));
  });
  InputClick(*Main->btnSession, TPoint(20, 20));
  Pump();
}

}  // namespace e2e
