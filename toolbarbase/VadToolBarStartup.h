#pragma once
// The start-up of the family's units in link order (layered-window binding,
// visual-styles binding, messages and tones; the desktop's menu animation is
// left alone, as the platform's menus never animate) and their finalizations
// in reverse order at exit.

namespace vad_toolbar {

void StartToolBarFamily();
void StopToolBarFamily();

}  // namespace vad_toolbar
