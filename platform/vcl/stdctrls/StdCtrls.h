#pragma once
// The standard controls: label, push button, check box, radio button, group
// box, radio group, edit, memo, list box and combo box. The buttons and boxes
// paint themselves; edits and lists are drawn by their widgets. All take their
// input as window messages, so the message layer drives them the way a person
// would.
#include <memory>
#include <vector>

#include "platform/classes/StringLists.h"
#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsWidget.h"

// Button, list box and combo box messages and notifications.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WORD BN_CLICKED = 0;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WPARAM BST_INDETERMINATE = 2;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
KES_ENUM(TTextLayout, u"tlTop", u"tlCenter", u"tlBottom")

enum TLeftRight : uint8_t { lrLeftJustify, lrRightJustify };
KES_ENUM(TLeftRight, u"taLeftJustify", u"taRightJustify")

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
KES_ENUM(TCheckBoxState, u"cbUnchecked", u"cbChecked", u"cbGrayed")

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
KES_ENUM(TScrollStyle, u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth")

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
KES_ENUM(TEditCharCase, u"ecNormal", u"ecUpperCase", u"ecLowerCase")

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
KES_ENUM(TListBoxStyle, u"lbStandard", u"lbOwnerDrawFixed", u"lbOwnerDrawVariable", u"lbVirtual", u"lbVirtualOwnerDraw")

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
KES_ENUM(TComboBoxStyle, u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed", u"csOwnerDrawVariable")

using TDrawItemEvent = std::function<void(TPersistent* sender, int index, TRect rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TPersistent* sender, int index, int& height)>;

// A caption painted on the parent; a click on its accelerator focuses FocusControl.
class TLabel : public TGraphicControl {
  KES_CLASS(TLabel, TGraphicControl)

 public:
  explicit TLabel(TComponent* owner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);
  // Sizes the label to its text (wrapped at its width when WordWrap is on).
  void AdjustBounds();

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void CMTextChanged(TMessage& message) override;
  void CMFontChanged(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 private:
  UINT TextFlags() const;
  void Changed();

  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

// The common part of push buttons, check boxes and radio buttons: a pressed
// state while the left button is held, a click on release inside or on the
// space bar, BM_CLICK from outside.
class TButtonControl : public TCustomControl {
  KES_CLASS(TButtonControl, TCustomControl)

 public:
  explicit TButtonControl(TComponent* owner);
  bool Pressed() const { return FPressed; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);

 protected:
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  void CMEnabledChanged(TMessage& message) override;
  void CMTextChanged(TMessage& message) override;
  void DoEnter() override;
  void DoExit() override;
  void SetPressed(bool value);
  // The caption in rect, greyed when disabled.
  void PaintCaption(const TRect& rect, UINT flags);
  // True while a press of the mouse gives the button the focus.
  bool FocusingByMouse() const { return FFocusingByMouse; }

 private:
  bool FPressed = false;
  bool FFocusingByMouse = false;
  bool FTracking = false;
  bool FWordWrap = false;
};

class TButton : public TButtonControl {
  KES_CLASS(TButton, TButtonControl)

 public:
  explicit TButton(TComponent* owner);
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  // Fires OnClick, then hands ModalResult to the parent form.
  void Click() override;
  // True while Enter clicks this button: it has the focus, or it is the
  // default button and no other button has the focus.
  bool Active() const { return FActive; }

 protected:
  void Paint() override;
  void CMDialogKey(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void CMFocusChanged(TMessage& message) override;
  void WMGetDlgCode(TMessage& message) override;

 private:
  void FollowFocus(const TWinControl* focused);

  bool FDefault = false;
  bool FActive = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};

class TCheckBox : public TButtonControl {
  KES_CLASS(TCheckBox, TButtonControl)

 public:
  explicit TCheckBox(TComponent* owner);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  // A change fires OnClick, whoever makes it.
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight value);
  // Steps to the next state: unchecked, checked, then grayed when allowed.
  void Toggle();
  void Click() override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TLeftRight FAlignment = lrRightJustify;
  bool FClicking = false;
};

// Checking one radio button unchecks the others of the same parent. Of such
// a group only the checked button is a tab stop (the first in tab order when
// none is checked); a button given the focus by the keyboard is checked.
class TRadioButton : public TButtonControl {
  KES_CLASS(TRadioButton, TButtonControl)

 public:
  explicit TRadioButton(TComponent* owner);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight value);
  void Click() override;
  void SetParent(TWinControl* parent) override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void Loaded() override;
  void DoEnter() override;
  void CMDialogChar(TMessage& message) override;

 private:
  bool FChecked = false;
  TLeftRight FAlignment = lrRightJustify;
};

// An etched frame with the caption on its top edge; its accelerator focuses
// the first of its controls that is a tab stop.
class TGroupBox : public TCustomControl {
  KES_CLASS(TGroupBox, TCustomControl)

 public:
  explicit TGroupBox(TComponent* owner);
  void AdjustClientRect(TRect& rect) override;

 protected:
  void Paint() override;
  void CMTextChanged(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
};

// A group box of radio buttons made from Items; ItemIndex is the checked one.
class TRadioGroup : public TGroupBox {
  KES_CLASS(TRadioGroup, TGroupBox)

 public:
  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value) { FItems->Assign(*value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  TRadioButton* Buttons(int index) const { return FButtons.at(static_cast<size_t>(index)); }

 protected:
  void Loaded() override;
  void Resize() override;

 private:
  void ItemsChanged();
  void ArrangeButtons();
  void ButtonClick(TPersistent* sender);

  std::unique_ptr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};

// Text entry drawn by the edit widget: one line (TEdit) or several (TMemo).
// Text set in code and text typed both fire OnChange.
class TCustomEdit : public TWidgetControl {
  KES_CLASS(TCustomEdit, TWidgetControl)

 public:
  explicit TCustomEdit(TComponent* owner);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t value);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  // The selection, counted in UTF-16 units from 0.
  int SelStart() const;
  void SetSelStart(int value);
  int SelLength() const;
  void SetSelLength(int value);
  String SelText() const;
  // Replaces the selection (an insertion at the caret without one).
  void SetSelText(const String& value);
  void SelectAll();
  void Clear() { SetText(u""); }
  // Whether entering a one-line edit by the keyboard selects its whole text.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  // Whether the selection is hidden while another control has the focus.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);

  TNotifyEvent OnChange;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void CMTextChanged(TMessage& message) override;
  void DoEnter() override;
  void WMGetDlgCode(TMessage& message) override;
  TUnfocusedSelection UnfocusedSelection() const override;
  virtual void Change();
  // The user changed the widget's text.
  void TextEdited(const String& text);
  // The text in CharCase.
  String Cased(const String& text) const;

 private:
  int FMaxLength = 0;
  bool FReadOnly = false;
  char16_t FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  bool FModified = false;
  bool FAutoSelect = true;
  bool FHideSelection = true;
  int FSelStart = 0;
  int FSelLength = 0;
};

class TEdit : public TCustomEdit {
  KES_CLASS(TEdit, TCustomEdit)

 public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};

// Multi-line text, kept as the edit widget holds it with lines ended by CR LF:
// typed "KK" reads "KK". Lines is a view over that text, not a list of its own.
class TMemo : public TCustomEdit {
  KES_CLASS(TMemo, TCustomEdit)

 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* value) { FLines->Assign(*value); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }
  // Every line break (CR LF, CR or LF) is kept as CR LF, as the widget ends its lines.
  void SetText(const String& value) override;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void WMGetDlgCode(TMessage& message) override;

 private:
  class TMemoStrings;
  // Adds tail at the end of the text and only the tail to the widget, so that adding a line
  // costs as much as the line however long the text is.
  void AppendText(const String& tail);
  // The lines Lines holds: counted once, then kept while the text grows by AppendText.
  int LineCount() const;

  std::unique_ptr<TStrings> FLines;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  const String* FAppended = nullptr;  // the tail the widget has yet to show
  mutable int FLineCount = -1;        // -1 until counted
};

// A list of strings drawn by the list widget, one selected item (or several
// with MultiSelect); a choice by the user fires OnClick. The owner-draw
// styles paint each item through OnDrawItem on Canvas.
class TListBox : public TWidgetControl {
  KES_CLASS(TListBox, TWidgetControl)

 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value) { FItems->Assign(*value); }
  int Count() const { return FItems->Count(); }
  int ItemIndex() const { return FItemIndex; }
  // Selects the item without firing OnClick; -1 selects none.
  void SetItemIndex(int value);
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool Selected(int index) const;
  void SetSelected(int index, bool value);
  int SelCount() const;
  void ClearSelection();
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  int TopIndex() const;
  void SetTopIndex(int value);
  // The item at a client point; -1 outside the items (existing), else the
  // index one past the last.
  int ItemAtPos(TPoint pos, bool existing) const;
  TRect ItemRect(int index) const;
  void Clear() { FItems->Clear(); }
  // Where OnDrawItem paints; only valid inside it.
  TCanvas* Canvas() const { return FCanvas.get(); }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void Dispatch(TMessage& message) override;
  void WMGetDlgCode(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void WndProc(TMessage& message) override;
  void WMLButtonDown(TMessage& message) override;

 private:
  friend class TListBoxDelegate;
  void ItemsChanged();
  void RowAdded(int index);
  void RowDeleted(int index);
  void ShowSelection();
  void SelectionChanged();
  bool OwnerDraw() const { return FStyle == lbOwnerDrawFixed || FStyle == lbOwnerDrawVariable; }

  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  std::vector<bool> FSelected;
  int FItemIndex = -1;
  int FItemHeight = 16;
  int FTopIndex = 0;
  bool FMultiSelect = false;
  bool FChoiceByPress = false;  // a press chose: OnClick waits for the mouse to be let go
  TListBoxStyle FStyle = lbStandard;
};

// A text field with a drop-down list of Items, drawn by the combo widget.
// csDropDownList and the owner-drawn styles allow only the items. A choice by the user (list, arrow
// keys, typing) fires OnChange, a choice from the list also OnSelect;
// setting ItemIndex or Text in code fires neither.
class TCustomComboBox : public TWidgetControl {
  KES_CLASS(TCustomComboBox, TWidgetControl)

 public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value);
  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value) { FItems->Assign(*value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool DroppedDown() const;
  void SetDroppedDown(bool value);
  void Clear();
  void SetText(const String& value) override;
  // The owner-drawn styles (a drop-down list of fixed or measured rows) paint each item, and
  // the chosen one in the box, through OnDrawItem on Canvas.
  bool OwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  // Where OnDrawItem paints; only valid inside it.
  TCanvas* Canvas() const { return FCanvas.get(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void BuildWidget() override;
  void UpdateWidget() override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void WMGetDlgCode(TMessage& message) override;
  void Loaded() override;
  virtual void Change();
  virtual void Select();
  // Fills the widget's rows; TComboBoxEx adds images and indents.
  virtual void FillRows();
  void UserChose(int index);
  void UserTyped(const String& text);

 private:
  friend class TComboPopupWatch;
  void ItemsChanged();

  TComboBoxStyle FStyle = csDropDown;
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  int FItemHeight = 16;
  int FItemIndex = -1;
  int FLoadedItemIndex = -1;  // read before the items; applied once they are loaded
  int FDropDownCount = 8;
  int FMaxLength = 0;
};

class TComboBox : public TCustomComboBox {
  KES_CLASS(TComboBox, TCustomComboBox)

 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

// Registers the standard controls' classes with the component stream.
void RegisterStdControls();
