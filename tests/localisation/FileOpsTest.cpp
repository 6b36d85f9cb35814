#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include "localisation/lxLXB.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "tests/localisation/LxFixture.h"

namespace {

// A folder of its own per test process, emptied at the end.
class FileOps : public testing::Test {
 protected:
  void SetUp() override { ForceDirectories(Dir); }
  void TearDown() override {
    for (const String& name : Written) DeleteFile(name);
    RemoveDir(Dir);
  }

  // A UTF-8 translation file with the given language names and Captions lines.
  String WriteFile(const std::string& name, const std::string& languages, const std::string& captions,
                   const std::string& extended = "") {
    const String fileName = Dir + u"/" + Utf8ToString(name);
    std::ofstream out(StringToUtf8(fileName), std::ios::binary);
    out << "\xEF\xBB\xBF\r\n[Captions]\r\n"
        << captions << "\r\n[Extended]\r\n"
        << extended << "\r\n[Language names - for internal use only!]\r\n"
        << languages << "\r\n[OPTIONS]\r\nDELIMITER=|\r\nIsUTF8File=1\r\n";
    Written.push_back(fileName);
    return fileName;
  }
  String Name(const std::string& name) {
    Written.push_back(Dir + u"/" + Utf8ToString(name));
    return Written.back();
  }

