#include "qelvaron/ProjectSize.h"

#include <optional>

#include "qelvaron/Codes.h"
#include "qelvaron/DiscHead.h"
#include "qelvaron/SizeMeasurer.h"
#include "qelvaron/SourceLooks.h"

namespace qel {

namespace {

// Up to this many files a project is measured at once: that takes a few hundredths of a second.
constexpr std::size_t kMeasuredAtOnce = 2000;

// The burn device's medium when it is a virtual drive's and can be read.
std::optional<MediumState> VirtualMedium(Engine& engine) {
  const Drive* drive = engine.Drives().Resolve(-1);
  MediumState medium;
  if (drive == nullptr || drive->IsImageDevice || drive->IsBurnDrive() || engine.LoadMediumOf(*drive, medium) != cdOk)
    return std::nullopt;
  return medium;
}

// Where Prepare would start the session: on a virtual drive's medium as it lies; 0 elsewhere.
int64_t MeasuredStart(Engine& engine) {
  std::optional<MediumState> medium = VirtualMedium(engine);
  return medium ? VirtualSessionStart(*medium, false, CarriesUdf(engine.Project().Tree->Type())) : 0;
}

}  // namespace

bool IsDataProject(ProjectType type) {
  return type == ptData || type == ptUDFDVD || type == ptISOUDF || type == ptBluray || type == ptVideoDVD;
}

ImageSettings ImageSettingsOf(const Engine& engine) {
  return {engine.Settings().Options, engine.Settings().IsoInfo, engine.Settings().BootInfo,
          engine.Registered().CompareFiles, engine.Settings().UdfOptions};
}

std::optional<int64_t> MeasureProject(Engine& engine, const JobControl& wait) {
  ProjectState& state = engine.Project();
  const int64_t start = MeasuredStart(engine);
  // Another burn device or medium may start the session elsewhere.
  if (start != state.MeasuredAt) {
    state.Measured.reset();
    ++state.Generation;
    state.MeasuredAt = start;
  }
  if (state.Measured) return *state.Measured;
  std::size_t files = 0;
  const int64_t fileBytes = FileSectorBytes(*state.Tree, files);
  if (files <= kMeasuredAtOnce) {
    const ImageSettings settings = ImageSettingsOf(engine);
    // Under the engine lock: a share that stopped answering holds the look's thread, not the lock.
    const std::optional<SourceLooks> looks = LookAtSources(wait, *state.Tree, BootImageOf(settings));
    if (!looks) return std::nullopt;
    state.Measured = MeasureImage(*state.Tree, settings, start, *looks);
  } else if (std::optional<int64_t> measured = engine.Sizes().Result(state.Generation)) {
    state.Measured = measured;
  } else {
    if (state.Requested != state.Generation) {
      engine.Sizes().Request(state.Generation, state.Tree->Snapshot(), ImageSettingsOf(engine), start);
      state.Requested = state.Generation;
    }
    // Until then: the last size, changed by the files' sectors since.
    return state.LastMeasured ? state.LastMeasured->first + fileBytes - state.LastMeasured->second : fileBytes;
  }
  state.LastMeasured = {{*state.Measured, fileBytes}};
  return *state.Measured;
}

}  // namespace qel
