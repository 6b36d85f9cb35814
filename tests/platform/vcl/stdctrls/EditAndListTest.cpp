/*
 * Checks edits, memos, list boxes and combo boxes by treating them as a user and a program would:
 * synthetic keys and clicks on one side, properties and window messages on the other. The tests
 * place controls on the fixture's form, give one the focus where keys are needed, and compare its
 * text, choice and logged events. Many of them hold the two sides apart, since a user's choice
 * fires events that the same change made by code does not. Painting is checked by rendering a
 * control to a picture and counting pixels of one colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrlsValues.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

TEST_F(StdControls, EditTakesTypedKeysThroughItsMessages) {
  auto* edit = Place<TEdit>(10, 10, 120, 23);
  std::vector<String> changes;
  std::vector<WORD> keysSeen;
  // Logs the text as it stands when the event fires, so the log shows that the text is already
  // updated by then: "a", "ab", and "a" again after Backspace.
  edit->OnChange = [&](TPersistent*) { changes.push_back(edit->Text()); };
  edit->OnKeyDown = [&](TPersistent*, WORD& key, TShiftState) { keysSeen.push_back(key); };
  Focus(*edit);
  InputKey('A');
  InputKey('B');
  InputKey(VK_BACK);
  EXPECT_EQ(edit->Text(), u"a");
  EXPECT_EQ(changes, (std::vector<String>{u"a", u"ab", u"a"}));
  // OnKeyDown sees key codes, hence capital 'A' and 'B', although without Shift the characters
  // typed are lower case.
  EXPECT_EQ(keysSeen, (std::vector<WORD>{'A', 'B', VK_BACK}));
  EXPECT_TRUE(edit->Modified());
}

TEST_F(StdControls, EditKeyHandlerCanSwallowAKey) {
  auto* edit = Place<TEdit>(10, 10, 120, 23);
  edit->OnKeyPress = [](TPersistent*, char16_t& key) {
    // Setting the key to 0 drops the character. The X key arrives here as 'x' because Shift is not
    // held.
    if (key == u'x') key = 0;
  };
  Focus(*edit);
  InputKey('X');
  InputKey('Y');
  EXPECT_EQ(edit->Text(), u"y");
}

TEST_F(StdControls, EditLimitsAndCasesWhatIsTyped) {
  auto* edit = Place<TEdit>(10, 10, 120, 23);
  edit->SetMaxLength(3);
  edit->SetCharCase(ecUpperCase);
  Focus(*edit);
  // The fourth key exceeds the limit of three and must be dropped, while the other three are
  // turned into upper case.
  for (WORD key : {'A', 'B', 'C', 'D'}) InputKey(key);
  EXPECT_EQ(edit->Text(), u"ABC");
  edit->SetText(u"xyzw");
  EXPECT_EQ(edit->Text(), u"xyzw");  // code is not limited, as the class library does
}

TEST_F(StdControls, EditSelectionReplacesThroughMessages) {
  auto* edit = Place<TEdit>(10, 10, 120, 23);
  edit->SetText(u"hello world");
  // The end position is one past the last selected character, so 0 to 5 covers "hello".
  edit->Perform(EM_SETSEL, 0, 5);
  EXPECT_EQ(edit->SelText(), u"hello");
  String replacement = u"HELLO";
  edit->Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(replacement.c_str()));
  EXPECT_EQ(edit->Text(), u"HELLO world");
  // The caret ends up behind the inserted text: start 0 plus five characters.
  EXPECT_EQ(edit->SelStart(), 5);
}

TEST_F(StdControls, MemoKeepsLinesAndTextTogether) {
  auto* memo = Place<TMemo>(10, 10, 200, 100);
  memo->Lines()->Add(u"first");
  memo->Lines()->Add(u"second");
  // Each line that is added brings its own line break, so the text ends with one too.
  EXPECT_EQ(memo->Text(), u"first\r\nsecond\r\n");
  Focus(*memo);
  // With everything selected, Z replaces both lines. Return then splits the text and Q starts the
  // second line, which leaves two lines.
  memo->SelectAll();
  InputKey('Z');
  InputKey(VK_RETURN);
  InputKey('Q');
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Get(0), u"z");
  EXPECT_EQ(memo->Lines()->Get(1), u"q");
}

// The lines a word-wrapped memo shows, read as a program reads them from the edit.
std::vector<String> ShownLines(TMemo& memo) {
  std::vector<String> lines;
  const String text = memo.Text();
  for (int line = 0;; ++line) {
    const auto start = memo.Perform(EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    // A negative index says that there is no such line, and this is the only way out of the loop.
    if (start < 0) return lines;
    // EM_LINELENGTH takes the index of a character in the line, not the line's number, so the
    // start just found is passed. A line starting at 7 with length 5 is cut out as substr(7, 5).
    const auto length = memo.Perform(EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    lines.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
  }
}

// A memo wraps where the desktop's edit does: after spaces and after a hyphen between words,
// a word wider than the line by characters; never after the "/" of "kB/s" or of a path.
TEST_F(StdControls, WrappedMemoBreaksLinesOnlyBetweenWords) {
  const String texts[] = {u"Speed: 1234 kB/s", u"Written 12 MB at 1234 kB/s to /media/disc/folder/file.iso now",
                          u"Twenty-four files", u"/a/very/long/path/without/any/space/in/it/at/all"};
  auto* memo = Place<TMemo>(10, 10, 300, 200);
  for (const String& text : texts) {
    memo->SetText(text);
    // Steps of 7 from 40 to 299 give 38 widths for each text, so the breaks fall at many different
    // places in it.
    for (int width = 40; width <= 300; width += 7) {
      SCOPED_TRACE(testing::Message() << StringToUtf8(text) << " at " << width);
      memo->SetBounds(10, 10, width, 200);
      const std::vector<String> lines = ShownLines(*memo);
      String whole;
      for (const String& line : lines) whole += line;
      // The pieces joined together must give back the whole text: wrapping may neither drop the
      // space at a break nor show a character twice. The sample texts have no line breaks of their
      // own that could upset this.
      EXPECT_EQ(whole, memo->Text());
      // Leaves out the last line, which ends with the text and not at a break. Adding to i, not
      // subtracting from the size, keeps the test right for an empty list as well.
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const String& line = lines[i];
        const bool betweenWords = line.ends_with(u" ") || line.ends_with(u"-");
        // Only a word wider than the whole line is cut inside, so it stands alone on its lines.
        EXPECT_TRUE(betweenWords || line.find(u' ') == String::npos) << StringToUtf8(line);
        EXPECT_FALSE(line.ends_with(u"kB/")) << StringToUtf8(line);
      }
    }
  }
  delete memo;
}

TEST_F(StdControls, ListBoxClickSelectsAndFiresOnClick) {
  auto* list = Place<TListBox>(10, 10, 150, 120);
  list->Items()->Add(u"one");
  list->Items()->Add(u"two");
  list->Items()->Add(u"three");
  int clicks = 0;
  list->OnClick = [&](TPersistent*) { ++clicks; };
  TRect second = list->ItemRect(1);
  InputClick(*list, Point(second.Left + 5, second.Top + 3));
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  Focus(*list);
  // Moves the choice from row 1 to row 2 and counts as the second click, because a choice made by
  // key fires OnClick too.
  InputKey(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->Perform(LB_GETCURSEL, 0, 0), 2);
  list->SetItemIndex(0);
  EXPECT_EQ(clicks, 2);  // only the user's choices click
}

// As the system's list, only the left button chooses: a right or middle click on another item
// leaves the choice, and no OnClick.
TEST_F(StdControls, ListBoxChoosesWithTheLeftButtonAlone) {
  for (TMouseButton button : {mbRight, mbMiddle}) {
    SCOPED_TRACE(button == mbRight ? "right" : "middle");
    auto* list = Place<TListBox>(10, 10, 150, 120);
    list->Items()->Add(u"one");
    list->Items()->Add(u"two");
    int clicks = 0;
    list->OnClick = [&](TPersistent*) { ++clicks; };
    // A left click first chooses row 0 and brings the count to 1. The other button then clicks row
    // 1, and neither the choice nor the count may change.
    InputClick(*list, Point(5, list->ItemRect(0).Top + 3));
    InputClick(*list, Point(5, list->ItemRect(1).Top + 3), button);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    // Both rounds use the same spot on the form, so the list has to go before the next one is
    // placed there.
    delete list;
  }
}

TEST_F(StdControls, SortedListBoxKeepsItemsInOrder) {
  auto* list = Place<TListBox>(10, 10, 150, 120);
  list->SetSorted(true);
  for (const char16_t* text : {u"pear", u"apple", u"fig"}) list->Items()->Add(text);
  EXPECT_EQ(list->Items()->Get(0), u"apple");
  EXPECT_EQ(list->Items()->Get(2), u"pear");
  EXPECT_EQ(list->ItemAtPos(Point(5, 2), true), 0);
  // The three rows end above y = 115, so the point is inside the list but on no row, and the
  // answer is -1.
  EXPECT_EQ(list->ItemAtPos(Point(5, 115), true), -1);
}

// Rows added or deleted one at a time, as a program fills a list: the rows a person chose
// stay chosen and the rows in view stay in view.
TEST_F(StdControls, ListBoxRowsAddedOrDeletedKeepTheChoiceAndTheView) {
  struct Case {
    bool multiSelect;
    std::vector<String> chosen;
  };
  for (const Case& c : {Case{false, {u"row 49"}}, Case{true, {u"row 48", u"row 49"}}}) {
    SCOPED_TRACE(c.multiSelect);
    auto* list = Place<TListBox>(10, 10, 150, 120);
    list->SetSorted(true);
    list->SetMultiSelect(c.multiSelect);
    // The numbers all have two digits, so sorting by text keeps them in numeric order: "row 10" at
    // index 0 up to "row 49" at index 39.
    for (int i = 10; i < 50; ++i) list->Items()->Add(u"row " + IntToStr(i));
    Focus(*list);
    // End chooses the last row and scrolls down to it. With multiple selection, Shift+Up then
    // extends the choice to "row 48".
    InputKey(VK_END);
    if (c.multiSelect) InputKey(VK_UP, TShiftState{ssShift});
    const int top = list->TopIndex();
    // The list must really be scrolled, or the later checks of the top index would prove nothing.
    ASSERT_GT(top, 0);
    // Gathers the chosen rows by text, because rows added above them change their indexes.
    const auto chosen = [&] {
      std::vector<String> texts;
      for (int i = 0; i < list->Count(); ++i)
        if (list->Selected(i)) texts.push_back(list->Items()->Get(i));
      return texts;
    };
    ASSERT_EQ(chosen(), c.chosen);
    const String current = list->Items()->Get(list->ItemIndex());

    // "row 05" sorts to the very top and "row 30b" just after "row 30", both ahead of the chosen
    // rows. "row 49" thus moves from index 39 to 41, and back to 40 when row 0 is deleted, yet it
    // must stay chosen.
    list->Items()->Add(u"row 05");
    list->Items()->Add(u"row 30b");
    EXPECT_EQ(chosen(), c.chosen);
    EXPECT_EQ(list->Items()->Get(list->ItemIndex()), current);
    EXPECT_EQ(list->TopIndex(), top);
    list->Items()->Delete(0);
    EXPECT_EQ(chosen(), c.chosen);
    EXPECT_EQ(list->Items()->Get(list->ItemIndex()), current);
    EXPECT_EQ(list->TopIndex(), top);
    delete list;
  }
}

// Many rows at once into a sorted list, as a program reads a file into one: each lands in
// order and the chosen row stays chosen.
TEST_F(StdControls, SortedListBoxTakesManyRowsAtOnce) {
  auto* list = Place<TListBox>(10, 10, 150, 120);
  list->SetSorted(true);
  for (const char16_t* text : {u"m", u"x"}) list->Items()->Add(text);
  Focus(*list);
  InputKey(VK_END);
  ASSERT_EQ(list->ItemIndex(), 1);
  TStringList read;
  // Out of order on purpose, and the letters fall before, between and after the rows "m" and "x"
  // already there. The chosen "x" moves from index 1 to 4.
  for (const char16_t* text : {u"c", u"y", u"a", u"n"}) read.Add(text);
  list->Items()->AddStrings(read);
  ASSERT_EQ(list->Count(), 6);
  EXPECT_EQ(list->Items()->Text(), u"a\r\nc\r\nm\r\nn\r\nx\r\ny\r\n");
  EXPECT_EQ(list->Items()->Get(list->ItemIndex()), u"x");
  EXPECT_EQ(list->ItemAtPos(Point(5, list->ItemRect(5).Top + 2), true), 5);
  delete list;
}

TEST_F(StdControls, MultiSelectListBoxCountsSelection) {
  auto* list = Place<TListBox>(10, 10, 150, 120);
  list->SetMultiSelect(true);
  for (const char16_t* text : {u"a", u"b", u"c"}) list->Items()->Add(text);
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  EXPECT_EQ(list->SelCount(), 2);
  // Three items have the indexes 0 to 2, so 3 is just past the end and must throw, not answer
  // false.
  EXPECT_THROW(list->Selected(3), EListError);
  list->ClearSelection();
  EXPECT_EQ(list->SelCount(), 0);
}

TEST_F(StdControls, OwnerDrawnListBoxPaintsThroughOnDrawItem) {
  auto* list = Place<TListBox>(10, 10, 150, 120);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->Items()->Add(u"red");
  list->Items()->Add(u"blue");
  std::vector<int> drawn;
  list->OnDrawItem = [&](TPersistent*, int index, TRect rect, TOwnerDrawState) {
    drawn.push_back(index);
    list->Canvas()->Brush()->SetColor(index == 0 ? clRed : clBlue);
    list->Canvas()->FillRect(rect);
  };
  list->Repaint();
  String path = PicturePath("vclstd_ownerdraw.png");
  // Rendering the form paints the list, so by the next check the handler must have been called for
  // row 1.
  ASSERT_TRUE(Form->RenderToPng(path));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
  EXPECT_EQ(list->ItemRect(1).Height(), 20);
}

TEST_F(StdControls, ComboBoxUserChoiceFiresChangeAndSelect) {
  auto* combo = Place<TComboBox>(10, 10, 150, 23);
  combo->SetStyle(csDropDownList);
  for (const char16_t* text : {u"TAO", u"DAO", u"DAO96"}) combo->Items()->Add(text);
  std::vector<String> events;
  combo->OnChange = [&](TPersistent*) { events.push_back(u"change " + combo->Text()); };
  combo->OnSelect = [&](TPersistent*) { events.push_back(u"select"); };
  // Choosing by code must stay silent, so the log is still empty when the Down key makes the first
  // choice by a user.
  combo->SetItemIndex(0);
  EXPECT_TRUE(events.empty());
  Focus(*combo);
  InputKey(VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // OnChange comes before OnSelect, and it already sees the new text.
  EXPECT_EQ(events, (std::vector<String>{u"change DAO", u"select"}));
  EXPECT_EQ(combo->Perform(CB_GETCURSEL, 0, 0), 1);
  // A csDropDownList box takes no free text, so a string that is not among its items leaves the
  // choice as it was.
  combo->SetText(u"nothing of the list");
  EXPECT_EQ(combo->Text(), u"DAO");
}

// Pixels of the control's picture in the colour; the picture is kept as keepAs in
// KES_SCREENSHOT_DIR when both are given.
int PixelsOf(TControl& control, COLORREF colour, const char* keepAs = nullptr) {
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's picture.
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("combo-focus-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(RenderControlToPng(control, shot.u16string()));
  QImage picture(QString::fromStdString(shot.string()));
  if (const char* keep = std::getenv("KES_SCREENSHOT_DIR"); keep && keepAs)
    std::filesystem::copy_file(shot, std::filesystem::path(keep) / keepAs,
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(shot);
  // A COLORREF holds red in its lowest byte and blue in its third, so the bytes are taken out one
  // by one for qRgb. RGB(0, 0, 255) is 0xFF0000 and becomes red 0, green 0, blue 255.
  const QRgb wanted = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  int count = 0;
  // Compares without the alpha byte. A picture that failed to load has no height, so the count is
  // then 0.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += (picture.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
  return count;
}

int HighlightedPixels(TControl& control, const char* keepAs = nullptr) {
  return PixelsOf(control, GetSysColor(COLOR_HIGHLIGHT), keepAs);
}

// The owner draws each row of the list in its own colour, and the chosen row in the box.
TEST_F(StdControls, OwnerDrawnComboBoxPaintsItsRowsAndItsChoiceThroughOnDrawItem) {
  for (TComboBoxStyle style : {csOwnerDrawFixed, csOwnerDrawVariable}) {
    auto* combo = Place<TComboBox>(10, 10, 150, 24);
    combo->SetStyle(style);
    combo->SetItemHeight(20);
    for (const char16_t* text : {u"red", u"blue", u"green"}) combo->Items()->Add(text);
    std::vector<std::pair<int, int>> rows;  // index and height of the list's rows drawn
    int faces = 0;
    // Asks for 30 pixels for row 1 only; the other rows keep the height they were offered.
    combo->OnMeasureItem = [](TPersistent*, int index, int& height) { height = index == 1 ? 30 : height; };
    combo->OnDrawItem = [&](TPersistent*, int index, TRect rect, TOwnerDrawState state) {
      // The same event paints the closed box and the rows of the open list. The odComboBoxEdit
      // state tells them apart, so only the list's rows are logged with their heights.
      if (state.Contains(odComboBoxEdit)) ++faces;
      else rows.emplace_back(index, rect.Height());
      combo->Canvas()->Brush()->SetColor(index == 0 ? clRed : index == 1 ? clBlue : clGreen);
      combo->Canvas()->FillRect(rect);
    };
    combo->SetItemIndex(1);
    // The closed box shows just the chosen row 1, so there must be plenty of blue and no red from
    // row 0.
    EXPECT_GT(PixelsOf(*combo, RGB(0, 0, 255), "combo-ownerdrawn.png"), 100);
    EXPECT_GT(faces, 0);
    EXPECT_EQ(PixelsOf(*combo, RGB(255, 0, 0)), 0);
    combo->SetDroppedDown(true);
    // The list paints as messages are handled, so this pumps until three rows are logged, but
    // gives up after 20 rounds; the row count is checked further down.
    for (int round = 0; round < 20 && rows.size() < 3; ++round) Pump();
    combo->SetDroppedDown(false);
    // Only the variable style follows the measure handler, so row 1 is 30 high there and keeps the
    // common 20 in the fixed style.
    const int variable = style == csOwnerDrawVariable ? 30 : 20;
    for (const auto& [index, height] : rows) EXPECT_EQ(height, index == 1 ? variable : 20) << index;
    EXPECT_GE(rows.size(), 3u);
    delete combo;
  }
}

// A list its drop-down handler fills drops down at its new size, the first time as after.
TEST_F(StdControls, AListFilledWhenItDropsDownShowsAllItsRows) {
  auto* combo = Place<TComboBox>(10, 10, 150, 23);
  combo->SetStyle(csDropDownList);
  combo->Items()->Add(u"max.");
  // Starts from one item and refills the list with five just as it opens, so a size worked out
  // before the handler ran would fit a single row.
  combo->OnDropDown = [combo](TPersistent*) {
    combo->Items()->Clear();
    for (const char16_t* text : {u"max.", u"1x", u"2x", u"4x", u"8x"}) combo->Items()->Add(text);
  };
  // The height of the list a click on the box's button opens; the list is closed again.
  const auto dropDownHeight = [combo] {
    InputClick(*combo, TPoint(combo->Width() - 8, combo->Height() / 2));
    for (int round = 0; round < 10 && !QApplication::activePopupWidget(); ++round) Pump();
    const QWidget* popup = QApplication::activePopupWidget();
    // A popup that never appeared counts as height 0, which fails the lower bound below and cannot
    // pass as two equal sizes.
    const int height = popup ? popup->height() : 0;
    combo->SetDroppedDown(false);
    Pump();
    return height;
  };
  const int first = dropDownHeight();
  const int second = dropDownHeight();
  // With the box 23 high the bound is 46, more than a list sized for one row should need.
  EXPECT_GT(second, 4 * combo->Height() / 2) << "five rows";
  EXPECT_EQ(first, second) << "the first drop-down is sized for the rows its handler added";
}

TEST_F(StdControls, AFocusedDropDownListShowsItsChoiceHighlighted) {
  auto* combo = Place<TComboBox>(10, 10, 150, 23);
  auto* other = Place<TEdit>(10, 40, 150, 23);
  combo->SetStyle(csDropDownList);
  for (const char16_t* text : {u"TAO", u"DAO"}) combo->Items()->Add(text);
  combo->SetItemIndex(1);
  // The choice is already set but the focus is not here yet, so none of the highlight colour may
  // appear. The same must hold again once the other control takes the focus.
  EXPECT_EQ(HighlightedPixels(*combo), 0);
  Focus(*combo);
  EXPECT_GT(HighlightedPixels(*combo, "combo-focused.png"), 100);
  Focus(*other);
  EXPECT_EQ(HighlightedPixels(*combo), 0);
  // An editable box keeps its own look.
  combo->SetStyle(csDropDown);
  Focus(*combo);
  EXPECT_EQ(HighlightedPixels(*combo), 0);
}

TEST_F(StdControls, EditableComboBoxReportsTyping) {
  auto* combo = Place<TComboBox>(10, 10, 150, 23);
  combo->Items()->Add(u"ab");
  int changes = 0;
  combo->OnChange = [&](TPersistent*) { ++changes; };
  Focus(*combo);
  InputKey('A');
  InputKey('B');
  EXPECT_EQ(combo->Text(), u"ab");
  // The typed text equals the first item, so that item counts as the current one although nobody
  // picked it from the list. OnChange fires once for each key.
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(changes, 2);
}

// A click moves the keyboard to the control clicked, away from the one Tab reached, where the
// desktop's control takes it; typing then goes there.
TEST_F(StdControls, AClickGivesTheControlTheKeyboard) {
  struct TCase {
    const char* name;
    // Creates the control only when its case runs, at the place the loop has worked out for it.
    std::function<TWinControl*(int, int)> place;
    bool takes;
    String typed;  // what "ab" typed after the click leaves in it; empty: not checked
  };
  const TCase cases[] = {
      {"edit", [&](int x, int y) { return Place<TEdit>(x, y, 100, 23); }, true, u"ab"},
      {"memo", [&](int x, int y) { return Place<TMemo>(x, y, 100, 60); }, true, u"ab"},
      {"combo box", [&](int x, int y) { return Place<TComboBox>(x, y, 100, 23); }, true, u"ab"},
      {"list box", [&](int x, int y) { return Place<TListBox>(x, y, 100, 60); }, true, u""},
      {"date picker", [&](int x, int y) { return Place<TDateTimePicker>(x, y, 100, 23); }, true, u""},
      {"progress bar", [&](int x, int y) { return Place<TProgressBar>(x, y, 100, 20); }, false, u""},
  };
  // The cases are laid out three to a row, 120 apart across and 130 down. Case 4, the date picker,
  // gets left 10 + 1 * 120 = 130 and top 10 + 1 * 130 = 140.
  int column = 0;
  for (const TCase& c : cases) {
    // Each pair in a place of its own on the form.
    const int left = 10 + (column % 3) * 120, top = 10 + (column / 3) * 130;
    ++column;
    auto* tabbed = Place<TEdit>(left, top, 100, 23);
    TWinControl* clicked = c.place(left, top + 40);
    Pump();
    // Gives the keyboard to the neighbouring edit first, so that the click has a focus to take
    // away or, for the progress bar, to leave alone.
    Focus(*tabbed);
    InputClick(*clicked, Point(5, 5));
    Pump();
    EXPECT_EQ(clicked->Focused(), c.takes) << c.name;
    // Exactly one of the pair may hold the focus, so a control that does not take it must leave it
    // with the edit.
    EXPECT_EQ(tabbed->Focused(), !c.takes) << c.name;
    if (c.typed.empty()) continue;
    InputText(u"ab");
    EXPECT_EQ(clicked->Text(), c.typed) << c.name;
    // The edit that had the focus before the click must receive none of the typed characters.
    EXPECT_EQ(tabbed->Text(), u"") << c.name;
  }
}

}  // namespace
