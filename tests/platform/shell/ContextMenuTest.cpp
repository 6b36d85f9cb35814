// A shell item's context menu as the folder controls use it: asked of the item's folder,
// filled into a popup menu, shown and chosen from by keyboard, then invoked.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shell/ShellContextMenu.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/platform/shell/ShellFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"

namespace {

// Fixture for the menu of one file: the home folder holds notes.txt, Item is its list as the
// desktop folder parsed it, and Opened collects the addresses handed to the opener, so that
// choosing Open launches nothing.
class ContextMenu : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    // The recorder captures this fixture, so the opener it displaces is kept and put back in
    // TearDown before the fixture goes away.
    Previous = SetUrlOpener([this](const String& url) {
      Opened.push_back(url);
      return true;
    });
    MakeFile("notes.txt", 3);
    ASSERT_EQ(SHGetDesktopFolder(Desktop), S_OK);
    // The bare name resolves because the desktop folder is the home folder, which TempHome::SetUp
    // has already pointed at the temporary one. The fixture owns the list until TearDown.
    ASSERT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, u"notes.txt", nullptr, &Item, nullptr), S_OK);
  }
  void TearDown() override {
    ILFree(Item);
    SetUrlOpener(Previous);
    TempHome::TearDown();
  }
  // The folder hands the menu out as a plain IUnknown; the cast gives null if it has no
  // IContextMenu2, so callers assert the result before using it.
  std::shared_ptr<IContextMenu2> MenuOf(LPCITEMIDLIST item) {
    std::shared_ptr<IUnknown> object;
    EXPECT_EQ(Desktop->GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, nullptr, object), S_OK);
    return std::dynamic_pointer_cast<IContextMenu2>(object);
  }
  // The offset counts from zero, whatever first id the menu was filled with. A refused offset
  // gives "?", which matches no expected verb.
  static String Verb(IContextMenu& menu, UINT offset) {
    char verb[256] = {};
    if (menu.GetCommandString(offset, GCS_VERBA, nullptr, verb, sizeof verb) != S_OK) return u"?";
    return Utf8ToString(verb);
  }

  TUrlOpener Previous;
  std::vector<String> Opened;
  std::shared_ptr<IShellFolder> Desktop;
  LPITEMIDLIST Item = nullptr;
};

TEST_F(ContextMenu, ChosenByKeyboardAndInvokedByOffset) {
  std::shared_ptr<IContextMenu2> menu = MenuOf(Item);
  ASSERT_TRUE(menu);
  HMENU popup = CreatePopupMenu();
  // Ids start at 1, because TrackPopupMenu answers 0 when nothing is chosen. CMF_CANRENAME brings
  // in the third command.
  HRESULT used = menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
  EXPECT_EQ(used, 3) << "the success code says how many ids were used";
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(GetMenuItemText(popup, 0), u"&Open");
  // An id is the first id plus the offset: 1 + 1 = 2 for the delete command in second place.
  EXPECT_EQ(GetMenuItemID(popup, 1), 2u);
  EXPECT_EQ(Verb(*menu, 0), u"open");
  EXPECT_EQ(Verb(*menu, 1), u"delete");
  EXPECT_EQ(Verb(*menu, 2), u"rename");
  EXPECT_EQ(menu->GetCommandString(5, GCS_VALIDATEA, nullptr, nullptr, 0), S_FALSE);

  // TrackPopupMenu does not return until the menu closes, so the keys have to be arranged before
  // it is called.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [] {
               EXPECT_EQ(PopupMenuOf(nullptr), nullptr);
               // Nothing is selected when the menu opens: one Down reaches the first item, and
               // Return then chooses id 1.
               PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, VK_DOWN, 0);
               PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
             });
  // TPM_RETURNCMD makes the chosen id the return value instead of sending a command message.
  const int chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 40, 40, 0, nullptr, nullptr);
  ASSERT_EQ(chosen, 1);
  EXPECT_EQ(menu->HandleMenuMsg(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0), S_OK);

  CMINVOKECOMMANDINFO invoke;
  // The verb may be a number in place of a text: id 1 less the first id 1 is offset 0, the open
  // command.
  invoke.lpVerb = MAKEINTRESOURCEA(chosen - 1);
  invoke.nShow = 1;
  EXPECT_EQ(menu->InvokeCommand(&invoke), S_OK);
  EXPECT_EQ(Opened, std::vector<String>{u"file://" + Path("notes.txt")});
  EXPECT_TRUE(DestroyMenu(popup));
  EXPECT_FALSE(IsMenu(popup));
}

TEST_F(ContextMenu, VerbsByNameAndWhatIsNotOffered) {
  std::shared_ptr<IContextMenu2> menu = MenuOf(Item);
  ASSERT_TRUE(menu);
  HMENU popup = CreatePopupMenu();
  // First and last id are both 100, so there is room for one command and delete is dropped as
  // well.
  EXPECT_EQ(menu->QueryContextMenu(popup, 0, 100, 100, CMF_NORMAL), 1) << "no rename unless asked; one id left";
  CMINVOKECOMMANDINFO invoke;
  // Verbs match in any case. Rename is a known verb that the menu leaves to its caller, while
  // properties is not known at all, hence the two different errors.
  for (const auto& [verb, expected] :
       {std::pair{"OPEN", S_OK}, std::pair{"rename", E_NOTIMPL}, std::pair{"properties", E_INVALIDARG}}) {
    invoke.lpVerb = verb;
    EXPECT_EQ(menu->InvokeCommand(&invoke), expected) << verb;
  }
  // OPEN alone reached the opener; the two refused verbs opened nothing.
  EXPECT_EQ(Opened.size(), 1u);
  DestroyMenu(popup);

  std::shared_ptr<IUnknown> object;
  EXPECT_EQ(
      Desktop->GetUIObjectOf(nullptr, 1, const_cast<const LPCITEMIDLIST*>(&Item), IID_IShellFolder, nullptr, object),
      E_NOINTERFACE);
  EXPECT_EQ(Desktop->GetUIObjectOf(nullptr, 0, nullptr, IID_IContextMenu, nullptr, object), E_INVALIDARG);
}

TEST_F(ContextMenu, TheFolderViewGivesItsDetails) {
  std::shared_ptr<IUnknown> object;
  ASSERT_EQ(Desktop->CreateViewObject(nullptr, IID_IShellDetails, object), S_OK);
  auto details = std::dynamic_pointer_cast<IShellDetails>(object);
  ASSERT_TRUE(details);
  SHELLDETAILS column;
  // A null item asks for the column's title, a real one for that item's text.
  ASSERT_EQ(details->GetDetailsOf(nullptr, 0, &column), S_OK);
  EXPECT_EQ(StrRetToString(column.str, nullptr), u"Name");
  ASSERT_EQ(details->GetDetailsOf(Item, 1, &column), S_OK);
  EXPECT_FALSE(StrRetToString(column.str, Item).empty()) << "the size column";
  // S_FALSE leaves the sorting to the caller.
  EXPECT_EQ(details->ColumnClick(0), S_FALSE);
  EXPECT_EQ(Desktop->CreateViewObject(nullptr, IID_IContextMenu, object), E_NOINTERFACE);
}

}  // namespace
