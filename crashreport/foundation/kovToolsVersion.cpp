// The version text of a PE file: its fixed file version, or else the
// "FileVersion" string of its first translation.
#include <cstring>
#include <fstream>
#include <iterator>

#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "platform/classes/VersionInfo.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr uint16_t kVersionInfoName = 1;

String FixedVersion(const void* block) {
  const void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block, u"\\", &value, &length) || length < 16) return String();
  uint32_t fixed[4];
  std::memcpy(fixed, value, sizeof fixed);
  const uint32_t ms = fixed[2], ls = fixed[3];
  if (fixed[0] != kFixedFileInfoSignature || (ms == 0 && ls == 0)) return String();
  return FmtDecCardW(ms >> 16) + u"." + FmtDecCardW(ms & 0xFFFF) + u"." + FmtDecCardW(ls >> 16) + u"." +
         FmtDecCardW(ls & 0xFFFF);
}

// The "FileVersion" string of the first translation.
String StringFileVersion(const void* block) {
  const void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block, u"\\VarFileInfo\\Translation", &value, &length) || length < 4) return String();
  uint32_t pair;
  std::memcpy(&pair, value, sizeof pair);
  const String table = FmtHexCardW((pair & 0xFFFF) << 16 | pair >> 16, 8, u'0').substr(1);
  if (!VerQueryValueW(block, u"\\StringFileInfo\\" + table + u"\\FileVersion", &value, &length)) return String();
  String text(length, u'\0');
  std::memcpy(text.data(), value, length * sizeof(char16_t));
  return BlanksTrimmedW(text.substr(0, text.find(u'\0')));
}

}  // namespace

String VersionTextOfResource(const AnsiString& resource) {
  // The block is read within the length its root declares, which must lie within the data.
  uint16_t declared = 0;
  if (resource.size() >= 6) std::memcpy(&declared, resource.data(), sizeof declared);
  if (declared < 6 || declared > resource.size()) return String();
  const String fixed = FixedVersion(resource.data());
  return fixed.empty() ? StringFileVersion(resource.data()) : fixed;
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

AnsiString ReadFileVersionTextA(const String& fileName) { return WideToAnsi1252(ReadFileVersionText(fileName)); }
