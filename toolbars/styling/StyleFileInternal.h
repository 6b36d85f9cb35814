#pragma once
// Private: the style file's own table: each property line's key, kind and accessors.
#include <functional>
#include <vector>

#include "toolbars/styling/StyleFile.h"

namespace vad_toolbar::style_file {

using TStyler = TCustomVadToolBarStyler;

struct TStyleLine {
  TStyleLineInfo Info;
  // Kinds other than font style, size and name.
  std::function<int64_t(const TStyler&)> Get;
  std::function<void(TStyler&, int64_t)> Set;
  // Font style, size and name lines.
  std::function<TFont*(const TStyler&)> Font;
};

const std::vector<TStyleLine>& StyleLines();

}  // namespace vad_toolbar::style_file

namespace vad_toolbar::style_file {

// A line's value read and checked, waiting to be applied.
struct TPendingValue {
  enum TAction : uint8_t { Set, SetName, Keep } Action = Keep;
  int64_t Number = 0;
  String Name;
};

// The written form of a line's value ("" for an empty font name line).
String WriteLine(const TStyleLine& line, const TStyler& styler);
// Reads a line of its place; raises "Corrupt file" for a line that does not
// name its key or holds a value that does not convert or is out of range.
TPendingValue ReadLine(const TStyleLine& line, const String& text);
void ApplyLine(const TStyleLine& line, TStyler& styler, const TPendingValue& value);
// One pair "Key=Value" as comma text (quoted when it holds a space, quote or comma).
String PairAsCommaText(const String& key, const String& value);
// The value of `key` among the comma-text items of `text`; false without one.
bool FindKeyValue(const String& text, const String& key, String& value);
[[noreturn]] void RaiseCorrupt();

}  // namespace vad_toolbar::style_file
