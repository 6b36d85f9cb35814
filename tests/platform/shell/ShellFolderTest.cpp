/*
 * Drives the shell's folder objects over a small tree in a temporary home: listing, sorting,
 * column texts, attributes, renaming, special folders, and file types and icons. Tests go from a
 * path to an item list through the desktop folder, bind that list to a folder, and ask the folder
 * about its items. Items are owned by whoever asked for them and are freed with ILFree, while
 * folders are shared pointers. Several expectations depend on the desktop's language, which is
 * read from the environment and held to English except where a test changes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/FileInfo.h"
#include "platform/shell/ShellContextMenu.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

// Fixture tree: two empty folders and two plain files whose names mix upper and lower case, and
// one hidden file. The counts and row numbers in the tests depend on exactly these five entries,
// so adding one here changes them.
class ShellFolder : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    MakeDir("fixture");
    MakeDir("fixture/beta");
    MakeDir("fixture/Alpha");
    MakeFile("fixture/zeta.dat", 3000);
    MakeFile("fixture/gamma.xyz", 10);
    MakeFile("fixture/.hidden", 1);
    ASSERT_EQ(SHGetDesktopFolder(Desktop), S_OK);
  }

  // Turns a path into a folder object by way of the desktop folder. The list is needed just for
  // the binding and is freed here. A failure is reported but does not stop the test, so callers
  // check the pointer before using it.
  std::shared_ptr<IShellFolder> Bind(const String& path) {
    LPITEMIDLIST list = nullptr;
    EXPECT_EQ(Desktop->ParseDisplayName(nullptr, nullptr, path, nullptr, &list, nullptr), S_OK);
    std::shared_ptr<IShellFolder> folder;
    EXPECT_EQ(Desktop->BindToObject(list, nullptr, folder), S_OK);
    ILFree(list);
    return folder;
  }

  // The folder's items in its own order, each with its name and the texts of columns 1-3.
  struct TRow {
    String name, size, type;
  };
  // Lists the folder with the given flags, sorts by the folder's own CompareIDs and reads three
  // texts for each item. The lists are freed as their rows are filled, so the rows hold texts and
  // no items. The folder must also be an IShellFolder2, or the reference cast throws.
  std::vector<TRow> SortedRows(IShellFolder& folder, DWORD flags) {
    std::shared_ptr<IEnumIDList> items;
    EXPECT_EQ(folder.EnumObjects(nullptr, flags, items), S_OK);
    std::vector<LPITEMIDLIST> lists;
    for (LPITEMIDLIST item = nullptr; items->Next(1, &item, nullptr) == S_OK;) lists.push_back(item);
    std::sort(lists.begin(), lists.end(), [&](LPCITEMIDLIST a, LPCITEMIDLIST b) {
      // The order is a signed number in the low 16 bits of the result. Minus one arrives there as
      // 0xFFFF, which is 65535 until the cast to int16_t makes it -1 again.
      return static_cast<int16_t>(folder.CompareIDs(0, a, b) & 0xFFFF) < 0;
    });
    auto& details = dynamic_cast<IShellFolder2&>(folder);
    std::vector<TRow> rows;
    for (LPITEMIDLIST list : lists) {
      TRow row;
      SHELLDETAILS detail;
      // Pairs column numbers with the row's fields: 0 is the name, 1 the size, 2 the type.
      String* texts[] = {&row.name, &row.size, &row.type};
      for (UINT column = 0; column < 3; ++column) {
        EXPECT_EQ(details.GetDetailsOf(list, column, &detail), S_OK);
        *texts[column] = StrRetToString(detail.str, list);
      }
      rows.push_back(row);
      ILFree(list);
    }
    return rows;
  }

  // The commands of an item's context menu, as the folder list fills its popup.
  static std::vector<String> MenuCommands(IShellFolder& folder, const String& name) {
    // The result is empty if the name cannot be parsed or the folder gives no menu. Otherwise the
    // texts are read from a real popup, with their & marks, and the popup is destroyed before
    // returning.
    LPITEMIDLIST item = nullptr;
    std::vector<String> commands;
    std::shared_ptr<IUnknown> object;
    if (folder.ParseDisplayName(nullptr, nullptr, name, nullptr, &item, nullptr) != S_OK) return commands;
    LPCITEMIDLIST items[] = {item};
    if (folder.GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr, object) == S_OK) {
      HMENU popup = CreatePopupMenu();
      std::dynamic_pointer_cast<IContextMenu>(object)->QueryContextMenu(popup, 0, 1, 0x7FFF,
                                                                        CMF_EXPLORE | CMF_CANRENAME);
      for (int i = 0; i < GetMenuItemCount(popup); ++i) commands.push_back(GetMenuItemText(popup, i));
      DestroyMenu(popup);
    }
    ILFree(item);
    return commands;
  }

  std::shared_ptr<IShellFolder> Desktop;
};

TEST_F(ShellFolder, FixtureListsFoldersFirstWithSizesAndTypes) {
  auto folder = Bind(Path("fixture"));
  ASSERT_TRUE(folder);
  const auto rows = SortedRows(*folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
  // Five entries less .hidden, which is left out unless the flags ask for hidden items.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, u"Alpha");
  EXPECT_EQ(rows[1].name, u"beta");
  EXPECT_EQ(rows[2].name, u"gamma.xyz");
  EXPECT_EQ(rows[3].name, u"zeta.dat");
  // A folder has no size text, rather than a zero.
  EXPECT_EQ(rows[0].size, u"");
  EXPECT_EQ(rows[0].type, u"File folder");
  EXPECT_EQ(rows[2].size, u"1 KB");  // 10 bytes
  EXPECT_EQ(rows[2].type, u"XYZ File");
  // 3000 / 1024 is 2.9, cut to 2 and not rounded up to 3.
  EXPECT_EQ(rows[3].size, u"2 KB");
}

// Whole kilobytes cut as the program's disc tree cuts them ("516 kB" there is "516 KB" here);
// a file that is not empty shows at least 1 KB, as the desktop's file lists show it.
TEST_F(ShellFolder, SizesShowWholeKilobytesCutOff) {
  // 529338 / 1024 is 516.9 and shows as 516; 1536000 / 1024 is exactly 1500 and shows the
  // thousands comma. Sizes from 1 to 1023 would cut to 0 and are raised to 1.
  const std::pair<size_t, const char16_t*> cases[] = {{0, u"0 KB"},          {15, u"1 KB"},   {1023, u"1 KB"},
                                                      {1024, u"1 KB"},       {2047, u"1 KB"}, {529338, u"516 KB"},
                                                      {1536000, u"1,500 KB"}};
  auto folder = std::dynamic_pointer_cast<IShellFolder2>(Bind(Path("fixture")));
  ASSERT_TRUE(folder);
  for (const auto& [size, text] : cases) {
    // The same file is written again at each size, and its item is parsed afresh afterwards, so no
    // text can come from an earlier item.
    MakeFile("fixture/sized.bin", size);
    LPITEMIDLIST list = nullptr;
    ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, u"sized.bin", nullptr, &list, nullptr), S_OK);
    SHELLDETAILS detail;
    ASSERT_EQ(folder->GetDetailsOf(list, 1, &detail), S_OK);
    EXPECT_EQ(StrRetToString(detail.str, list), text) << size;
    ILFree(list);
  }
}

// The type comes from the name's extension, whatever the content; only a name without one
// is looked at by its content.
TEST_F(ShellFolder, TypesComeFromTheNameAndFromTheContentOnlyWithoutAnExtension) {
  const std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< >>\nendobj\n";
  // Names and contents are crossed on purpose: a PDF name on plain words, PDF content under a
  // foreign extension and under none. The last content holds a zero byte, so its length of 8 is
  // given; otherwise the string would end at that byte.
  const std::pair<const char*, std::string> files[] = {
      {"fixture/paper.pdf", pdf},
      {"fixture/PAPER2.PDF", "plain words"},
      {"fixture/paper", pdf},
      {"fixture/notes.xyz", pdf},
      {"fixture/noise", std::string("\x01\x02\x03\x04\xFF\xFE\x00\x07", 8)}};
  for (const auto& [name, content] : files) std::ofstream(Root + "/" + name, std::ios::binary) << content;
  // Asks by full path without SHGFI_USEFILEATTRIBUTES, so the file itself may be looked at.
  auto type = [&](const char* name) {
    SHFILEINFO info;
    EXPECT_NE(SHGetFileInfo(Path(name), 0, &info, SHGFI_TYPENAME), 0u) << name;
    return info.szTypeName;
  };
  const String pdfType = type("fixture/paper.pdf");
  // "PDF File" is the form built from an extension nobody knows, as "XYZ File" is below; a known
  // type must have a name of its own.
  EXPECT_NE(pdfType, u"PDF File") << "the desktop's name for the type";
  EXPECT_EQ(type("fixture/PAPER2.PDF"), pdfType) << "the extension in any case, not the content";
  EXPECT_EQ(type("fixture/paper"), pdfType) << "no extension: the content tells";
  EXPECT_EQ(type("fixture/notes.xyz"), u"XYZ File") << "an unknown extension still names the type";
  // Neither an extension nor content that can be recognised leaves the bare word.
  EXPECT_EQ(type("fixture/noise"), u"File");
}

// Names are ordered without regard to case, then as they are; plain and accented names alike.
TEST_F(ShellFolder, NamesSortWithoutCaseThenAsTheyAre) {
  MakeDir("names");
  // Several names differ in case alone, so the temporary folder must be on a file system that
  // tells them apart.
  for (const char* name : {"b", "Z", "ábc", "a", "_x", "Ab", "A", "Áb"}) MakeFile(std::string("names/") + name, 1);
  auto folder = Bind(Path("names"));
  ASSERT_TRUE(folder);
  std::vector<String> names;
  for (const TRow& row : SortedRows(*folder, SHCONTF_NONFOLDERS)) names.push_back(row.name);
  // The underscore (0x5F) comes before "a" (0x61) but after "A" (0x41), so its first place shows
  // that names are compared in lower case. "A" and "a" are then equal, and their own codes put "A"
  // first. The accented names follow "Z" because their codes are higher than those of the plain
  // letters.
  EXPECT_EQ(names, (std::vector<String>{u"_x", u"A", u"a", u"Ab", u"b", u"Z", u"\u00C1b", u"\u00E1bc"}));
}

TEST_F(ShellFolder, EnumerationFlagsChooseKindsAndHiddenItems) {
  auto folder = Bind(Path("fixture"));
  EXPECT_EQ(SortedRows(*folder, SHCONTF_FOLDERS).size(), 2u);
  EXPECT_EQ(SortedRows(*folder, SHCONTF_NONFOLDERS).size(), 2u);
  const auto all = SortedRows(*folder, SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
  // The two visible files and .hidden. It sorts first because the dot's code is lower than that of
  // the letters.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, u".hidden");
}

TEST_F(ShellFolder, ColumnTitlesAndStates) {
  auto folder = std::dynamic_pointer_cast<IShellFolder2>(Bind(Path("fixture")));
  ASSERT_TRUE(folder);
  const char16_t* titles[] = {u"Name", u"Size", u"Type", u"Modified"};
  for (UINT column = 0; column < 4; ++column) {
    SHELLDETAILS detail;
    ASSERT_EQ(folder->GetDetailsOf(nullptr, column, &detail), S_OK);
    EXPECT_EQ(StrRetToString(detail.str, nullptr), titles[column]);
    DWORD state = 0;
    ASSERT_EQ(folder->GetDefaultColumnState(column, &state), S_OK);
    EXPECT_TRUE(state & SHCOLSTATE_ONBYDEFAULT);
  }
  SHELLDETAILS detail;
  // Columns run from 0 to 3, so 4 is the first number that must fail.
  EXPECT_TRUE(FAILED(folder->GetDetailsOf(nullptr, 4, &detail)));
}

// The shell speaks the desktop's language, as the system shell follows the system's: the
// first of LC_ALL, LC_MESSAGES and LANG that is set chooses English or Czech.
TEST_F(ShellFolder, TheShellSpeaksTheDesktopsLanguage) {
  // Words holds the expected texts in the order the loop gathers them: four column titles, the
  // folder type, the file type, the desktop's name, the root's name, then the four commands of a
  // folder's menu.
  struct Case {
    const char* All;
    const char* Messages;
    const char* Lang;
    std::vector<String> Words;
  } cases[] = {
      {"",
       "",
       "cs_CZ.UTF-8",
       {u"Název", u"Velikost", u"Typ", u"Datum změny", u"Složka souborů", u"Soubor XYZ", u"Domů", u"Počítač",
        u"&Otevřít", u"&Vložit", u"O&dstranit", u"Přej&menovat"}},
      {"",
       "cs_CZ.UTF-8",
       "en_GB.UTF-8",
       {u"Název", u"Velikost", u"Typ", u"Datum změny", u"Složka souborů", u"Soubor XYZ", u"Domů", u"Počítač",
        u"&Otevřít", u"&Vložit", u"O&dstranit", u"Přej&menovat"}},
      {"C.UTF-8",
       "cs_CZ.UTF-8",
       "cs_CZ.UTF-8",
       {u"Name", u"Size", u"Type", u"Modified", u"File folder", u"XYZ File", u"Home", u"Computer", u"&Open", u"&Paste",
        u"&Delete", u"Rena&me"}},
      {"",
       "",
       "",
       {u"Name", u"Size", u"Type", u"Modified", u"File folder", u"XYZ File", u"Home", u"Computer", u"&Open", u"&Paste",
        u"&Delete", u"Rena&me"}},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // An optional keeps a variable that was unset apart from one set to an empty text, so that the
  // end of the test can restore either state.
  std::vector<std::optional<std::string>> kept;
  for (const char* name : names)
    kept.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
  // Bound once, before the variables change: the same folder object has to answer in each
  // language, so the words cannot be fixed when it is made.
  auto folder = std::dynamic_pointer_cast<IShellFolder2>(Bind(Path("fixture")));
  ASSERT_TRUE(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.All) + "/" + c.Messages + "/" + c.Lang);
    const char* values[] = {c.All, c.Messages, c.Lang};
    // An empty value counts as not set. In the first case LC_ALL and LC_MESSAGES are empty, so
    // LANG decides and the words are Czech; in the third LC_ALL is C.UTF-8 and overrides both
    // Czech values.
    for (int i = 0; i < 3; ++i) setenv(names[i], values[i], 1);
    std::vector<String> words;
    SHELLDETAILS detail;
    for (UINT column = 0; column < 4; ++column) {
      ASSERT_EQ(folder->GetDetailsOf(nullptr, column, &detail), S_OK);
      words.push_back(StrRetToString(detail.str, nullptr));
    }
    const auto rows = SortedRows(*folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    // In sorted order row 0 is the folder Alpha and row 2 is gamma.xyz, whose type is built from
    // its extension.
    words.push_back(rows[0].type);
    words.push_back(rows[2].type);
    STRRET name;
    // A null item asks for the name of the desktop folder itself.
    ASSERT_EQ(Desktop->GetDisplayNameOf(nullptr, SHGDN_NORMAL, &name), S_OK);
    words.push_back(StrRetToString(name, nullptr));
    LPITEMIDLIST root = SHParseFileSystemPath(u"/");
    ASSERT_TRUE(root);
    ASSERT_EQ(Desktop->GetDisplayNameOf(root, SHGDN_NORMAL, &name), S_OK);
    words.push_back(StrRetToString(name, root));
    ILFree(root);
    // beta is a folder, so its menu has Paste as well, which the menu of a file does not.
    for (const String& command : MenuCommands(*folder, u"beta")) words.push_back(command);
    EXPECT_EQ(words, c.Words);
  }
  for (int i = 0; i < 3; ++i) {
    if (kept[i]) setenv(names[i], kept[i]->c_str(), 1);
    else unsetenv(names[i]);
  }
}

TEST_F(ShellFolder, DesktopIsTheHomeFolderAndReachesTheRoot) {
  STRRET name;
  // SHGDN_FORPARSING gives the full path, while SHGDN_INFOLDER below gives the last name alone.
  ASSERT_EQ(Desktop->GetDisplayNameOf(nullptr, SHGDN_FORPARSING, &name), S_OK);
  EXPECT_EQ(StrRetToString(name, nullptr), Path());

  LPITEMIDLIST inHome = SHParseFileSystemPath(Path("fixture/beta"));
  ASSERT_TRUE(inHome);
  ASSERT_EQ(Desktop->GetDisplayNameOf(inHome, SHGDN_FORPARSING, &name), S_OK);
  EXPECT_EQ(StrRetToString(name, inHome), Path("fixture/beta"));
  ASSERT_EQ(Desktop->GetDisplayNameOf(inHome, SHGDN_INFOLDER, &name), S_OK);
  EXPECT_EQ(StrRetToString(name, inHome), u"beta");

  // /tmp contains the temporary home but is not inside it, so the list cannot start from the
  // desktop's own files. Its first item carries ITEM_COMPUTER instead, and the path still comes
  // back whole.
  LPITEMIDLIST outside = SHParseFileSystemPath(u"/tmp");
  ASSERT_TRUE(outside);
  std::string first;
  uint8_t flags = 0;
  ASSERT_TRUE(ReadItemID(outside, first, flags));
  EXPECT_TRUE(flags & ITEM_COMPUTER);
  String path;
  ASSERT_TRUE(SHGetPathFromIDList(outside, path));
  EXPECT_EQ(path, u"/tmp");
  EXPECT_EQ(SHParseFileSystemPath(Path("missing")), nullptr);
  ILFree(inHome);
  ILFree(outside);
}

TEST_F(ShellFolder, AttributesOfItems) {
  auto folder = Bind(Path("fixture"));
  LPITEMIDLIST dir = nullptr, file = nullptr;
  ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, u"beta", nullptr, &dir, nullptr), S_OK);
  ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, u".hidden", nullptr, &file, nullptr), S_OK);
  // The value goes in as the attributes asked about and comes out as those that hold. beta is
  // empty, so SFGAO_HASSUBFOLDER is taken away and the other two stay.
  ULONG attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER;
  LPCITEMIDLIST dirs[] = {dir};
  ASSERT_EQ(folder->GetAttributesOf(1, dirs, &attributes), S_OK);
  EXPECT_EQ(attributes, SFGAO_FOLDER | SFGAO_FILESYSTEM);
  // Asking with zero still brings attributes back, here those of a hidden file that may be
  // renamed.
  attributes = 0;
  LPCITEMIDLIST files[] = {file};
  ASSERT_EQ(folder->GetAttributesOf(1, files, &attributes), S_OK);
  EXPECT_TRUE(attributes & SFGAO_HIDDEN);
  EXPECT_TRUE(attributes & SFGAO_CANRENAME);
  EXPECT_FALSE(attributes & SFGAO_FOLDER);
  std::shared_ptr<IShellFolder> notAFolder;
  // A file's item is valid in its folder but cannot be opened as a folder.
  EXPECT_TRUE(FAILED(folder->BindToObject(file, nullptr, notAFolder)));
  ILFree(dir);
  ILFree(file);
}

TEST_F(ShellFolder, RenameNeverReplacesAnExistingItem) {
  auto folder = Bind(Path("fixture"));
  LPITEMIDLIST file = nullptr;
  ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, u"gamma.xyz", nullptr, &file, nullptr), S_OK);
  LPITEMIDLIST renamed = nullptr;
  // A name already taken, a path, the parent folder and an empty name must each be refused.
  for (const String& bad : {String(u"zeta.dat"), String(u"a/b"), String(u".."), String()})
    EXPECT_TRUE(FAILED(folder->SetNameOf(nullptr, file, bad, 0, &renamed))) << StringToUtf8(bad);
  // Still the 3000 bytes of the old file; a replacement by gamma.xyz would have left 10.
  EXPECT_EQ(FileSize(Path("fixture/zeta.dat")), 3000);
  // The same item is used after the four refusals, which shows that they left the file where it
  // was. The item under the new name belongs to the caller.
  ASSERT_EQ(folder->SetNameOf(nullptr, file, u"delta.xyz", 0, &renamed), S_OK);
  EXPECT_TRUE(FileExists(Path("fixture/delta.xyz")));
  STRRET name;
  ASSERT_EQ(folder->GetDisplayNameOf(renamed, SHGDN_NORMAL, &name), S_OK);
  EXPECT_EQ(StrRetToString(name, renamed), u"delta.xyz");
  ILFree(file);
  ILFree(renamed);
}

// The hidden state follows the leading dot, so the item returned by a rename must take it from the
// new name and not carry over the old one. The cases go both ways and include a folder.
TEST_F(ShellFolder, ARenamedItemIsHiddenByItsNewName) {
  auto folder = Bind(Path("fixture"));
  struct TCase {
    const char16_t* from;
    const char16_t* to;
    bool hidden;
  };
  const TCase cases[] = {
      {u"gamma.xyz", u".gamma.xyz", true},
      {u".hidden", u"shown", false},
      {u"beta", u".beta", true},
  };
  for (const auto& [from, to, hidden] : cases) {
    LPITEMIDLIST item = nullptr, renamed = nullptr;
    ASSERT_EQ(folder->ParseDisplayName(nullptr, nullptr, from, nullptr, &item, nullptr), S_OK);
    ASSERT_EQ(folder->SetNameOf(nullptr, item, to, 0, &renamed), S_OK);
    ULONG attributes = SFGAO_HIDDEN | SFGAO_FOLDER;
    LPCITEMIDLIST items[] = {renamed};
    ASSERT_EQ(folder->GetAttributesOf(1, items, &attributes), S_OK);
    EXPECT_EQ(bool(attributes & SFGAO_HIDDEN), hidden) << StringToUtf8(to);
    // Whether the item is a folder must survive the rename, unlike the hidden state.
    EXPECT_EQ(bool(attributes & SFGAO_FOLDER), String(from) == u"beta") << StringToUtf8(to);
    ILFree(item);
    ILFree(renamed);
  }
}

TEST_F(ShellFolder, SpecialFoldersFollowTheUserDirectories) {
  MakeDir(".config");
  MakeDir("Docs");
  // $HOME is written literally, so the lookup has to expand it to the temporary home, giving its
  // Docs folder.
  std::ofstream(Root + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  // Points the lookup at the file just written, in case the environment names another
  // configuration folder.
  setenv("XDG_CONFIG_HOME", (Root + "/.config").c_str(), 1);
  String path;
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, false));
  EXPECT_EQ(path, Path("Docs"));
  LPITEMIDLIST desktop = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop), S_OK);
  // The desktop is the root that the lists start from, so its own list has no items.
  EXPECT_TRUE(ILIsEmpty(desktop));
  LPITEMIDLIST none = nullptr;
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &none), E_INVALIDARG);
  unsetenv("XDG_CONFIG_HOME");
  ILFree(desktop);
}

TEST_F(ShellFolder, FileInfoGivesSystemIconIndexesByType) {
  SHFILEINFO folderInfo, fileInfo, sameTypeInfo;
  // With SHGFI_SYSICONINDEX the return value is the system image list itself, and iIcon is an
  // index into it.
  const DWORD_PTR list =
      SHGetFileInfo(Path("fixture/beta"), 0, &folderInfo, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME);
  EXPECT_EQ(list, reinterpret_cast<DWORD_PTR>(SystemImageList(false)));
  SHGetFileInfo(Path("fixture/gamma.xyz"), 0, &fileInfo, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  // No file has this name: SHGFI_USEFILEATTRIBUTES lets the name alone decide, and .xyz must lead
  // to the same icon as the real gamma.xyz.
  SHGetFileInfo(u"other.xyz", 0, &sameTypeInfo, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  EXPECT_EQ(folderInfo.szTypeName, u"File folder");
  EXPECT_NE(folderInfo.iIcon, fileInfo.iIcon);
  EXPECT_EQ(fileInfo.iIcon, sameTypeInfo.iIcon);
  // Without that flag a missing file is a failure, reported as 0.
  EXPECT_EQ(SHGetFileInfo(Path("missing"), 0, &fileInfo, SHGFI_SYSICONINDEX), 0u);
}

TEST_F(ShellFolder, FileInfoGivesIconsOfTheListSizeForTheCaller) {
  // Both sizes take the same path: an icon handle for the caller, 16 or 32 pixels wide, and the
  // index of the same picture in the system list.
  for (const bool small : {true, false}) {
    SHFILEINFO info;
    const UINT size = small ? SHGFI_SMALLICON : SHGFI_LARGEICON;
    ASSERT_NE(SHGetFileInfo(Path("fixture/gamma.xyz"), 0, &info, SHGFI_ICON | size), 0u);
    TIcon icon;
    icon.SetHandle(info.hIcon);  // the icon frees it
    ASSERT_FALSE(icon.Empty());
    EXPECT_EQ(icon.Width(), small ? 16 : 32);
    SHFILEINFO indexed;
    SHGetFileInfo(Path("fixture/gamma.xyz"), 0, &indexed, SHGFI_SYSICONINDEX | size);
    // The index is filled in with the icon too, and must agree with a call that asks for the index
    // alone.
    EXPECT_EQ(info.iIcon, indexed.iIcon);
  }
  SHFILEINFO missing;
  EXPECT_EQ(SHGetFileInfo(Path("missing"), 0, &missing, SHGFI_ICON), 0u);
  // On failure there is no handle, so the caller has nothing to free.
  EXPECT_EQ(missing.hIcon, nullptr);
}

}  // namespace
