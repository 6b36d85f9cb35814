// The two layouts in the INI file: the toolbar as designed saved, the
// customised section applied over it, and the designed one restored.
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "toolbarbase/VadStoredKeys.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// Moves a toolbar's layout between its live controls and two sections of an INI file. Saving
// writes toolbar-wide keys and, for each control, a numbered name key with dotted subkeys such as
// "Name2.Caption". Applying and restoring share one path: ReadItems finds the controls and sets
// their properties, PlaceControls orders them, and TakeOffSurplus removes the named ones left
// behind them. What an apply takes off waits in FDeleteItems for the restore, while a restore
// destroys its surplus. The original has to be saved before a custom layout is applied, or there
// is nothing true to return to.
String ItemKey(int i) { return u"Name" + IntToStr(i); }

// The first TVadToolBarButton speaks for the whole toolbar, as the file holds a single position.
// Without such a button the result is 0, which PlaceControls treats as left.
int FirstGlyphPosition(const TVadCustomToolBar& bar) {
  for (int i = 0; i < bar.ToolBarControlCount(); ++i)
    if (auto* button = dynamic_cast<TVadToolBarButton*>(bar.GetToolBarControls(i))) return button->GlyphPosition();
  return 0;
}

// The image index and caption switch come as arguments because the callers read them from two
// different button classes; the rest is available on TControl.
void WriteButtonKeys(TCustomIniFile& ini, const String& s, const String& key, int imageIndex, TControl& c,
                     bool showCaption) {
  ini.WriteInteger(s, key + u".ImageIndex", imageIndex);
  ini.WriteInteger(s, key + u".Visible", c.Visible() ? 1 : 0);
  ini.WriteInteger(s, key + u".ShowCaption", showCaption ? 1 : 0);
  ini.WriteString(s, key + u".Caption", c.Caption());
  ini.WriteString(s, key + u".Hint", c.Hint());
}

// The switches of what a section's item keys may change on a control.
struct TItemSwitches {
  // ForceImageIndex is used by ApplyItem itself, since ReadItemKeys also serves glow buttons.
  bool Glyph, Visible, ShowCaption, Caption, Hint, ForceImageIndex;
};

// Every read falls back to the button's current value, so a key absent from the section leaves
// that property unchanged.
template <class Button>
void ReadItemKeys(TCustomIniFile& ini, const String& s, const String& key, Button& b, const TItemSwitches& w) {
  if (w.Glyph) b.SetImageIndex(ini.ReadInteger(s, key + u".ImageIndex", b.ImageIndex()));
  if (w.Visible) b.SetVisible(ini.ReadInteger(s, key + u".Visible", b.Visible() ? 1 : 0) != 0);
  // Only 1 reads as shown, any other number as hidden.
  if (w.ShowCaption) b.SetShowCaption(ini.ReadInteger(s, key + u".ShowCaption", b.ShowCaption() ? 1 : 0) == 1);
  if (w.Caption) b.SetCaption(ini.ReadString(s, key + u".Caption", b.Caption()));
  if (w.Hint) b.SetHint(ini.ReadString(s, key + u".Hint", b.Hint()));
}

// The tags CreateControl can build. The comparison is exact, so the caller converts to upper case
// first. "-1" fails here, yet FindItemControl can still match an existing control of that tag.
bool ValidTag(const String& tag) {
  return tag == u"VADTOOLBARBUTTON" || tag == u"VADTOOLBARSEPARATOR" || tag == u"VADCUSTOMGLOWBUTTON";
}

}  // namespace

