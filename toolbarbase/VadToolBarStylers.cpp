#include "toolbarbase/VadToolBarStylers.h"

#include <algorithm>

#include "graphics/VadGDIP.h"
#include "platform/classes/Published.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/graphics/IntegerIdents.h"
#include "toolbarbase/VadDWM.h"
#include "toolbarbase/VadToolBarUtils.h"

namespace vad_toolbar {

template <class R>
std::unique_ptr<R> TCustomVadToolBarStyler::Hooked(int Kind) {
  auto record = std::make_unique<R>();
  record->OnChange = [this, Kind](TPersistent*) { NotifyChange(Kind); };
  return record;
}

TCustomVadToolBarStyler::TCustomVadToolBarStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FAppColor(std::make_unique<TAppColor>()),
      FBackGround(std::make_unique<TBitmap>()),
      FDragGripImage(std::make_unique<TBitmap>()),
      FRightHandleImage(std::make_unique<TBitmap>()),
      FFont(std::make_unique<TFont>()),
      FControlList(std::make_unique<TDbgList>()) {
  FCaptionAppearance = Hooked<TCaptionAppearance>(2);
  FColor = Hooked<TVistaGradientBackground>(2);
  FDockColor = Hooked<TGradientBackground>(2);
  FButtonAppearance = std::make_unique<TButtonAppearance>();
  FInternalVadMenuStyler = new TVadMenuStyler(this);
  FInternalVadMenuStyler->SetName(u"InternalMenuStyler");
  FCurrentVadMenuStyler = FInternalVadMenuStyler;
  FColorHot = std::make_unique<TVistaGradientBackground>();
  FColorHot->SetColor(clNone);
  FColorHot->SetColorTo(clNone);
  FCaptionFont = std::make_unique<TFont>();
  FContainerAppearance = Hooked<TContainerAppearance>(4);
  FGlowButtonAppearance = Hooked<TGlowButtonAppearance>(7);
  FCompactGlowButtonAppearance = Hooked<TGlowButtonAppearance>(7);
  FPagerCaption = Hooked<TVistaTextBackground>(11);
  FTabAppearance = Hooked<TTabAppearance>(10);
  FPageAppearance = Hooked<TVistaPageBackground>(10);
  FGroupAppearance = Hooked<TGroupAppearance>(10);
  FQATAppearance = Hooked<TQATAppearance>(12);
  SetDefaultFonts();
}

TCustomVadToolBarStyler::~TCustomVadToolBarStyler() {
  ReleaseControls();
  FControlList.reset();
}

void TCustomVadToolBarStyler::SetDefaultFonts() {
  SetSystemDefaultFont(FFont.get());
  FCaptionFont->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

void TCustomVadToolBarStyler::AddControl(TCustomControl* Control) {
  if (!Control || !FControlList) return;
  FControlList->Add(Control);
  Control->FreeNotification(this);
  FreeNotification(Control);
}

void TCustomVadToolBarStyler::RemoveControl(TCustomControl* Control) {
  if (FControlList) FControlList->Remove(Control);
}

void TCustomVadToolBarStyler::NotifyChange(int Kind) {
  if (!FControlList) return;
  const int count = FControlList->Count();
  for (int i = 0; i < count; ++i) {
    // A receiver that fails, or that shortened the list, does not stop the walk.
    try {
      auto* control = dynamic_cast<TCustomControl*>(static_cast<TComponent*>(FControlList->Get(i)));
      if (!control || control->Name().empty()) continue;
      if (auto* client = dynamic_cast<TToolBarStylerClient*>(control)) client->ToolBarStylerChanged(Kind);
    } catch (...) {
    }
  }
}

TCustomControl* TCustomVadToolBarStyler::FirstPager() const {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* control = static_cast<TCustomControl*>(FControlList->Get(i));
    auto* client = dynamic_cast<TToolBarStylerClient*>(control);
    if (client && client->IsPager()) return control;
  }
  return nullptr;
}

void TCustomVadToolBarStyler::ApplyStyleToPagers(TVadStyle Style) {
  FNewVURStyle = Style;
  std::vector<TToolBarStylerPager*> handled;
  // The scan restarts after each pager, since a pager may change the list while it restyles.
  for (bool found = true; found;) {
    found = false;
    for (int i = 0; i < ControlCount() && !found; ++i) {
      auto* pager = dynamic_cast<TToolBarStylerPager*>(static_cast<TCustomControl*>(FControlList->Get(i)));
      if (!pager || std::find(handled.begin(), handled.end(), pager) != handled.end()) continue;
      found = true;
      handled.push_back(pager);
      const bool scenic = Style == tsWindows7 || Style == tsWindows8 || Style == tsOffice2010Blue ||
                          Style == tsOffice2010Silver || Style == tsOffice2010Black;
      const bool glass = Style == tsOffice2010Blue || Style == tsOffice2010Silver || Style == tsOffice2010Black;
      if (Style != tsCustom) {
        pager->SetGlass(glass);
        pager->SetWin7ScenicRibbon(scenic);
      }
      pager->SetShadeTabBackground(GetGlassFlag() && IsAeroActive());
      pager->SetReloadHelpPictures(true);
      pager->UpdateHelpButton();
    }
  }
}

void TCustomVadToolBarStyler::ReleaseControls() {
  if (!FControlList) return;
  const int count = FControlList->Count();
  int position = 0;
  for (int handled = 0; handled < count && position < FControlList->Count(); ++handled) {
    auto* control = static_cast<TCustomControl*>(FControlList->Get(position));
    auto* client = dynamic_cast<TToolBarStylerClient*>(control);
    const bool dropped = client && !control->ComponentState().Contains(csDestroying) && client->ReleaseToolBarStyler(this);
    if (!dropped) ++position;
  }
}

void TCustomVadToolBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (ComponentState().Contains(csDestroying) || Operation != opRemove) return;
  if (AComponent == FVadMenuStyler)
    SetVadMenuStyler(nullptr);
  else if (FControlList)
    FControlList->Remove(AComponent);
}

