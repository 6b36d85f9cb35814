// The shell folder tree and list over a fixture folder tree in a temporary home folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <functional>
#include <fstream>

#include "controls/ShellControls.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/forms/MenusWindow.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/PinnedDesktop.h"

namespace {

// 05 00 'a' 'b' 'c' 04 00 'd' 'e' 00 00
const uint8_t kTwoItems[] = {5, 0, 'a', 'b', 'c', 4, 0, 'd', 'e', 0, 0};

// Views the bytes as an item ID list in place. Nothing is copied, so the result points into the
// constant array and must be neither freed nor changed; tests that change a list duplicate it
// first.
LPCITEMIDLIST AsList(const uint8_t* bytes) { return reinterpret_cast<LPCITEMIDLIST>(bytes); }

// Copies a list with its two-byte terminator, since ItemIDListSize counts that too. A null list
// has size 0 and gives an empty vector, while an empty list gives the two bytes {0, 0}.
std::vector<uint8_t> BytesOf(LPCITEMIDLIST list) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(list);
  return {bytes, bytes + ItemIDListSize(list)};
}

TEST(ShellItemIDLists, SizeCountCopiesAndAncestors) {
  // Each item's leading two-byte size includes itself, so the total is 5 + 4 + 2 for the
  // terminator = 11.
  EXPECT_EQ(ItemIDListSize(AsList(kTwoItems)), 11u);
  EXPECT_EQ(ItemIDListSize(nullptr), 0u);
  EXPECT_EQ(CountItemIDs(AsList(kTwoItems)), 2);

  LPITEMIDLIST last = LastItemIDCopy(AsList(kTwoItems));
  EXPECT_EQ(BytesOf(last), (std::vector<uint8_t>{4, 0, 'd', 'e', 0, 0}));
  LPITEMIDLIST joined = JoinItemIDLists(nullptr, last);
  EXPECT_EQ(BytesOf(joined), BytesOf(last)) << "a null first list counts as empty";

  // A list of two items has two ancestors, outermost first: the empty list, then the first item
  // alone. The list itself is not among them.
  std::unique_ptr<TIDListList> ancestors = AncestorIDLists(AsList(kTwoItems));
  ASSERT_EQ(ancestors->size(), 2u);
  EXPECT_EQ(BytesOf((*ancestors)[0]), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(BytesOf((*ancestors)[1]), (std::vector<uint8_t>{5, 0, 'a', 'b', 'c', 0, 0}));

  LPITEMIDLIST copy = DuplicateItemIDList(AsList(kTwoItems));
  // The first drop leaves the item 'abc', the second leaves only the terminator, and the third has
  // nothing left to drop and must not move before the start of the buffer.
  DropLastItemID(copy);
  EXPECT_EQ(BytesOf(copy), BytesOf((*ancestors)[1]));
  DropLastItemID(copy);
  DropLastItemID(copy);
  EXPECT_EQ(ItemIDListSize(copy), 2u) << "the empty list stays empty";
  // Takes ownership of the ancestors and their lists, so it has to follow the last comparison with
  // (*ancestors)[1].
  FreeIDListList(std::move(ancestors));
  for (LPITEMIDLIST list : {last, joined, copy}) FreeItemIDList(list);
}

TEST(ShellItemIDLists, ObjectTypesBecomeEnumerationFlags) {
  // One flag for each type, joined by OR: 0x20 | 0x40 | 0x80 = 0xE0.
  const std::pair<TShellObjectTypes, DWORD> cases[] = {
      {{otFolders}, 0x20}, {{otNonFolders}, 0x40}, {{otHidden}, 0x80}, {{otFolders, otNonFolders, otHidden}, 0xE0}};
  for (const auto& [types, flags] : cases) EXPECT_EQ(ObjectTypesToEnumFlags(types), flags);
}

TEST(ShellItemIDLists, ShellStringTexts) {
  // In these cases a question mark goes when a digit follows it: both marks of "?12?3" do, giving
  // "123", while those of "?a?" and a lone "?" stay.
  const std::pair<const char16_t*, const char16_t*> wide[] = {
      {u"?12?3", u"123"}, {u"?a?", u"?a?"}, {u"?", u"?"}, {u"", u""}};
  for (const auto& [given, expected] : wide) {
    STRRET name;
    const String text = given;
    // The reader of a STRRET takes over its wide text, so the text must come from CoTaskMemAlloc,
    // with room for the terminating NUL. The null pointer checked below shows that ownership has
    // passed.
    name.pOleStr = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    std::memcpy(name.pOleStr, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    EXPECT_EQ(StrRetToText(name, nullptr), expected) << StringToUtf8(given);
    EXPECT_EQ(name.pOleStr, nullptr);
  }
  // An offset reads the item up to its end when no NUL comes first, never the next item.
  STRRET offset;
  offset.uType = STRRET_OFFSET;
  // Offset 2 skips the item's size field. The item is 5 bytes long, so the text is bytes 2 to 4,
  // "abc"; the byte after it is the next item's size, 4, and not a NUL.
  offset.uOffset = 2;
  EXPECT_EQ(StrRetToText(offset, AsList(kTwoItems)), u"abc");
  STRRET inline8;
  inline8.uType = STRRET_CSTR;
  std::strcpy(inline8.cStr, "?7 of ?9");
  EXPECT_EQ(StrRetToText(inline8, nullptr), u"7 of 9");
}

TEST(ShellItemIDLists, FallbackColumnsOfFoldersWithoutDetails) {
  // True asks for the columns of a folder that holds files, false for those of one that does not,
  // which has the name column only. The widths are counts of characters, not pixels.
  const std::vector<TFallbackColumn>& files = FallbackShellColumns(true);
  ASSERT_EQ(files.size(), 4u);
  const TFallbackColumn expected[] = {{u"Name", taLeftJustify, 25},
                                      {u"Size", taRightJustify, 10},
                                      {u"Type", taLeftJustify, 10},
                                      {u"Modified", taLeftJustify, 14}};
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].Caption, expected[i].Caption);
    EXPECT_EQ(files[i].Alignment, expected[i].Alignment);
    EXPECT_EQ(files[i].Chars, expected[i].Chars);
  }
  ASSERT_EQ(FallbackShellColumns(false).size(), 1u);
  EXPECT_EQ(FallbackShellColumns(false)[0].Caption, u"Name");
}

