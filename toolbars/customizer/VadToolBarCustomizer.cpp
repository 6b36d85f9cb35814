// The customizer component: its owned records, its links to the toolbar and
// image lists, and the names and class tags of toolbar controls.
#include "toolbars/customizer/VadToolBarCustomizer.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadToolBarCustomizer::TVadToolBarCustomizer(TComponent* AOwner)
    : TComponent(AOwner),
      FCommands(std::make_unique<TVTBCommands>(this)),
      FButtonProperties(std::make_unique<TButtonProperties>()),
      FOptions(std::make_unique<TCustomizedOptions>()),
      FDialogSettings(std::make_unique<TDialogSettings>()),
      FDeleteItems(std::make_unique<TDbgList>()) {
  FCommands->OnChange = [](TPersistent*) {};
  FButtonProperties->OnChange = [](TPersistent*) {};
  FOptions->OnChange = [](TPersistent*) {};
}

TVadToolBarCustomizer::~TVadToolBarCustomizer() {
  if (FVadToolBar && FVadToolBar->Customizer() == this) FVadToolBar->SetCustomizer(nullptr);
}

void TVadToolBarCustomizer::SetVadToolBar(TVadCustomToolBar* Value) {
  if (Value == FVadToolBar) return;
  if (FVadToolBar) {
    if (FVadToolBar->Customizer() == this) FVadToolBar->SetCustomizer(nullptr);
    FVadToolBar->RemoveFreeNotification(this);
  }
  FVadToolBar = Value;
  if (!Value) return;
  Value->SetCustomizer(this);
  Value->FreeNotification(this);
}

void TVadToolBarCustomizer::SetFileName(const String& Value) {
  if (Value == FFileName) return;
  FFileName = Value;
  if (Value.empty() || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  SaveOriginalLayout();
  ApplyCustomLayout();
}

void TVadToolBarCustomizer::SetLargeImages(TCustomImageList* Value) {
  FLargeImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TVadToolBarCustomizer::SetSmallImages(TCustomImageList* Value) {
  FSmallImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TVadToolBarCustomizer::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
  // The toolbar is half gone here: forget it without asking it anything.
  if (AComponent == FVadToolBar) FVadToolBar = nullptr;
  if (AComponent == FLargeImages) FLargeImages = nullptr;
  if (AComponent == FSmallImages) FSmallImages = nullptr;
  // A kept control freed with its form must not be given back later.
  FDeleteItems->Remove(AComponent);
}

void TVadToolBarCustomizer::KeepDeleted(TControl* Control) {
  // A focused control leaving its window gives the focus up first.
  if (auto* Windowed = dynamic_cast<TWinControl*>(Control))
    if (TCustomForm* Form = GetParentForm(Control)) Form->DefocusControl(Windowed, true);
  Control->SetParent(nullptr);
  FDeleteItems->Add(Control);
  Control->FreeNotification(this);
}

TControl* TVadToolBarCustomizer::FindToolBarControl(const String& Name) const {
  if (Name.empty() || !FVadToolBar) return nullptr;
  for (int i = 0; i < FVadToolBar->ToolBarControlCount(); ++i) {
    TControl* Control = FVadToolBar->GetToolBarControls(i);
    if (SameText(Control->Name(), Name)) return Control;
  }
  return nullptr;
}

std::unique_ptr<TCustomIniFile> TVadToolBarCustomizer::OpenLayoutFile() const {
  if (!FEnablePersistence || FFileName.empty() || ComponentState().Contains(csDesigning)) return nullptr;
  return std::make_unique<TIniFile>(FFileName);
}

String CustomizerClassTag(const TControl* Control) {
  if (dynamic_cast<const TVadToolBarButton*>(Control)) return u"VADTOOLBARBUTTON";
  if (dynamic_cast<const TVadToolBarSeparator*>(Control)) return u"VADTOOLBARSEPARATOR";
  if (dynamic_cast<const TVadCustomGlowButton*>(Control)) return u"VADCUSTOMGLOWBUTTON";
  return u"-1";
}

String NumberedName(const String& Base, const std::function<bool(const String&)>& Taken) {
  for (int n = 1;; ++n) {
    String Name = Base + IntToStr(n);
    if (!Taken(Name)) return Name;
  }
}

}  // namespace vad_toolbar
