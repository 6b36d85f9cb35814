/*
 * Turns a styler into positional text lines and back, and stores them in a file behind a line that
 * names the preset. Loading has two stages: ReadBody checks the lines and collects pending values
 * without touching the styler, then ApplyBody sends them through the setters. LoadStyleFile fits
 * the preset change between the two, so the values from the file land on top of the preset. Saving
 * builds the whole text in memory and then swaps it in for the older file.
 */
#include "toolbars/styling/StyleFile.h"

#include <array>
#include <memory>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "toolbars/styling/StyleFileInternal.h"

namespace vad_toolbar {

namespace {

using style_file::TPendingValue;

constexpr int kBodyLines = 303;  // lines 2 to 304

// Values runs parallel to style_file::StyleLines(), one entry for each line in the same order;
// ApplyBody pairs them by index alone.
struct TStyleBody {
  bool AutoThemeAdapt = false;
  std::vector<TPendingValue> Values;
};

// An index past the end gives an empty line, so a short file goes through the same checks as a
// full one.
String LineAt(const std::vector<String>& lines, std::size_t index) {
  return index < lines.size() ? lines[index] : String();
}

// Line 304 may be missing or empty: it then stands for clBlack.
TPendingValue ReadFormBorderLine(const style_file::TStyleLine& line, const String& text) {
  // Blanks count as empty; other text is checked like the lines before it.
  if (Trim(text).empty()) return {TPendingValue::Set, clBlack, u""};
  return style_file::ReadLine(line, text);
}

TStyleBody ReadBody(const std::vector<String>& aLines) {
  TStyleBody body;
  String value;
  if (!style_file::FindKeyValue(LineAt(aLines, 0), u"AutoThemeAdapt", value)) style_file::RaiseCorrupt();
  // Case does not matter, and a value other than TRUE counts as false rather than as corrupt.
  body.AutoThemeAdapt = SameText(value, u"TRUE");
  const auto& lines = style_file::StyleLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const String text = LineAt(aLines, i + 1);
    body.Values.push_back(i + 1 == lines.size() ? ReadFormBorderLine(lines[i], text)
                                                : style_file::ReadLine(lines[i], text));
  }
  return body;
}

void ApplyBody(TCustomVadToolBarStyler& styler, const TStyleBody& body) {
  // Has to come before the values: turning it on can make the office styler apply the preset of
  // the current theme, which would overwrite them.
  styler.SetAutoThemeAdapt(body.AutoThemeAdapt);
  const auto& lines = style_file::StyleLines();
  for (std::size_t i = 0; i < lines.size(); ++i) style_file::ApplyLine(lines[i], styler, body.Values[i]);
}

// Line 1 names in the order the reader compares them, with their presets.
struct TPresetName {
  const char16_t* Name;
  TToolBarStyle Style;
};
// Every preset by its own name; "bsWhidbey", the name older files carry, is read as well.
constexpr std::array<TPresetName, 26> kPresetNames = {{
    {u"bsOffice2003Blue", bsOffice2003Blue},
    {u"bsOffice2003Silver", bsOffice2003Silver},
    {u"bsOffice2003Olive", bsOffice2003Olive},
    {u"bsOffice2003Classic", bsOffice2003Classic},
    {u"bsOffice2007Luna", bsOffice2007Luna},
    {u"bsOffice2007Obsidian", bsOffice2007Obsidian},
    {u"bsWindowsXP", bsWindowsXP},
    {u"bsWhidbeyStyle", bsWhidbeyStyle},
    {u"bsCustom", bsCustom},
    {u"bsOffice2007Silver", bsOffice2007Silver},
    {u"bsOfficeXP", bsOfficeXP},
    {u"bsWindowsVista", bsWindowsVista},
    {u"bsWindows7", bsWindows7},
    {u"bsTerminal", bsTerminal},
    {u"bsOffice2010Blue", bsOffice2010Blue},
    {u"bsOffice2010Silver", bsOffice2010Silver},
    {u"bsOffice2010Black", bsOffice2010Black},
    {u"bsWindows8", bsWindows8},
    {u"bsOffice2013White", bsOffice2013White},
    {u"bsOffice2013LightGray", bsOffice2013LightGray},
    {u"bsOffice2013Gray", bsOffice2013Gray},
    {u"bsWindows10", bsWindows10},
    {u"bsOffice2016White", bsOffice2016White},
    {u"bsOffice2016Gray", bsOffice2016Gray},
    {u"bsOffice2016Black", bsOffice2016Black},
    {u"bsWhidbey", bsWhidbeyStyle},
}};

String ReadAnsiFile(const String& fileName) { return AnsiToString(LoadFileContent(fileName)); }

// The new file takes the older one's place only once it is whole: a save onto a full disk, or
// one killed part way, leaves the older file as it was.
void WriteAnsiFile(const String& fileName, const String& text) {
  const std::string target = ReplaceTarget(fileName);
  // Uses the same ".~" as the replacement below, so leftovers of a save that was killed are found
  // and removed.
  RemoveStaleTemporaries(target, ".~");
  const AnsiString bytes = StringToAnsi(text);
  // A nonzero result is a system error code, whose text goes into the exception.
  if (const int error = ReplaceFileContent(target, ".~", bytes.data(), bytes.size()))
    throw EFCreateError(Format(SFCreateErrorEx, {fileName, SysErrorMessage(error)}));
}

}  // namespace

