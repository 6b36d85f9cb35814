// Pieces of the class library that the program's own controls build on:
// sorted lists' order, button notifications, action links, actions run on a
// control, flipped children, tree views' overridable checks and the image
// list messages of list, tree and extended combo boxes.

#include <memory>
#include <vector>

#include "platform/vcl/comctrls/ComCtrlsComboEx.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/comctrls/ComCtrlsTreeView.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace {

// Drives controls from outside, mostly by setting properties or sending window messages, and then
// reads their state back. The fixture gives a test a fresh form, and Place makes controls which
// that form both owns and parents, so the tests delete none of them. Small subclasses open up or
// override members where the public ones do not reach. Lines copies a string list into a vector,
// so that one comparison covers both the order and the number of lines.
std::vector<String> Lines(const TStrings& strings) {
  std::vector<String> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings.Get(i));
  return lines;
}

class Pieces : public testing::Test {
 protected:
  template <class T>
  T* Place(int left, int top, int width, int height) {
    auto* control = new T(Form.get());
    control->SetParent(Form.get());
    control->SetBounds(left, top, width, height);
    return control;
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(Pieces, SortedListsPutPunctuationBeforeDigitsBeforeLettersWithoutRegardToCase) {
  // Lines are compared character by character, so 10 comes before 2. The two FILE lines first
  // differ at the seventh character, | against d, and punctuation goes first; by plain character
  // codes d (100) would come before | (124).
  const std::vector<String> added{u"b", u"FILE|\\docs|x", u"10", u"FILE|\\|readme.txt|", u"_x", u"A", u"2"};
  const std::vector<String> sorted{u"_x", u"10", u"2", u"A", u"b", u"FILE|\\|readme.txt|", u"FILE|\\docs|x"};
  auto* list = Place<TListBox>(0, 0, 100, 100);
  auto* combo = Place<TComboBox>(0, 120, 100, 23);
  for (TStrings* items : {list->Items(), combo->Items()}) {
    for (const String& line : added) items->Add(line);
  }
  // Sorting is switched on after the lines are in, so both lists have to reorder what they already
  // hold.
  list->SetSorted(true);
  combo->SetSorted(true);
  EXPECT_EQ(Lines(*list->Items()), sorted);
  EXPECT_EQ(Lines(*combo->Items()), sorted);
  EXPECT_EQ(list->Items()->IndexOf(u"a"), 3);
}

TEST_F(Pieces, ButtonClickedNotificationsClickButtonsAndBoxes) {
  auto* button = Place<TButton>(0, 0, 75, 25);
  auto* box = Place<TCheckBox>(0, 30, 100, 17);
  auto* radio = Place<TRadioButton>(0, 50, 100, 17);
  int clicks = 0;
  button->OnClick = [&clicks](TPersistent*) { ++clicks; };
  Form->Show();
  // The message goes to the form, as a child's own notification would, with the notification code
  // in the high word of WParam; the handle in LParam tells which control it concerns.
  for (TWinControl* control : std::vector<TWinControl*>{button, box, radio})
    SendMessage(Form->Handle(), WM_COMMAND, static_cast<WPARAM>(BN_CLICKED) << 16,
                reinterpret_cast<LPARAM>(control->Handle()));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(radio->Checked());
  // Sent straight to the button with code 1, where BN_CLICKED is 0, so it must not count as a
  // click.
  button->Perform(CN_COMMAND, WPARAM{1} << 16, 0);
  EXPECT_EQ(clicks, 1);
}

// A button that shows its action link.
class TLinkedButton : public TButton {
 public:
  using TButton::TButton;
  using TControl::ActionLink;
};

TEST_F(Pieces, ActionLinksTellWhatTheClientShares) {
  auto* button = Place<TLinkedButton>(0, 0, 75, 25);
  TAction action(nullptr);
  action.SetCaption(u"Burn");
  button->SetAction(&action);
  TControlActionLink& link = *button->ActionLink();
  EXPECT_TRUE(link.IsCaptionLinked());
  EXPECT_TRUE(link.IsCheckedLinked());
  EXPECT_TRUE(link.IsGroupIndexLinked());
  // The action still says Burn, and the caption counts as linked just while button and action
  // agree.
  button->SetCaption(u"Write");
  EXPECT_FALSE(link.IsCaptionLinked());

  TBasicAction plain(nullptr);
  button->SetAction(&plain);
  EXPECT_FALSE(button->ActionLink()->IsCheckedLinked());
  // Lets go of plain while it still exists: it is a local of this test, whereas the button lives
  // until the fixture destroys the form.
  button->SetAction(nullptr);
}

// An action that acts on edits only.
class TClearEdit : public TBasicAction {
 public:
  using TBasicAction::TBasicAction;
  bool HandlesTarget(TPersistent* target) override { return dynamic_cast<TEdit*>(target); }
  // The unchecked cast relies on HandlesTarget having accepted the target first.
  void ExecuteTarget(TPersistent* target) override { static_cast<TEdit*>(target)->Clear(); }
};

TEST_F(Pieces, ExecuteActionRunsActionsThatHandleTheControl) {
  auto* edit = Place<TEdit>(0, 0, 100, 23);
  auto* button = Place<TButton>(0, 30, 75, 25);
  edit->SetText(u"text");
  TClearEdit clear(nullptr);
  EXPECT_FALSE(button->ExecuteAction(&clear));
  EXPECT_TRUE(edit->ExecuteAction(&clear));
  EXPECT_EQ(edit->Text(), u"");
}

TEST_F(Pieces, FlipChildrenMirrorsPositionsAlignmentAndAnchors) {
  Form->SetClientWidth(300);
  Form->SetClientHeight(200);
  // Without bevels, so the aligned width is the whole client width.
  auto* panel = Place<TPanel>(0, 0, 300, 200);
  panel->SetBevelOuter(bvNone);
  auto* left = new TPanel(Form.get());
  left->SetBevelOuter(bvNone);
  left->SetParent(panel);
  left->SetBounds(0, 0, 50, 200);
  left->SetAlign(alLeft);
  auto* button = new TButton(Form.get());
  button->SetParent(panel);
  button->SetBounds(70, 10, 75, 25);
  button->SetAnchors({akLeft, akTop});
  auto* inner = new TButton(Form.get());
  // One level further down, to tell a flip of the direct children from a flip of all levels.
  inner->SetParent(left);
  inner->SetBounds(5, 5, 30, 20);

  // Mirrors the direct children only: the new position is the parent's width less the old position
  // and the control's own width, 300 - 0 - 50 = 250 for left and 155 for the button.
  panel->FlipChildren(false);
  EXPECT_EQ(left->Align(), alRight);
  EXPECT_EQ(left->Left(), 250);
  EXPECT_EQ(button->Left(), 300 - 70 - 75);
  EXPECT_EQ(button->Anchors(), (TAnchors{akRight, akTop}));
  EXPECT_EQ(inner->Left(), 5);

  // With true the nested level is mirrored as well: the direct children return to where they
  // began, and inner moves to 15 within the 50 wide left.
  panel->FlipChildren(true);
  EXPECT_EQ(left->Align(), alLeft);
  EXPECT_EQ(button->Left(), 70);
  EXPECT_EQ(inner->Left(), 50 - 5 - 30);
}

// A tree view that keeps its nodes shut and its selection where it is.
class TFixedTree : public TTreeView {
 public:
  using TTreeView::TTreeView;

 protected:
  bool CanExpand(TTreeNode*) override { return false; }
  bool CanChange(TTreeNode* node) override { return node->Text() != u"locked"; }
};

TEST_F(Pieces, TreeViewsAskTheirOverridableChecks) {
  auto* tree = new TFixedTree(Form.get());
  tree->SetParent(Form.get());
  TTreeNode* root = tree->Items()->AddChild(nullptr, u"root");
  // Without a child the root could not expand in any case, and the check below would prove nothing
  // about CanExpand.
  tree->Items()->AddChild(root, u"child");
  TTreeNode* locked = tree->Items()->AddChild(nullptr, u"locked");
  root->Expand(false);
  EXPECT_FALSE(root->Expanded());
  root->SetSelected(true);
  // CanChange refuses this node by its text, so the selection stays on root.
  locked->SetSelected(true);
  EXPECT_EQ(tree->Selected(), root);
  root->SetOverlayIndex(2);
  EXPECT_EQ(root->OverlayIndex(), 2);
}

// Image list messages pass through the window procedure, so a subclass can
// choose the list the window draws with; LVM_REDRAWITEMS answers TRUE.
TEST_F(Pieces, ImageListMessagesReachTheWindowProcedure) {
  auto* view = Place<TListView>(0, 0, 200, 100);
  auto* tree = Place<TTreeView>(0, 110, 200, 100);
  auto* combo = Place<TComboBoxEx>(0, 220, 200, 23);
  TImageList first(nullptr);
  TImageList second(nullptr);
  struct Case {
    TWinControl* Control;
    UINT Message;
    WPARAM Kind;
  };
  for (const Case& c : {Case{view, LVM_SETIMAGELIST, LVSIL_SMALL}, Case{tree, TVM_SETIMAGELIST, TVSIL_NORMAL},
                        Case{combo, CBEM_SETIMAGELIST, 0}}) {
    std::vector<TCustomImageList*> seen;
    TWndMethod original = c.Control->WindowProc();
    // The old procedure is copied into the handler, but seen and c are held by reference and end
    // with this pass of the loop, so the old procedure has to be back in place before then.
    c.Control->SetWindowProc([&, original](TMessage& message) {
      if (message.Msg == c.Message) seen.push_back(reinterpret_cast<TCustomImageList*>(message.LParam));
      original(message);
    });
    if (c.Control == view) view->SetSmallImages(&first);
    if (c.Control == tree) tree->SetImages(&first);
    if (c.Control == combo) combo->SetImages(&first);
    EXPECT_EQ(seen, std::vector<TCustomImageList*>{&first});
    // The answer is the list being replaced, which shows that the setter's list really arrived.
    LRESULT previous = c.Control->Perform(c.Message, c.Kind, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(previous, reinterpret_cast<LRESULT>(&first));
    c.Control->SetWindowProc(original);
  }
  // Gives the range 0 to 0 in the next message a row to name.
  view->Items()->Add()->SetCaption(u"one");
  EXPECT_EQ(view->Perform(LVM_REDRAWITEMS, 0, 0), TRUE);
}

}  // namespace
