// The customizer's dialogs as a person uses them: the item list edited with
// the buttons, the mouse and drags, a button's properties, the clear question,
// OK writing the customised section, the texts in English and Czech, and the
// "Customize" entry of the option window opening the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "tests/platform/vclsvc/WhileModal.h"
#include "tests/toolbars/customizer/CustomizerScene.h"
#include "tests/toolbars/support/PopupTestSupport.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/customizer/VadCustomizeOption.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/popup/VadPopupPanel.h"

using namespace vad_toolbar;

namespace {

TCustomForm* ModalForm() {
  TCustomForm* Form = Screen->ActiveForm();
  return Form && Form->FormState().Contains(fsModal) ? Form : nullptr;
}

// Runs Step on the modal window of class T once it shows.
template <class T>
void OnModal(std::function<void(T&)> Step) {
  WhileModal([] { return dynamic_cast<T*>(ModalForm()) != nullptr; }, [Step] { Step(*dynamic_cast<T*>(ModalForm())); });
}

TPoint Middle(TControl& C) { return TPoint(C.Width() / 2, C.Height() / 2); }

class CustomizerDialogsTest : public customizer_tests::CustomizerScene {
 protected:
  void SetUp() override {
    CustomizerScene::SetUp();
    Load();
    for (const char16_t* Caption : {u"Print", u"Save File", u"Save&Exit"}) Cust->Commands()->Add()->SetCaption(Caption);
  }
  // The dialog made and filled as ShowDialog does, not shown.
  std::unique_ptr<TCustomizerForm> OpenForm() {
    auto Form = std::make_unique<TCustomizerForm>(nullptr);
    Form->SetCustomizer(Cust);
    Form->LoadComponents();
    return Form;
  }
  std::vector<std::string> Entries(const TCustomizerForm& F) const {
    std::vector<std::string> Result;
    for (int i = 0; i < F.EntryCount(); ++i) Result.push_back(StringToUtf8(F.EntryText(i)));
    return Result;
  }
  std::string Value(const std::string& Line) const {
    const std::vector<std::string> Lines = Section("Cust", true);
    for (const std::string& L : Lines)
      if (L.rfind(Line + "=", 0) == 0) return L.substr(Line.size() + 1);
    return "<none>";
  }
};

TEST_F(CustomizerDialogsTest, TheListHoldsTheToolBarsControlsAndTheCommands) {
  auto F = OpenForm();
  EXPECT_EQ(Entries(*F), (std::vector<std::string>{"New", "Separator", "Open", "Save", "edtFind"}));
  EXPECT_EQ(F->EntryProp(4), nullptr) << "a control of another kind has no record";
  EXPECT_EQ(F->LstBxCommand->Items()->Strings(1), u"Save_File");
  EXPECT_EQ(F->LstBxToolBarItems->ItemIndex(), 0);
  EXPECT_EQ(F->CmBxIcon->Items()->Count(), 1) << "without toolbar images only \"None\"";
  EXPECT_FALSE(F->CmBxIcon->Visible());
  EXPECT_EQ(F->LstBxCommand->Height(), 219);
  EXPECT_EQ(F->EdtCaption->Text(), u"Standard");
  EXPECT_FALSE(F->Modified()) << "filling marks no change";
}

TEST_F(CustomizerDialogsTest, TheMoveButtonsReorderAndWrap) {
  using Order = std::vector<std::string>;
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
      {"up from the first swaps with the last", 0, &TCustomizerForm::MoveUp, {"edtFind", "Separator", "Open", "Save", "New"}, 4},
      {"up without a selection selects the last", -1, &TCustomizerForm::MoveUp, {"New", "Separator", "Open", "Save", "edtFind"}, 4},
      {"down", 0, &TCustomizerForm::MoveDown, {"Separator", "New", "Open", "Save", "edtFind"}, 1},
      {"down from the last swaps with the first", 4, &TCustomizerForm::MoveDown, {"edtFind", "Separator", "Open", "Save", "New"}, 0},
      {"delete keeps the place", 1, &TCustomizerForm::DeleteEntry, {"New", "Open", "Save", "edtFind"}, 1},
      {"delete the last selects the new last", 4, &TCustomizerForm::DeleteEntry, {"New", "Separator", "Open", "Save"}, 3},
      {"delete without a selection", -1, &TCustomizerForm::DeleteEntry, {"New", "Separator", "Open", "Save", "edtFind"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto F = OpenForm();
    F->LstBxToolBarItems->SetItemIndex(c.Selected);
    ((*F).*c.Action)();
    EXPECT_EQ(Entries(*F), c.Expected);
    EXPECT_EQ(F->LstBxToolBarItems->ItemIndex(), c.SelectedAfter);
    EXPECT_EQ(F->EntryCount(), F->LstBxToolBarItems->Count());
  }
}

TEST_F(CustomizerDialogsTest, AddedControlsGetUniqueValidNamesWhenOkWrites) {
  auto F = OpenForm();
  F->LstBxToolBarItems->SetItemIndex(4);
  F->InsertSeparator();
  F->InsertSeparator();
  EXPECT_EQ(F->EntryProp(5)->Caption, u"VadToolBarSeparator1");
  EXPECT_EQ(F->EntryProp(6)->Caption, u"VadToolBarSeparator2");
  F->LstBxCommand->SetItemIndex(0);
  F->InsertCommand(false);
  F->InsertCommand(false);
  const struct {
    int Command;
    const char* Expected;
  } glows[] = {{1, "Save_File"}, {1, "Save_File1"}, {2, "VADCUSTOMGLOWBUTTON1"}};
  for (const auto& g : glows) {
    F->LstBxCommand->SetItemIndex(g.Command);
    F->InsertCommand(true);
  }
  EXPECT_TRUE(F->Modified());
  F->SaveCustomLayout();
  EXPECT_EQ(Value("ToolBarItemCount"), "12");
  EXPECT_EQ(Value("Name5"), "VadToolBarSeparator1");
  EXPECT_EQ(Value("Name6"), "VadToolBarSeparator2");
  EXPECT_EQ(Value("Name7"), "VADTOOLBARBUTTON1");
  EXPECT_EQ(Value("Name7.CommandID"), "0");
  EXPECT_EQ(Value("Name8"), "VADTOOLBARBUTTON2");
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Value("Name" + std::to_string(9 + i)), glows[i].Expected);
  EXPECT_EQ(Value("Name4.ClassName"), "-1");
  EXPECT_EQ(Value("Name0.CommandID"), "<none>") << "written only for controls the customizer made";
  EXPECT_EQ(Value("Name0.Visible"), "<none>") << "Visible is off by default";
  Cust->ApplyCustomLayout();
  EXPECT_EQ(Bar->ToolBarControlCount(), 12);
  EXPECT_EQ(Bar->GetToolBarControls(11)->Name(), u"VADCUSTOMGLOWBUTTON1");
  EXPECT_EQ(Bar->GetToolBarControls(9)->Caption(), u"Save_File");
}

TEST_F(CustomizerDialogsTest, ANameTakenOnTheToolBarIsPassedOver) {
  auto* Taken = new TVadToolBarSeparator(Form.get());
  Taken->SetName(u"VadToolBarSeparator1");
  Taken->SetParent(Bar);
  auto* Other = new TVadToolBarButton(Form.get());
  Other->SetName(u"vadtoolbarbutton1");
  auto F = OpenForm();
  F->InsertSeparator();
  const int Separator = F->LstBxToolBarItems->ItemIndex();
  F->LstBxCommand->SetItemIndex(0);
  F->InsertCommand(false);
  const int Button = F->LstBxToolBarItems->ItemIndex();
  F->SaveCustomLayout();
  EXPECT_EQ(F->EntryProp(Separator)->Caption, u"VadToolBarSeparator2");
  EXPECT_EQ(Value("Name" + std::to_string(Button)), "VADTOOLBARBUTTON2");
}

TEST_F(CustomizerDialogsTest, ClearAsksFirstAndOkThenEmptiesTheToolBar) {
  auto F = OpenForm();
  F->Show();
  const struct {
    const char16_t* Answer;
    int Left;
  } answers[] = {{u"No", 5}, {u"Yes", 0}};
  for (const auto& a : answers) {
    String Question;
    OnModal<TForm>([&](TForm& Box) {
      Question = dynamic_cast<TLabel*>(Box.FindComponent(u"Message"))->Caption();
      InputClick(*dynamic_cast<TButton*>(Box.FindComponent(a.Answer)), TPoint(5, 5));
    });
    F->ClearEntries();
    EXPECT_EQ(Question, u"Are you sure that you want to clear ToolBar?");
    EXPECT_EQ(F->EntryCount(), a.Left);
  }
  F->SaveCustomLayout();
  EXPECT_EQ(Value("ToolBarItemCount"), "0");
  Cust->ApplyCustomLayout();
  EXPECT_EQ(Bar->ToolBarControlCount(), 0);
}

TEST_F(CustomizerDialogsTest, WithoutButtonPropertiesTheEditButtonStaysDisabled) {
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
    TButtonProperties& P = *Cust->ButtonProperties();
    for (auto Set : {&TButtonProperties::SetCaption, &TButtonProperties::SetHint, &TButtonProperties::SetGlyph,
                     &TButtonProperties::SetShowCaption})
      (P.*Set)(c.Any);
    auto F = OpenForm();
    F->LstBxToolBarItems->SetItemIndex(c.Selected);
    F->UpdateButtons();
    EXPECT_EQ(F->BtnEdit->Enabled(), c.Enabled);
  }
}