  const String Dir = u"/tmp/lxfileops_" + IntToStr(getpid());
  std::vector<String> Written;
  TMainWindow Main;
};

String Names(TStringList* list) { return list->CommaText(); }

TEST_F(FileOps, MergeFitsTheFileColumnsToTheComponentLanguages) {
  struct Case {
    const char* Trace;
    std::string Languages;
    std::string Captions;
    String SaveEntry;  // btnSave after the merge
  };
  const Case cases[] = {
      // The same languages in the other order must not swap English and Czech.
      {"Czech, English", "Language_1=Czech\r\nLanguage_2=English", "TFrmMain.btnSave=Uložit soubor|Save file|",
       Entry(u"btnSave", u"Save file", u"Uložit soubor")},
      {"English, Czech", "Language_1=English\r\nLanguage_2=Czech", "TFrmMain.btnSave=Save file|Uložit soubor|",
       Entry(u"btnSave", u"Save file", u"Uložit soubor")},
      // German is dropped; the Czech value the file lacks stays the component's.
      {"English, German", "Language_1=English\r\nLanguage_2=German", "TFrmMain.btnSave=Save file|Speichern|",
       Entry(u"btnSave", u"Save file", u"Uložit")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Trace);
    TMainWindow window;
    const String file = WriteFile("merge.lng", c.Languages, c.Captions);
    ASSERT_TRUE(window.Lang->MergeFromFile(stCaptions, file));
    TStringList* captions = window.Lang->Captions();
    EXPECT_EQ(captions->Strings(0), Entry(u"TFrmMain", u"Main", u"Hlavní"));
    EXPECT_EQ(captions->Strings(1), c.SaveEntry);
    EXPECT_EQ(captions->Strings(2), Entry(u"btnOpen", u"", u"Otevřít"));
    EXPECT_EQ(Names(window.Lang->LangNames()), u"English,Czech");
    EXPECT_EQ(window.Lang->NumOfLanguages(), 2);
    EXPECT_EQ(window.Save->Caption(), GetDelimitedField(c.SaveEntry, 2, u'\x01'));
  }
}

TEST_F(FileOps, MergeOfMissingFileOrKindWithoutList) {
  EXPECT_FALSE(Main.Lang->MergeFromFile(stCaptions, Name("absent.lng")));
  const String file = WriteFile("kinds.lng", "Language_1=English\r\nLanguage_2=Czech", "");
  EXPECT_TRUE(Main.Lang->MergeFromFile(stListView_TreeView_Items, file));
  EXPECT_TRUE(Main.Lang->MergeAllFromFile(file));
  // A file without entries leaves every list as it was.
  EXPECT_EQ(Main.Lang->Captions()->Count(), 3);
  EXPECT_EQ(Main.Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
}

TEST_F(FileOps, LanguageNamesOfTextAndBinaryFiles) {
  TStringList names;
  Main.Lang->GetLanguageNamesFromFile(
      WriteFile("names.lng", "Language_1=English\r\nLanguage_2=German\r\nLanguage_3=Czech", ""), names);
  EXPECT_EQ(names.CommaText(), u"English,German,Czech");
  // The scratch component has left the window again.
  EXPECT_EQ(Main.Form->ComponentCount(), 4);

  const String binary = Name("names.lxb");
  Main.Lang->SaveAllToBinaryFile(binary);
  TMainWindow other;
  other.Lang->GetLanguageNamesFromFile(binary, names);
  EXPECT_EQ(names.CommaText(), u"English,Czech");
}

TEST_F(FileOps, LoadLanguageImportsOneColumnByName) {
  const String file = WriteFile("german.lng", "Language_1=English\r\nLanguage_2=German",
                                "TFrmMain.btnSave=Save|Speichern|\r\nTFrmMain.btnOpen=Open|Öffnen|\r\n"
                                "TFrmMain.btnNew=New|Neu|\r\nTFrmOther.btnSave=X|Y|",
                                "TFrmMain.btnSave.Hint=Saves|Speichert|\r\nTFrmMain.btnSave.Hint_TypeKind=tkUString");
  Main.Lang->LoadLanguage(file, u"Unknown");
  EXPECT_EQ(Main.Lang->NumOfLanguages(), 2);
  EXPECT_EQ(Main.Lang->Captions()->Strings(1), Entry(u"btnSave", u"Save", u"Uložit"));

  Main.Lang->LoadLanguage(file, u"German");
  EXPECT_EQ(Main.Lang->NumOfLanguages(), 3);
  EXPECT_EQ(Names(Main.Lang->LangNames()), u"English,Czech,German");
  TStringList* captions = Main.Lang->Captions();
  // An entry the file lacks keeps its two columns; the third reads as empty.
  EXPECT_EQ(captions->Strings(0), Entry(u"TFrmMain", u"Main", u"Hlavní"));
  EXPECT_EQ(captions->Strings(1), Entry(u"btnSave", u"Save", u"Uložit") + u"Speichern\x01");
  EXPECT_EQ(captions->Strings(2), Entry(u"btnOpen", u"", u"Otevřít") + u"Öffnen\x01");
  // btnNew is no control of the window: the clean-up drops its imported entry.
  EXPECT_EQ(captions->Count(), 3);
  ASSERT_NE(Main.Lang->ExtendedTranslations()->Find(u"btnSave.Hint"), nullptr);
  EXPECT_EQ(Main.Lang->ExtendedTranslations()->Find(u"btnSave.Hint")->Values(), u"\x01\x01Speichert\x01");

  Main.Lang->SetActiveLanguage(3);
  EXPECT_EQ(Main.Save->Caption(), u"Speichern");
  EXPECT_EQ(Main.Save->Hint(), u"Speichert");
}

// An 8-bit file holds the Czech column in the code page of its character set: the imported
// column reads as it was written, on an English and on a Czech desktop.
TEST_F(FileOps, LoadLanguageReadsAnEightBitColumnInItsCodePage) {
  for (const uint32_t desktop : {1252u, 1250u}) {
    SCOPED_TRACE(desktop);
    SetSystemAnsiCodePage(desktop);
    const String file = Name("czech.lng");
    {
      TMainWindow source;
      TlxExtendedItem* hint = source.Lang->ExtendedTranslations()->Add();
      hint->SetIdentifier(u"btnSave.Hint");
      hint->SetValues(u"Saves\x01Uloží, přepíše\x01");
      source.Lang->SaveAllToFile(file, u"~!@#");
    }
    TMainWindow target;
    target.Lang->Captions()->Clear();
    target.Lang->LoadLanguage(file, u"Czech");
    EXPECT_GE(target.Lang->Captions()->IndexOf(Entry(u"btnSave", u"", u"Uložit")), 0)
        << Utf8(target.Lang->Captions()->Text());
    EXPECT_GE(target.Lang->Captions()->IndexOf(Entry(u"btnOpen", u"", u"Otevřít")), 0);
    ASSERT_NE(target.Lang->ExtendedTranslations()->Find(u"btnSave.Hint"), nullptr);
    EXPECT_EQ(target.Lang->ExtendedTranslations()->Find(u"btnSave.Hint")->Values(), u"\x01Uloží, přepíše\x01");
  }
  SetSystemAnsiCodePage(CP_ACP);
}

// An 8-bit save that would lose a letter is refused and leaves the file as it was: the window's
// Czech text in a column without a character set of its own on an English desktop, and another
// window's Czech text of a UTF-8 file the 8-bit window writes into.
TEST_F(FileOps, AnEightBitSaveRefusesTextItsCodePageLacks) {
  const struct {
    const char* Trace;
    bool WindowCharsets;
    std::string OtherWindow;
  } cases[] = {
      {"the window's own text", false, ""},
      {"another window's text", true, "TFrmAbout.lblName=Name|N\xC3\xA1zev: \xC5\x99|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Trace);
    SetSystemAnsiCodePage(1252);
    const String file = WriteFile("refused.lng", "Language_1=English\r\nLanguage_2=Czech", c.OtherWindow);
    std::string before;
    ASSERT_EQ(ReadFileContent(StringToFileName(file), before), 0);
    TMainWindow window;
    if (!c.WindowCharsets) window.Lang->CharSets()->Clear();
    window.Lang->SetStoreAsUTF8(false);
    EXPECT_THROW(window.Lang->SaveAllToFile(file, u"|"), EConvertError);
    std::string after;
    ASSERT_EQ(ReadFileContent(StringToFileName(file), after), 0);
    EXPECT_EQ(after, before);
  }
  SetSystemAnsiCodePage(CP_ACP);
}

// Two windows linked to a dispatcher whose FileName names a text or a binary file.
TEST_F(FileOps, DispatcherFileLoadsIntoEveryLinkedWindow) {
  for (const char* fileName : {"all.lng", "all.lxb"}) {
    SCOPED_TRACE(fileName);
    const String file = Name(fileName);
    {
      TMainWindow source;
      source.Lang->SetName(u"lxLang1");
      source.Lang->ReplaceStringValue(source.Lang->Captions(), u"Store", u"btnSave", 1);
      source.Lang->SetStoreAsUTF8(true);
      TlxLangDispatcher dispatcher(nullptr);
      MakeCzechDispatcher(&dispatcher);
      source.Lang->SetLangDispatcher(&dispatcher);
      if (IsLxbFileName(file)) dispatcher.SaveAllToBinaryFile(file);
      else dispatcher.SaveAllToFile(file, u"~!@#");
    }
    TlxLangDispatcher dispatcher(nullptr);
    MakeCzechDispatcher(&dispatcher);
    dispatcher.SetActiveLanguage(1);
    dispatcher.SetFileName(file);
    TMainWindow window;
    window.Lang->Captions()->Clear();
    window.Lang->SetLangDispatcher(&dispatcher);
    EXPECT_EQ(window.Lang->Captions()->Count(), 3);
    EXPECT_EQ(window.Lang->ActiveLanguage(), 1);
    EXPECT_EQ(window.Save->Caption(), u"Store");
    EXPECT_EQ(Names(dispatcher.LangNames()), u"English,Czech");

    window.Lang->ReplaceStringValue(window.Lang->Captions(), u"Changed", u"btnSave", 1);
    dispatcher.LoadAllFromFile(file);
    EXPECT_EQ(window.Save->Caption(), u"Store");
  }
}

}  // namespace
