/*
 * Keeps the tree of items behind main and popup menus, passes each item's changes up to its menu,
 * and turns a command number, a short cut or a popup choice into a click on one item. A menu owns
 * a hidden root item that points back to it; other items climb their parents to that root to find
 * the menu to tell. Live menus, command numbers and menu handles sit in process-wide tables that
 * constructors, destructors and the handle functions keep in step. Handlers run by a click or a
 * change may free items and menus, so code that goes on afterwards holds what it needs in guards.
 */
#include "platform/vcl/menus/Menus.h"

#include <algorithm>
#include <map>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/MessageLoop.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/menus/MenuHandles.h"

namespace {

// Menus stand here in order of construction, which is also the order in which the command lookups
// search them.
std::vector<TMenu*>& LiveMenus() {
  static std::vector<TMenu*> menus;
  return menus;
}

// Menu handles of items, made on first use, both ways.
std::map<HMENU, const TMenuItem*>& ItemsByHandle() {
  // This map and HandlesByItem are inverses of each other: whatever adds, moves or erases an entry
  // in one must do the same in the other.
  static std::map<HMENU, const TMenuItem*> items;
  return items;
}
std::map<const TMenuItem*, HMENU>& HandlesByItem() {
  static std::map<const TMenuItem*, HMENU> handles;
  return handles;
}

// The command numbers of live items. A freed item's number is handed out again, the
// lowest free one first, so no two live items share one however many came and went.
// Never destroyed: items may be freed by other statics at exit.
class TCommandPool {
 public:
  // Every number from 1 up to but not including FLowestFree is taken, so the scan may start there.
  // With 1, 2 and 3 taken, Give(2) moves the mark back to 2; the next Take returns 2, and the one
  // after skips 3 and returns 4.
  WORD Take() {
    while (FLowestFree < FTaken.size() && FTaken[FLowestFree]) ++FLowestFree;
    // Numbers 1 to 0xFFFF can be live at once; the next request throws before anything is marked.
    if (FLowestFree == FTaken.size()) throw EInvalidOperation(u"Too many menu items");
    FTaken[FLowestFree] = true;
    return static_cast<WORD>(FLowestFree);
  }

  void Give(WORD command) {
    FTaken[command] = false;
    FLowestFree = std::min<size_t>(FLowestFree, command);
  }

 private:
  // One flag for each value a WORD can hold, so a command number is always a valid index.
  std::vector<bool> FTaken = std::vector<bool>(0x10000);
  size_t FLowestFree = 1;  // 0 is no command
};

TCommandPool& CommandPool() {
  static auto* pool = new TCommandPool;
  return *pool;
}

}  // namespace

// A marker is skipped and the character after it copied, whatever it is: "&Open" gives "Open" and
// "A && B" gives "A & B". A lone "&" at the very end is dropped.
String StripHotkey(const String& caption) {
  String text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == u'&') continue;
    text += caption[i];
  }
  return text;
}

// The first single "&" with a character after it decides. In "A&&B&C" the pair is passed over as
// literal text and the result is "C"; an empty caption or a lone "&" at the end gives 0.
char16_t GetHotkey(const String& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return AnsiUpperCase(caption.substr(i + 1, 1))[0];
    // Steps over the second "&" of a pair; otherwise it would be read as a marker for the
    // character that follows.
    ++i;
  }
  return 0;
}

bool IsHotkey(char16_t typed, const String& caption) {
  const char16_t key = GetHotkey(caption);
  // The test for 0 keeps a typed NUL from matching a caption that has no access key.
  return key != 0 && key == AnsiUpperCase(String(1, typed))[0];
}

// Items.

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(CommandPool().Take()) {}

