#pragma once
// A job that the engine ends with its burn-done (a data disc) or its erase-done (a fast erase),
// chosen by the test's case, with a way to run a step around the program's end handler.
#include <functional>
#include <string>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"

namespace e2e {

enum EndEvent { eeBurnDone, eeEraseDone };

// Case has an End member naming the job's end event.
template <class Case>
class EndEventJobTest : public JobTest, public ::testing::WithParamInterface<Case> {
 protected:
  // With a drive index the chooser's drive box picks it first; for both writers the writer chooser
  // that opens gets both ticked.
  void OpenJob(int drive = -1) {
    TWriterChoice bothWriters{{true, true}, true, String(), {}};
    if (drive == kBothWriters) AnswerWriterChooser(bothWriters);
    if (Ends() == eeEraseDone) {
      Choose(u"lbtnCopy", u"VadMetroTile14", drive);
      BoxButtons.push_back("Yes");  // the fast erase
    } else {
      Choose(u"lbtnData", u"VadMetroTile1", drive);
      AddToTree(WriteSource("notes.txt", std::string(5000, 'n')));
      InputClick(*Main->btnBurn, TPoint(20, 20));
      Pump();
    }
    ASSERT_NE(Job(), nullptr);
  }
  // Runs before the program's handler of the job's end event, which tells the end in a box.
  void BeforeEndEvent(const std::function<void()>& before) {
    AroundEndEvent(before, [] {});
  }
  // Runs after the program's handler of the job's first end event.
  void AfterEndEvent(const std::function<void()>& after) {
    AroundEndEvent([] {}, after);
  }

 private:
  EndEvent Ends() const { return this->GetParam().End; }
  void AroundEndEvent(const std::function<void()>& before, const std::function<void()>& after) {
    TDiscBurnerSDK& burner = *Main->Burner;
    auto& handler = Ends() == eeEraseDone ? burner.OnEraseDone : burner.OnBurnDone;
    handler = [programs = handler, before, after](TComponent* sender, const String& error) {
      before();
      programs(sender, error);
      after();
    };
  }
};

}  // namespace e2e
