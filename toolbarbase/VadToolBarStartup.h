#pragma once
// The start-up of the family's units in link order (layered-window binding,
// the menus switching the desktop's menu animation off, visual-styles binding,
// messages and tones) and their finalizations in reverse order at exit, the
// menus' last, which gives the desktop its menu animation setting back.

namespace vad_toolbar {

void StartToolBarFamily();
void StopToolBarFamily();

}  // namespace vad_toolbar
