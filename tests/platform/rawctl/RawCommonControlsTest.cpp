// The common controls among the raw classes: a tab control over a report list and an
// owner-drawn one, and a progress bar.
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "platform/vcl/controls/Windowing.h"
#include "tests/platform/rawctl/RawDialog.h"

namespace {

namespace fs = std::filesystem;

// Control returns the first child that has the id asked for, so the ids within one dialog must
// differ.
constexpr int kTabsId = 30;
constexpr int kReportId = 31;
constexpr int kDrawnId = 32;
constexpr int kProgressId = 33;

// The columns follow the order of the titles in Fill. The first text goes in with its row, the
// other two as subitems 1 and 2.
const char16_t* const kRows[][3] = {{u"0040A1F0", u"Kestrune", u"TFrmMain.Burn"},
                                    {u"0040B000", u"Kestrune", u"TJob.Run"},
                                    {u"77E81234", u"kernel", u"RaiseException"}};

// Replaces the fixture's label, boxes and buttons with common controls. The tests read results
// from the controls' own messages, from pixels of a rendered picture and from the notes Recorder
// keeps.
class CommonControls : public RawDialogFixture {
 protected:
  // SetUp calls this once Recorder is in place, so whatever the controls send while they are made
  // is recorded. SetUp then empties Notes but not ListChanges, so filling the lists must raise no
  // LVN_ITEMCHANGED if the click test is to count exactly one. There is no edit box here, so
  // SetUp's SetFocus gets a null window.
  void MakeControls() override {
    HWND tabs = Make(kTabClass, u"", WS_TABSTOP, {10, 10, 310, 150}, kTabsId);
    for (const char16_t* caption : {u"Details", u"Call stack"}) {
      TCITEM tab;
      tab.mask = TCIF_TEXT;
      tab.pszText = caption;
      // Index 9 lies past the end, so each tab is appended: Details becomes 0 and Call stack 1.
      SendMessage(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&tab));
    }
    // The rectangle starts as the tab control's own place in the dialog. TCM_ADJUSTRECT with FALSE
    // shrinks it to the area left for a page, and both lists are put there. They are children of
    // the dialog and siblings of the tabs, so switching tabs does not show or hide them.
    RECT page{10, 10, 310, 150};
    SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    Fill(Make(kListViewClass, u"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, page, kReportId));
    HWND drawn =
        Make(kListViewClass, u"", LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | WS_TABSTOP, page, kDrawnId);
    // Both lists take the same place, so one has to be hidden for the other to be seen and
    // clicked.
    ShowWindow(drawn, SW_HIDE);
    Fill(drawn);
    HWND progress = Make(kProgressClass, u"", 0, {10, 160, 310, 180}, kProgressId);
    // The bar is 300 pixels wide for a range of 200, so position 50 fills 75 pixels.
    SendMessage(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 200));
    SendMessage(progress, PBM_SETPOS, 50, 0);
  }

