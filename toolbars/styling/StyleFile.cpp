#include "toolbars/styling/StyleFile.h"

#include <array>
#include <memory>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/FileStreams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "toolbars/styling/StyleFileInternal.h"

namespace vad_toolbar {

namespace {

using style_file::TPendingValue;

constexpr int kBodyLines = 303;  // lines 2 to 304

struct TStyleBody {
  bool AutoThemeAdapt = false;
  std::vector<TPendingValue> Values;
};

String LineAt(const std::vector<String>& Lines, std::size_t index) {
  return index < Lines.size() ? Lines[index] : String();
}

// Line 304 may be missing or empty: it then stands for clBlack.
TPendingValue ReadFormBorderLine(const style_file::TStyleLine& line, const String& text) {
  if (Trim(text).empty()) return {TPendingValue::Set, clBlack, u""};
  return style_file::ReadLine(line, text);
}

TStyleBody ReadBody(const std::vector<String>& Lines) {
  TStyleBody body;
  String value;
  if (!style_file::FindKeyValue(LineAt(Lines, 0), u"AutoThemeAdapt", value)) style_file::RaiseCorrupt();
  body.AutoThemeAdapt = SameText(value, u"TRUE");
  const auto& lines = style_file::StyleLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const String text = LineAt(Lines, i + 1);
    body.Values.push_back(i + 1 == lines.size() ? ReadFormBorderLine(lines[i], text)
                                                : style_file::ReadLine(lines[i], text));
  }
  return body;
}

void ApplyBody(TCustomVadToolBarStyler& Styler, const TStyleBody& Body) {
  Styler.SetAutoThemeAdapt(Body.AutoThemeAdapt);
  const auto& lines = style_file::StyleLines();
  for (std::size_t i = 0; i < lines.size(); ++i) style_file::ApplyLine(lines[i], Styler, Body.Values[i]);
}

// Line 1 names in the order the reader compares them, with their presets.
struct TPresetName {
  const char16_t* Name;
  TToolBarStyle Style;
};
// Every preset by its own name; "bsWhidbey", the name older files carry, is read as well.
constexpr std::array<TPresetName, 26> kPresetNames = {{
    {u"bsOffice2003Blue", bsOffice2003Blue},       {u"bsOffice2003Silver", bsOffice2003Silver},
    {u"bsOffice2003Olive", bsOffice2003Olive},     {u"bsOffice2003Classic", bsOffice2003Classic},
    {u"bsOffice2007Luna", bsOffice2007Luna},       {u"bsOffice2007Obsidian", bsOffice2007Obsidian},
    {u"bsWindowsXP", bsWindowsXP},                 {u"bsWhidbeyStyle", bsWhidbeyStyle},
    {u"bsCustom", bsCustom},                       {u"bsOffice2007Silver", bsOffice2007Silver},
    {u"bsOfficeXP", bsOfficeXP},                   {u"bsWindowsVista", bsWindowsVista},
    {u"bsWindows7", bsWindows7},                   {u"bsTerminal", bsTerminal},
    {u"bsOffice2010Blue", bsOffice2010Blue},       {u"bsOffice2010Silver", bsOffice2010Silver},
    {u"bsOffice2010Black", bsOffice2010Black},     {u"bsWindows8", bsWindows8},
    {u"bsOffice2013White", bsOffice2013White},     {u"bsOffice2013LightGray", bsOffice2013LightGray},
    {u"bsOffice2013Gray", bsOffice2013Gray},       {u"bsWindows10", bsWindows10},
    {u"bsOffice2016White", bsOffice2016White},     {u"bsOffice2016Gray", bsOffice2016Gray},
    {u"bsOffice2016Black", bsOffice2016Black},     {u"bsWhidbey", bsWhidbeyStyle},
}};

String ReadAnsiFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  AnsiString bytes(static_cast<size_t>(stream.Size()), '\0');
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return AnsiToString(bytes);
}

void WriteAnsiFile(const String& FileName, const String& Text) {
  TFileStream stream(FileName, fmCreate);
  const AnsiString bytes = StringToAnsi(Text);
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

std::vector<String> SaveStyleLines(const TCustomVadToolBarStyler& Styler) {
  std::vector<String> lines;
  lines.push_back(style_file::PairAsCommaText(u"AutoThemeAdapt", Styler.AutoThemeAdapt() ? u"True" : u"False"));
  for (const auto& line : style_file::StyleLines()) lines.push_back(style_file::WriteLine(line, Styler));
  return lines;
}

void LoadStyleLines(TCustomVadToolBarStyler& Styler, const std::vector<String>& Lines) {
  ApplyBody(Styler, ReadBody(Lines));
}

String PresetLineName(TToolBarStyle Style) {
  for (const TPresetName& preset : kPresetNames)
    if (preset.Style == Style) return preset.Name;
  return u"bsOffice2003Blue";
}

bool PresetFromLineName(const String& Name, TToolBarStyle& Style) {
  for (const TPresetName& preset : kPresetNames)
    if (UpperCase(Name) == UpperCase(preset.Name)) {
      Style = preset.Style;
      return true;
    }
  return false;
}

std::vector<String> SplitStyleText(const String& Text) {
  std::vector<String> lines;
  String line;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t ch = Text[i];
    if (ch != u'\r' && ch != u'\n') {
      line += ch;
      continue;
    }
    if (ch == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void SaveStyleFile(const TCustomVadToolBarStyler& Styler, TToolBarStyle Style, const String& FileName) {
  String text = PresetLineName(Style) + u"\r\n";
  for (const String& line : SaveStyleLines(Styler)) text += line + u"\r\n";
  WriteAnsiFile(FileName, text);
}

bool LoadStyleFile(TCustomVadToolBarStyler& Styler, const String& FileName,
                   const std::function<void(TToolBarStyle)>& SetStyle) {
  const std::vector<String> lines = SplitStyleText(ReadAnsiFile(FileName));
  const std::vector<String> bodyLines(lines.empty() ? lines.end() : lines.begin() + 1, lines.end());
  const TStyleBody body = ReadBody(bodyLines);
  TToolBarStyle style = bsCustom;
  const bool named = PresetFromLineName(LineAt(lines, 0), style);
  if (named && SetStyle) SetStyle(style);
  ApplyBody(Styler, body);
  return named;
}

}  // namespace vad_toolbar