// A tree that counts the folder nodes it lets go of.
class TCountingShellTreeView : public TShellTreeView {
  KES_CLASS(TCountingShellTreeView, TShellTreeView)

 public:
  using TShellTreeView::TShellTreeView;
  // Stays 0 as long as the nodes loaded first are still the ones in use; a tree that filled itself
  // twice would have to delete the first set and so raise it.
  int Deleted = 0;

 protected:
  void Delete(TTreeNode* node) override {
    ++Deleted;
    TShellTreeView::Delete(node);
  }
};

// A list that counts the folders it lists.
class TCountingShellListView : public TShellListView {
  KES_CLASS(TCountingShellListView, TShellListView)

 public:
  // The handler is set in the constructor, before the form's text is read, so even the first
  // listing is counted. It leaves the bool argument as it was passed in, so counting does not
  // change which folders are listed.
  explicit TCountingShellListView(TComponent* owner) : TShellListView(owner) {
    OnAddFolder = [this](TPersistent*, TShellFolder*, bool&) { ++Listed; };
  }
  int Listed = 0;
};

}  // namespace

KES_PUBLISHED(TCountingShellTreeView) {}
KES_PUBLISHED(TCountingShellListView) {}

namespace {

// The tree covers x 0 to 220, the list 220 to 540 and the panel 540 to 640; tests that read pixels
// of the rendered form rely on these bounds. The tree names lbFiles before that object appears in
// the text, so the link can only be made once both exist.
const char16_t* const kShellForm =
    uR"(object ShellForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 640
  ClientHeight = 360
  object lbDir: TShellTreeView
    Left = 0
    Top = 0
    Width = 220
    Height = 360
    Root = '%ROOT%'
    ShellListView = lbFiles
    DragMode = dmAutomatic
    RightClickSelect = True
    ShowRoot = False
  end
  object lbFiles: TShellListView
    Left = 220
    Top = 0
    Width = 320
    Height = 360
    Root = '%ROOT%'
    ShellTreeView = lbDir
    ViewStyle = vsReport
    MultiSelect = True
    HideSelection = False
    DragMode = dmAutomatic
  end
  object pnDisc: TPanel
    Left = 540
    Top = 0
    Width = 100
    Height = 360
  end
end
)";

// Every test gets its own home folder holding "fix", with two folders and three files in it. Tests
// that need extra files from the start create them before ShowForm, since the controls read the
// folder as the form is shown.
class ShellControls : public testing::Test {
 protected:
  // The shell's words (columns, "Home") are an English desktop's.
  const kes_test::TPinnedDesktop English;
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the pattern has to be an array that
    // can be written to.
    char pattern[] = "/tmp/shellctl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Home = pattern;
    if (const char* home = getenv("HOME")) SavedHome = home;
    setenv("HOME", Home.c_str(), 1);
    // SetUrlOpener returns the opener it replaces, which TearDown puts back. Meanwhile opening a
    // file only records its URL in Opened.
    Opener = SetUrlOpener([this](const String& url) {
      Opened.push_back(url);
      return true;
    });
    // Parents stand before their children, so each folder's parent exists by the time the folder
    // is created.
    for (const char* folder : {"fix", "fix/alpha", "fix/alpha/inner", "fix/alpha/inner/deep", "fix/beta"})
      ASSERT_TRUE(CreateDir(Path(folder)));
    for (const char* file : {"fix/zeta.txt", "fix/apple.txt", "fix/Banana.txt"})
      std::ofstream(Home + "/" + file) << "x";
  }
  void TearDown() override {
    // The form owns the controls, so they are gone before the opener changes back and before the
    // folder they show or watch is removed. Tree, List and Disc dangle from here on.
    Form.reset();
    SetUrlOpener(Opener);
    setenv("HOME", SavedHome.c_str(), 1);
    ASSERT_EQ(system(("rm -rf '" + Home + "'").c_str()), 0);
  }
  String Path(const std::string& relative) const { return Utf8ToString(Home + "/" + relative); }

  // The class names let a test put a counting subclass in place of the plain tree or list. The
  // classes must be registered before the text is read, because the reader finds them by name.
  void ShowForm(const String& treeClass = u"TShellTreeView", const String& listClass = u"TShellListView") {
    RegisterShellControlsClasses();
    RegisterExtControls();
    RegisterClasses<TCountingShellTreeView, TCountingShellListView>();
    String text = kShellForm;
    // Replaces the first match only, 14 characters for the class name. The list's search text
    // includes the colon and space, which makes 16, and both go back in with the new name.
    text.replace(text.find(u"TShellTreeView"), 14, treeClass);
    text.replace(text.find(u": TShellListView"), 16, u": " + listClass);
    // Both roots are filled in, one per round. The loop ends because the path put in does not
    // itself contain the placeholder.
    for (size_t at; (at = text.find(u"%ROOT%")) != String::npos;) text.replace(at, 6, Path("fix"));
    Form = ShowTextForm(text);
    Tree = static_cast<TShellTreeView*>(Form->FindComponent(u"lbDir"));
    List = static_cast<TShellListView*>(Form->FindComponent(u"lbFiles"));
    Disc = static_cast<TPanel*>(Form->FindComponent(u"pnDisc"));
  }

  // Reads the list's folders rather than its rows, so it gives the names in listing order without
  // asking for any row's caption.
  std::vector<String> ListNames() const {
    std::vector<String> names;
    for (const auto& folder : List->FolderList()) names.push_back(folder->DisplayName());
    return names;
  }
  std::vector<String> ChildTexts(TTreeNode* node) const {
    std::vector<String> texts;
    for (int i = 0; i < node->Count(); ++i) texts.push_back(node->Item(i)->Text());
    return texts;
  }
  // The comparison is exact, letter case included. The result is -1 when the name is absent, which
  // AutoRefresh tests use to wait for a file to appear or to go.
  int IndexOf(const String& name) const {
    const std::vector<String> names = ListNames();
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
  }
  // A point inside the list's row of an item.
  TPoint RowPoint(int index) const {
    // Scans down at x = 40. The first y that hits the item is its row's top edge, and three pixels
    // further is well inside. A row out of sight fails the test but still returns a point, so the
    // caller carries on.
    for (int y = 0; y < List->Height(); ++y)
      if (TListItem* item = List->GetItemAt(40, y); item && item->Index() == index) return {40, y + 3};
    ADD_FAILURE() << "row " << index << " not shown";
    return {};
  }
  // Virtual key codes of letters equal the capital letters, hence toupper. This works for letters
  // and digits only, as other characters have key codes of their own.
  void Type(const char* keys) {
    for (const char* key = keys; *key; ++key) InputKey(static_cast<WORD>(std::toupper(*key)));
    Pump();
  }

  // Kept as UTF-8 for the C and stream calls; Path converts to String for the controls and the
  // file helpers.
  std::string Home;
  std::string SavedHome;
  TUrlOpener Opener;
  std::vector<String> Opened;
  std::unique_ptr<TForm> Form;
  TShellTreeView* Tree = nullptr;
  TShellListView* List = nullptr;
  TPanel* Disc = nullptr;
};