// The modal dialog driven by the mouse: a command added with its button, an
// entry dragged to the top, OK; the toolbar then shows the new layout.
TEST_F(CustomizerDialogsTest, TheShownDialogIsDrivenByTheMouseAndOkAppliesIt) {
  int Posted = 0;
  Cust->OnAfterPost = [&](TPersistent*) { ++Posted; };
  OnModal<TCustomizerForm>([](TCustomizerForm& Dialog) {
    TCustomizerForm* D = &Dialog;
    TListBox* Items = D->LstBxToolBarItems;
    InputClick(*Items, TPoint(20, Items->ItemRect(2).Top + 5));
    InputClick(*D->LstBxCommand, TPoint(20, 5));
    InputClick(*D->AddButton, Middle(*D->AddButton));
    WhileModal([Items] { return Items->Count() == 6; }, [D, Items] {
      toolbar_tests::RenderToPicture(*D, "customizer-en.png");
      const TPoint From(20, Items->ItemRect(3).Top + 5), To(20, Items->ItemRect(0).Top + 5);
      InputMouseDown(*Items, mbLeft, From);
      InputMouseMove(*Items, TPoint(20, From.Y - 8), {ssLeft});
      InputMouseMove(*Items, To, {ssLeft});
      InputMouseUp(*Items, mbLeft, To);
      WhileModal([Items] { return Items->Items()->Strings(0) == u"Print"; },
                 [D] { InputClick(*D->BtnOk, Middle(*D->BtnOk)); });
    });
  });
  Cust->ShowDialog();
  EXPECT_EQ(Cust->Dialog(), nullptr);
  EXPECT_EQ(Posted, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"VADTOOLBARBUTTON1", "btnNew", "sepFile", "btnOpen", "glwSave", "edtFind"}));
}

