// The details page in a window of its own: tabs, the list with its drawn rows,
// the edit field, and what a person does to them.
#include "crashreport/dialogs/kovExceptDetailsPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "platform/gdi/GdiConsts.h"
#include "tests/crashreport/dialogs/DetailsTestText.h"
#include "tests/crashreport/dialogs/DialogInput.h"

namespace {

namespace fs = std::filesystem;

// Gives four tabs: the header fields, both threads together on one call-stack page, the modules,
// and the notes, whose 200 equal characters offer no separator to build a table from.
TDetailsReport SampleReport() {
  TDetailsReport report;
  report.header = {{u"date/time", u"2026-12-13, 20:30:00"},
                   {u"computer name", u"WORKSTATION"},
                   {u"exception message", u"Access violation at address 00401234 in module 'project1.exe'."}};
  report.sections = {
      {u"main thread ($1a4)", Joined({u"00401234 +01c project1.exe Unit1.pas  12 +3 TForm1.Button1Click",
                                      u"00405678 +000 project1.exe Unit1.pas 120 +0 TForm1.FormCreate",
                                      u"7c812afb +052 kernel32.dll                  RaiseException"})},
      {u"worker ($2b8)", Joined({u"00409abc +004 project1.exe Unit2.pas  40 +1 TWorker.Execute",
                                 u"0040a000 +010 project1.exe Unit2.pas  55 +2 TWorker.Run"})},
      {u"modules", Joined({u"00400000 project1.exe 1.0.0.0 c:\\app\\project1.exe",
                           u"7c800000 kernel32.dll 5.1.2.0 c:\\windows\\system32\\kernel32.dll",
                           u"7c900000 ntdll.dll    5.1.2.0 c:\\windows\\system32\\ntdll.dll"})},
      {u"notes", String(200, u'x')},
  };
  return report;
}

class DetailsPageTest : public testing::Test {
 protected:
  // The order matters. Forward finds the fixture through the window's user data, so that is set
  // before the window procedure is replaced, and the fonts exist before the page is given them.
  void SetUp() override {
    RegisterRawControlClasses();
    Dialog = CreateWindowEx(0, kDialogClass, u"Details", 0, 40, 40, 560, 300, nullptr, 0, nullptr, 0);
    SetWindowLongPtr(Dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(Dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Forward)));
    Font1 = CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    Font2 = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Courier New");
    MakePage();
    ShowWindow(Dialog, SW_SHOW);
    PumpDialog(Dialog);
  }
  void MakePage() {
    // The page gets a function that reads Report, not a fixed report, so a test can change the
    // member and then call ReportChanged.
    Page = std::make_unique<TExceptDetailsPage>(
        Dialog, RECT{8, 8, 552, 292}, [this] { return Report; }, Font1, Font2);
    Page->OnCopy = [this] { ++Copies; };
    Page->OnJumpToSource = [this](const String& line) { Jumps.push_back(line); };
  }
  void TearDown() override {
    // The page goes first, while its parent window and the fonts it was given still exist.
    // Destroying the dialog still sends messages through Forward, which by then finds Page null
    // and passes them on.
    Page.reset();
    DestroyWindow(Dialog);
    DeleteObject(AsObject(Font1));
    DeleteObject(AsObject(Font2));
  }

  // A window procedure has to be a plain function, so it is static and fetches the fixture from
  // the window. Notifications go to the page first, and those it takes are answered with 0; the
  // rest reaches the procedure the dialog had before. Nothing touches the page after ParentNotify,
  // since a handler may have freed it.
  static LRESULT Forward(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& self = *reinterpret_cast<DetailsPageTest*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    if (message == WM_NOTIFY && self.Page && self.Page->ParentNotify(*reinterpret_cast<const NMHDR*>(lParam))) return 0;
    return CallWindowProc(self.Previous, dialog, message, wParam, lParam);
  }

