// Controls written and read as the class library writes them: colours, cursors and charsets
// by name, form properties, a combo box's early ItemIndex, and reads that fail half-way.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace {

// Gives the binary stream of the component and its children, so that two writes can be compared
// byte for byte.
TBytes Write(TComponent& root) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(root);
  return stream.Bytes();
}

// Searches by range, so zero bytes within the stream do not end the search early.
bool Contains(const TBytes& bytes, const std::string& needle) {
  return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
}

bool Contains(const String& text, const String& needle) { return text.find(needle) != String::npos; }

// As the class library writes a dialog: names for colours, charsets and cursors, the form's
// text height, and a combo box's ItemIndex before its Items.
const char16_t* const kDesignedForm =
    uR"(object OptionsForm: TForm
  Left = 0
  Top = 0
  Caption = 'Options'
  ClientHeight = 200
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = EASTEUROPE_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object lbLink: TLabel
    Left = 8
    Top = 8
    Cursor = crHandPoint
    Caption = 'www'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clHotLight
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = [fsUnderline]
    ParentFont = False
  end
  object cbSpeed: TComboBox
    Left = 8
    Top = 40
    Width = 120
    Height = 21
    Style = csDropDownList
    ItemIndex = 2
    Items.Strings = (
      '1x'
      '2x'
      '4x')
  end
  object pnBox: TPanel
    Left = 8
    Top = 80
    Width = 100
    Height = 50
    Color = clWindow
  end
end
)";

TEST(Streaming, NamedValuesOfAClassLibraryFormReadAndWriteBack) {
  auto form = ReadTextForm(kDesignedForm);
  EXPECT_EQ(form->Color(), clBtnFace);
  // The charset is stored as a number, 238 for the name EASTEUROPE_CHARSET; the name comes back
  // when the form is written.
  EXPECT_EQ(form->Font()->Charset(), 238);
  EXPECT_EQ(form->Font()->Color(), clWindowText);
  EXPECT_EQ(form->TextHeight(), 13);
  auto* link = static_cast<TLabel*>(form->FindComponent(u"lbLink"));
  EXPECT_EQ(link->Cursor(), crHandPoint);
  EXPECT_EQ(link->Font()->Color(), clHotLight);
  auto* speed = static_cast<TComboBox*>(form->FindComponent(u"cbSpeed"));
  EXPECT_EQ(speed->ItemIndex(), 2) << "ItemIndex read before Items applies once they are loaded";
  // Index 2 counts from zero and so picks the third item.
  EXPECT_EQ(speed->Text(), u"4x");
  auto* box = static_cast<TPanel*>(form->FindComponent(u"pnBox"));
  EXPECT_EQ(box->Color(), clWindow);

  TBytes bytes = Write(*form);
  // The expected bytes are a length of 5 and the property name, the value type 7 for an
  // identifier, then a length of 8 and the identifier. The literals are split because C and c are
  // hex digits: joined up, they would be taken into the escape before them.
  EXPECT_TRUE(Contains(bytes, std::string("\x05"
                                          "Color"
                                          "\x07\x08"
                                          "clWindow")))
      << "the panel's colour by name, as the class library writes it";
  String text = ObjectBinaryToText(bytes);
  // Properties are indented by two spaces for each level, so the form's lines start with two and
  // its children's with four. Lines end in CR LF although the source text above need not.
  for (const char16_t* line :
       {u"  Color = clBtnFace\r\n", u"  Font.Charset = EASTEUROPE_CHARSET\r\n", u"  TextHeight = 13\r\n",
        u"    Cursor = crHandPoint\r\n", u"    Font.Color = clHotLight\r\n", u"    ItemIndex = 2\r\n"})
    EXPECT_TRUE(Contains(text, line)) << StringToUtf8(line);
  auto again = ReadTextForm(text);
  EXPECT_EQ(Write(*again), bytes) << "binary, text and binary again agree";
}

TEST(Streaming, UnknownNamesAreClearErrors) {
  // Three names that no table knows, and one value of the wrong kind: a quoted string where a
  // colour belongs.
  for (const char16_t* bad :
       {u"Color = clNoSuchColour", u"Cursor = crNoSuchCursor", u"Font.Charset = KLINGON_CHARSET", u"Color = 'red'"}) {
    // The bad line sits inside panel P, so the error has to name P and not the form.
    String text = u"object F: TForm\n  object P: TPanel\n    " + String(bad) + u"\n  end\nend";
    try {
      ReadTextForm(text);
      // Records the failure and goes on to the next value. An exception of another type is not
      // caught below and fails the test.
      ADD_FAILURE() << "no error for " << StringToUtf8(bad);
    } catch (const EReadError& e) {
      EXPECT_TRUE(Contains(e.Message(), u"Error reading P.")) << StringToUtf8(e.Message());
    }
  }
}

// A read that fails after a panel with a button on it, or inside that panel, frees every
// control it made once and touches none of them afterwards (the sanitizer watches).
TEST(Streaming, AFailedReadTouchesNoFreedControl) {
  // The first form fails in an edit that follows the finished panel, the second in an edit beside
  // the button inside the panel. The third fails at the label's Align, when ActiveControl and
  // FocusControl have both already named the button B.
  const char16_t* const forms[] = {
      uR"(object F: TForm
  object P: TPanel
    object B: TButton
      Caption = 'OK'
    end
  end
  object E: TEdit
    Cursor = 'bad'
  end
end)",
      uR"(object F: TForm
  object P: TPanel
    object B: TButton
      Caption = 'OK'
    end
    object E: TEdit
      Text = 'x'
      BorderStyle = bsWobbly
    end
  end
end)",
      uR"(object F: TForm
  ActiveControl = B
  object P: TPanel
    object G: TGroupBox
      object B: TButton
      end
    end
    object L: TLabel
      FocusControl = B
      Align = alMiddle
    end
  end
end)",
  };
  for (const char16_t* form : forms) {
    // A read that throws hands back no form, so the test has nothing to free; the cleanup must
    // happen while the exception leaves ReadTextForm.
    EXPECT_THROW(ReadTextForm(form), EReadError) << StringToUtf8(form);
  }
}

}  // namespace
