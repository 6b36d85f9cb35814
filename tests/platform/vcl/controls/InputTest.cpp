// Synthetic mouse and keyboard input takes the path of real input: through
// the widgets, the window messages and the control tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

using TLog = std::vector<std::string>;

// Writes the mouse events of control into log, each prefixed with name.
void LogMouse(TControl& control, const std::string& name, TLog& log) {
  // The handlers hold log by reference and their own copy of name, so log must stay alive as long
  // as control can still fire them. Each assignment replaces the handler that was there: a test
  // wanting its own handler for one of these events must set it after calling LogMouse.
  control.OnMouseDown = [&log, name](TPersistent*, TMouseButton, TShiftState shift, int, int) {
    log.push_back(name + (shift.Contains(ssDouble) ? " down double" : " down"));
  };
  control.OnMouseUp = [&log, name](TPersistent*, TMouseButton, TShiftState, int, int) { log.push_back(name + " up"); };
  control.OnClick = [&log, name](TPersistent*) { log.push_back(name + " click"); };
  control.OnDblClick = [&log, name](TPersistent*) { log.push_back(name + " dblclick"); };
  control.OnMouseEnter = [&log, name](TPersistent*) { log.push_back(name + " enter"); };
  control.OnMouseLeave = [&log, name](TPersistent*) { log.push_back(name + " leave"); };
  control.OnEndDrag = [&log, name](TPersistent*, TPersistent*, int, int) { log.push_back(name + " enddrag"); };
}

// A box shown while the person still holds the button down on pressed: they let go there, over
// the box, and click its OK away.
void ShowBoxLettingGo(TControl& pressed, TPoint at) {
  // Looks the box up afresh at each call, because the form does not exist until MessageBox below
  // makes it. The result is null while no form is active or the active one has no component named
  // OK.
  const auto box = [] {
    TCustomForm* active = Screen->ActiveForm();
    return active && active->FindComponent(u"OK") ? active : nullptr;
  };
  // The steps have to be handed over before MessageBox is called, since that call returns only
  // once the box is closed. The release comes first, aimed at the pressed control although the box
  // is up by then; the click on OK comes second and ends the modal loop.
  WhileModalSteps([box] { return box() != nullptr; },
                  {[&pressed, at] { InputMouseUp(pressed, mbLeft, at); },
                   [box] { InputClick(*dynamic_cast<TButton*>(box()->FindComponent(u"OK")), Point(5, 5)); }});
  Application->MessageBox(u"Write the chosen row?", u"Kestrune", MB_OK);
}

