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

String ItemKey(int i) { return u"Name" + IntToStr(i); }

int FirstGlyphPosition(const TVadCustomToolBar& Bar) {
  for (int i = 0; i < Bar.ToolBarControlCount(); ++i)
    if (auto* Button = dynamic_cast<TVadToolBarButton*>(Bar.GetToolBarControls(i))) return Button->GlyphPosition();
  return 0;
}

void WriteButtonKeys(TCustomIniFile& Ini, const String& S, const String& Key, int ImageIndex, TControl& C,
                     bool ShowCaption) {
  Ini.WriteInteger(S, Key + u".ImageIndex", ImageIndex);
  Ini.WriteInteger(S, Key + u".Visible", C.Visible() ? 1 : 0);
  Ini.WriteInteger(S, Key + u".ShowCaption", ShowCaption ? 1 : 0);
  Ini.WriteString(S, Key + u".Caption", C.Caption());
  Ini.WriteString(S, Key + u".Hint", C.Hint());
}

// The switches of what a section's item keys may change on a control.
struct TItemSwitches {
  bool Glyph, Visible, ShowCaption, Caption, Hint, ForceImageIndex;
};

template <class Button>
void ReadItemKeys(TCustomIniFile& Ini, const String& S, const String& Key, Button& B, const TItemSwitches& W) {
  if (W.Glyph) B.SetImageIndex(Ini.ReadInteger(S, Key + u".ImageIndex", B.ImageIndex()));
  if (W.Visible) B.SetVisible(Ini.ReadInteger(S, Key + u".Visible", B.Visible() ? 1 : 0) != 0);
  // Only 1 reads as shown, any other number as hidden.
  if (W.ShowCaption) B.SetShowCaption(Ini.ReadInteger(S, Key + u".ShowCaption", B.ShowCaption() ? 1 : 0) == 1);
  if (W.Caption) B.SetCaption(Ini.ReadString(S, Key + u".Caption", B.Caption()));
  if (W.Hint) B.SetHint(Ini.ReadString(S, Key + u".Hint", B.Hint()));
}

bool ValidTag(const String& Tag) {
  return Tag == u"VADTOOLBARBUTTON" || Tag == u"VADTOOLBARSEPARATOR" || Tag == u"VADCUSTOMGLOWBUTTON";
}

}  // namespace

void TVadToolBarCustomizer::SaveOriginalLayout() {
  auto Ini = OpenLayoutFile();
  if (!Ini || !FVadToolBar) return;
  const String S = OrgSection();
  Ini->WriteString(S, u"VTBCaption", FVadToolBar->Caption());
  Ini->WriteInteger(S, u"GlyphPosition", FirstGlyphPosition(*FVadToolBar));
  Ini->WriteInteger(S, u"LargeIcon", FVadToolBar->Images() == FLargeImages ? 1 : 0);
  Ini->WriteInteger(S, u"ToolBarItemCount", FVadToolBar->ToolBarControlCount());
  for (int i = 0; i < FVadToolBar->ToolBarControlCount(); ++i) {
    TControl* C = FVadToolBar->GetToolBarControls(i);
    const String Key = ItemKey(i);
    Ini->WriteString(S, Key, C->Name());
    Ini->WriteString(S, Key + u".ClassName", CustomizerClassTag(C));
    if (auto* B = dynamic_cast<TVadToolBarButton*>(C)) WriteButtonKeys(*Ini, S, Key, B->ImageIndex(), *C, B->ShowCaption());
    if (auto* G = dynamic_cast<TVadCustomGlowButton*>(C)) WriteButtonKeys(*Ini, S, Key, G->ImageIndex(), *C, G->ShowCaption());
  }
}

// The control an item names: a toolbar control of that name and class tag, or
// one this customizer took off the toolbar earlier (given back); nil for a name
// that is no identifier or names a control of another class.
TControl* TVadToolBarCustomizer::FindItemControl(const String& Name, const String& Tag) {
  if (!IsValidIdent(Name)) return nullptr;
  TControl* C = FindToolBarControl(Name);
  for (int i = 0; !C && i < FDeleteItems->Count(); ++i) {
    auto* Kept = static_cast<TControl*>(FDeleteItems->Get(i));
    if (SameText(Kept->Name(), Name)) C = Kept;
  }
  if (!C || UpperCase(CustomizerClassTag(C)) != UpperCase(Tag)) return nullptr;
  if (FDeleteItems->Remove(C) >= 0) {
    C->RemoveFreeNotification(this);
    C->SetParent(FVadToolBar);
  }
  return C;
}

