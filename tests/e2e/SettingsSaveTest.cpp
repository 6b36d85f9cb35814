// Settings the program could not save on closing: the person is told once, in the program's
// language, which file and why, and the settings saved before stay whole for the next run.
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "ProgramFixture.h"
#include "platform/win/Registry.h"
#include "tests/support/FileSizeLimit.h"

namespace e2e {
namespace {

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct TRefusalCase {
  const char* Lang;
  bool ReadOnly;     // the store made read-only; else the disk fills before the save is whole
  const char* Told;  // %s: the store file
};

const TRefusalCase kRefusals[] = {
    {"en", false,
     "The program's settings cannot be saved: %s\r\nThe file is too large for this disk.\r\n"
     "The settings saved before are left as they were."},
    {"cz", false,
     "Nastavení programu nelze uložit: %s\r\nSoubor je pro tento disk příliš velký.\r\n"
     "Dříve uložené nastavení zůstalo beze změny."},
    {"cz", true,
     "Nastavení programu nelze uložit: %s\r\nDo tohoto umístění nemáte oprávnění zapisovat.\r\n"
     "Dříve uložené nastavení zůstalo beze změny."},
};

using SettingsSave = ProgramTest;

TEST_F(SettingsSave, ClosingWithSettingsThatCannotBeSavedSaysWhyAndKeepsTheOlderOnes) {
  for (const TRefusalCase& refusal : kRefusals) {
    SCOPED_TRACE(std::string(refusal.Lang) + (refusal.ReadOnly ? " read-only" : " full"));
    const fs::path folder = Root / "registry";
    const fs::path store = folder / "registry.ini";
    fs::remove_all(folder);
    SetRegistryFolder(folder.string());
    Start(refusal.Lang);
    const std::string older = Bytes(store);
    Main->cmbDrives->SetItemIndex(1);
    SortColumn = 2;
    {
      std::optional<test_support::TFileSizeLimit> fullDisk;
      if (refusal.ReadOnly) chmod(store.c_str(), 0444);
      else fullDisk.emplace(older.size());
      TCloseAction action = caFree;
      // Closing the main window itself would end the test program.
      EXPECT_NO_THROW(Main->FormClose(Main, action));
    }
    std::string told = refusal.Told;
    told.replace(told.find("%s"), 2, store.string());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes.front(), told);
    EXPECT_EQ(Bytes(store), older);
    chmod(store.c_str(), 0600);
    delete Main;
    Main = nullptr;
    SortColumn = 0;
    SetRegistryFolder(folder.string());
    EXPECT_EQ(RegistryValue(u"Lang"), refusal.Lang);
    EXPECT_EQ(RegistryValue(u"sort"), "<none>");
    Boxes.clear();
  }
}

}  // namespace
}  // namespace e2e
