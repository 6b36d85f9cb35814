// Utility windows, reference replacement and the version check.
#include <gtest/gtest.h>

#include "controls/QvSysUtils.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

// Checks the helpers by effects a caller can see. A window made by AllocateHWndEx is driven
// through SendMessage and has to be given back to DeallocateHWndEx, while
// ReplaceComponentReference is followed through a component that clears its own field when a
// removal is announced. Each test builds what it uses, so the order of the tests does not matter.
TEST(SysUtilsTest, UtilityWindowDeliversToItsMethod) {
  std::vector<UINT> received;
  HWND window = AllocateHWndEx([&received](TMessage& message) {
    received.push_back(message.Msg);
    // The 99 stored in Result comes back as the return value of SendMessage, so the method answers
    // messages as well as seeing them.
    if (message.Msg == WM_USER) message.Result = 99;
  });
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetClassName(window), u"TVUtilWindowEx");
  EXPECT_EQ(GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, LONG_PTR(WS_EX_TOOLWINDOW));
  EXPECT_EQ(SendMessage(window, WM_USER, 1, 2), 99);
  EXPECT_EQ(received, (std::vector<UINT>{WM_USER}));
  DeallocateHWndEx(window);
  EXPECT_FALSE(IsWindow(window));
}

TEST(SysUtilsTest, UtilityWindowWithoutMethodAnswersByDefault) {
  HWND window = AllocateHWndEx(nullptr, u"QvPlainUtil");
  EXPECT_EQ(GetClassName(window), u"QvPlainUtil");
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
  DeallocateHWndEx(window);
}

class TWatcher : public TComponent {
 public:
  TWatcher() : TComponent(nullptr) {}
  TComponent* Reference = nullptr;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Comparing with Reference keeps the field when some other component goes; without the reset
    // it would point at a freed object.
    if (operation == opRemove && component == Reference) Reference = nullptr;
  }
};

TEST(SysUtilsTest, ReplacedReferenceMovesTheFreeNotification) {
  TWatcher watcher;
  auto first = std::make_unique<TComponent>(nullptr);
  auto second = std::make_unique<TComponent>(nullptr);
  // True means the field changed: null to first is a change, first to first is none. A null owner
  // is refused and leaves the field on first, which is why the last call still reports a change.
  EXPECT_TRUE(ReplaceComponentReference(&watcher, first.get(), watcher.Reference));
  EXPECT_FALSE(ReplaceComponentReference(&watcher, first.get(), watcher.Reference));
  EXPECT_FALSE(ReplaceComponentReference(nullptr, second.get(), watcher.Reference));
  EXPECT_TRUE(ReplaceComponentReference(&watcher, second.get(), watcher.Reference));
  first.reset();  // no longer watched: the reference stays
  EXPECT_EQ(watcher.Reference, second.get());
  second.reset();
  EXPECT_EQ(watcher.Reference, nullptr);
}

TEST(SysUtilsTest, VersionCheckAndStyleServicesFollowTheEnvironment) {
  EXPECT_TRUE(QvCheckWin32Version(6, 1));
  EXPECT_TRUE(QvCheckWin32Version(10, 0));
  EXPECT_FALSE(QvCheckWin32Version(11, 0));
  EXPECT_FALSE(StyleServices().Enabled);
  EXPECT_TRUE(StyleServices().IsSystemStyle);
}

}  // namespace
