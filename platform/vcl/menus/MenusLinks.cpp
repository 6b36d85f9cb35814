// What a menu item takes from elsewhere: its action, its images and bitmap,
// its access key when the menu gives them out; and how the menu hears of changes.
#include <set>

#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/menus/MenusInternal.h"

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* value) {
  if (!value) {
    // Done before the link goes, as Action() reads the action through the link.
    if (Action()) Action()->RemoveFreeNotification(this);
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  // The old action is let go before the link takes the new one. Setting the same action again
  // removes the notification here and adds it back at the end.
  if (Action()) Action()->RemoveFreeNotification(this);
  // Later changes of the action overwrite the item's values; only the first transfer below can
  // spare those loaded from the stream.
  FActionLink->OnChange = [this](TBasicAction* sender) { ActionChange(sender, false); };
  FActionLink->SetAction(value);
  ActionChange(value, ComponentState().Contains(csLoading));
  value->FreeNotification(this);
}

// While loading, what the stream gave the item stays (checkDefaults).
void TMenuItem::ActionChange(TBasicAction* sender, bool checkDefaults) {
  // Only a TCustomAction has values to copy; any other action leaves the item as it is.
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  // With checkDefaults, a value still at its default counts as not given: an empty caption takes
  // the action's, while "Open" stays. An item already disabled or hidden stays so.
  if (!checkDefaults || !FAutoCheck) SetAutoCheck(action->AutoCheck());
  if (!checkDefaults || FCaption.empty()) SetCaption(action->Caption());
  if (!checkDefaults || !FChecked) SetChecked(action->Checked());
  if (!checkDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!checkDefaults || FHelpContext == 0) SetHelpContext(action->HelpContext());
  if (!checkDefaults || FHint.empty()) SetHint(action->Hint());
  // An action with group 0 leaves the item's radio look and group alone, even outside loading.
  if (action->GroupIndex() > 0 && (!checkDefaults || FGroupIndex == 0)) {
    SetRadioItem(true);
    SetGroupIndex(static_cast<uint8_t>(action->GroupIndex()));
  }
  if (!checkDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
  if (!checkDefaults || FShortCut == scNone) SetShortCut(action->ShortCut());
  if (!checkDefaults || FVisible) SetVisible(action->Visible());
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // The link is dropped while the action is being removed, so that it keeps no pointer to a freed
  // one. The notifications asked for in SetAction and SetSubMenuImages bring the call here.
  if (component == Action()) FActionLink.reset();
  if (component == FSubMenuImages) FSubMenuImages = nullptr;
}

TBitmap* TMenuItem::Bitmap() const {
  // Made on first request, so merely reading the property leaves an empty bitmap behind; HasBitmap
  // therefore also tests for emptiness.
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

void TMenuItem::SetBitmap(TBitmap* value) {
  if (value) Bitmap()->Assign(*value);
  else FBitmap.reset();
  MenuChanged(false);
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

void TMenuItem::SetSubMenuImages(TCustomImageList* value) {
  if (FSubMenuImages) FSubMenuImages->RemoveFreeNotification(this);
  FSubMenuImages = value;
  if (FSubMenuImages) FSubMenuImages->FreeNotification(this);
  MenuChanged(false);
}

TCustomImageList* TMenuItem::GetImageList() const {
  // The search starts at the parent, since an item's own list serves its sub-items. The nearest
  // ancestor with a list wins over the menu's images.
  for (const TMenuItem* parent = FParent; parent; parent = parent->FParent)
    if (parent->FSubMenuImages) return parent->FSubMenuImages;
  TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

// The menu.

HMENU TMenu::Handle() const { return MenuHandleOf(FItems.get()); }

void TMenu::SetAutoHotkeys(TMenuAutoFlag value) {
  // A menu has no parent to follow, so maParent is stored as maAutomatic. Switching automatic keys
  // off leaves the keys already written into captions.
  FAutoHotkeys = value == maParent ? maAutomatic : value;
  RethinkHotkeys();
}

namespace {

// Letters and digits an access key may be, as the class library hands them out.
bool IsValidHotkey(char16_t key) { return (key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9'); }

// Gives the items of one level access keys: a key already taken by a sibling is
// taken from the later item, and an item without one gets its first free letter.
void RethinkLevel(TMenuItem& parent) {
  // Existing keys are claimed for the whole level before new ones are given out. With "Save" and
  // "&Send", S stays with Send and the first becomes "S&ave".
  std::set<char16_t> used;
  std::vector<TMenuItem*> needing;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (item->IsLine() || item->Caption().empty()) continue;
    const char16_t key = GetHotkey(item->Caption());
    if (key && used.insert(key).second) continue;
    needing.push_back(item);
  }
  for (TMenuItem* item : needing) {
    // Ampersands that belong to the text are doubled so they stay literal beside the new mark:
    // "R&D" becomes "R&&D", then "&R&&D".
    const String plain = StringReplace(StripHotkey(item->Caption()), u"&", u"&&", {rfReplaceAll});
    for (size_t i = 0; i < plain.size(); ++i) {
      const char16_t key = UpperCase(plain.substr(i, 1))[0];
      // The insertion comes last, so that only a character fit to be a key is claimed. When no
      // character is free the caption stays unchanged.
      if (plain[i] == u'&' || !IsValidHotkey(key) || !used.insert(key).second) continue;
      item->SetCaption(plain.substr(0, i) + u"&" + plain.substr(i));
      break;
    }
  }
  // Each level starts with its own empty set, so a letter may serve again in a sub-menu.
  for (int i = 0; i < parent.Count(); ++i) RethinkLevel(*parent.Items(i));
}

}  // namespace

void TMenu::RethinkHotkeys() {
  if (FAutoHotkeys != maAutomatic || ComponentState().Contains(csLoading)) return;
  RethinkLevel(*FItems);
}

void TMenu::MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild) {
  Fire(OnChange, sender, source, rebuild);
}

void TMenu::UpdateItems() {
  // Find serves as a walk over the items: the answer false keeps it from stopping at a match. The
  // actions are updated first, then one change notice covers them all.
  FItems->Find([](TMenuItem* item) {
    item->InitiateAction();
    return false;
  });
  MenuChanged(this, nullptr, true);
}