  // Gives a list three columns of 70, 90 and 110 pixels, then the three rows of kRows. The columns
  // must come first, since subitem texts belong to columns.
  static void Fill(HWND list) {
    int width = 70;
    for (const char16_t* title : {u"Address", u"Module", u"Function"}) {
      LVCOLUMN column;
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = title;
      column.cx = width;
      width += 20;
      SendMessage(list, LVM_INSERTCOLUMN, 9, reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 0; row < 3; ++row) {
      LVITEM item;
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = row;
      item.pszText = const_cast<char16_t*>(kRows[row][0]);
      // The row's own value comes back with its change notices: row 1 carries 101.
      item.lParam = 100 + row;
      SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
      // The same item is used again. LVM_SETITEMTEXT takes the row from WPARAM and the column from
      // iSubItem.
      for (int sub = 1; sub < 3; ++sub) {
        item.iSubItem = sub;
        item.pszText = const_cast<char16_t*>(kRows[row][sub]);
        SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      }
    }
  }

  // Renders the dialog to a PNG and reads it back as an image. The file stays when
  // KES_SCREENSHOT_DIR names a folder; otherwise it goes to the temporary folder and is removed
  // after loading. The check is an EXPECT because an ASSERT cannot be used in a function that
  // returns a value.
  QImage Shot(const char* name) {
    const fs::path dir =
        std::getenv("KES_SCREENSHOT_DIR") ? fs::path(std::getenv("KES_SCREENSHOT_DIR")) : fs::temp_directory_path();
    const fs::path shot = dir / name;
    EXPECT_TRUE(RenderWindowToPng(Dialog, shot.u16string()));
    QImage picture(QString::fromStdString(shot.string()));
    if (!std::getenv("KES_SCREENSHOT_DIR")) fs::remove(shot);
    return picture;
  }

  // Pixel of the picture at a point given in a control's client coordinates. The picture's origin
  // is the dialog's, so the point goes through the screen to the dialog: {30, 10} in the progress
  // bar, which sits at (10, 160), is read at (40, 170).
  QColor At(const QImage& shot, int id, POINT client) {
    ClientToScreen(Control(id), client);
    ScreenToClient(Dialog, client);
    return shot.pixelColor(client.x, client.y);
  }

  // A point in the middle of the row's height and 20 pixels in from its left edge, which is within
  // the 70-pixel first column.
  POINT RowPoint(int id, int row) {
    RECT rect;
    SendMessage(Control(id), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return POINT{rect.left + 20, (rect.top + rect.bottom) / 2};
  }

  // Searching from -1 includes row 0. The answer is -1 when no row is selected.
  int Selected(int id) {
    return static_cast<int>(SendMessage(Control(id), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }

  // The control's notification codes in order of arrival. Recorder keeps their low words, so
  // expected values must be cast to WORD as well.
  std::vector<WORD> Notices(int id) {
    std::vector<WORD> codes;
    for (const TNote& note : Seen(WM_NOTIFY))
      if (note.Id == id) codes.push_back(note.Code);
    return codes;
  }
};

// The size counts the terminating zero and must not exceed the buffer's 32: with 4, "77E81234"
// comes back as "77E".
String ItemText(HWND list, int row, int sub, int size) {
  char16_t buffer[32] = {};
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = buffer;
  item.cchTextMax = size;
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

TEST_F(CommonControls, ShowTheReportTheTabsAndTheProgress) {
  QImage shot = Shot("raw-report.png");
  ASSERT_EQ(shot.size(), QSize(320, 200));
  // A quarter of the range: the bar fills the first quarter of the progress window.
  EXPECT_EQ(At(shot, kProgressId, {30, 10}), Colour(GetSysColor(COLOR_HIGHLIGHT)));
  // The filled part ends at 75, so 30 lies inside it and 150 beyond it.
  EXPECT_EQ(At(shot, kProgressId, {150, 10}), Colour(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(At(shot, kReportId, {40, 3}), Colour(GetSysColor(COLOR_BTNFACE)));  // the header
  EXPECT_EQ(At(shot, kReportId, {250, 80}), Colour(GetSysColor(COLOR_WINDOW)));
  HWND report = Control(kReportId);
  EXPECT_EQ(SendMessage(report, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(ItemText(report, 1, 2, 32), u"TJob.Run");
  EXPECT_EQ(ItemText(report, 2, 0, 4), u"77E");  // cut to the buffer
  EXPECT_EQ(SendMessage(report, LVM_GETCOLUMNWIDTH, 2, 0), 110);
  // The page area and the window area are each other's adjustment.
  RECT rect{0, 0, 300, 140};
  SendMessage(Control(kTabsId), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  // The row of tabs takes its height from the top of the page.
  EXPECT_GT(rect.top, 10);
  SendMessage(Control(kTabsId), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<LONG>{0, 0, 300, 140}));
}

// The size a report needs: its columns across, its header and the asked rows down.
TEST_F(CommonControls, ApproximateViewRectFitsTheRows) {
  HWND report = Control(kReportId);
  RECT first{}, last{};
  SendMessage(report, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessage(report, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
  const int row = first.bottom - first.top;
  // The answer packs the width in the low word and the height in the high word. A row count of -1
  // asks for all rows, and the -1 in LPARAM proposes no size.
  const auto needed = [report](WPARAM rows) {
    return static_cast<uintptr_t>(SendMessage(report, LVM_APPROXIMATEVIEWRECT, rows, -1));
  };
  EXPECT_EQ(HIWORD(needed(WPARAM(-1))), last.bottom) << "all rows";
  EXPECT_EQ(HIWORD(needed(5)), first.top + 5 * row);
  EXPECT_EQ(HIWORD(needed(0)), first.top) << "the header alone";
  EXPECT_EQ(LOWORD(needed(0)), last.right);
}

TEST_F(CommonControls, AClickSelectsARowAndTheKeysMoveIt) {
  Click(Control(kReportId), RowPoint(kReportId, 1));
  EXPECT_EQ(Selected(kReportId), 1);
  // One click makes one change, with selection and focus together in its new state.
  ASSERT_EQ(ListChanges.size(), 1u);
  EXPECT_EQ(ListChanges[0].iItem, 1);
  EXPECT_EQ(ListChanges[0].uNewState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(ListChanges[0].lParam, 101);
  EXPECT_EQ(Notices(kReportId), (std::vector<WORD>{static_cast<WORD>(LVN_ITEMCHANGED), static_cast<WORD>(NM_CLICK)}));
  // Each move starts where the last one ended. The second Down stays on the last row and Up stays
  // on the first, so the keys do not wrap.
  const std::pair<WORD, int> moves[] = {{VK_DOWN, 2}, {VK_DOWN, 2}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, 2}};
  for (auto [key, expected] : moves) {
    Key(key);
    EXPECT_EQ(Selected(kReportId), expected) << key;
  }
  // End left row 2 selected, and a single-selection list must have let go of row 1.
  EXPECT_EQ(SendMessage(Control(kReportId), LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);
  Click(Control(kReportId), {60, 110});  // below the rows: nothing is chosen
  EXPECT_EQ(Selected(kReportId), -1);
}

TEST_F(CommonControls, TabsChangeByClickAndArrowsAndTheParentMayKeepOne) {
  HWND tabs = Control(kTabsId);
  RECT second;
  SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  Click(tabs, {second.left + 5, second.top + 5});
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetFocus(), tabs);
  Key(VK_LEFT);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
  const WORD changing = static_cast<WORD>(TCN_SELCHANGING), change = static_cast<WORD>(TCN_SELCHANGE);
  // The click and the arrow each give a pair: the question first, then the news of the change.
  EXPECT_EQ(Notices(kTabsId), (std::vector<WORD>{changing, change, changing, change}));
  Notes.clear();
  // Recorder now answers TRUE, which refuses the change, so TCN_SELCHANGING comes without a
  // TCN_SELCHANGE after it.
  KeepTab = true;
  Key(VK_RIGHT);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Notices(kTabsId), (std::vector<WORD>{changing}));
  // The answer is the tab that was selected before, still 0 because the arrow was refused.
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 1, 0), 0);
  EXPECT_EQ(Notices(kTabsId), (std::vector<WORD>{changing}));  // set by the program: no one told
}

TEST_F(CommonControls, OwnerDrawnRowsAreMeasuredAndDrawnByTheParent) {
  ShowWindow(Control(kReportId), SW_HIDE);
  ShowWindow(Control(kDrawnId), SW_SHOW);
  SendMessage(Control(kTabsId), TCM_SETCURSEL, 1, 0);
  LVITEM select;
  select.state = select.stateMask = LVIS_SELECTED;
  SendMessage(Control(kDrawnId), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
  // Drops the notes made so far, so that the draws counted below are those of the rendering.
  Notes.clear();
  QImage shot = Shot("raw-owner-drawn-rows.png");
  EXPECT_EQ(Seen(WM_DRAWITEM),
            (std::vector<TNote>{{WM_DRAWITEM, 0, 0}, {WM_DRAWITEM, 1, ODS_SELECTED}, {WM_DRAWITEM, 2, 0}}));
  EXPECT_EQ(RowPoint(kDrawnId, 1).y, static_cast<LONG>(kRowHeight + kRowHeight / 2));  // no header
  // With rows of 24 pixels, y 50 is just inside the third row and y 74 just below it. Both points
  // are far left of the centred text.
  EXPECT_EQ(At(shot, kDrawnId, {5, static_cast<LONG>(kRowHeight * 2 + 2)}), Colour(kRowFace));
  EXPECT_EQ(At(shot, kDrawnId, {5, static_cast<LONG>(kRowHeight * 3 + 2)}), Colour(GetSysColor(COLOR_WINDOW)));
}

TEST_F(CommonControls, ProgressStaysInItsRangeAndStepsRoundIt) {
  HWND progress = Control(kProgressId);
  // Answer is what the message itself returns, Position what PBM_GETPOS gives afterwards.
  struct TCase {
    UINT Message;
    WPARAM WParam;
    LRESULT Answer;
    LRESULT Position;
  };
  // The order matters, since each case starts from the position the one before it left. Setting,
  // moving and stepping answer with the old position, and PBM_SETSTEP with the old step, here 10.
  // PBM_GETRANGE gives the lower limit for TRUE and the upper for FALSE.
  const TCase cases[] = {
      {PBM_SETPOS, 250, 50, 200},                     // clamped to the top
      {PBM_SETPOS, static_cast<WPARAM>(-5), 200, 0},  // and to the bottom
      {PBM_DELTAPOS, 30, 0, 30},
      {PBM_SETSTEP, 40, 10, 30},
      {PBM_SETPOS, 190, 30, 190},
      {PBM_STEPIT, 0, 190, 30},  // 230 goes round to 30
      {PBM_GETRANGE, TRUE, 0, 30},
      {PBM_GETRANGE, FALSE, 200, 30},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SendMessage(progress, c.Message, c.WParam, 0), c.Answer) << std::hex << c.Message;
    EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), c.Position) << std::hex << c.Message;
  }
  EXPECT_EQ(SendMessage(progress, PBM_SETRANGE32, 50, 80), MAKELPARAM(0, 200));
  // The position was 30, below the new range of 50 to 80, so it moves up to 50.
  EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), 50);
}

}  // namespace
