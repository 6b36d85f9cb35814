// However the job window goes, closed by the person or freed by a program, the engine settings
// the job set for its kind are the person's again: the next job starts from what they chose.
#include "JobFixture.h"
#include "engine/DiscBurnerSDKMain.h"

namespace e2e {
namespace job_window_gone {
namespace {

struct GoneCase {
  const char* Name;
  bool Freed;  // freed by a program rather than closed
};

void PrintTo(const GoneCase& gone, std::ostream* out) { *out << gone.Name; }

class JobWindowGone : public JobTest, public ::testing::WithParamInterface<GoneCase> {
 public:
  // The write method and Joliet names in force, as the job window shows them.
  std::string Settings() const {
    const TBurningOptions& options = *Main->Burner->Options();
    return std::string("write method ") + std::to_string(static_cast<int>(options.WriteMethod())) + ", Joliet " +
           (options.Switches().Contains(osJolietFileSystem) ? "on" : "off");
  }
};

TEST_P(JobWindowGone, TheNextJobStartsFromThePersonsSettings) {
  WriteSource("one.wav", CdWav(44100 * 2));
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown();
  const std::string chosen = Settings();
  Choose(u"lbtnAudio", u"VadMetroTile9", 0);
  OpenJobFromTree({"one.wav"});
  ASSERT_NE(Settings(), chosen) << "an audio CD sets its own write method and names";
  if (GetParam().Freed) delete Job();
  else CloseJobWindow();
  Pump();
  EXPECT_EQ(Settings(), chosen);
}

const GoneCase kCases[] = {{"Closed", false}, {"FreedByAProgram", true}};

INSTANTIATE_TEST_SUITE_P(Ways, JobWindowGone, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace job_window_gone
}  // namespace e2e