// Each test gets a fresh form and an empty log. Controls are added and given their handlers first,
// then Show puts the form on the screen, and only then is input sent.
class Input : public testing::Test {
 protected:
  // The form owns the new control whatever its parent is, so tests never delete what they add. The
  // bounds count from the parent's client area: Rect(20, 20, 60, 60) in a panel placed at 10,10
  // starts at 30,30 of the form.
  template <class T>
  T* Add(TWinControl* parent, TRect bounds) {
    auto* control = new T(Form.get());
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
  }
  // The height must cover the lowest control a test clicks; tests that place controls further down
  // than 200 pass a larger one.
  void Show(int height = 200) {
    Form->SetBounds(0, 0, 400, height);
    Form->Show();
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TLog Log;
};

TEST_F(Input, ClicksAndDoubleClicks) {
  auto* windowed = Add<TCustomControl>(Form.get(), Rect(10, 10, 110, 60));
  auto* graphic = Add<TGraphicControl>(Form.get(), Rect(150, 10, 250, 60));
  auto* plain = Add<TGraphicControl>(Form.get(), Rect(150, 100, 250, 150));
  // Without csDoubleClicks the second press is an ordinary one, so the expected log holds down,
  // click and up twice and has neither a dblclick nor a "down double".
  plain->SetControlStyle(plain->ControlStyle() - TControlStyle{csDoubleClicks});
  auto* list = Add<TListBox>(Form.get(), Rect(10, 80, 110, 160));
  // Lists that drag: the release goes to the drag, which ends there without a drop.
  auto* dragOnPress = Add<TListBox>(Form.get(), Rect(280, 10, 380, 90));
  auto* dragByItself = Add<TListBox>(Form.get(), Rect(280, 100, 380, 180));
  dragByItself->SetDragMode(dmAutomatic);
  // Two rows let ItemIndex tell where a press landed: the tests take a press at y 5 as row 0 and
  // one at y 20 as row 1.
  for (TListBox* l : {list, dragOnPress, dragByItself})
    for (const char16_t* row : {u"first", u"second"}) l->Items()->Add(row);
  LogMouse(*windowed, "w", Log);
  LogMouse(*graphic, "g", Log);
  LogMouse(*plain, "p", Log);
  LogMouse(*list, "l", Log);
  LogMouse(*dragOnPress, "m", Log);
  LogMouse(*dragByItself, "a", Log);
  // Replaces the handler LogMouse has just set, so it writes the same two lines itself before it
  // begins the drag. From then on the drag takes the release, which is why the expected log has "m
  // enddrag" where the plain list has "l up".
  dragOnPress->OnMouseDown = [this, dragOnPress](TPersistent*, TMouseButton, TShiftState shift, int, int) {
    Log.push_back(shift.Contains(ssDouble) ? "m down double" : "m down");
    dragOnPress->BeginDrag(false);
  };
  // A list whose double click shows a box: the person lets go over it and clicks it away.
  auto* boxing = Add<TListBox>(Form.get(), Rect(10, 190, 110, 270));
  for (const char16_t* row : {u"first", u"second"}) boxing->Items()->Add(row);
  auto* button = Add<TButton>(Form.get(), Rect(150, 190, 250, 215));
  LogMouse(*boxing, "b", Log);
  LogMouse(*button, "k", Log);
  // Runs in the middle of the second press. The button is let go while the box is up, so "b down
  // double" follows once the box is gone, and no "b up" belongs to that press.
  boxing->OnDblClick = [this, boxing](TPersistent*) {
    Log.push_back("b dblclick");
    ShowBoxLettingGo(*boxing, Point(5, 5));
  };
  Show(300);

  // Then: a click once the double click is done, which must reach its control.
  struct Case {
    // The control that gets the double click at 5,5.
    TControl* Control;
    TLog Expected;
    // Null means that no further click is sent.
    TControl* Then = nullptr;
    TPoint ThenAt = Point(5, 5);
    // The row expected to be selected at the end, compared only when Control is a list box. The
    // default 0 fits a double click at y 5; the case that clicks again at y 20 needs 1.
    int Chosen = 0;
  };
  // The cases share one form and run in order, so a capture or a press left over from one would
  // spoil the next. The last case starts with row 1 chosen by the case before it and still expects
  // 0, because its own double click at 5,5 chooses the first row again.
  for (const Case& c :
       {Case{windowed, {"w down", "w click", "w up", "w dblclick", "w down double", "w up"}},
        Case{graphic, {"g down", "g click", "g up", "g dblclick", "g down double", "g up"}},
        Case{plain, {"p down", "p click", "p up", "p down", "p click", "p up"}},
        Case{list, {"l down", "l click", "l up", "l dblclick", "l down double", "l up"}},
        Case{dragOnPress, {"m down", "m click", "m enddrag", "m dblclick", "m down double", "m enddrag"}},
        Case{dragByItself, {"a down", "a click", "a enddrag", "a dblclick", "a down double", "a up"}},
        Case{boxing,
             {"b down", "b click", "b up", "b dblclick", "b down double", "b down", "b click", "b up"},
             boxing,
             Point(5, 20),
             1},
        Case{boxing,
             {"b down", "b click", "b up", "b dblclick", "b down double", "k down", "k click", "k up"},
             button}}) {
    Log.clear();
    InputDoubleClick(*c.Control, Point(5, 5));
    EXPECT_EQ(GetCaptureControl(), nullptr) << "the button is up: nothing keeps the mouse";
    // Sent only after the capture check, so that this click cannot tidy up a capture the double
    // click left behind.
    if (c.Then) InputClick(*c.Then, c.ThenAt);
    // Enter and leave lines depend on where the cursor was before the case, so they are dropped
    // before the comparison.
    std::erase_if(Log, [](const std::string& line) { return line.ends_with("enter") || line.ends_with("leave"); });
    EXPECT_EQ(Log, c.Expected) << "a control without csDoubleClicks gets a second press";
    if (auto* chosen = dynamic_cast<TListBox*>(c.Control)) {
      EXPECT_EQ(chosen->ItemIndex(), c.Chosen);
    }
  }
}

// A press whose steps show a box: the edit the focus leaves checks its text in OnExit (and may
// keep the focus), or the press's own OnMouseDown asks. Once the box is clicked away nothing
// keeps the mouse, the button is drawn up, and the next click reaches the control it is on.
TEST_F(Input, APressWhoseStepsShowABoxLeavesTheMouseFree) {
  auto* guarded = Add<TEdit>(Form.get(), Rect(10, 250, 110, 273));
  auto* list = Add<TListBox>(Form.get(), Rect(10, 10, 110, 90));
  for (const char16_t* row : {u"first", u"second"}) list->Items()->Add(row);
  auto* tree = Add<TTreeView>(Form.get(), Rect(130, 10, 230, 90));
  for (const char16_t* row : {u"first", u"second"}) tree->Items()->Add(nullptr, row);
  auto* button = Add<TButton>(Form.get(), Rect(10, 120, 110, 145));
  auto* next = Add<TButton>(Form.get(), Rect(250, 250, 350, 275));
  button->OnClick = [this](TPersistent*) { Log.push_back("button click"); };
  next->OnClick = [this](TPersistent*) { Log.push_back("next click"); };
  Show(320);

  // Names the handler that shows the box: the edit's OnExit, the same with the focus taken back
  // afterwards, or the pressed control's own OnMouseDown.
  enum class TAsks { OnExit, OnExitKeepingFocus, OnMouseDown };
  struct Case {
    TControl* Pressed;
    TAsks Asks;
    TControl* Then;
    TLog Expected;
  };
  for (const Case& c :
       {Case{list, TAsks::OnExit, next, {"box", "next click"}}, Case{tree, TAsks::OnExit, next, {"box", "next click"}},
        Case{button, TAsks::OnExit, next, {"box", "next click"}},
        Case{list, TAsks::OnExitKeepingFocus, next, {"box", "next click"}},
        Case{button, TAsks::OnMouseDown, button, {"box", "button click"}}}) {
    Log.clear();
    // The edit must have the focus before the press, or there would be no focus to lose and OnExit
    // would not run. It is set before OnExit is assigned, so this call shows no box.
    guarded->SetFocus();
    const auto ask = [this, &c] {
      Log.push_back("box");
      ShowBoxLettingGo(*c.Pressed, Point(5, 5));
    };
    if (c.Asks == TAsks::OnMouseDown)
      c.Pressed->OnMouseDown = [ask](TPersistent*, TMouseButton, TShiftState, int, int) { ask(); };
    else
      guarded->OnExit = [ask, guarded, &c](TPersistent*) {
        ask();
        // Takes the focus back from inside OnExit, as an edit that refuses its text does, so the
        // pressed control does not get to keep it.
        if (c.Asks == TAsks::OnExitKeepingFocus) guarded->SetFocus();
      };
    InputMouseMove(*c.Pressed, Point(5, 5));
    InputMouseDown(*c.Pressed, mbLeft, Point(5, 5));
    // Both handlers go before any further input. In the last case the next click lands on the same
    // button, and a handler still in place would show a second box that no steps are waiting to
    // close.
    guarded->OnExit = nullptr;
    c.Pressed->OnMouseDown = nullptr;
    EXPECT_EQ(GetCaptureControl(), nullptr) << "the button is up: nothing keeps the mouse";
    // A move with the button up is what would show a press still being followed: the button could
    // draw itself down again under the cursor.
    InputMouseMove(*c.Pressed, Point(8, 8));
    EXPECT_FALSE(button->Pressed()) << "drawn pressed with the mouse's button up";
    InputClick(*c.Then, Point(8, 8));
    // One "box" and one click are expected. Where the button is pressed and next is clicked,
    // "button click" must be missing: the interrupted press does not count as a click.
    EXPECT_EQ(Log, c.Expected);
  }
}

TEST_F(Input, EnterAndLeaveFollowTheCursorAcrossControls) {
  auto* panel = Add<TCustomControl>(Form.get(), Rect(10, 10, 150, 150));
  // Lies inside panel, yet moving onto it is expected to log "panel leave" before "inner enter":
  // the cursor counts as being on the innermost control only.
  auto* inner = Add<TGraphicControl>(panel, Rect(20, 20, 60, 60));
  auto* outer = Add<TGraphicControl>(Form.get(), Rect(200, 10, 250, 60));
  LogMouse(*panel, "panel", Log);
  LogMouse(*inner, "inner", Log);
  LogMouse(*outer, "outer", Log);
  Show();
  InputMouseMove(*panel, Point(5, 5));
  InputMouseMove(*inner, Point(5, 5));
  InputMouseMove(*outer, Point(5, 5));
  // No other control is entered after outer, so its leave has to be given explicitly.
  InputMouseLeave(*outer);
  EXPECT_EQ(Log, (TLog{"panel enter", "panel leave", "inner enter", "inner leave", "outer enter", "outer leave"}));
}

TEST_F(Input, ReleaseGoesToThePressedControlWhereverTheCursorIs) {
  auto* first = Add<TCustomControl>(Form.get(), Rect(10, 10, 60, 60));
  auto* second = Add<TCustomControl>(Form.get(), Rect(100, 10, 150, 60));
  auto* graphicFirst = Add<TGraphicControl>(Form.get(), Rect(10, 100, 60, 150));
  auto* graphicSecond = Add<TGraphicControl>(Form.get(), Rect(100, 100, 150, 150));
  Show();
  struct Case {
    TControl* Pressed;
    TControl* Released;
    TLog Expected;
  };
  // The pairs cover a control with a window, one without, and a press that starts on the first
  // kind and is let go over the second.
  for (const Case& c : {Case{first, second, {"a down", "a up"}}, Case{graphicFirst, graphicSecond, {"a down", "a up"}},
                        Case{first, graphicSecond, {"a down", "a up"}}}) {
    TLog log;
    LogMouse(*c.Pressed, "a", log);
    LogMouse(*c.Released, "b", log);
    InputMouseMove(*c.Pressed, Point(5, 5));
    InputMouseDown(*c.Pressed, mbLeft, Point(5, 5));
    // The capture taken by the press is what brings the release back to this control, although the
    // cursor is over the other one by then.
    EXPECT_TRUE(c.Pressed->MouseCapture());
    InputMouseMove(*c.Released, Point(5, 5));
    InputMouseUp(*c.Released, mbLeft, Point(5, 5));
    std::erase_if(log, [](const std::string& line) { return line.ends_with("enter") || line.ends_with("leave"); });
    EXPECT_EQ(log, c.Expected) << "no click: released outside";
    EXPECT_EQ(GetCaptureControl(), nullptr);
    for (TControl* control : {c.Pressed, c.Released}) {
      control->OnMouseDown = nullptr;
      control->OnMouseUp = nullptr;
      control->OnClick = nullptr;
    }
  }
}

// A person pressing a list that drags by itself, whose choice shows a box, lets go of the button
// over the box and then clicks it away: the list has had its press, no drag follows the mouse.
TEST_F(Input, AChoiceShowingABoxEndsTheDragItsPressBegan) {
  auto* list = Add<TListBox>(Form.get(), Rect(10, 10, 110, 90));
  auto* other = Add<TListBox>(Form.get(), Rect(150, 10, 250, 90));
  for (TListBox* l : {list, other})
    for (const char16_t* row : {u"first", u"second"}) l->Items()->Add(row);
  list->SetDragMode(dmAutomatic);
  LogMouse(*list, "l", Log);
  LogMouse(*other, "o", Log);
  // Replaces the logging OnClick. It runs inside the press, as a list chooses its row when the
  // button goes down, so the whole life of the box falls within the InputMouseDown call below.
  list->OnClick = [this](TPersistent*) {
    Log.push_back("l click");
    TForm box(nullptr);
    box.SetBounds(50, 120, 120, 60);
    box.OnClick = [&box](TPersistent*) { box.SetModalResult(mrOk); };
    // Must come before ShowModal, which does not return until the second step's click has set the
    // modal result. The first step lets the button go over the box, so the list never sees that
    // release.
    WhileModalSteps([&box] { return box.Showing(); },
                    {[&box] { InputMouseUp(box, mbLeft, Point(10, 10)); }, [&box] { InputClick(box, Point(10, 10)); }});
    box.ShowModal();
  };
  Show();
  InputMouseMove(*list, Point(5, 5));
  InputMouseDown(*list, mbLeft, Point(5, 5));
  // By now the box has been shown and closed, so the press is over and neither a drag nor a
  // capture may be left.
  EXPECT_FALSE(list->Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
  // A drag still alive would follow this move and take the release over other. Instead other must
  // get a complete click, which selects its second row.
  InputMouseMove(*other, Point(5, 20));
  InputClick(*other, Point(5, 20));
  std::erase_if(Log, [](const std::string& line) { return line.ends_with("enter") || line.ends_with("leave"); });
  // "l enddrag" with no "l up" shows that the drag was ended without the list getting a release.
  EXPECT_EQ(Log, (TLog{"l down", "l click", "l enddrag", "o down", "o click", "o up"}));
  EXPECT_EQ(other->ItemIndex(), 1);
}

TEST_F(Input, TheCursorFollowsTheControlUnlessTheScreenSetsOne) {
  auto* hand = Add<TGraphicControl>(Form.get(), Rect(10, 10, 60, 60));
  auto* panel = Add<TCustomControl>(Form.get(), Rect(100, 10, 150, 60));
  hand->SetCursor(crHandPoint);
  panel->SetCursor(crIBeam);
  Show();
  InputMouseMove(*hand, Point(5, 5));
  // A graphic control has no window of its own, so its cursor is read from the form's handle.
  EXPECT_EQ(GetWindowCursor(Form->Handle()), crHandPoint) << "a windowless control's, on its parent";
  InputMouseMove(*panel, Point(5, 5));
  EXPECT_EQ(GetWindowCursor(panel->Handle()), crIBeam);
  // The screen's cursor wins over the control's own until it is set back to crDefault. After each
  // change the mouse is moved before the cursor is read.
  Screen->SetCursor(crHourGlass);
  InputMouseMove(*panel, Point(6, 6));
  EXPECT_EQ(GetWindowCursor(panel->Handle()), crHourGlass);
  Screen->SetCursor(crDefault);
  InputMouseMove(*panel, Point(7, 7));
  EXPECT_EQ(GetWindowCursor(panel->Handle()), crIBeam);
}

TEST(ScreenCursors, AProgramGivesACursorValueItsOwnPicture) {
  constexpr TCursor crBurn = 5;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(dc, 16, 16);
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO info{};
  // FALSE makes the result a cursor and not an icon, so that the hot spot given below counts.
  info.fIcon = FALSE;
  info.xHotspot = 3;
  info.yHotspot = 4;
  info.hbmColor = colour;
  info.hbmMask = mask;
  // The new cursor gets copies of the two bitmaps, so the originals remain the test's to delete at
  // the end.
  HICON picture = CreateIconIndirect(&info);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Screen->Cursors(crBurn), nullptr);
  Screen->SetCursors(crBurn, picture);
  EXPECT_EQ(Screen->Cursors(crBurn), picture);
  TForm form(nullptr);
  form.SetCursor(crBurn);
  form.Show();
  InputMouseMove(form, Point(5, 5));
  // The window reports the cursor's number, not the handle of the picture registered for it.
  EXPECT_EQ(GetWindowCursor(form.Handle()), crBurn);
  // The entry is cleared before DestroyIcon, so the screen does not go on holding a handle that is
  // no longer valid.
  Screen->SetCursors(crBurn, nullptr);
  EXPECT_EQ(Screen->Cursors(crBurn), nullptr);
  DestroyIcon(picture);
  DeleteObject(AsObject(colour));
  DeleteObject(AsObject(mask));
  DeleteDC(dc);
}

// A focusable control that takes the form's dialog keys and its accelerator
// as a button does.
class TKeyButton : public TCustomControl {
 public:
  explicit TKeyButton(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
  bool Default = false;
  bool Cancel = false;
  // The answer to WM_GETDLGCODE. With 0 the control claims no keys, and they are offered to the
  // form's other controls as dialog keys and accelerators.
  LRESULT DialogCode = 0;
  // The keys that got as far as this control's KeyDown, in order.
  std::vector<WORD> KeysDown;

 protected:
  // A result of 1 with an early return says the key has been used. A key this control does not
  // claim falls through to the inherited Dispatch, so it can still be offered elsewhere;
  // WM_GETDLGCODE is answered here and not passed on.
  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case CM_DIALOGKEY:
        if ((message.WParam == VK_RETURN && Default) || (message.WParam == VK_ESCAPE && Cancel)) {
          Click();
          message.Result = 1;
          return;
        }
        break;
      case CM_DIALOGCHAR:
        if (IsAccel(static_cast<WORD>(message.WParam), Caption())) {
          Click();
          message.Result = 1;
          return;
        }
        break;
      case WM_GETDLGCODE: message.Result = DialogCode; return;
      default: break;
    }
    TCustomControl::Dispatch(message);
  }
  void KeyDown(WORD& key, TShiftState shift) override {
    // Noted before the inherited call, which gets key by reference and could change it.
    KeysDown.push_back(key);
    TCustomControl::KeyDown(key, shift);
  }
};