// True when Name is free for a control the toolbar is to own: a valid name no
// control of the toolbar, of the toolbar's owner or kept for the restore has.
bool TVadToolBarCustomizer::NameFree(const String& Name) const {
  if (!IsValidIdent(Name) || FindToolBarControl(Name) || FVadToolBar->FindComponent(Name)) return false;
  if (FVadToolBar->Owner() && FVadToolBar->Owner()->FindComponent(Name)) return false;
  for (int i = 0; i < FDeleteItems->Count(); ++i)
    if (SameText(static_cast<TComponent*>(FDeleteItems->Get(i))->Name(), Name)) return false;
  return true;
}

TControl* TVadToolBarCustomizer::CreateControl(TCustomIniFile& Ini, const String& S, const String& Key,
                                               const String& Name, const String& Tag) {
  const String T = UpperCase(Tag);
  if (!ValidTag(T) || !NameFree(Name)) return nullptr;
  TControl* C = nullptr;
  if (T == u"VADTOOLBARBUTTON") {
    auto* B = new TVadToolBarButton(FVadToolBar);
    B->SetCustomizerCreated(true);
    C = B;
  } else if (T == u"VADTOOLBARSEPARATOR") {
    C = new TVadToolBarSeparator(FVadToolBar);
  } else {
    auto* G = new TVadGlowButton(FVadToolBar);
    G->SetCustomizerCreated(true);
    if (auto* List = dynamic_cast<TImageList*>(FVadToolBar->Images())) G->SetImages(List);
    G->SetBounds(G->Left(), G->Top(), 23, 22);
    G->SetAutoSize(true);
    C = G;
  }
  C->SetName(Name);
  C->SetParent(FVadToolBar);
  if (T != u"VADTOOLBARSEPARATOR") LinkCommand(C, Ini.ReadInteger(S, Key + u".CommandID", -1));
  return C;
}

void TVadToolBarCustomizer::LinkCommand(TControl* Control, int CommandID) {
  if (CommandID < 0 || CommandID >= FCommands->Count()) return;
  TVTBCommand* Command = FCommands->Items(CommandID);
  Control->OnClick = Command->OnExecute;
  Control->SetAction(Command->Action());
  if (auto* B = dynamic_cast<TVadCustomToolBarButton*>(Control)) B->SetCommandID(CommandID);
  if (auto* G = dynamic_cast<TVadCustomGlowButton*>(Control)) G->SetCommandID(CommandID);
}

void TVadToolBarCustomizer::ApplyItem(TCustomIniFile& Ini, const String& S, const String& Key, TControl* C,
                                      bool Restoring) {
  const TButtonProperties& P = *FButtonProperties;
  if (auto* B = dynamic_cast<TVadToolBarButton*>(C)) {
    const TItemSwitches W = Restoring ? TItemSwitches{true, true, true, true, true, false}
                                      : TItemSwitches{P.Glyph(), P.Visible(), P.ShowCaption(), P.Caption(), P.Hint(), P.Glyph()};
    ReadItemKeys(Ini, S, Key, *B, W);
    if (W.ForceImageIndex)
      B->SetForceImageIndex(Ini.ReadInteger(S, Key + u".ForceImageIndex", B->ForceImageIndex() ? 1 : 0) != 0);
  } else if (auto* G = dynamic_cast<TVadCustomGlowButton*>(C); G && !Restoring) {
    ReadItemKeys(Ini, S, Key, *G,
                 {P.Glyph() && G->CustomizerCreated(), P.Visible(), P.ShowCaption(), P.Caption(), P.Hint(), false});
  }
}

void TVadToolBarCustomizer::PlaceControls(const TList& L, int GP, bool GlowButtonsToo) {
  static const TButtonLayout Layouts[] = {blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom};
  const bool InRange = GP >= 0 && GP <= 3;
  for (int k = 0; k < L.Count() && k < FVadToolBar->ToolBarControlCount(); ++k) {
    auto* C = static_cast<TControl*>(L.Get(k));
    if (FDialogSettings->EditGlyphPosition && InRange) {
      if (auto* B = dynamic_cast<TVadToolBarButton*>(C)) B->SetGlyphPosition(static_cast<TGlyphPosition>(GP));
      if (auto* G = dynamic_cast<TVadCustomGlowButton*>(C); G && GlowButtonsToo) G->SetLayout(Layouts[GP]);
    }
    const int From = FVadToolBar->IndexOfToolBarControl(C);
    if (From >= 0 && From != k) FVadToolBar->MoveToolBarControl(From, k);
  }
}

