// An MDI form read from its text form holds three children in its client
// window: activation, Next/Previous, the Window menu, cascading and tiling, and a
// maximised child whose buttons the menu strip shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/support/QueuedInput.h"

namespace {

namespace fs = std::filesystem;

// Builds one MDI frame and three child forms from the text below, then drives them through window
// messages, synthetic input and the forms' own methods, checking activation, placement and window
// state. The fixture's constructor does the reading and showing, so each test starts with child 3
// active, the children lying 3 2 1 from front to back, and an empty activation log. Tests name
// children by position in the fixture's vector, which keeps creation order whatever the stacking
// becomes. A test that deletes a child must also take it out of that vector, because the
// destructor deletes what is left there.
const String kFrameText =
    u"object Frame: TForm\r\n"
    u"  Left = 60\r\n  Top = 40\r\n  Width = 640\r\n  Height = 420\r\n"
    u"  Caption = 'Discs'\r\n"
    u"  FormStyle = fsMDIForm\r\n"
    u"  Menu = MainMenu\r\n"
    u"  WindowMenu = WindowItem\r\n"
    u"  object MainMenu: TMainMenu\r\n"
    u"    object FileItem: TMenuItem\r\n      Caption = '&File'\r\n    end\r\n"
    u"    object WindowItem: TMenuItem\r\n      Caption = '&Window'\r\n"
    u"      object CascadeItem: TMenuItem\r\n        Caption = '&Cascade'\r\n      end\r\n"
    u"    end\r\n"
    u"  end\r\n"
    u"end\r\n";

// Builds the text for one child. The digit is made by adding the number to u'0', so only 0 to 9
// give a valid name; 2 gives Child2 with the caption Disc 2. No Left or Top is given, which leaves
// the placing to the frame, and the first test checks those default places.
String ChildText(int number) {
  const String n = String(1, static_cast<char16_t>(u'0' + number));
  return u"object Child" + n +
         u": TForm\r\n"
         u"  Width = 300\r\n  Height = 200\r\n"
         u"  Caption = 'Disc " +
         n +
         u"'\r\n"
         u"  Color = clWindow\r\n"
         u"  FormStyle = fsMDIChild\r\n"
         u"end\r\n";
}

// Fills a component that already exists: the text is converted to the binary form first, since
// that is what TReader reads, and the root's properties and owned objects are then set on the
// instance passed in.
void ReadInto(TComponent& root, const String& text) {
  TMemoryStream stream(ObjectTextToBinary(text));
  TReader(stream).ReadRootComponent(&root);
}

TPoint Centre(const TRect& rect) { return Point((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2); }

// Finds the menu strip among the form's direct controls only, and gives null when there is none,
// so callers check before using it.
TMenuBar* StripOf(TForm& form) {
  for (int i = 0; i < form.ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TMenuBar*>(form.Controls(i))) return bar;
  return nullptr;
}

class MDI : public testing::Test {
 protected:
  // The menu classes and TForm are registered before any text is read, because the reader creates
  // objects from the class names in it. The handlers are hooked before Show, so showing the
  // children fills the log; the messages still pending are processed and the log cleared last,
  // which leaves the tests only the entries they cause themselves.
  MDI() {
    RegisterMenuClasses();
    RegisterClass<TForm>();
    Application->CreateForm(Frame);  // the first form made is the main form
    ReadInto(*Frame, kFrameText);
    Frame->Show();
    for (int i = 1; i <= 3; ++i) {
      auto* child = new TForm(Application);
      ReadInto(*child, ChildText(i));
      child->OnActivate = [this, i](TPersistent*) { Log.push_back("activate " + std::to_string(i)); };
      child->OnDeactivate = [this, i](TPersistent*) { Log.push_back("deactivate " + std::to_string(i)); };
      child->Show();
      Children.push_back(child);
    }
    Application->ProcessMessages();
    Log.clear();
  }
  // Deleting the active child can activate another, whose handler writes to Log. That works here
  // because the members outlive the destructor's body.
  ~MDI() override {
    for (TForm* child : Children) delete child;
    delete Frame;
  }
  TMenuItem* WindowItem() { return dynamic_cast<TMenuItem*>(Frame->FindComponent(u"WindowItem")); }
  // Gives the menu's captions in order, with " *" after a checked item, so one comparison covers
  // the text, the order and which child is marked active.
  std::vector<std::string> WindowList() {
    std::vector<std::string> list;
    TMenuItem* menu = WindowItem();
    for (int i = 0; i < menu->Count(); ++i)
      list.push_back(StringToUtf8(menu->Items(i)->Caption()) + (menu->Items(i)->Checked() ? " *" : ""));
    return list;
  }
  TRect ClientArea() {
    RECT rect;
    GetClientRect(Frame->ClientHandle(), &rect);
    return rect;
  }
  // Turns a form into its number from 1, the same number as in its caption, or 0 when it is not
  // one of the children, as with null.
  int Index(TCustomForm* form) {
    for (size_t i = 0; i < Children.size(); ++i)
      if (Children[i] == form) return static_cast<int>(i + 1);
    return 0;
  }

  TForm* Frame = nullptr;
  // Child n is at index n - 1 until a test removes one.
  std::vector<TForm*> Children;
  std::vector<std::string> Log;
};

TEST_F(MDI, ChildrenLiveInTheClientWindowAndActivationTellsBoth) {
  ASSERT_NE(Frame->ClientHandle(), nullptr);
  EXPECT_EQ(Frame->MDIChildCount(), 3);
  for (TForm* child : Children) {
    EXPECT_EQ(GetParent(child->Handle()), Frame->ClientHandle());
    EXPECT_TRUE(GetWindowLongPtr(child->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
  }
  EXPECT_EQ(Frame->ActiveMDIChild(), Children[2]) << "the last one shown is active";
  EXPECT_EQ(Frame->MDIChildren(0), Children[2]);
  // Cascaded default places, a caption lower each.
  EXPECT_LT(Children[0]->Top(), Children[1]->Top());
  EXPECT_LT(Children[1]->Left(), Children[2]->Left());

  // SendMessage returns only when the activation is done, so the log can be compared at once,
  // without processing messages.
  SendMessage(Frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Children[0]->Handle()), 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"deactivate 3", "activate 1"}));
  // Starts as TRUE so that the FALSE expected below can only come from the call having written it.
  BOOL maximised = TRUE;
  EXPECT_EQ(reinterpret_cast<HWND>(
                SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised))),
            Children[0]->Handle());
  EXPECT_FALSE(maximised);
  EXPECT_TRUE(Children[0]->Active());
  EXPECT_FALSE(Children[2]->Active());

  // A click on an inactive child's caption activates it.
  Log.clear();
  RECT place;
  GetWindowRect(Children[1]->Handle(), &place);
  const POINT caption{place.right - 5, place.top + 12};  // beside the first child, which is on top
  HWND under = WindowFromPoint(caption);
  EXPECT_EQ(under, Children[1]->Handle());
  EXPECT_EQ(SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  // The hit code in WPARAM says which part of the frame is pressed, so the zero position does not
  // matter. One press on the close button of an inactive child must do two things: activate it,
  // then close it.
  SendMessage(under, WM_NCLBUTTONDOWN, HTCLOSE, 0);
  EXPECT_EQ(Frame->ActiveMDIChild(), Children[1]);
  EXPECT_EQ(Children[1]->WindowState(), wsMinimized) << "closing an MDI child minimises it by default";

  // A freed child leaves; the next one in line is activated.
  delete Children[1];
  // Without this the destructor would delete the same child a second time.
  Children.erase(Children.begin() + 1);
  EXPECT_EQ(Frame->MDIChildCount(), 2);
  EXPECT_NE(Frame->ActiveMDIChild(), nullptr);
}

