// The dock panel's saved layout: each toolbar's row, bounds and visibility
// under its name, in the persistence record's section.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadStoredKeys.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/dock/VadDockPanel.h"

namespace vad_toolbar {

namespace {

void CollectDockPanels(TWinControl& parent, const TVadDockPanel* except, std::vector<TVadDockPanel*>& found) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
    if (!child || child == except) continue;
    if (auto* panel = dynamic_cast<TVadDockPanel*>(child)) found.push_back(panel);
    else CollectDockPanels(*child, except, found);
  }
}

TVadCustomToolBar* TakeByName(TVadDockPanel::TNamedToolBars& names, const String& name) {
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (it->first != name) continue;
    TVadCustomToolBar* found = it->second;
    names.erase(it);
    return found;
  }
  return nullptr;
}

TVadCustomToolBar* FindInPanels(const std::vector<TVadDockPanel*>& panels, const String& name) {
  TVadCustomToolBar* found = nullptr;
  for (TVadDockPanel* p : panels)
    for (int i = 0; i < p->VadToolBarCount(); ++i)
      if (UpperCase(p->VadToolBars(i)->Name()) == UpperCase(name)) found = p->VadToolBars(i);
  return found;
}

TVadDockPanel::TStoredPlace ReadPlace(TCustomIniFile& store, const String& section, TVadCustomToolBar& t) {
  const String& n = t.Name();
  return {store.ReadInteger(section, n + u".Row", t.Row()),
          store.ReadInteger(section, n + u".Left", t.Left()),
          store.ReadInteger(section, n + u".Top", t.Top()),
          store.ReadInteger(section, n + u".Width", t.Width()),
          store.ReadInteger(section, n + u".Height", t.Height()),
          static_cast<uint8_t>(store.ReadInteger(section, n + u".Visible", t.Visible() ? 1 : 0)) != 0};
}

void ApplyBounds(TVadCustomToolBar& t, const TVadDockPanel::TStoredPlace& p) {
  const bool saved = t.AllowBoundChange();
  t.SetAllowBoundChange(true);
  if (p.Width != t.Width()) t.SetWidth(p.Width);
  if (p.Left != t.Left()) t.SetLeft(p.Left);
  if (p.Top != t.Top()) t.SetTop(p.Top);
  if (p.Height != t.Height()) t.SetHeight(p.Height);
  t.SetAllowBoundChange(saved);
}

}  // namespace

// A toolbar stored as floating leaves the rows before they are rebuilt.
void TVadDockPanel::ReadToolBarSettings() {
  std::vector<TVadCustomToolBar*> inRows;
  for (int r = 0; r < FRows->Count(); ++r)
    for (int i = 0; i < FRows->Items(r)->Count(); ++i) inRows.push_back(FRows->Items(r)->ToolBar(i));
  for (TVadCustomToolBar* t : inRows)
    if (!t->PersistSettingLoaded()) t->LoadPosition();
}

bool TVadDockPanel::LayoutStoreUsable() const {
  return !FPersistence->Key().empty() && !FPersistence->Section().empty() && !ComponentState().Contains(csDesigning);
}

void TVadDockPanel::SaveToolBarsPosition() {
  if (!LayoutStoreUsable()) return;
  auto store = FPersistence->OpenStore();
  if (!store) return;
  SaveToolBarsPosition(*store);
  // Written now, so a failed write reaches the caller instead of the writer's destructor.
  if (!TStoreBatch::Holds(*FPersistence)) store->UpdateFile();
}

void TVadDockPanel::LoadToolBarsPosition() {
  if (!LayoutStoreUsable()) return;
  if (auto store = FPersistence->OpenStore()) LoadToolBarsPosition(*store);
}

// A row split off only because the panel was narrow counts as part of the row
// above, each of its toolbars after the ones before it: a window closed while
// narrow opens with the rows the person made.
std::vector<TVadDockPanel::TStoredToolBar> TVadDockPanel::MadePlaces(int& madeRows) const {
  const bool h = IsHorizontal(FDockAlign);
  std::vector<TStoredToolBar> places;
  int madeEnd = 0;
  int madeCross = 0;
  madeRows = 0;
  for (int r = 0; r < FRows->Count(); ++r) {
    const TRowCollectionItem& row = *FRows->Items(r);
    const bool made = r == 0 || !row.Wrapped();
    if (made) {
      ++madeRows;
      madeEnd = 0;
    }
    for (int i = 0; i < row.Count(); ++i) {
      TVadCustomToolBar* t = row.ToolBar(i);
      TStoredPlace place{madeRows - 1, t->Left(), t->Top(), t->Width(), t->Height(), t->Visible()};
      int& start = h ? place.Left : place.Top;
      int& cross = h ? place.Top : place.Left;
      if (made && i == 0) madeCross = cross;
      start = std::max(start, madeEnd);
      cross = madeCross;
      madeEnd = start + (h ? place.Width : place.Height);
      places.push_back({t, place});
    }
  }
  return places;
}

