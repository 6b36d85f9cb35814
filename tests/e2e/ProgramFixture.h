#pragma once
// The program's windows made as the program makes them, against the stand-in engine with
// drives, media, settings and source files of each test's own; message boxes and input
// boxes are answered as a person would, and what they said is kept.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "controls/ShellControls.h"
#include "controls/VadOfficeStatusBar.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/DriveSandbox.h"
#include "tests/support/WavFile.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string Utf8(const String& text) { return StringToUtf8(text); }
inline String U16(const fs::path& path) { return Utf8ToString(path.string()); }
// A picture's file: in the folder KESTRUNE_SCREENSHOTS names, else in root.
String PictureFile(const fs::path& root, const std::string& name);
// The colour of one pixel of a picture file.
TColor PixelOfPicture(const String& file, int x, int y);
using kes_test::CdWav;
// Every node of the tree, indented two blanks a level.
std::vector<std::string> TreeLines(const TTreeView& tree);
// A box's text without its line breaks: a box breaks a word too long for a line.
std::string Unbroken(std::string text);

// One blank BD-RE writer and one DVD+RW writer.
inline constexpr const char* kTwoWriters =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=BD-RE\n"
    "[Drive F]\nVendor=QELVARON\nProduct=Second Writer\nProfile=writer\nMedium=DVD+RW\n";

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "Lang" (nothing when empty) and the drive configuration, then makes the windows.
  void Start(const std::string& lang = "en", const std::string& drives = kTwoWriters);
  // Start and a data-disc job, as the chooser's first tile gives it.
  void StartDataDisc(const std::string& lang = "en");
  void UseDrives(const std::string& drives) const;

  std::string RegistryValue(const char16_t* name) const;
  void WriteRegistryString(const char16_t* name, const String& value) const;

  fs::path WriteSource(const std::string& relative, const std::string& contents = "data") const;
  // Rows of FileList as "caption|size".
  std::vector<std::string> Rows() const;
  std::vector<std::string> Captions() const;
  // Selects the rows with these captions only.
  void SelectRows(const std::vector<std::string>& captions) const;
  // The middle of the row with this caption, in the list's client coordinates.
  TPoint RowPoint(TListView& list, const std::string& caption) const;
  // The rows of the folder tree the folder with this name shows on, top and bottom (excluded):
  // a row at the tree's foot may show only in part, above the scroll bar along it.
  std::pair<int, int> FolderRows(const std::string& name) const;
  // The middle of what shows of the folder tree's row with this name, where a person clicks it.
  TPoint FolderPoint(const std::string& name) const;
  // Drags the PC side's row with this caption into the disc tree with the mouse.
  void DragToTree(const std::string& caption);
  // Runs work from the message loop that is running then (a dialog's own).
  void Later(std::function<void()> work);
  // Runs steps one after another from the running loop, each once the loop has
  // taken the input the step before gave, as it takes a person's.
  void LaterSteps(std::deque<std::function<void()>> steps);
  // Lets posted messages and timers run.
  void Pump(int rounds = 5) const;

  // Texts of the boxes shown so far, in order.
  std::vector<std::string> Boxes;
  // Their window captions, in the same order.
  std::vector<std::string> BoxCaptions;
  // Where they stood on the screen, and their OK buttons (empty when none), in the same order.
  struct TBoxPlace {
    TRect Box;
    TRect Ok;
  };
  std::vector<TBoxPlace> BoxPlaces;
  // Answers for the coming input boxes: the text typed before OK; none: Cancel.
  std::deque<std::optional<std::string>> InputAnswers;
  // Buttons ("Yes", "No", "Cancel", "OK") pressed in the coming message boxes; none: Escape; an
  // empty name leaves the box open for the test to answer.
  std::deque<std::string> BoxButtons;
  // Looks at each box as it stands, before it is answered.
  std::function<void(TCustomForm&)> SeeBox;
  fs::path Root;
  TFrmMain* Main = nullptr;

 private:
  void AnswerDialog(TCustomForm& form);
  kes_test::TDriveSandbox FSandbox;
  HWND FLater = nullptr;
  std::deque<std::function<void()>> FLaterWork;
};

}  // namespace e2e