TEST_F(ShellControls, TreeExpandsLazilyInShellOrderAndSelectsPaths) {
  ShowForm();
  TTreeNode* top = Tree->Items()->GetFirstNode();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Text(), u"fix");
  EXPECT_TRUE(top->Expanded());
  EXPECT_EQ(ChildTexts(top), (std::vector<String>{u"alpha", u"beta"})) << "folders only";
  TTreeNode* alpha = top->Item(0);
  // The node claims children before it holds any: HasChildren is true so that it can be expanded,
  // while Count stays 0 until then.
  EXPECT_TRUE(alpha->HasChildren());
  EXPECT_EQ(alpha->Count(), 0) << "filled when it first expands";
  EXPECT_EQ(Tree->Path(), Path("fix"));

  // Selecting a deep path loads and expands each level on the way, which is why alpha, empty a
  // moment ago, is expanded afterwards.
  Tree->SetPath(Path("fix/alpha/inner/deep"));
  EXPECT_EQ(Tree->Path(), Path("fix/alpha/inner/deep"));
  EXPECT_TRUE(alpha->Expanded());
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix/alpha/inner/deep")) << "the linked list follows";
  EXPECT_THROW(Tree->SetPath(Path("fix/nothing")), EInvalidPath);
  EXPECT_EQ(Tree->Path(), Path("fix/alpha/inner/deep")) << "a bad path keeps the selection";

  ASSERT_TRUE(RemoveDir(Path("fix/alpha/inner/deep")));
  ASSERT_TRUE(CreateDir(Path("fix/alpha/inner/new")));
  // The selection was "deep", which has just been removed, so it moves to a folder that still
  // exists before the refresh has to find it again.
  Tree->SetPath(Path("fix/alpha/inner"));
  Tree->Refresh(alpha);
  // The refresh may replace nodes, so alpha is looked up again from the root and the old pointer
  // is not used any more.
  TTreeNode* fresh = Tree->Items()->GetFirstNode()->Item(0);
  EXPECT_EQ(fresh->Text(), u"alpha");
  ASSERT_EQ(fresh->Count(), 1);
  EXPECT_TRUE(fresh->Expanded()) << "what was expanded stays expanded";
  EXPECT_EQ(ChildTexts(fresh->Item(0)), std::vector<String>{u"new"});
  EXPECT_EQ(Tree->Path(), Path("fix/alpha/inner")) << "the selection is found again";
}

TEST_F(ShellControls, TreeFillsItsRootOnceAndAgainForANewWindow) {
  ShowForm(u"TCountingShellTreeView");
  auto* tree = static_cast<TCountingShellTreeView*>(Tree);
  ASSERT_TRUE(tree->HandleAllocated());
  EXPECT_EQ(tree->Deleted, 0) << "the nodes read with the form are the window's";
  TTreeNode* top = Tree->Items()->GetFirstNode();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->Expanded());
  EXPECT_EQ(ChildTexts(top), (std::vector<String>{u"alpha", u"beta"}));
  EXPECT_EQ(Tree->Path(), Path("fix"));
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix"));

  Tree->SetPath(Path("fix/alpha/inner"));
  Tree->RecreateWnd();
  ASSERT_TRUE(tree->HandleAllocated());
  // At least four nodes existed: fix, alpha, beta, and inner, which was loaded when the path
  // opened alpha. The old top pointer is gone with them, so it is fetched again below.
  EXPECT_GE(tree->Deleted, 4) << "the old window's nodes went with it";
  top = Tree->Items()->GetFirstNode();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Text(), u"fix");
  EXPECT_TRUE(top->Expanded());
  EXPECT_EQ(ChildTexts(top), (std::vector<String>{u"alpha", u"beta"})) << "the root loaded again";
  Tree->SetPath(Path("fix/beta"));
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix/beta"));
}

