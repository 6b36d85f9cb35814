/*
 * Each answer a button gets is read from the toolbar's own getters when it is asked for, so a
 * changed styler, image list or dock state counts from the next call. The remaining methods act on
 * the toolbar: one lets a single button stay hot, and a pair frames a click, closing the option
 * window before it and marking the control used and laying the toolbar out after it.
 */
#include "toolbars/toolbar/VadToolBarButtonToolBarHost.h"

#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TCustomVadToolBarStyler* TToolBarAsButtonHost::CurrentToolBarStyler() const { return FToolBar->CurrentToolBarStyler(); }

TCustomImageList* TToolBarAsButtonHost::HostImages() const { return FToolBar->Images(); }

TCustomImageList* TToolBarAsButtonHost::HostDisabledImages() const { return FToolBar->DisabledImages(); }

int TToolBarAsButtonHost::HostHeight() const { return FToolBar->Height(); }

int TToolBarAsButtonHost::ShownCaptionHeight() const { return FToolBar->ShowCaption() ? FToolBar->CaptionHeight() : 0; }

bool TToolBarAsButtonHost::Floating() const { return FToolBar->ToolBarState() == tsFloating; }

int TToolBarAsButtonHost::SizeAtDock() const { return FToolBar->SizeAtDock(); }

bool TToolBarAsButtonHost::AutoPositionControls() const { return FToolBar->AutoPositionControls(); }

void TToolBarAsButtonHost::HotChanged(TControl* button, bool hot) {
  // A report of "not hot" returns at once, so clearing another button below cannot start a second
  // sweep.
  if (!hot) return;
  for (int i = 0; i < FToolBar->ToolBarControlCount(); ++i) {
    auto* other = dynamic_cast<TVadCustomToolBarButton*>(FToolBar->GetToolBarControls(i));
    if (other && other != button && other->Hot()) other->SetHot(false);
  }
}

void TToolBarAsButtonHost::BeforeButtonClick() { FToolBar->HideOptionWindow(); }

void TToolBarAsButtonHost::AfterButtonClick(TControl* button) {
  FToolBar->MarkControlUsed(button);
  FToolBar->PositionControls(false);
  FToolBar->FitControls();
}

}  // namespace vad_toolbar
