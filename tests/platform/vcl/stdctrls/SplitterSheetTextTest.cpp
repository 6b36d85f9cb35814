// Splitters and tab sheets read from a window's text form: a splitter of each alignment beside
// the panel it resizes, dragged with the mouse after the window is read; a sheet whatever
// alignment a text gives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "tests/platform/vcl/support/StdControlsFixture.h"

namespace splitter_sheet_text {

std::u16string Written(TComponent& root) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(root);
  std::u16string text = ObjectBinaryToText(stream.Bytes());
  std::erase(text, u'\r');
  return text;
}

std::unique_ptr<TForm> Shown(const std::u16string& text) {
  auto form = ReadTextForm(text);
  form->Show();
  Application->ProcessMessages();
  return form;
}

std::u16string Number(int value) { return Utf8ToString(std::to_string(value)); }

std::u16string BoundsLines(const TRect& r) {
  return u"    Left = " + Number(r.Left) + u"\n    Top = " + Number(r.Top) + u"\n    Width = " + Number(r.Width()) +
         u"\n    Height = " + Number(r.Height()) + u"\n";
}

struct TSplitterCase {
  const char* What;
  const char16_t* Align;
  TRect Side;
  TRect Bar;
  const char16_t* BarAlignLine;  // as the text gives it; none, as a text of a left splitter may
  TPoint Away;                   // the mouse's move away from the side panel
  TCursor Cursor;                // the two-headed arrow along the drag
};

// A window of a panel, its splitter and the rest, as a designer writes it without cursors: read,
// the splitter dragged away from the panel widens the panel and shows the arrow it drags along;
// written and read again it is the same window.
TEST(SplitterSheetText, ASplitterOfEachAlignmentDragsItsPanelAfterTheWindowIsRead) {
  const TSplitterCase cases[] = {
      {"left", u"alLeft", Rect(0, 0, 120, 300), Rect(120, 0, 124, 300), u"    Align = alLeft\n", Point(20, 0),
       crHSplit},
      {"left without Align", u"alLeft", Rect(0, 0, 120, 300), Rect(120, 0, 124, 300), u"", Point(20, 0), crHSplit},
      {"right", u"alRight", Rect(280, 0, 400, 300), Rect(276, 0, 280, 300), u"    Align = alRight\n", Point(-20, 0),
       crHSplit},
      {"top", u"alTop", Rect(0, 0, 400, 80), Rect(0, 80, 400, 84), u"    Align = alTop\n", Point(0, 20), crVSplit},
      {"bottom", u"alBottom", Rect(0, 220, 400, 300), Rect(0, 216, 400, 220), u"    Align = alBottom\n", Point(0, -20),
       crVSplit},
  };
  for (const TSplitterCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::u16string text =
        u"object W: TForm\n  Left = 0\n  Top = 0\n  ClientWidth = 400\n  ClientHeight = 300\n"
        u"  object Side: TPanel\n" +
        BoundsLines(c.Side) + u"    Align = " + c.Align + u"\n  end\n  object Bar: TSplitter\n" + BoundsLines(c.Bar) +
        c.BarAlignLine + u"  end\n  object Rest: TPanel\n    Align = alClient\n  end\nend\n";
    auto form = Shown(text);
    auto& bar = *dynamic_cast<TSplitter*>(form->FindComponent(u"Bar"));
    auto& side = *dynamic_cast<TPanel*>(form->FindComponent(u"Side"));
    EXPECT_EQ(bar.BoundsRect(), c.Bar);
    EXPECT_EQ(bar.Cursor(), c.Cursor) << "the arrow along the drag";
    InputMouseDown(bar, mbLeft, Point(1, 1));
    InputMouseMove(bar, Point(1 + c.Away.X, 1 + c.Away.Y));
    InputMouseUp(bar, mbLeft, Point(1 + c.Away.X, 1 + c.Away.Y));
    Application->ProcessMessages();
    EXPECT_EQ(side.Width() + side.Height(), c.Side.Width() + c.Side.Height() + 20) << "the panel grew by the drag";
    const std::u16string written = Written(*form);
    auto again = Shown(written);
    EXPECT_EQ(StringToUtf8(Written(*again)), StringToUtf8(written));
  }
}

// A cursor a text sets on a splitter, the platform's default arrow among them, is the cursor it
// shows after a write and a read.
TEST(SplitterSheetText, ASplittersCursorStaysThroughAWrite) {
  const struct {
    const char16_t* Lines;
    TCursor Cursor;
  } cases[] = {
      {u"    Cursor = crDefault\n", crDefault},
      {u"    Cursor = crHandPoint\n", crHandPoint},
      {u"    Align = alTop\n    Cursor = crHSplit\n", crHSplit},
      {u"    Align = alBottom\n    Cursor = crVSplit\n", crVSplit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.Lines));
    auto form = ReadTextForm(u"object W: TForm\n  object Bar: TSplitter\n" + std::u16string(c.Lines) + u"  end\nend\n");
    EXPECT_EQ(dynamic_cast<TSplitter*>(form->FindComponent(u"Bar"))->Cursor(), c.Cursor);
    const std::u16string written = Written(*form);
    auto again = ReadTextForm(written);
    EXPECT_EQ(dynamic_cast<TSplitter*>(again->FindComponent(u"Bar"))->Cursor(), c.Cursor) << StringToUtf8(written);
  }
}

