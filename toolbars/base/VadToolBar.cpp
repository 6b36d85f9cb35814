#include "toolbars/base/VadToolBar.h"

#include "platform/classes/Published.h"

namespace vad_toolbar {

TVadToolBarPager::TVadToolBarPager(TComponent* AOwner)
    : TCustomControl(AOwner),
      FDefaultStyler(std::make_unique<TCustomVadToolBarStyler>(nullptr)),
      FTabSettings(std::make_unique<TVTBTabSettings>()) {}

TVadToolBarPager::~TVadToolBarPager() { SetToolBarStyler(nullptr); }

void TVadToolBarPager::SetToolBarStyler(TCustomVadToolBarStyler* Value) {
  if (FToolBarStyler == Value) return;
  if (FToolBarStyler) {
    FToolBarStyler->RemoveControl(this);
    FToolBarStyler->RemoveFreeNotification(this);
  }
  FToolBarStyler = Value;
  if (Value) Value->AddControl(this);
}

TCustomVadToolBarStyler* TVadToolBarPager::CurrentStyler() const {
  return FToolBarStyler ? FToolBarStyler : FDefaultStyler.get();
}

void TVadToolBarPager::ToolBarStylerChanged(int) { Invalidate(); }

bool TVadToolBarPager::ReleaseToolBarStyler(TCustomVadToolBarStyler* Styler) {
  if (FToolBarStyler != Styler) return false;
  SetToolBarStyler(nullptr);
  return true;
}

void TVadToolBarPager::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FToolBarStyler) FToolBarStyler = nullptr;
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadToolBarPager) {}

KES_PUBLISHED_CPP(TVadToolBarForm) {}
