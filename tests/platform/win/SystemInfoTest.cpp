// The kernel's version report and locale information by name.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Unicode.h"
#include "platform/win/SystemInfo.h"

namespace {

// The version is read from a profile shared by the whole process, so the test works on a copy,
// changes three fields and installs it. The EXPECT checks carry on after a mismatch, so the reset
// at the end is still reached.
TEST(SystemInfo, RtlGetVersionReportsTheProfilesVersion) {
  EnvironmentProfile profile = Environment();
  profile.MajorVersion = 6;
  profile.MinorVersion = 3;
  profile.BuildNumber = 9600;
  SetEnvironment(profile);
  OSVERSIONINFOEX info;
  EXPECT_EQ(RtlGetVersion(&info), STATUS_SUCCESS);
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 3u);
  EXPECT_EQ(info.dwBuildNumber, 9600u);
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_NE(RtlGetVersion(nullptr), STATUS_SUCCESS);
  ResetEnvironment();
}

TEST(SystemInfo, LocaleInformationByName) {
  struct TCase {
    const char16_t* locale;
    UINT type;
    std::string value;
  };
  const TCase cases[] = {
      {u"cs-CZ", LOCALE_SNAME, "cs-CZ"},
      {u"cs-CZ", LOCALE_SISO639LANGNAME, "cs"},
      {u"cs-CZ", LOCALE_SISO3166CTRYNAME, "CZ"},
      {u"cs-CZ", LOCALE_SENGLISHLANGUAGENAME, "Czech"},
      {u"cs-CZ", LOCALE_SNATIVELANGUAGENAME, "čeština"},
      {u"cs-CZ", LOCALE_SDECIMAL, ","},
      {u"en-US", LOCALE_SDECIMAL, "."},
      {u"en-US", LOCALE_SENGLISHCOUNTRYNAME, "United States"},
  };
  for (const TCase& c : cases) {
    char16_t buffer[64];
    // The buffer of 64 units has room for the longest value in the table with its null.
    const int written = GetLocaleInfoEx(c.locale, c.type, buffer, 64);
    EXPECT_EQ(StringToUtf8(String(buffer)), c.value) << c.type;
    // The count includes the closing null: "cs-CZ" gives 6.
    EXPECT_EQ(written, static_cast<int>(String(buffer).size()) + 1);
    // A null buffer of size 0 asks for the needed size, which must equal what was written.
    EXPECT_EQ(GetLocaleInfoEx(c.locale, c.type, nullptr, 0), written);
  }
  // Two units hold one character and a null, while "cs-CZ" needs six. The two calls after it fail
  // on the type and the locale instead, and each has its own error code.
  char16_t small[2];
  EXPECT_EQ(GetLocaleInfoEx(u"cs-CZ", LOCALE_SNAME, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoEx(u"cs-CZ", 0x7FFF, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(GetLocaleInfoEx(u"xx-invalid", LOCALE_SNAME, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EnvironmentProfile profile = Environment();
  // The same size query answered 6 in the loop above; with the function absent from the profile it
  // gives 0.
  profile.HasGetLocaleInfoEx = false;
  SetEnvironment(profile);
  EXPECT_EQ(GetLocaleInfoEx(u"cs-CZ", LOCALE_SNAME, nullptr, 0), 0);
  ResetEnvironment();
}

}  // namespace
