// Stacking windows with SetWindowPos and showing them with AnimateWindow, as a person sees it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"

namespace {

// Shows a form for the stacking test and gives it overlapping children, then asks the window calls
// which one is on top. The other tests make their own top-level windows: one goes through showing
// and hiding with AnimateWindow, the other compares window styles with the flags of the Qt widget
// behind the window.
class WindowEffects : public testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(0, 0, 200, 150);
    Form->Show();
    Application->ProcessMessages();
  }
  // A windowed control at the given bounds, its window made.
  HWND Place(int left, int top) {
    // The form is both owner and parent, so the tests do not delete the control.
    auto* control = new TWinControl(Form.get());
    control->SetParent(Form.get());
    control->SetBounds(left, top, 60, 60);
    return control->Handle();
  }
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(WindowEffects, SetWindowPosRestacksWhatTheMouseFinds) {
  HWND lower = Place(10, 10);
  HWND upper = Place(40, 40);
  Application->ProcessMessages();
  // The controls cover 10 to 70 and 40 to 100 both ways, so 50, 50 lies in both and the hit shows
  // which is on top.
  POINT overlap{50, 50};
  ClientToScreen(Form->Handle(), overlap);
  EXPECT_EQ(WindowFromPoint(overlap), upper);
  EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);

  // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and only the order changes.
  ASSERT_TRUE(SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(WindowFromPoint(overlap), lower);
  EXPECT_EQ(GetWindow(lower, GW_HWNDPREV), nullptr);
  ASSERT_TRUE(SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(WindowFromPoint(overlap), upper);
  // A null insert-after handle equals HWND_TOP, so without SWP_NOZORDER this move would also raise
  // the window.
  ASSERT_TRUE(SetWindowPos(lower, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower) << "SWP_NOZORDER keeps the order";
  EXPECT_TRUE(IsChild(Form->Handle(), lower));
}

TEST_F(WindowEffects, AnimateWindowShowsPlainlyWhereItCannotAnimate) {
  TForm popup(nullptr);
  popup.SetBounds(20, 20, 80, 40);
  HWND window = popup.Handle();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(AnimateWindow(window, 200, AW_BLEND | AW_CENTER)) << "contradicting effects";
  // Read straight after the failing call, since a later call may set another error.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(AnimateWindow(window, 200, AW_HIDE | AW_BLEND)) << "already hidden";

  ASSERT_TRUE(AnimateWindow(window, 200, AW_SLIDE | AW_VER_POSITIVE));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(AnimateWindow(window, 200, AW_BLEND)) << "already shown";
  ASSERT_TRUE(AnimateWindow(window, 200, AW_HIDE | AW_BLEND));
  EXPECT_FALSE(IsWindowVisible(window));
}

// A top-level window of given styles, as a class's CreateParams would ask for it.
class TStyledWindow : public TCustomControl {
 public:
  TStyledWindow(DWORD style, DWORD exStyle, UINT classStyle)
      : TCustomControl(nullptr), FStyle(style), FExStyle(exStyle), FClassStyle(classStyle) {}

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    // Assigned, while the extended and class styles are added with OR: the inherited style bits
    // must not mix with the case's own.
    params.Style = FStyle;
    params.ExStyle |= FExStyle;
    params.WindowClass.style |= FClassStyle;
    params.WndParent = nullptr;
  }

 private:
  DWORD FStyle;
  DWORD FExStyle;
  UINT FClassStyle;
};

// What the desktop is asked to draw around a window: popups stay frameless
// whatever else they ask for, and only a class with CS_DROPSHADOW casts a shadow.
TEST(WindowKinds, PopupsStayFramelessAndOnlyDropShadowClassesCastAShadow) {
  struct Case {
    DWORD Style;
    DWORD ExStyle;
    UINT ClassStyle;
    Qt::WindowType Kind;
    // True when Qt::NoDropShadowWindowHint is absent, so the tool window of the last row counts as
    // true without CS_DROPSHADOW.
    bool Shadow;
  };
  for (const Case& c :
       {Case{WS_POPUP, 0, 0, Qt::ToolTip, false}, Case{WS_POPUP, 0, CS_DROPSHADOW, Qt::ToolTip, true},
        Case{WS_POPUP, WS_EX_TOOLWINDOW, CS_DROPSHADOW, Qt::ToolTip, true},
        Case{WS_POPUP, WS_EX_TOOLWINDOW, 0, Qt::ToolTip, false}, Case{0, WS_EX_TOOLWINDOW, 0, Qt::Tool, true}}) {
    TStyledWindow window(c.Style, c.ExStyle, c.ClassStyle);
    const QWidget* widget = WidgetOf(window.Handle());
    ASSERT_TRUE(widget);
    // All rows share the checks below; the trace names the failing row by its three styles in hex.
    SCOPED_TRACE(testing::Message() << std::hex << c.Style << " " << c.ExStyle << " " << c.ClassStyle);
    EXPECT_EQ(widget->windowType(), c.Kind);
    // Tested both ways: a popup must be frameless, and a window without WS_POPUP must not be.
    EXPECT_EQ((c.Style & WS_POPUP) != 0, widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(c.Shadow, !widget->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
  }
}

}  // namespace
