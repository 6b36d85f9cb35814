// The context menu's "delete" and "paste" on a folder made by the test (the home folder
// stands in as the desktop): what is offered, what happens to the files, and what is
// refused of the names the clipboard brings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "platform/shell/ShellContextMenu.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/shell/ShellFixture.h"
#include "tests/platform/vcl/support/WhileModal.h"
#include "tests/support/PinnedDesktop.h"

namespace {

namespace fs = std::filesystem;

// What a delete returns when its question is answered with No.
const HRESULT kCancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

// Builds the same small tree for each test and gives the steps they share: MenuOf turns names into
// item lists and asks the desktop folder for their menu, Offered lists its verbs, and Invoke runs
// one of them. Names and Exists then show what became of the files.
class ContextMenuFiles : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    ASSERT_EQ(SHGetDesktopFolder(Desktop), S_OK);
    for (const char* folder : {"docs", "docs/sub", "src", "src/album", "dst", "outside"}) MakeDir(folder);
    for (const char* file :
         {"notes.txt", "docs/a.txt", "docs/sub/b.txt", "src/a.txt", "src/album/1.txt", "dst/a.txt", "outside/kept.txt"})
      MakeFile(file, 3);
    // The link leads to a folder with a file in it, so a test can tell whether a command acted on
    // the link or followed it.
    fs::create_directory_symlink(Root + "/outside", Root + "/link");
    // Text replaces whatever was on the clipboard before, so each test starts with nothing to
    // paste.
    Clipboard()->SetAsText(u"no files");
  }
  void TearDown() override {
    // MenuOf and Listed leave their item lists here instead of freeing them, so the lists stay
    // valid for as long as a test uses its menus.
    for (LPITEMIDLIST item : Items) ILFree(item);
    TempHome::TearDown();
  }

  // The menu of items of the home folder, by name; "" is the computer's item.
  std::shared_ptr<IContextMenu2> MenuOf(const std::vector<std::string>& names) {
    std::vector<LPCITEMIDLIST> items;
    for (const std::string& name : names) {
      LPITEMIDLIST item = name.empty() ? MakeItemIDList("", ITEM_COMPUTER | ITEM_FOLDER) : nullptr;
      if (!item) Desktop->ParseDisplayName(nullptr, nullptr, Utf8ToString(name), nullptr, &item, nullptr);
      Items.push_back(item);
      items.push_back(item);
    }
    std::shared_ptr<IUnknown> object;
    EXPECT_EQ(Desktop->GetUIObjectOf(nullptr, static_cast<UINT>(items.size()), items.data(), IID_IContextMenu, nullptr,
                                     object),
              S_OK);
    return std::dynamic_pointer_cast<IContextMenu2>(object);
  }

  // The verbs a menu offers, each with "-" after it when it is greyed.
  static std::vector<std::string> Offered(IContextMenu& menu, UINT flags) {
    HMENU popup = CreatePopupMenu();
    menu.QueryContextMenu(popup, 0, 1, 0x7FFF, flags);
    std::vector<std::string> verbs;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      char verb[64] = {};
      // The menu was filled with ids starting at 1, while GetCommandString counts from 0, so id 3
      // is asked for as offset 2.
      menu.GetCommandString(GetMenuItemID(popup, i) - 1, GCS_VERBA, nullptr, verb, sizeof verb);
      verbs.push_back(std::string(verb) + (PopupMenuOf(popup)->Items()->Items(i)->Enabled() ? "" : "-"));
    }
    DestroyMenu(popup);
    return verbs;
  }

  // Chooses a verb the way the folder controls do: by its command offset in a filled menu.
  static HRESULT Invoke(IContextMenu& menu, const std::string& verb, DWORD mask = CMIC_MASK_FLAG_NO_UI) {
    // The verb is looked up in a freshly filled menu. If it is offered, the command is given by
    // offset; if not, lpVerb keeps the text. That is how tests reach a verb the menu leaves out,
    // such as delete on the computer's item, and also "DELETE", which matches no name in this
    // case-sensitive comparison.
    HMENU popup = CreatePopupMenu();
    menu.QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
    CMINVOKECOMMANDINFO info;
    // The default mask keeps the command from showing boxes. With 0 the boxes do come up, so
    // AnswerBoxes has to be called beforehand or the command would wait for an answer.
    info.fMask = mask;
    info.nShow = 1;
    info.lpVerb = verb.c_str();
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      char name[64] = {};
      const UINT offset = GetMenuItemID(popup, i) - 1;
      menu.GetCommandString(offset, GCS_VERBA, nullptr, name, sizeof name);
      // The offset is stored in the pointer itself; a value that fits in the low 16 bits is what
      // marks it as an offset and not as text.
      if (name == verb) info.lpVerb = MAKEINTRESOURCEA(offset);
    }
    // The popup served only to find the offset, so it can go before the command runs.
    DestroyMenu(popup);
    return menu.InvokeCommand(&info);
  }

  bool Exists(const std::string& relative) const {
    std::error_code error;
    // symlink_status looks at the link and not at its target, so a link counts as present even
    // when it points nowhere. The error argument stops a failed lookup from throwing.
    return fs::symlink_status(Root + "/" + relative, error).type() != fs::file_type::not_found;
  }
  std::set<std::string> Names(const std::string& relative) const {
    // The directory is read in no particular order, and the set makes the result comparable. Only
    // direct children are listed.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root + "/" + relative)) names.insert(entry.path().filename());
    return names;
  }
  void CopyToClipboard(const std::vector<String>& files) { Clipboard()->SetBuffer(CF_HDROP, FileListBytes(files)); }

  std::shared_ptr<IShellFolder> Desktop;
  std::vector<LPITEMIDLIST> Items;
};

