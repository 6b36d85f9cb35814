/*
 * Keeps the actions of a list in order, ties each action to its list in both directions, and
 * records every living list in one shared vector. Adding and removing update the vector, the
 * action's back pointer and the free notification together before OnChange fires. When an action
 * runs or updates, it calls its list first, and the result tells it whether to go on to its own
 * handler. Short cuts and idle updates enter through the list and lead back to the actions.
 */
#include <algorithm>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/graphics/GraphicsImageList.h"

namespace {

// A static inside a function is built on first use, so a list constructed during program start-up
// already finds the vector ready. The pointers are not owned.
std::vector<TCustomActionList*>& Lists() {
  static std::vector<TCustomActionList*> lists;
  return lists;
}

}  // namespace

// This is the live vector, not a copy: creating or destroying a list changes it, so a loop that
// runs handlers must not rely on its iterators.
const std::vector<TCustomActionList*>& LiveActionLists() { return Lists(); }

TCustomActionList::TCustomActionList(TComponent* owner) : TComponent(owner) { Lists().push_back(this); }

TCustomActionList::~TCustomActionList() {
  // Leaves the shared vector first, so OnChange handlers run by the loop below no longer find this
  // list there. Each SetActionList(nullptr) ends in RemoveAction, which shortens FActions until
  // the loop stops; the actions are detached, not deleted.
  std::erase(Lists(), this);
  while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
}

int TCustomActionList::IndexOf(const TBasicAction* action) const {
  auto found = std::find(FActions.begin(), FActions.end(), action);
  return found == FActions.end() ? -1 : static_cast<int>(found - FActions.begin());
}

// Null and actions already present are ignored. It does not take the action out of another list,
// so moves between lists belong in TBasicAction::SetActionList, which leaves the old list first.
void TCustomActionList::AddAction(TBasicAction* action) {
  if (!action || IndexOf(action) >= 0) return;
  FActions.push_back(action);
  action->FActionList = this;
  action->FreeNotification(this);
  Fire(OnChange, this);
}

// An action not in the list is ignored without firing OnChange, so removing it twice does no harm.
void TCustomActionList::RemoveAction(TBasicAction* action) {
  const int index = IndexOf(action);
  if (index < 0) return;
  FActions.erase(FActions.begin() + index);
  action->FActionList = nullptr;
  action->RemoveFreeNotification(this);
  Fire(OnChange, this);
}

void TCustomActionList::SetImages(TCustomImageList* value) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (FImages) FImages->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  // An action being destroyed has already left through its own destructor, in which case
  // RemoveAction finds nothing to do.
  if (auto* action = dynamic_cast<TBasicAction*>(component)) RemoveAction(action);
}

// A list that is not in asNormal skips only its own handler: the false result sends the action on
// to its own OnExecute.
bool TCustomActionList::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  // An action the handler freed counts as handled: its own OnExecute must not run.
  if (FState == asNormal && !Fire(OnExecute, action, handled)) return true;
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
  bool handled = false;
  if (FState == asNormal && !Fire(OnUpdate, action, handled)) return true;
  return handled;
}

bool TCustomActionList::IsShortCut(WORD key, TShiftState shift) {
  const TShortCut wanted = ShortCut(key, shift);
  if (wanted == scNone || FState != asNormal) return false;
  for (TBasicAction* candidate : std::vector<TBasicAction*>(FActions)) {
    auto* action = dynamic_cast<TCustomAction*>(candidate);
    if (!action || !action->HasShortCut(wanted)) continue;
    // The first match decides. If that action is disabled, the result is false and no later action
    // with the same short cut is tried. Nothing of the list is touched after the call, since a
    // handler may have freed it.
    return action->Execute();
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  if (FState != asNormal) return;
  // An action's OnUpdate may free another action of the list, or the form holding it.
  ForEachLeft(this, FActions, [](TBasicAction* action) { action->Update(); });
}

// Actions owned by a component other than root are left out, even though they stand in the list.
void TCustomActionList::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  for (TBasicAction* action : FActions)
    if (action->Owner() == root) proc(action);
}

KES_PUBLISHED_CPP(TCustomActionList) {}

KES_PUBLISHED_CPP(TActionList) {
  b.Property(u"State", &TActionList::State, &TActionList::SetState).Default(asNormal);
  b.Property(u"OnChange", &TActionList::OnChange, &TActionList::OnChange);
  b.Property(u"OnExecute", &TActionList::OnExecute, &TActionList::OnExecute);
  b.Property(u"OnUpdate", &TActionList::OnUpdate, &TActionList::OnUpdate);
}

void RegisterActionClasses() { RegisterClasses<TActionList, TAction>(); }
