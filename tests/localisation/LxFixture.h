/*
 * Supplies the localisation tests with forms, controls and filled translation lists. Components
 * are created with an owner and handed out as plain pointers that nothing here deletes. The
 * KES_PUBLISHED blocks give properties the names that entries such as lstMode.Columns[0].Caption
 * refer to. TMainWindow joins the parts in a fixed order: controls, then the translation lists,
 * then UpdateStrCollections, and the change counter last.
 */
#pragma once
// Windows made of class-library controls and small published test components, with a
// translation component holding English (1) and Czech (2), as the program's windows do.
#include <memory>

#include "localisation/lxComp.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Published.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Forms.h"

// For failure messages.
inline std::string Utf8(const String& text) { return StringToUtf8(text); }

// "Name\x01English\x01Czech\x01"
inline String Entry(const String& path, const String& english, const String& czech) {
  // The last value is closed too, so IDS_2 with an empty Czech text ends in two delimiters. The
  // delimiter is a character of its own because \x01 inside a literal also takes the hex digits
  // after it: \x01Ano would begin with character 0x1A.
  return path + u'\x01' + english + u'\x01' + czech + u'\x01';
}

class TFrmMain : public TForm {
  KES_CLASS(TFrmMain, TForm)

 public:
  explicit TFrmMain(TComponent* owner) : TForm(owner) {}
};
KES_PUBLISHED(TFrmMain) {}

class TFrmAbout : public TForm {
  KES_CLASS(TFrmAbout, TForm)

 public:
  explicit TFrmAbout(TComponent* owner) : TForm(owner) {}
};
KES_PUBLISHED(TFrmAbout) {}

// A list-view column: a caption, a width and a sub-object.
class TTestColumn : public TCollectionItem {
  KES_CLASS(TTestColumn, TCollectionItem)

 public:
  explicit TTestColumn(TCollection* collection) : TCollectionItem(collection) {}
  String Caption;
  int32_t Width = 50;
  TStringList* Lines() const { return FLines.get(); }
  // Copies into the column's own list, which stays the same object; lines is dereferenced and so
  // must not be null.
  void SetLines(TStringList* lines) { FLines->Assign(*lines); }

 private:
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};
KES_PUBLISHED(TTestColumn) {
  b.Property(u"Caption", &TTestColumn::Caption, &TTestColumn::Caption);
  b.Property(u"Width", &TTestColumn::Width, &TTestColumn::Width);
  b.Property(u"Lines", &TTestColumn::Lines, &TTestColumn::SetLines);
}

// A list control: items with a selection and a collection of columns.
class TTestList : public TGraphicControl {
  KES_CLASS(TTestList, TGraphicControl)

 public:
  explicit TTestList(TComponent* owner) : TGraphicControl(owner) {}
  TStringList* Items() const { return FItems.get(); }
  void SetItems(TStringList* items) { FItems->Assign(*items); }
  TCollection* Columns() const { return FColumns.get(); }
  void SetColumns(TCollection* columns) { FColumns->Assign(*columns); }
  int32_t ItemIndex = -1;

 private:
  std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
  // Naming the item class here makes Columns()->Add() create a TTestColumn, on which the cast in
  // TMainWindow relies.
  std::unique_ptr<TCollection> FColumns = std::make_unique<TCollection>(this, TCollection::ItemClassOf<TTestColumn>());
};
KES_PUBLISHED(TTestList) {
  b.Property(u"Items", &TTestList::Items, &TTestList::SetItems);
  // The default given here equals the initial value of ItemIndex, so change both together.
  b.Property(u"ItemIndex", &TTestList::ItemIndex, &TTestList::ItemIndex).Default(-1);
  b.Property(u"Columns", &TTestList::Columns, &TTestList::SetColumns);
}

template <class C>
C* MakeNamed(TComponent* owner, const String& name) {
  auto* component = new C(owner);
  component->SetName(name);
  return component;
}

inline TGraphicControl* MakeButton(TComponent* owner, const String& name, const String& caption) {
  auto* button = MakeNamed<TGraphicControl>(owner, name);
  // The cast gives null for an owner that is not a TWinControl, and null is then passed as the
  // parent.
  button->SetParent(dynamic_cast<TWinControl*>(owner));
  button->SetCaption(caption);
  return button;
}

