/*
 * Checks that Abort and RaiseLastOSError throw exceptions with the expected text, where the
 * system's own wording for the error follows the line with its code.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/rtl/SysUtils.h"

namespace {

TEST(SysUtils, AbortAndSystemErrorsCarryTheLibraryTexts) {
  try {
    Abort();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), u"Operation aborted");
  }
  try {
    RaiseLastOSError(ENOENT);
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, ENOENT);
    EXPECT_EQ(e.Message(), u"System Error.  Code: 2.\n" + SysErrorMessage(ENOENT));
    EXPECT_STREQ(e.what(), "System Error.  Code: 2.\nNo such file or directory");
  }
}

}  // namespace
