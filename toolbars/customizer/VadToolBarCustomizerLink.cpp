// The customizer's side of its toolbar link.
#include "toolbars/customizer/VadToolBarCustomizer.h"

namespace vad_toolbar {

String TVadToolBarCustomizer::CustomizeWord() const { return DialogSettings()->Customize; }

void TVadToolBarCustomizer::ToolBarLoaded() {
  SaveOriginalLayout();
  ApplyCustomLayout();
}

}  // namespace vad_toolbar