// The translation component as every window sets it: two languages, Czech active.
inline TlxLang* MakeCzechLang(TComponent* owner) {
  auto* lang = MakeNamed<TlxLang>(owner, u"lxLang1");
  TStringList names;
  names.Add(u"English");
  names.Add(u"Czech");
  // Languages count from one in the order of these names, so the 2 set next is Czech.
  lang->SetLangNames(&names);
  lang->SetActiveLanguage(2);
  return lang;
}

// The main window's dispatcher: "English" and "Czech", Czech active.
inline TlxLangDispatcher* MakeCzechDispatcher(TlxLangDispatcher* dispatcher) {
  TStringList names;
  names.Add(u"English");
  names.Add(u"Czech");
  dispatcher->SetLangNames(&names);
  dispatcher->SetLanguage(u"Czech");
  return dispatcher;
}

// A window as the program stores it: Czech texts in the controls, both languages in its
// translation component.
struct TMainWindow {
  // Stands first because the initialisers below use the form as owner, and members are initialised
  // in declaration order.
  std::unique_ptr<TFrmMain> Form = std::make_unique<TFrmMain>(nullptr);
  TGraphicControl* Save = MakeButton(Form.get(), u"btnSave", u"Uložit");
  TGraphicControl* Open = MakeButton(Form.get(), u"btnOpen", u"Otevřít");
  TTestList* Modes = MakeNamed<TTestList>(Form.get(), u"lstMode");
  TlxLang* Lang = MakeCzechLang(Form.get());
  int Changes = 0;

  TMainWindow() {
    Form->SetCaption(u"Hlavní");
    Form->Font()->SetCharset(238);
    Save->SetHint(u"Uloží");
    Save->Font()->SetName(u"Segoe UI Semilight");
    Save->Font()->SetCharset(238);
    Modes->SetParent(Form.get());
    // The text splits at the comma into two items, so ItemIndex 1 selects Zvuk.
    Modes->Items()->SetCommaText(u"Data,Zvuk");
    Modes->ItemIndex = 1;
    static_cast<TTestColumn*>(Modes->Columns()->Add())->Caption = u"Název";
    // The Czech values repeat what the controls above already show, and the empty English caption
    // of btnOpen leaves one text without a translation.
    Add(Lang->Captions(), {Entry(u"TFrmMain", u"Main", u"Hlavní"), Entry(u"btnSave", u"Save", u"Uložit"),
                           Entry(u"btnOpen", u"", u"Otevřít")});
    Add(Lang->Hints(), {Entry(u"btnSave", u"Saves", u"Uloží")});
    Add(Lang->Fonts(), {Entry(u"TFrmMain", u"Tahoma", u"Tahoma"), Entry(u"btnSave", u"Segoe UI", u"Segoe UI Semilight"),
                        Entry(u"btnOpen", u"Lucida Console", u"Lucida Console")});
    Add(Lang->CharSets(), {Entry(u"TFrmMain", u"DEFAULT_CHARSET", u"EASTEUROPE_CHARSET"),
                           Entry(u"btnSave", u"DEFAULT_CHARSET", u"EASTEUROPE_CHARSET"),
                           Entry(u"btnOpen", u"DEFAULT_CHARSET", u"EASTEUROPE_CHARSET")});
    Add(Lang->MultiLines(), {Entry(u"lstMode.Items", u"Data,Audio", u"Data,Zvuk")});
    Add(Lang->OtherStrings(), {Entry(u"lstMode.Font.Name", u"Arial", u"Tahoma")});
    Add(Lang->Collections(), {Entry(u"lstMode.Columns[0].Caption", u"Name", u"Název")});
    Add(Lang->Strings(), {Entry(u"IDS_1", u"Yes", u"Ano")});
    Lang->UpdateStrCollections();
    // Set last, so nothing done while the window is built is counted. The handler keeps this, so
    // the window must not be moved while the handler is set.
    Lang->OnChangeLanguage = [this](TComponent*) { ++Changes; };
  }

  static void Add(TStringList* list, std::initializer_list<String> entries) {
    for (const String& entry : entries) list->Add(entry);
  }
};