TEST_F(ShellControls, TreeKeepsTheRootAndPathSetBeforeItsWindow) {
  ShowForm();
  // Owned by the form but without a parent, so it has no window yet. The root and path have to be
  // remembered until SetParent creates the window, and then applied without filling the tree
  // twice.
  auto* tree = new TCountingShellTreeView(Form.get());
  tree->SetRoot(Path("fix/alpha"));
  tree->SetPath(Path("fix/alpha/inner/deep"));
  ASSERT_FALSE(tree->HandleAllocated());
  tree->SetParent(Disc);
  ASSERT_TRUE(tree->HandleAllocated());
  EXPECT_EQ(tree->Deleted, 0);
  EXPECT_EQ(tree->Items()->GetFirstNode()->Text(), u"alpha");
  EXPECT_EQ(tree->Path(), Path("fix/alpha/inner/deep"));
}

TEST_F(ShellControls, ListListsItsFolderOnceAndAgainForANewWindow) {
  ShowForm(u"TShellTreeView", u"TCountingShellListView");
  auto* list = static_cast<TCountingShellListView*>(List);
  ASSERT_TRUE(list->HandleAllocated());
  const std::vector<String> names{u"alpha", u"beta", u"apple.txt", u"Banana.txt", u"zeta.txt"};
  // Two folders and three files, each counted once. A second listing while the form loads would
  // make it 10.
  EXPECT_EQ(list->Listed, 5) << "the listing read with the form is the window's";
  EXPECT_EQ(ListNames(), names);
  EXPECT_EQ(List->Items()->Count(), 5);
  EXPECT_EQ(List->Items()->Item(4)->Caption(), u"zeta.txt");
  EXPECT_EQ(List->Columns()->Count(), 4);

  // The extra file tells a new listing from a repeated one: the second pass adds 6 to the first 5,
  // giving 11. The column count must stay 4 instead of growing with the new window.
  std::ofstream(Home + "/fix/later.txt") << "x";
  List->RecreateWnd();
  ASSERT_TRUE(list->HandleAllocated());
  EXPECT_EQ(list->Listed, 11) << "a re-created window lists its folder again";
  EXPECT_EQ(List->Items()->Count(), 6);
  EXPECT_EQ(List->Columns()->Count(), 4);
  Tree->SetPath(Path("fix/beta"));
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix/beta")) << "the linked tree still leads";
  EXPECT_EQ(List->Items()->Count(), 0);
}

TEST_F(ShellControls, ListShowsFoldersFirstWithDetailColumns) {
  ShowForm();
  EXPECT_EQ(ListNames(), (std::vector<String>{u"alpha", u"beta", u"apple.txt", u"Banana.txt", u"zeta.txt"}));
  EXPECT_EQ(List->Items()->Count(), 5);
  EXPECT_EQ(List->Items()->Item(2)->Caption(), u"apple.txt");
  ASSERT_EQ(List->Columns()->Count(), 4);
  // Column widths are multiples of the width of "X" in the list's font. Measuring with the same
  // font on a bitmap keeps the expected values right whatever font the list has.
  TBitmap bitmap;
  bitmap.Canvas()->Font()->Assign(*List->Font());
  const int x = bitmap.Canvas()->TextWidth(u"X");
  const std::tuple<const char16_t*, TAlignment, int> columns[] = {{u"Name", taLeftJustify, 20},
                                                                  {u"Size", taRightJustify, 10},
                                                                  {u"Type", taLeftJustify, 10},
                                                                  {u"Modified", taLeftJustify, 14}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(List->Column(i)->Caption(), std::get<0>(columns[i]));
    EXPECT_EQ(List->Column(i)->Alignment(), std::get<1>(columns[i]));
    EXPECT_EQ(List->Column(i)->Width(), x * std::get<2>(columns[i]));
  }
  EXPECT_EQ(List->Items()->Item(2)->SubItems()->Get(0), u"1 KB");  // one byte

  auto bitmapOf = RenderAndRead(*Form, "shell-list.png");
  ASSERT_TRUE(bitmapOf);
  EXPECT_EQ(bitmapOf->Canvas()->Pixels(500, 300), Resolved(clWindow)) << "below the rows";
  // A TColor holds blue in bits 16 to 23 and red in the lowest 8. The point lies in the tree's
  // first row, and blue exceeding red by more than 100 tells the highlight from a white or grey
  // background.
  const TColor rootRow = bitmapOf->Canvas()->Pixels(150, 10);
  EXPECT_GT((rootRow >> 16) & 0xFF, (rootRow & 0xFF) + 100) << "the tree's root shows selected";
}