TMenuItem::~TMenuItem() {
  FActionLink.reset();
  if (auto found = HandlesByItem().find(this); found != HandlesByItem().end()) {
    // The handle is read from the entry before that entry is erased, so this order must stay.
    ItemsByHandle().erase(found->second);
    HandlesByItem().erase(found);
  }
  Clear();
  // An item freed directly, not through its parent's Delete, takes itself out here, so the parent
  // keeps no dangling pointer.
  if (FParent) FParent->Remove(this);
  // Given back last: the change notices above can run handlers, and an item made there must not
  // get the number of one that is still being taken apart.
  CommandPool().Give(FCommand);
}

// The range is checked while the index is still signed, as a negative one would turn into a huge
// size_t.
TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A null item is ignored, while an item that still has a parent must be removed from it first. An
// index equal to Count() appends. All checks come before the first change, so a throw leaves both
// items as they were.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->FParent) throw EInvalidOperation(u"Menu inserted twice");
  if (index < 0 || index > Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  FItems.erase(FItems.begin() + index);
  // Cleared before the notice goes out, so a handler sees the item as already detached and may
  // insert it elsewhere.
  item->FParent = nullptr;
  MenuChanged(true);
}

void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  // Once detached, the item has no parent to remove itself from in its destructor, so this
  // parent's menu hears of the removal once. A bad index has already thrown in Items.
  Remove(item);
  delete item;
}

// Frees every sub-item, including those with a component owner. Going from the end means no
// remaining item has to shift.
void TMenuItem::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == item) return static_cast<int>(i);
  return -1;
}

// Handles are plain counter values, 0x20000, 0x20004 and so on, that serve only as keys and must
// never be dereferenced. Repeated calls for the same item return the same handle.
HMENU MenuHandleOf(const TMenuItem* item) {
  static uintptr_t next = 0x20000;
  auto [found, made] = HandlesByItem().try_emplace(item, nullptr);
  if (made) {
    found->second = reinterpret_cast<HMENU>(next);
    next += 4;
    ItemsByHandle()[found->second] = item;
  }
  return found->second;
}

// Makes an existing handle stand for another item. The former item loses it and gets a new one if
// MenuHandleOf is asked again; an unknown handle changes nothing.
void RebindMenuHandle(HMENU menu, const TMenuItem* item) {
  auto found = ItemsByHandle().find(menu);
  if (found == ItemsByHandle().end()) return;
  // Must come before the next line, which overwrites the only reference here to the former item.
  HandlesByItem().erase(found->second);
  found->second = item;
  HandlesByItem()[item] = menu;
}

TMenuItem* MenuItemOfHandle(HMENU menu) {
  auto found = ItemsByHandle().find(menu);
  return found == ItemsByHandle().end() ? nullptr : const_cast<TMenuItem*>(found->second);
}

// Gives nullptr for an item whose topmost parent is not a menu's root, for example a sub-tree not
// yet added to a menu.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

// Visits the item first, then its sub-items depth first, and stops at the first match. Since match
// runs before the loop over FItems begins, it may change the sub-items of the item it is given,
// which the TMenu destructor relies on; it must not change a list already being walked.
TMenuItem* TMenuItem::Find(const std::function<bool(TMenuItem*)>& match) {
  if (match(this)) return this;
  for (TMenuItem* item : FItems)
    if (TMenuItem* found = item->Find(match)) return found;
  return nullptr;
}

void TMenuItem::SetChecked(bool value) {
  if (FChecked == value) return;
  FChecked = value;
  // Siblings are cleared before the menu is told, so OnChange never sees two checked radio items
  // of the group because of this call.
  if (value && FRadioItem) UncheckGroupSiblings();
  MenuChanged(false);
}

// Setters of what the menu shows tell the menu.
#define KES_MENU_ITEM_SETTER(Name, Type, Field) \
  void TMenuItem::Set##Name(Type value) {       \
    if (Field == value) return;                 \
    Field = value;                              \
    MenuChanged(false);                         \
  }
