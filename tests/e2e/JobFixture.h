#pragma once
// The program on the screen with its real job chooser: jobs are chosen by clicking the
// chooser's tiles, files are named in the file dialogs by typing, and the job window is
// looked at and driven as a person does.
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/BurnProgress.h"
#include "controls/VadSmoothTabPager.h"
#include "app/UnitNewProject.h"

class TComboBox;
class TOpenDialog;
class TVadMetroTile;

namespace e2e {

class JobTest : public ProgramTest {
 protected:
  // Starts the program shown, with the chooser answering the New tile.
  void StartShown(const std::string& lang = "en", const std::string& drives = kTwoWriters);
  TVadMetroTile& ChooserTile(const char16_t* name) const;
  // Clicks New, then the category tile and the job tile in the chooser; with a drive index,
  // the chooser's drive box picks that drive first.
  void Choose(const char16_t* category, const char16_t* job, int drive = -1);
  // Opens the disc-information window from the chooser's Tools page, runs work while it is
  // open, clicks its Close tile and closes the chooser.
  void ShowDiscInfoFromChooser(const std::function<void()>& work);
  // The next file dialog gets this name typed and confirmed; none: it is cancelled.
  void AnswerFileDialog(TOpenDialog& dialog, const std::string& file);
  // Adds a file to the root of the disc tree and lists it.
  void AddToTree(const fs::path& source);
  // The job window's log lines without their time stamps.
  std::vector<std::string> LogEntries() const;
  TFrmBurnProgress* Job() const { return Main->BurnProgressForm(); }
  // A data disc with these files in its root, its job window open from the Burn tile.
  void OpenDataDiscJob(const std::vector<fs::path>& files);
  // Clicks the job window's Burn tile and waits until the engine's job has ended.
  void RunJob();
  // Drags these rows of the PC side into the tree, then runs the job from the Burn tile and
  // closes the job window.
  // Drags the PC side's items into the tree and opens the job window with the Burn button.
  void OpenJobFromTree(const std::vector<std::string>& captions);
  void BurnFromTree(const std::vector<std::string>& captions);
  void CloseJobWindow();
  // Waits until the running job has ended: more job-done lines are logged than before it.
  void WaitForJobEnd(int endedBefore = 0);
  // The job-done lines of the log.
  int JobsEnded() const;
  // Lets the timers run for a while.
  void PumpTimers();
  // Clicks the job window's Start and waits, 60 s at most, until the job has ended with a new box
  // shown; false when none came.
  bool StartAndWaitForEndBox();
  // Picks item index of a drop-down list with the keyboard, as a person does.
  void PickItem(TComboBox& box, int index);
  // The sector file of the drive's medium, as its state file names it.
  fs::path Sectors(char drive) const;
  // Clicks the Update disc tile, then the import window's row with this caption and
  // "Import selected".
  void ImportSession(const std::string& row);
};

}  // namespace e2e
