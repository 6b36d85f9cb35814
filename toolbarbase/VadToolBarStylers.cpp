/*
 * Keeps the list of registered controls and tells them when a look changes. The constructor hooks
 * appearance objects, so an edit inside one ends in NotifyChange with the kind chosen there;
 * setters call NotifyChange directly or through StoreKind. NotifyChange passes the kind on to the
 * listed controls, and ApplyStyleToPagers drives the pagers among them. Destruction first lets the
 * controls go, then drops the list, which turns later broadcasts into no-ops.
 */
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
std::unique_ptr<R> TCustomVadToolBarStyler::Hooked(int kind) {
  auto record = std::make_unique<R>();
  // The lambda captures this; the record is owned by the styler and goes with it, so the pointer
  // holds as long as the hook does.
  record->OnChange = [this, kind](TPersistent*) { NotifyChange(kind); };
  return record;
}

TCustomVadToolBarStyler::TCustomVadToolBarStyler(TComponent* owner)
    : TComponent(owner),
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
  // Passing this as the component owner ties the built-in menu styler's lifetime to this styler,
  // hence the raw pointer.
  FInternalVadMenuStyler = new TVadMenuStyler(this);
  FInternalVadMenuStyler->SetName(u"InternalMenuStyler");
  FCurrentVadMenuStyler = FInternalVadMenuStyler;
  // Created without a hook, like FButtonAppearance, so editing it tells no control by itself.
  FColorHot = std::make_unique<TClearVistaGradientBackground>();
  FCaptionFont = std::make_unique<TFont>();
  FContainerAppearance = Hooked<TContainerAppearance>(4);
  FGlowButtonAppearance = Hooked<TGlowButtonAppearance>(7);
  FCompactGlowButtonAppearance = Hooked<TGlowButtonAppearance>(7);
  FPagerCaption = Hooked<TVistaTextBackground>(11);
  FTabAppearance = Hooked<TTabAppearance>(10);
  FPageAppearance = Hooked<TVistaPageBackground>(10);
  FGroupAppearance = Hooked<TGroupAppearance>(10);
  FQATAppearance = Hooked<TQATAppearance>(12);
  // Has to come after FCaptionFont is created, because SetDefaultFonts dereferences both fonts.
  SetDefaultFonts();
}

TCustomVadToolBarStyler::~TCustomVadToolBarStyler() {
  ReleaseControls();
  // With the list gone, NotifyChange and RemoveControl return at once if the remaining teardown
  // still reaches them.
  FControlList.reset();
}

void TCustomVadToolBarStyler::SetDefaultFonts() {
  SetSystemDefaultFont(FFont.get());
  FCaptionFont->SetName(IsVistaOrLater() ? u"Segoe UI" : u"Tahoma");
}

void TCustomVadToolBarStyler::AddControl(TCustomControl* control) {
  if (!control || !FControlList) return;
  FControlList->Add(control);
  // Makes the control's destruction arrive in Notification, which takes it off the list before the
  // pointer goes stale.
  control->FreeNotification(this);
  FreeNotification(control);
}

void TCustomVadToolBarStyler::RemoveControl(TCustomControl* control) {
  if (FControlList) FControlList->Remove(control);
}

void TCustomVadToolBarStyler::NotifyChange(int kind) {
  if (!FControlList || FQuiet) return;
  // The count is taken once, so a control that registers during the walk does not get this change.
  const int count = FControlList->Count();
  for (int i = 0; i < count; ++i) {
    // A receiver that fails, or that shortened the list, does not stop the walk.
    try {
      auto* control = dynamic_cast<TCustomControl*>(static_cast<TComponent*>(FControlList->Get(i)));
      // Unnamed controls are passed over, so a control needs a name to hear of changes.
      if (!control || control->Name().empty()) continue;
      if (auto* client = dynamic_cast<TToolBarStylerClient*>(control)) client->ToolBarStylerChanged(kind);
    } catch (...) {
    }
  }
}

// Goes by registration order and gives null when no listed control reports itself as a pager.
TCustomControl* TCustomVadToolBarStyler::FirstPager() const {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* control = static_cast<TCustomControl*>(FControlList->Get(i));
    auto* client = dynamic_cast<TToolBarStylerClient*>(control);
    if (client && client->IsPager()) return control;
  }
  return nullptr;
}

