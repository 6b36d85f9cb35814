// What the default window procedure and SetWindowLongPtr send and answer about styles, icons,
// keyboard cues and the window's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Unicode.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "platform/win/WindowText.h"
#include "platform/win/WindowStyles.h"

namespace {

std::vector<std::string> gStyleLog;
// Bits that StyleProcedure adds to a style while the change is being announced; 0 leaves the
// request as it is.
DWORD gForcedBits = 0;
// Receives the window of each WM_UPDATEUISTATE, so updates can be counted per window.
std::vector<HWND> gCueUpdates;

// Logs a style message before altering it, so the "changing" line shows what was asked for and the
// "changed" line what was stored. The record arrives by pointer, which is how the added bits get
// back to SetWindowLongPtr. The cue updates are only noted and still go on to the default
// procedure.
LRESULT StyleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_UPDATEUISTATE) gCueUpdates.push_back(window);
  if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
    auto& styles = *reinterpret_cast<STYLESTRUCT*>(lParam);
    // The index is negative but travels in an unsigned wParam; the cast to int brings its sign
    // back for the comparison.
    gStyleLog.push_back(std::string(message == WM_STYLECHANGING ? "changing " : "changed ") +
                        (static_cast<int>(wParam) == GWL_STYLE ? "style " : "ex ") + std::to_string(styles.styleOld) +
                        "->" + std::to_string(styles.styleNew));
    if (message == WM_STYLECHANGING) styles.styleNew |= gForcedBits;
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class WindowMessages : public testing::Test {
 protected:
  void SetUp() override {
    gStyleLog.clear();
    gForcedBits = 0;
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = StyleProcedure;
    windowClass.lpszClassName = u"TestStyleWindow";
    RegisterClass(windowClass);
    // The style 0x10 is the old value that the style test starts from.
    Window = CreateWindowEx(0, u"TestStyleWindow", u"", 0x10, 0, 0, 0, 0, nullptr, 0, nullptr, 0);
  }
  void TearDown() override {
    DestroyWindow(Window);
    UnregisterClass(u"TestStyleWindow", nullptr);
  }
  HWND Window = nullptr;
};

// SetWindowLongPtr answers with the previous value. The log is in decimal: 0x10 to 0x30 reads
// 16->48. With 0x100 forced, the request for 0x8 is stored as 0x108, so the log has 0->8 and then
// 0->264. The last call sets the value already there and adds no line.
TEST_F(WindowMessages, StyleChangesAreToldBeforeAndAfterAndMayBeChanged) {
  EXPECT_EQ(SetWindowLongPtr(Window, GWL_STYLE, 0x30), 0x10);
  gForcedBits = 0x100;
  EXPECT_EQ(SetWindowLongPtr(Window, GWL_EXSTYLE, 0x8), 0);
  EXPECT_EQ(GetWindowLongPtr(Window, GWL_EXSTYLE), 0x108);
  // No change, no message.
  EXPECT_EQ(SetWindowLongPtr(Window, GWL_STYLE, 0x30), 0x30);
  EXPECT_EQ(gStyleLog, (std::vector<std::string>{"changing style 16->48", "changed style 16->48", "changing ex 0->8",
                                                 "changed ex 0->264"}));
}

