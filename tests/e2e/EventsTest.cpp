// The engine's job events on the main window: bars, taskbar progress, time and caption, the
// log lines in the job window, the end of a job, and the error messages.
#include <chrono>
#include <thread>

#include "ProgramFixture.h"
#include "app/BurnProgress.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Taskbar.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/SystemClock.h"

namespace e2e {
namespace {

// Calls the main window's engine event handlers directly, with its own burner as the sender, so
// event order, error texts and percentages are exact and no disc is written. The handlers act on
// state the tests set first: the job number, the copy step, the burning flag and Verifying.
// Results are read from the job window, the taskbar, that same state and the recorded boxes.
// OpenJobWindow has to follow the program's start, because it needs the main window.
class Events : public ProgramTest {
 protected:
  void OpenJobWindow() {
    Main->SetBurnProgressForm(CreateBurnProgressForm(Main));
    Job = Main->BurnProgressForm();
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Job->memMessages->Lines()->Count(); ++i)
      lines.push_back(Utf8(Job->memMessages->Lines()->Strings(i)));
    return lines;
  }
  // The log lines without their time stamps "dd.mm.yyyy hh:mm:ss ", each checked to carry one.
  std::vector<std::string> LogEntries() const {
    // The stamp takes 20 characters: 10 for the date, a space, 8 for the time and a space. Cutting
    // there leaves the entry starting at its bracket. The pattern is one longer because it
    // includes that bracket.
    std::vector<std::string> entries;
    for (const std::string& line : LogLines()) {
      const std::string shape = "00.00.0000 00:00:00 [";
      bool stamped = line.size() > shape.size();
      // A 0 in the pattern stands for any digit and other characters must match exactly. The cast
      // is needed because isdigit is undefined for negative values, which bytes of non-ASCII text
      // can have.
      for (size_t i = 0; stamped && i < shape.size(); ++i)
        stamped = shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == shape[i];
      EXPECT_TRUE(stamped) << line;
      entries.push_back(line.substr(20));
    }
    return entries;
  }
  // Stays null in tests that don't call OpenJobWindow; the log helpers read through it and need
  // the window open.
  TFrmBurnProgress* Job = nullptr;
};

TEST_F(Events, ProgressMovesTheBarsTheTaskbarTheTimeAndTheCaption) {
  StartDataDisc();
  OpenJobWindow();
  // 3723000 ms is 3600000 + 120000 + 3000, so the job seems to have started 1 hour, 2 minutes and
  // 3 seconds ago.
  Main->SetBurnStart(GetTickCount() - 3723000);
  // The bars cut off the fraction, 70.9 giving 70, while the caption rounds to one decimal. 45.25
  // is exact in a float and so a true tie: 45.3 expects it to go up, where rounding half to even
  // would give 45.2.
  Main->BurnerProcess(Main->Burner, 45.25f, 70.9f, 0, 0, 0);
  EXPECT_EQ(Job->pbProgress->Position(), 45);
  EXPECT_EQ(Job->pbBuffer->Position(), 70);
  EXPECT_EQ(Main->Taskbar->ProgressValue(), 45);
  EXPECT_EQ(Main->Taskbar->ProgressState(), TTaskBarProgressState::Normal);
  EXPECT_EQ(Utf8(Job->lblTime->Caption()), "01:02:03");
  EXPECT_EQ(Utf8(Job->Caption()), "45.3% written to E: [Disc]") << "the title names the drive";
  // Job is the operation number given to SetOperationWhat. The case with 6 sets Verifying too and
  // still expects the erasing caption, so the job number decides there before the flag does.
  struct Case {
    int32_t Job;
    bool Verifying;
    const char* Caption;
  } cases[] = {{1, true, "45.3% verified on E: [Disc]"},
               {6, true, "45.3% erasing E:"},
               {4, false, "45.3% copying to E:"},
               {5, false, "45.3% written to E: [disc.iso]"},
               {7, false, "45.3% image of E: [new.iso]"}};
  // Each names its kind and the drive it works on; an image job names its image file too.
  Main->OpenDialogISO->SetFileName(U16(Root / "disc.iso"));
  Main->SaveDialogISO->SetFileName(U16(Root / "new.iso"));
  for (const Case& c : cases) {
    Main->SetOperationWhat(c.Job);
    Verifying = c.Verifying;
    Main->BurnerProcess(Main->Burner, 45.25f, 0, 0, 0, 0);
    EXPECT_EQ(Utf8(Job->Caption()), c.Caption);
  }
  // The last case leaves the flag false already; this line keeps later events out of verify mode
  // even if the cases are reordered.
  Verifying = false;
}

TEST_F(Events, TheLogTellsEachEventAndTheEndOfTheJob) {
  StartDataDisc();
  OpenJobWindow();
  // Set by hand because no burn was started; otherwise the check that the flag is cleared at the
  // end would prove nothing.
  Main->SetBurning(true);
  Main->BurnerBurnFile(Main->Burner, u"\\docs\\a.txt");
  // Shown from a timer, as the window's loop serves it.
  for (const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       Job->lblFile->Caption().empty() && std::chrono::steady_clock::now() < limit;) {
    // Sleeping and pumping in turns lets the timer fall due and be served. The loop ends once the
    // label has text, or after ten seconds, when the check below fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Pump();
  }
  EXPECT_EQ(Utf8(Job->lblFile->Caption()), "\\docs\\a.txt");
  Main->BurnerStartVerify(Main->Burner);
  EXPECT_TRUE(Verifying);
  Main->BurnerVerifyFile(Main->Burner, u"a.txt");
  Main->BurnerVerifyError(Main->Burner, u"b.txt", u"differs");
  Main->BurnerVerifyDone(Main->Burner, 1);
  EXPECT_FALSE(Verifying);
  Main->BurnerFinalize(Main->Burner);
  Main->BurnerBurnDone(Main->Burner, u"");
  Main->BurnerJobDone(Main->Burner);
  // The burnt file is missing from this list: it shows only in the label, while a verified file
  // gets a log line.
  EXPECT_EQ(LogEntries(),
            (std::vector<std::string>{"[StartVerify] ", "[VerifyFile] a.txt", "[VerifyError] b.txt: differs",
                                      "[VerifyDone] 1 errors", "[Finalize] ", "[BurnDone] No Errors", "[JobDone] "}));
  EXPECT_FALSE(Main->Burning());
  EXPECT_EQ(Main->Taskbar->ProgressState(), TTaskBarProgressState::None);
  // Burn-done and job-done together give a single box, and the one verify error does not change
  // its text.
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Operation finished."}));
}

TEST_F(Events, AFailedBurnOrEraseSaysItFailed) {
  StartDataDisc();
  OpenJobWindow();
  Main->BurnerBurnDone(Main->Burner, u"write error");
  Main->SetOperationWhat(6);
  Main->BurnerEraseDone(Main->Burner, u"not erasable");
  // An empty error text means success: the erase is logged but adds no box.
  Main->BurnerEraseDone(Main->Burner, u"");
  EXPECT_EQ(LogEntries(), (std::vector<std::string>{"[BurnDone] Errors: write error",
                                                    "[EraseDone] Errors: not erasable", "[EraseDone] "}));
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Errors: write error", "Errors: not erasable"}))
      << "a failed erase is told as a failed burn is, a finished one ends quietly";
}

TEST_F(Events, ACopyMovesToItsSecondStepWhenTheImageIsMade) {
  StartDataDisc();
  OpenJobWindow();
  Main->SetOperationWhat(4);
  // Step 1 of a copy makes the image. The same burn-done event is therefore logged as CopyDone,
  // and the step moves on to 2.
  Main->SetOperationWhat4CopyBurn(1);
  Main->SetBurning(true);
  Main->BurnerBurnDone(Main->Burner, u"");
  Main->BurnerJobDone(Main->Burner);
  EXPECT_EQ(Main->OperationWhat4CopyBurn(), 2);
  EXPECT_EQ(Utf8(Job->btnBurn->Caption()), "Start burning");
  EXPECT_EQ(LogEntries(), (std::vector<std::string>{"[CopyDone] No Errors", "[JobDone] ",
                                                    "[Please insert blank medium to drive...] "}));
}

// No job window is opened here, so the handlers have to cope with its absence and still keep the
// burning flag and show the end box.
TEST_F(Events, WithoutAJobWindowOnlyTheStateAndTheEndMessageRemain) {
  StartDataDisc();
  Main->SetBurning(true);
  Main->BurnerProcess(Main->Burner, 10, 10, 0, 0, 0);
  Main->BurnerBurnDone(Main->Burner, u"");
  EXPECT_TRUE(Main->Burning()) << "the engine's job-done follows";
  Main->BurnerJobDone(Main->Burner);
  EXPECT_FALSE(Main->Burning());
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Operation finished."}));
}

TEST_F(Events, ErrorMessagesForKnownAndUnknownCodes) {
  StartDataDisc();
  EXPECT_EQ(Utf8(Main->ErrorText(171)), "Too long directory nesting, maximum is 8 directory levels.");
  EXPECT_EQ(Utf8(Main->ErrorText(326)), "Current program area is not empty. Medium is not empty.");
  // A code without a text of its own falls back to the engine's last error text, followed by the
  // number. After the language switch only the label before the number is translated.
  EXPECT_EQ(Utf8(Main->ErrorText(9999)), Utf8(Main->Burner->LastErrorText()) + "\r\nError Code: 9999");
  Main->lxLangDispatcher1->SetLanguage(u"Czech");
  EXPECT_EQ(Utf8(Main->ErrorText(9999)), Utf8(Main->Burner->LastErrorText()) + "\r\nChyba číslo: 9999");
}

TEST_F(Events, NestingTooDeepIsShownByTheEngineCode) {
  StartDataDisc();
  Main->Burner->SetProjectType(ptData);  // ISO 9660 holds eight levels, UDF any number
  // Levels 1 to 8 are created and then entered, so the next folder goes inside them. The ninth is
  // refused, so there is nothing to enter.
  for (int level = 1; level <= 9; ++level) {
    InputAnswers.push_back("d" + std::to_string(level));
    Main->CreateFolder1Click(nullptr);
    if (level < 9) {
      SelectRows({"d" + std::to_string(level)});
      Main->FileListDblClick(nullptr);
    }
  }
  // Only the last box is compared, because the name prompts add their titles to Boxes too.
  EXPECT_EQ(Boxes.back(), "Too long directory nesting, maximum is 8 directory levels.");
}

}  // namespace
}  // namespace e2e