void TVadDockPanel::SaveToolBarsPosition(TCustomIniFile& store) {
  const String& section = FPersistence->Section();
  if (section.empty() || ComponentState().Contains(csDesigning)) return;
  int madeRows = 0;
  std::vector<TStoredToolBar> order = MadePlaces(madeRows);
  for (int i = 0; i < FHiddenToolBars.Count(); ++i) {
    auto* t = static_cast<TVadCustomToolBar*>(FHiddenToolBars.GetItemsEx(i));
    order.push_back({t, {t->Row(), t->Left(), t->Top(), t->Width(), t->Height(), t->Visible()}});
  }
  store.WriteInteger(section, u"ToolBarCount", static_cast<int>(order.size()));
  store.WriteInteger(section, u"RowCount", madeRows);
  for (size_t n = 0; n < order.size(); ++n) {
    const auto& [t, place] = order[n];
    const String& name = t->Name();
    store.WriteString(section, u"Name" + IntToStr(static_cast<int>(n + 1)), name);
    store.WriteInteger(section, name + u".Row", place.Row);
    store.WriteInteger(section, name + u".Left", place.Left);
    store.WriteInteger(section, name + u".Top", place.Top);
    store.WriteInteger(section, name + u".Width", place.Width);
    store.WriteInteger(section, name + u".Height", place.Height);
    store.WriteInteger(section, name + u".Visible", place.Visible ? 1 : 0);
  }
}

// Only the "Name<n>" keys the store has are read, and only the rows its
// toolbars name are made: a damaged count costs nothing.
void TVadDockPanel::LoadToolBarsPosition(TCustomIniFile& store) {
  const String& section = FPersistence->Section();
  if (section.empty() || ComponentState().Contains(csDesigning)) return;
  ReadToolBarSettings();
  TVadDockPanel::TNamedToolBars names;
  for (int r = 0; r < FRows->Count(); ++r)
    for (int i = 0; i < FRows->Items(r)->Count(); ++i)
      names.emplace_back(FRows->Items(r)->ToolBar(i)->Name(), FRows->Items(r)->ToolBar(i));
  const int count = store.ReadInteger(section, u"ToolBarCount", 0);
  if (count <= 0) return;
  const int storedRows = store.ReadInteger(section, u"RowCount", FRows->Count());
  const std::vector<TStoredToolBar> stored = ReadStoredToolBars(store, count, names);
  int usedRows = 0;
  for (const TStoredToolBar& s : stored)
    if (s.Place.Row >= 0 && s.Place.Row < storedRows) usedRows = std::max(usedRows, s.Place.Row + 1);
  FRows->Clear();
  for (int r = 0; r < usedRows; ++r) FRows->Add();
  std::vector<std::pair<TVadCustomToolBar*, bool>> visibility;
  std::vector<TVadCustomToolBar*> unplaced;
  for (const auto& [t, p] : stored) {
    // A row the layout does not have would leave the toolbar in no row at all;
    // a full-size toolbar never shares one (the store may predate its FullSize).
    if (p.Row >= 0 && p.Row < usedRows && FRows->Items(p.Row)->IsAllowed(t)) FRows->Items(p.Row)->AppendToolBar(t);
    else unplaced.push_back(t);
    ApplyBounds(*t, p);
    if (p.Visible != t->Visible()) visibility.emplace_back(t, p.Visible);
  }
  for (auto [t, visible] : visibility) t->SetVisible(visible);
  for (int r = FRows->Count() - 1; r >= 0; --r) FRows->DeleteRowIfEmpty(FRows->Items(r));
  for (TVadCustomToolBar* t : unplaced)
    if (t->Visible()) FRows->Add()->AddToolBar(t);
  for (auto& [name, t] : names) FRows->Add()->AddToolBar(t);
  FRows->UpdateRowRects();
  for (int i = 0; i < FToolBars.Count(); ++i) {
    if (!VadToolBars(i)->Visible()) continue;
    VadToolBars(i)->PositionControls(true);
    VadToolBars(i)->FitControls();
  }
}

// The toolbars the store names, in its order, each with its stored place; one
// named twice counts once. A toolbar of another panel of the form moves here.
std::vector<TVadDockPanel::TStoredToolBar> TVadDockPanel::ReadStoredToolBars(TCustomIniFile& store, int count,
                                                                             TNamedToolBars& names) {
  const String& section = FPersistence->Section();
  std::vector<TVadDockPanel*> others;
  if (TCustomForm* form = GetParentForm(this)) CollectDockPanels(*form, this, others);
  std::vector<TStoredToolBar> stored;
  for (int n : StoredKeyNumbers(store, section, u"Name", u"", 1, count)) {
    const String name = store.ReadString(section, u"Name" + IntToStr(n), this->Name());
    TVadCustomToolBar* t = TakeByName(names, name);
    if (!t && (t = FindInPanels(others, name))) {
      t->SetParent(this);
      const int row = t->Row();
      if (row >= 0 && row < FRows->Count()) FRows->Items(row)->RemoveToolBar(t, true);
    }
    if (t) stored.push_back({t, ReadPlace(store, section, *t)});
  }
  return stored;
}

}  // namespace vad_toolbar
