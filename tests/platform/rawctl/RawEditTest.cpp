// The "Edit" class: typing, selection and its text messages.
#include <cstdlib>
#include <filesystem>

#include "platform/vcl/controls/Windowing.h"
#include "tests/platform/rawctl/RawDialog.h"

namespace {

using RawEdits = RawDialogFixture;

// Picks out the EN_CHANGE notes of one control, so a test can count text changes without the focus
// notes that reach the parent in between.
std::vector<TNote> Changes(const std::vector<TNote>& commands, int id) {
  std::vector<TNote> changes;
  for (const TNote& note : commands)
    if (note.Id == id && note.Code == EN_CHANGE) changes.push_back(note);
  return changes;
}

// Reads the selection through the two pointers of EM_GETSEL, which carry full 32-bit positions;
// the packed return value has only 16 bits for each end.
std::pair<DWORD, DWORD> Selection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

TEST_F(RawEdits, TypingChangesTheTextAndTellsTheParentEachTime) {
  HWND edit = Control(kEditId);
  // Type and Key name no window, so the click has to come first to give this box the focus.
  Click(edit, {5, 10});
  Type(u"disc");
  EXPECT_EQ(Text(edit), u"disc");
  EXPECT_EQ(Changes(Commands(), kEditId).size(), 4u);
  // Backspace makes "disc" into "dis", Left moves the caret from 3 to 2, and Delete then removes
  // the "s" after it, leaving "di".
  Key(VK_BACK);
  Key(VK_LEFT);
  Key(VK_DELETE);
  EXPECT_EQ(Text(edit), u"di");
  Key(VK_HOME);
  // The second argument holds Shift, so End stretches the selection from the caret at 0 to the end
  // at 2. The letter typed next replaces those two characters.
  Key(VK_END, true);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{2}));
  Type(u"x");
  EXPECT_EQ(Text(edit), u"x");
  // A click places the caret where it points: before the text's first letter.
  Click(edit, {3, 10});
  Type(u"a");
  EXPECT_EQ(Text(edit), u"ax");
}

TEST_F(RawEdits, AReadOnlyBoxTakesNoTypingButMovesItsSelection) {
  HWND notes = Control(kNotesId);
  Click(notes, {5, 5});
  EXPECT_EQ(GetFocus(), notes);
  Type(u"zz");
  Key(VK_BACK);
  Key(VK_DELETE);
  EXPECT_EQ(Text(notes), u"line one\r\nline two");
  EXPECT_TRUE(Changes(Commands(), kNotesId).empty());
  Key(VK_HOME);
  Key(VK_END, true);
  // Home and End stay within the caret's line: the selection ends at 8, the length of "line one",
  // and not at the end of the whole text.
  EXPECT_EQ(Selection(notes), std::make_pair(DWORD{0}, DWORD{8}));
  EXPECT_EQ(SendMessage(notes, EM_GETLINECOUNT, 0, 0), 2);
  // The program may still change it, and EM_SETREADONLY lets the user in.
  SendMessage(notes, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"first"));
  // The selection 0 to 8 left by Home and End is what gets replaced, so only the first line
  // changes. The caret then stands after "first", which is why the "s" typed below lands there.
  EXPECT_EQ(Text(notes), u"first\r\nline two");
  SendMessage(notes, EM_SETREADONLY, FALSE, 0);
  Type(u"s");
  EXPECT_EQ(Text(notes), u"firsts\r\nline two");
  // One change comes from EM_REPLACESEL and one from the typed "s"; the refused keys added none.
  EXPECT_EQ(Changes(Commands(), kNotesId).size(), 2u);
}

TEST_F(RawEdits, FocusIsToldAndTabSelectsTheWholeText) {
  HWND edit = Control(kEditId);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Kestrune"));
  Key(VK_TAB);
  Key(VK_TAB, true);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{8}));
  // The box losing the focus reports before the one gaining it. The list has no EN_SETFOCUS ahead
  // of the first EN_KILLFOCUS, so the edit box must already hold the focus before the first Tab.
  const std::vector<TNote> focus{{WM_COMMAND, kEditId, EN_CHANGE},
                                 {WM_COMMAND, kEditId, EN_KILLFOCUS},
                                 {WM_COMMAND, kNotesId, EN_SETFOCUS},
                                 {WM_COMMAND, kNotesId, EN_KILLFOCUS},
                                 {WM_COMMAND, kEditId, EN_SETFOCUS}};
  EXPECT_EQ(Commands(), focus);
}

struct TSelectionCase {
  WPARAM Start;
  LPARAM End;
  DWORD ExpectedStart;
  DWORD ExpectedEnd;
};

