#include "qelvaron/ProjectSize.h"

#include <chrono>
#include <optional>

#include "qelvaron/Codes.h"
#include "qelvaron/DiscHead.h"
#include "qelvaron/SizeMeasurer.h"

namespace qel {

namespace {

// Up to this many files a project is measured at once: that takes a few hundredths of a second.
constexpr std::size_t kMeasuredAtOnce = 2000;
// How long the caller waits for that: a source on a share that stopped answering never returns.
constexpr auto kAtOnceBound = std::chrono::milliseconds(500);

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
  const std::size_t files = state.Tree->FileCount();
  const int64_t fileBytes = state.Tree->FileSectorBytes();
  SizeMeasurer& sizes = engine.Sizes();
  std::optional<int64_t> measured = sizes.Result(state.Generation);
  if (!measured && !sizes.Asked(state.Generation)) {
    // While an earlier look still waits on a source (a share that stopped answering), this one
    // is not waited for either.
    const bool awaited = files <= kMeasuredAtOnce && sizes.CaughtUp();
    sizes.Request(state.Generation, state.Tree->Snapshot(), ImageSettingsOf(engine), start);
    if (awaited) measured = sizes.Await(state.Generation, kAtOnceBound, wait);
    if (!measured && wait.AbortRequested()) return std::nullopt;
  }
  // Until then: the last size, changed by the files' sectors since.
  if (!measured)
    return state.LastMeasured ? state.LastMeasured->first + fileBytes - state.LastMeasured->second : fileBytes;
  state.Measured = measured;
  state.LastMeasured = {{*measured, fileBytes}};
  return *measured;
}

}  // namespace qel
