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
  // KeyPath is taken from the current user's root, with or without a leading '\'.
  explicit TRegistryIniFile(const String& KeyPath);

  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  int32_t ReadInteger(const String& Section, const String& Ident, int32_t Default) override;
  void WriteInteger(const String& Section, const String& Ident, int32_t Value) override;
  void WriteBool(const String& Section, const String& Ident, bool Value) override;
  void ReadSection(const String& Section, TStrings& Strings) override;
  void ReadSectionValues(const String& Section, TStrings& Strings) override;
  void ReadSections(TStrings& Strings) override;
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override {}

 private:
  enum TOpening { opRead, opWrite, opCreate };
  // Opens the section's sub-key (created when asked); false when it is not there.
  bool OpenSection(const String& Section, TOpening How);
  String FPath;
  TRegistry FRegistry;
};

}  // namespace vad_toolbar