TEST_F(RawEdits, SetSelClampsOrdersAndTakesTheSelectionAway) {
  HWND edit = Control(kEditId);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Hello"));
  const TSelectionCase cases[] = {
      {0, -1, 0, 5},  // all
      {1, 3, 1, 3},
      {4, 2, 2, 4},                        // backwards: the lower one starts
      {2, 99, 2, 5},                       // past the end
      {static_cast<WPARAM>(-1), 0, 5, 5},  // taken away; the caret stays where it was
  };
  // The order of the cases matters: the last one expects 5, 5 because the case before it, 2 to 99,
  // left the caret at the end of "Hello".
  for (const TSelectionCase& c : cases) {
    SendMessage(edit, EM_SETSEL, c.Start, c.End);
    EXPECT_EQ(Selection(edit), std::make_pair(c.ExpectedStart, c.ExpectedEnd))
        << static_cast<intptr_t>(c.Start) << ", " << c.End;
  }
  SendMessage(edit, EM_SETSEL, 1, 4);
  // With null pointers the answer is only the packed value: the start in the low word and the end
  // in the high word, here 0x40001.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(1 | (4 << 16)));
}

TEST_F(RawEdits, TextMessagesCutToTheBufferAndOnlySingleLineBoxesTellWmSetText) {
  HWND edit = Control(kEditId);
  HWND notes = Control(kNotesId);
  for (HWND box : {edit, notes}) SendMessage(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Burn"));
  EXPECT_EQ(Commands(), (std::vector<TNote>{{WM_COMMAND, kEditId, EN_CHANGE}}));
  char16_t buffer[3] = {u'x', u'x', u'x'};
  // The count includes the terminating null, so 3 leaves room for "Bu" and the answer is 2, the
  // characters copied without the null. A count of 0 has no room even for the null and copies
  // nothing.
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_EQ(String(buffer), u"Bu");
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(GetWindowTextLength(notes), 4);
  EXPECT_EQ(Text(Control(kLabelId)), u"&Name:");
  EXPECT_EQ(Text(Control(IDOK)), u"OK");
}

// A program's own procedure in front of the box (kept in GWLP_USERDATA) drops the digits.
LRESULT NoDigits(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning without forwarding swallows the character, so the box neither inserts it nor reports
  // a change.
  if (message == WM_CHAR && wParam >= u'0' && wParam <= u'9') return 0;
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_USERDATA));
  return CallWindowProc(previous, window, message, wParam, lParam);
}

TEST_F(RawEdits, ASubclassingProcedureSeesTheKeysFirst) {
  HWND edit = Control(kEditId);
  // The inner call runs first and returns the procedure it displaced, which the outer call stores.
  // That must be done before the next message arrives, because NoDigits reads it for each message
  // it passes on.
  SetWindowLongPtr(edit, GWLP_USERDATA, SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoDigits)));
  Type(u"a1b2");
  EXPECT_EQ(Text(edit), u"ab");
}

TEST_F(RawEdits, AMultiLineBoxWithWantReturnTakesEnter) {
  HWND notes = Control(kNotesId);
  SendMessage(notes, EM_SETREADONLY, FALSE, 0);
  SetWindowLongPtr(notes, GWL_STYLE, GetWindowLongPtr(notes, GWL_STYLE) | ES_WANTRETURN);
  SetFocus(notes);
  SendMessage(notes, EM_SETSEL, 0, 0);
  // Drops the notes gathered so far, such as the one for the focus, so that the list below holds
  // just the change made by Enter.
  Notes.clear();
  Key(VK_RETURN);
  EXPECT_EQ(Text(notes), u"\r\nline one\r\nline two");
  EXPECT_EQ(SendMessage(notes, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(Commands(), (std::vector<TNote>{{WM_COMMAND, kNotesId, EN_CHANGE}}));
}

TEST_F(RawEdits, AMultiLineBoxWrapsAtItsWidthUnlessItScrollsSideways) {
  struct TCase {
    const char16_t* Text;
    DWORD Style;
    bool Wrapped;
  };
  const TCase cases[] = {
      {u"one two three four five six seven eight", ES_MULTILINE, true},
      {u"onetwothreefourfivesixseveneight", ES_MULTILINE, true},  // a word longer than the line
      {u"one two three four five six seven eight", ES_MULTILINE | ES_AUTOHSCROLL, false},
      {u"one two three four five six seven eight", 0, false},
      {u"one two", ES_MULTILINE, false},
  };
  int id = 40;
  for (const TCase& c : cases) {
    HWND box = Make(u"Edit", c.Text, c.Style, {10, 110, 110, 140}, id++);
    const LRESULT lines = SendMessage(box, EM_GETLINECOUNT, 0, 0);
    // Checks only whether there is more than one line, since the exact number depends on the
    // font's widths.
    EXPECT_EQ(lines > 1, c.Wrapped) << String(c.Text).size() << " " << c.Style << " " << lines;
    EXPECT_EQ(Text(box), c.Text);  // wrapping leaves the text alone
    // The id was already raised when the box was made, so 41 here means the first case, whose box
    // has id 40.
    if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"); keep && id == 41)
      RenderWindowToPng(Dialog, (std::filesystem::path(keep) / "raw-wrapped-edit.png").u16string());
    DestroyWindow(box);
  }
}

}  // namespace