TEST_F(CustomizerDialogsTest, ACommandDraggedOntoTheItemListIsInsertedThere) {
  std::string Added;
  OnModal<TCustomizerForm>([&Added](TCustomizerForm& Dialog) {
    TCustomizerForm* D = &Dialog;
    TListBox* Commands = D->LstBxCommand;
    TListBox* Items = D->LstBxToolBarItems;
    const TPoint From(20, Commands->ItemRect(1).Top + 5);
    InputMouseDown(*Commands, mbLeft, From);
    InputMouseMove(*Commands, TPoint(30, From.Y + 8), {ssLeft});
    InputMouseMove(*Items, TPoint(20, Items->ItemRect(1).Top + 5), {ssLeft});
    InputMouseUp(*Items, mbLeft, TPoint(20, Items->ItemRect(1).Top + 5));
    WhileModal([Items] { return Items->Count() == 6; }, [D, &Added] {
      Added = StringToUtf8(D->EntryText(1));
      InputClick(*D->BtnCancel, Middle(*D->BtnCancel));
    });
  });
  Cust->ShowDialog();
  EXPECT_EQ(Added, "Save_File") << "after the selected first entry";
  EXPECT_EQ(Names().size(), 5u) << "Cancel applies nothing";
}

// Closing the dialog without a change: OK still writes the section (the
// same layout) but applies nothing, Cancel does nothing, Reset restores.
TEST_F(CustomizerDialogsTest, ClosingWithoutAChangeAppliesNothingAndResetRestoresTheDesign) {
  const struct {
    const char16_t* Button;
    size_t Controls;
    int Posted;
    const char* ItemCount;
    const char* Caption;
  } cases[] = {{u"BtnOk", 1, 0, "1", "Standard"}, {u"BtnCancel", 1, 0, "3", "<none>"}, {u"BtnReset", 5, 0, "<none>", "<none>"}};
  int Posted = 0;
  Cust->OnAfterPost = [&](TPersistent*) { ++Posted; };
  SetCustomSection("ToolBarItemCount=1\nName0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\n");
  Cust->ApplyCustomLayout();
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Button));
    if (std::u16string(c.Button) == u"BtnCancel") SetCustomSection("ToolBarItemCount=3\n");
    OnModal<TCustomizerForm>([&c](TCustomizerForm& D) {
      auto& B = *dynamic_cast<TButton*>(D.FindComponent(c.Button));
      InputClick(B, Middle(B));
    });
    Cust->ShowDialog();
    EXPECT_EQ(Names().size(), c.Controls);
    EXPECT_EQ(Posted, c.Posted);
    EXPECT_EQ(Value("ToolBarItemCount"), c.ItemCount);
    EXPECT_EQ(Value("VTBCaption"), c.Caption) << "written by OK from the caption edit";
  }
}