void TCustomVadToolBarStyler::ApplyStyleToPagers(TVadStyle style) {
  FNewVURStyle = style;
  // Pagers already done. With A and B listed, the first pass handles A, the second skips A and
  // handles B, and the third finds nothing new and ends the loop.
  std::vector<TToolBarStylerPager*> handled;
  // The scan restarts after each pager, since a pager may change the list while it restyles.
  for (bool found = true; found;) {
    found = false;
    for (int i = 0; i < ControlCount() && !found; ++i) {
      auto* pager = dynamic_cast<TToolBarStylerPager*>(static_cast<TCustomControl*>(FControlList->Get(i)));
      if (!pager || std::find(handled.begin(), handled.end(), pager) != handled.end()) continue;
      found = true;
      handled.push_back(pager);
      // For example, tsWindows7 gives scenic without glass, while tsOffice2010Blue gives both.
      const bool scenic = style == tsWindows7 || style == tsWindows8 || style == tsOffice2010Blue ||
                          style == tsOffice2010Silver || style == tsOffice2010Black;
      const bool glass = style == tsOffice2010Blue || style == tsOffice2010Silver || style == tsOffice2010Black;
      // A custom style keeps the pager's present glass and scenic settings; the steps below still
      // run.
      if (style != tsCustom) {
        pager->SetGlass(glass);
        pager->SetWin7ScenicRibbon(scenic);
      }
      // Evaluated after SetGlass, so a flag changed by that call is already taken into account.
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
  // The limit on handled ends the loop even if a control reports a drop but stays listed.
  for (int handled = 0; handled < count && position < FControlList->Count(); ++handled) {
    auto* control = static_cast<TCustomControl*>(FControlList->Get(position));
    auto* client = dynamic_cast<TToolBarStylerClient*>(control);
    const bool dropped =
        client && !control->ComponentState().Contains(csDestroying) && client->ReleaseToolBarStyler(this);
    // A control that drops the styler is expected to leave the list, so the next one slides into
    // this position. With three controls where the first drops, position stays 0 and now names the
    // former second.
    if (!dropped) ++position;
  }
}

void TCustomVadToolBarStyler::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // During the styler's own destruction the removal is ignored, since the destructor takes care of
  // the list.
  if (ComponentState().Contains(csDestroying) || operation != opRemove) return;
  // Goes through the setter, so the built-in menu styler takes over and controls get kind 6
  // instead of keeping a dangling pointer.
  if (component == FVadMenuStyler) SetVadMenuStyler(nullptr);
  else if (FControlList) FControlList->Remove(component);
}

// The assigned styler is borrowed, not owned. There is no check for an equal value, so every call
// broadcasts.
void TCustomVadToolBarStyler::SetVadMenuStyler(TCustomVadMenuStyler* value) {
  // Ends the subscription to the old styler, so its later destruction is no longer this object's
  // concern.
  if (FVadMenuStyler) FVadMenuStyler->RemoveFreeNotification(this);
  FVadMenuStyler = value;
  if (value) {
    value->FreeNotification(this);
    FCurrentVadMenuStyler = value;
    if (value->RootItem()->UseSystemFont()) value->RootItem()->UpdateFont();
  } else {
    FCurrentVadMenuStyler = FInternalVadMenuStyler;
  }
  NotifyChange(6);
}

void TCustomVadToolBarStyler::SetBackGroundTransparent(bool value) { StoreKind(FBackGroundTransparent, value, 1); }
void TCustomVadToolBarStyler::SetBackGroundDisplay(TBackGroundDisplay value) {
  StoreKind(FBackGroundDisplay, value, 1);
}

void TCustomVadToolBarStyler::SetBackGround(TBitmap* value) {
  FBackGround->Assign(*value);
  NotifyChange(1);
}

void TCustomVadToolBarStyler::SetFont(TFont* value) {
  FFont->Assign(*value);
  NotifyChange(1);
}

void TCustomVadToolBarStyler::SetDragGripStyle(TDragGripStyle value) { StoreKind(FDragGripStyle, value, 5); }

void TCustomVadToolBarStyler::SetRightHandleImage(TBitmap* value) {
  FRightHandleImage->Assign(*value);
  NotifyChange(2);
}

void TCustomVadToolBarStyler::SetRoundEdges(bool value) {
  FRoundEdges = value;
  NotifyChange(2);
}

void TCustomVadToolBarStyler::SetCaptionFont(TFont* value) {
  FCaptionFont->Assign(*value);
  NotifyChange(2);
}

// Turning the flag on overwrites both fonts' defaults; turning it off leaves them as they are.
// Neither case broadcasts.
void TCustomVadToolBarStyler::SetSystemFont(bool value) {
  if (FSystemFont == value) return;
  FSystemFont = value;
  if (value) SetDefaultFonts();
}

void TCustomVadToolBarStyler::Assign(const TPersistent& aSource) {
  const auto* source = dynamic_cast<const TCustomVadToolBarStyler*>(&aSource);
  if (!source) {
    TComponent::Assign(aSource);
    return;
  }
  // Copies the content of the source's assigned menu styler into the one in force here, which may
  // be shared with others; the pointer itself stays. A source with none assigned changes nothing.
  if (FCurrentVadMenuStyler && source->FVadMenuStyler) FCurrentVadMenuStyler->Assign(*source->FVadMenuStyler);
  FColor->Assign(*source->FColor);
  FDockColor->Assign(*source->FDockColor);
  FBackGround->Assign(*source->FBackGround);
  // Setters from here on compare first and broadcast separately, so a differing source can cause
  // several notifications; SetQuiet can hold them back.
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
