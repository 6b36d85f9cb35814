// Translation files read after a save over their own bytes was killed part way, as after a crash
// or a kill while another copy of the program saved them: each reader takes the content before
// the save or after it, never the copy and mark the save leaves past the file's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "localisation/MemIni.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "tests/localisation/LxFixture.h"
#include "tests/support/KilledSave.h"

namespace killed_save {
namespace {

// Every kind the window's translation holds, as read.
String Translations(const TlxCustomLang& lang) {
  String text;
  for (int kind = 0; kind < kStringsTypeCount; ++kind)
    if (const TStringList* list = lang.GetPropListByType(static_cast<TStringsType>(kind)))
      text += list->Text() + u"--\n";
  return text;
}

String ReadIni(const String& fileName) {
  TStringList lines;
  TlxMemIniFile(fileName).GetStrings(lines);
  return lines.Text();
}

String LoadIni(const String& fileName) {
  TlxMemIniFile ini(u"");
  ini.LoadFromFile(fileName);
  TStringList lines;
  ini.GetStrings(lines);
  return lines.Text();
}

// Read into a window that holds no translation of its own yet.
String ReadInto(const std::function<void(TlxLang&, const String&)>& read, const String& fileName) {
  TMainWindow window;
  for (int kind = 0; kind < kStringsTypeCount; ++kind)
    if (TStringList* list = window.Lang->GetPropListByType(static_cast<TStringsType>(kind))) list->Clear();
  read(*window.Lang, fileName);
  return Translations(*window.Lang);
}

// Read by a dispatcher for every window linked to it.
String ReadShared(const String& fileName) {
  TlxLangDispatcher dispatcher(nullptr);
  MakeCzechDispatcher(&dispatcher);
  return ReadInto(
      [&dispatcher](TlxLang& lang, const String& name) {
        lang.SetLangDispatcher(&dispatcher);
        dispatcher.LoadAllFromFile(name);
      },
      fileName);
}

struct TReaderCase {
  const char* Trace;
  const char16_t* FileName;
  std::function<void(TMainWindow&, const String&)> Save;
  std::function<String(const String&)> Read;
};

void SaveIni(TMainWindow& window, const String& fileName) {
  TlxMemIniFile ini(fileName);
  for (int i = 0; i < window.Lang->Captions()->Count(); ++i)
    ini.WriteString(u"Captions", IntToStr(i), window.Lang->Captions()->Strings(i));
  ini.UpdateFile();
}

// On an English desktop, whose 8-bit code page lacks Czech letters.
struct TEnglishDesktop {
  TEnglishDesktop() { SetSystemAnsiCodePage(1252); }
  ~TEnglishDesktop() { SetSystemAnsiCodePage(CP_ACP); }
};

// Only the newer window holds the close button, whose Czech text an English desktop's code page
// lacks: a file that says it is 8-bit holds it in the code page of its Czech column.
void SaveCloseButton(TMainWindow& window, const String& fileName) {
  const TEnglishDesktop desktop;
  TlxMemIniFile ini(fileName);
  ini.WriteString(u"OPTIONS", u"IsUTF8File", u"0");
  ini.WriteString(u"CharSets", u"TFrmMain.TFrmMain", u"DEFAULT_CHARSET~!@#EASTEUROPE_CHARSET~!@#");
  ini.WriteString(u"Captions", u"Count", IntToStr(window.Lang->Captions()->Count()));
  for (int i = 0; i < window.Lang->Captions()->Count(); ++i) {
    const String entry = window.Lang->Captions()->Strings(i);
    if (entry.starts_with(u"btnClose\x01"))
      ini.WriteString(u"Captions", u"TFrmMain.btnClose",
                      StringReplace(entry.substr(entry.find(u'\x01') + 1), u"\x01", u"~!@#", {rfReplaceAll}));
  }
  ini.UpdateFile();
}

const TReaderCase kReaders[] = {
    {"an INI file opened by name", u"window.ini", SaveIni, ReadIni},
    {"an 8-bit INI file with a Czech column", u"eightbit.ini", SaveCloseButton,
     [](const String& file) {
       const TEnglishDesktop desktop;
       return ReadIni(file);
     }},
    {"an INI file loaded", u"loaded.ini", SaveIni, LoadIni},
    {"one kind from a text file", u"kind.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveToFile(stCaptions, file, u"|"); },
     [](const String& file) {
       return ReadInto([](TlxLang& lang, const String& name) { lang.LoadFromFile(stCaptions, name, true); }, file);
     }},
    {"every kind from a text file", u"all.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveAllToFile(file, u"|"); },
     [](const String& file) {
       return ReadInto([](TlxLang& lang, const String& name) { lang.LoadAllFromFile(name, true); }, file);
     }},
    {"one language of a text file", u"language.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveAllToFile(file, u"|"); },
     [](const String& file) {
       return ReadInto([](TlxLang& lang, const String& name) { lang.LoadLanguageByProp(stCaptions, name, u"Czech"); },
                       file);
     }},
    {"a text file shared through a dispatcher", u"shared.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveAllToFile(file, u"|"); }, ReadShared},
    {"a binary file", u"binary.lxb",
     [](TMainWindow& window, const String& file) { window.Lang->SaveAllToBinaryFile(file); },
     [](const String& file) {
       return ReadInto([](TlxLang& lang, const String& name) { lang.LoadAllFromBinaryFile(name); }, file);
     }},
};

class KilledSave : public testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::TracerRuns()) GTEST_SKIP() << "no system-call tracer here";
    ForceDirectories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(StringToUtf8(Dir)); }