void TCustomVadToolBarStyler::SetVadMenuStyler(TCustomVadMenuStyler* Value) {
  if (FVadMenuStyler) FVadMenuStyler->RemoveFreeNotification(this);
  FVadMenuStyler = Value;
  if (Value) {
    Value->FreeNotification(this);
    FCurrentVadMenuStyler = Value;
    if (Value->RootItem()->UseSystemFont()) Value->RootItem()->UpdateFont();
  } else {
    FCurrentVadMenuStyler = FInternalVadMenuStyler;
  }
  NotifyChange(6);
}

void TCustomVadToolBarStyler::SetBackGroundTransparent(bool Value) { StoreKind(FBackGroundTransparent, Value, 1); }
void TCustomVadToolBarStyler::SetBackGroundDisplay(TBackGroundDisplay Value) {
  StoreKind(FBackGroundDisplay, Value, 1);
}

void TCustomVadToolBarStyler::SetBackGround(TBitmap* Value) {
  FBackGround->Assign(*Value);
  NotifyChange(1);
}

void TCustomVadToolBarStyler::SetFont(TFont* Value) {
  FFont->Assign(*Value);
  NotifyChange(1);
}

void TCustomVadToolBarStyler::SetDragGripStyle(TDragGripStyle Value) { StoreKind(FDragGripStyle, Value, 5); }

void TCustomVadToolBarStyler::SetRightHandleImage(TBitmap* Value) {
  FRightHandleImage->Assign(*Value);
  NotifyChange(2);
}

void TCustomVadToolBarStyler::SetRoundEdges(bool Value) {
  FRoundEdges = Value;
  NotifyChange(2);
}

void TCustomVadToolBarStyler::SetCaptionFont(TFont* Value) {
  FCaptionFont->Assign(*Value);
  NotifyChange(2);
}

void TCustomVadToolBarStyler::SetSystemFont(bool Value) {
  if (FSystemFont == Value) return;
  FSystemFont = Value;
  if (Value) SetDefaultFonts();
}

void TCustomVadToolBarStyler::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TCustomVadToolBarStyler*>(&Source);
  if (!source) {
    TComponent::Assign(Source);
    return;
  }
  if (FCurrentVadMenuStyler && source->FVadMenuStyler) FCurrentVadMenuStyler->Assign(*source->FVadMenuStyler);
  FColor->Assign(*source->FColor);
  FDockColor->Assign(*source->FDockColor);
  FBackGround->Assign(*source->FBackGround);
  SetBackGroundTransparent(source->FBackGroundTransparent);
  SetBackGroundDisplay(source->FBackGroundDisplay);
  FFont->Assign(*source->FFont);
  SetDragGripStyle(source->FDragGripStyle);
  FDragGripImage->Assign(*source->FDragGripImage);
  FRightHandleImage->Assign(*source->FRightHandleImage);
  SetFloatingWindowBorderColor(source->FFloatingWindowBorderColor);
  SetFloatingWindowBorderWidth(source->FFloatingWindowBorderWidth);
  FCaptionAppearance->Assign(*source->FCaptionAppearance);
  SetFormBorderColor(source->FFormBorderColor);
  SetButtonAppearance(source->FButtonAppearance.get());
  SetShowShadow(source->FShowShadow);
  SetShow3D(source->FShow3D);
}

}  // namespace vad_toolbar

using vad_toolbar::TCustomVadToolBarStyler;

KES_PUBLISHED_CPP(TCustomVadToolBarStyler) {}