// Entering a folder of many files sets the count; the rows are fetched as they are shown.
TEST_F(ShellControls, EnteringAFolderOfManyFilesFetchesOnlyTheRowsShown) {
  constexpr int kFiles = 2000;
  ASSERT_TRUE(CreateDir(Path("fix/many")));
  // The files are made from the last to the first, so the order of creation is the reverse of the
  // order by name and cannot pass for it in the checks below.
  for (int i = kFiles - 1; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "/fix/many/f%04d.txt", i);
    std::ofstream(Home + name) << "x";
  }
  ShowForm();
  std::set<int> fetched;
  // The list's own handler is captured before the new one replaces it and is still called for each
  // row; without that call the rows would get no text.
  List->OnData = [&, fetch = List->OnData](TPersistent* sender, TListItem* item) {
    fetched.insert(item->Index());
    fetch(sender, item);
  };
  Tree->SetPath(Path("fix/many"));
  ASSERT_TRUE(RenderAndRead(*Form, "shell-many.png"));
  EXPECT_EQ(List->Items()->Count(), kFiles);
  EXPECT_TRUE(fetched.count(0));
  // The list is 360 pixels high, so 60 rows in sight would need rows of only 6 pixels. A larger
  // count means rows were fetched that nobody could see.
  EXPECT_LT(fetched.size(), 60u) << "the rows in sight, not the folder";
  fetched.clear();
  List->Refresh();
  ASSERT_TRUE(RenderAndRead(*Form, "shell-many-refreshed.png"));
  EXPECT_LT(fetched.size(), 60u);
  EXPECT_EQ(List->Items()->Item(0)->Caption(), u"f0000.txt");
  EXPECT_EQ(List->Items()->Item(kFiles - 1)->Caption(), u"f1999.txt") << "in the folder's order";
  // The first subitem is the second column, Size, so index 1 is Type. Both ends of the folder are
  // .txt files and must show the same type.
  EXPECT_EQ(List->Items()->Item(kFiles - 1)->SubItems()->Get(1), List->Items()->Item(0)->SubItems()->Get(1));
}

TEST_F(ShellControls, RootsAndBack) {
  ShowForm();
  // The message is checked as well as the throw, so the exception is caught by hand; ADD_FAILURE
  // covers the case where SetRoot returns normally.
  try {
    List->SetRoot(u"c:");
    ADD_FAILURE() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), u"Error setting path: \"c:\\\"") << "a drive letter gets its backslash";
  }
  EXPECT_EQ(List->Root(), Path("fix")) << "a bad root keeps the previous one";
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix"));
  EXPECT_THROW(List->SetRoot(u"rfControlPanel"), Exception) << "no counterpart here";

  List->SetRoot(u"RFDESKTOP");
  // The desktop is the root of the shell's namespace, so its absolute ID list is empty and counts
  // 0 items.
  EXPECT_EQ(CountItemIDs(List->RootFolder()->AbsoluteID()), 0) << "the desktop in capitals";
  EXPECT_EQ(Tree->Items()->GetFirstNode()->Text(), u"Home") << "the tree takes the list's root";
  const std::vector<String> atDesktop = ListNames();
  List->Back();
  EXPECT_EQ(ListNames(), atDesktop) << "Back at the desktop changes nothing";
  EXPECT_EQ(CountItemIDs(List->RootFolder()->AbsoluteID()), 0);
}

TEST_F(ShellControls, RenameAndDeleteThroughTheControls) {
  ShowForm();
  Tree->SetPath(Path("fix/alpha/inner"));
  TShellFolder* inner = Tree->SelectedFolder();
  EXPECT_TRUE(inner->Capabilities().Contains(fcCanRename));
  // Renaming updates the same folder object: its PathName gives the new path without the tree
  // being read again.
  EXPECT_TRUE(inner->Rename(u"renamed"));
  EXPECT_EQ(inner->PathName(), Path("fix/alpha/renamed"));
  EXPECT_TRUE(DirectoryExists(Path("fix/alpha/renamed")));
  EXPECT_THROW(inner->Rename(u"a/b"), Exception);

  // A delete that leaves a folder or a file at the path keeps the node.
  TTreeNode* beta = Tree->Items()->GetFirstNode()->Item(1);
  Tree->SetSelected(beta);
  // Called directly, as if the menu's delete had finished. Success alone does not remove the node;
  // the path is looked at too. The last call, in capitals, shows that the verb's letter case does
  // not matter.
  Tree->CommandCompleted(u"delete", true);
  EXPECT_EQ(Tree->Items()->GetFirstNode()->Count(), 2);
  ASSERT_TRUE(RemoveDir(Path("fix/beta")));
  std::ofstream(Home + "/fix/beta") << "now a file";
  Tree->CommandCompleted(u"delete", true);
  EXPECT_EQ(Tree->Items()->GetFirstNode()->Count(), 2);
  ASSERT_TRUE(DeleteFile(Path("fix/beta")));
  Tree->CommandCompleted(u"DELETE", true);
  EXPECT_EQ(ChildTexts(Tree->Items()->GetFirstNode()), std::vector<String>{u"alpha"});
}

