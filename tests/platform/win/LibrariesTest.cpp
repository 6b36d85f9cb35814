/*
 * Checks how modules are found, counted and refused: by bare name in the program folder, by path,
 * through the profile's list of absent libraries, and among modules registered by the program
 * itself. Loaded modules are shared by the whole process, so the tests that load KesTestModule.dll
 * free each reference they take.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/rtl/Unicode.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"

namespace {

TEST(Libraries, BareNameIsFoundInTheProgramFolderIgnoringCase) {
  HMODULE module = LoadLibrary(u"kestestmodule.DLL");
  ASSERT_NE(module, nullptr);
  // The same handle comes back but counts as a second reference, so two FreeLibrary calls are
  // needed before the module is gone.
  EXPECT_EQ(LoadLibrary(u"KesTestModule.dll"), module);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "KesTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  String path = GetModuleFileName(module);
  // The 18 characters are the slash, 13 for the name and 4 for the extension. The file's own
  // spelling is returned, not the one asked for.
  EXPECT_EQ(path.substr(path.size() - 18), u"/KesTestModule.dll");
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandle(u"KesTestModule.dll"), module);  // one reference left
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandle(u"KesTestModule.dll"), nullptr);
}

TEST(Libraries, FailuresSayWhy) {
  char pattern[] = "/tmp/kes-notalib-XXXXXX";
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "text", 4), 4);
  close(fd);
  struct Case {
    String name;
    DWORD error;
  };
  for (const Case& c :
       {Case{u"NoSuchLibrary.dll", ERROR_MOD_NOT_FOUND}, Case{u"/tmp/no/such/Library.dll", ERROR_MOD_NOT_FOUND},
        Case{Utf8ToString(pattern), ERROR_BAD_FORMAT}, Case{u"UxTheme.dll", ERROR_MOD_NOT_FOUND},
        Case{u"C:\\Windows\\System32\\dwmapi.dll", ERROR_MOD_NOT_FOUND}}) {
    // Cleared so that an error left by the case before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.name.size();
  }
  unlink(pattern);
}

TEST(Libraries, AbsentLibrariesComeFromTheProfile) {
  // Starts from the current profile so that the libraries already listed as absent stay so.
  EnvironmentProfile profile = Environment();
  profile.AbsentLibraries.insert(u"KesTestModule.dll");
  SetEnvironment(profile);
  EXPECT_EQ(LoadLibrary(u"KesTestModule.dll"), nullptr);
  ResetEnvironment();
  HMODULE module = LoadLibrary(u"KesTestModule.dll");
  EXPECT_NE(module, nullptr);
  FreeLibrary(module);
}

int BuiltinExport() { return 5; }

TEST(Libraries, BuiltinModulesAnswerByName) {
  RegisterBuiltinModule(u"Builtin-Test.dll", {{"Export", reinterpret_cast<FARPROC>(BuiltinExport)}});
  // Registering is enough for the module to be found, with no LoadLibrary before it.
  HMODULE module = GetModuleHandle(u"BUILTIN-TEST.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadLibrary(u"builtin-test.dll"), module);
  EXPECT_EQ(reinterpret_cast<int (*)()>(GetProcAddress(module, "Export"))(), 5);
  EXPECT_EQ(GetProcAddress(module, "Other"), nullptr);
}

}  // namespace
