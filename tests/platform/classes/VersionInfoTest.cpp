/*
 * Reads version information through the Windows version functions: from the running program, from
 * the common controls library and from files that cannot supply it. A read goes in a fixed order:
 * ask for the size, fetch the block into a buffer of that size, then query values by path. Queried
 * pointers lead into the block, so the block has to outlive them. The common controls test changes
 * the shared environment profile and resets it at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/classes/VersionInfo.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"

namespace {

std::vector<uint8_t> OwnVersionBlock() {
  const String program = GetModuleFileName(nullptr);
  // Starts at a nonzero value so that the check for 0 proves the call wrote it.
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSizeW(program, &handle);
  EXPECT_EQ(handle, 0u);
  std::vector<uint8_t> block(size);
  EXPECT_TRUE(size > 0 && GetFileVersionInfoW(program, handle, size, block.data()));
  return block;
}

String StringValue(const std::vector<uint8_t>& block, const String& path) {
  const void* value = nullptr;
  UINT length = 0;
  // A missing value and an empty one both give the marker; the length test also keeps back() off
  // an empty string.
  if (!VerQueryValueW(block.data(), path, &value, &length) || length == 0) return u"<none>";
  String text(length, u'\0');
  std::memcpy(text.data(), value, length * sizeof(char16_t));
  EXPECT_EQ(text.back(), u'\0') << "the length counts the terminator";
  text.pop_back();
  return text;
}

TEST(VersionInfo, TheProgramReadsItsOwnCompiledInVersion) {
  const std::vector<uint8_t> block = OwnVersionBlock();
  const void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, kFixedFileInfoSignature);
  // Each DWORD packs two 16-bit parts: 1 and 6 here, 0 and 17 in the next, together 1.6.0.17.
  EXPECT_EQ(fixed.dwFileVersionMS, (1u << 16) | 6u);
  EXPECT_EQ(fixed.dwFileVersionLS, 17u);
  EXPECT_EQ(fixed.dwProductVersionMS, (1u << 16) | 6u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);

  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  uint32_t translation;
  std::memcpy(&translation, value, sizeof translation);
  // The language 0x0409 sits in the low word and the code page 0x04B0 in the high word, while the
  // string table key below writes the language first: 040904B0.
  EXPECT_EQ(translation, 0x04B00409u) << "US English, Unicode";

  EXPECT_EQ(StringValue(block, u"\\StringFileInfo\\040904B0\\ProductName"), u"Zkušební výrobek");
  EXPECT_EQ(StringValue(block, u"\\stringfileinfo\\040904b0\\fileversion"), u"1.6.0.17") << "keys ignore case";
  EXPECT_EQ(StringValue(block, u"\\StringFileInfo\\040904B0\\CompanyName"), u"<none>");
  EXPECT_EQ(StringValue(block, u"\\StringFileInfo\\04050000\\ProductName"), u"<none>");
}

TEST(VersionInfo, TheBuiltInCommonControlsAnswerTheEnvironmentsVersion) {
  EnvironmentProfile profile = Environment();
  profile.CommonControlsMajor = 5;
  profile.CommonControlsMinor = 82;
  SetEnvironment(profile);
  DWORD handle = 0;
  std::vector<uint8_t> block(GetFileVersionInfoSizeW(u"COMCTL32.DLL", &handle));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(u"comctl32.dll", handle, DWORD(block.size()), block.data()));
  const void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  // Version 5.82 from the profile, packed as major and minor.
  EXPECT_EQ(fixed.dwFileVersionMS, (5u << 16) | 82u);

  // Listed in capitals and asked for in small letters, the library must still count as absent.
  profile.AbsentLibraries.insert(u"COMCTL32.DLL");
  SetEnvironment(profile);
  // Cleared first so that the code checked below must come from this call.
  SetLastError(0);
  EXPECT_EQ(GetFileVersionInfoSizeW(u"comctl32.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  ResetEnvironment();
}

TEST(VersionInfo, OtherFilesAndShortBuffersAreRefusedWithTheirCodes) {
  struct Case {
    const char16_t* file;
    DWORD error;
  } cases[] = {{u"/nonexistent/kes-version", ERROR_FILE_NOT_FOUND}, {u"/", ERROR_RESOURCE_TYPE_NOT_FOUND}};
  for (const Case& c : cases) {
    SetLastError(0);
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeW(c.file, &handle), 0u);
    EXPECT_EQ(GetLastError(), c.error) << String(c.file).size();
  }
  const String program = GetModuleFileName(nullptr);
  // 16 bytes cannot hold even the fixed version structure, so the fetch must fail with a code
  // instead of writing past the buffer.
  std::vector<uint8_t> tooShort(16);
  SetLastError(0);
  EXPECT_FALSE(GetFileVersionInfoW(program, 0, DWORD(tooShort.size()), tooShort.data()));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
}

}  // namespace
