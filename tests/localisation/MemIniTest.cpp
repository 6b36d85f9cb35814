#include <gtest/gtest.h>

#include "localisation/MemIni.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "tests/localisation/LxFixture.h"

namespace {

void Parse(TlxMemIniFile& ini, const String& text) {
  TStringList lines;
  lines.SetText(text);
  ini.SetStrings(lines);
}

String Lines(const TStrings& list) { return list.Text(); }

TEST(MemIniTest, ParsesLinesAsTheFormatDefines) {
  TlxMemIniFile ini(u"");
  Parse(ini,
        u"orphan=dropped\r\n[Main]\r\n;comment=no\r\nb=1=2\r\nbare\r\n [Fake]\r\nA=first\r\n"
        u"\r\n[main]\r\nc=from repeated header\r\n");
  EXPECT_EQ(ini.ReadString(u"Main", u"b", u"?"), u"1=2");
  EXPECT_EQ(ini.ReadString(u"Main", u"bare", u"?"), u"");
  EXPECT_EQ(ini.ReadString(u"Main", u" [Fake]", u"?"), u"");
  EXPECT_EQ(ini.ReadString(u"MAIN", u"a", u"?"), u"first");
  EXPECT_EQ(ini.ReadString(u"Main", u"c", u"?"), u"from repeated header");
  EXPECT_EQ(ini.ReadString(u"Main", u";comment", u"?"), u"?");
  EXPECT_EQ(ini.ReadString(u"Main", u"orphan", u"?"), u"?");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), u"Main\r\n");
  EXPECT_TRUE(ini.Changed());
}

TEST(MemIniTest, TypedReaders) {
  TlxMemIniFile ini(u"");
  Parse(ini, u"[S]\r\nhex=0x1F\r\ndollar=$10\r\nword=yes\r\nshort=0x\r\nn=-7\r\n");
  struct Case {
    const char16_t* key;
    int32_t expected;
  } cases[] = {{u"hex", 31}, {u"dollar", 16}, {u"word", 5}, {u"short", 5}, {u"n", -7}, {u"missing", 5}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger(u"S", c.key, 5), c.expected) << StringToUtf8(c.key);
  EXPECT_TRUE(ini.ReadBool(u"S", u"hex", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"word", false));
  EXPECT_TRUE(ini.ValueExists(u"S", u"HEX"));
  EXPECT_FALSE(ini.SectionExists(u"T"));
}

TEST(MemIniTest, EditingAndWritingOut) {
  TlxMemIniFile ini(u"");
  Parse(ini, u"[b]\r\nKey=old\r\n[a]\r\nz=1\r\ny=2\r\n");
  ini.WriteString(u"b", u"KEY", u"new");
  ini.WriteString(u"c", u"k", u"v");
  ini.DeleteKey(u"a", u"z");
  TStringList values;
  ini.ReadSectionValues(u"b", values);
  EXPECT_EQ(Lines(values), u"new\r\n");
  TStringList out;
  ini.GetStrings(out);
  EXPECT_EQ(Lines(out), u"[a]\r\ny=2\r\n\r\n[b]\r\nKEY=new\r\n\r\n[c]\r\nk=v\r\n\r\n");
  ini.EraseSection(u"C");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(Lines(sections), u"a\r\nb\r\n");
}

// The file's own flag says UTF-8, with a byte-order mark or without one, read from a stream and by
// name alike.
TEST(MemIniTest, Utf8FlagDecidesHowTheStreamIsRead) {
  const String name = GetTempPath() + u"lx_memini_flag.ini";
  for (const char* mark : {"\xEF\xBB\xBF", ""})
    for (const char* flag : {"1", "0x1", "0"}) {
      SCOPED_TRACE(testing::Message() << "flag " << flag << (*mark ? " marked" : " without a mark"));
      const std::string text = std::string(mark) + "[OPTIONS]\r\nIsUTF8File=" + flag + "\r\n[T]\r\nk=Ulo\xC5\xBEit\r\n";
      const String expected = std::string(flag) == "0" ? AnsiToString("Ulo\xC5\xBEit") : u"Uložit";
      TMemoryStream stream(TBytes(text.begin(), text.end()));
      TlxMemIniFile streamed(u"");
      streamed.LoadFromStream(stream);
      EXPECT_EQ(streamed.ReadString(u"T", u"k", u""), expected);
      SaveFileContent(name, text.data(), text.size());
      EXPECT_EQ(TlxMemIniFile(name).ReadString(u"T", u"k", u""), expected);
    }
  DeleteFile(name);
}

