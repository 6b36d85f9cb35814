#include <gtest/gtest.h>

#include "localisation/MemIni.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

namespace {

void Parse(TlxMemIniFile& ini, const String& text) {
  TStringList lines;
  lines.SetText(text);
  ini.SetStrings(lines);
}

String Lines(const TStrings& list) { return list.Text(); }

std::string Utf8(const String& text) { return StringToUtf8(text); }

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

TEST(MemIniTest, Utf8FlagDecidesHowTheStreamIsRead) {
  for (const char* flag : {"1", "0x1", "0"}) {
    std::string text = std::string("\xEF\xBB\xBF[OPTIONS]\r\nIsUTF8File=") + flag + "\r\n[T]\r\nk=Ulo\xC5\xBEit\r\n";
    TMemoryStream stream(TBytes(text.begin(), text.end()));
    TlxMemIniFile ini(u"");
    ini.LoadFromStream(stream);
    const String value = ini.ReadString(u"T", u"k", u"");
    if (std::string(flag) == "0") EXPECT_EQ(value, AnsiToString("Ulo\xC5\xBEit")) << flag;
    else EXPECT_EQ(value, u"Uložit") << flag;
  }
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
TEST(MemIniTest, CzechTextKeepsEveryLetterThroughWritesAndReads) {
  const String czech = u"Otevřít: Příliš žluťoučký kůň úpěl ďábelské ódy; PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY ň ě";
  const String name = GetTempPath() + u"lx_memini_czech.ini";
  const struct {
    uint32_t Desktop;
    const char16_t* Start;
  } cases[] = {
      {1252, u"[T]\r\nplain=Open\r\n"},
      {1252, u"[OPTIONS]\r\nIsUTF8File=0\r\n[T]\r\nplain=Open\r\n"},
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
