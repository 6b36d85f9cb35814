#include "qelvaron/ProjectSize.h"

#include "qelvaron/Codes.h"

namespace qel {

namespace {

int64_t FileSectorBytes(const Project& project) {
  int64_t total = 0;
  project.ForEachFile([&](const std::u16string&, const TreeNode& file) {
    total += static_cast<int64_t>((file.Size + 2047) / 2048 * 2048);
  });
  return total;
}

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
  const Project& project = *state.Tree;
  bool empty = project.Root().Children.empty();
  std::unique_ptr<PreparedImage> image;
  if (empty) state.Measured = 0;
  else if (BuildImage(project, ImageSettingsOf(engine), nullptr, 0, image) == cdOk) state.Measured = image->SizeBytes();
  else state.Measured = FileSectorBytes(project);
  return *state.Measured;
}

}  // namespace qel
