// The customizer component: its owned records, its links to the toolbar and
// image lists, and the names and class tags of toolbar controls.
#include "toolbars/customizer/VadToolBarCustomizer.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Manages the customizer's ties to other objects: it owns its settings records, but only points at
// the toolbar, the image lists and the controls taken off the toolbar. The toolbar link runs both
// ways, so attaching, detaching and destruction keep both ends in step. Objects that are not owned
// report their end through Notification, which clears the matching pointer or list entry. The
// finders, tags and names below serve the code that reads and writes layouts.
TVadToolBarCustomizer::TVadToolBarCustomizer(TComponent* owner)
    : TComponent(owner),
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
  if (FDialog) FDialog->Abandon();
  // The toolbar may have been given another customizer since, and that link must survive.
  if (FVadToolBar && FVadToolBar->Customizer() == this) FVadToolBar->SetCustomizer(nullptr);
}

void TVadToolBarCustomizer::SetVadToolBar(TVadCustomToolBar* value) {
  if (value == FVadToolBar) return;
  if (FVadToolBar) {
    if (FVadToolBar->Customizer() == this) FVadToolBar->SetCustomizer(nullptr);
    FVadToolBar->RemoveFreeNotification(this);
  }
  // The field changes before the toolbar is called, so a nested call with the same value returns
  // at the first test.
  FVadToolBar = value;
  if (!value) return;
  value->SetCustomizer(this);
  value->FreeNotification(this);
}

void TVadToolBarCustomizer::SetFileName(const String& value) {
  if (value == FFileName) return;
  FFileName = value;
  // In the designer and during loading the name is only stored. At run time the present layout is
  // saved before the custom one is applied; the other way round, the customised state would be
  // recorded as the original.
  if (value.empty() || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  SaveOriginalLayout();
  ApplyCustomLayout();
}

void TVadToolBarCustomizer::SetLargeImages(TCustomImageList* value) {
  FLargeImages = value;
  if (value) value->FreeNotification(this);
}

void TVadToolBarCustomizer::SetSmallImages(TCustomImageList* value) {
  FSmallImages = value;
  if (value) value->FreeNotification(this);
}

void TVadToolBarCustomizer::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove || ComponentState().Contains(csDestroying)) return;
  // The toolbar is half gone here: forget it without asking it anything.
  if (component == FVadToolBar) {
    FVadToolBar = nullptr;
    if (FDialog) FDialog->Abandon();
  }
  // Two separate tests, as one list may serve as both large and small images.
  if (component == FLargeImages) FLargeImages = nullptr;
  if (component == FSmallImages) FSmallImages = nullptr;
  // A kept control freed with its form must not be given back later.
  FDeleteItems->Remove(component);
}

void TVadToolBarCustomizer::KeepDeleted(TControl* control) {
  // A focused control leaving its window gives the focus up first.
  if (auto* windowed = dynamic_cast<TWinControl*>(control))
    if (TCustomForm* form = GetParentForm(control)) form->DefocusControl(windowed, true);
  // Clearing the parent takes the control off the toolbar but leaves its owner unchanged. The
  // owner can still free it, hence the free notification below.
  control->SetParent(nullptr);
  FDeleteItems->Add(control);
  control->FreeNotification(this);
}

TControl* TVadToolBarCustomizer::FindToolBarControl(const String& name) const {
  if (name.empty() || !FVadToolBar) return nullptr;
  for (int i = 0; i < FVadToolBar->ToolBarControlCount(); ++i) {
    TControl* control = FVadToolBar->GetToolBarControls(i);
    if (SameText(control->Name(), name)) return control;
  }
  return nullptr;
}

std::unique_ptr<TCustomIniFile> TVadToolBarCustomizer::OpenLayoutFile() const {
  if (!FEnablePersistence || FFileName.empty() || ComponentState().Contains(csDesigning)) return nullptr;
  return std::make_unique<TIniFile>(FFileName);
}

String CustomizerClassTag(const TControl* control) {
  // The casts also match descendants, so a derived button gets the tag of its base class.
  if (dynamic_cast<const TVadToolBarButton*>(control)) return u"VADTOOLBARBUTTON";
  if (dynamic_cast<const TVadToolBarSeparator*>(control)) return u"VADTOOLBARSEPARATOR";
  if (dynamic_cast<const TVadCustomGlowButton*>(control)) return u"VADCUSTOMGLOWBUTTON";
  return u"-1";
}

String NumberedName(const String& base, const std::function<bool(const String&)>& taken) {
  // With base "Item" and "Item1" and "Item2" taken, the third turn returns "Item3". The loop ends
  // only when `taken` answers false.
  for (int n = 1;; ++n) {
    String name = base + IntToStr(n);
    if (!taken(name)) return name;
  }
}

}  // namespace vad_toolbar