// Setting a value the item already has sends no notice. These pass false for rebuild, because the
// set of items stays the same.
KES_MENU_ITEM_SETTER(Caption, const String&, FCaption)
KES_MENU_ITEM_SETTER(ShortCut, TShortCut, FShortCut)
KES_MENU_ITEM_SETTER(GroupIndex, uint8_t, FGroupIndex)
KES_MENU_ITEM_SETTER(Enabled, bool, FEnabled)
KES_MENU_ITEM_SETTER(ImageIndex, int, FImageIndex)
KES_MENU_ITEM_SETTER(Default, bool, FDefault)
KES_MENU_ITEM_SETTER(Hint, const String&, FHint)
KES_MENU_ITEM_SETTER(Break, TMenuBreak, FBreak)
#undef KES_MENU_ITEM_SETTER

// Showing or hiding an item changes which items the menu has.
void TMenuItem::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  MenuChanged(true);
}

void TMenuItem::MenuChanged(bool rebuild) {
  // An item outside any menu changes silently. The menu is passed as the sender and this item as
  // the source.
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(menu, this, rebuild);
}

void TMenuItem::SetRadioItem(bool value) {
  FRadioItem = value;
  // An item that was checked before it became a radio item has to clear its group now, as
  // SetChecked did not do so then.
  if (FChecked && value) UncheckGroupSiblings();
}

// Writes FChecked directly rather than through SetChecked, so the siblings send no notices of
// their own. Items of the same GroupIndex that are not radio items keep their check marks.
void TMenuItem::UncheckGroupSiblings() {
  if (!FParent) return;
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->FChecked = false;
}

// With AutoCheck, a plain item toggles, while for a radio item the new value is always true:
// clicking a checked one again leaves it checked. A disabled item ignores the click altogether.
void TMenuItem::Click() {
  if (!FEnabled) return;
  const auto* action = dynamic_cast<TCustomAction*>(Action());
  // Checking tells the menu, whose OnChange may free this item, the menu or the form.
  const TGuard<TMenuItem> self(this);
  // A linked action with AutoCheck checks itself, and through the link this item.
  if (FAutoCheck && !(action && action->AutoCheck())) SetChecked(!FChecked || FRadioItem);
  if (!self) return;
  // The item's own OnClick wins over the action, as the action's handler is never copied into it.
  if (OnClick) Fire(OnClick, this);
  else if (Action()) Action()->Execute();
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  Fire(OnMeasureItem, this, canvas, width, height);
}

// The last argument is true for an item directly under the root: "File" has the root as parent and
// no grandparent, while "Open" inside "File" has one and gets false.
void TMenuItem::DrawItem(TCanvas* canvas, const TRect& rect, bool selected) {
  AdvancedDrawItem(canvas, rect, selected ? TOwnerDrawState{odSelected} : TOwnerDrawState{},
                   !FParent || !FParent->FParent);
}

void TMenuItem::AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool) {
  if (OnAdvancedDrawItem) Fire(OnAdvancedDrawItem, this, canvas, rect, state);
  else if (OnDrawItem) Fire(OnDrawItem, this, canvas, rect, state.Contains(odSelected));
  else DrawMenuItem(*this, *canvas, rect, state.Contains(odSelected));
}

// Reports direct sub-items only, and just those owned by root; deeper levels are reached by asking
// each sub-item in turn.
void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  for (TMenuItem* item : FItems)
    if (item->Owner() == root) proc(item);
}

// A top-level item names its menu as parent, not the hidden root; SetParentComponent accepts the
// menu in the same way and adds to its root.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // Detaching comes first, because Insert throws for an item that still has a parent. A parent
  // that is neither a menu nor an item leaves this one detached.
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(parent)) item->Add(this);
}

// Menus.

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {
  // From here on GetParentMenu can reach this menu from any item below the root.
  FItems->FMenu = this;
  LiveMenus().push_back(this);
}

