#pragma once
// The toolbar customizer: a non-visual component that lets the user of an
// application rearrange one toolbar through its dialog, and keeps the layout
// as designed and as customised in two sections of an INI file.
#include <functional>
#include <memory>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/IniFiles.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/toolbar/VadToolBarCustomizerLink.h"

namespace vad_toolbar {

class TVadCustomToolBar;
class TVadToolBarCustomizer;
class TCustomizerForm;

// One command the user can turn into a toolbar button.
class TVTBCommand : public TCollectionItem {
  KES_CLASS(TVTBCommand, TCollectionItem)

 public:
  explicit TVTBCommand(TCollection* collection) : TCollectionItem(collection) {}
  void Assign(const TPersistent& source) override;

  const String& Caption() const { return FCaption; }
  // Blanks become underscores: the caption also names glow buttons made from it.
  void SetCaption(const String& value);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value) { FItemIndex = value; }
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);

  TNotifyEvent OnExecute;

 private:
  String FCaption;
  int FItemIndex = -1;
  TBasicAction* FAction = nullptr;
};

class TVTBCommands : public TCollection {
  KES_CLASS(TVTBCommands, TCollection)

 public:
  explicit TVTBCommands(TVadToolBarCustomizer* owner);
  TVTBCommand* Add() { return static_cast<TVTBCommand*>(TCollection::Add()); }
  TVTBCommand* Insert(int index) { return static_cast<TVTBCommand*>(TCollection::Insert(index)); }
  TVTBCommand* Items(int index) const { return static_cast<TVTBCommand*>(TCollection::Items(index)); }
  void SetItems(int index, TVTBCommand* value) { Items(index)->Assign(*value); }

  TNotifyEvent OnChange;
};

// Which properties of a button the customizer edits, stores and applies.
class TButtonProperties : public TPersistent {
  KES_CLASS(TButtonProperties, TPersistent)

 public:
  void Assign(const TPersistent& source) override;
#define KES_CUSTOMIZER_SWITCH(Name, Initial) \
  bool Name() const { return F##Name; }      \
  void Set##Name(bool value) { StoreChanged(F##Name, value, OnChange, this); }
  KES_CUSTOMIZER_SWITCH(Caption, true)
  KES_CUSTOMIZER_SWITCH(ShowCaption, true)
  KES_CUSTOMIZER_SWITCH(Visible, false)
  KES_CUSTOMIZER_SWITCH(Hint, true)
  KES_CUSTOMIZER_SWITCH(Glyph, true)
  bool Any() const { return FCaption || FShowCaption || FVisible || FHint || FGlyph; }

  TNotifyEvent OnChange;

 private:
  bool FCaption = true, FShowCaption = true, FVisible = false, FHint = true, FGlyph = true;
};

// Which editing buttons the dialog offers.
class TCustomizedOptions : public TPersistent {
  KES_CLASS(TCustomizedOptions, TPersistent)

 public:
  void Assign(const TPersistent& source) override;
  KES_CUSTOMIZER_SWITCH(AddButton, true)
  KES_CUSTOMIZER_SWITCH(ReOrder, true)
  KES_CUSTOMIZER_SWITCH(Delete, true)
  KES_CUSTOMIZER_SWITCH(DeleteAll, false)
  KES_CUSTOMIZER_SWITCH(AddSeparator, true)
  KES_CUSTOMIZER_SWITCH(AddGlowButton, true)
  KES_CUSTOMIZER_SWITCH(EditButton, true)
#undef KES_CUSTOMIZER_SWITCH

  TNotifyEvent OnChange;

 private:
  bool FAddButton = true, FReOrder = true, FDelete = true, FDeleteAll = false;
  bool FAddSeparator = true, FAddGlowButton = true, FEditButton = true;
};

// Every text of the two dialogs and their switches, as plain fields.
#define KES_DIALOG_TEXTS(X)                  \
  X(Caption, u"Customizer")                  \
  X(ToolBarLabel, u"ToolBar Items:")         \
  X(CommandLabel, u"Commands")               \
  X(CaptionLabel, u"Caption")                \
  X(GlyphPosLabel, u"Glyph Position")        \
  X(LargeIconCheck, u"Large Icon")           \
  X(TopHint, u"Move to Top")                 \
  X(UpHint, u"Move Up")                      \
  X(DownHint, u"Move Down")                  \
  X(BottomHint, u"Move to Bottom")           \
  X(AddHint, u"Add Item")                    \
  X(AddGlowButtonHint, u"Insert GlowButton") \
  X(AddSeparatorHint, u"Add Separator")      \
  X(DeleteHint, u"Delete Item")              \
  X(DeleteAllHint, u"Delete All")            \
  X(EditHint, u"Edit Item")                  \
  X(OKButtonCaption, u"&Ok")                 \
  X(OKButtonHint, u"")                       \
  X(CancelButtonCaption, u"&Cancel")         \
  X(CancelButtonHint, u"")                   \
  X(ResetButtonCaption, u"&Reset")           \
  X(ResetButtonHint, u"")                    \
  X(GlyphPositionLeftCaption, u"Left")       \
  X(GlyphPositionTopCaption, u"Top")         \
  X(GlyphPositionRightCaption, u"Right")     \
  X(GlyphPositionBottomCaption, u"Bottom")   \
  X(GlyphEditNoneIconCaption, u"None")       \
  X(ButtonEditCaption, u"Customize Button")  \
  X(ButtonEditCaptionLabel, u"Caption")      \
  X(ButtonEditHintLabel, u"Hint")            \
  X(ButtonEditIconLabel, u"Icon")            \
  X(ButtonEditCaptionCheck, u"Show Caption") \
  X(ButtonEditVisibleCheck, u"Visible")      \
  X(Customize, u"Customize")

struct TDialogSettings : public TPersistent {
  KES_CLASS(TDialogSettings, TPersistent)

