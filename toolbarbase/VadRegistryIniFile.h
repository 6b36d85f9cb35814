#pragma once
// A layout store in the registry, read and written as an INI file is: the
// key path under the current user stands for the file, each section is a
// sub-key and each key a value of it. Integers are kept as numbers, text as
// text; a value of another kind reads as the default.
#include "platform/classes/IniFiles.h"
#include "platform/win/Registry.h"

namespace vad_toolbar {

class TRegistryIniFile : public TCustomIniFile {
 public:
  // `keyPath` is taken from the current user's root, with or without a leading '\'.
  explicit TRegistryIniFile(const String& keyPath);

  String ReadString(const String& section, const String& ident, const String& theDefault) override;
  void WriteString(const String& section, const String& ident, const String& value) override;
  int32_t ReadInteger(const String& section, const String& ident, int32_t theDefault) override;
  void WriteInteger(const String& section, const String& ident, int32_t value) override;
  void WriteBool(const String& section, const String& ident, bool value) override;
  void ReadSection(const String& section, TStrings& strings) override;
  void ReadSectionValues(const String& section, TStrings& strings) override;
  void ReadSections(TStrings& strings) override;
  void EraseSection(const String& section) override;
  void DeleteKey(const String& section, const String& ident) override;
  void UpdateFile() override {}

 private:
  enum TOpening { opRead, opWrite, opCreate };
  // Opens the section's sub-key (created when asked); false when it is not there.
  bool OpenSection(const String& section, TOpening how);
  String FPath;
  TRegistry FRegistry;
};

}  // namespace vad_toolbar
