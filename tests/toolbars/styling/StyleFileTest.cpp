// The style file: its 304 lines as written, round trips, the reader's
// tolerance where the format gives it and "Corrupt file" with nothing
// changed where a file does not fit its layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/styling/StyleFile.h"

using namespace vad_toolbar;

namespace {

class StyleFileTest : public toolbar_tests::TempFolderTest {
 protected:
  // Binary mode keeps each CR LF as stored, which the line count depends on. A file that cannot be
  // opened gives an empty string, not an error.
  std::string ReadBytes(const String& path) {
    std::ifstream in(StringToUtf8(path), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // caller loads the file.
  void WriteBytes(const String& path, const std::string& bytes) {
    std::ofstream(StringToUtf8(path), std::ios::binary) << bytes;
  }
  // The file's lines 2 to 304 of a fresh styler.
  std::vector<String> FreshBody() {
    TCustomVadToolBarStyler styler(nullptr);
    return SaveStyleLines(styler);
  }
  // Ends every line with CR LF, the last one too, to match what the saver writes.
  static String Joined(const std::vector<String>& lines) {
    String text;
    for (const String& line : lines) text += line + u"\r\n";
    return text;
  }
  // Takes the styler's lines before and after the failed load, so a reader that applied some lines
  // before finding the bad one is caught as a difference.
  void ExpectCorruptAndUnchanged(const std::vector<String>& body, const char* what) {
    TCustomVadToolBarStyler styler(nullptr);
    const std::vector<String> before = SaveStyleLines(styler);
    try {
      LoadStyleLines(styler, body);
      // Records the failure without leaving the function, so the comparison at the end still runs.
      ADD_FAILURE() << what << ": no exception";
    } catch (const Exception& error) {
      // The message is compared as well as the throw, since another error from the same library
      // would land in this handler too.
      EXPECT_EQ(error.Message(), u"Corrupt file") << what;
    }
    EXPECT_EQ(SaveStyleLines(styler), before) << what;
  }
};

// Sets every line to a value other than its default, through the line table itself.
void ChangeEverything(TCustomVadToolBarStyler& styler) {
  // The values mix plain numbers, named colours, flags, counts, sets and face names, so a round
  // trip passes through each of these text forms. They must differ from a fresh styler's, as 32
  // steps do from 64, or a line that was not restored would go unnoticed.
  styler.SetAutoThemeAdapt(true);
  styler.ButtonAppearance()->SetColor(TColor(0x123456));
  styler.ButtonAppearance()->SetGradientDirectionChecked(gdHorizontal);
  styler.ButtonAppearance()->CaptionFont()->SetStyle({fsBold, fsStrikeOut});
  styler.ButtonAppearance()->CaptionFont()->SetSize(11);
  styler.ButtonAppearance()->CaptionFont()->SetName(u"Courier New");
  styler.Color()->SetSteps(32);
  styler.Color()->Mirror()->SetColorMirrorTo(clBtnFace);
  styler.DockColor()->SetDirection(gdVertical);
  styler.Font()->SetColor(clMoneyGreen);
  styler.SetDragGripStyle(dsDoubleLine);
  // A system colour given by number: it is the value of clBtnFace, and the round trip test expects
  // it back under that name.
  styler.SetRightHandleColorDown(TColor(0xFF00000F));
  styler.SetFloatingWindowBorderWidth(5);
  styler.CaptionAppearance()->SetCaptionBorderColorHot(TColor(0x010203));
  styler.SetBorderColorHot(clRed);
  styler.ColorHot()->Mirror()->SetColor(clAqua);
  styler.CaptionFont()->SetStyle({fsItalic});
  styler.ContainerAppearance()->SetLine3D(false);
  styler.GlowButtonAppearance()->SetGradientMirrorDisabled(ggDiagonalBackward);
  styler.PagerCaption()->SetSteps(12);
  styler.PagerCaption()->Font()->SetName(u"Arial");
  styler.TabAppearance()->BackGround()->SetColorTo(clCream);
  styler.TabAppearance()->SetHighLightColorDown(clPurple);
  styler.TabAppearance()->Font()->SetSize(14);
  styler.PageAppearance()->SetShadowColor(clTeal);
  styler.GroupAppearance()->CaptionAppearance()->SetCaptionColorTo(clNavy);
  styler.GroupAppearance()->PageAppearance()->SetGradient(ggDiagonalForward);
  styler.GroupAppearance()->TabAppearance()->SetTextColorDisabled(clMaroon);
  styler.GroupAppearance()->ToolBarAppearance()->ColorHot()->SetSteps(3);
  styler.CompactGlowButtonAppearance()->SetBorderColorDisabled(clOlive);
  styler.QATAppearance()->SetSteps(200);
  // The file's last line, clGray when fresh, so its return shows that the reader got to the end.
  styler.SetFormBorderColor(clSkyBlue);
}

}  // namespace

TEST_F(StyleFileTest, AFreshStylerWrites304CrLfLinesAsLaidOut) {
  TCustomVadToolBarStyler styler(nullptr);
  const String path = PathOf("fresh.vtbs");
  SaveStyleFile(styler, bsCustom, path);
  const std::string bytes = ReadBytes(path);
  std::vector<std::string> lines;
  size_t start = 0;
  // Each pass leaves start just past a line end. With "a\r\nb\r\n" it goes 0, 3, 6, and 6 is the
  // size; text after the last CR LF would not be collected and would leave start short of the
  // size.
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size());
  // The first line feed must belong to the first CR LF pair, which rules out a bare one before it.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  // Must be fatal, because the checks below index up to the last line.
  ASSERT_EQ(lines.size(), 304u);
  struct Expected {
    int Line;
    const char* Text;
  };
  for (const Expected& e : {Expected{1, "bsCustom"},
                            Expected{2, "AutoThemeAdapt=False"},
                            Expected{3, "ButtonAppearance.Color=clNone"},
                            Expected{7, "ButtonAppearance.ColorDown=$00B59285"},
                            Expected{9, "ButtonAppearance.ColorHot=$00D2BDB6"},
                            Expected{20, "ButtonAppearance.BorderDownColor=$006A240A"},
                            Expected{27, "Color.Color=clWhite"},
                            Expected{28, "Color.ColorTo=clBtnFace"},
                            Expected{29, "Color.Direction=gdHorizontal"},
                            Expected{30, "Color.Steps=64"},
                            Expected{42, "\"Font.Name=Segoe UI\""},
                            Expected{43, "DragGripStyle=dsDots"},
                            Expected{44, "RightHandleColor=$009E9E9E"},
                            Expected{51, "FloatingWindowBorderWidth=2"},
                            Expected{74, "ContainerAppearance.Line3D=True"},
                            Expected{149, "TabAppearance.Font.Color=clWindowText"},
                            Expected{300, "QATAppearance.FullSizeBorderColor=$00C59F81"},
                            Expected{301, "QATAppearance.FullSizeColor=$00E3B28D"},
                            Expected{302, "QATAppearance.FullSizeColorTo=$00E3B28D"},
                            Expected{304, "FormBorderColor=clGray"}})
    EXPECT_EQ(lines[e.Line - 1], e.Text) << "line " << e.Line;
  EXPECT_EQ(StyleLineLayout().size(), 302u);
  EXPECT_EQ(lines[39], "Font.Style=");
}

TEST_F(StyleFileTest, ARoundTripRestoresEveryProperty) {
  TCustomVadToolBarStyler source(nullptr);
  ChangeEverything(source);
  const String path = PathOf("changed.vtbs");
  SaveStyleFile(source, bsOffice2007Luna, path);
  TCustomVadToolBarStyler target(nullptr);
  // Set before the load to a name of its own, so the last check can tell a name left alone from
  // one overwritten.
  target.CaptionFont()->SetName(u"Arial");
  TToolBarStyle chosen = bsCustom;
  EXPECT_TRUE(LoadStyleFile(target, path, [&](TToolBarStyle style) { chosen = style; }));
  EXPECT_EQ(chosen, bsOffice2007Luna);
  // Compares everything the file can carry in one step; the checks after it name single values so
  // that a fault shared by both savings still shows.
  EXPECT_EQ(SaveStyleLines(target), SaveStyleLines(source));
  EXPECT_TRUE(target.AutoThemeAdapt());
  EXPECT_EQ(target.ButtonAppearance()->CaptionFont()->Name(), u"Courier New");
  EXPECT_EQ(target.ButtonAppearance()->CaptionFont()->Style(), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(target.RightHandleColorDown(), clBtnFace);
  EXPECT_EQ(target.GroupAppearance()->ToolBarAppearance()->ColorHot()->Steps(), 3);
  // Not in the file: the caption font's face name.
  EXPECT_EQ(target.CaptionFont()->Name(), u"Arial");
}

TEST_F(StyleFileTest, LineOneNamesAPresetInAnyCase) {
  struct Case {
    const char* Line1;
    bool Named;
    TToolBarStyle Style;
  };
  for (const Case& c : {Case{"BSOFFICE2007LUNA", true, bsOffice2007Luna}, Case{"bsWhidbey", true, bsWhidbeyStyle},
                        Case{"bsoffice2016black", true, bsOffice2016Black}, Case{"bsWindows8", true, bsWindows8},
                        Case{"bsWhidbeyStyle", true, bsWhidbeyStyle}, Case{"bsNoSuchStyle", false, bsCustom},
                        Case{"", false, bsCustom}}) {
    const String path = PathOf("preset.vtbs");
    // A valid body follows each first line, so only the preset name differs between the cases.
    WriteBytes(path, c.Line1 + std::string("\r\n") + StringToUtf8(Joined(FreshBody())));
    TCustomVadToolBarStyler styler(nullptr);
    // Starts as bsCustom, the value expected where the name is unknown or empty. The short name
    // bsWhidbey is read as bsWhidbeyStyle, though the writer uses the long one.
    TToolBarStyle chosen = bsCustom;
    EXPECT_EQ(LoadStyleFile(styler, path, [&](TToolBarStyle style) { chosen = style; }), c.Named) << c.Line1;
    EXPECT_EQ(chosen, c.Style) << c.Line1;
  }
  // Every preset writes its own name and reads back as itself.
  for (int i = bsOffice2003Blue; i <= bsOffice2016Black; ++i) {
    const auto style = static_cast<TToolBarStyle>(i);
    TToolBarStyle read = bsCustom;
    // Checks writer and reader against each other over the whole range of the enumeration, so a
    // preset added inside it is covered too.
    EXPECT_TRUE(PresetFromLineName(PresetLineName(style), read)) << i;
    EXPECT_EQ(read, style) << i;
  }
  EXPECT_EQ(PresetLineName(bsWhidbeyStyle), u"bsWhidbeyStyle");
  EXPECT_EQ(PresetLineName(bsOffice2007Silver), u"bsOffice2007Silver");
  EXPECT_EQ(PresetLineName(bsWindows10), u"bsWindows10");
}

TEST_F(StyleFileTest, TheReaderAcceptsWhatTheFormatAllows) {
  std::vector<String> body = FreshBody();
  // A file ending after line 303.
  body.pop_back();
  // Line 149 with its key in lower case.
  body[147] = u"tabappearance.font.color=clRed";
  // A misspelt gradient name leaves the gradient.
  body[153 - 2] = u"TabAppearance.Gradient=ggRadiall";
  // Colours as numbers, identifiers and system colours.
  body[5 - 2] = u"ButtonAppearance.ColorChecked=0x00102030";
  body[6 - 2] = u"ButtonAppearance.ColorCheckedTo=clbtnface";
  // Decimal for 0x123456, which the check below expects.
  body[4 - 2] = u"ButtonAppearance.ColorTo=1193046";
  // A direction that is not "gdHorizontal" reads as vertical.
  body[29 - 2] = u"Color.Direction=";
  TCustomVadToolBarStyler styler(nullptr);
  // This gradient and the red border are set before loading so that the outcome shows: the
  // gradient must survive its misspelt line, while the border must turn black because its line is
  // missing.
  styler.TabAppearance()->SetGradient(ggDiagonalForward);
  styler.SetFormBorderColor(clRed);
  LoadStyleLines(styler, body);
  EXPECT_EQ(styler.FormBorderColor(), clBlack);
  EXPECT_EQ(styler.TabAppearance()->Font()->Color(), clRed);
  EXPECT_EQ(styler.TabAppearance()->Gradient(), ggDiagonalForward);
  EXPECT_EQ(styler.ButtonAppearance()->ColorChecked(), TColor(0x102030));
  EXPECT_EQ(styler.ButtonAppearance()->ColorCheckedTo(), clBtnFace);
  EXPECT_EQ(styler.ButtonAppearance()->ColorTo(), TColor(0x123456));
  EXPECT_EQ(styler.Color()->Direction(), gdVertical);
}

TEST_F(StyleFileTest, FilesThatDoNotFitTheirLayoutChangeNothing) {
  const std::vector<String> fresh = FreshBody();
  auto without = [&](int line) {
    std::vector<String> body = fresh;
    body.erase(body.begin() + (line - 2));
    return body;
  };
  // Keeps all 303 lines in place, so the changed text alone must cause the error.
  auto replaced = [&](int line, const String& text) {
    std::vector<String> body = fresh;
    body[line - 2] = text;
    return body;
  };
  ExpectCorruptAndUnchanged(without(100), "a line removed in the middle");
  ExpectCorruptAndUnchanged(without(29), "the direction line removed");
  ExpectCorruptAndUnchanged(replaced(29, u"Color.Steps=gdHorizontal"), "a key on the wrong line");
  ExpectCorruptAndUnchanged(replaced(40, u"Font.Name=fsBold"), "a font style line with another key");
  ExpectCorruptAndUnchanged(replaced(3, u"ButtonAppearance.Color=blue"), "a colour that does not convert");
  ExpectCorruptAndUnchanged(replaced(3, u"ButtonAppearance.Color="), "an empty colour");
  // From here the keys are right and the numbers convert, but the values are out of range; 200
  // steps and a border of 5 load in the round trip.
  ExpectCorruptAndUnchanged(replaced(30, u"Color.Steps=0"), "no steps");
  ExpectCorruptAndUnchanged(replaced(30, u"Color.Steps=100000000"), "endless steps");
  ExpectCorruptAndUnchanged(replaced(51, u"FloatingWindowBorderWidth=-3"), "a negative border");
  ExpectCorruptAndUnchanged(replaced(41, u"Font.Size=5000"), "a huge font");
  ExpectCorruptAndUnchanged(replaced(41, u"Font.Style="), "the size line missing its key");
  ExpectCorruptAndUnchanged(replaced(2, u"AutoThemeAdapted=True"), "line 2 with another key");
  ExpectCorruptAndUnchanged(std::vector<String>(fresh.begin(), fresh.begin() + 100), "a file cut short");
  ExpectCorruptAndUnchanged({}, "an empty file");
}

TEST_F(StyleFileTest, FontStyleLinesAndEmptyNames) {
  std::vector<String> body = FreshBody();
  // Names match in any case and the unknown fsShadow is skipped. The line replaces the set rather
  // than adding to it, so the fsBold set below must be gone.
  body[40 - 2] = u"Font.Style=fsItalic,FSUNDERLINE,fsShadow";
  TCustomVadToolBarStyler styler(nullptr);
  styler.Font()->SetStyle({fsBold});
  styler.PagerCaption()->Font()->SetName(u"Arial");
  body[122 - 2] = u"";
  LoadStyleLines(styler, body);
  EXPECT_EQ(styler.Font()->Style(), (TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(styler.PagerCaption()->Font()->Name(), u"Arial");
  // The split is at the first equals sign, so a value may contain more of them; text without one
  // gives an empty value.
  EXPECT_EQ(GetTextAfterEquals(u"a=b=c"), u"b=c");
  EXPECT_EQ(GetTextAfterEquals(u"abc"), u"");
}

TEST_F(StyleFileTest, FilesThatCannotBeOpenedRaiseTheFileStreamErrors) {
  TCustomVadToolBarStyler styler(nullptr);
  EXPECT_THROW(LoadStyleFile(styler, PathOf("missing.vtbs"), nullptr), EFOpenError);
  // Saving does not create missing folders; the stream's own error reaches the caller, not
  // "Corrupt file".
  EXPECT_THROW(SaveStyleFile(styler, bsCustom, PathOf("no/such/folder/x.vtbs")), EFCreateError);
}