TEST_F(Input, DialogKeysAndAcceleratorsReachTheirControls) {
  auto* editor = Add<TKeyButton>(Form.get(), Rect(10, 10, 100, 30));
  auto* ok = Add<TKeyButton>(Form.get(), Rect(10, 50, 100, 70));
  auto* cancel = Add<TKeyButton>(Form.get(), Rect(110, 50, 200, 70));
  auto* go = Add<TKeyButton>(Form.get(), Rect(10, 90, 100, 110));
  auto* cut = Add<TKeyButton>(Form.get(), Rect(110, 90, 200, 110));
  ok->Default = true;
  cancel->Cancel = true;
  go->SetCaption(u"&Go");
  cut->SetCaption(u"&\u0158ez");  // Řez: typed with the Czech layout's ř key
  for (auto [control, name] : {std::pair{ok, "ok"}, {cancel, "cancel"}, {go, "go"}, {cut, "cut"}})
    control->OnClick = [this, name = std::string(name)](TPersistent*) { Log.push_back(name); };
  Show();
  editor->SetFocus();

  // The focused editor is neither Default nor Cancel and claims no keys, so Return has to find ok,
  // and Escape cancel.
  InputKey(VK_RETURN);
  InputKey(VK_ESCAPE);
  InputKey('G', {ssAlt});
  // Typed without Alt, and in lower case while the caption has the capital: the accelerator must
  // match regardless of case.
  InputText(u"\u0159");
  EXPECT_EQ(Log, (TLog{"ok", "cancel", "go", "cut"}));
  EXPECT_TRUE(editor->Focused());

  Log.clear();
  editor->KeysDown.clear();
  // From here the editor claims the keys, so the same Return that clicked ok above must now end in
  // its KeyDown.
  editor->DialogCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  InputKey(VK_RETURN);
  InputKey('G');
  EXPECT_TRUE(Log.empty()) << "a control that wants the keys keeps them";
  EXPECT_EQ(editor->KeysDown, (std::vector<WORD>{VK_RETURN, 'G'}));
}

