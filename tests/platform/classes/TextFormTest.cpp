/*
 * Converts component streams to the text form and back, and compares both directions exactly. Some
 * tests start from live components, others from a stream written tag by tag or from text typed in
 * place. The conversions work on the stream or text alone; classes must be registered only where a
 * form is read back into components. The remaining tests fix how strings are joined, which line an
 * error names, and how UTF-8 streams are handled.
 */
#include <gtest/gtest.h>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "tests/platform/classes/SampleClasses.h"

namespace {

// The reader creates the root and the caller owns it, so the class named in the stream must be
// registered beforehand.
std::unique_ptr<TComponent> ReadForm(const TBytes& bytes) {
  TMemoryStream stream(bytes);
  return std::unique_ptr<TComponent>(TReader(stream).ReadRootComponent(nullptr));
}

// Every line gets a CR LF, the last one too, just as the converter ends its output.
String Lines(std::initializer_list<String> lines) {
  String text;
  for (const String& line : lines) text += line + u"\r\n";
  return text;
}

TEST(TextForm, WindowAsText) {
  RegisterClasses<TSample, TDataHolder>();
  TSample form(nullptr);
  form.SetName(u"Form");
  auto* holder = new TDataHolder(&form);
  holder->SetName(u"Holder");
  // 0x0A keeps its leading zero in the text, giving 0AFF, two digits for each byte.
  holder->Data = {0x0A, 0xFF};
  holder->Lines()->Add(u"a'b");
  holder->Lines()->Add(u"");
  auto* button = new TSample(&form);
  button->SetName(u"Button");
  button->Caption = u"Zoë\r\n";
  button->Modes = {smSlow, smFast};
  // The float widens to a double before it is printed, so the text shows 0.10000000149011612.
  // Shortening it to 0.1 would read back as a different value.
  button->Single = 0.1f;
  button->Price = 2.5;
  button->Stamp = 1.5;
  button->Buddy = &form;
  static_cast<TSampleItem*>(button->Items()->Add())->Width = 7;
  // Characters outside printable ASCII become codes, so ë with its line break is #235#13#10. Price
  // and Stamp carry the suffixes c and d, which tell the parser to restore a currency and a date.
  String expected = Lines({
      u"object Form: TSample",
      u"  Font.Name = 'Tahoma'",
      u"  Items = <>",
      u"  object Holder: TDataHolder",
      u"    Lines.Strings = (",
      u"      'a''b'",
      u"      '')",
      u"    Data = {",
      u"      0AFF}",
      u"  end",
      u"  object Button: TSample",
      u"    Modes = [smSlow, smFast]",
      u"    Single = 0.10000000149011612",
      u"    Price = 2.5000c",
      u"    Stamp = 1.5d",
      u"    Caption = 'Zo'#235#13#10",
      u"    Font.Name = 'Tahoma'",
      u"    Items = <",
      u"      item",
      u"        Width = 7",
      u"      end>",
      u"    Buddy = Form",
      u"  end",
      u"end",
  });
  TBytes binary = ComponentBytes(form);
  EXPECT_EQ(ObjectBinaryToText(binary), expected);
  auto copy = ReadForm(ObjectTextToBinary(expected));
  EXPECT_EQ(ComponentBytes(*copy), binary) << "text read back gives the window's own stream";
}

TEST(TextForm, EveryValueTagSurvivesBothWays) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteSignature();
  // The flags and the child position stand between signature and class name, and show in the text
  // as inherited and [3]. The component name is empty and leaves no trace.
  writer.WritePrefix(TFilerFlags{ffInherited, ffChildPos}, 3);
  writer.WriteStr(u"TThing");
  writer.WriteStr(u"");
  writer.WriteStr(u"Values");
  writer.WriteListBegin();
  writer.WriteInteger(-5);
  writer.WriteInteger(300);
  writer.WriteInteger(-70000);
  writer.WriteFloat(2.5);
  writer.WriteString(u"s");
  writer.WriteIdent(u"Other.Button");
  writer.WriteBoolean(false);
  writer.WriteBoolean(true);
  writer.WriteBinary({1, 2});
  writer.WriteString(String(256, u'L'));
  writer.WriteIdent(u"nil");
  writer.WriteSingle(-1.25f);
  // Printed with four decimals, so -12345678 becomes -1234.5678c.
  writer.WriteCurrency(-12345678);
  writer.WriteDate(45000.25);
  // Ω is U+03A9, which is 937 in decimal, hence #937 in the text.
  writer.WriteString(u"Ω");
  writer.WriteInteger(int64_t{1} << 40);
  writer.WriteListEnd();
  writer.WriteStr(u"Options");
  writer.WriteValue(vaSet);
  writer.WriteStr(u"a");
  writer.WriteStr(u"");
  writer.WriteStr(u"Items");
  writer.WriteValue(vaCollection);
  // A number written before an item's list is the item's order and appears as item [4].
  writer.WriteInteger(4);
  writer.WriteListBegin();
  writer.WriteStr(u"X");
  writer.WriteInteger(1);
  // The four list ends close the item, the collection, the property list and the list of children,
  // in that order.
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteListEnd();

