/*
 * Puts a new tree in the old one's place and turns its events into calls of the registered
 * functions, with Joliet and ISO names derived from the item's own. What was worked out for the
 * old tree goes before the new one is made.
 */
#include "qelvaron/ProjectState.h"

#include "qelvaron/Sessions.h"

namespace qel {

void ProjectState::Replace(ProjectType type, int32_t sessionToContinue, Callbacks& registered) {
  Drop();
  Tree = std::make_unique<Project>(type, sessionToContinue);
  TreeEvents events;
  // The events keep this pointer, so the callbacks must outlive the tree. Each event reads its
  // function when it fires, so one registered later is still reached.
  Callbacks* callbacks = &registered;
  events.FileAdded = [callbacks](const std::u16string& path, const TreeNode& file) {
    auto target = callbacks->AddFile;
    if (target.Function == nullptr) return;
    std::u16string name = file.Name.str(), joliet = JolietName(name, false), iso = IsoName(name, false);
    target.Function(path.c_str(), joliet.c_str(), iso.c_str(), name.c_str(), OleDateOf(file.Modification),
                    static_cast<double>(file.Size), target.User);
  };
  events.DirCreated = [callbacks](const std::u16string& path) {
    auto target = callbacks->CreateDir;
    if (target.Function == nullptr) return;
    std::u16string name = SplitTreePath(path).back();
    std::u16string joliet = JolietName(name, true), iso = IsoName(name, true);
    target.Function(path.c_str(), joliet.c_str(), iso.c_str(), name.c_str(), target.User);
  };
  events.FileRemoved = [callbacks](const std::u16string& path, const std::u16string& destination,
                                   const std::u16string& name) {
    auto target = callbacks->RemoveFile;
    if (target.Function != nullptr) target.Function(path.c_str(), destination.c_str(), name.c_str(), target.User);
  };
  Tree->SetEvents(std::move(events));
}

void ProjectState::Drop() {
  Unprepare();
  PreparedTarget.clear();
  AudioProperties.clear();
  RawTracks.clear();
  // Unprepare leaves this size standing, so it is cleared here.
  LastMeasured.reset();
  Tree.reset();
}

}  // namespace qel