TMenu::~TMenu() {
  std::erase(LiveMenus(), this);
  // Items taken out or freed from here on tell no menu.
  OnChange = nullptr;
  FItems->FMenu = nullptr;
  // Items a component owner holds are freed by it; take them out first.
  FItems->Find([this](TMenuItem* item) {
    // Counts down because Remove shifts the items after the removed one. The callback returns
    // false so that Find goes through the whole tree; items without an owner stay in and are freed
    // with the root.
    for (int i = item->Count() - 1; i >= 0; --i)
      if (item->Items(i)->Owner()) item->Remove(item->Items(i));
    return false;
  });
}

void TMenu::SetImages(TCustomImageList* value) {
  // The free notification moves from the old list to the new one, so that Notification can clear
  // FImages before it dangles.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (FImages) FImages->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}

TMenuItem* TMenu::FindItem(WORD command) const {
  return FItems->Find([command](TMenuItem* item) { return item->Command() == command; });
}

bool TMenu::DispatchCommand(WORD command) {
  TMenuItem* item = FindItem(command);
  // The root has a command number too, but it is not an item a user can choose.
  if (!item || item == FItems.get()) return false;
  item->Click();
  // True says that the number belongs to this menu, even when Click did nothing because the item
  // is disabled. No member is used after the click, which may have freed the menu.
  return true;
}

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
  const TShortCut wanted = ::ShortCut(key, shift);
  // Items without a short cut hold scNone, so without this test the root itself would be the first
  // match.
  if (wanted == scNone) return false;
  TMenuItem* item = FItems->Find([wanted](TMenuItem* candidate) {
    // A disabled or hidden item does not end the search, so a later item with the same short cut
    // can still answer.
    return candidate->ShortCut() == wanted && candidate->Enabled() && candidate->Visible();
  });
  if (!item) return false;
  item->Click();
  return true;
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  FItems->GetChildren(proc, root);
}

TMenuItem* TMainMenu::PopupItem(TMenuItem* item, int x, int y) {
  if (!item || item->Count() == 0) return nullptr;
  // The chosen item's OnClick may free it: what it freed is not handed back.
  const TGuard<TMenuItem> chosen(RunMenu(*this, *item, Point(x, y), paLeft));
  // The click comes after RunMenu has returned. The result is nullptr both when nothing was chosen
  // and when the handler freed the chosen item.
  if (chosen) chosen->Click();
  return chosen.Get();
}

namespace {

bool PopupForControl(TControl& control, TPoint screenPos) {
  TPopupMenu* menu = control.PopupMenu();
  if (!menu || !menu->AutoPopup()) return false;
  // Set before the menu pops up, so that an OnPopup handler can already ask which control it is
  // for.
  menu->SetPopupComponent(&control);
  Serve([&] { menu->Popup(screenPos.X, screenPos.Y); }, &control);
  return true;
}

}  // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {
  // The static's initializer runs once, at the first construction; later popup menus skip the
  // registration. The variable exists only for that effect.
  static const bool supported = [] {
    SetPopupMenuSupport({[](TComponent* component) { return dynamic_cast<TPopupMenu*>(component); }, PopupForControl});
    return true;
  }();
  static_cast<void>(supported);
  PopupList().Add(this);
}

TPopupMenu::~TPopupMenu() { PopupList().Remove(this); }

void TPopupMenu::Popup(int x, int y) {
  // OnPopup and the menu's loop run handlers, which may free the menu or the chosen item.
  TGuard<TPopupMenu> self(this);
  if (!Fire(OnPopup, this)) return;
  TMenuLoopOptions options;
  options.Owner = PopupListWindow();
  // A right-to-left menu opens towards the left of the point.
  TPopupAlignment alignment = FAlignment;
  // With a right-to-left menu paLeft becomes paRight and the reverse, while paCenter stays. Only
  // the local copy is swapped, so the Alignment property keeps its value.
  if (IsRightToLeft() && alignment != paCenter) alignment = alignment == paLeft ? paRight : paLeft;
  TGuard<TMenuItem> chosen(RunMenu(*this, *Items(), Point(x, y), alignment, options));
  // OnClose is fired even when nothing was chosen. The guard is tested first because the arguments
  // of Fire use this menu.
  if (!self || !Fire(OnClose, this)) return;
  // The chosen item's OnClick runs last: it may free this menu and whatever popped it up.
  if (chosen) SendMessage(PopupListWindow(), WM_COMMAND, chosen->Command(), 0);
}