TEST(MemIniTest, UpdateFileWritesAnsiAndClearsChanged) {
  const String name = GetTempPath() + u"lx_memini_test.ini";
  {
    TlxMemIniFile ini(name);
    ini.WriteString(u"S", u"k", u"v");
    ini.UpdateFile();
    EXPECT_FALSE(ini.Changed());
  }
  TlxMemIniFile again(name);
  EXPECT_EQ(again.ReadString(u"S", u"k", u""), u"v");
  TStringList out;
  again.GetStrings(out);
  EXPECT_EQ(Lines(out), u"[S]\r\nk=v\r\n\r\n");
  DeleteFile(name);
}

// A file that says it is UTF-8 is written as UTF-8, so its Czech texts survive saving and
// reading again, by name and from a stream.
TEST(MemIniTest, Utf8FileStaysUtf8WhenWritten) {
  const String name = GetTempPath() + u"lx_memini_utf8.ini";
  {
    TlxMemIniFile ini(u"");
    Parse(ini, u"[OPTIONS]\r\nIsUTF8File=1\r\n[T]\r\nk=Otevřít\r\n");
    ini.Rename(name, false);
    ini.UpdateFile();
  }
  TlxMemIniFile again(name);
  EXPECT_EQ(again.ReadString(u"T", u"k", u""), u"Otevřít");
  TlxMemIniFile streamed(u"");
  streamed.LoadFromFile(name);
  EXPECT_EQ(streamed.ReadString(u"T", u"k", u""), u"Otevřít");
  DeleteFile(name);
}