TEST_F(ContextMenuFiles, WhatIsOfferedFollowsTheItemsAndTheClipboard) {
  struct Case {
    std::vector<std::string> Items;
    UINT Flags;
    std::vector<std::string> Verbs;
  };
  // Rename needs CMF_CANRENAME and a single item, and paste appears for a single folder, greyed
  // while the clipboard has no files. CMF_DEFAULTONLY leaves just the default verb, whatever the
  // other flags ask for.
  const Case cases[] = {
      {{"notes.txt"}, CMF_EXPLORE | CMF_CANRENAME, {"open", "delete", "rename"}},
      {{"docs"}, CMF_EXPLORE, {"open", "paste-", "delete"}},
      {{"docs"}, CMF_DEFAULTONLY | CMF_CANRENAME, {"open"}},
      {{"notes.txt", "docs"}, CMF_EXPLORE | CMF_CANRENAME, {"open", "delete"}},
      {{""}, CMF_EXPLORE | CMF_CANRENAME, {"open", "rename"}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<IContextMenu2> menu = MenuOf(c.Items);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Offered(*menu, c.Flags), c.Verbs) << c.Items.front() << " flags " << c.Flags;
  }
  CopyToClipboard({Path("src/a.txt")});
  EXPECT_EQ(Offered(*MenuOf({"docs"}), CMF_EXPLORE), (std::vector<std::string>{"open", "paste", "delete"}));
  // The menu does not offer delete here, so Invoke sends the verb as text and the refusal has to
  // come from InvokeCommand itself.
  EXPECT_EQ(Invoke(*MenuOf({""}), "delete"), E_INVALIDARG) << "the computer's root is never deleted";
  EXPECT_EQ(Invoke(*MenuOf({""}), "paste"), E_INVALIDARG);
}

TEST_F(ContextMenuFiles, DeleteRemovesItemsAndFoldersWithTheirContents) {
  EXPECT_EQ(Invoke(*MenuOf({"notes.txt", "docs"}), "delete"), S_OK);
  EXPECT_FALSE(Exists("notes.txt"));
  EXPECT_FALSE(Exists("docs"));
  EXPECT_EQ(Invoke(*MenuOf({"link"}), "delete"), S_OK);
  EXPECT_FALSE(Exists("link"));
  EXPECT_TRUE(Exists("outside/kept.txt")) << "a link goes, not what it points to";
  EXPECT_EQ(Invoke(*MenuOf({"src"}), "DELETE"), S_OK) << "verbs by name too";
  EXPECT_FALSE(Exists("src"));
}

TCustomForm* ModalForm() {
  // Gives null both when no form is active and when the active one is not modal, so it can serve
  // as the condition to wait for.
  TCustomForm* form = Screen->ActiveForm();
  return form && form->FormState().Contains(fsModal) ? form : nullptr;
}