// Serves both as the condition to wait for and as the way to reach the box. It is null when no
// form is active or the active one is not modal.
TCustomForm* ModalForm() {
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

// Once the context menu shows, chooses the item with the access key; then
// answers the message box that follows, if any, with the button given.
void ChooseInContextMenu(char16_t accessKey, const String& boxButton = String()) {
  // Must be called before the click that opens the menu. The callbacks therefore run after this
  // function has returned, which is why they hold copies of the key and the button name.
  WhileModal([] { return ActiveMenuWindow() != nullptr; },
             [accessKey, boxButton] {
               PostMessage(ActiveMenuWindow()->Handle(), WM_KEYDOWN, accessKey, 0);
               if (boxButton.empty()) return;
               // The wait for the box starts only after the key is posted, because the box appears
               // as a result of it. With no button name, no box is expected and nothing more is
               // awaited.
               WhileModal([] { return ModalForm() != nullptr; },
                          [boxButton] { dynamic_cast<TButton&>(*ModalForm()->FindComponent(boxButton)).Click(); });
             });
}

// What a person gets from the items' context menus: a deleted folder leaves the
// tree and a deleted file the list, once the person agrees; files pasted into a
// folder show under its node.
TEST_F(ShellControls, ContextMenuDeletesAndPastesFiles) {
  ShowForm();
  auto rightClickNode = [&](TTreeNode* node) {
    // Walks down at x = 60 until the tree reports the node, then clicks three pixels lower, inside
    // its row. The place is found anew on each call, as rows move when nodes come and go.
    TPoint at{60, 0};
    while (at.Y < Tree->Height() && Tree->GetNodeAt(at.X, at.Y) != node) ++at.Y;
    InputClick(*Tree, {at.X, at.Y + 3}, mbRight);
    Pump();
  };
  TTreeNode* top = Tree->Items()->GetFirstNode();
  // The same command is tried twice: "No" must leave both the folder and its node, and only "Yes"
  // removes them.
  ChooseInContextMenu(u'D', u"No");
  rightClickNode(top->Item(1));
  EXPECT_TRUE(DirectoryExists(Path("fix/beta")));
  EXPECT_EQ(ChildTexts(top), (std::vector<String>{u"alpha", u"beta"}));
  ChooseInContextMenu(u'D', u"Yes");
  rightClickNode(top->Item(1));
  EXPECT_FALSE(DirectoryExists(Path("fix/beta")));
  EXPECT_EQ(ChildTexts(top), std::vector<String>{u"alpha"});

  ASSERT_TRUE(CreateDir(Path("copied")));
  std::ofstream(Home + "/copied/inside.txt") << "x";
  Clipboard()->SetBuffer(CF_HDROP, FileListBytes({Path("copied")}));
  ChooseInContextMenu(u'P');
  rightClickNode(top->Item(0));
  EXPECT_TRUE(FileExists(Path("fix/alpha/copied/inside.txt")));
  // The paste may rebuild nodes, so the path to alpha starts from the root again. "copied" sorts
  // before "inner", so it must appear in its sorted place and not at the end.
  EXPECT_EQ(ChildTexts(Tree->Items()->GetFirstNode()->Item(0)), (std::vector<String>{u"copied", u"inner"}));

  // The right clicks moved the tree's selection, and the list with it, so the list is brought back
  // to "fix" before its files are looked for.
  Tree->SetPath(Path("fix"));
  Pump();
  const int apple = IndexOf(u"apple.txt");
  ASSERT_GE(apple, 0);
  ChooseInContextMenu(u'D', u"Yes");
  InputClick(*List, RowPoint(apple), mbRight);
  Pump();
  EXPECT_FALSE(FileExists(Path("fix/apple.txt")));
  EXPECT_EQ(IndexOf(u"apple.txt"), -1);
}

TEST_F(ShellControls, KeyboardSearchesEntersGoesBackAndRefreshes) {
  ShowForm();
  List->SetFocus();
  Pump();
  // The listing is alpha, beta, apple.txt, Banana.txt, zeta.txt. "b" alone would match beta at 1;
  // with "ba" only Banana.txt at 3 fits.
  Type("ba");
  EXPECT_EQ(List->ItemIndex(), IndexOf(u"Banana.txt")) << "typing finds by prefix, whatever the case";
  Type("n");
  EXPECT_EQ(List->ItemIndex(), IndexOf(u"Banana.txt")) << "typing on goes on with the text";
  // Waits for the typed text to lapse. Without the pause the "z" would be added to "ban", and
  // "banz" matches nothing.
  Sleep(1100);
  Type("z");
  EXPECT_EQ(List->ItemIndex(), IndexOf(u"zeta.txt")) << "the last item";
  Sleep(1100);
  Type("a");
  EXPECT_EQ(List->ItemIndex(), IndexOf(u"alpha")) << "wraps round to the start";

  InputKey(VK_RETURN);
  Pump();
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix/alpha"));
  EXPECT_EQ(ListNames(), std::vector<String>{u"inner"});
  EXPECT_EQ(Tree->Path(), Path("fix/alpha")) << "the tree follows the list";

  InputKey(VK_BACK);
  Pump();
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix"));
  ASSERT_EQ(List->ItemIndex(), IndexOf(u"alpha")) << "the folder it came from is selected";
  EXPECT_TRUE(List->Items()->Item(IndexOf(u"alpha"))->Selected());
  ASSERT_NE(List->ItemFocused(), nullptr);
  EXPECT_EQ(List->ItemFocused()->Index(), IndexOf(u"alpha"));

  // new.txt sorts before zeta.txt and moves it from index 4 to 5. A selection kept by index would
  // end up on new.txt, so this tells the two ways apart.
  std::ofstream(Home + "/fix/new.txt") << "x";
  List->SetItemIndex(IndexOf(u"zeta.txt"));
  InputKey(VK_F5);
  Pump();
  EXPECT_NE(IndexOf(u"new.txt"), -1);
  EXPECT_EQ(List->ItemIndex(), IndexOf(u"zeta.txt")) << "the selected item is selected again, by its name";

  List->SetItemIndex(IndexOf(u"apple.txt"));
  InputKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Opened, std::vector<String>{u"file://" + Path("fix/apple.txt")}) << "a file opens";
}

TEST_F(ShellControls, TwoSelectedFilesDragOntoADropTarget) {
  ShowForm();
  std::vector<String> dropped;
  Disc->OnDragOver = [](TPersistent*, TPersistent* source, int, int, TDragState, bool& accept) {
    accept = dynamic_cast<TCustomShellListView*>(source) != nullptr;
  };
  Disc->OnDragDrop = [&](TPersistent*, TPersistent* source, int, int) {
    // The cast needs no check here, because the drag-over handler accepts only sources of this
    // class. The paths are gathered in row order, whatever the order in which the rows were
    // selected.
    auto* list = static_cast<TCustomShellListView*>(source);
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->Items()->Item(i)->Selected()) dropped.push_back(list->GetFolder(i)->PathName());
  };
  const TPoint apple = RowPoint(IndexOf(u"apple.txt"));
  const TPoint zeta = RowPoint(IndexOf(u"zeta.txt"));
  InputClick(*List, apple);
  // With Ctrl held, the click adds zeta.txt to the selection instead of replacing apple.txt.
  InputMouseDown(*List, mbLeft, zeta, {ssCtrl});
  InputMouseUp(*List, mbLeft, zeta, {ssCtrl});
  Pump();
  EXPECT_EQ(List->SelCount(), 2);

  // Pressing on a row that is already selected, without Ctrl, must not reduce the selection to
  // that row, or only one file would be dragged. The move of 20 pixels that follows is enough to
  // begin the drag.
  InputMouseDown(*List, mbLeft, zeta);
  InputMouseMove(*List, {zeta.X + 20, zeta.Y}, {ssLeft});
  InputMouseMove(*Disc, {30, 30}, {ssLeft});
  InputMouseMove(*Disc, {40, 40}, {ssLeft});
  InputMouseUp(*Disc, mbLeft, {40, 40});
  Pump();
  EXPECT_EQ(dropped, (std::vector<String>{Path("fix/apple.txt"), Path("fix/zeta.txt")}));
}