std::vector<String> SaveStyleLines(const TCustomVadToolBarStyler& styler) {
  std::vector<String> lines;
  lines.push_back(style_file::PairAsCommaText(u"AutoThemeAdapt", styler.AutoThemeAdapt() ? u"True" : u"False"));
  for (const auto& line : style_file::StyleLines()) lines.push_back(style_file::WriteLine(line, styler));
  return lines;
}

void LoadStyleLines(TCustomVadToolBarStyler& styler, const std::vector<String>& lines) {
  ApplyBody(styler, ReadBody(lines));
}

String PresetLineName(TToolBarStyle style) {
  // The first match wins, so bsWhidbeyStyle is written under its own name as long as the
  // "bsWhidbey" entry stays behind it in the table.
  for (const TPresetName& preset : kPresetNames)
    if (preset.Style == style) return preset.Name;
  return u"bsOffice2003Blue";
}

// "BSWINDOWS8" gives bsWindows8. Without a match `style` is left as the caller set it.
bool PresetFromLineName(const String& name, TToolBarStyle& style) {
  for (const TPresetName& preset : kPresetNames)
    if (UpperCase(name) == UpperCase(preset.Name)) {
      style = preset.Style;
      return true;
    }
  return false;
}

// Empty lines in the middle are kept, because the reader goes by position: "a", CR LF, CR LF, "b"
// gives "a", "" and "b".
std::vector<String> SplitStyleText(const String& text) {
  std::vector<String> lines;
  String line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (ch != u'\r' && ch != u'\n') {
      line += ch;
      continue;
    }
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line and
    // shift those after it.
    if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  // Keeps a last line that has no line end; a text that ends with one gets no extra empty line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void SaveStyleFile(const TCustomVadToolBarStyler& styler, TToolBarStyle style, const String& fileName) {
  String text = PresetLineName(style) + u"\r\n";
  for (const String& line : SaveStyleLines(styler)) text += line + u"\r\n";
  WriteAnsiFile(fileName, text);
}

bool LoadStyleFile(TCustomVadToolBarStyler& styler, const String& fileName,
                   const std::function<void(TToolBarStyle)>& setStyle) {
  const std::vector<String> lines = SplitStyleText(ReadAnsiFile(fileName));
  // An empty file has no first line to skip, and begin() + 1 would then run past the end.
  const std::vector<String> bodyLines(lines.empty() ? lines.end() : lines.begin() + 1, lines.end());
  const TStyleBody body = ReadBody(bodyLines);
  TToolBarStyle style = bsCustom;
  const bool named = PresetFromLineName(LineAt(lines, 0), style);
  // The order is what makes loading work: the body is already checked, so a corrupt file does not
  // change the preset either, and the preset goes in before the values because it overwrites them.
  // An empty setStyle is allowed and skips the preset.
  if (named && setStyle) setStyle(style);
  ApplyBody(styler, body);
  return named;
}

}  // namespace vad_toolbar
