/*
 * Turns a list of names and values into one binary version block, written low byte first. The tree
 * is built from the inside out: each node is a finished byte string before its parent is made,
 * because the parent's length field covers its children. BuildVersionBlock places the fixed
 * numbers in the root's value, then the string table, then the translation. Padding is counted
 * from a node's own start, which stays right in the whole block because nodes are placed at
 * multiples of four.
 */
#include "platform/classes/VersionBlock.h"

#include <cstdint>
#include <stdexcept>

#include "platform/rtl/Unicode.h"

namespace {

constexpr uint16_t kLanguage = 0x0409, kCodePage = 0x04B0;

void PutWord(std::string& out, uint16_t word) {
  out += char(word & 0xFF);
  out += char(word >> 8);
}

void PutDword(std::string& out, uint32_t dword) {
  PutWord(out, uint16_t(dword & 0xFFFF));
  PutWord(out, uint16_t(dword >> 16));
}

void PutText(std::string& out, const std::string& utf8) {
  for (char16_t c : Utf8ToString(utf8)) PutWord(out, c);
  PutWord(out, 0);
}

void Align4(std::string& out) {
  while (out.size() % 4) out += '\0';
}

// A node: header, key, value and children, each start on a 4-byte boundary.
std::string Node(const std::string& key, const std::string& value, uint16_t valueUnits, bool text,
                 const std::string& children) {
  // Six zero bytes hold the header's place; it can be filled in only once the total size is known.
  std::string node(6, '\0');
  PutText(node, key);
  Align4(node);
  node += value;
  // Padding goes in only before children, so a leaf's length ends with its value; Append pads
  // between siblings.
  if (!children.empty()) {
    Align4(node);
    node += children;
  }
  // The length field has 16 bits; a longer node would be recorded with a wrong length.
  if (node.size() > 0xFFFF) throw std::invalid_argument("version information too long");
  node[0] = char(node.size() & 0xFF);
  node[1] = char(node.size() >> 8);
  // The unit depends on the node: characters for text, bytes for binary.
  node[2] = char(valueUnits & 0xFF);
  node[3] = char(valueUnits >> 8);
  node[4] = char(text ? 1 : 0);
  return node;
}

void Append(std::string& list, const std::string& node) {
  Align4(list);
  list += node;
}

// "1.6.0.17" as its most and least significant double words.
std::pair<uint32_t, uint32_t> ParseVersion(const std::string& text) {
  uint32_t parts[4] = {0, 0, 0, 0};
  size_t index = 0, at = 0;
  while (at < text.size()) {
    size_t end = text.find('.', at);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(at, end - at);
    // The length and digit tests come first, so that std::stoul sees one to five digits and can
    // neither overflow nor fail.
    if (index == 4 || part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(part) > 0xFFFF)
      throw std::invalid_argument("invalid version \"" + text + "\"");
    parts[index++] = uint32_t(std::stoul(part));
    at = end + 1;
  }
  return {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
}

std::string FixedPart(const std::vector<std::pair<std::string, std::string>>& values) {
  // Names are matched with their case; a repeated name takes its last value, an absent one stays
  // 0.
  std::pair<uint32_t, uint32_t> file{0, 0}, product{0, 0};
  for (const auto& [name, value] : values) {
    if (name == "FileVersion") file = ParseVersion(value);
    if (name == "ProductVersion") product = ParseVersion(value);
  }
  std::string fixed;
  // Thirteen double words make 52 bytes, the value size BuildVersionBlock states for the root.
  for (uint32_t dword : {0xFEEF04BDu, 0x00010000u, file.first, file.second, product.first, product.second, 0x3Fu, 0u,
                         0x00040004u /* NT, 32-bit Windows */, 1u /* application */, 0u, 0u, 0u})
    PutDword(fixed, dword);
  return fixed;
}

std::string StringTable(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string strings;
  for (const auto& [name, value] : values) {
    std::string text;
    PutText(text, value);
    // The count includes the terminator: "1.0" is stored as 4 characters.
    Append(strings, Node(name, text, uint16_t(text.size() / 2), true, {}));
  }
  return Node("StringFileInfo", {}, 0, true, Node("040904B0", {}, 0, true, strings));
}

std::string Translation() {
  std::string pair;
  PutWord(pair, kLanguage);
  PutWord(pair, kCodePage);
  return Node("VarFileInfo", {}, 0, true, Node("Translation", pair, 4, false, {}));
}

}  // namespace

std::string BuildVersionBlock(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string children = StringTable(values);
  Append(children, Translation());
  return Node("VS_VERSION_INFO", FixedPart(values), 52, false, children);
}
