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
#include "toolbars/dock/VadDockPanel.h"

namespace vad_toolbar {

namespace {

void CollectDockPanels(TWinControl& Parent, const TVadDockPanel* Except, std::vector<TVadDockPanel*>& Found) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    auto* Child = dynamic_cast<TWinControl*>(Parent.Controls(I));
    if (!Child || Child == Except) continue;
    if (auto* Panel = dynamic_cast<TVadDockPanel*>(Child)) Found.push_back(Panel);
    else CollectDockPanels(*Child, Except, Found);
  }
}

TVadCustomToolBar* TakeByName(TVadDockPanel::TNamedToolBars& Names, const String& Name) {
  for (auto It = Names.begin(); It != Names.end(); ++It) {
    if (It->first != Name) continue;
    TVadCustomToolBar* Found = It->second;
    Names.erase(It);
    return Found;
  }
  return nullptr;
}

TVadCustomToolBar* FindInPanels(const std::vector<TVadDockPanel*>& Panels, const String& Name) {
  TVadCustomToolBar* Found = nullptr;
  for (TVadDockPanel* P : Panels)
    for (int I = 0; I < P->VadToolBarCount(); ++I)
      if (UpperCase(P->VadToolBars(I)->Name()) == UpperCase(Name)) Found = P->VadToolBars(I);
  return Found;
}

TVadDockPanel::TStoredPlace ReadPlace(TCustomIniFile& Store, const String& Section, TVadCustomToolBar& T) {
  const String& N = T.Name();
  return {Store.ReadInteger(Section, N + u".Row", T.Row()),
          Store.ReadInteger(Section, N + u".Left", T.Left()),
          Store.ReadInteger(Section, N + u".Top", T.Top()),
          Store.ReadInteger(Section, N + u".Width", T.Width()),
          Store.ReadInteger(Section, N + u".Height", T.Height()),
          static_cast<uint8_t>(Store.ReadInteger(Section, N + u".Visible", T.Visible() ? 1 : 0)) != 0};
}

void ApplyBounds(TVadCustomToolBar& T, const TVadDockPanel::TStoredPlace& P) {
  const bool Saved = T.AllowBoundChange();
  T.SetAllowBoundChange(true);
  if (P.Width != T.Width()) T.SetWidth(P.Width);
  if (P.Left != T.Left()) T.SetLeft(P.Left);
  if (P.Top != T.Top()) T.SetTop(P.Top);
  if (P.Height != T.Height()) T.SetHeight(P.Height);
  T.SetAllowBoundChange(Saved);
}

}  // namespace

// A toolbar stored as floating leaves the rows before they are rebuilt.
void TVadDockPanel::ReadToolBarSettings() {
  std::vector<TVadCustomToolBar*> InRows;
  for (int R = 0; R < FRows->Count(); ++R)
    for (int I = 0; I < FRows->Items(R)->Count(); ++I) InRows.push_back(FRows->Items(R)->ToolBar(I));
  for (TVadCustomToolBar* T : InRows)
    if (!T->PersistSettingLoaded()) T->LoadPosition();
}

bool TVadDockPanel::LayoutStoreUsable() const {
  return !FPersistence->Key().empty() && !FPersistence->Section().empty() &&
         !ComponentState().Contains(csDesigning);
}

void TVadDockPanel::SaveToolBarsPosition() {
  if (!LayoutStoreUsable()) return;
  if (auto Store = FPersistence->OpenStore()) SaveToolBarsPosition(*Store);
}

void TVadDockPanel::LoadToolBarsPosition() {
  if (!LayoutStoreUsable()) return;
  if (auto Store = FPersistence->OpenStore()) LoadToolBarsPosition(*Store);
}

void TVadDockPanel::SaveToolBarsPosition(TCustomIniFile& Store) {
  const String& Section = FPersistence->Section();
  if (Section.empty() || ComponentState().Contains(csDesigning)) return;
  std::vector<TVadCustomToolBar*> Order;
  for (int R = 0; R < FRows->Count(); ++R)
    for (int I = 0; I < FRows->Items(R)->Count(); ++I) Order.push_back(FRows->Items(R)->ToolBar(I));
  for (int I = 0; I < FHiddenToolBars.Count(); ++I)
    Order.push_back(static_cast<TVadCustomToolBar*>(FHiddenToolBars.GetItemsEx(I)));
  Store.WriteInteger(Section, u"ToolBarCount", static_cast<int>(Order.size()));
  Store.WriteInteger(Section, u"RowCount", FRows->Count());
  for (size_t N = 0; N < Order.size(); ++N) {
    const TVadCustomToolBar& T = *Order[N];
    const String& Name = T.Name();
    Store.WriteString(Section, u"Name" + IntToStr(static_cast<int>(N + 1)), Name);
    Store.WriteInteger(Section, Name + u".Row", T.Row());
    Store.WriteInteger(Section, Name + u".Left", T.Left());
    Store.WriteInteger(Section, Name + u".Top", T.Top());
    Store.WriteInteger(Section, Name + u".Width", T.Width());
    Store.WriteInteger(Section, Name + u".Height", T.Height());
    Store.WriteInteger(Section, Name + u".Visible", T.Visible() ? 1 : 0);
  }
}

