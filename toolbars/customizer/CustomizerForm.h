#pragma once
// The customizer dialog, in which the user edits a copy of a toolbar's item
// list, and the button-properties dialog that edits one entry. The dialog never
// touches the toolbar: its OK button writes the customised layout section.
#include <memory>
#include <vector>

#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"

namespace vad_toolbar {

// The modal result of the Reset button: the customizer restores the designed layout.
constexpr TModalResult mrCustomizerReset = mrRetry;

class TCustomizerForm : public TForm {
  KES_CLASS(TCustomizerForm, TForm)

 public:
  // Reads its layout; the customizer is given afterwards.
  explicit TCustomizerForm(TComponent* owner);
  ~TCustomizerForm() override;

  TVadToolBarCustomizer* Customizer() const { return FToolBarCustomizer; }
  void SetCustomizer(TVadToolBarCustomizer* value) { FToolBarCustomizer = value; }
  // The customizer or its toolbar is going: cancels this dialog and the one open from
  // it, which read neither again.
  void Abandon();
  // Fills the lists from the toolbar and the commands.
  void LoadComponents();
  // The caption edit, and the glyph position choice, with their labels.
  void ShowCaptionEdit(bool value);
  void ShowGlyphPosition(bool value);
  void ArrangeEditGroup();
  void UpdateButtons();
  // Writes the customised section from the item list (OK's first step).
  void SaveCustomLayout();
  bool Modified() const { return FModified; }
  // The item list's entries and their edit records (`nullptr` for a control of another kind).
  int EntryCount() const { return static_cast<int>(FProps.size()); }
  TVTBItemProp* EntryProp(int index) const { return FProps[index].get(); }
  String EntryText(int index) const;

  // The editing buttons' actions.
  void MoveToTop();
  void MoveToBottom();
  void MoveUp();
  void MoveDown();
  void InsertCommand(bool glowButton);
  void InsertSeparator();
  void DeleteEntry();
  void ClearEntries();
  void EditEntry();

// The formatter alternates between two layouts of this table.
// clang-format off
#define KES_CUSTOMIZER_CONTROLS(X)                                                                \
  X(TGroupBox, GroupBox1) X(TLabel, LblToolbarItems) X(TListBox, LstBxToolBarItems)              \
  X(TButton, TopButton) X(TButton, UpButton) X(TButton, DownButton) X(TButton, BottomButton)     \
  X(TButton, AddButton) X(TButton, AddGlowButton) X(TButton, SeparatorButton)                    \
  X(TButton, DeleteButton) X(TButton, ClearButton) X(TButton, BtnEdit) X(TLabel, LblCommands)    \
  X(TListBox, LstBxCommand) X(TComboBox, CmBxIcon) X(TGroupBox, GroupBox2) X(TLabel, LblCaption) \
  X(TEdit, EdtCaption) X(TLabel, LblGlphPos) X(TComboBox, CmBxGlphPos) X(TCheckBox, ChkLargeIcon) \
  X(TButton, BtnOk) X(TButton, BtnCancel) X(TButton, BtnReset)
// clang-format on
#define KES_CUSTOMIZER_FIELD(Type, Name) Type* Name = nullptr;
  KES_CUSTOMIZER_CONTROLS(KES_CUSTOMIZER_FIELD)
#undef KES_CUSTOMIZER_FIELD

 private:
  void BindControls();
  void BindEvents();
  TVadCustomToolBar* ToolBar() const;
  TCustomImageList* ToolBarImages() const;
  void LoadItems();
  void LoadCommands();
  void LoadIcons();
  void LoadSettings();
  void SetModified();
  void InsertEntry(int index, const String& text, std::unique_ptr<TVTBItemProp> prop);
  void RemoveEntry(int index);
  void MoveEntry(int from, int to);
  void SwapEntries(int a, int b);
  int InsertPosition() const;
  void CommandClicked();
  void DrawItem(int index, TRect rect);
  void ItemsDragDrop(TPersistent* source, int x, int y);
  String NewSeparatorName() const;
  String NewControlName(const String& base, const String& fallback, const std::vector<String>& given) const;
  void WriteEntry(TCustomIniFile& ini, const String& s, int i, std::vector<String>& given);
  void WriteProperties(TCustomIniFile& ini, const String& s, const String& key, const TVTBItemProp& p);

  std::vector<std::unique_ptr<TVTBItemProp>> FProps;
  TVadToolBarCustomizer* FToolBarCustomizer = nullptr;
  bool FModified = false;
  bool FLoading = true;
  bool FCanEditBtn = false;
};

// The button-properties dialog of one entry of the customizer dialog.
class TCusBtnForm : public TForm {
  KES_CLASS(TCusBtnForm, TForm)

 public:
  explicit TCusBtnForm(TComponent* owner);
  TVadToolBarCustomizer* Customizer() const { return FToolBarCustomizer; }
  void Abandon();
  // Texts, icon choice and the rows the customizer's switches show.
  void Prepare(TVadToolBarCustomizer* customizer, const TVTBItemProp* prop);
  // Takes the dialog's values into `prop` (after OK).
  void Store(TVTBItemProp& prop) const;

// The formatter alternates between two layouts of this table.
// clang-format off
#define KES_CUSBTN_CONTROLS(X)                                                                    \
  X(TButton, BtnOk) X(TButton, BtnCancel) X(TGroupBox, GroupBox1) X(TLabel, LblBtnCaption)       \
  X(TEdit, EdtBtnCaption) X(TLabel, LblBtnHint) X(TEdit, EdtBtnHint) X(TLabel, LblGlyph)         \
  X(TComboBox, CmBxGlyph) X(TCheckBox, ChkBtnShowCap) X(TCheckBox, ChkBtnVis)
// clang-format on
#define KES_CUSTOMIZER_FIELD(Type, Name) Type* Name = nullptr;
  KES_CUSBTN_CONTROLS(KES_CUSTOMIZER_FIELD)
#undef KES_CUSTOMIZER_FIELD

 private:
  void ArrangeRows();

  TVadToolBarCustomizer* FToolBarCustomizer = nullptr;
};

// The two dialogs' layouts as text forms.
extern const char16_t* const kCustomizerFormText;
extern const char16_t* const kCusBtnFormText;
// Reads a dialog's layout from its text form into `form`.
void ReadDialogLayout(TForm& form, const char16_t* text);
// Draws an entry of an icon choice: the toolbar image of its index, or for the entry after the
// last image its text, at left + 4, centred by the height of measure.
void DrawIconEntry(TComboBox& box, TCustomImageList* images, int index, TRect rect, const String& measure);

}  // namespace vad_toolbar
