// Action lists read from text forms: their actions run by short cut through
// the form, update themselves when the queue runs dry, and give linked menu
// items their state.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace {

// Reads forms from text and drives their actions by keys, menu clicks, direct calls and the idle
// step, checking what runs and what linked items and buttons show. ReadForm turns text into a live
// form that the caller owns; the fixture builds on it, keeps plain pointers into the form and
// counts executions of one action in Runs. Tests that free an action or the whole form from a
// handler call Build again for each case, as those pointers die with the form. The menu item tests
// set up their own actions, and the last one writes a form back to text and compares.
std::unique_ptr<TForm> ReadForm(const String& text) {
  RegisterMenuClasses();
  RegisterClass<TForm>();
  TMemoryStream stream(ObjectTextToBinary(text));
  return std::unique_ptr<TForm>(static_cast<TForm*>(TReader(stream).ReadRootComponent(nullptr)));
}

// ShortCut 16467 is 16384 for Ctrl plus 83, the code of 'S', which a test below compares with
// ShortCut('S', {ssCtrl}). The two actions sharing GroupIndex 1 exclude each other when checked.
const String kActionsForm =
    u"object Holder: TForm\r\n"
    u"  Left = 40\r\n"
    u"  Top = 40\r\n"
    u"  Width = 240\r\n"
    u"  Height = 120\r\n"
    u"  object Actions: TActionList\r\n"
    u"    object SaveAction: TAction\r\n"
    u"      Caption = '&Save'\r\n"
    u"      ShortCut = 16467\r\n"
    u"      SecondaryShortCuts.Strings = (\r\n"
    u"        'F2'\r\n"
    u"        'Shift+Ins')\r\n"
    u"      HelpContext = 12\r\n"
    u"    end\r\n"
    u"    object BoldAction: TAction\r\n"
    u"      AutoCheck = True\r\n"
    u"      GroupIndex = 1\r\n"
    u"    end\r\n"
    u"    object ItalicAction: TAction\r\n"
    u"      AutoCheck = True\r\n"
    u"      GroupIndex = 1\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"end\r\n";

class Actions : public testing::Test {
 protected:
  Actions() { Build(); }
  // Can be called again within a test: assigning Form destroys the form before it, so each pointer
  // is looked up anew and the handlers are set again on the new action.
  void Build() {
    Form = ReadForm(kActionsForm);
    List = dynamic_cast<TActionList*>(Form->FindComponent(u"Actions"));
    Save = dynamic_cast<TAction*>(Form->FindComponent(u"SaveAction"));
    Bold = dynamic_cast<TAction*>(Form->FindComponent(u"BoldAction"));
    Italic = dynamic_cast<TAction*>(Form->FindComponent(u"ItalicAction"));
    Save->OnExecute = [this](TPersistent*) { ++Runs; };
    // Enabled follows SaveAllowed at each update, so a test switches the action through the flag;
    // calling SetEnabled directly would be undone by the next update.
    Save->OnUpdate = [this](TPersistent* sender) { static_cast<TAction*>(sender)->SetEnabled(SaveAllowed); };
    Form->Show();
    // Synthetic keys go to the focused window, so without this the form would not get them.
    SetFocus(Form->Handle());
  }
  std::unique_ptr<TForm> Form;
  TActionList* List;
  TAction* Save;
  TAction* Bold;
  TAction* Italic;
  int Runs = 0;
  bool SaveAllowed = true;
};

TEST_F(Actions, ComeFromTheTextFormIntoTheirList) {
  ASSERT_TRUE(List && Save && Bold && Italic);
  ASSERT_EQ(List->ActionCount(), 3);
  EXPECT_EQ(List->Actions(0), Save);
  EXPECT_EQ(Save->ActionList(), List);
  EXPECT_EQ(Save->Index(), 0);
  EXPECT_EQ(Save->ShortCut(), ShortCut('S', {ssCtrl}));
  ASSERT_EQ(Save->SecondaryShortCuts()->Count(), 2);
  EXPECT_EQ(Save->SecondaryShortCuts()->ShortCuts(1), ShortCut(VK_INSERT, {ssShift}));
  EXPECT_EQ(Save->HelpContext(), 12);
  // A freed action takes itself out of its list, so the count drops from 3 to 2.
  delete Italic;
  EXPECT_EQ(List->ActionCount(), 2);
}