  const String Dir = u"/tmp/lxkilledsave_" + IntToStr(getpid());
};

TEST_F(KilledSave, EachReaderTakesTheContentBeforeOrAfterASaveKilledPartWay) {
  for (const TReaderCase& reader : kReaders)
    for (const test_support::TSaveKill& kill : test_support::kSaveKills) {
      SCOPED_TRACE(std::string(reader.Trace) + ", killed at " + kill.Call + " " + std::to_string(kill.Nth));
      const String file = Dir + u"/" + reader.FileName;
      const std::string path = StringToUtf8(file);
      TMainWindow older, newer;
      newer.Lang->Captions()->Add(Entry(u"btnClose", u"Close the window and forget it", u"Zavřít okno"));
      newer.Lang->Captions()->Delete(0);
      newer.Lang->ReplaceStringValue(newer.Lang->Captions(), u"Uschovat", u"btnSave", 2);
      reader.Save(newer, file);
      const std::string newerBytes = test_support::FileText(path);
      const String newerRead = reader.Read(file);
      reader.Save(newer, file);
      const std::string newerOverNewer = test_support::FileText(path);
      std::filesystem::remove(path);
      reader.Save(older, file);
      const std::string olderBytes = test_support::FileText(path);
      const String olderRead = reader.Read(file);
      ASSERT_NE(olderRead, newerRead);
      reader.Save(newer, file);
      const std::string newerOverOlder = test_support::FileText(path);
      std::filesystem::remove(path);
      reader.Save(older, file);

      ASSERT_EQ(test_support::SaveKilledAt(path, newerBytes, kill), 137);
      const std::string left = test_support::FileText(path);
      ASSERT_TRUE(left != olderBytes && left != newerBytes) << "the kill left no save part way";
      EXPECT_EQ(Utf8(reader.Read(file)), Utf8(kill.ReadsNewer ? newerRead : olderRead));
      // Saved again over what the kill left, the file holds what that save makes of the content
      // it reads there.
      reader.Save(newer, file);
      EXPECT_EQ(test_support::FileText(path), kill.ReadsNewer ? newerOverNewer : newerOverOlder);
      std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace killed_save