TEST_F(Input, TabFollowsTheTabOrderAndSkipsWhatCannotTakeFocus) {
  auto* third = Add<TKeyButton>(Form.get(), Rect(10, 10, 100, 30));
  auto* first = Add<TKeyButton>(Form.get(), Rect(10, 40, 100, 60));
  auto* panel = Add<TCustomControl>(Form.get(), Rect(120, 10, 250, 150));
  auto* nested = Add<TKeyButton>(panel, Rect(10, 10, 100, 30));
  auto* noStop = Add<TKeyButton>(Form.get(), Rect(10, 70, 100, 90));
  auto* disabled = Add<TKeyButton>(Form.get(), Rect(10, 100, 100, 120));
  noStop->SetTabStop(false);
  disabled->SetEnabled(false);
  // The controls start in the order they were added: third, first, panel, noStop, disabled. Moving
  // first to 0 and then third to 2 gives first, panel, third, noStop, disabled. The two calls
  // depend on each other's result, so their order matters.
  first->SetTabOrder(0);
  third->SetTabOrder(2);
  for (auto [control, name] : {std::pair{first, "first"}, {third, "third"}, {nested, "nested"}}) {
    control->OnEnter = [this, name = std::string(name)](TPersistent*) { Log.push_back(name + " in"); };
    control->OnExit = [this, name = std::string(name)](TPersistent*) { Log.push_back(name + " out"); };
  }
  Show();
  // Showing the form focuses the first control in tab order, which is where the log's opening
  // "first in" comes from.
  EXPECT_EQ(Form->ActiveControl(), first);
  InputKey(VK_TAB);
  EXPECT_TRUE(nested->Focused()) << "the panel, second in order, holds it";
  InputKey(VK_TAB);
  EXPECT_TRUE(third->Focused());
  InputKey(VK_TAB);
  EXPECT_TRUE(first->Focused()) << "around again";
  // Shift+Tab goes backwards, and from the first control it wraps round to the last one that can
  // take the focus.
  InputKey(VK_TAB, {ssShift});
  EXPECT_TRUE(third->Focused());
  EXPECT_EQ(Log, (TLog{"first in", "first out", "nested in", "nested out", "third in", "third out", "first in",
                       "first out", "third in"}));
}