TMenuItem* FindMenuItemOfCommand(WORD command) {
  for (TMenu* menu : LiveMenus()) {
    TMenuItem* item = menu->FindItem(command);
    // A match on a menu's hidden root does not count, and the search moves on to the next menu.
    if (item && item != menu->Items()) return item;
  }
  return nullptr;
}

TMenuItem* FindMainMenuItemOfCommand(HWND window, WORD command) {
  for (TMenu* menu : LiveMenus()) {
    // Popup menus and main menus of other windows are passed over, so a number that belongs to one
    // of their items is not answered for this window.
    if (!dynamic_cast<TMainMenu*>(menu) || menu->WindowHandle() != window) continue;
    TMenuItem* item = menu->FindItem(command);
    if (item && item != menu->Items()) return item;
  }
  return nullptr;
}

void RegisterMenuClasses() {
  RegisterClasses<TMenuItem, TMainMenu, TPopupMenu>();
  RegisterActionClasses();
}

// The link's test is a template argument, so each property gets its own predicate without
// parameters to hand to Stored. An item with no link always answers true.
template <bool (TBasicActionLink::*isLinked)() const>
bool TMenuItem::IsNotFromAction() const {
  return !FActionLink || !(FActionLink.get()->*isLinked)();
}

// Defaults repeat the initial values of the fields, such as -1 for ImageIndex and true for
// Enabled; change both together.
KES_PUBLISHED_CPP(TMenuItem) {
  b.Property(u"Action", &TMenuItem::Action, &TMenuItem::SetAction);
  b.Property(u"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  b.Property(u"Bitmap", &TMenuItem::Bitmap, &TMenuItem::SetBitmap);
  b.Property(u"Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone);
  b.Property(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsCaptionLinked>);
  b.Property(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
      .Default(false)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsCheckedLinked>);
  b.Property(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  b.Property(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
      .Default(true)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsEnabledLinked>);
  b.Property(u"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  b.Property(u"HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0);
  b.Property(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsHintLinked>);
  b.Property(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex)
      .Default(-1)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsImageIndexLinked>);
  b.Property(u"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  b.Property(u"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
      .Default(0)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsShortCutLinked>);
  b.Property(u"SubMenuImages", &TMenuItem::SubMenuImages, &TMenuItem::SetSubMenuImages);
  b.Property(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
      .Default(true)
      .Stored(&TMenuItem::IsNotFromAction<&TBasicActionLink::IsVisibleLinked>);
  // The events are public data members, so the same member pointer serves for reading and for
  // writing.
  b.Property(u"OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem, &TMenuItem::OnAdvancedDrawItem);
  b.Property(u"OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick);
  b.Property(u"OnDrawItem", &TMenuItem::OnDrawItem, &TMenuItem::OnDrawItem);
  b.Property(u"OnMeasureItem", &TMenuItem::OnMeasureItem, &TMenuItem::OnMeasureItem);
}

KES_PUBLISHED_CPP(TMenu) {
  b.Property(u"AutoHotkeys", &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys).Default(maAutomatic);
  b.Property(u"BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode).Default(bdLeftToRight);
  b.Property(u"OnChange", &TMenu::OnChange, &TMenu::OnChange);
  b.Property(u"Images", &TMenu::Images, &TMenu::SetImages);
  b.Property(u"OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
}

KES_PUBLISHED_CPP(TMainMenu) {}

KES_PUBLISHED_CPP(TPopupMenu) {
  b.Property(u"Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
  b.Property(u"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  b.Property(u"OnClose", &TPopupMenu::OnClose, &TPopupMenu::OnClose);
  b.Property(u"OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup);
}
