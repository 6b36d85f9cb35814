/*
 * Runs actions and spreads their property changes to the links registered with them. A setter that
 * sees a new value stores it and calls Change, which calls each link's OnChange. Execution goes
 * the other way, from a link to its action, then to the action's list and last to the action's own
 * handler. Actions and links hold plain pointers to each other, so the destructor of either side
 * has to undo the tie.
 */
#include "platform/vcl/controls/ActnList.h"

#include <algorithm>

#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Controls.h"

TBasicAction::~TBasicAction() {
  // A copy is needed because SetAction(nullptr) calls back into UnRegisterChanges, which erases
  // from FClients during the loop.
  std::vector<TBasicActionLink*> clients = FClients;
  for (TBasicActionLink* link : clients) link->SetAction(nullptr);
  SetActionList(nullptr);
}

// FActionList is not written here: RemoveAction clears it and AddAction sets it. A move therefore
// fires OnChange of the old list and then of the new one, and null only detaches.
void TBasicAction::SetActionList(TCustomActionList* value) {
  if (value == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (value) value->AddAction(this);
}

int TBasicAction::Index() const { return FActionList ? FActionList->IndexOfAction(this) : -1; }

TComponent* TBasicAction::GetParentComponent() const { return FActionList; }

// A parent that is not an action list becomes null in the cast, which detaches the action.
void TBasicAction::SetParentComponent(TComponent* parent) { SetActionList(dynamic_cast<TCustomActionList*>(parent)); }

// The secondary list is created here and lives as long as the action, so HasShortCut can use it
// without a null check.
TCustomAction::TCustomAction(TComponent* owner)
    : TBasicAction(owner), FSecondaryShortCuts(std::make_unique<TShortCutList>()) {}

// The update's handlers may free the action: a freed action counts as run.
bool TCustomAction::Execute() {
  const TGuard<TCustomAction> self(this);
  // Comes before the test of FEnabled because an OnUpdate handler is where Enabled is commonly
  // set.
  Update();
  if (!self) return true;
  if (!FEnabled) return false;
  // In group 0 each run flips Checked. In group 2 an unchecked action becomes checked and a
  // checked one stays so. The handlers below already see the new state.
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  if (ActionList() && ActionList()->ExecuteAction(this)) return true;
  // Returns false when there is no handler, even though Checked may have changed above.
  return TBasicAction::Execute();
}

bool TCustomAction::Update() {
  // True can also mean that the handler freed this action, so no member may be touched after it.
  if (ActionList() && ActionList()->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  Fire(OnExecute, this);
  // The result is a constant because the handler may have freed the action.
  return true;
}

bool TBasicAction::HandlesTarget(TPersistent*) { return false; }

void TBasicAction::ExecuteTarget(TPersistent*) {}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  Fire(OnUpdate, this);
  return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* link) {
  // A link is entered once at most, so it hears of each change once.
  if (std::find(FClients.begin(), FClients.end(), link) == FClients.end()) FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), link), FClients.end());
}

void TBasicAction::Change() {
  // Handlers may add or remove links, which would invalidate iterators into FClients. A link added
  // meanwhile hears only of the next change.
  std::vector<TBasicActionLink*> clients = FClients;
  for (TBasicActionLink* link : clients) link->Changed();
}

void TCustomAction::SetCaption(const String& value) {
  if (value == FCaption) return;
  FCaption = value;
  Change();
}

void TCustomAction::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  // FChecked is set before the others are cleared. Their SetChecked(false) does not reach this
  // line's call, so the recursion ends after one level, and their links are told before this
  // action's own.
  if (value && FGroupIndex > 0) UncheckGroup();
  Change();
}

// Checking an action of a group unchecks the others of its list in that group.
void TCustomAction::UncheckGroup() {
  // Group numbers count only within one list, so an action without a list has no others to
  // uncheck.
  if (!ActionList()) return;
  for (int i = 0; i < ActionList()->ActionCount(); ++i) {
    auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
    if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
  }
}

void TCustomAction::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  Change();
}

bool TCustomAction::HasShortCut(TShortCut shortCut) const {
  // scNone is ruled out first, since it is the initial FShortCut and would otherwise match every
  // action that has no short cut.
  return shortCut != scNone && (shortCut == FShortCut || FSecondaryShortCuts->IndexOfShortCut(shortCut) >= 0);
}