  // Clicks the middle of the tab instead of setting the selection, so the page sees what a
  // person's click would cause.
  void ChooseTab(int index) {
    RECT tab;
    SendMessage(Page->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    ClickAt(Dialog, Page->Handle(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  }

  RECT Row(int index) {
    RECT row;
    SendMessage(Page->View(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    return row;
  }

  // Reads a cell as the list shows it, cut to 127 characters and the closing zero.
  String ItemText(int row, int column) {
    char16_t text[128] = {};
    LVITEM item;
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessage(Page->View(), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }

  // Renders the dialog to a PNG file and loads it again to look at single pixels. The file is kept
  // when KES_SCREENSHOT_DIR names a folder; otherwise it goes to the temporary folder and is
  // removed once the picture is in memory.
  QImage Shot(const char* name) {
    const char* keep = std::getenv("KES_SCREENSHOT_DIR");
    const fs::path shot = (keep ? fs::path(keep) : fs::temp_directory_path()) / name;
    EXPECT_TRUE(RenderWindowToPng(Dialog, shot.u16string()));
    QImage picture(QString::fromStdString(shot.string()));
    if (!keep) fs::remove(shot);
    return picture;
  }

  // A pixel of the view, in its client coordinates.
  QColor At(const QImage& shot, POINT client) {
    // Goes by way of screen coordinates, because the view lies somewhere inside the dialog while
    // the picture is measured from the dialog's client corner.
    ClientToScreen(Page->View(), client);
    POINT origin{0, 0};
    ClientToScreen(Dialog, origin);
    return shot.pixelColor(client.x - origin.x, client.y - origin.y);
  }

  TDetailsReport Report = SampleReport();
  HWND Dialog = nullptr;
  WNDPROC Previous = nullptr;
  HFONT Font1 = nullptr;
  HFONT Font2 = nullptr;
  std::unique_ptr<TExceptDetailsPage> Page;
  int Copies = 0;
  std::vector<String> Jumps;
};

TEST_F(DetailsPageTest, TabsFollowTheReport) {
  EXPECT_EQ(SendMessage(Page->Handle(), TCM_GETITEMCOUNT, 0, 0), 4) << "general, call stacks, modules, notes";
  EXPECT_EQ(GetClassName(Page->View()), kListViewClass);
  EXPECT_EQ(ItemText(2, 0), u"exception message");
  const RECT row = Row(0);
  // The point is close to the row's corner, where the background shows and not the text.
  EXPECT_EQ(At(Shot("kovdetailsgeneral.png"), {row.left + 2, row.top + 1}), QColor(0xF0, 0xF8, 0xFF));
  ChooseTab(2);
  EXPECT_EQ(ItemText(1, 0), u"7C800000") << "module handles in upper case";
  EXPECT_EQ(ItemText(1, 3), u"c:\\windows\\system32\\kernel32.dll");
  Shot("kovdetailsmodules.png");
  // Takes away the notes, the last section, so one tab fewer is expected after the page is told.
  Report.sections.pop_back();
  Page->ReportChanged();
  EXPECT_EQ(SendMessage(Page->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
}

TEST_F(DetailsPageTest, CallStackPageShowsColumnsAndTitleRows) {
  ChooseTab(1);
  ASSERT_EQ(GetClassName(Page->View()), kListViewClass);
  EXPECT_EQ(ItemText(1, 2), u"project1.exe");
  EXPECT_EQ(ItemText(1, 6), u"TForm1.Button1Click");
  // Titles are rows of the list: 0 is the first thread's, 1 to 3 are its three calls, and with row
  // 4 in between the second thread's title is row 5.
  EXPECT_EQ(ItemText(0, 0), u">>");
  EXPECT_EQ(ItemText(5, 0), u">>") << "the second thread's title";
  const QImage shot = Shot("kovdetailscallstack.png");
  const RECT data = Row(1);
  EXPECT_EQ(At(shot, {data.left + 2, data.top + 1}), QColor(0xF0, 0xF8, 0xFF)) << "column 0 is blue-striped";
  const RECT title = Row(0);
  EXPECT_EQ(At(shot, {title.left + 2, title.bottom - 1}), QColor(0xC0, 0xC0, 0xC0)) << "a title row's band";
}

TEST_F(DetailsPageTest, SelectionAndDoubleClicksOnTheCallStack) {
  ChooseTab(1);
  const RECT title = Row(0);
  // The last argument asks for a double click, which both selects a row and would jump to the
  // source.
  ClickAt(Dialog, Page->View(), {title.left + 20, title.top + 4}, true);
  EXPECT_TRUE(Jumps.empty()) << "the first row jumps nowhere";
  EXPECT_EQ(At(Shot("kovdetailstitle.png"), {title.left + 1, title.top + 5}), QColor(255, 255, 255))
      << "a title row never shows as selected";
  // Row 2 is the second call of the first thread, as row 0 is the title. The handler gets the
  // row's columns joined by two blanks, not the line as the report has it.
  const RECT data = Row(2);
  ClickAt(Dialog, Page->View(), {data.left + 20, data.top + 4}, true);
  ASSERT_EQ(Jumps.size(), 1u);
  EXPECT_EQ(Narrow(Jumps[0]), "00405678  +000  project1.exe  Unit1.pas  120  +0  TForm1.FormCreate");
  EXPECT_EQ(At(Shot("kovdetailsselected.png"), {data.left, data.top + 5}), QColor(0xB0, 0xB0, 0xB0)) << "the frame";
}

TEST_F(DetailsPageTest, CtrlCInTheViewCopies) {
  // The key goes to the window with the focus, so the view must have it first.
  SetFocus(Page->View());
  PressKey(Dialog, 'C', VK_CONTROL);
  EXPECT_EQ(Copies, 1);
}

// A host may close its dialog from either handler, freeing the page: the view's message is
// answered without it (run under ASan).
TEST_F(DetailsPageTest, AHandlerFreeingThePageLeavesTheDialogAnswering) {
  const struct {
    const char* Name;
    bool Copy;  // Ctrl+C, else a double click on a call-stack row
  } cases[] = {{"Ctrl+C frees the page", true}, {"a jump to source frees the page", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case before has freed the page, so the next one needs a new page with its handlers set
    // again.
    if (!Page) MakePage();
    PumpDialog(Dialog);
    int fired = 0;
    // Counts before it resets: the page owns a copy of this handler, and freeing the page can
    // destroy the captured values while the handler is still running.
    const auto free = [this, &fired] {
      ++fired;
      Page.reset();
    };
    Page->OnCopy = free;
    Page->OnJumpToSource = [free](const String&) { free(); };
    if (c.Copy) {
      SetFocus(Page->View());
      PressKey(Dialog, 'C', VK_CONTROL);
    } else {
      ChooseTab(1);
      const RECT data = Row(2);
      ClickAt(Dialog, Page->View(), {data.left + 20, data.top + 4}, true);
    }
    // Lets messages posted before the page was freed arrive, to show that the dialog copes with
    // them and that no handler fires a second time.
    PumpDialog(Dialog);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Page, nullptr);
  }
}

TEST_F(DetailsPageTest, TextThatFitsNoTableIsAReadOnlyEdit) {
  // Tab 3 holds the notes. All 200 characters must be in the edit, so nothing is lost when no
  // table can be made.
  ChooseTab(3);
  ASSERT_EQ(GetClassName(Page->View()), u"Edit");
  EXPECT_EQ(GetWindowTextLength(Page->View()), 200);
  EXPECT_NE(GetWindowLongPtr(Page->View(), GWL_STYLE) & ES_READONLY, 0);
  RECT client;
  GetClientRect(Page->View(), &client);
  EXPECT_EQ(At(Shot("kovdetailsedit.png"), {client.right - 30, client.bottom - 10}), QColor(255, 255, 255))
      << "the read-only edit shows white";
}

TEST_F(DetailsPageTest, AnUnchangedPageKeepsItsView) {
  HWND view = Page->View();
  // Nothing in the report has changed, so the same window must remain; a new one would lose what a
  // person had selected or scrolled to. The added header field then has to give a new view.
  Page->ReportChanged();
  EXPECT_EQ(Page->View(), view);
  Report.header.emplace_back(u"user name", u"someone");
  Page->ReportChanged();
  EXPECT_NE(Page->View(), view);
  // After this call the page object still exists and may be asked for its view, which is null.
  Page->ShutDown();
  EXPECT_EQ(Page->View(), nullptr);
}

}  // namespace