TEST_F(Actions, TheFormRunsThemByTheirShortCuts) {
  struct TCase {
    WORD key;
    TShiftState shift;
    bool allowed;
    int runs;
  };
  // Covers the main short cut, both secondary ones, the right key without its shift state, the
  // right key while the action is not allowed, and a key no action has.
  const TCase cases[] = {
      {'S', {ssCtrl}, true, 1}, {VK_F2, {}, true, 1},      {VK_INSERT, {ssShift}, true, 1},
      {'S', {}, true, 0},       {'S', {ssCtrl}, false, 0}, {VK_F3, {}, true, 0},
  };
  for (const TCase& c : cases) {
    Runs = 0;
    // OnUpdate has to run before the key's action is executed for this to count: with false,
    // Ctrl+S finds the action disabled and Runs stays 0.
    SaveAllowed = c.allowed;
    InputKey(c.key, c.shift);
    EXPECT_EQ(Runs, c.runs) << "key " << c.key;
  }
  // A suspended list runs nothing, even for the key and flag that gave one run in the first case.
  List->SetState(asSuspended);
  SaveAllowed = true;
  InputKey('S', {ssCtrl});
  EXPECT_EQ(Runs, 0);
}

TEST_F(Actions, TheListSeesEveryActionFirst) {
  std::vector<TBasicAction*> seen;
  List->OnExecute = [&seen](TBasicAction* action, bool& handled) {
    seen.push_back(action);
    // Setting handled ends the matter at the list, so the action's own OnExecute is not reached
    // and Runs stays 0.
    handled = true;
  };
  InputKey('S', {ssCtrl});
  EXPECT_EQ(seen, std::vector<TBasicAction*>{Save});
  EXPECT_EQ(Runs, 0);
}

// A handler of the action run by its short cut may free the action or the form holding it:
// nothing of them is touched after, and a freed action's own OnExecute does not run.
TEST_F(Actions, AHandlerMayFreeTheActionItRunsOrItsForm) {
  enum TFiredBy { fbListExecute, fbListUpdate, fbActionUpdate };
  struct TCase {
    const char* Name;
    TFiredBy FiredBy;
    bool FreesForm;
  };
  const TCase cases[] = {
      {"the list's OnExecute frees the action", fbListExecute, false},
      {"the list's OnUpdate frees the action", fbListUpdate, false},
      {"the action's OnUpdate frees it", fbActionUpdate, false},
      {"the list's OnExecute frees the form", fbListExecute, true},
  };
  for (const TCase& c : cases) {
    // The case before has freed the action or the form, so each case starts from a new form.
    Build();
    Runs = 0;
    TGuard<TAction> action(Save);
    auto freeOnce = [this, &c, &action](TPersistent* about) {
      // The list's handlers are told which action they are about; a call about another action must
      // free nothing.
      if (about != action.Get()) return;
      // release() leaves Form null before the delete, so neither the next Build nor the fixture's
      // end frees the form a second time.
      if (c.FreesForm) delete Form.release();
      else delete action.Get();
    };
    // Leaves handled as it came, so it is the freeing, not a claim to have handled the action,
    // that must keep OnExecute from running.
    auto listHandler = [freeOnce](TBasicAction* about, bool&) { freeOnce(about); };
    if (c.FiredBy == fbListExecute) List->OnExecute = listHandler;
    if (c.FiredBy == fbListUpdate) List->OnUpdate = listHandler;
    if (c.FiredBy == fbActionUpdate) Save->OnUpdate = freeOnce;
    InputKey('S', {ssCtrl});
    Application->ProcessMessages();
    EXPECT_FALSE(action) << c.Name;
    EXPECT_EQ(Runs, 0) << c.Name;
    EXPECT_EQ(Form == nullptr, c.FreesForm) << c.Name;
  }
}

// A program updating its list's actions: an action's OnUpdate may free an action the walk comes
// to later, or the form holding the list; the walk goes on with the actions left, or stops.
TEST_F(Actions, AnUpdateMayFreeAnActionTheListComesToLaterOrTheForm) {
  struct TCase {
    const char* Name;
    bool FreesForm;
    int ItalicUpdates;
  };
  // The walk goes Save, Bold, Italic. With Bold freed during Save's update, Italic must still get
  // its one update, neither skipped nor repeated; with the form freed, the walk ends and Italic
  // gets none.
  const TCase cases[] = {
      {"the first action's OnUpdate frees the second", false, 1},
      {"the first action's OnUpdate frees the form", true, 0},
  };
  for (const TCase& c : cases) {
    Build();
    TGuard<TAction> bold(Bold);
    int italicUpdates = 0;
    Save->OnUpdate = [this, &c, &bold](TPersistent*) {
      if (c.FreesForm) delete Form.release();
      else delete bold.Get();
    };
    Italic->OnUpdate = [&italicUpdates](TPersistent*) { ++italicUpdates; };
    List->UpdateActions();
    EXPECT_FALSE(bold) << c.Name;
    EXPECT_EQ(italicUpdates, c.ItalicUpdates) << c.Name;
  }
}

