#pragma once
// The style file of the toolbar stylers: 304 positional ANSI lines, the
// preset name, "AutoThemeAdapt" and 302 property lines (path=value).
// Reading checks every line before it applies anything: a file is taken
// whole or raises "Corrupt file" and changes nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "toolbarbase/VadToolBarStylers.h"

namespace vad_toolbar {

// The value kinds of the property lines.
enum TStyleValueKind : uint8_t {
  svColor,      // C
  svInteger,    // I
  svFontSize,   // Z
  svBoolean,    // B
  svDirection,  // D
  svGradient,   // G
  svGripStyle,  // S
  svFontStyle,  // F
  svFontName    // N
};

struct TStyleLineInfo {
  String Key;
  TStyleValueKind Kind;
};

// Lines 3 to 304 in file order.
const std::vector<TStyleLineInfo>& StyleLineLayout();

// Lines 2 to 304 of a styler.
std::vector<String> SaveStyleLines(const TCustomVadToolBarStyler& styler);
// Reads lines 2 to 304 (missing lines read as empty) and applies them through
// the setters; raises Exception "Corrupt file" before applying anything when
// a line does not belong at its place or holds a value out of range.
void LoadStyleLines(TCustomVadToolBarStyler& styler, const std::vector<String>& lines);
// The text after the first "=", or "" without one.
String GetTextAfterEquals(const String& line);

// The presets of the office styler, in their fixed order.
enum TToolBarStyle : uint8_t {
  bsOffice2003Blue,
  bsOffice2003Silver,
  bsOffice2003Olive,
  bsOffice2003Classic,
  bsOffice2007Luna,
  bsOffice2007Obsidian,
  bsWindowsXP,
  bsWhidbeyStyle,
  bsCustom,
  bsOffice2007Silver,
  bsOfficeXP,
  bsWindowsVista,
  bsWindows7,
  bsTerminal,
  bsOffice2010Blue,
  bsOffice2010Silver,
  bsOffice2010Black,
  bsWindows8,
  bsOffice2013White,
  bsOffice2013LightGray,
  bsOffice2013Gray,
  bsWindows10,
  bsOffice2016White,
  bsOffice2016Gray,
  bsOffice2016Black
};

// Line 1 as written for a preset: its own name, so every preset reads back as itself.
String PresetLineName(TToolBarStyle style);
// The preset line 1 names (compared in upper case), "bsWhidbey" included; false for none.
bool PresetFromLineName(const String& name, TToolBarStyle& style);

// Writes the whole file with CR LF line ends in the system ANSI code page;
// a file that cannot be made raises EFCreateError, a failed write EWriteError.
void SaveStyleFile(const TCustomVadToolBarStyler& styler, TToolBarStyle style, const String& fileName);
// Reads the whole file (CR, LF or CR LF); a file that cannot be opened raises
// EFOpenError, a failed read EReadError. Once the body has been checked, a preset named by line 1 goes
// to `setStyle` and then the body is applied. Returns whether line 1 named one.
bool LoadStyleFile(TCustomVadToolBarStyler& styler, const String& fileName,
                   const std::function<void(TToolBarStyle)>& setStyle);
// The lines of a style file's text, as the reader splits them.
std::vector<String> SplitStyleText(const String& text);

}  // namespace vad_toolbar
