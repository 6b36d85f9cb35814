// The program started on a damaged settings store: the store is kept aside, the main window
// opens with the default settings, and what the program stores goes to a fresh store.
#include <fstream>

#include "ProgramFixture.h"
#include "platform/win/Registry.h"

namespace e2e {
namespace {

using DamagedSettings = ProgramTest;

TEST_F(DamagedSettings, EachDamagedLineIsKeptAsideAndTheMainWindowOpens) {
  for (const char* line :
       {"\"\\xzz\"=sz:\"a\"", "\"a\"=dword:99999999999999999999999", "\"a\"=hex(99999999999999999999):00"}) {
    SCOPED_TRACE(line);
    const fs::path folder = Root / "registry";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "registry.ini") << "; Tresilo registry store 1\n[Software\\Tresilo\\Kestrune]\n"
                                           << "\"Lang\"=sz:\"cz\"\n"
                                           << line << "\n; end\n";
    SetRegistryFolder(folder.string());
    Start("");
    Main->Show();
    Pump();
    EXPECT_TRUE(Main->Showing());
    EXPECT_EQ(Utf8(Main->btnFile->Caption()), "File") << "the default language, not the damaged store's";
    EXPECT_EQ(RegistryValue(u"Lang"), "en");
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      aside += entry.path().filename().string().rfind("registry.ini.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
    delete Main;
    Main = nullptr;
  }
}

}  // namespace
}  // namespace e2e