TEST_F(CustomizerDialogsTest, EnterIsOkAndEscapeCancels) {
  const struct {
    WORD Key;
    const char* Caption;
  } cases[] = {{VK_ESCAPE, "<none>"}, {VK_RETURN, "Mine"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    OnModal<TCustomizerForm>([&c](TCustomizerForm& D) {
      TCustomizerForm* F = &D;
      F->EdtCaption->SetFocus();
      F->EdtCaption->SetText(u"");
      InputText(u"Mine");
      WhileModal([F] { return F->EdtCaption->Text() == u"Mine"; }, [&c] { InputKey(c.Key); });
    });
    Cust->ShowDialog();
    EXPECT_EQ(Value("VTBCaption"), c.Caption);
    EXPECT_EQ(StringToUtf8(Bar->Caption()), c.Key == VK_RETURN ? "Mine" : "Standard");
  }
}

// With toolbar images: each entry's image before its text (the added button's
// from the icon chosen for its command), the icon choice shown.
TEST_F(CustomizerDialogsTest, EntriesShowTheirImagesBeforeTheirText) {
  TImageList Images(Form.get());
  Images.SetSize(16, 16);
  TBitmap Strip(32, 16);
  Strip.Canvas()->Brush()->SetColor(clRed);
  Strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
  Strip.Canvas()->Brush()->SetColor(clBlue);
  Strip.Canvas()->FillRect(Rect(16, 0, 32, 16));
  Images.Add(&Strip, nullptr);
  Bar->SetImages(&Images);
  Find<TVadToolBarButton>(u"btnNew")->SetImageIndex(1);
  Cust->Commands()->Items(0)->SetItemIndex(0);
  auto F = OpenForm();
  F->Show();
  EXPECT_TRUE(F->CmBxIcon->Visible());
  EXPECT_EQ(F->LstBxCommand->Height(), 193);
  EXPECT_EQ(F->LstBxToolBarItems->ItemHeight(), 19);
  EXPECT_EQ(F->CmBxIcon->ItemIndex(), 0) << "the first command's image";
  F->InsertCommand(false);
  Application->ProcessMessages();
  auto Picture = toolbar_tests::RenderToPicture(*F, "customizer-images.png");
  auto At = [&](int Entry, int X) {
    const TRect R = F->LstBxToolBarItems->ItemRect(Entry);
    const TPoint P = F->ScreenToClient(F->LstBxToolBarItems->ClientToScreen(TPoint(R.Left + X, R.Top + 8)));
    return toolbar_tests::PixelAt(*Picture, P.X, P.Y);
  };
  EXPECT_EQ(At(0, 8), clBlue) << "New's own image";
  EXPECT_EQ(At(1, 8), clRed) << "the added Print button's image";
  EXPECT_NE(At(2, 8), clRed) << "the separator has none";
  F.reset();
  Bar->SetImages(nullptr);
}

TEST_F(CustomizerDialogsTest, EditingAnEntryTakesTheButtonPropertiesDialogsValues) {
  TImageList Images(Form.get());
  Images.SetSize(16, 16);
  TBitmap Strip(48, 16);
  Images.Add(&Strip, nullptr);
  Bar->SetImages(&Images);
  auto F = OpenForm();
  F->Show();
  F->LstBxToolBarItems->SetItemIndex(0);
  OnModal<TCusBtnForm>([](TCusBtnForm& E) {
    EXPECT_EQ(E.CmBxGlyph->Items()->Count(), 4) << "three images and None";
    E.EdtBtnCaption->SetText(u"Brand new");
    E.CmBxGlyph->SetItemIndex(3);
    toolbar_tests::RenderToPicture(E, "customizer-button-en.png");
    InputClick(*E.BtnOk, Middle(*E.BtnOk));
  });
  F->EditEntry();
  const TVTBItemProp& P = *F->EntryProp(0);
  EXPECT_EQ(P.Caption, u"Brand new");
  EXPECT_EQ(P.ImageIndex, -1) << "None chosen";
  EXPECT_TRUE(P.ForceImageIndex);
  EXPECT_EQ(F->EntryText(0), u"Brand new");
  EXPECT_TRUE(F->Modified());
  F->LstBxToolBarItems->SetItemIndex(1);
  OnModal<TCusBtnForm>([](TCusBtnForm& E) { InputClick(*E.BtnOk, Middle(*E.BtnOk)); });
  F->EditEntry();
  EXPECT_EQ(F->EntryText(1), u"Separator") << "a separator's entry keeps its text";
  F.reset();
  Bar->SetImages(nullptr);
}

TEST_F(CustomizerDialogsTest, HiddenSettingsMakeTheDialogShorterByTheGroup) {
  auto Full = OpenForm();
  const int FullHeight = Full->ClientHeight();
  Cust->DialogSettings()->EditCaption = false;
  Cust->DialogSettings()->EditGlyphPosition = false;
  auto F = std::make_unique<TCustomizerForm>(nullptr);
  F->SetCustomizer(Cust);
  F->ShowCaptionEdit(false);
  F->ShowGlyphPosition(false);
  F->ChkLargeIcon->SetVisible(false);
  F->LoadComponents();
  EXPECT_EQ(F->ClientHeight(), FullHeight - F->GroupBox2->Height());
  EXPECT_EQ(F->BtnReset->Top(), F->BtnOk->Top());
  EXPECT_FALSE(F->GroupBox2->Visible());
}

TEST_F(CustomizerDialogsTest, TheDialogOpensBelowTheToolBarInsideTheWorkArea) {
  const TRect Work = Screen->WorkAreaRect();
  TPoint Seen;
  TSize Size;
  Cust->OnCanShow = [&](TPersistent*, int& X, int& Y, bool& CanShow) {
    Seen = TPoint(X, Y);
    Size = TSize{Cust->Dialog()->Width(), Cust->Dialog()->Height()};
    CanShow = false;
  };
  bool Shown = false;
  Cust->OnBeforeDisplay = [&](TPersistent*) { Shown = true; };
  const struct {
    const char* Name;
    bool AtBottomRight;
    TDockAlign Side;
  } cases[] = {{"room below", false, daTop}, {"at the bottom right", true, daTop}, {"docked right", true, daRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.AtBottomRight) Form->SetBounds(Work.Right - 320, Work.Bottom - 80, Form->Width(), Form->Height());
    Bar->SetPosition(c.Side);
    Application->ProcessMessages();
    const TPoint BarEnd = Form->ClientToScreen(TPoint(Bar->Left() + Bar->Width() - 12, Bar->Top() + Bar->Height() + 1));
    Cust->ShowDialog();
    if (!c.AtBottomRight) {
      EXPECT_EQ(Seen.X, BarEnd.X);
      EXPECT_EQ(Seen.Y, BarEnd.Y);
      continue;
    }
    EXPECT_EQ(Seen.Y, Work.Bottom - Size.cy - 2);
    EXPECT_EQ(Seen.X, c.Side == daRight ? Bar->ClientToScreen(TPoint(0, 0)).X - Size.cx : Work.Right - Size.cx);
  }
  EXPECT_FALSE(Shown) << "CanShow false shows nothing";
}

TEST_F(CustomizerDialogsTest, TheTextsInEnglishAndCzech) {
  TDialogSettings& D = *Cust->DialogSettings();
  D.Caption = u"Přizpůsobení";
  D.ToolBarLabel = u"Položky panelu:";
  D.CommandLabel = u"Příkazy";
  D.CaptionLabel = u"Titulek";
  D.GlyphPosLabel = u"Poloha ikony";
  D.OKButtonCaption = u"&OK";
  D.CancelButtonCaption = u"&Storno";
  D.ResetButtonCaption = u"&Obnovit";
  D.GlyphPositionLeftCaption = u"Vlevo";
  D.TopHint = u"Přesunout nahoru";
  D.ButtonEditCaption = u"Upravit tlačítko";
  D.ButtonEditCaptionLabel = u"Titulek";
  D.ButtonEditHintLabel = u"Nápověda";
  D.ButtonEditIconLabel = u"Ikona";
  D.ButtonEditCaptionCheck = u"Zobrazit titulek";
  String Seen, Hint, Position, ButtonTitle, HintLabel;
  OnModal<TCustomizerForm>([&](TCustomizerForm& F) {
    Seen = F.Caption();
    Hint = F.TopButton->Hint();
    Position = F.CmBxGlphPos->Items()->Strings(0);
    toolbar_tests::RenderToPicture(F, "customizer-cs.png");
    InputClick(*F.BtnCancel, Middle(*F.BtnCancel));
  });
  Cust->ShowDialog();
  auto F = OpenForm();
  F->Show();
  OnModal<TCusBtnForm>([&](TCusBtnForm& E) {
    ButtonTitle = E.Caption();
    HintLabel = E.LblBtnHint->Caption();
    toolbar_tests::RenderToPicture(E, "customizer-button-cs.png");
    InputClick(*E.BtnCancel, Middle(*E.BtnCancel));
  });
  F->EditEntry();
  EXPECT_EQ(Seen, u"Přizpůsobení");
  EXPECT_EQ(Hint, u"Přesunout nahoru");
  EXPECT_EQ(Position, u"Vlevo");
  EXPECT_EQ(ButtonTitle, u"Upravit tlačítko");
  EXPECT_EQ(HintLabel, u"Nápověda");
}

// Moving from "Options" onto "Add or Remove Buttons" hides the "Customize"
// entry but keeps the option window and opens the check list.
TEST_F(CustomizerDialogsTest, MovingOntoAddOrRemoveHidesTheCustomizeEntryOnly) {
  Bar->SetAutoOptionMenu(true);
  Bar->ShowOptionWindow(0, 0, false);
  popup_tests::PumpPopups();
  auto& Panel = *static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
  InputMouseMove(Panel, popup_tests::MiddleOf(Panel.OptionsBtn().FBRect));
  popup_tests::PumpPopupsUntil([&] { return Panel.CustomizeOptionWindow() && Panel.CustomizeOptionWindow()->Visible(); });
  ASSERT_TRUE(Panel.CustomizeOptionWindow()->Visible());
  InputMouseMove(Panel, popup_tests::MiddleOf(Panel.AddAndRemoveBtn().FBRect));
  popup_tests::PumpPopupsAWhile();
  EXPECT_FALSE(Panel.CustomizeOptionWindow()->Visible());
  EXPECT_TRUE(Bar->OptionWindow()->Visible());
  EXPECT_TRUE(Panel.AddAndRemovePopup() && Panel.AddAndRemovePopup()->Visible());
  Bar->HideOptionWindow();
}

// A toolbar with a customizer and no options menu: "Options" shows the
// "Customize" entry, whose click hides the option window and opens the dialog.
TEST_F(CustomizerDialogsTest, TheOptionWindowsCustomizeEntryOpensTheDialog) {
  Bar->SetAutoOptionMenu(true);
  Bar->ShowOptionWindow(0, 0, false);
  popup_tests::PumpPopups();
  auto& Panel = *static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
  ASSERT_TRUE(Panel.ShowOptionsBtn());
  InputMouseMove(Panel, popup_tests::MiddleOf(Panel.OptionsBtn().FBRect));
  popup_tests::PumpPopupsUntil([&] { return Panel.CustomizeOptionWindow() && Panel.CustomizeOptionWindow()->Visible(); });
  ASSERT_NE(Panel.CustomizeOptionWindow(), nullptr);
  TCustomizeOption& Entry = *Panel.CustomizeOptionPanel();
  EXPECT_EQ(Entry.CustomizeText(), u"Customize Standard");
  EXPECT_EQ(Entry.Height(), 25);
  toolbar_tests::RenderToPicture(*Bar->OptionWindow(), "customize-option-window.png");
  bool Opened = false;
  OnModal<TCustomizerForm>([&](TCustomizerForm& F) {
    Opened = true;
    InputClick(*F.BtnCancel, Middle(*F.BtnCancel));
  });
  InputMouseMove(Entry, Middle(Entry));
  EXPECT_TRUE(Entry.Hot());
  toolbar_tests::RenderToPicture(*Panel.CustomizeOptionWindow(), "customize-option-hot.png");
  InputClick(Entry, Middle(Entry));
  popup_tests::PumpPopupsUntil([&] { return Opened; });
  EXPECT_TRUE(Opened);
  EXPECT_FALSE(Bar->OptionWindow()->Visible());
  // Shown again and freed with its toolbar while showing (clean under ASan).
  Bar->ShowOptionWindow(0, 0, false);
  popup_tests::PumpPopups();
  InputMouseMove(Panel, popup_tests::MiddleOf(Panel.OptionsBtn().FBRect));
  popup_tests::PumpPopupsUntil([&] { return Panel.CustomizeOptionWindow()->Visible(); });
  EXPECT_TRUE(Panel.CustomizeOptionWindow()->Visible());
  delete Bar;
  popup_tests::PumpPopups();
}

}  // namespace
