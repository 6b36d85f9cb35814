/*
 * Builds a tree of named components in which each owner deletes what it owns, and tells interested
 * components when one joins or goes away. Notification carries that news down the owned tree,
 * while FFreeNotifies links components that need not share an owner. Such a link is kept on both
 * sides, so whichever partner dies first can remove itself from the other. Names are unique among
 * the named components of one owner, ignoring ASCII case. A separate list under a mutex holds the
 * components that can be found by name across the process.
 */
#include "platform/classes/Component.h"

#include <algorithm>
#include <mutex>

#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

struct GlobalComponents {
  std::mutex guard;
  std::vector<TComponent*> list;
};

GlobalComponents& Globals() {
  static GlobalComponents globals;
  return globals;
}

}  // namespace

// Only ASCII letters count: Button1 and _x pass, while 1Button, an empty name or one with an
// accented letter fails.
bool IsValidIdent(const String& name) {
  if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == u'_')) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char16_t c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == u'_'; });
}

// The owner's opInsert notification runs from here, before any descendant's constructor, so
// handlers meet an unnamed component that is still a plain TComponent.
TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Comes first because it also clears the guard token: guards already read nullptr when the
  // partners' handlers run.
  SetState(csDestroying, true);
  // Partners drop their references before the owned components go.
  while (!FFreeNotifies.empty()) {
    // The link is cut on both sides before the handler runs. The loop thus ends even if an
    // override does not call the base Notification, and it copes with handlers that change the
    // list.
    TComponent* partner = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Erase(partner->FFreeNotifies, this);
    partner->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  RemoveGlobalComponent(this);
  RemoveGlobalFixups(this);
}

// One already being destroyed is on its way out (a handler it fired is freeing its owner): it
// only leaves the list, its own destructor finishes it.
void TComponent::DestroyComponents() {
  // Newest first, rereading the list each time because a destructor may remove siblings. Remove
  // clears FOwner before the delete, so the child's destructor skips RemoveComponent and this
  // owner is not notified for it.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    Remove(last);
    if (!last->FComponentState.Contains(csDestroying)) delete last;
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(u"List index out of bounds (" + Utf8ToString(std::to_string(index)) + u")");
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& siblings = FOwner->FComponents;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(found - siblings.begin());
}

// Unnamed components are allowed in any number, so an empty name must find nothing rather than the
// first of them.
TComponent* TComponent::FindComponent(const String& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameText(component->FName, name)) return component;
  return nullptr;
}

// The name is checked before the old owner lets go, so a clash raises with the component still
// where it was.
void TComponent::InsertComponent(TComponent* component) {
  ValidateRename(component, String(), component->FName);
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  // A designer's window makes designed components of what it comes to own.
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

// Notifies while the component is still in the list and still has its owner, so handlers can look
// at both.
void TComponent::RemoveComponent(TComponent* component) {
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  Erase(FComponents, component);
  component->FOwner = nullptr;
}

// A change of case only, such as button1 to Button1, counts as no rename. An empty name passes
// too.
void TComponent::ValidateRename(TComponent* component, const String& currentName, const String& newName) {
  if (newName.empty() || SameText(currentName, newName)) return;
  TComponent* existing = FindComponent(newName);
  if (existing && existing != component) throw EComponentError(u"A component named " + newName + u" already exists");
}

// The first comparison is exact, so a change of case is still stored. Both checks come before the
// assignment, and a rejected name leaves the old one in place.
void TComponent::SetName(const String& name) {
  if (FName == name) return;
  if (!name.empty() && !IsValidIdent(name)) throw EComponentError(u"'" + name + u"' is not a valid component name");
  if (FOwner) FOwner->ValidateRename(this, FName, name);
  FName = name;
}

void TComponent::ReadState(TReader& reader) { reader.ReadData(*this); }

void TComponent::SetDesigning(bool designing, bool setChildren) {
  SetState(csDesigning, designing);
  if (setChildren)
    for (TComponent* component : FComponents) component->SetDesigning(designing, true);
}

void TComponent::SetSubComponent(bool isSubComponent) {
  if (isSubComponent) FComponentStyle.Include(csSubComponent);
  else FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetState(TComponentStateItem item, bool on) {
  if (on) FComponentState.Include(item);
  else FComponentState.Exclude(item);
  if (on && item == csDestroying) FGuardToken.Clear();
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  if (root != this) return;
  // A root writes the components it owns, except those that belong to a property.
  for (TComponent* component : FComponents)
    if (!component->FComponentStyle.Contains(csSubComponent)) proc(component);
}

// Records the link in both components, each at most once, so repeated calls are harmless and one
// RemoveFreeNotification from either side undoes them.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
  if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
      component->FFreeNotifies.end())
    component->FFreeNotifies.push_back(this);
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  Erase(FFreeNotifies, component);
  if (component) Erase(component->FFreeNotifies, this);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// On removal this component first drops its own link and method bindings to the one leaving, then
// passes the news on to what it owns. Overrides should call this version, or the components below
// them hear nothing.
void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) {
    RemoveFreeNotification(component);
    ForgetBindingsTo(component);
  }
  // Iterate over a copy: a handler may free one of the owned components.
  std::vector<TComponent*> owned = FComponents;
  // A copied pointer is looked up in the live list before it is used, so a component freed by an
  // earlier handler is skipped without being touched.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it)
    if (std::find(FComponents.begin(), FComponents.end(), *it) != FComponents.end())
      (*it)->Notification(component, operation);
}

String TComponent::GetNamePath() const { return FName; }

TMethod MethodBinding(const TPersistent& instance, const String& propName) { return instance.BoundMethod(propName); }

void RecordMethodBinding(TPersistent& instance, const String& propName, const TMethod& method) {
  instance.SetBoundMethod(propName, method);
}

// A component answers false whatever is bound. Other instances, such as collection items, answer
// true when the method recorded for the property carries no Data.
bool HoldsOwnersHandler(const TPersistent& instance, const String& propName) {
  return !dynamic_cast<const TComponent*>(&instance) && !instance.BoundMethod(propName).Data;
}

// Adding a component twice keeps one entry, and the destructor takes it out again through
// RemoveGlobalComponent.
void AddGlobalComponent(TComponent* component) {
  GlobalComponents& globals = Globals();
  std::lock_guard lock(globals.guard);
  if (std::find(globals.list.begin(), globals.list.end(), component) == globals.list.end())
    globals.list.push_back(component);
}

void RemoveGlobalComponent(TComponent* component) {
  GlobalComponents& globals = Globals();
  std::lock_guard lock(globals.guard);
  Erase(globals.list, component);
}

TComponent* FindGlobalComponent(const String& name) {
  GlobalComponents& globals = Globals();
  std::lock_guard lock(globals.guard);
  for (TComponent* component : globals.list)
    if (SameText(component->Name(), name)) return component;
  return nullptr;
}

KES_PUBLISHED_CPP(TComponent) {
  b.Property(u"Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  b.Property(u"Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}
