// The customizer's dialogs as a person uses them: the item list edited with
// the buttons, the mouse and drags, a button's properties, the clear question,
// OK writing the customised section, the texts in English and Czech, and the
// "Customize" entry of the option window opening the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/toolbars/customizer/CustomizerScene.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/popup/VadCustomizeOption.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"

using namespace vad_toolbar;

namespace {

// Gives null when no form is active or the active one is not modal. A dialog opened with plain
// Show is therefore not taken for the modal one that a test waits for on top of it.
TCustomForm* ModalForm() {
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

// Runs Step on the modal window of class T once it shows.
template <class T>
void OnModal(std::function<void(T&)> step) {
  // The step runs later, inside the modal loop, so it is captured by value. Callers must register
  // it before the call that blocks, such as ShowDialog, EditEntry or ClearEntries. A dynamic_cast
  // of null is null, so the condition simply stays false while no modal window shows.
  WhileModal([] { return dynamic_cast<T*>(ModalForm()) != nullptr; }, [step] { step(*dynamic_cast<T*>(ModalForm())); });
}

TPoint Middle(TControl& c) { return TPoint(c.Width() / 2, c.Height() / 2); }

class CustomizerDialogsTest : public customizer_tests::CustomizerScene {
 protected:
  void SetUp() override {
    CustomizerScene::SetUp();
    Load();
    // Tests address these by index: 0 is Print, 1 is Save File and 2 is Save&Exit. The space and
    // the ampersand matter, as neither can stand in a component name.
    for (const char16_t* caption : {u"Print", u"Save File", u"Save&Exit"}) Cust->Commands()->Add()->SetCaption(caption);
  }
  // The dialog made and filled as ShowDialog does, not shown.
  std::unique_ptr<TCustomizerForm> OpenForm() {
    // Made without an owner, so the returned pointer alone frees it. The customizer has to be set
    // before LoadComponents, which fills the lists from it.
    auto form = std::make_unique<TCustomizerForm>(nullptr);
    form->SetCustomizer(Cust);
    form->LoadComponents();
    return form;
  }
  // Three 16 px images on the bar: the icon choices offer them and "None".
  std::unique_ptr<TImageList> GiveTheBarThreeImages() {
    auto images = std::make_unique<TImageList>(Form.get());
    images->SetSize(16, 16);
    // A strip 48 wide cut into images of 16 gives three. The caller must keep the returned list as
    // long as the toolbar uses it and take it off the toolbar before letting it go.
    TBitmap strip(48, 16);
    images->Add(&strip, nullptr);
    Bar->SetImages(images.get());
    return images;
  }
  std::vector<std::string> Entries(const TCustomizerForm& f) const {
    std::vector<std::string> result;
    for (int i = 0; i < f.EntryCount(); ++i) result.push_back(StringToUtf8(f.EntryText(i)));
    return result;
  }
  std::string Value(const std::string& line) const {
    const std::vector<std::string> lines = Section("Cust", true);
    for (const std::string& l : lines)
      if (l.rfind(line + "=", 0) == 0) return l.substr(line.size() + 1);
    return "<none>";
  }
};

TEST_F(CustomizerDialogsTest, TheListHoldsTheToolBarsControlsAndTheCommands) {
  auto f = OpenForm();
  EXPECT_EQ(Entries(*f), (std::vector<std::string>{"New", "Separator", "Open", "Save", "edtFind"}));
  EXPECT_EQ(f->EntryProp(4), nullptr) << "a control of another kind has no record";
  // The command was captioned "Save File"; the list shows it with the space turned into an
  // underscore.
  EXPECT_EQ(f->LstBxCommand->Items()->Strings(1), u"Save_File");
  EXPECT_EQ(f->LstBxToolBarItems->ItemIndex(), 0);
  EXPECT_EQ(f->CmBxIcon->Items()->Count(), 1) << "without toolbar images only \"None\"";
  EXPECT_FALSE(f->CmBxIcon->Visible());
  // The full height, as the icon choice is hidden. With toolbar images the list is 193 high, 26
  // less, to make room for it.
  EXPECT_EQ(f->LstBxCommand->Height(), 219);
  EXPECT_EQ(f->EdtCaption->Text(), u"Standard");
  EXPECT_FALSE(f->Modified()) << "filling marks no change";
}

TEST_F(CustomizerDialogsTest, TheMoveButtonsReorderAndWrap) {
  using Order = std::vector<std::string>;
  // Selected -1 stands for no selection: the action then changes nothing and selects the last
  // entry. Moving past an end swaps the two ends and does not rotate the list: up from 0 exchanges
  // New and edtFind while the three between them stay.
  const struct {
    const char* Name;
    int Selected;
    void (TCustomizerForm::*Action)();
    Order Expected;
    int SelectedAfter;
  } cases[] = {
      {"to top", 2, &TCustomizerForm::MoveToTop, {"Open", "New", "Separator", "Save", "edtFind"}, 0},
      {"to bottom", 1, &TCustomizerForm::MoveToBottom, {"New", "Open", "Save", "edtFind", "Separator"}, 4},
      {"up", 2, &TCustomizerForm::MoveUp, {"New", "Open", "Separator", "Save", "edtFind"}, 1},
      {"up from the first swaps with the last",
       0,
       &TCustomizerForm::MoveUp,
       {"edtFind", "Separator", "Open", "Save", "New"},
       4},
      {"up without a selection selects the last",
       -1,
       &TCustomizerForm::MoveUp,
       {"New", "Separator", "Open", "Save", "edtFind"},
       4},
      {"down", 0, &TCustomizerForm::MoveDown, {"Separator", "New", "Open", "Save", "edtFind"}, 1},
      {"down from the last swaps with the first",
       4,
       &TCustomizerForm::MoveDown,
       {"edtFind", "Separator", "Open", "Save", "New"},
       0},
      {"delete keeps the place", 1, &TCustomizerForm::DeleteEntry, {"New", "Open", "Save", "edtFind"}, 1},
      {"delete the last selects the new last",
       4,
       &TCustomizerForm::DeleteEntry,
       {"New", "Separator", "Open", "Save"},
       3},
      {"delete without a selection",
       -1,
       &TCustomizerForm::DeleteEntry,
       {"New", "Separator", "Open", "Save", "edtFind"},
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new dialog for each case. Nothing is saved in between, so every case starts from the same
    // five entries.
    auto f = OpenForm();
    f->LstBxToolBarItems->SetItemIndex(c.Selected);
    ((*f).*c.Action)();
    EXPECT_EQ(Entries(*f), c.Expected);
    EXPECT_EQ(f->LstBxToolBarItems->ItemIndex(), c.SelectedAfter);
    // The entries and the rows of the list box are two collections that must stay in step, since a
    // row's index is used as the entry's index.
    EXPECT_EQ(f->EntryCount(), f->LstBxToolBarItems->Count());
  }
}

TEST_F(CustomizerDialogsTest, AddedControlsGetUniqueValidNamesWhenOkWrites) {
  auto f = OpenForm();
  // Starts from the last entry. An insertion goes behind the selected entry and selects the new
  // one, so the separators become 5 and 6, the buttons 7 and 8 and the glow buttons 9 to 11: 12
  // entries with the five already there.
  f->LstBxToolBarItems->SetItemIndex(4);
  f->InsertSeparator();
  f->InsertSeparator();
  EXPECT_EQ(f->EntryProp(5)->Caption, u"VadToolBarSeparator1");
  EXPECT_EQ(f->EntryProp(6)->Caption, u"VadToolBarSeparator2");
  f->LstBxCommand->SetItemIndex(0);
  f->InsertCommand(false);
  f->InsertCommand(false);
  // A usable caption becomes the name, and its second use gets a 1 appended. Save&Exit cannot be a
  // name, so the button is named after its class with a number.
  const struct {
    int Command;
    const char* Expected;
  } glows[] = {{1, "Save_File"}, {1, "Save_File1"}, {2, "VADCUSTOMGLOWBUTTON1"}};
  for (const auto& g : glows) {
    f->LstBxCommand->SetItemIndex(g.Command);
    f->InsertCommand(true);
  }
  EXPECT_TRUE(f->Modified());
  f->SaveCustomLayout();
  EXPECT_EQ(Value("ToolBarItemCount"), "12");
  EXPECT_EQ(Value("Name5"), "VadToolBarSeparator1");
  EXPECT_EQ(Value("Name6"), "VadToolBarSeparator2");
  EXPECT_EQ(Value("Name7"), "VADTOOLBARBUTTON1");
  // The index of the command the button was made from; Print is command 0.
  EXPECT_EQ(Value("Name7.CommandID"), "0");
  EXPECT_EQ(Value("Name8"), "VADTOOLBARBUTTON2");
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Value("Name" + std::to_string(9 + i)), glows[i].Expected);
  // The text box edtFind has no record of its own, and -1 is written as its class.
  EXPECT_EQ(Value("Name4.ClassName"), "-1");
  EXPECT_EQ(Value("Name0.CommandID"), "<none>") << "written only for controls the customizer made";
  EXPECT_EQ(Value("Name0.Visible"), "<none>") << "Visible is off by default";
  // Builds the toolbar from the section just written, which shows that the names and captions
  // survive being saved and read.
  Cust->ApplyCustomLayout();
  EXPECT_EQ(Bar->ToolBarControlCount(), 12);
  EXPECT_EQ(Bar->GetToolBarControls(11)->Name(), u"VADCUSTOMGLOWBUTTON1");
  EXPECT_EQ(Bar->GetToolBarControls(9)->Caption(), u"Save_File");
}

TEST_F(CustomizerDialogsTest, ANameTakenOnTheToolBarIsPassedOver) {
  auto* taken = new TVadToolBarSeparator(Form.get());
  taken->SetName(u"VadToolBarSeparator1");
  taken->SetParent(Bar);
  // Gets no parent, so it is not on the toolbar, and its name is in lower case. Both are
  // deliberate: the name still counts as taken, so the new button becomes number 2.
  auto* other = new TVadToolBarButton(Form.get());
  other->SetName(u"vadtoolbarbutton1");
  auto f = OpenForm();
  f->InsertSeparator();
  // Read after the insertion, which selects the new entry. The index is taken from the list
  // because the extra separator has already changed the number of entries.
  const int separator = f->LstBxToolBarItems->ItemIndex();
  f->LstBxCommand->SetItemIndex(0);
  f->InsertCommand(false);
  const int button = f->LstBxToolBarItems->ItemIndex();
  f->SaveCustomLayout();
  EXPECT_EQ(f->EntryProp(separator)->Caption, u"VadToolBarSeparator2");
  EXPECT_EQ(Value("Name" + std::to_string(button)), "VADTOOLBARBUTTON2");
}

TEST_F(CustomizerDialogsTest, ClearAsksFirstAndOkThenEmptiesTheToolBar) {
  auto f = OpenForm();
  f->Show();
  // No has to come first: both answers are given on the same dialog, and Yes leaves nothing to
  // keep.
  const struct {
    const char16_t* Answer;
    int Left;
  } answers[] = {{u"No", 5}, {u"Yes", 0}};
  for (const auto& a : answers) {
    String question;
    // The dialog itself is open through Show and is not modal, so the TForm found here can be just
    // the question box. ClearEntries does not return until the box is answered.
    OnModal<TForm>([&](TForm& box) {
      question = dynamic_cast<TLabel*>(box.FindComponent(u"Message"))->Caption();
      InputClick(*dynamic_cast<TButton*>(box.FindComponent(a.Answer)), TPoint(5, 5));
    });
    f->ClearEntries();
    EXPECT_EQ(question, u"Are you sure that you want to clear ToolBar?");
    EXPECT_EQ(f->EntryCount(), a.Left);
  }
  f->SaveCustomLayout();
  // An empty layout is written as a count of 0, and applying it removes all five controls instead
  // of falling back to the designed ones.
  EXPECT_EQ(Value("ToolBarItemCount"), "0");
  Cust->ApplyCustomLayout();
  EXPECT_EQ(Bar->ToolBarControlCount(), 0);
}

TEST_F(CustomizerDialogsTest, WithoutButtonPropertiesTheEditButtonStaysDisabled) {
  // Edit needs both a button as the selected entry and at least one property that may be edited.
  // The last case selects the same button as the first and differs only in the switches.
  const struct {
    const char* Name;
    bool Any;
    int Selected;
    bool Enabled;
  } cases[] = {
      {"a button selected", true, 0, true},
      {"a separator selected", true, 1, false},
      {"a glow button selected", true, 3, true},
      {"every switch off", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TButtonProperties& p = *Cust->ButtonProperties();
    // The switches belong to the customizer and outlast each dialog, so every case sets all four.
    for (auto set : {&TButtonProperties::SetCaption, &TButtonProperties::SetHint, &TButtonProperties::SetGlyph,
                     &TButtonProperties::SetShowCaption})
      (p.*set)(c.Any);
    auto f = OpenForm();
    f->LstBxToolBarItems->SetItemIndex(c.Selected);
    // The selection was set from code, so the update is called by hand. The mouse test that
    // follows gets it from the click.
    f->UpdateButtons();
    EXPECT_EQ(f->BtnEdit->Enabled(), c.Enabled);
  }
}

// A row chosen with the mouse in either list sets the buttons and the icon choice for it, though
// the press on a list may start a drag; Top then moves the chosen entry.
TEST_F(CustomizerDialogsTest, AMouseChoiceInEitherListSetsTheButtonsForItsRow) {
  const auto images = GiveTheBarThreeImages();
  // Only the second command gets an image. Choosing its row must therefore set the icon choice to
  // 2, while the third command falls back to None at index 3.
  Cust->Commands()->Items(1)->SetItemIndex(2);
  auto f = OpenForm();
  f->Show();
  const int none = 3;  // the icon choice's "None" after three images
  // The order of the cases matters. Entry is the row selected in the item list, and a click in the
  // command list leaves it alone, so the last two cases still show entry 0 from the case before
  // them, along with its button states.
  const struct {
    const char* Name;
    TListBox* TCustomizerForm::*List;
    int Row;
    int Entry;
    bool TopAndUp, DownAndBottom, Edit;
    int Icon;
  } cases[] = {
      {"a button", &TCustomizerForm::LstBxToolBarItems, 2, 2, true, true, true, none},
      {"the last entry, no button", &TCustomizerForm::LstBxToolBarItems, 4, 4, true, false, false, none},
      {"the separator", &TCustomizerForm::LstBxToolBarItems, 1, 1, true, true, false, none},
      {"the first entry", &TCustomizerForm::LstBxToolBarItems, 0, 0, false, true, true, none},
      {"a command with an image", &TCustomizerForm::LstBxCommand, 1, 0, false, true, true, 2},
      {"a command without one", &TCustomizerForm::LstBxCommand, 2, 0, false, true, true, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TListBox& list = *((*f).*c.List);
    InputClick(list, TPoint(20, list.ItemRect(c.Row).Top + 5));
    EXPECT_EQ(list.ItemIndex(), c.Row);
    EXPECT_EQ(f->LstBxToolBarItems->ItemIndex(), c.Entry);
    for (TButton* b : {f->TopButton, f->UpButton}) EXPECT_EQ(b->Enabled(), c.TopAndUp) << StringToUtf8(b->Name());
    for (TButton* b : {f->DownButton, f->BottomButton})
      EXPECT_EQ(b->Enabled(), c.DownAndBottom) << StringToUtf8(b->Name());
    EXPECT_EQ(f->BtnEdit->Enabled(), c.Edit);
    EXPECT_EQ(f->CmBxIcon->ItemIndex(), c.Icon);
  }
  TListBox& items = *f->LstBxToolBarItems;
  // Selects Open again after the command rows. Top brings it to index 0, where it can go no
  // higher, so the button has to disable itself.
  InputClick(items, TPoint(20, items.ItemRect(2).Top + 5));
  InputClick(*f->TopButton, Middle(*f->TopButton));
  EXPECT_EQ(Entries(*f), (std::vector<std::string>{"Open", "New", "Separator", "Save", "edtFind"}));
  EXPECT_EQ(items.ItemIndex(), 0);
  EXPECT_FALSE(f->TopButton->Enabled());
  // The dialog is freed first and then the toolbar lets go of the images, both before the image
  // list is destroyed at the end of the test.
  f.reset();
  Bar->SetImages(nullptr);
}

// A double click on an entry opens its properties; the person lets go over the list the
// properties disabled and clicks OK. The next click reaches the button it is on.
TEST_F(CustomizerDialogsTest, ADoubleClickEditsTheEntryAndTheNextClickReachesItsButton) {
  auto f = OpenForm();
  f->Show();
  TListBox& items = *f->LstBxToolBarItems;
  const TPoint entry(20, items.ItemRect(2).Top + 5);
  // Set inside the step, so the test also fails if the double click opens no properties dialog at
  // all.
  bool edited = false;
  OnModal<TCusBtnForm>([&](TCusBtnForm& e) {
    edited = true;
    InputMouseUp(items, mbLeft, entry);
    InputClick(*e.BtnOk, Middle(*e.BtnOk));
  });
  // Returns only after the properties dialog has been closed by the step registered before it.
  InputDoubleClick(items, entry);
  // Checks that nothing is left over from the double click: this click must reach Top and bring
  // entry 2, Open, to the front.
  InputClick(*f->TopButton, Middle(*f->TopButton));
  EXPECT_TRUE(edited);
  EXPECT_EQ(Entries(*f), (std::vector<std::string>{"Open", "New", "Separator", "Save", "edtFind"}));
  EXPECT_EQ(items.ItemIndex(), 0);
}

// The modal dialog driven by the mouse: a command added with its button, an
// entry dragged to the top, OK; the toolbar then shows the new layout.
TEST_F(CustomizerDialogsTest, TheShownDialogIsDrivenByTheMouseAndOkAppliesIt) {
  int posted = 0;
  Cust->OnAfterPost = [&](TPersistent*) { ++posted; };
  // The work is split into nested waits. Each part starts only when the list shows the result of
  // the part before, so no click is made on a list that is still changing.
  OnModal<TCustomizerForm>([](TCustomizerForm& dialog) {
    // The inner steps run after this one has returned, so they copy the pointers d and items and
    // do not refer to locals of this function.
    TCustomizerForm* d = &dialog;
    TListBox* items = d->LstBxToolBarItems;
    // Selects Open, entry 2, so that Print, the first command, is added as entry 3. That is the
    // row the drag then starts from.
    InputClick(*items, TPoint(20, items->ItemRect(2).Top + 5));
    InputClick(*d->LstBxCommand, TPoint(20, 5));
    InputClick(*d->AddButton, Middle(*d->AddButton));
    WhileModal([items] { return items->Count() == 6; },
               [d, items] {
                 toolbar_tests::RenderToPicture(*d, "customizer-en.png");
                 const TPoint from(20, items->ItemRect(3).Top + 5), to(20, items->ItemRect(0).Top + 5);
                 InputMouseDown(*items, mbLeft, from);
                 // A short move of 8 pixels first, so that the press turns into a drag before the
                 // pointer goes to the target row.
                 InputMouseMove(*items, TPoint(20, from.Y - 8), {ssLeft});
                 InputMouseMove(*items, to, {ssLeft});
                 InputMouseUp(*items, mbLeft, to);
                 WhileModal([items] { return items->Items()->Strings(0) == u"Print"; },
                            [d] { InputClick(*d->BtnOk, Middle(*d->BtnOk)); });
               });
  });
  // Blocks until the steps above have clicked OK. The dialog is gone by then and the layout has
  // been applied once.
  Cust->ShowDialog();
  EXPECT_EQ(Cust->Dialog(), nullptr);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"VADTOOLBARBUTTON1", "btnNew", "sepFile", "btnOpen", "glwSave", "edtFind"}));
}

// An entry dragged to the top moves there only while the options let the list be reordered.
TEST_F(CustomizerDialogsTest, AnEntryIsDraggedToAnotherPlaceOnlyWithReOrder) {
  const struct {
    bool ReOrder;
    const char* First;
  } cases[] = {{false, "btnNew"}, {true, "btnOpen"}};  // OK applies: the next dialog starts from it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ReOrder);
    // The press, the moves and the release are the same in both rounds; this option is the only
    // thing that differs.
    Cust->Options()->SetReOrder(c.ReOrder);
    OnModal<TCustomizerForm>([](TCustomizerForm& d) {
      TListBox& items = *d.LstBxToolBarItems;
      const TPoint from(20, items.ItemRect(2).Top + 5), to(20, items.ItemRect(0).Top + 5);
      InputMouseDown(items, mbLeft, from);
      InputMouseMove(items, TPoint(20, from.Y - 8), {ssLeft});
      InputMouseMove(items, to, {ssLeft});
      InputMouseUp(items, mbLeft, to);
      InputClick(*d.BtnOk, Middle(*d.BtnOk));
    });
    Cust->ShowDialog();
    EXPECT_EQ(Value("Name0"), c.First);
  }
}