// Dragging a child's caption moves the child inside the client window, not the frame.
TEST_F(MDI, AChildsCaptionMovesTheChild) {
  const TRect frameBefore = Frame->BoundsRect();
  const TRect before = Children[2]->BoundsRect();
  RECT place;
  GetWindowRect(Children[2]->Handle(), &place);
  const TPoint from = Point(place.left + 60, place.top + 12);
  // The whole drag is queued before any message is processed, since the press starts a loop that
  // must find the moves and the release waiting. The offsets count from the press, not from each
  // other: (20, 10) and then (40, 30) move the child by 40 and 30 in all.
  std::vector<INPUT> inputs = {MouseInputAt(from, MOUSEEVENTF_MOVE), MouseInputAt(from, MOUSEEVENTF_LEFTDOWN),
                               MouseInputAt(Point(from.X + 20, from.Y + 10), MOUSEEVENTF_MOVE),
                               MouseInputAt(Point(from.X + 40, from.Y + 30), MOUSEEVENTF_MOVE),
                               MouseInputAt(Point(from.X + 40, from.Y + 30), MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
  EXPECT_EQ(Children[2]->BoundsRect(), Rect(before.Left + 40, before.Top + 30, before.Right + 40, before.Bottom + 30));
  EXPECT_EQ(Frame->BoundsRect(), frameBefore);
}

// A press on a caption starts the move loop; the person's release, given while it runs, ends it.
TControl* gReleasedOn = nullptr;
// In client coordinates of gReleasedOn. These are globals because a timer callback gets no pointer
// to the test's data.
TPoint gReleaseAt;
// Runs every 20 ms from whichever loop is dispatching this thread's messages, the move loop
// included. It does nothing unless the mouse is captured and a double click is under way, so ticks
// at other times are harmless.
void ReleaseInTheMoveLoop(HWND, UINT, UINT_PTR, DWORD) {
  if (GetCapture() && gReleasedOn) InputMouseUp(*gReleasedOn, mbLeft, gReleaseAt);
}

// A double click on a child's caption maximises it, or restores it when minimised, as its buttons do.
TEST_F(MDI, ADoubleClickOnAChildsCaptionMaximisesOrRestoresIt) {
  struct Case {
    TWindowState Before;
    TWindowState After;
  };
  // With no window given, SetTimer picks the id itself, and KillTimer needs that returned value.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, ReleaseInTheMoveLoop);
  for (const Case& c : {Case{wsNormal, wsMaximized}, Case{wsMinimized, wsNormal}}) {
    TForm* child = Children[2];
    child->SetWindowState(c.Before);
    RECT place;
    // Read after the state is set, because a minimised child lies elsewhere and has another size.
    GetWindowRect(child->Handle(), &place);
    const TPoint caption = Point(place.left + 40, place.top + 12);
    ASSERT_EQ(SendMessage(child->Handle(), WM_NCHITTEST, 0, MAKELPARAM(caption.X, caption.Y)), HTCAPTION);
    gReleasedOn = child;
    gReleaseAt = child->ScreenToClient(caption);
    InputDoubleClick(*child, gReleaseAt);
    gReleasedOn = nullptr;
    EXPECT_EQ(child->WindowState(), c.After) << "from " << static_cast<int>(c.Before);
    child->SetWindowState(wsNormal);
  }
  KillTimer(nullptr, timer);
}

TEST_F(MDI, NextAndPreviousGoRoundTheChildren) {
  struct Step {
    bool Previous;
    int Active;
  };
  // Front to back 3 2 1: Next sends the active child to the back, Previous fetches the backmost.
  const Step steps[] = {{false, 2}, {false, 1}, {false, 3}, {true, 1}, {true, 2}};
  for (const Step& step : steps) {
    if (step.Previous) Frame->Previous();
    else Frame->Next();
    EXPECT_EQ(Index(Frame->ActiveMDIChild()), step.Active) << (step.Previous ? "previous" : "next");
  }
  SendMessage(Frame->ClientHandle(), WM_MDINEXT, reinterpret_cast<WPARAM>(Frame->ActiveMDIChild()->Handle()), 0);
  EXPECT_EQ(Frame->MDIChildCount(), 3);
}

TEST_F(MDI, CtrlF6GoesRoundTheChildrenAndCtrlF4ClosesOne) {
  struct Step {
    WORD Key;
    TShiftState Shift;
    int Active;
  };
  // Ctrl+F6 acts as Next and adding Shift makes it Previous: 3 2 1 becomes 2 1 3, then 1 3 2, then
  // 2 1 3 again. The last step shows that F6 without Ctrl leaves child 2 active, which is the
  // child Ctrl+F4 then closes.
  const Step steps[] = {{VK_F6, {ssCtrl}, 2}, {VK_F6, {ssCtrl}, 1}, {VK_F6, {ssCtrl, ssShift}, 2}, {VK_F6, {}, 2}};
  for (const Step& step : steps) {
    InputKey(step.Key, step.Shift);
    EXPECT_EQ(Index(Frame->ActiveMDIChild()), step.Active) << step.Shift.Contains(ssShift);
  }
  InputKey(VK_F4, {ssCtrl});
  EXPECT_EQ(Children[1]->WindowState(), wsMinimized);  // closing a child minimises it
}

TEST_F(MDI, TheWindowMenuListsTheChildrenAndChoosesOne) {
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"&Cascade", "-", "&1 Disc 1", "&2 Disc 2", "&3 Disc 3 *"}));
  // Items 0 and 1 are Cascade and the separator, so child n is item n + 1. The list keeps its
  // order when the activation changes; only the mark moves.
  WindowItem()->Items(2)->Click();
  EXPECT_EQ(Frame->ActiveMDIChild(), Children[0]);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"&Cascade", "-", "&1 Disc 1 *", "&2 Disc 2", "&3 Disc 3"}));
  Children[1]->SetCaption(u"Backup");
  delete Children[2];
  Children.pop_back();
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"&Cascade", "-", "&1 Disc 1 *", "&2 Backup"}));
  // A minimised child chosen from the list comes back.
  Children[1]->SetWindowState(wsMinimized);
  WindowItem()->Items(3)->Click();
  EXPECT_EQ(Children[1]->WindowState(), wsNormal);
  EXPECT_EQ(Frame->ActiveMDIChild(), Children[1]);
  // Taking the menu away removes the separator along with the child items and leaves the item that
  // was read from the text.
  Frame->SetWindowMenu(nullptr);
  EXPECT_EQ(WindowList(), std::vector<std::string>{"&Cascade"});
}