void TVadToolBarCustomizer::SaveOriginalLayout() {
  auto ini = OpenLayoutFile();
  if (!ini || !FVadToolBar) return;
  const String s = OrgSection();
  ini->WriteString(s, u"VTBCaption", FVadToolBar->Caption());
  ini->WriteInteger(s, u"GlyphPosition", FirstGlyphPosition(*FVadToolBar));
  ini->WriteInteger(s, u"LargeIcon", FVadToolBar->Images() == FLargeImages ? 1 : 0);
  ini->WriteInteger(s, u"ToolBarItemCount", FVadToolBar->ToolBarControlCount());
  for (int i = 0; i < FVadToolBar->ToolBarControlCount(); ++i) {
    TControl* c = FVadToolBar->GetToolBarControls(i);
    const String key = ItemKey(i);
    // An unnamed control is stored with an empty name. FindItemControl rejects that on reading,
    // and TakeOffSurplus leaves such controls on the toolbar.
    ini->WriteString(s, key, c->Name());
    ini->WriteString(s, key + u".ClassName", CustomizerClassTag(c));
    if (auto* b = dynamic_cast<TVadToolBarButton*>(c))
      WriteButtonKeys(*ini, s, key, b->ImageIndex(), *c, b->ShowCaption());
    if (auto* g = dynamic_cast<TVadCustomGlowButton*>(c))
      WriteButtonKeys(*ini, s, key, g->ImageIndex(), *c, g->ShowCaption());
  }
  // Written now, so a failed write reaches the caller instead of the writer's destructor.
  ini->UpdateFile();
}

// The control an item names: a toolbar control of that name and class tag, or
// one this customizer took off the toolbar earlier (given back); `nullptr` for a name
// that is no identifier or names a control of another class.
TControl* TVadToolBarCustomizer::FindItemControl(const String& name, const String& tag) {
  if (!IsValidIdent(name)) return nullptr;
  // A control on the toolbar wins over a kept one; the kept list is searched only when the toolbar
  // has no match.
  TControl* c = FindToolBarControl(name);
  for (int i = 0; !c && i < FDeleteItems->Count(); ++i) {
    auto* kept = static_cast<TControl*>(FDeleteItems->Get(i));
    if (SameText(kept->Name(), name)) c = kept;
  }
  // The tag is checked before anything moves, so a kept control of the wrong class stays in the
  // kept list.
  if (!c || UpperCase(CustomizerClassTag(c)) != UpperCase(tag)) return nullptr;
  // Remove gives a negative result for a control that was already on the toolbar, so only a kept
  // one is given its parent back.
  if (FDeleteItems->Remove(c) >= 0) {
    c->RemoveFreeNotification(this);
    c->SetParent(FVadToolBar);
  }
  return c;
}

// True when `name` is free for a control the toolbar is to own: a valid name no
// control of the toolbar, of the toolbar's owner or kept for the restore has.
bool TVadToolBarCustomizer::NameFree(const String& name) const {
  if (!IsValidIdent(name) || FindToolBarControl(name) || FVadToolBar->FindComponent(name)) return false;
  if (FVadToolBar->Owner() && FVadToolBar->Owner()->FindComponent(name)) return false;
  for (int i = 0; i < FDeleteItems->Count(); ++i)
    if (SameText(static_cast<TComponent*>(FDeleteItems->Get(i))->Name(), name)) return false;
  return true;
}

TControl* TVadToolBarCustomizer::CreateControl(TCustomIniFile& ini, const String& s, const String& key,
                                               const String& name, const String& tag) {
  const String t = UpperCase(tag);
  if (!ValidTag(t) || !NameFree(name)) return nullptr;
  TControl* c = nullptr;
  if (t == u"VADTOOLBARBUTTON") {
    // The toolbar becomes the owner of each control created here, and so frees it unless a restore
    // destroys it earlier.
    auto* b = new TVadToolBarButton(FVadToolBar);
    b->SetCustomizerCreated(true);
    c = b;
  } else if (t == u"VADTOOLBARSEPARATOR") {
    c = new TVadToolBarSeparator(FVadToolBar);
  } else {
    auto* g = new TVadGlowButton(FVadToolBar);
    g->SetCustomizerCreated(true);
    if (auto* list = dynamic_cast<TImageList*>(FVadToolBar->Images())) g->SetImages(list);
    g->SetBounds(g->Left(), g->Top(), 23, 22);
    g->SetAutoSize(true);
    c = g;
  }
  c->SetName(name);
  c->SetParent(FVadToolBar);
  // A missing CommandID reads as -1, which LinkCommand ignores. Separators carry no command.
  if (t != u"VADTOOLBARSEPARATOR") LinkCommand(c, ini.ReadInteger(s, key + u".CommandID", -1));
  return c;
}

