// Build step: puts a window's translation table into its text form as the
// "TranslationData" byte block that the translation component reads.
//
//   kes_lxform TEMPLATE OUTPUT
//
// A template line "TranslationData = <FILE>" is replaced by the bytes made from
// FILE (beside the template): UTF-8 lines where "[stCaptions]" and the like open
// a kind, "#" starts a comment, and every other line is an entry whose fields
// (the path, then one value per language) are separated by tabs. The bytes are
// UTF-16LE: each kind's header with "_Unicode", then its entries, each field
// closed by the delimiter U+0001, lines ended by CR LF.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    i += extra + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string TrimLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

std::string EntryOf(const std::string& line) {
  std::string entry;
  for (char c : line) entry += c == '\t' ? '\x01' : c;
  return entry + '\x01';
}

bool TableText(const std::filesystem::path& table, std::u16string& text) {
  std::ifstream in(table);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    line = TrimLineEnd(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') line = line.substr(1, line.size() - 2) + "_Unicode";
    else line = EntryOf(line);
    text += Utf8ToUtf16(line) + u"\r\n";
  }
  return true;
}

std::string HexBlock(const std::u16string& text, const std::string& indent) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string block = "{";
  size_t column = 0;
  for (char16_t unit : text) {
    for (unsigned byte : {unsigned(unit & 0xFF), unsigned(unit >> 8)}) {
      if (column++ % 32 == 0) block += "\n" + indent + "  ";
      block += kDigits[byte >> 4];
      block += kDigits[byte & 15];
    }
  }
  return block + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kes_lxform TEMPLATE OUTPUT\n";
    return 2;
  }
  const std::filesystem::path templatePath = argv[1];
  std::ifstream in(templatePath);
  if (!in) {
    std::cerr << "kes_lxform: cannot read " << templatePath << "\n";
    return 1;
  }
  std::ostringstream out;
  const std::string marker = "TranslationData = <";
  for (std::string line; std::getline(in, line);) {
    line = TrimLineEnd(line);
    const size_t at = line.find(marker);
    if (at == std::string::npos) {
      out << line << "\n";
      continue;
    }
    const size_t close = line.find('>', at);
    const std::filesystem::path table =
        templatePath.parent_path() / line.substr(at + marker.size(), close - at - marker.size());
    std::u16string text;
    if (!TableText(table, text)) {
      std::cerr << "kes_lxform: cannot read " << table << "\n";
      return 1;
    }
    out << line.substr(0, at) << "TranslationData = " << HexBlock(text, line.substr(0, at)) << "\n";
  }
  std::ofstream(argv[2], std::ios::binary) << out.str();
  return 0;
}