TEST_F(MDI, TilingCascadingAndIconsPlaceTheChildren) {
  const TRect area = ClientArea();
  const int w = area.Width(), h = area.Height();
  struct Case {
    TTileMode Mode;
    std::vector<TRect> Expected;  // children 1, 2, 3
  };
  // The active child (3) is placed first.
  const Case cases[] = {
      {tbHorizontal, {Rect(0, 2 * h / 3, w, h), Rect(0, h / 3, w, 2 * h / 3), Rect(0, 0, w, h / 3)}},
      {tbVertical, {Rect(2 * w / 3, 0, w, h), Rect(w / 3, 0, 2 * w / 3, h), Rect(0, 0, w / 3, h)}},
  };
  // The expected edges multiply before dividing, so rounding is spread over the rows: a height of
  // 101 gives edges 0, 33, 67 and 101. Neighbours share an edge, and no pixel is left over.
  for (const Case& c : cases) {
    Frame->SetTileMode(c.Mode);
    Frame->Tile();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Children[i]->BoundsRect(), c.Expected[i]) << int(c.Mode) << " " << i;
  }
  Frame->Cascade();
  // The step is measured from the first two children, not written as a number, so the check holds
  // for any caption height.
  const int step = Children[1]->Top() - Children[0]->Top();
  EXPECT_GT(step, 0);
  EXPECT_EQ(Children[0]->BoundsRect().TopLeft(), Point(0, 0)) << "the backmost child first";
  EXPECT_EQ(Children[2]->BoundsRect().TopLeft(), Point(2 * step, 2 * step));
  const TPoint top = Children[2]->ClientToScreen(Point(Children[2]->Width() / 2, Children[2]->Height() / 2));
  EXPECT_EQ(WindowFromPoint(POINT{top.X, top.Y}), Children[2]->Handle());

  Children[0]->SetWindowState(wsMinimized);
  Children[1]->SetWindowState(wsMinimized);
  Frame->ArrangeIcons();
  // Icons fill a row along the bottom from the left: child 1 at 0, child 2 where child 1's width
  // ends.
  EXPECT_EQ(Children[0]->BoundsRect().TopLeft(), Point(0, h - Children[0]->Height()));
  EXPECT_EQ(Children[1]->BoundsRect().TopLeft(), Point(Children[0]->Width(), h - Children[1]->Height()));
  Frame->Tile();
  // Only child 3 is not minimised, so it gets the full width and the height above the icons.
  EXPECT_EQ(Children[2]->BoundsRect(), Rect(0, 0, w, h - Children[0]->Height())) << "the icons' row stays free";
}