 public:
  void Assign(const TPersistent& source) override;
#define KES_DIALOG_TEXT_FIELD(Name, Initial) String Name = Initial;
  KES_DIALOG_TEXTS(KES_DIALOG_TEXT_FIELD)
#undef KES_DIALOG_TEXT_FIELD
  bool EditCaption = true;
  bool EditGlyphPosition = true;
  bool LargeIcon = false;
  bool EditGlyph = true;
  bool EditGlyphVisible = true;
};

// The edit record of one entry of the dialog's item list.
struct TVTBItemProp {
  TControl* VTBItem = nullptr;  // none for an entry added in the dialog
  bool CustomizerCreated = false;
  bool IsSeparator = false;
  bool IsVTBButton = false;
  bool IsGlowButton = false;
  int ImageIndex = -1;
  String Caption;
  String Hint;
  bool Visible = true;
  bool ShowCaption = false;
  int CommandID = -1;
  bool ForceImageIndex = false;
};

using TCustomizerCanShowEvent = std::function<void(TPersistent* sender, int& x, int& y, bool& canShow)>;

class TVadToolBarCustomizer : public TComponent, public IVadToolBarCustomizerLink {
  KES_CLASS(TVadToolBarCustomizer, TComponent)

 public:
  explicit TVadToolBarCustomizer(TComponent* owner);
  ~TVadToolBarCustomizer() override;

  void Show() { ShowDialog(); }
  virtual void ApplyCustomLayout();
  void ShowDialog() override;
  virtual void RestoreOriginalLayout();
  virtual void SaveOriginalLayout();

  bool EnablePersistence() const { return FEnablePersistence; }
  void SetEnablePersistence(bool value) { FEnablePersistence = value; }
  const String& FileName() const { return FFileName; }
  void SetFileName(const String& value);
  TVadCustomToolBar* VadToolBar() const { return FVadToolBar; }
  void SetVadToolBar(TVadCustomToolBar* value);
  TVTBCommands* Commands() const { return FCommands.get(); }
  void SetCommands(TVTBCommands* value) { FCommands->Assign(*value); }
  TButtonProperties* ButtonProperties() const { return FButtonProperties.get(); }
  void SetButtonProperties(TButtonProperties* value) { FButtonProperties->Assign(*value); }
  TCustomizedOptions* Options() const { return FOptions.get(); }
  void SetOptions(TCustomizedOptions* value) { FOptions->Assign(*value); }
  TDialogSettings* DialogSettings() const { return FDialogSettings.get(); }
  void SetDialogSettings(TDialogSettings* value) { FDialogSettings->Assign(*value); }
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value);
  // Controls taken off the toolbar by the customised layout, kept for the restore.
  TDbgList* DeleteItems() const { return FDeleteItems.get(); }
  // The dialog while ShowDialog runs, `nullptr` otherwise.
  TCustomizerForm* Dialog() const { return FDialog; }

  // The first toolbar control named `name`, ignoring case; `nullptr` for an empty name.
  TControl* FindToolBarControl(const String& name) const;
  // Opens the layout file; `nullptr` when the layout operations are off.
  std::unique_ptr<TCustomIniFile> OpenLayoutFile() const;
  String OrgSection() const { return Name() + u"Org"; }
  String CustomSection() const { return Name(); }

  // The toolbar's link to it (VadToolBarCustomizerLink.cpp).
  String CustomizeWord() const override;
  void ToolBarLoaded() override;

  TNotifyEvent OnBeforeDisplay;
  TNotifyEvent OnAfterPost;
  TCustomizerCanShowEvent OnCanShow;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void KeepDeleted(TControl* control);
  void TakeOffSurplus(int kept, bool destroy);
  TControl* FindItemControl(const String& name, const String& tag);
  bool NameFree(const String& name) const;
  TControl* CreateControl(TCustomIniFile& ini, const String& s, const String& key, const String& name,
                          const String& tag);
  void LinkCommand(TControl* control, int commandID);
  void ApplyItem(TCustomIniFile& ini, const String& s, const String& key, TControl* control, bool restoring);
  void ReadItems(TCustomIniFile& ini, const String& s, int n, bool restoring, TList& l);
  void PlaceControls(const TList& l, int gp, bool glowButtonsToo);
  void ApplyImages(int li);
  TPoint DialogPlace() const;
  void RunDialog();

  bool FEnablePersistence = true;
  String FFileName = u".\\untitled.ini";
  TVadCustomToolBar* FVadToolBar = nullptr;
  std::unique_ptr<TVTBCommands> FCommands;
  std::unique_ptr<TButtonProperties> FButtonProperties;
  std::unique_ptr<TCustomizedOptions> FOptions;
  std::unique_ptr<TDialogSettings> FDialogSettings;
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FSmallImages = nullptr;
  std::unique_ptr<TDbgList> FDeleteItems;
  TCustomizerForm* FDialog = nullptr;
};

// The class tag a layout section gives a toolbar control: "VADTOOLBARBUTTON",
// "VADTOOLBARSEPARATOR", "VADCUSTOMGLOWBUTTON", or "-1" for any other.
String CustomizerClassTag(const TControl* control);
// `base` followed by the smallest n = 1, 2, ... for which `taken` is false.
String NumberedName(const String& base, const std::function<bool(const String&)>& taken);

void RegisterCustomizerClasses();

}  // namespace vad_toolbar
