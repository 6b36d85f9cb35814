#include "qelvaron/ProjectSize.h"

#include "qelvaron/SizeMeasurer.h"

namespace qel {

namespace {

// Up to this many files a project is measured at once: that takes a few hundredths of a second.
constexpr std::size_t kMeasuredAtOnce = 2000;

}  // namespace

bool IsDataProject(ProjectType type) {
  return type == ptData || type == ptUDFDVD || type == ptISOUDF || type == ptBluray || type == ptVideoDVD;
}

ImageSettings ImageSettingsOf(const Engine& engine) {
  return {engine.Settings.Options, engine.Settings.IsoInfo, engine.Settings.BootInfo, engine.Registered.CompareFiles,
          engine.Settings.UdfOptions};
}

int64_t MeasureProject(Engine& engine) {
  ProjectState& state = engine.Project;
  if (state.Measured) return *state.Measured;
  std::size_t files = 0;
  const int64_t fileBytes = FileSectorBytes(*state.Tree, files);
  if (files <= kMeasuredAtOnce) {
    state.Measured = MeasureImage(*state.Tree, ImageSettingsOf(engine));
  } else if (std::optional<int64_t> measured = engine.Sizes.Result(state.Generation)) {
    state.Measured = measured;
  } else {
    if (state.Requested != state.Generation) {
      engine.Sizes.Request(state.Generation, state.Tree->Snapshot(), ImageSettingsOf(engine));
      state.Requested = state.Generation;
    }
    // Until then: the last size, changed by the files' sectors since.
    return state.LastMeasured ? state.LastMeasured->first + fileBytes - state.LastMeasured->second : fileBytes;
  }
  state.LastMeasured = {{*state.Measured, fileBytes}};
  return *state.Measured;
}

}  // namespace qel
