#include <gtest/gtest.h>

#include "localisation/MemIni.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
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
  } cases[] = {{u"hex", 31}, {u"dollar", 16}, {u"word", 5}, {u"short", 5}, {u"n", -7},
               {u"missing", 5}};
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
    std::string text = std::string("\xEF\xBB\xBF[OPTIONS]\r\nIsUTF8File=") + flag +
                       "\r\n[T]\r\nk=Ulo\xC5\xBEit\r\n";
    TMemoryStream stream(TBytes(text.begin(), text.end()));
    TlxMemIniFile ini(u"");
    ini.LoadFromStream(stream);
    const String value = ini.ReadString(u"T", u"k", u"");
    if (std::string(flag) == "0")
      EXPECT_EQ(value, AnsiToString("Ulo\xC5\xBEit")) << flag;
    else
      EXPECT_EQ(value, u"Uložit") << flag;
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

TEST(MemIniTest, MalformedLinesNeverFail) {
  TlxMemIniFile ini(u"");
  Parse(ini, u"[\r\n]\r\n[]\r\n=\r\n[x\r\n==\r\n\x0001\r\n");
  EXPECT_EQ(ini.ReadString(u"", u"", u"?"), u"");
  EXPECT_EQ(ini.ReadString(u"", u"[x", u"?"), u"");
}

}  // namespace
