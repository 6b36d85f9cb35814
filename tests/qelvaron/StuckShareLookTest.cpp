// Exports that look at a file or folder the caller names, on a share that stopped answering: Abort
// answers and ends the wait, as it does for an added file, so that no export waits for good.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ShareFixture.h"

namespace qeltest {
namespace stuck_share_look_test {

using StuckShareLookTest = ShareFixture;

// The person asks for a track's playing time, or whether a folder holds a video DVD, of a file or
// folder on a network drive that went away: Abort answers meanwhile and the export ends (code 33).
TEST_F(StuckShareLookTest, AbortEndsALookAtAFileOnAShareThatStoppedAnswering) {
  struct Case {
    const char* Export;
    std::function<int32_t(const fs::path& share)> Call;
  };
  const Case cases[] = {
      {"GetPrecisePlayTime",
       [this](const fs::path& share) {
         double seconds = 0;
         return engine.Call<int32_t>("GetPrecisePlayTime", U16((share / "slow.bin").string()).c_str(), &seconds);
       }},
      {"GetPlayTime",
       [this](const fs::path& share) {
         int32_t seconds = 0;
         return engine.Call<int32_t>("GetPlayTime", U16((share / "slow.bin").string()).c_str(), &seconds);
       }},
      {"IsValidVideoTsFolder",
       [this](const fs::path& share) {
         return engine.Call<int32_t>("IsValidVideoTsFolder", U16(share.string()).c_str());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Export);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          std::optional<HungShare> hung;
          if (std::string failed = StartBesideStuckShare(hung, share, hang, 4096); !failed.empty()) return failed;
          std::ofstream(hang) << "stop";
          return AbortWhileItWaits(c.Export, [&] { return c.Call(share); });
        },
        60);
    if (!Told(told, "Abort answered 0, " + std::string(c.Export) + " 33", "the child never ended")) return;
  }
}

// A drive reached through libburn's pseudo-drive, whose file lies on a network drive that went
// away: asked about its medium, or erased, the export waits; Abort answers meanwhile and ends it
// (code 33), as it ends the wait of a virtual drive's state file on such a share.
TEST_F(StuckShareLookTest, AbortEndsALookAtAPseudoDrivesFileOnAShareThatStoppedAnswering) {
  struct Case {
    const char* Export;
    std::function<int32_t()> Call;
  };
  const Case cases[] = {
      {"GetMediumInformation",
       [this] {
         std::vector<uint8_t> medium(rec::medium::Size);
         return engine.Call<int32_t>("GetMediumInformation", int32_t{-1}, medium.data());
       }},
      {"Erase", [this] { return engine.Call<int32_t>("Erase", uint8_t{1}, uint8_t{0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Export);
    const fs::path share = ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (!OwnMounts()) return "no mount namespace";
          HungShare hung(share, 4 << 20, hang, true);
          if (!hung.Mounted()) return "no fuse";
          if (Start("[Drive E]\nMedium=DVD+RW\n[Burn Drive G]\nAddress=stdio:" + (share / "slow.bin").string() +
                    "\n") != 0)
            return "not started";
          if (engine.Call<int32_t>("SetBurnDevice", u'G') != 0) return "no burn device";
          std::ofstream(hang) << "stop";
          return AbortWhileItWaits(c.Export, c.Call);
        },
        60);
    if (!Told(told, "Abort answered 0, " + std::string(c.Export) + " 33", "the child never ended")) return;
  }
}

// The engine starts while a pseudo-drive's file, or the media folder, lies on a network drive that
// went away (looks at it are no longer answered): Initialize waits for the look; Abort answers
// meanwhile and ends it. The pseudo-drive is then listed under its address, as one that cannot be
// reached, and the engine starts (0); without its media folder it does not (33).
TEST_F(StuckShareLookTest, AbortEndsTheStartOfAnEngineWhoseDriveFilesLieOnAShareThatStoppedAnswering) {
  struct Case {
    const char* What;
    bool MediaFolder;  // else the pseudo-drive's file lies on the share
    int32_t Answer;
  };
  const Case cases[] = {{"a pseudo-drive's file", false, 0}, {"the media folder", true, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path share = c.MediaFolder ? root / "media" : ShareFolder(), hang = HangFile();
    std::optional<std::string> told = InChild(
        [&]() -> std::string {
          if (!OwnMounts()) return "no mount namespace";
          HungShare hung(share, 4 << 20, hang, true);
          if (!hung.Mounted()) return "no fuse";
          std::ofstream(hang) << "stop";
          const std::string drives =
              std::string(kOneWriter) + "[Burn Drive G]\nAddress=stdio:" + (share / "slow.bin").string() + "\n";
          return AbortWhileItWaits("Initialize", [&] { return Start(drives); });
        },
        60);
    if (!Told(told, "Abort answered 0, Initialize " + std::to_string(c.Answer), "the child never ended")) return;
  }
}

}  // namespace stuck_share_look_test
}  // namespace qeltest
