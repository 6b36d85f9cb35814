// The toolbar's side of its customizer link.
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TVadCustomToolBar::ShowCustomizer() {
  if (FData->FCustomizer) FData->FCustomizer->ShowDialog();
}

String TVadCustomToolBar::CustomizeWord() const {
  return FData->FCustomizer ? FData->FCustomizer->DialogSettings()->Customize : String();
}

void TVadCustomToolBar::CustomizerLoaded() {
  if (!FData->FCustomizer) return;
  FData->FCustomizer->SaveOriginalLayout();
  FData->FCustomizer->ApplyCustomLayout();
}

}  // namespace vad_toolbar