TEST_F(WindowMessages, IconsAreKeptBySize) {
  // Plain numbers stand in for icons; the test only compares the handles.
  auto* small = reinterpret_cast<HICON>(intptr_t{0x100});
  auto* big = reinterpret_cast<HICON>(intptr_t{0x200});
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_BIG, 0), 0);
  // WM_SETICON returns the icon held before for that size: 0 the first time, and the small icon
  // itself when it is set twice.
  EXPECT_EQ(SendMessage(Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
  // Without a small icon, ICON_SMALL2 gives the big one.
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
  // Only ICON_SMALL2 falls back to the big icon; ICON_SMALL still answers 0.
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessage(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(SendMessage(Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)),
            reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(SendMessage(Window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
}

// A top-level window and its child hide both cues until a key shows them: Alt the access keys,
// Tab and the arrows the focus; a change reaches the child only when it changes something.
TEST_F(WindowMessages, KeyboardCuesAreHiddenUntilAKeyShowsThem) {
  // The child shares the parent's class, so StyleProcedure notes its updates too.
  const HWND child = CreateWindowEx(0, u"TestStyleWindow", u"", WS_CHILD, 0, 0, 0, 0, Window, 0, nullptr, 0);
  // The low word carries the action and the high word the cues it applies to.
  const WPARAM setAccel = UIS_SET | (WPARAM{UISF_HIDEACCEL} << 16);
  struct Step {
    const char* name;
    UINT message;
    WPARAM wParam;
    // The cues that both windows must report as hidden after the step.
    LRESULT hidden;
    size_t updates;  // WM_UPDATEUISTATE seen by the child so far
  };
  // The steps build on each other, so their order matters. Both cues start hidden; Alt leaves only
  // the focus hidden, a second Alt or a letter changes nothing and sends no update, and Tab clears
  // the rest. The access keys are then hidden again, both cues are put back, and Down shows the
  // focus alone. That makes five changes and five updates.
  const Step steps[] = {
      {"nothing yet", WM_NULL, 0, UISF_HIDEFOCUS | UISF_HIDEACCEL, 0},
      {"Alt", WM_SYSKEYDOWN, 0x12, UISF_HIDEFOCUS, 1},
      {"Alt again", WM_SYSKEYDOWN, 0x12, UISF_HIDEFOCUS, 1},
      {"a letter", WM_KEYDOWN, 'A', UISF_HIDEFOCUS, 1},
      {"Tab", WM_KEYDOWN, 0x09, 0, 2},
      {"hide the access keys", WM_CHANGEUISTATE, setAccel, UISF_HIDEACCEL, 3},
      {"as at first", WM_CHANGEUISTATE, UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL, 4},
      {"the Down arrow", WM_KEYDOWN, 0x28, UISF_HIDEACCEL, 5},
  };
  // Cleared after the child is made, so that nothing sent during its creation is counted.
  gCueUpdates.clear();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The message goes to the child, yet the parent must report the same state: the cues belong to
    // the whole top-level window.
    if (step.message != WM_NULL) SendMessage(child, step.message, step.wParam, 0);
    EXPECT_EQ(SendMessage(child, WM_QUERYUISTATE, 0, 0), step.hidden);
    EXPECT_EQ(SendMessage(Window, WM_QUERYUISTATE, 0, 0), step.hidden);
    // The parent's updates land in the same list, so only the child's entries are counted.
    EXPECT_EQ(std::count(gCueUpdates.begin(), gCueUpdates.end(), child), static_cast<long>(step.updates));
  }
  DestroyWindow(child);
}

// A procedure that refuses a text starting with '!' and leaves the others to the default.
std::vector<String> gTextsSeen;

LRESULT TextProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    // The text is logged before the decision, so a refused one appears in gTextsSeen as well.
    // Returning FALSE without calling the default procedure leaves the old text in place.
    const String text(reinterpret_cast<const char16_t*>(lParam));
    gTextsSeen.push_back(text);
    if (text.starts_with(u'!')) return FALSE;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Filled by the hook the test installs, with each window and the text shown for it.
std::vector<std::pair<HWND, String>> gTitlesShown;

// WM_GETTEXT returns the number of characters without the null, and the string is built from that
// count. The length check holds only for texts of up to 63 characters, since a longer one would be
// cut.
String KeptText(HWND window) {
  char16_t buffer[64] = {};
  const LRESULT copied = SendMessage(window, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(SendMessage(window, WM_GETTEXTLENGTH, 0, 0), copied);
  return String(buffer, static_cast<size_t>(copied));
}

// Turns the answer to WM_SETTEXT into a word: non-zero means the text was stored.
String SetText(HWND window, const String& text) {
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) ? u"kept" : u"refused";
}

TEST(WindowText, TheDefaultProcedureKeepsWhatTheWindowLeavesToIt) {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = TextProcedure;
  windowClass.lpszClassName = u"TestTextWindow";
  RegisterClass(windowClass);
  // Set before the window is made, because the name given at creation must be the first title
  // reported.
  SetWindowTextHook([](HWND window, const String& text) { gTitlesShown.emplace_back(window, text); });
  HWND window = CreateWindowEx(0, u"TestTextWindow", u"Burn", 0, 0, 0, 10, 10, nullptr, 0, nullptr, 0);
  EXPECT_EQ(KeptText(window), u"Burn") << "the name it was made with";
  const struct {
    String Text;
    String Answer;
    String Kept;
  } cases[] = {{u"Verify", u"kept", u"Verify"},
               {u"!Eject", u"refused", u"Verify"},
               {u"", u"kept", u""},
               {u"Copy", u"kept", u"Copy"}};
  // Each row starts from the text the row before left. "!Eject" reaches the procedure but is
  // refused, so "Verify" stays and no title is shown for it; an empty text is stored like the
  // others.
  for (const auto& c : cases) {
    gTextsSeen.clear();
    EXPECT_EQ(SetText(window, c.Text), c.Answer) << StringToUtf8(c.Text);
    EXPECT_EQ(gTextsSeen, std::vector<String>{c.Text});
    EXPECT_EQ(KeptText(window), c.Kept) << StringToUtf8(c.Text);
  }
  // Only what the default procedure kept is shown.
  EXPECT_EQ(gTitlesShown, (std::vector<std::pair<HWND, String>>{
                              {window, u"Burn"}, {window, u"Verify"}, {window, u""}, {window, u"Copy"}}));
  // The hook is process-wide, so it is taken out before the test ends.
  SetWindowTextHook(nullptr);
  DestroyWindow(window);
  UnregisterClass(u"TestTextWindow", nullptr);
}

TEST(WindowText, TheKeptTextIsCutToTheBuffer) {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = u"TestPlainWindow";
  RegisterClass(windowClass);
  HWND window = CreateWindowEx(0, u"TestPlainWindow", u"Kestrune", 0, 0, 0, 10, 10, nullptr, 0, nullptr, 0);
  // Filled with x so that anything left unwritten would show. Of the four units one goes to the
  // null, which leaves "Kes" and a count of 3.
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(SendMessage(window, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_EQ(String(buffer), u"Kes");
  EXPECT_EQ(SendMessage(window, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(String(buffer), u"Kes") << "no room: nothing written";
  DestroyWindow(window);
  UnregisterClass(u"TestPlainWindow", nullptr);
}

}  // namespace