TEST_F(MDI, AMaximisedChildFillsTheClientAndHandsItsButtonsToTheStrip) {
  // The pictures go to the directory named by the variable and stay there; otherwise they go to
  // the temporary directory and are removed at the end.
  const fs::path dir =
      std::getenv("KES_SCREENSHOT_DIR") ? fs::path(std::getenv("KES_SCREENSHOT_DIR")) : fs::temp_directory_path();
  EXPECT_TRUE(Frame->RenderToPng((dir / "mdi-form.png").u16string()));
  Children[1]->SetWindowState(wsMaximized);
  EXPECT_EQ(Frame->ActiveMDIChild(), Children[1]);
  const TPoint origin = Children[1]->ClientToScreen(Children[1]->ClientRect().TopLeft());
  const TPoint clientOrigin = Frame->ClientToScreen(Frame->ClientRect().TopLeft());
  EXPECT_EQ(origin, clientOrigin) << "the child's client area starts where the client window does";
  EXPECT_EQ(Children[1]->ClientRect().Width(), ClientArea().Width());
  BOOL maximised = FALSE;
  SendMessage(Frame->ClientHandle(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  EXPECT_TRUE(maximised);
  Application->ProcessMessages();
  EXPECT_TRUE(Frame->RenderToPng((dir / "mdi-maximised.png").u16string()));

  // Another child activated takes the maximised state over.
  Frame->Next();
  EXPECT_EQ(Frame->ActiveMDIChild()->WindowState(), wsMaximized);
  EXPECT_EQ(Children[1]->WindowState(), wsNormal);

  TMenuBar* strip = StripOf(*Frame);
  ASSERT_NE(strip, nullptr);
  // Kept in a variable so that the checks after each click look at the same child, whichever one
  // is active by then.
  TCustomForm* active = Frame->ActiveMDIChild();
  InputClick(*strip, Centre(strip->ChildButtonRect(2)));
  EXPECT_EQ(active->WindowState(), wsNormal) << "the strip's restore button";
  // Maximised again because the restore click ended that state, and the strip shows the child's
  // buttons for a maximised child.
  active->SetWindowState(wsMaximized);
  InputClick(*strip, Centre(strip->ChildButtonRect(1)));
  EXPECT_EQ(active->WindowState(), wsMinimized) << "the strip's minimise button";
  if (!std::getenv("KES_SCREENSHOT_DIR")) {
    fs::remove(dir / "mdi-form.png");
    fs::remove(dir / "mdi-maximised.png");
  }
}

}  // namespace