// Answers the message boxes that come up one after another with the given
// buttons, keeping their texts (and their captions, when asked for).
void AnswerBoxes(std::vector<String> buttons, std::vector<String>& texts, std::vector<String>* captions = nullptr) {
  if (buttons.empty()) return;
  // The action runs later, after this function has returned, so it holds its own copy of the
  // buttons. The texts and captions are the caller's and must outlive the boxes.
  WhileModal([] { return ModalForm() != nullptr; },
             [buttons, &texts, captions] {
               TCustomForm& box = *ModalForm();
               texts.push_back(dynamic_cast<TLabel&>(*box.FindComponent(u"Message")).Caption());
               if (captions) captions->push_back(box.Caption());
               // The answer to the next box is arranged before this one is clicked, because the
               // click lets the command go on to the next box. With Yes and OK, the first action
               // arranges for OK and then clicks Yes.
               AnswerBoxes(std::vector<String>(buttons.begin() + 1, buttons.end()), texts, captions);
               dynamic_cast<TButton&>(*box.FindComponent(buttons.front())).Click();
             });
}

TEST_F(ContextMenuFiles, DeleteAsksFirstAndShowsWhatFails) {
  std::vector<String> texts;
  AnswerBoxes({u"No"}, texts);
  EXPECT_EQ(Invoke(*MenuOf({"notes.txt"}), "delete", 0), kCancelled);
  EXPECT_EQ(texts, std::vector<String>{u"Are you sure you want to permanently delete \"notes.txt\"?"});
  EXPECT_TRUE(Exists("notes.txt"));

  // The menu keeps its items after they are deleted, so the same one can be used below to delete
  // files that are no longer there.
  std::shared_ptr<IContextMenu2> menu = MenuOf({"notes.txt", "docs"});
  texts.clear();
  AnswerBoxes({u"Yes"}, texts);
  EXPECT_EQ(Invoke(*menu, "delete", 0), S_OK);
  EXPECT_EQ(texts, std::vector<String>{u"Are you sure you want to permanently delete these 2 items?"});
  EXPECT_FALSE(Exists("docs"));

  // The items are gone now: deleting them again fails and says so.
  texts.clear();
  AnswerBoxes({u"Yes", u"OK"}, texts);
  EXPECT_EQ(Invoke(*menu, "delete", 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // One question and one failure: both items are gone, yet only the first, notes.txt, is reported,
  // so the command stops at the first item that fails.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], u"Cannot delete \"" + Path("notes.txt") + u"\": No such file or directory.");
}

// Delete asks in the desktop's language, for one item and for several.
TEST_F(ContextMenuFiles, TheDeleteQuestionSpeaksTheDesktopsLanguage) {
  const struct {
    const char* Lang;
    String Caption, One, Many;
  } desktops[] = {
      {"en_GB.UTF-8", u"Delete", u"Are you sure you want to permanently delete \"notes.txt\"?",
       u"Are you sure you want to permanently delete these 2 items?"},
      {"cs_CZ.UTF-8", u"Odstranit", u"Opravdu chcete trvale odstranit „notes.txt“?",
       u"Opravdu chcete trvale odstranit tyto položky (2)?"},
  };
  for (const auto& desktop : desktops) {
    SCOPED_TRACE(desktop.Lang);
    // Lives for one pass of the loop, so both questions of that pass are asked under the same
    // language.
    const kes_test::TPinnedDesktop pinned(desktop.Lang);
    std::vector<String> texts, captions;
    AnswerBoxes({u"No"}, texts, &captions);
    EXPECT_EQ(Invoke(*MenuOf({"notes.txt"}), "delete", 0), kCancelled);
    // The texts are not cleared between the two commands, so they end up holding the question for
    // one item and then the one for two.
    AnswerBoxes({u"No"}, texts, &captions);
    EXPECT_EQ(Invoke(*MenuOf({"notes.txt", "docs"}), "delete", 0), kCancelled);
    EXPECT_EQ(texts, (std::vector<String>{desktop.One, desktop.Many}));
    EXPECT_EQ(captions, (std::vector<String>{desktop.Caption, desktop.Caption}));
  }
  EXPECT_TRUE(Exists("notes.txt") && Exists("docs")) << "No keeps the items";
}

// The failure box is captioned in the desktop's language, as its buttons are.
TEST_F(ContextMenuFiles, TheFailureBoxIsCaptionedInTheDesktopsLanguage) {
  const kes_test::TPinnedDesktop pinned("cs_CZ.UTF-8");
  std::shared_ptr<IContextMenu2> menu = MenuOf({"notes.txt"});
  // The file goes after its menu was made, so the question still comes up and answering Yes leads
  // to the failure box.
  fs::remove(Root + "/notes.txt");
  std::vector<String> texts, captions;
  AnswerBoxes({u"Yes", u"OK"}, texts, &captions);
  EXPECT_EQ(Invoke(*menu, "delete", 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(captions.size(), 2u);
  // The first caption belongs to the question, the second to the failure box.
  EXPECT_EQ(captions[1], u"Chyba");
}

TEST_F(ContextMenuFiles, PasteCopiesTheClipboardsFilesUnderTheirOwnNames) {
  // The folder dst already has an a.txt, so the pasted one has to take another name, while album
  // and link are free and keep theirs.
  CopyToClipboard({Path("src/a.txt"), Path("src/album"), Path("link")});
  EXPECT_EQ(Invoke(*MenuOf({"dst"}), "paste"), S_OK);
  EXPECT_EQ(Names("dst"), (std::set<std::string>{"a.txt", "a - Copy.txt", "album", "link"}));
  EXPECT_TRUE(Exists("dst/album/1.txt"));
  EXPECT_TRUE(fs::is_symlink(Root + "/dst/link"));
  EXPECT_TRUE(Exists("src/a.txt")) << "copied, not moved";

  EXPECT_EQ(Invoke(*MenuOf({"dst"}), "paste"), S_OK);
  // The suffix goes before the extension. On this second paste a.txt and "a - Copy.txt" are both
  // taken, so the number 2 is added, while album and link get their first copy names.
  EXPECT_EQ(Names("dst"), (std::set<std::string>{"a.txt", "a - Copy.txt", "a - Copy (2).txt", "album", "album - Copy",
                                                 "link", "link - Copy"}));

  CopyToClipboard({Path("src")});
  EXPECT_EQ(Invoke(*MenuOf({"src"}), "paste"), E_INVALIDARG) << "a folder into itself";
  // The home folder holds src, so copying it there would also put a folder inside itself, one
  // level further down.
  CopyToClipboard({Path("")});
  EXPECT_EQ(Invoke(*MenuOf({"src"}), "paste"), E_INVALIDARG) << "the home folder into a folder inside it";
  EXPECT_EQ(Names("src"), (std::set<std::string>{"a.txt", "album"}));
}

// Names on the clipboard come from other programs: none may reach outside the folder.
TEST_F(ContextMenuFiles, PasteRefusesNamesThatAreNotPlainAbsolutePaths) {
  const std::set<std::string> before = Names("");
  // These are relative names, absolute ones with a dot or double-dot part, one ending in a slash,
  // and the bare root.
  for (const String& name : {String(u"a.txt"), String(u"../notes.txt"), Path("src/../notes.txt"), Path("src/."),
                             Path("src/"), String(u"/")}) {
    // A good name follows the bad one each time. Since dst still has only its a.txt at the end,
    // one bad name must stop the whole paste, not just its own copy.
    CopyToClipboard({name, Path("notes.txt")});
    EXPECT_EQ(Invoke(*MenuOf({"dst"}), "paste"), E_INVALIDARG) << StringToUtf8(name);
  }
  EXPECT_EQ(Names("dst"), std::set<std::string>{"a.txt"});
  EXPECT_EQ(Names(""), before);

  CopyToClipboard({Path("missing.txt")});
  // This name is a plain absolute path, so it passes the check on names and fails only because no
  // such file exists.
  EXPECT_EQ(Invoke(*MenuOf({"dst"}), "paste"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  Clipboard()->SetAsText(u"no files");
  EXPECT_TRUE(FAILED(Invoke(*MenuOf({"dst"}), "paste")));
}

// A folder named in Latin-1, not UTF-8, beside a real "d\uFFFD" folder: the row the listing gives
// for it names that folder alone, whatever is done with it.
class Latin1Names : public ContextMenuFiles {
 protected:
  // The byte 0xE9 at the end of a name is not valid UTF-8, while the twin is the valid encoding of
  // d and U+FFFD. A conversion that replaced bad bytes would show both names alike, and a command
  // on one could then hit the other.
  const std::string Latin1 = "d\xE9", Twin = "d\xEF\xBF\xBD";
  void SetUp() override {
    ContextMenuFiles::SetUp();
    fs::create_directory(Root + "/" + Latin1);
    // Each folder gets a differently named file, so the two can be told apart by content without
    // relying on their names.
    std::ofstream(Root + "/" + Latin1 + "/mine.txt") << "m";
    fs::create_directory(Root + "/" + Twin);
    std::ofstream(Root + "/" + Twin + "/precious.txt") << "p";
  }
  static std::vector<String> ChildNames(IShellFolder& parent, LPCITEMIDLIST item) {
    std::shared_ptr<IShellFolder> folder;
    std::shared_ptr<IEnumIDList> children;
    std::vector<String> names;
    // A folder that cannot be opened or listed gives no names, so the search in Listed simply
    // passes it by.
    if (parent.BindToObject(item, nullptr, folder) != S_OK ||
        folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, children) != S_OK)
      return names;
    STRRET name;
    // Each child belongs to this loop and is freed in the step after its name is taken, before
    // Next stores another.
    for (LPITEMIDLIST child = nullptr; children->Next(1, &child, nullptr) == S_OK; ILFree(child))
      if (folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name) == S_OK) names.push_back(StrRetToString(name, child));
    return names;
  }
  // The home folder's listed item that holds mine.txt.
  LPITEMIDLIST Listed() {
    // The folder is found by the file in it and not by its name, since the handling of that name
    // is what these tests check.
    std::shared_ptr<IEnumIDList> items;
    EXPECT_EQ(Desktop->EnumObjects(nullptr, SHCONTF_FOLDERS, items), S_OK);
    LPITEMIDLIST found = nullptr;
    for (LPITEMIDLIST item = nullptr; items->Next(1, &item, nullptr) == S_OK;) {
      // The match is kept for TearDown to free and the rest are freed here. The loop runs on after
      // a match so that the later items are freed too.
      if (!found && ChildNames(*Desktop, item) == std::vector<String>{u"mine.txt"}) found = item;
      else ILFree(item);
    }
    Items.push_back(found);
    return found;
  }
  HRESULT InvokeOnListed(const std::string& verb) {
    // The item is looked up anew for each command, because an earlier one may have renamed or
    // removed the folder.
    LPCITEMIDLIST item = Listed();
    std::shared_ptr<IUnknown> object;
    if (!item || Desktop->GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, nullptr, object) != S_OK) return E_FAIL;
    return Invoke(*std::dynamic_pointer_cast<IContextMenu2>(object), verb);
  }
};

TEST_F(Latin1Names, TheListedNameComesBackByteForByte) {
  LPITEMIDLIST item = Listed();
  ASSERT_NE(item, nullptr);
  STRRET name;
  ASSERT_EQ(Desktop->GetDisplayNameOf(item, SHGDN_INFOLDER, &name), S_OK);
  // The shown name holds 0xDCE9 in place of the byte, and converting it back must give 0xE9 and
  // not the three bytes of U+FFFD.
  EXPECT_EQ(StringToFileName(StrRetToString(name, item)), Latin1);
  ASSERT_EQ(Desktop->GetDisplayNameOf(item, SHGDN_FORPARSING, &name), S_OK);
  EXPECT_EQ(StringToFileName(StrRetToString(name, item)), Root + "/" + Latin1);
}

TEST_F(Latin1Names, EveryCommandActsOnTheListedItemAlone) {
  std::vector<String> opened;
  // The replacement records the address and reports success, so nothing is launched. The opener is
  // set outside this fixture, which is why the previous one is put back at the end.
  const TUrlOpener previous = SetUrlOpener([&](const String& url) {
    opened.push_back(url);
    return true;
  });
  struct TCase {
    const char* command;
    std::function<HRESULT()> run;
    std::function<bool()> done;
  };
  // The functions run in the loop below, not while the table is built, so each finds the folder as
  // it was just made. The expected address escapes the raw byte as %E9, where the twin's would
  // have %EF%BF%BD.
  const TCase cases[] = {
      {"open", [&] { return InvokeOnListed("open"); },
       [&] { return opened == std::vector<String>{Utf8ToString("file://" + Root + "/d%E9")}; }},
      {"rename", [&] { return Desktop->SetNameOf(nullptr, Listed(), u"renamed", 0, nullptr); },
       [&] { return Exists("renamed/mine.txt") && !Exists(Latin1); }},
      {"delete", [&] { return InvokeOnListed("delete"); }, [&] { return !Exists(Latin1); }},
  };
  for (const TCase& c : cases) {
    // Puts the starting state back for each case: rename moves the folder away, so its result is
    // removed and the original made again. create_directory does nothing if the folder is still
    // there.
    fs::remove_all(Root + "/renamed");
    fs::create_directory(Root + "/" + Latin1);
    std::ofstream(Root + "/" + Latin1 + "/mine.txt") << "m";
    EXPECT_EQ(c.run(), S_OK) << c.command;
    EXPECT_TRUE(c.done()) << c.command;
    EXPECT_TRUE(Exists(Twin + "/precious.txt")) << c.command << " left the twin alone";
  }
  SetUrlOpener(previous);
}

}  // namespace
