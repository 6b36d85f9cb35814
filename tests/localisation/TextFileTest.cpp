/*
 * Saves a window's translations as text with sections and loads or merges them back, through
 * streams and through a named file. The fixture's window is the source of a saved file, and a
 * second window, emptied first, shows what the file alone brings back. Other tests write the file
 * by hand to fix how keys, delimiters and missing sections are read. The text is either UTF-8 or
 * in the code pages of the languages' character sets, and the loader has to find out which from
 * the file.
 */
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "tests/localisation/LxFixture.h"

namespace {

// Turns the stream into a plain byte string, so tests can search it for exact bytes in either
// encoding.
std::string Bytes(TMemoryStream& stream) { return std::string(stream.Bytes().begin(), stream.Bytes().end()); }

TMemoryStream FileOf(const std::string& text) { return TMemoryStream(TBytes(text.begin(), text.end())); }

class TextFile : public testing::Test {
 protected:
  TMainWindow Main;
};

TEST_F(TextFile, SavedWindowLoadsBackInBothEncodings) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "8-bit");
    Main.Lang->SetStoreAsUTF8(utf8);
    TMemoryStream file;
    Main.Lang->SaveAllToStream(file, u"~!@#");
    const std::string text = Bytes(file);
    // A UTF-8 file opens with the byte order mark and an empty line before its first section; the
    // comparison with the flag also demands that an 8-bit file does not.
    EXPECT_EQ(text.starts_with("\xEF\xBB\xBF\r\n["), utf8);
    EXPECT_NE(text.find("[Language names - for internal use only!]\r\nLanguage_1=English\r\n"
                        "Language_2=Czech\r\n"),
              std::string::npos);
    // The delimiter passed to the save closes each value, the last one too. An empty English text
    // therefore leaves two delimiters around the Czech one, as in the btnOpen line checked next.
    EXPECT_NE(text.find("[Collections]\r\nTFrmMain.lstMode.Columns-0+.Caption=Name~!@#"), std::string::npos);
    // The Czech column in the code page of its character set.
    EXPECT_NE(
        text.find(utf8 ? "TFrmMain.btnOpen=~!@#Otev\xC5\x99\xC3\xADt~!@#" : "TFrmMain.btnOpen=~!@#Otev\xF8\xEDt~!@#"),
        std::string::npos);

    TMainWindow fresh;
    // The new window has captions of its own, which would hide a load that brought nothing.
    fresh.Lang->Captions()->Clear();
    fresh.Lang->Collections()->Clear();
    fresh.Lang->LoadAllFromStream(&file, true, false);
    // The owner's entry first, the others in key order.
    EXPECT_EQ(fresh.Lang->Captions()->CommaText(), u"\"" + Entry(u"TFrmMain", u"Main", u"Hlavní") + u"\",\"" +
                                                       Entry(u"btnOpen", u"", u"Otevřít") + u"\",\"" +
                                                       Entry(u"btnSave", u"Save", u"Uložit") + u"\"");
    EXPECT_TRUE(fresh.Lang->Collections()->Equals(*Main.Lang->Collections()));
    // The setting follows the file: both rounds start from the same new window, yet each ends with
    // the encoding that was saved.
    EXPECT_EQ(fresh.Lang->StoreAsUTF8(), utf8);
  }
}

// A window that holds no character sets yet takes them from an 8-bit file before its columns.
TEST_F(TextFile, EightBitFileDecodesByTheCharSetsItDeclares) {
  Main.Lang->SetStoreAsUTF8(false);
  TMemoryStream file;
  Main.Lang->SaveAllToStream(file, u"~!@#");
  for (bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merge" : "load");
    TMainWindow fresh;
    // Without character sets in memory, the byte F8 can only become "ř" if the file's own
    // declaration is read before the captions.
    fresh.Lang->CharSets()->Clear();
    fresh.Lang->Captions()->Clear();
    if (merge) fresh.Lang->MergeAllFromStream(&file);
    else fresh.Lang->LoadAllFromStream(&file, true, false);
    // The lists come back in key order, the window's own entry first.
    for (TStringList* list : {Main.Lang->CharSets(), Main.Lang->Captions()})
      for (int i = 0; i < list->Count(); ++i)
        EXPECT_GE((list == Main.Lang->CharSets() ? fresh.Lang->CharSets() : fresh.Lang->Captions())
                      ->IndexOf(list->Strings(i)),
                  0)
            << Utf8(list->Strings(i));
    // Comparing with a written-out text makes sure the Czech was decoded, not merely that two
    // lists agree.
    EXPECT_GE(fresh.Lang->Captions()->IndexOf(Entry(u"btnOpen", u"", u"Otevřít")), 0);
  }
}