void TVadToolBarCustomizer::LinkCommand(TControl* control, int commandID) {
  // The number comes from a file and the commands may have changed since. With three commands 0 to
  // 2 are accepted; any other number leaves the control unlinked.
  if (commandID < 0 || commandID >= FCommands->Count()) return;
  TVTBCommand* command = FCommands->Items(commandID);
  control->OnClick = command->OnExecute;
  control->SetAction(command->Action());
  if (auto* b = dynamic_cast<TVadCustomToolBarButton*>(control)) b->SetCommandID(commandID);
  if (auto* g = dynamic_cast<TVadCustomGlowButton*>(control)) g->SetCommandID(commandID);
}

// When restoring, a toolbar button gets all its stored properties back whatever ButtonProperties
// says, except ForceImageIndex, which is not stored by the save. When applying, ButtonProperties
// decides. Glow buttons are changed only when applying, and other controls not at all.
void TVadToolBarCustomizer::ApplyItem(TCustomIniFile& ini, const String& s, const String& key, TControl* c,
                                      bool restoring) {
  const TButtonProperties& p = *FButtonProperties;
  if (auto* b = dynamic_cast<TVadToolBarButton*>(c)) {
    const TItemSwitches w =
        restoring ? TItemSwitches{true, true, true, true, true, false}
                  : TItemSwitches{p.Glyph(), p.Visible(), p.ShowCaption(), p.Caption(), p.Hint(), p.Glyph()};
    ReadItemKeys(ini, s, key, *b, w);
    if (w.ForceImageIndex)
      b->SetForceImageIndex(ini.ReadInteger(s, key + u".ForceImageIndex", b->ForceImageIndex() ? 1 : 0) != 0);
  } else if (auto* g = dynamic_cast<TVadCustomGlowButton*>(c); g && !restoring) {
    // The stored image index is used only for glow buttons the customizer created; the others keep
    // their own image.
    ReadItemKeys(ini, s, key, *g,
                 {p.Glyph() && g->CustomizerCreated(), p.Visible(), p.ShowCaption(), p.Caption(), p.Hint(), false});
  }
}

// Brings the listed controls to the front of the toolbar in list order. With A, B, C on the
// toolbar and C, A in the list, C goes to 0 and A to 1, which leaves B at 2, where
// TakeOffSurplus(2) starts. This relies on the list holding no control twice.
void TVadToolBarCustomizer::PlaceControls(const TList& l, int gp, bool glowButtonsToo) {
  // Indexed by the stored glyph position: 0 left, 1 top, 2 right, 3 bottom.
  static const TButtonLayout layouts[] = {blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom};
  // Keeps a stray number from the file from indexing past the table or being cast to a position.
  const bool inRange = gp >= 0 && gp <= 3;
  for (int k = 0; k < l.Count() && k < FVadToolBar->ToolBarControlCount(); ++k) {
    auto* c = static_cast<TControl*>(l.Get(k));
    if (FDialogSettings->EditGlyphPosition && inRange) {
      if (auto* b = dynamic_cast<TVadToolBarButton*>(c)) b->SetGlyphPosition(static_cast<TGlyphPosition>(gp));
      if (auto* g = dynamic_cast<TVadCustomGlowButton*>(c); g && glowButtonsToo) g->SetLayout(layouts[gp]);
    }
    const int from = FVadToolBar->IndexOfToolBarControl(c);
    if (from >= 0 && from != k) FVadToolBar->MoveToolBarControl(from, k);
  }
}

// The named controls behind the first `kept` positions leave the toolbar (kept
// for the restore, or destroyed); unnamed ones are left alone.
void TVadToolBarCustomizer::TakeOffSurplus(int kept, bool destroy) {
  // The surplus is collected first because deleting or unparenting a control changes the toolbar's
  // list during the walk.
  std::vector<TControl*> surplus;
  for (int i = kept; i < FVadToolBar->ToolBarControlCount(); ++i) {
    TControl* c = FVadToolBar->GetToolBarControls(i);
    if (!c->Name().empty()) surplus.push_back(c);
  }
  for (TControl* c : surplus) {
    if (destroy) delete c;
    else KeepDeleted(c);
  }
}