// The named controls behind the first Kept positions leave the toolbar (kept
// for the restore, or destroyed); unnamed ones are left alone.
void TVadToolBarCustomizer::TakeOffSurplus(int Kept, bool Destroy) {
  std::vector<TControl*> Surplus;
  for (int i = Kept; i < FVadToolBar->ToolBarControlCount(); ++i) {
    TControl* C = FVadToolBar->GetToolBarControls(i);
    if (!C->Name().empty()) Surplus.push_back(C);
  }
  for (TControl* C : Surplus) {
    if (Destroy)
      delete C;
    else
      KeepDeleted(C);
  }
}

void TVadToolBarCustomizer::ApplyImages(int LI) {
  if (LI == 1 && FLargeImages)
    FVadToolBar->SetImages(FLargeImages);
  else if (FSmallImages)
    FVadToolBar->SetImages(FSmallImages);
}

// The items of a section as controls in their order; Create makes the missing ones.
// Only items whose class key the section has are read, whatever the count says.
void TVadToolBarCustomizer::ReadItems(TCustomIniFile& Ini, const String& S, int N, bool Restoring, TList& L) {
  for (int i : StoredKeyNumbers(Ini, S, u"Name", u".ClassName", 0, N - 1)) {
    const String Key = ItemKey(i);
    const String Name = Ini.ReadString(S, Key, u"");
    const String Tag = Ini.ReadString(S, Key + u".ClassName", u"");
    if (Tag.empty()) continue;
    TControl* C = FindItemControl(Name, Tag);
    if (!C && !Restoring) C = CreateControl(Ini, S, Key, Name, Tag);
    if (!C || L.IndexOf(C) >= 0) continue;
    ApplyItem(Ini, S, Key, C, Restoring);
    L.Add(C);
  }
}

void TVadToolBarCustomizer::ApplyCustomLayout() {
  auto Ini = OpenLayoutFile();
  if (!Ini || !FVadToolBar) return;
  const String S = CustomSection();
  if (FDialogSettings->EditCaption) FVadToolBar->SetCaption(Ini->ReadString(S, u"VTBCaption", FVadToolBar->Caption()));
  const int GP = FDialogSettings->EditGlyphPosition ? Ini->ReadInteger(S, u"GlyphPosition", 0) : 0;
  const int LI = FDialogSettings->LargeIcon && FLargeImages ? Ini->ReadInteger(S, u"LargeIcon", 0) : 0;
  const int N = Ini->ReadInteger(S, u"ToolBarItemCount", -1);
  if (N >= 0) {
    TList L;
    ReadItems(*Ini, S, N, false, L);
    PlaceControls(L, GP, true);
    TakeOffSurplus(L.Count(), false);
  }
  ApplyImages(LI);
}

void TVadToolBarCustomizer::RestoreOriginalLayout() {
  auto Ini = OpenLayoutFile();
  if (!Ini || !FVadToolBar) return;
  const String S = OrgSection();
  FVadToolBar->SetCaption(Ini->ReadString(S, u"VTBCaption", FVadToolBar->Caption()));
  const int GP = Ini->ReadInteger(S, u"GlyphPosition", 0);
  const int LI = Ini->ReadInteger(S, u"LargeIcon", 0);
  const int N = Ini->ReadInteger(S, u"ToolBarItemCount", 0);
  if (N > 0) {
    while (FDeleteItems->Count() > 0) {
      auto* C = static_cast<TControl*>(FDeleteItems->Get(0));
      FDeleteItems->Delete(0);
      C->RemoveFreeNotification(this);
      C->SetParent(FVadToolBar);
    }
    TList L;
    ReadItems(*Ini, S, N, true, L);
    PlaceControls(L, GP, false);
    TakeOffSurplus(L.Count(), true);
  }
  ApplyImages(LI);
  Ini->EraseSection(CustomSection());
}

}  // namespace vad_toolbar
