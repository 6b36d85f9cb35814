// A source the engine cannot take is named in the error box, in the program's language.
#include <chrono>

#include "JobFixture.h"
#include "platform/vcl/controls/SyntheticInput.h"

namespace e2e {
namespace source_error_box {
namespace {

using SourceErrorBox = JobTest;

struct TLanguageCase {
  const char* Lang;
  const char* Words;  // the box's text before the file's path
};

const TLanguageCase kLanguages[] = {
    {"en", "Invalid source path, file not added.\r\nThe file or folder: "},
    {"cz", "Neplatná cesta zdroje, soubor nebyl přidán.\r\nSoubor nebo složka: "},
};

// A file removed after it was added stops the burn before it starts: in a project of many
// files the person must be told which one.
TEST_F(SourceErrorBox, AFileRemovedAfterAddingIsNamedWhenTheBurnStarts) {
  for (const TLanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.Lang);
    WriteSource("project/kept.txt", "kept\n");
    const fs::path gone = WriteSource("project/gone.txt", "gone\n");
    WriteRegistryString(u"path", U16(Root / "src"));
    StartShown(language.Lang);
    Choose(u"lbtnData", u"VadMetroTile1", 1);
    ASSERT_NO_FATAL_FAILURE(OpenJobFromTree({"project"}));
    fs::remove(gone);
    const size_t boxesBefore = Boxes.size();
    InputClick(*Job()->btnBurn, TPoint(20, 20));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Boxes.size() == boxesBefore && std::chrono::steady_clock::now() < deadline) PumpTimers();
    ASSERT_GT(Boxes.size(), boxesBefore);
    EXPECT_EQ(Boxes.back(), language.Words + gone.string());
    EXPECT_FALSE(Main->Burning());
    CloseJobWindow();
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace source_error_box
}  // namespace e2e
