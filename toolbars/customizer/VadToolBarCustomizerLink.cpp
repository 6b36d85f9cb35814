// The toolbar's side of its customizer link.
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TVadCustomToolBar::ShowCustomizer() {
  if (FCustomizer) FCustomizer->ShowDialog();
}

void TVadCustomToolBar::CustomizerLoaded() {
  if (!FCustomizer) return;
  FCustomizer->SaveOriginalLayout();
  FCustomizer->ApplyCustomLayout();
}

}  // namespace vad_toolbar
