/*
 * Manages which styler a pager uses. An assigned styler is borrowed and watched through free
 * notifications, while the default one is owned by the pager and serves whenever none is assigned.
 */
#include "toolbars/VadToolBar.h"

#include "platform/classes/Published.h"

TVadToolBarPager::TVadToolBarPager(TComponent* AOwner)
    : TCustomControl(AOwner), FDefaultStyler(std::make_unique<TCustomVadToolBarStyler>(nullptr)) {}

TVadToolBarPager::~TVadToolBarPager() = default;

void TVadToolBarPager::SetToolBarStyler(TCustomVadToolBarStyler* Value) {
  if (FToolBarStyler) FToolBarStyler->RemoveFreeNotification(this);
  FToolBarStyler = Value;
  if (Value) Value->FreeNotification(this);
}

TCustomVadToolBarStyler* TVadToolBarPager::CurrentStyler() const {
  return FToolBarStyler ? FToolBarStyler : FDefaultStyler.get();
}

void TVadToolBarPager::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Drops the pointer to a styler being destroyed, so CurrentStyler falls back to the default.
  if (Operation == opRemove && AComponent == FToolBarStyler) FToolBarStyler = nullptr;
}

KES_PUBLISHED_CPP(TVadToolBarPager) {}

KES_PUBLISHED_CPP(TVadToolBarForm) {}