TEST_F(CustomizerDialogsTest, ACommandDraggedOntoTheItemListIsInsertedThere) {
  std::string added;
  OnModal<TCustomizerForm>([&added](TCustomizerForm& dialog) {
    TCustomizerForm* d = &dialog;
    TListBox* commands = d->LstBxCommand;
    TListBox* items = d->LstBxToolBarItems;
    // Row 1 of the commands is Save File, whose text is looked for in the item list afterwards.
    const TPoint from(20, commands->ItemRect(1).Top + 5);
    InputMouseDown(*commands, mbLeft, from);
    InputMouseMove(*commands, TPoint(30, from.Y + 8), {ssLeft});
    // From here on the moves are given in the item list's coordinates, as the pointer has left the
    // command list.
    InputMouseMove(*items, TPoint(20, items->ItemRect(1).Top + 5), {ssLeft});
    InputMouseUp(*items, mbLeft, TPoint(20, items->ItemRect(1).Top + 5));
    // The drop shows as a sixth entry. The text is copied before Cancel is clicked, because the
    // dialog no longer exists once ShowDialog returns.
    WhileModal([items] { return items->Count() == 6; },
               [d, &added] {
                 added = StringToUtf8(d->EntryText(1));
                 InputClick(*d->BtnCancel, Middle(*d->BtnCancel));
               });
  });
  Cust->ShowDialog();
  EXPECT_EQ(added, "Save_File") << "after the selected first entry";
  EXPECT_EQ(Names().size(), 5u) << "Cancel applies nothing";
}