TEST_F(TextFile, KeysAreReadByWindowClassOrName) {
  // The keys start with the component's name in other letter case, the window's class, or a
  // foreign class. One value holds only the bytes CB 99 and one has no delimiter at all.
  TMemoryStream file = FileOf(
      "\r\n[OPTIONS]\r\nDELIMITER=|\r\nIsUTF8File=1\r\n"
      "[Captions]\r\nlxlang1.btnOpen=Open|Otevrit|\r\nTFrmMain.btnSave=\xCB\x99\r\n"
      "TFrmMain.TFrmMain=Main|Hlavni|\r\nTFrmOther.btnX=X|Y|\r\nTFrmMain.lblOne=Single\r\n");
  // The result matches the five lines of the section, although only two entries stay in the list.
  EXPECT_EQ(Main.Lang->LoadFromStream(stCaptions, &file, true), 5);
  // lblOne is no control of the window: the clean-up after loading drops it.
  EXPECT_EQ(Main.Lang->Captions()->CommaText(),
            u"\"" + Entry(u"TFrmMain", u"Main", u"Hlavni") + u"\",\"" + Entry(u"btnOpen", u"Open", u"Otevrit") + u"\"");
  // The file has no section for hints, which gives 0 and an empty list, not an error.
  EXPECT_EQ(Main.Lang->LoadFromStream(stHints, &file, true), 0);
  EXPECT_EQ(Main.Lang->Hints()->Count(), 0);

  Main.Lang->SetName(u"lxLang1");
  // The stream already holds a section whose key starts with the component's name; saving must
  // replace that line, not add a second one for the same button.
  TMemoryStream old = FileOf("\r\n[Captions]\r\nlxLang1.btnOpen=A~!@#B~!@#\r\n");
  Main.Lang->SetStoreAsUTF8(true);
  Main.Lang->SaveToStream(stCaptions, old, u"~!@#");
  const std::string text = Bytes(old);
  EXPECT_EQ(text.find("lxLang1.btnOpen"), std::string::npos);
  EXPECT_NE(text.find("TFrmMain.btnOpen=Open~!@#Otevrit~!@#"), std::string::npos);
}

TEST_F(TextFile, MergeKeepsEntriesOnlyInMemory) {
  TMemoryStream file = FileOf(
      "\r\n[OPTIONS]\r\nDELIMITER=|\r\nIsUTF8File=1\r\n[Language names - for internal use only!]\r\n"
      "Language_1=English\r\nLanguage_2=Czech\r\n[Captions]\r\nTFrmMain.btnSave=Store|Ulozit|\r\n");
  // Only btnSave is in the file, so its texts win while the other two entries stay. The list keeps
  // its order here and is not sorted by key.
  EXPECT_TRUE(Main.Lang->MergeFromStream(stCaptions, &file));
  EXPECT_EQ(Main.Lang->Captions()->CommaText(), u"\"" + Entry(u"TFrmMain", u"Main", u"Hlavní") + u"\",\"" +
                                                    Entry(u"btnSave", u"Store", u"Ulozit") + u"\",\"" +
                                                    Entry(u"btnOpen", u"", u"Otevřít") + u"\"");
}

}  // namespace

namespace {

TEST_F(TextFile, FilesByNameLoadWhatWasSaved) {
  const String dir = String(u"/tmp/lxfile_") + IntToStr(getpid());
  ForceDirectories(dir);
  const String fileName = dir + u"/app.lng";
  // A file left by an earlier run would spoil the next check, where a missing file must give -1.
  DeleteFile(fileName);
  TMainWindow fresh;
  EXPECT_EQ(fresh.Lang->LoadFromFile(stCaptions, fileName, true), -1);
  Main.Lang->SetStoreAsUTF8(true);
  Main.Lang->SaveAllToFile(fileName, u"~!@#");
  // Emptied so that the three captions counted below can only come from the file.
  fresh.Lang->Captions()->Clear();
  fresh.Lang->LoadAllFromFile(fileName, true);
  EXPECT_EQ(fresh.Lang->Captions()->Count(), 3);
  EXPECT_EQ(fresh.Lang->GetTextOrDefault(u"IDS_1"), u"Ano");
  EXPECT_TRUE(IsLxbFileName(u"texts.lxb"));
  EXPECT_FALSE(IsLxbFileName(u"texts.lng"));
  // The file goes first because a folder can only be removed when it is empty.
  DeleteFile(fileName);
  RemoveDir(dir);
}

}  // namespace