// Czech text written, read back and written again keeps every letter on an English and on a Czech
// desktop, read by name and from a stream; a file of the desktop's code page is never made wider.
// (A file that says it is 8-bit stays so: see the edits of translation files below.)
TEST(MemIniTest, CzechTextKeepsEveryLetterThroughWritesAndReads) {
  const String czech = u"Otevřít: Příliš žluťoučký kůň úpěl ďábelské ódy; PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY ň ě";
  const String name = GetTempPath() + u"lx_memini_czech.ini";
  const struct {
    uint32_t Desktop;
    const char16_t* Start;
  } cases[] = {
      {1252, u"[T]\r\nplain=Open\r\n"},
      {1250, u"[T]\r\nplain=Open\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Desktop << " " << Utf8(c.Start));
    SetSystemAnsiCodePage(c.Desktop);
    {
      TlxMemIniFile ini(u"");
      Parse(ini, c.Start);
      ini.Rename(name, false);
      ini.WriteString(u"T", u"k", czech);
      ini.UpdateFile();
    }
    {
      TlxMemIniFile again(name);
      EXPECT_EQ(again.ReadString(u"T", u"k", u""), czech);
      again.UpdateFile();
    }
    TlxMemIniFile byName(name);
    EXPECT_EQ(byName.ReadString(u"T", u"k", u""), czech);
    TlxMemIniFile streamed(u"");
    streamed.LoadFromFile(name);
    EXPECT_EQ(streamed.ReadString(u"T", u"k", u""), czech);
    EXPECT_EQ(streamed.ReadString(u"T", u"plain", u""), u"Open");
  }
  SetSystemAnsiCodePage(1250);
  {
    TlxMemIniFile ini(name);
    ini.WriteString(u"T", u"k", u"Otevřít");
    ini.UpdateFile();
  }
  std::string written;
  ASSERT_EQ(ReadFileContent(StringToFileName(name), written), 0);
  EXPECT_EQ(written, "[T]\r\nk=Otev\xF8\xEDt\r\nplain=Open\r\n\r\n");
  SetSystemAnsiCodePage(CP_ACP);
  DeleteFile(name);
}

// A translation file the window's own writer made, as the in-memory file writes it: from its
// first section on (the writer puts an empty line first), without a byte-order mark.
std::string WrittenByWindow(bool utf8) {
  TMainWindow window;
  window.Lang->Hints()->Clear();
  window.Lang->Hints()->Add(Entry(u"btnSave", u"Saves", u"Příliš žluťoučký kůň"));
  window.Lang->SetStoreAsUTF8(utf8);
  TMemoryStream file;
  window.Lang->SaveAllToStream(file, u"~!@#");
  const std::string text(file.Bytes().begin(), file.Bytes().end());
  return text.substr(text.find('['));
}

std::string FileText(const String& name) {
  std::string text;
  EXPECT_EQ(ReadFileContent(StringToFileName(name), text), 0);
  return text;
}

// The window's entry a file key and value stand for.
String EntryOf(const String& key, const String& value) {
  String entry = key.substr(key.find(u'.') + 1) + u'\x01';
  for (size_t start = 0;;) {
    const size_t at = value.find(u"~!@#", start);
    if (at == String::npos) return entry;
    entry += value.substr(start, at - start) + u'\x01';
    start = at + 4;
  }
}

// One value of a translation file changed and saved: every other byte stays as it was, the new
// value lies in its columns' encoding (UTF-8, or in an 8-bit file the code page of each language's
// character set), and saved again unchanged the file stays the same. A text a column's code page
// cannot hold is refused and the file stays as it was; a file that says it is 8-bit is never
// turned into UTF-8.
TEST(MemIniTest, AnEditedTranslationFileKeepsEveryByteItDidNotTouch) {
  const String name = GetTempPath() + u"lx_memini_edit.lng";
  const char16_t* const languages = u"Language names - for internal use only!";
  const struct {
    uint32_t Desktop;
    bool Utf8;
    const char16_t* Section;
    const char16_t* Key;
    const char16_t* Value;
    const char* Line;                // the edited line as written; nullptr: refused
    const char16_t* Read = nullptr;  // the value as the window reads it, when not Value
  } cases[] = {
      {1252, true, u"Captions", u"TFrmMain.btnOpen", u"Open~!@#Otevřít soubor~!@#",
       "TFrmMain.btnOpen=Open~!@#Otev\xC5\x99\xC3\xADt soubor~!@#"},
      {1250, true, u"Captions", u"TFrmMain.btnOpen", u"Open~!@#Otevřít soubor~!@#",
       "TFrmMain.btnOpen=Open~!@#Otev\xC5\x99\xC3\xADt soubor~!@#"},
      {1252, false, u"Captions", u"TFrmMain.btnOpen", u"Open~!@#Otevřít soubor~!@#",
       "TFrmMain.btnOpen=Open~!@#Otev\xF8\xEDt soubor~!@#"},
      {1250, false, u"Captions", u"TFrmMain.btnOpen", u"Open~!@#Otevřít soubor~!@#",
       "TFrmMain.btnOpen=Open~!@#Otev\xF8\xEDt soubor~!@#"},
      // The Czech column as an English desktop reads it, written back unchanged, keeps its bytes.
      {1252, false, u"Captions", u"TFrmMain.btnOpen", u"Open~!@#Otev\u00F8\u00EDt~!@#",
       "TFrmMain.btnOpen=Open~!@#Otev\xF8\xEDt~!@#", u"Open~!@#Otevřít~!@#"},
      {1252, false, u"Captions", u"TFrmMain.btnSave", u"Uložit~!@#Uložit~!@#",
       "TFrmMain.btnSave=Ulo\x9Eit~!@#Ulo\x9Eit~!@#"},
      {1250, false, languages, u"Language_2", u"Čeština",
       "Language_2=\xC8"
       "e\x9Atina"},
      {1252, false, u"Captions", u"TFrmMain.btnSave", u"Save~!@#Uložit ø~!@#", nullptr},
      {1250, false, u"Captions", u"TFrmMain.btnSave", u"Save~!@#日本~!@#", nullptr},
      {1252, false, u"Captions", u"TFrmMain.btnSave", u"Otevřít~!@#Uložit~!@#", nullptr},
      {1252, false, languages, u"Language_2", u"Čeština", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Desktop << (c.Utf8 ? " UTF-8 " : " 8-bit ") << Utf8(c.Value));
    SetSystemAnsiCodePage(c.Desktop);
    const std::string before = WrittenByWindow(c.Utf8);
    SaveFileContent(name, before.data(), before.size());
    TlxMemIniFile ini(name);
    ini.WriteString(c.Section, c.Key, c.Value);
    if (!c.Line) {
      EXPECT_THROW(ini.UpdateFile(), EConvertError);
      EXPECT_EQ(FileText(name), before);
      continue;
    }
    ini.UpdateFile();
    std::string expected = before;
    const size_t at = expected.find("\r\n" + Utf8(c.Key) + "=") + 2;
    expected.replace(at, expected.find("\r\n", at) - at, c.Line);
    EXPECT_EQ(FileText(name), expected);
    TlxMemIniFile again(name);
    if (c.Utf8 || c.Desktop == 1250) {
      EXPECT_EQ(again.ReadString(c.Section, c.Key, u""), c.Value);
    }
    again.UpdateFile();
    EXPECT_EQ(FileText(name), expected) << "saved again unchanged";
    // The window's reader takes every text as it was written.
    TMainWindow fresh;
    fresh.Lang->LoadAllFromFile(name, true);
    EXPECT_GE(fresh.Lang->Hints()->IndexOf(Entry(u"btnSave", u"Saves", u"Příliš žluťoučký kůň")), 0);
    if (String(c.Section) == u"Captions") {
      EXPECT_GE(fresh.Lang->Captions()->IndexOf(EntryOf(c.Key, c.Read ? c.Read : c.Value)), 0)
          << Utf8(fresh.Lang->Captions()->Text());
    }
  }
  SetSystemAnsiCodePage(CP_ACP);
  DeleteFile(name);
}

// An 8-bit translation file its flag makes UTF-8: each column's text is the one its own code page
// held, on an English and on a Czech desktop.
TEST(MemIniTest, AnEightBitTranslationFileMadeUtf8KeepsEveryColumnsText) {
  const String name = GetTempPath() + u"lx_memini_to_utf8.lng";
  for (const uint32_t desktop : {1252u, 1250u}) {
    SCOPED_TRACE(desktop);
    SetSystemAnsiCodePage(desktop);
    const std::string before = WrittenByWindow(false);
    SaveFileContent(name, before.data(), before.size());
    TlxMemIniFile ini(name);
    ini.WriteString(u"OPTIONS", u"IsUTF8File", u"1");
    ini.UpdateFile();
    TlxMemIniFile again(name);
    EXPECT_EQ(again.ReadString(u"Captions", u"TFrmMain.btnOpen", u""), u"~!@#Otevřít~!@#");
    EXPECT_EQ(again.ReadString(u"Hints", u"TFrmMain.btnSave", u""), u"Saves~!@#Příliš žluťoučký kůň~!@#");
    TMainWindow fresh;
    fresh.Lang->LoadAllFromFile(name, true);
    EXPECT_GE(fresh.Lang->Captions()->IndexOf(Entry(u"btnOpen", u"", u"Otevřít")), 0)
        << Utf8(fresh.Lang->Captions()->Text());
  }
  SetSystemAnsiCodePage(CP_ACP);
  DeleteFile(name);
}

// Dates and times read back what the writers wrote, with the process's format settings.
TEST(MemIniTest, DatesAndTimesReadBackWhatWasWritten) {
  TlxMemIniFile ini(u"");
  const TDateTime date = EncodeDate(2024, 4, 12), time = EncodeTime(18, 5, 9, 0);
  ini.WriteDate(u"D", u"date", date);
  ini.WriteTime(u"D", u"time", time);
  ini.WriteDateTime(u"D", u"both", date + time);
  EXPECT_EQ(ini.ReadDate(u"D", u"date", -1), date);
  EXPECT_DOUBLE_EQ(ini.ReadTime(u"D", u"time", -1), time);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime(u"D", u"both", -1), date + time);
  struct Case {
    String Text;
    double Date, Time, DateTime;
  };
  const Case cases[] = {
      {u"", -1, -1, -1},
      {u"31.2.2024", -1, -1, -1},
      {u"word", -1, -1, -1},
      {u"1.1.99", EncodeDate(1999, 1, 1), -1, EncodeDate(1999, 1, 1)},
      {u"7:30", -1, EncodeTime(7, 30, 0, 0), EncodeTime(7, 30, 0, 0)},
      {u"7:30 PM", -1, EncodeTime(19, 30, 0, 0), EncodeTime(19, 30, 0, 0)},
      {u"25:00", -1, -1, -1},
  };
  for (const Case& c : cases) {
    ini.WriteString(u"D", u"v", c.Text);
    EXPECT_DOUBLE_EQ(ini.ReadDate(u"D", u"v", -1), c.Date) << Utf8(c.Text);
    EXPECT_DOUBLE_EQ(ini.ReadTime(u"D", u"v", -1), c.Time) << Utf8(c.Text);
    EXPECT_DOUBLE_EQ(ini.ReadDateTime(u"D", u"v", -1), c.DateTime) << Utf8(c.Text);
  }
}

// The key list of a section, sorted without regard to case, each key with its value holder.
TEST(MemIniTest, EntryKeyListCarriesTheValueHolders) {
  TMemIniEntry entry;
  entry.Add(u"b=2");
  entry.Add(u"A=1");
  entry.Add(u"a=again");
  const TStringList& keys = entry.StringList();
  EXPECT_EQ(keys.Text(), u"A\r\na\r\nb\r\n");
  EXPECT_EQ(static_cast<TMemIniValue*>(keys.Objects(1))->Value, u"again");
  entry.Delete(0);
  EXPECT_EQ(static_cast<TMemIniValue*>(entry.StringList().Objects(0))->Value, u"again");
  EXPECT_EQ(entry.GetValue(1), u"2");
}

TEST(MemIniTest, MalformedLinesNeverFail) {
  TlxMemIniFile ini(u"");
  Parse(ini, u"[\r\n]\r\n[]\r\n=\r\n[x\r\n==\r\n\x0001\r\n");
  EXPECT_EQ(ini.ReadString(u"", u"", u"?"), u"");
  EXPECT_EQ(ini.ReadString(u"", u"[x", u"?"), u"");
}

}  // namespace