void TVadToolBarCustomizer::ApplyImages(int li) {
  // Large images need both the flag and a list. Otherwise the small ones are used, and without
  // these the toolbar keeps its present images.
  if (li == 1 && FLargeImages) FVadToolBar->SetImages(FLargeImages);
  else if (FSmallImages) FVadToolBar->SetImages(FSmallImages);
}

// The items of a section as controls in their order; Create makes the missing ones.
// Only items whose class key the section has are read, whatever the count says.
void TVadToolBarCustomizer::ReadItems(TCustomIniFile& ini, const String& s, int n, bool restoring, TList& l) {
  for (int i : StoredKeyNumbers(ini, s, u"Name", u".ClassName", 0, n - 1)) {
    const String key = ItemKey(i);
    const String name = ini.ReadString(s, key, u"");
    const String tag = ini.ReadString(s, key + u".ClassName", u"");
    if (tag.empty()) continue;
    TControl* c = FindItemControl(name, tag);
    // A restore creates nothing: an original control is either on the toolbar or already given
    // back from the kept list. An apply may meet an item the user added in an earlier run, which
    // has to be built anew.
    if (!c && !restoring) c = CreateControl(ini, s, key, name, tag);
    // A control named by two items counts once, with the first item's values. This keeps the list
    // free of duplicates, as PlaceControls needs.
    if (!c || l.IndexOf(c) >= 0) continue;
    // Runs after CreateControl has linked the command, so stored values are set over whatever the
    // link brought.
    ApplyItem(ini, s, key, c, restoring);
    l.Add(c);
  }
}

void TVadToolBarCustomizer::ApplyCustomLayout() {
  auto ini = OpenLayoutFile();
  if (!ini || !FVadToolBar) return;
  const String s = CustomSection();
  if (FDialogSettings->EditCaption) FVadToolBar->SetCaption(ini->ReadString(s, u"VTBCaption", FVadToolBar->Caption()));
  const int gp = FDialogSettings->EditGlyphPosition ? ini->ReadInteger(s, u"GlyphPosition", 0) : 0;
  const int li = FDialogSettings->LargeIcon && FLargeImages ? ini->ReadInteger(s, u"LargeIcon", 0) : 0;
  const int n = ini->ReadInteger(s, u"ToolBarItemCount", -1);
  // A section without a count reads as -1 and leaves the controls alone. A stored 0 is a real
  // layout without items and takes every named control off.
  if (n >= 0) {
    TList l;
    ReadItems(*ini, s, n, false, l);
    PlaceControls(l, gp, true);
    TakeOffSurplus(l.Count(), false);
  }
  ApplyImages(li);
}

void TVadToolBarCustomizer::RestoreOriginalLayout() {
  auto ini = OpenLayoutFile();
  if (!ini || !FVadToolBar) return;
  const String s = OrgSection();
  FVadToolBar->SetCaption(ini->ReadString(s, u"VTBCaption", FVadToolBar->Caption()));
  const int gp = ini->ReadInteger(s, u"GlyphPosition", 0);
  const int li = ini->ReadInteger(s, u"LargeIcon", 0);
  const int n = ini->ReadInteger(s, u"ToolBarItemCount", 0);
  // Unlike in ApplyCustomLayout, 0 also means nothing to do. Going on without a saved original
  // would let TakeOffSurplus destroy all the named controls.
  if (n > 0) {
    // All kept controls return to the toolbar first. Those the original section names are then put
    // in place, and the rest, such as created buttons removed by a later layout, are destroyed as
    // surplus instead of lingering in the list.
    while (FDeleteItems->Count() > 0) {
      auto* c = static_cast<TControl*>(FDeleteItems->Get(0));
      FDeleteItems->Delete(0);
      c->RemoveFreeNotification(this);
      c->SetParent(FVadToolBar);
    }
    TList l;
    ReadItems(*ini, s, n, true, l);
    // Glow buttons are left out, because the saved position was read from a TVadToolBarButton and
    // says nothing of their layout.
    PlaceControls(l, gp, false);
    TakeOffSurplus(l.Count(), true);
  }
  ApplyImages(li);
  // With its section gone, the next ApplyCustomLayout finds no item count and leaves the restored
  // controls as they are.
  ini->EraseSection(CustomSection());
}

}  // namespace vad_toolbar