// Closing the dialog without a change: OK still writes the section (the
// same layout) but applies nothing, Cancel does nothing, Reset restores.
TEST_F(CustomizerDialogsTest, ClosingWithoutAChangeAppliesNothingAndResetRestoresTheDesign) {
  // The cases share one toolbar and run in order. OK rewrites the single entry and adds the
  // caption, Cancel leaves the section as it finds it, and Reset removes the section and brings
  // back the five designed controls. None of them counts as a post.
  const struct {
    const char16_t* Button;
    size_t Controls;
    int Posted;
    const char* ItemCount;
    const char* Caption;
  } cases[] = {
      {u"BtnOk", 1, 0, "1", "Standard"}, {u"BtnCancel", 1, 0, "3", "<none>"}, {u"BtnReset", 5, 0, "<none>", "<none>"}};
  int posted = 0;
  Cust->OnAfterPost = [&](TPersistent*) { ++posted; };
  // Begins with a customised toolbar of one button, so that a reset to five controls can be told
  // from doing nothing.
  SetCustomSection("ToolBarItemCount=1\nName0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\n");
  Cust->ApplyCustomLayout();
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Button));
    // The count of 3 disagrees with the one control on the toolbar on purpose. If Cancel wrote the
    // section it would become 1, and if it applied it the toolbar would change.
    if (std::u16string(c.Button) == u"BtnCancel") SetCustomSection("ToolBarItemCount=3\n");
    OnModal<TCustomizerForm>([&c](TCustomizerForm& d) {
      auto& b = *dynamic_cast<TButton*>(d.FindComponent(c.Button));
      InputClick(b, Middle(b));
    });
    Cust->ShowDialog();
    EXPECT_EQ(Names().size(), c.Controls);
    EXPECT_EQ(posted, c.Posted);
    EXPECT_EQ(Value("ToolBarItemCount"), c.ItemCount);
    EXPECT_EQ(Value("VTBCaption"), c.Caption) << "written by OK from the caption edit";
  }
}

