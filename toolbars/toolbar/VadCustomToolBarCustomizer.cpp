// The toolbar's side of its customizer link.
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCustomizerLink.h"

namespace vad_toolbar {

void TVadCustomToolBar::ShowCustomizer() {
  if (FData->FCustomizer) FData->FCustomizer->ShowDialog();
}

// Without a customizer the word is an empty string, so callers need no test of their own.
String TVadCustomToolBar::CustomizeWord() const {
  return FData->FCustomizer ? FData->FCustomizer->CustomizeWord() : String();
}

// The customizer is optional; a toolbar without one has nobody to tell that loading is done.
void CustomizerLoaded(TToolBarFields& f) {
  if (f.FCustomizer) f.FCustomizer->ToolBarLoaded();
}

}  // namespace vad_toolbar
