#pragma once
// The space a data project takes on the medium: its image laid out (each
// file's sectors, the folders of every tree, the volume descriptors and, with
// UDF, that volume) where Prepare would start it, without writing it.
#include <cstdint>
#include <optional>

#include "qelvaron/Engine.h"

namespace qel {

bool IsDataProject(ProjectType type);

// The settings an image of the project is laid out with.
ImageSettings ImageSettingsOf(const Engine& engine);

// The bytes the project's image takes, measured once per state of the tree
// and options on the engine's own thread: until that is done the answer is the
// last size measured, changed by the files' sectors since (the files' sectors
// alone at first). A project of few files is waited for a moment, unless an
// earlier state's look at its sources still waits: nothing when `wait` was
// aborted first.
std::optional<int64_t> MeasureProject(Engine& engine, const JobControl& wait);

}  // namespace qel