void TCustomAction::SetAutoCheck(bool value) {
  if (value == FAutoCheck) return;
  FAutoCheck = value;
  Change();
}

void TCustomAction::SetHelpContext(int value) {
  if (value == FHelpContext) return;
  FHelpContext = value;
  Change();
}

// Compares parsed values, not text, so two spellings that parse to the same short cut match. Each
// call parses the entries again up to the first match.
int TShortCutList::IndexOfShortCut(TShortCut shortCut) const {
  for (int i = 0; i < Count(); ++i)
    if (ShortCuts(i) == shortCut) return i;
  return -1;
}

void TCustomAction::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Change();
}

void TCustomAction::SetHint(const String& value) {
  if (value == FHint) return;
  FHint = value;
  Change();
}

void TCustomAction::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Change();
}

void TCustomAction::SetGroupIndex(int value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  Change();
}

void TCustomAction::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Change();
}

TBasicActionLink::~TBasicActionLink() {
  // Without this the action would keep a pointer to the destroyed link and call it at the next
  // change.
  if (FAction) FAction->UnRegisterChanges(this);
}

// Does not fire OnChange, so whoever sets the action has to fetch its current values itself.
void TBasicActionLink::SetAction(TBasicAction* value) {
  if (value == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = value;
  if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent*) { return FAction && FAction->Execute(); }

// The pointer serves as the answer: it is null without an action and also for a plain
// TBasicAction, which has no such properties. The queries below work the same way.
bool TBasicActionLink::IsCaptionLinked() const { return CustomAction(); }

bool TBasicActionLink::IsCheckedLinked() const { return CustomAction(); }

bool TBasicActionLink::IsEnabledLinked() const { return CustomAction(); }

bool TBasicActionLink::IsGroupIndexLinked() const { return CustomAction(); }

bool TBasicActionLink::IsHintLinked() const { return CustomAction(); }

bool TBasicActionLink::IsImageIndexLinked() const { return CustomAction(); }

bool TBasicActionLink::IsShortCutLinked() const { return CustomAction(); }

bool TBasicActionLink::IsVisibleLinked() const { return CustomAction(); }

bool TControlActionLink::IsCaptionLinked() const {
  // The base test must come first, as it ensures that CustomAction() is not null. With "Open" on
  // both sides the caption is linked; once the control's own caption is "Open file", it is not.
  return TBasicActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
}

bool TControlActionLink::IsEnabledLinked() const {
  return TBasicActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
}

bool TControlActionLink::IsHintLinked() const {
  return TBasicActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
}

bool TControlActionLink::IsVisibleLinked() const {
  return TBasicActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
}

KES_PUBLISHED_CPP(TBasicAction) {
  b.Property(u"OnExecute", &TBasicAction::OnExecute, &TBasicAction::OnExecute);
  b.Property(u"OnUpdate", &TBasicAction::OnUpdate, &TBasicAction::OnUpdate);
}

KES_PUBLISHED_CPP(TCustomAction) {}

KES_PUBLISHED_CPP(TShortCutList) {}

KES_PUBLISHED_CPP(TAction) {
  b.Property(u"AutoCheck", &TAction::AutoCheck, &TAction::SetAutoCheck).Default(false);
  b.Property(u"HelpContext", &TAction::HelpContext, &TAction::SetHelpContext).Default(0);
  // The setter copies the entries into the action's own list and dereferences its argument, so it
  // must not be given null.
  b.Property(u"SecondaryShortCuts", &TAction::SecondaryShortCuts, &TAction::SetSecondaryShortCuts);
  b.Property(u"ShortCut", &TAction::ShortCut, &TAction::SetShortCut).Default(0);
  b.Property(u"Caption", &TAction::Caption, &TAction::SetCaption);
  b.Property(u"Checked", &TAction::Checked, &TAction::SetChecked).Default(false);
  b.Property(u"Enabled", &TAction::Enabled, &TAction::SetEnabled).Default(true);
  b.Property(u"GroupIndex", &TAction::GroupIndex, &TAction::SetGroupIndex).Default(0);
  b.Property(u"Hint", &TAction::Hint, &TAction::SetHint);
  // The default repeats the field's initial value, -1, and the two should change together; 0 is a
  // different value and must not be taken for the default.
  b.Property(u"ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex).Default(-1);
  b.Property(u"Visible", &TAction::Visible, &TAction::SetVisible).Default(true);
}