// Only the "Name<n>" keys the store has are read, and only the rows its
// toolbars name are made: a damaged count costs nothing.
void TVadDockPanel::LoadToolBarsPosition(TCustomIniFile& Store) {
  const String& Section = FPersistence->Section();
  if (Section.empty() || ComponentState().Contains(csDesigning)) return;
  ReadToolBarSettings();
  TVadDockPanel::TNamedToolBars Names;
  for (int R = 0; R < FRows->Count(); ++R)
    for (int I = 0; I < FRows->Items(R)->Count(); ++I)
      Names.emplace_back(FRows->Items(R)->ToolBar(I)->Name(), FRows->Items(R)->ToolBar(I));
  const int Count = Store.ReadInteger(Section, u"ToolBarCount", 0);
  if (Count <= 0) return;
  const int StoredRows = Store.ReadInteger(Section, u"RowCount", FRows->Count());
  const std::vector<TStoredToolBar> Stored = ReadStoredToolBars(Store, Count, Names);
  int UsedRows = 0;
  for (const TStoredToolBar& S : Stored)
    if (S.Place.Row >= 0 && S.Place.Row < StoredRows) UsedRows = std::max(UsedRows, S.Place.Row + 1);
  FRows->Clear();
  for (int R = 0; R < UsedRows; ++R) FRows->Add();
  std::vector<std::pair<TVadCustomToolBar*, bool>> Visibility;
  std::vector<TVadCustomToolBar*> Unplaced;
  for (const auto& [T, P] : Stored) {
    // A row the layout does not have would leave the toolbar in no row at all;
    // a full-size toolbar never shares one (the store may predate its FullSize).
    if (P.Row >= 0 && P.Row < UsedRows && FRows->Items(P.Row)->IsAllowed(T)) FRows->Items(P.Row)->AppendToolBar(T);
    else Unplaced.push_back(T);
    ApplyBounds(*T, P);
    if (P.Visible != T->Visible()) Visibility.emplace_back(T, P.Visible);
  }
  for (auto [T, Visible] : Visibility) T->SetVisible(Visible);
  for (int R = FRows->Count() - 1; R >= 0; --R) FRows->DeleteRowIfEmpty(FRows->Items(R));
  for (TVadCustomToolBar* T : Unplaced)
    if (T->Visible()) FRows->Add()->AddToolBar(T);
  for (auto& [Name, T] : Names) FRows->Add()->AddToolBar(T);
  FRows->UpdateRowRects();
  for (int I = 0; I < FToolBars.Count(); ++I) {
    if (!VadToolBars(I)->Visible()) continue;
    VadToolBars(I)->PositionControls(true);
    VadToolBars(I)->FitControls();
  }
}

// The toolbars the store names, in its order, each with its stored place; one
// named twice counts once. A toolbar of another panel of the form moves here.
std::vector<TVadDockPanel::TStoredToolBar> TVadDockPanel::ReadStoredToolBars(TCustomIniFile& Store, int Count,
                                                                             TNamedToolBars& Names) {
  const String& Section = FPersistence->Section();
  std::vector<TVadDockPanel*> Others;
  if (TCustomForm* Form = GetParentForm(this)) CollectDockPanels(*Form, this, Others);
  std::vector<TStoredToolBar> Stored;
  for (int N : StoredKeyNumbers(Store, Section, u"Name", u"", 1, Count)) {
    const String Name = Store.ReadString(Section, u"Name" + IntToStr(N), this->Name());
    TVadCustomToolBar* T = TakeByName(Names, Name);
    if (!T && (T = FindInPanels(Others, Name))) {
      T->SetParent(this);
      const int Row = T->Row();
      if (Row >= 0 && Row < FRows->Count()) FRows->Items(Row)->RemoveToolBar(T, true);
    }
    if (T) Stored.push_back({T, ReadPlace(Store, Section, *T)});
  }
  return Stored;
}

}  // namespace vad_toolbar