TEST_F(CustomizerDialogsTest, EnterIsOkAndEscapeCancels) {
  const struct {
    // Escape comes first, while the toolbar still has its designed caption; Enter changes it for
    // good.
    WORD Key;
    const char* Caption;
  } cases[] = {{VK_ESCAPE, "<none>"}, {VK_RETURN, "Mine"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    OnModal<TCustomizerForm>([&c](TCustomizerForm& d) {
      TCustomizerForm* f = &d;
      f->EdtCaption->SetFocus();
      // Emptied first, so that the typed text is the whole caption and the wait can compare it
      // exactly.
      f->EdtCaption->SetText(u"");
      InputText(u"Mine");
      // The key that closes the dialog is sent only once the typed text has arrived in the edit.
      WhileModal([f] { return f->EdtCaption->Text() == u"Mine"; }, [&c] { InputKey(c.Key); });
    });
    Cust->ShowDialog();
    EXPECT_EQ(Value("VTBCaption"), c.Caption);
    EXPECT_EQ(StringToUtf8(Bar->Caption()), c.Key == VK_RETURN ? "Mine" : "Standard");
  }
}

// With toolbar images: each entry's image before its text (the added button's
// from the icon chosen for its command), the icon choice shown.
TEST_F(CustomizerDialogsTest, EntriesShowTheirImagesBeforeTheirText) {
  TImageList images(Form.get());
  images.SetSize(16, 16);
  // Two images side by side: 0 is red and 1 is blue. New is given the blue one and the Print
  // command the red one, so a pixel's colour tells whose image was drawn.
  TBitmap strip(32, 16);
  strip.Canvas()->Brush()->SetColor(clRed);
  strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
  strip.Canvas()->Brush()->SetColor(clBlue);
  strip.Canvas()->FillRect(Rect(16, 0, 32, 16));
  images.Add(&strip, nullptr);
  Bar->SetImages(&images);
  Find<TVadToolBarButton>(u"btnNew")->SetImageIndex(1);
  Cust->Commands()->Items(0)->SetItemIndex(0);
  auto f = OpenForm();
  f->Show();
  EXPECT_TRUE(f->CmBxIcon->Visible());
  EXPECT_EQ(f->LstBxCommand->Height(), 193);
  EXPECT_EQ(f->LstBxToolBarItems->ItemHeight(), 19);
  EXPECT_EQ(f->CmBxIcon->ItemIndex(), 0) << "the first command's image";
  // Print goes in behind New, the selected entry, and becomes entry 1. The separator moves to 2,
  // which is why that row is sampled as the one without an image.
  f->InsertCommand(false);
  Application->ProcessMessages();
  auto picture = toolbar_tests::RenderToPicture(*f, "customizer-images.png");
  // Reads the pixel x from the left and 8 down in an entry's row. The picture is of the whole
  // dialog, so the point goes from the list to the screen and back into the form's coordinates.
  auto at = [&](int entry, int x) {
    const TRect r = f->LstBxToolBarItems->ItemRect(entry);
    const TPoint p = f->ScreenToClient(f->LstBxToolBarItems->ClientToScreen(TPoint(r.Left + x, r.Top + 8)));
    return toolbar_tests::PixelAt(*picture, p.X, p.Y);
  };
  EXPECT_EQ(at(0, 8), clBlue) << "New's own image";
  EXPECT_EQ(at(1, 8), clRed) << "the added Print button's image";
  EXPECT_NE(at(2, 8), clRed) << "the separator has none";
  EXPECT_EQ(f->CmBxIcon->ItemHeight(), 19);
  const TPoint face = f->ScreenToClient(f->CmBxIcon->ClientToScreen(TPoint(10, f->CmBxIcon->Height() / 2)));
  EXPECT_EQ(toolbar_tests::PixelAt(*picture, face.X, face.Y), clRed) << "the chosen icon in the icon choice";
  f.reset();
  // The image list is a local of this test and ends before the toolbar does, so it has to be taken
  // off here.
  Bar->SetImages(nullptr);
}

TEST_F(CustomizerDialogsTest, EditingAnEntryTakesTheButtonPropertiesDialogsValues) {
  const auto images = GiveTheBarThreeImages();
  auto f = OpenForm();
  f->Show();
  f->LstBxToolBarItems->SetItemIndex(0);
  OnModal<TCusBtnForm>([](TCusBtnForm& e) {
    EXPECT_EQ(e.CmBxGlyph->Items()->Count(), 4) << "three images and None";
    e.EdtBtnCaption->SetText(u"Brand new");
    // The images take 0 to 2, so 3 is None. It comes back as ImageIndex -1 with ForceImageIndex
    // set.
    e.CmBxGlyph->SetItemIndex(3);
    toolbar_tests::RenderToPicture(e, "customizer-button-en.png");
    InputClick(*e.BtnOk, Middle(*e.BtnOk));
  });
  f->EditEntry();
  const TVTBItemProp& p = *f->EntryProp(0);
  EXPECT_EQ(p.Caption, u"Brand new");
  EXPECT_EQ(p.ImageIndex, -1) << "None chosen";
  EXPECT_TRUE(p.ForceImageIndex);
  EXPECT_EQ(f->EntryText(0), u"Brand new");
  EXPECT_TRUE(f->Modified());
  // EditEntry is called directly, so it runs for a separator although the Edit button is disabled
  // for one. Accepting the dialog unchanged must not alter the entry's text.
  f->LstBxToolBarItems->SetItemIndex(1);
  OnModal<TCusBtnForm>([](TCusBtnForm& e) { InputClick(*e.BtnOk, Middle(*e.BtnOk)); });
  f->EditEntry();
  EXPECT_EQ(f->EntryText(1), u"Separator") << "a separator's entry keeps its text";
  f.reset();
  Bar->SetImages(nullptr);
}

TEST_F(CustomizerDialogsTest, HiddenSettingsMakeTheDialogShorterByTheGroup) {
  // Measured before the settings change, as the height to compare with.
  auto full = OpenForm();
  const int fullHeight = full->ClientHeight();
  Cust->DialogSettings()->EditCaption = false;
  Cust->DialogSettings()->EditGlyphPosition = false;
  // Built by hand and not with OpenForm, because the parts are hidden between setting the
  // customizer and LoadComponents. With the caption edit, the glyph position and the large icon
  // box all gone, the whole group disappears and the dialog loses exactly its height.
  auto f = std::make_unique<TCustomizerForm>(nullptr);
  f->SetCustomizer(Cust);
  f->ShowCaptionEdit(false);
  f->ShowGlyphPosition(false);
  f->ChkLargeIcon->SetVisible(false);
  f->LoadComponents();
  EXPECT_EQ(f->ClientHeight(), fullHeight - f->GroupBox2->Height());
  EXPECT_EQ(f->BtnReset->Top(), f->BtnOk->Top());
  EXPECT_FALSE(f->GroupBox2->Visible());
}

TEST_F(CustomizerDialogsTest, TheDialogOpensBelowTheToolBarInsideTheWorkArea) {
  const TRect work = Screen->WorkAreaRect();
  TPoint seen;
  TSize size;
  // Receives the position worked out for the dialog. Refusing here makes ShowDialog return without
  // a modal loop, so the size is read now, while the dialog exists.
  Cust->OnCanShow = [&](TPersistent*, int& x, int& y, bool& canShow) {
    seen = TPoint(x, y);
    size = TSize{Cust->Dialog()->Width(), Cust->Dialog()->Height()};
    canShow = false;
  };
  bool shown = false;
  Cust->OnBeforeDisplay = [&](TPersistent*) { shown = true; };
  const struct {
    const char* Name;
    bool AtBottomRight;
    TDockAlign Side;
  } cases[] = {{"room below", false, daTop}, {"at the bottom right", true, daTop}, {"docked right", true, daRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The form stays at the corner for the third case, which changes only the side the toolbar is
    // docked to.
    if (c.AtBottomRight) Form->SetBounds(work.Right - 320, work.Bottom - 80, Form->Width(), Form->Height());
    Bar->SetPosition(c.Side);
    Application->ProcessMessages();
    // Where the dialog goes when there is room: 12 pixels left of the toolbar's right end and one
    // below it.
    const TPoint barEnd = Form->ClientToScreen(TPoint(Bar->Left() + Bar->Width() - 12, Bar->Top() + Bar->Height() + 1));
    Cust->ShowDialog();
    if (!c.AtBottomRight) {
      EXPECT_EQ(seen.X, barEnd.X);
      EXPECT_EQ(seen.Y, barEnd.Y);
      continue;
    }
    // In a work area of 1920 by 1040, a dialog of 500 by 400 would get Y 1040 - 400 - 2 = 638. X
    // would be 1920 - 500 = 1420, or, for a toolbar docked right, 500 left of the toolbar's own
    // edge.
    EXPECT_EQ(seen.Y, work.Bottom - size.cy - 2);
    EXPECT_EQ(seen.X, c.Side == daRight ? Bar->ClientToScreen(TPoint(0, 0)).X - size.cx : work.Right - size.cx);
  }
  EXPECT_FALSE(shown) << "CanShow false shows nothing";
}

TEST_F(CustomizerDialogsTest, TheTextsInEnglishAndCzech) {
  // Filled in before a dialog is made. The same settings also hold the texts of the button
  // properties dialog, so both are checked from one set.
  TDialogSettings& d = *Cust->DialogSettings();
  d.Caption = u"Přizpůsobení";
  d.ToolBarLabel = u"Položky panelu:";
  d.CommandLabel = u"Příkazy";
  d.CaptionLabel = u"Titulek";
  d.GlyphPosLabel = u"Poloha ikony";
  d.OKButtonCaption = u"&OK";
  d.CancelButtonCaption = u"&Storno";
  d.ResetButtonCaption = u"&Obnovit";
  d.GlyphPositionLeftCaption = u"Vlevo";
  d.TopHint = u"Přesunout nahoru";
  d.ButtonEditCaption = u"Upravit tlačítko";
  d.ButtonEditCaptionLabel = u"Titulek";
  d.ButtonEditHintLabel = u"Nápověda";
  d.ButtonEditIconLabel = u"Ikona";
  d.ButtonEditCaptionCheck = u"Zobrazit titulek";
  // The texts are copied out during the modal steps and compared later, when the dialogs they came
  // from are closed.
  String seen, hint, position, buttonTitle, hintLabel;
  OnModal<TCustomizerForm>([&](TCustomizerForm& f) {
    seen = f.Caption();
    hint = f.TopButton->Hint();
    position = f.CmBxGlphPos->Items()->Strings(0);
    toolbar_tests::RenderToPicture(f, "customizer-cs.png");
    InputClick(*f.BtnCancel, Middle(*f.BtnCancel));
  });
  Cust->ShowDialog();
  // A second dialog, shown without a modal loop, so that EditEntry can be called from here. Its
  // first entry, the button New, is selected from the start.
  auto f = OpenForm();
  f->Show();
  OnModal<TCusBtnForm>([&](TCusBtnForm& e) {
    buttonTitle = e.Caption();
    hintLabel = e.LblBtnHint->Caption();
    toolbar_tests::RenderToPicture(e, "customizer-button-cs.png");
    InputClick(*e.BtnCancel, Middle(*e.BtnCancel));
  });
  f->EditEntry();
  EXPECT_EQ(seen, u"Přizpůsobení");
  EXPECT_EQ(hint, u"Přesunout nahoru");
  EXPECT_EQ(position, u"Vlevo");
  EXPECT_EQ(buttonTitle, u"Upravit tlačítko");
  EXPECT_EQ(hintLabel, u"Nápověda");
}

// Moving from "Options" onto "Add or Remove Buttons" hides the "Customize"
// entry but keeps the option window and opens the check list.
TEST_F(CustomizerDialogsTest, MovingOntoAddOrRemoveHidesTheCustomizeEntryOnly) {
  Bar->SetAutoOptionMenu(true);
  Bar->ShowOptionWindow(0, 0, false);
  popup_tests::PumpPopups();
  auto& panel = *static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
  // Resting on Options is enough to open the entry; no click is made.
  InputMouseMove(panel, popup_tests::MiddleOf(panel.OptionsBtn().FBRect));
  popup_tests::PumpPopupsUntil(
      [&] { return panel.CustomizeOptionWindow() && panel.CustomizeOptionWindow()->Visible(); });
  ASSERT_TRUE(panel.CustomizeOptionWindow()->Visible());
  InputMouseMove(panel, popup_tests::MiddleOf(panel.AddAndRemoveBtn().FBRect));
  // Waits for some time instead of pumping once, so that a delayed closing of the option window
  // would also be noticed.
  popup_tests::PumpPopupsAWhile();
  EXPECT_FALSE(panel.CustomizeOptionWindow()->Visible());
  EXPECT_TRUE(Bar->OptionWindow()->Visible());
  EXPECT_TRUE(panel.AddAndRemovePopup() && panel.AddAndRemovePopup()->Visible());
  Bar->HideOptionWindow();
}

// A toolbar with a customizer and no options menu: "Options" shows the
// "Customize" entry, whose click hides the option window and opens the dialog.
TEST_F(CustomizerDialogsTest, TheOptionWindowsCustomizeEntryOpensTheDialog) {
  Bar->SetAutoOptionMenu(true);
  Bar->ShowOptionWindow(0, 0, false);
  popup_tests::PumpPopups();
  auto& panel = *static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
  ASSERT_TRUE(panel.ShowOptionsBtn());
  InputMouseMove(panel, popup_tests::MiddleOf(panel.OptionsBtn().FBRect));
  popup_tests::PumpPopupsUntil(
      [&] { return panel.CustomizeOptionWindow() && panel.CustomizeOptionWindow()->Visible(); });
  // The wait above may end without the window having been made, so the pointer is checked before
  // the entry is used.
  ASSERT_NE(panel.CustomizeOptionWindow(), nullptr);
  TCustomizeOption& entry = *panel.CustomizeOptionPanel();
  EXPECT_EQ(entry.CustomizeText(), u"Customize Standard");
  EXPECT_EQ(entry.Height(), 25);
  toolbar_tests::RenderToPicture(*Bar->OptionWindow(), "customize-option-window.png");
  bool opened = false;
  // Registered before the click on the entry, since the dialog it opens is modal and something
  // must be ready to cancel it.
  OnModal<TCustomizerForm>([&](TCustomizerForm& f) {
    opened = true;
    InputClick(*f.BtnCancel, Middle(*f.BtnCancel));
  });
  InputMouseMove(entry, Middle(entry));
  EXPECT_TRUE(entry.Hot());
  toolbar_tests::RenderToPicture(*panel.CustomizeOptionWindow(), "customize-option-hot.png");
  InputClick(entry, Middle(entry));
  // Allows for the dialog opening only after the click has returned. It is cancelled while this
  // waits, and the option window must be hidden by then.
  popup_tests::PumpPopupsUntil([&] { return opened; });
  EXPECT_TRUE(opened);
  EXPECT_FALSE(Bar->OptionWindow()->Visible());
  // Shown again and freed with its toolbar while showing (clean under ASan).
  Bar->ShowOptionWindow(0, 0, false);
  popup_tests::PumpPopups();
  // The reference panel is used again after the option window was hidden, so this relies on hiding
  // not freeing the panel.
  InputMouseMove(panel, popup_tests::MiddleOf(panel.OptionsBtn().FBRect));
  popup_tests::PumpPopupsUntil([&] { return panel.CustomizeOptionWindow()->Visible(); });
  EXPECT_TRUE(panel.CustomizeOptionWindow()->Visible());
  // Frees the toolbar while both windows still show. Bar, panel and entry must not be used after
  // this; the pump then handles messages that were still waiting when the windows went.
  delete Bar;
  popup_tests::PumpPopups();
}

}  // namespace
