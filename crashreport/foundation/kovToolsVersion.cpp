// The version text of a PE file: its fixed file version, or else the
// "FileVersion" string of its first translation.
#include <fstream>
#include <iterator>
#include <optional>

#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint16_t kVersionInfoName = 1;

// One node of the version tree: key, value and children, all within bounds.
struct TVersionBlock {
  String key;
  uint64_t valueOffset = 0, valueLength = 0;  // in bytes
  uint64_t childrenOffset = 0, end = 0;
};

uint64_t Align4(uint64_t offset) { return (offset + 3) & ~uint64_t(3); }

std::optional<TVersionBlock> ReadBlock(const TBytes& data, uint64_t at, uint64_t limit) {
  const auto length = BufU16(data, at);
  const auto valueLength = BufU16(data, at + 2);
  const auto type = BufU16(data, at + 4);
  if (!length || !valueLength || !type || *length < 6 || at + *length > limit) return std::nullopt;
  TVersionBlock block;
  block.end = at + *length;
  uint64_t pos = at + 6;
  for (;; pos += 2) {
    const auto c = BufU16(data, pos);
    if (!c || pos + 2 > block.end) return std::nullopt;
    if (*c == 0) break;
    block.key += char16_t(*c);
  }
  block.valueOffset = Align4(pos + 2);
  block.valueLength = *type == 1 ? uint64_t(*valueLength) * 2 : *valueLength;
  if (block.valueOffset + block.valueLength > block.end) block.valueLength = 0;
  block.childrenOffset = Align4(block.valueOffset + block.valueLength);
  return block;
}

std::optional<TVersionBlock> Child(const TBytes& data, const TVersionBlock& parent,
                                   const String& key) {
  for (uint64_t at = parent.childrenOffset; at < parent.end;) {
    const auto child = ReadBlock(data, at, parent.end);
    if (!child) return std::nullopt;
    if (EqualsNoCaseW(child->key, key)) return child;
    at = Align4(child->end);
  }
  return std::nullopt;
}

String FixedVersion(const TBytes& data, const TVersionBlock& root) {
  if (root.valueLength < 16 || BufU32(data, root.valueOffset) != kFixedSignature) return String();
  const uint32_t ms = BufU32(data, root.valueOffset + 8).value_or(0);
  const uint32_t ls = BufU32(data, root.valueOffset + 12).value_or(0);
  if (ms == 0 && ls == 0) return String();
  return FmtDecCardW(ms >> 16) + u"." + FmtDecCardW(ms & 0xFFFF) + u"." + FmtDecCardW(ls >> 16) +
         u"." + FmtDecCardW(ls & 0xFFFF);
}

String StringFileVersion(const TBytes& data, const TVersionBlock& root) {
  const auto vars = Child(data, root, u"VarFileInfo");
  const auto translation = vars ? Child(data, *vars, u"Translation") : std::nullopt;
  if (!translation || translation->valueLength < 4) return String();
  const uint32_t pair = BufU32(data, translation->valueOffset).value_or(0);
  const String table = FmtHexCardW((pair & 0xFFFF) << 16 | pair >> 16, 8, u'0').substr(1);
  const auto strings = Child(data, root, u"StringFileInfo");
  const auto language = strings ? Child(data, *strings, table) : std::nullopt;
  const auto value = language ? Child(data, *language, u"FileVersion") : std::nullopt;
  if (!value) return String();
  String text;
  for (uint64_t at = value->valueOffset; at + 2 <= value->valueOffset + value->valueLength;
       at += 2) {
    const uint16_t c = BufU16(data, at).value_or(0);
    if (c == 0) break;
    text += char16_t(c);
  }
  return BlanksTrimmedW(text);
}

}  // namespace

String VersionTextOfResource(const AnsiString& resource) {
  const TBytes data(resource.begin(), resource.end());
  const auto root = ReadBlock(data, 0, data.size());
  if (!root) return String();
  const String fixed = FixedVersion(data, *root);
  return fixed.empty() ? StringFileVersion(data, *root) : fixed;
}

String ReadFileVersionText(const String& fileName) {
  std::ifstream in(StringToUtf8(fileName), std::ios::binary);
  if (!in) return String();
  const TBytes file{std::istreambuf_iterator<char>(in), {}};
  // The file is looked at as data, mapped into a scratch process.
  TTargetProcess scratch;
  const uint32_t module = scratch.LoadImage(fileName, file);
  if (module == 0) return String();
  return VersionTextOfResource(ReadResourceBytes(scratch, module, RT_VERSION, kVersionInfoName));
}

AnsiString ReadFileVersionTextA(const String& fileName) {
  return WideToAnsi1252(ReadFileVersionText(fileName));
}