// Serves the interface thread's queue until done() holds; false when ten seconds pass first.
// A watch is armed when its options are set, so every change below is made once.
bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // gives 0x20, or 32 milliseconds.
    if (GetTickCount() - start > 10000) return false;  // a bound for loaded machines, not a timing
    Pump();
    Sleep(10);
  }
  return true;
}

TEST(ShellChangeNotifier, FilterFlags) {
  // The flags are joined by OR: the two name changes are 0x1 and 0x2, giving 0x3; attributes 0x4,
  // size 0x8, writes 0x10 and security 0x100 bring all six to 0x11F.
  const std::pair<TNotifyFilters, DWORD> cases[] = {
      {{nfSecurityChange}, 0x100},
      {{nfFileNameChange, nfDirNameChange}, 0x3},
      {{nfFileNameChange, nfDirNameChange, nfAttributeChange, nfSizeChange, nfWriteChange, nfSecurityChange}, 0x11F}};
  for (const auto& [filters, flags] : cases) EXPECT_EQ(NotifyFilterFlags(filters), flags);
}

TEST_F(ShellControls, NotifierFollowsItsOptionsAndItsLatestEvent) {
  int first = 0;
  int second = 0;
  // Declared after the counters its handlers refer to, so it is destroyed before them.
  TShellChangeNotifier notifier(nullptr);
  notifier.SetRoot(Path("fix/alpha"));
  notifier.SetOnChange([&] { ++first; });
  std::ofstream(Home + "/fix/alpha/inner/deep/made") << "x";
  EXPECT_TRUE(PumpUntil([&] { return first > 0; })) << "the subtree is watched by default";
  notifier.SetOnChange([&] { ++second; });
  notifier.SetRoot(Path("fix/beta"));
  notifier.SetWatchSubTree(false);
  // Serves what is still queued before the first counter is noted, so that a late notice of the
  // earlier change does not upset the comparison at the end.
  Pump();
  const int before = first;
  std::ofstream(Home + "/fix/beta/made") << "x";
  EXPECT_TRUE(PumpUntil([&] { return second > 0; })) << "the new folder, the new event";
  EXPECT_EQ(first, before);
}

// "Abc" and "abc" are two folders: a root set from one to the other shows the other, in the list,
// the tree, the combo box and the change notifier alike.
TEST_F(ShellControls, RootsInAnotherLetterCaseAreOtherFolders) {
  for (const char* folder : {"fix/Abc", "fix/abc"}) ASSERT_TRUE(CreateDir(Path(folder)));
  std::ofstream(Home + "/fix/Abc/upper") << "x";
  std::ofstream(Home + "/fix/abc/lower") << "x";
  ASSERT_TRUE(CreateDir(Path("fix/abc/sub")));
  ShowForm();
  auto* combo = new TShellComboBox(Form.get());
  combo->SetParent(Form.get());
  int changes = 0;
  TShellChangeNotifier notifier(nullptr);
  // The two roots follow each other directly and differ only in case. A control that compared
  // paths without regard to case would take the second for no change and go on showing "upper".
  for (const char* root : {"fix/Abc", "fix/abc"}) {
    List->SetRoot(Path(root));
    combo->SetRoot(Path(root));
    notifier.SetRoot(Path(root));
  }
  EXPECT_EQ(List->RootFolder()->PathName(), Path("fix/abc"));
  EXPECT_EQ(ListNames(), (std::vector<String>{u"sub", u"lower"}));
  EXPECT_EQ(Tree->Items()->GetFirstNode()->Text(), u"abc") << "the list's root reaches the tree";
  EXPECT_EQ(combo->ItemsEx()->Items(0)->Caption(), u"abc");
  notifier.SetOnChange([&] { ++changes; });
  std::ofstream(Home + "/fix/abc/made") << "x";
  EXPECT_TRUE(PumpUntil([&] { return changes > 0; })) << "the notifier watches the other folder";
}

// A folder that cannot be watched, at the start or later, leaves the notifier watching the next
// folder it is given.
TEST_F(ShellControls, NotifierGoesOnAfterAFolderItCannotWatch) {
  int changes = 0;
  TShellChangeNotifier notifier(nullptr);
  notifier.SetWatchSubTree(false);
  notifier.SetRoot(Path("fix/none"));
  notifier.SetOnChange([&] { ++changes; });
  const std::pair<const char*, const char*> steps[] = {{"fix/alpha", "fix/alpha/made"}, {"fix/beta", "fix/beta/made"}};
  // Each round starts from a folder that does not exist: "none" at first, then "gone", set at the
  // end of the round before. This covers a failure at the start and one after a watch that worked.
  for (const auto& [folder, file] : steps) {
    // The thread meets the folder it cannot watch before it is given the next one.
    Sleep(100);
    notifier.SetRoot(Path(folder));
    // The counter is read after the new root is set and before the file is made, so the wait ends
    // only on a change reported after this point.
    const int before = changes;
    std::ofstream(Home + "/" + file) << "x";
    EXPECT_TRUE(PumpUntil([&] { return changes > before; })) << folder;
    notifier.SetRoot(Path("fix/gone"));
  }
}