// A page control places its sheets: a sheet fills the area under the tabs whatever alignment and
// bounds a text (an older one, or one written by hand) gives it, and after a write and a read.
TEST(SplitterSheetText, ATabSheetFillsItsPageControlWhateverAlignmentATextGivesIt) {
  const auto window = [](const std::u16string& sheetLines) {
    return u"object W: TForm\n  Left = 0\n  Top = 0\n  ClientWidth = 400\n  ClientHeight = 300\n"
           u"  object Pages: TPageControl\n    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
           u"    ActivePage = Sheet\n    object Sheet: TTabSheet\n      Caption = 'A'\n" +
           sheetLines + u"    end\n  end\nend\n";
  };
  const auto sheetBounds = [](TForm& form) {
    return dynamic_cast<TControl*>(form.FindComponent(u"Sheet"))->BoundsRect();
  };
  const TRect filling = sheetBounds(*Shown(window(u"")));
  for (const char16_t* align : {u"alClient", u"alNone", u"alLeft", u"alBottom", u"alCustom"}) {
    SCOPED_TRACE(StringToUtf8(align));
    auto form = Shown(window(u"      Left = 7\n      Top = 9\n      Width = 50\n      Height = 40\n      Align = " +
                             std::u16string(align) + u"\n"));
    EXPECT_EQ(sheetBounds(*form), filling);
    auto again = Shown(Written(*form));
    EXPECT_EQ(sheetBounds(*again), filling);
  }
}

// A splitter at each side as a designer writes it, without a cursor (its arrow follows its
// alignment): read and written, the text is the one read, and it gains no cursor line.
TEST(SplitterSheetText, ASplitterWrittenWithoutACursorGainsNone) {
  for (const char16_t* align : {u"", u"    Align = alRight\n", u"    Align = alTop\n", u"    Align = alBottom\n"}) {
    SCOPED_TRACE(StringToUtf8(align));
    const std::u16string text = u"object W: TForm\n  object Bar: TSplitter\n" + std::u16string(align) + u"  end\nend\n";
    auto form = ReadTextForm(text);
    const std::u16string written = Written(*form);
    EXPECT_EQ(written.find(u"Cursor"), std::u16string::npos) << StringToUtf8(written);
    auto again = ReadTextForm(written);
    EXPECT_EQ(dynamic_cast<TSplitter*>(again->FindComponent(u"Bar"))->Cursor(),
              dynamic_cast<TSplitter*>(form->FindComponent(u"Bar"))->Cursor());
  }
}

// A sheet that no page control holds (its page control not yet given, or a program's own use of
// it as a panel) stands where its alignment puts it, and keeps that alignment through a write.
TEST(SplitterSheetText, ASheetOutsideAPageControlKeepsItsAlignmentThroughAWrite) {
  for (const char16_t* align : {u"alLeft", u"alBottom", u"alClient"}) {
    SCOPED_TRACE(StringToUtf8(align));
    auto form = ReadTextForm(u"object W: TForm\n  object Sheet: TTabSheet\n    Align = " + std::u16string(align) +
                             u"\n  end\nend\n");
    const TAlign read = dynamic_cast<TControl*>(form->FindComponent(u"Sheet"))->Align();
    ASSERT_NE(read, alNone);
    const std::u16string written = Written(*form);
    auto again = ReadTextForm(written);
    EXPECT_EQ(dynamic_cast<TControl*>(again->FindComponent(u"Sheet"))->Align(), read) << StringToUtf8(written);
  }
}

// A sheet that no page control holds, shown by its text as a program's panel, stays shown
// through a write and a read, as it stays at its alignment.
TEST(SplitterSheetText, AShownSheetOutsideAPageControlStaysShownThroughAWrite) {
  for (const char16_t* align : {u"alNone", u"alLeft", u"alClient"}) {
    SCOPED_TRACE(StringToUtf8(align));
    auto form = ReadTextForm(u"object W: TForm\n  object Sheet: TTabSheet\n    Align = " + std::u16string(align) +
                             u"\n    Visible = True\n  end\nend\n");
    ASSERT_TRUE(dynamic_cast<TControl*>(form->FindComponent(u"Sheet"))->Visible());
    const std::u16string written = Written(*form);
    auto again = ReadTextForm(written);
    EXPECT_TRUE(dynamic_cast<TControl*>(again->FindComponent(u"Sheet"))->Visible()) << StringToUtf8(written);
  }
}

}  // namespace splitter_sheet_text