TEST_F(Actions, AutoCheckedActionsOfAGroupExcludeEachOther) {
  Bold->Execute();
  EXPECT_TRUE(Bold->Checked());
  Italic->Execute();
  EXPECT_TRUE(Italic->Checked());
  // Bold is unchecked by Italic's execution alone, through the group index they share.
  EXPECT_FALSE(Bold->Checked());
  // Running the checked action of a group keeps it checked.
  Italic->Execute();
  EXPECT_TRUE(Italic->Checked());
}

TEST_F(Actions, ShownControlsAndStripItemsUpdateTheirActionsWhenIdle) {
  auto* menu = new TMainMenu(Form.get());
  auto* item = new TMenuItem(nullptr);
  menu->Items()->Add(item);
  item->SetAction(Save);
  Form->SetMenu(menu);
  SaveAllowed = false;
  // The program's loop runs its idle step once the queue is empty, then waits.
  Application->OnIdle = [](TPersistent*, bool&) { PostMessage(nullptr, WM_NULL, 0, 0); };
  Application->HandleMessage();
  // Application outlives this test, so the handler must not stay on it.
  Application->OnIdle = nullptr;
  EXPECT_FALSE(Save->Enabled());
  // The item has no update of its own here: the action's OnUpdate disables the action, and the
  // link passes that on.
  EXPECT_FALSE(item->Enabled());
  Form->SetMenu(nullptr);
}

TEST(MenuItemActions, AnItemShowsItsActionAndAClickRunsIt) {
  TActionList list(nullptr);
  TAction action(nullptr);
  action.SetActionList(&list);
  action.SetCaption(u"&Print");
  action.SetShortCut(ShortCut('P', {ssCtrl}));
  action.SetHint(u"Prints");
  action.SetImageIndex(3);
  action.SetHelpContext(7);
  int runs = 0;
  action.OnExecute = [&runs](TPersistent*) { ++runs; };
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(nullptr);
  menu.Items()->Add(item);
  item->SetAction(&action);
  EXPECT_EQ(item->Caption(), u"&Print");
  EXPECT_EQ(item->ShortCut(), ShortCut('P', {ssCtrl}));
  EXPECT_EQ(item->Hint(), u"Prints");
  EXPECT_EQ(item->ImageIndex(), 3);
  EXPECT_EQ(item->HelpContext(), 7);
  // Changes made after linking must reach the item too, not just the values it took when SetAction
  // was called.
  action.SetEnabled(false);
  action.SetCaption(u"P&rint");
  EXPECT_FALSE(item->Enabled());
  EXPECT_EQ(item->Caption(), u"P&rint");
  action.SetEnabled(true);
  item->Click();
  EXPECT_EQ(runs, 1);
  // IsShortCut does more than answer: it clicks the item whose short cut matches, so runs goes
  // from 1 to 2.
  EXPECT_TRUE(menu.IsShortCut('P', {ssCtrl}));
  EXPECT_EQ(runs, 2);
  // The item's own handler wins over the action's.
  int own = 0;
  item->OnClick = [&own](TPersistent*) { ++own; };
  item->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(runs, 2);
  // An auto-checking action checks the item through the link.
  action.SetAutoCheck(true);
  // With the item's own handler gone, the click goes to the action again, which checks itself and,
  // through the link, the item.
  item->OnClick = nullptr;
  item->Click();
  EXPECT_TRUE(action.Checked());
  EXPECT_TRUE(item->Checked());
  action.SetActionList(nullptr);
}

TEST(MenuItemActions, AFreedActionLeavesItsItems) {
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(nullptr);
  menu.Items()->Add(item);
  // Held by pointer so that the test can free the action while the item is still linked to it.
  auto action = std::make_unique<TAction>(nullptr);
  item->SetAction(action.get());
  action.reset();
  EXPECT_EQ(item->Action(), nullptr);
  // With neither action nor handler left, the click must simply do nothing.
  item->Click();
}

