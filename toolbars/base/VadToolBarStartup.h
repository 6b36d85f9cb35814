#pragma once
// The start-up of the family's units in link order (layered-window binding,
// menu animation off, visual-styles binding, messages and tones) and their
// finalizations in reverse order at exit.

namespace vad_toolbar {

void StartToolBarFamily();
void StopToolBarFamily();

}  // namespace vad_toolbar