// A window procedure is a plain function pointer and can capture nothing, so the procedure to pass
// on to and the log are kept in globals.
LRESULT (*gOldProc)(HWND, UINT, WPARAM, LPARAM) = nullptr;
TLog* gHookLog = nullptr;

// Passes the press on to the old procedure but returns at the release without calling it, so the
// control beneath never learns that the button went up.
LRESULT RecordingProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) gHookLog->push_back("hook down");
  if (msg == WM_LBUTTONUP) {
    gHookLog->push_back("hook swallows up");
    return 0;
  }
  return CallWindowProc(gOldProc, window, msg, wParam, lParam);
}

TEST_F(Input, ASubclassedWindowProcedureSeesTheMessagesFirst) {
  auto* box = Add<TCustomControl>(Form.get(), Rect(10, 10, 110, 60));
  LogMouse(*box, "box", Log);
  Show();
  // Set before the procedure is installed, because RecordingProc uses the pointer without checking
  // it.
  gHookLog = &Log;
  gOldProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(box->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
  InputClick(*box, Point(5, 5));
  // The old procedure goes back before gHookLog is cleared, so no later mouse message can reach
  // RecordingProc with a null log.
  SetWindowLongPtr(box->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOldProc));
  std::erase_if(Log, [](const std::string& line) { return line.ends_with("enter"); });
  // "box up" and "box click" are both missing: the click depends on the release that was
  // swallowed.
  EXPECT_EQ(Log, (TLog{"hook down", "box down", "hook swallows up"}));
  gHookLog = nullptr;
}

}  // namespace