// A form whose menu items and button show an action; one item has a caption of its own.
const String kLinkedForm =
    u"object Holder: TForm\r\n"
    u"  object Actions: TActionList\r\n"
    u"    object PrintAction: TAction\r\n"
    u"      Caption = '&Print'\r\n"
    u"      Enabled = False\r\n"
    u"      Hint = 'Prints'\r\n"
    u"      ImageIndex = 3\r\n"
    u"      ShortCut = 16464\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"  object Menu: TPopupMenu\r\n"
    u"    object PrintItem: TMenuItem\r\n"
    u"      Action = PrintAction\r\n"
    u"    end\r\n"
    u"    object OwnItem: TMenuItem\r\n"
    u"      Action = PrintAction\r\n"
    u"      Caption = 'Print &now'\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"  object PrintButton: TButton\r\n"
    u"    Action = PrintAction\r\n"
    u"  end\r\n"
    u"end\r\n";

// The reverse of ReadForm: the component is written in binary form, then converted to text.
String WrittenText(TComponent& root) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(root);
  return ObjectBinaryToText(stream.Bytes());
}

// The lines the text gives the named component, up to its first child or its end.
String LinesOf(const String& text, const String& name) {
  // The colon ends the name, so a component whose name merely starts the same is not found. A
  // missing component gives an empty string, which the caller asserts against.
  const size_t from = text.find(u"object " + name + u":");
  return from == String::npos ? String() : text.substr(from, text.find(u" end\r\n", from) - from);
}

// What an item or a control shows of its action is the action's to write; what it has of its
// own it writes, and the window read back shows the same and writes the same text.
TEST(MenuItemActions, WhatAClientShowsOfItsActionIsNotWrittenWithIt) {
  // ReadForm registers the form and menu classes, but the button in this text needs its class
  // registered as well.
  RegisterClass<TButton>();
  // Written holds whole lines that must appear among the client's lines; Left holds property names
  // that must not be assigned there.
  const struct {
    const char16_t* Client;
    std::vector<const char16_t*> Written;
    std::vector<const char16_t*> Left;
  } cases[] = {
      {u"PrintItem", {}, {u"Caption", u"Enabled", u"Hint", u"ImageIndex", u"ShortCut"}},
      {u"OwnItem", {u"Caption = 'Print &now'"}, {u"Enabled", u"Hint", u"ImageIndex", u"ShortCut"}},
      {u"PrintButton", {}, {u"Caption", u"Enabled", u"Hint"}},
  };
  const std::unique_ptr<TForm> first = ReadForm(kLinkedForm);
  const String written = WrittenText(*first);
  // Reading the written text back shows that nothing was lost by leaving the action's values out
  // of its clients.
  const std::unique_ptr<TForm> again = ReadForm(written);
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Client));
    const String lines = LinesOf(written, c.Client);
    ASSERT_FALSE(lines.empty()) << StringToUtf8(written);
    for (const char16_t* line : c.Written) EXPECT_NE(lines.find(line), String::npos) << StringToUtf8(lines);
    // The " =" after the name matches an assignment, not the same word inside some value.
    for (const char16_t* name : c.Left)
      EXPECT_EQ(lines.find(String(name) + u" ="), String::npos) << StringToUtf8(lines);
  }
  auto* item = static_cast<TMenuItem*>(again->FindComponent(u"PrintItem"));
  EXPECT_EQ(item->Caption(), u"&Print");
  EXPECT_FALSE(item->Enabled());
  // The item's text has no short cut, so this comes from the action's 16464, which is 16384 for
  // Ctrl plus 80 for 'P'.
  EXPECT_EQ(item->ShortCut(), ShortCut('P', {ssCtrl}));
  // The item's own caption must survive the reading, though the action it is linked to has
  // another.
  EXPECT_EQ(static_cast<TMenuItem*>(again->FindComponent(u"OwnItem"))->Caption(), u"Print &now");
  auto* button = static_cast<TButton*>(again->FindComponent(u"PrintButton"));
  EXPECT_EQ(button->Caption(), u"&Print");
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(button->Hint(), u"Prints");
  // Writing the form read back must give the same text, so repeated saving does not make it drift.
  EXPECT_EQ(StringToUtf8(WrittenText(*again)), StringToUtf8(written));
}

}  // namespace