TEST_F(ShellControls, NotifierFreedWithChangesPendingRunsNothing) {
  // Kept on the heap so that it can be freed after the notifier. A handler that ran late would
  // then write to freed memory, which a memory checker reports, instead of quietly raising a live
  // counter.
  auto count = std::make_unique<int>(0);
  {
    TShellChangeNotifier notifier(nullptr);
    notifier.SetRoot(Path("fix"));
    notifier.SetOnChange([counter = count.get()] { ++*counter; });
    for (int i = 0; i < 20; ++i) std::ofstream(Home + "/fix/pending" + std::to_string(i)) << "x";
    // Sleeping without pumping lets the watching thread notice the files while nothing is served,
    // so notices can still be waiting when the notifier is destroyed at the end of the block.
    Sleep(100);
  }
  count.reset();
  // The condition never holds, so this serves the queue for the full ten seconds and returns
  // false, as intended; the result is not used.
  PumpUntil([] { return false; });
}

TEST_F(ShellControls, AutoRefreshShowsOutsideChanges) {
  ShowForm();
  List->SetAutoRefresh(true);
  std::ofstream(Home + "/fix/outside.txt") << "x";
  EXPECT_TRUE(PumpUntil([&] { return IndexOf(u"outside.txt") >= 0; }));
  // Made right after the refresh that listed the file: the watch across the refresh sees it.
  ASSERT_TRUE(DeleteFile(Path("fix/outside.txt")));
  EXPECT_TRUE(PumpUntil([&] { return IndexOf(u"outside.txt") < 0; }));

  Tree->SetAutoRefresh(true);
  TTreeNode* beta = Tree->Items()->GetFirstNode()->Item(1);
  TPoint onBeta{60, 0};
  while (onBeta.Y < Tree->Height() && Tree->GetNodeAt(onBeta.X, onBeta.Y) != beta) ++onBeta.Y;
  InputClick(*Tree, {onBeta.X, onBeta.Y + 3});
  Pump();
  ASSERT_EQ(Tree->Selected(), beta) << "the watch moves to the node the user selects";
  ASSERT_TRUE(CreateDir(Path("fix/beta/sub")));
  EXPECT_TRUE(PumpUntil([&] {
    // Looked up again in every round, because a refresh may replace the nodes and leave the
    // earlier pointer dangling.
    TTreeNode* fresh = Tree->Items()->GetFirstNode()->Item(1);
    return fresh->Count() == 1 && fresh->Item(0)->Text() == u"sub";
  }));
}

TEST_F(ShellControls, ComboBoxListsThePathDownToTheFolder) {
  ShowForm();
  auto* combo = new TShellComboBox(Form.get());
  combo->SetParent(Form.get());
  combo->SetRoot(Path("fix"));
  Pump();
  // Each entry is a caption with its indent, so one comparison checks the order and the depth
  // together.
  auto items = [&] {
    std::vector<std::pair<String, int>> shown;
    for (int i = 0; i < combo->ItemsEx()->Count(); ++i)
      shown.emplace_back(combo->ItemsEx()->Items(i)->Caption(), combo->ItemsEx()->Items(i)->Indent());
    return shown;
  };
  using Items = std::vector<std::pair<String, int>>;
  EXPECT_EQ(items(), (Items{{u"fix", 0}, {u"alpha", 1}, {u"beta", 1}}));
  EXPECT_EQ(combo->ItemIndex(), 0);

  combo->SetPath(Path("fix/alpha/inner/deep"));
  // The folders of the path go in below their parent, each one level deeper, while beta, the
  // sibling of alpha, stays and moves to the end. The selected folder is therefore at index 3.
  EXPECT_EQ(items(), (Items{{u"fix", 0}, {u"alpha", 1}, {u"inner", 2}, {u"deep", 3}, {u"beta", 1}}));
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_EQ(combo->Path(), Path("fix/alpha/inner/deep"));
  EXPECT_EQ(combo->GetFolder(99)->DisplayName(), u"beta") << "past the end: the last item";
  EXPECT_THROW(combo->SetPath(Path("fix/none")), EInvalidPath);

  combo->SetShellTreeView(Tree);
  // Setting the link on one side sets it on the other too, so the tree can pass on its selection
  // without being told of the combo box separately.
  EXPECT_EQ(Tree->ShellComboBox(), combo);
  Tree->SetPath(Path("fix/beta"));
  EXPECT_EQ(combo->Path(), Path("fix/beta")) << "the tree's selection reaches the combo box";

  combo->SetRoot(u"rfDesktop");
  EXPECT_EQ(Tree->Items()->GetFirstNode()->Text(), u"Home") << "the combo box's root reaches the tree";
  const Items desktop = items();
  // Stops the test here if the list is too short, since the next lines index entries 1 and 2
  // directly.
  ASSERT_GE(desktop.size(), 3u);
  EXPECT_EQ(desktop[1], (std::pair<String, int>{u"Computer", 1}));
  EXPECT_EQ(desktop[2].second, 2) << "the computer's folders below it";
  // HOME points to the temporary folder, so its "fix" appears directly below the desktop at indent
  // 1. It is searched for because its index depends on how many folders the computer shows above
  // it.
  EXPECT_NE(std::find(desktop.begin(), desktop.end(), std::pair<String, int>{u"fix", 1}), desktop.end());
}

}  // namespace