  String text = ObjectBinaryToText(stream.Bytes());
  String expected = Lines({
      u"inherited TThing [3]",
      u"  Values = (",
      u"    -5",
      u"    300",
      u"    -70000",
      u"    2.5",
      u"    's'",
      u"    Other.Button",
      u"    False",
      u"    True",
      u"    {",
      u"      0102}",
      u"    '" + String(256, u'L') + u"'",
      u"    nil",
      u"    -1.25s",
      u"    -1234.5678c",
      u"    45000.25d",
      u"    #937",
      u"    1099511627776)",
      u"  Options = [a]",
      u"  Items = <",
      u"    item [4]",
      u"      X = 1",
      u"    end>",
      u"end",
  });
  EXPECT_EQ(text, expected);
  // Comparing bytes shows that the tags survive and not just the values: without the suffixes s, c
  // and d these numbers would all come back as plain floats.
  EXPECT_EQ(ObjectTextToBinary(text), stream.Bytes());
}

TEST(TextForm, StringsJoinQuotedPartsAndCharacterCodes) {
  // Covers each way to build a string: $41 is hex for A, 66 is decimal for B, a doubled quote is
  // one quote, and the plus sign continues on the next line.
  String text = Lines({u"object A: TSample", u"  Caption = #$41#66'x''y' +", u"    'z'", u"end"});
  TMemoryStream stream(ObjectTextToBinary(text));
  TReader reader(stream);
  reader.ReadSignature();
  reader.ReadStr();
  reader.ReadStr();
  EXPECT_EQ(reader.ReadStr(), u"Caption");
  EXPECT_EQ(reader.ReadString(), u"ABx'yz");
}

TEST(TextForm, ErrorsNameTheLine) {
  struct Case {
    String text;
    const char16_t* message;
  } cases[] = {
      {u"thing A: TSample\r\nend", u"'object' expected on line 1"},
      {u"object A: TSample\r\n  Caption = 'abc\r\nend", u"Unterminated string on line 2"},
      {u"object A: TSample\r\n  Count 1\r\nend", u"'=' expected on line 2"},
      {u"object A: TSample\r\n  Count = )\r\nend", u"Invalid property value on line 2"},
      {u"object A: TSample\r\n\r\n  Data = {\r\n  0A0G}\r\nend", u"Invalid binary value on line 4"},
      {u"object A: TSample\r\n  Data = {0A0}\r\nend", u"Invalid binary value on line 2"},
      {u"object A: TSample\r\n  Count = 1\r\n", u"'end' expected on line 3"},
      {u"object A: TSample\nend\nx", u"End of text expected on line 3"},
      {u"object A: TSample\n  Count = 99999999999999999999\nend",
       u"Number out of range: 99999999999999999999 on line 2"},
      {u"object A: TSample\n  Modes = [a b]\nend", u"',' expected on line 2"},
      {u"object A: TSample\n  Items = <\n    item\n      X = 1\n  >\nend", u"'end' expected on line 5"},
      {u"object A: TSample\n  Caption = #70000\nend", u"Invalid character code on line 2"},
  };
  for (const Case& c : cases) {
    try {
      ObjectTextToBinary(c.text);
      ADD_FAILURE() << "no error for " << StringToUtf8(c.text);
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(TextForm, StreamFormsConvertUtf8Text) {
  // The input starts with a UTF-8 byte order mark, which the parser must pass over and which does
  // not come back in the output.
  std::string utf8 = "\xEF\xBB\xBFobject A: TSample\r\n  Caption = 'Zo\xC3\xAB'\r\nend\r\n";
  TMemoryStream text(TBytes(utf8.begin(), utf8.end()));
  TMemoryStream binary;
  ObjectTextToBinary(text, binary);
  // Writing leaves the stream at its end, so it must be rewound before the second conversion can
  // read it.
  binary.SetPosition(0);
  TMemoryStream back;
  ObjectBinaryToText(binary, back);
  std::string result(back.Bytes().begin(), back.Bytes().end());
  // The two bytes C3 AB come back as the code #235, so the text written here is pure ASCII.
  EXPECT_EQ(result, "object A: TSample\r\n  Caption = 'Zo'#235\r\nend\r\n");
}

}  // namespace
