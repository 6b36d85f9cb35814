// One application object for every test, as a program has; the family's units start first.
// Each test starts from the process-wide state the family had once started, so the
// tests hold in any order and each alone.
#include <gtest/gtest.h>

#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Environment.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbarbase/VadToolBarStartup.h"

namespace {

class TProcessStateRestorer : public testing::EmptyTestEventListener {
 public:
  TProcessStateRestorer()
      : FEnvironment(Environment()),
        FMetro(vad_toolbar::MetroTones()),
        FOffice2013(vad_toolbar::Office2013Tones()),
        FGlass(GetGlassFlag()),
        FScenic(GetScenicRibbonFlag()),
        FWin8(GetWin8Flag()) {}

  void OnTestStart(const testing::TestInfo&) override {
    SetEnvironment(FEnvironment);
    vad_toolbar::MetroTones() = FMetro;
    vad_toolbar::Office2013Tones() = FOffice2013;
    SetGlassFlag(FGlass);
    SetScenicRibbonFlag(FScenic);
    SetWin8Flag(FWin8);
  }

 private:
  EnvironmentProfile FEnvironment;
  TColorTones FMetro, FOffice2013;
  bool FGlass, FScenic, FWin8;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(nullptr);
  StartGdiplusLayer();
  vad_toolbar::StartToolBarFamily();
  testing::UnitTest::GetInstance()->listeners().Append(new TProcessStateRestorer);
  int result = RUN_ALL_TESTS();
  vad_toolbar::StopToolBarFamily();
  ShutdownGdiplusLayer();
  return result;
}
