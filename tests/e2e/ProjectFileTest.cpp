// The project file: the tree written as sorted lines, read back in any order, sources that
// are gone counted, damaged lines skipped, and names outside the ANSI code page kept.
#include <fstream>
#include <sstream>

#include "JobFixture.h"
#include "ProgramFixture.h"
#include "app/ProjectFile.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/dialogs/FileDialogs.h"

namespace e2e {
namespace {

class ProjectFile : public ProgramTest {
 protected:
  void AddFile(const fs::path& source, const String& discFolder, const String& name) {
    ASSERT_TRUE(Main->Burner->AddFile(U16(source), discFolder, name, false, spDontSavePath))
        << Main->Burner->LastError();
  }
  void MakeDir(const String& name, const String& parent) {
    ASSERT_TRUE(Main->Burner->CreateDir(name, parent)) << Main->Burner->LastError();
  }
  std::string Bytes(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void WriteFile(const fs::path& file, const std::string& bytes) const {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // The name on the disc and the source of each entry of the root, as the engine holds them.
  std::vector<String> RootNamesAndSources() {
    std::vector<String> entries;
    Main->Burner->LoadDirectory(u"\\");
    for (int32_t i = 1; i <= Main->Burner->DirectoryCount(); ++i) {
      const TFileEntry entry = Main->Burner->GetDirectoryContents(i);
      entries.push_back(entry.FileName + u" <- " + entry.FileOrigin);
    }
    return entries;
  }
  // Every folder and file of the tree as disc paths, depth first.
  std::vector<std::string> Tree(const String& folder = u"\\") {
    std::vector<std::string> paths;
    Main->Burner->LoadDirectory(folder);
    std::vector<TFileEntry> entries;
    for (int32_t i = 1; i <= Main->Burner->DirectoryCount(); ++i)
      entries.push_back(Main->Burner->GetDirectoryContents(i));
    for (const TFileEntry& entry : entries) {
      paths.push_back(Utf8(folder + entry.FileName));
      if (entry.Attrib.Contains(ftDirectory))
        for (const std::string& inner : Tree(folder + entry.FileName + u"\\")) paths.push_back(inner);
    }
    return paths;
  }
};

// The list box sorts as the user's locale does, so "\\" comes before "|".
TEST_F(ProjectFile, TheExampleIsSavedAsSortedLinesWithCrLf) {
  StartDataDisc();
  const fs::path readme = WriteSource("readme.txt"), a = WriteSource("docs/a.txt");
  AddFile(readme, u"\\", u"readme.txt");
  MakeDir(u"docs", u"\\");
  MakeDir(u"img", u"\\docs");
  AddFile(a, u"\\docs", u"a.txt");
  const fs::path saved = Root / "example.kpj";
  Main->UlozProjekt(U16(saved));
  EXPECT_EQ(Bytes(saved),
            "\xEF\xBB\xBF"
            "DIR|docs\\img|\r\nDIR|docs|\r\nFILE|\\|readme.txt|" +
                readme.string() + "|\r\nFILE|\\docs|a.txt|" + a.string() + "|\r\n");
  EXPECT_TRUE(Boxes.empty());

  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  Main->OtevriProjekt(U16(saved));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"\\docs", "\\docs\\img", "\\docs\\a.txt", "\\readme.txt"}));
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(ProjectFile, LinesAreReadInSortedOrderAndOtherKindsIgnored) {
  StartDataDisc();
  const fs::path a = WriteSource("a.txt");
  const fs::path file = Root / "any-order.kpj";
  WriteFile(file, "FILE|\\x\\y|a.txt|" + a.string() + "|\r\ndir|ignored|\r\nDIR|x\\y|\r\nDISC|z|\r\n");
  Main->OtevriProjekt(U16(file));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"\\x", "\\x\\y", "\\x\\y\\a.txt"}));
  EXPECT_EQ(Utf8(CurrentDiscDir), "\\");
  EXPECT_TRUE(Boxes.empty());
}

// A project another program wrote, its last line whole but with no line break after it: every
// line is read and nothing is told as cut.
TEST_F(ProjectFile, AWholeLastLineWithoutALineBreakIsReadAndNotToldAsCut) {
  StartDataDisc();
  const fs::path a = WriteSource("a.txt");
  const fs::path b = WriteSource("b.txt");
  const fs::path file = Root / "no-last-break.kpj";
  WriteFile(file, "FILE|\\|a.txt|" + a.string() + "|\r\nFILE|\\|b.txt|" + b.string() + "|");
  Main->OtevriProjekt(U16(file));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"\\a.txt", "\\b.txt"}));
  EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(ProjectFile, MissingSourcesAreAddedCountedAndReportedOnce) {
  StartDataDisc();
  const fs::path file = Root / "missing.kpj";
  WriteFile(file,
            "FILE|\\|1.txt|/nowhere/1.txt|\r\nFILE|\\|2.txt|/nowhere/2.txt|\r\nFILE|\\|3.txt|/nowhere/3.txt|\r\n");
  Main->OtevriProjekt(U16(file));
  EXPECT_EQ(MissingSourceCount, 3);
  EXPECT_EQ(Boxes,
            (std::vector<std::string>{
                "On project not found 3 files from original path, please check project or create project again."}));
}

TEST_F(ProjectFile, IncompleteLinesAreSkippedAndCounted) {
  StartDataDisc();
  const fs::path a = WriteSource("a.txt");
  const fs::path file = Root / "short.kpj";
  WriteFile(file, "DIR|\r\nFILE|\\|a.txt|\r\nFILE|\\\r\nFILE|\\|a.txt|" + a.string() + "|\r\n");
  Main->OtevriProjekt(U16(file));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"\\a.txt"}));
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Incomplete lines of the project file were skipped: 3"}));
}

TEST_F(ProjectFile, ACzechNameSurvivesSavingAndLoading) {
  StartDataDisc("cz");
  const fs::path source = WriteSource("žluťoučký kůň.txt");
  AddFile(source, u"\\", u"žluťoučký kůň.txt");
  const fs::path saved = Root / "czech.kpj";
  Main->UlozProjekt(U16(saved));
  Main->FrameMainMenu1mnuClearProjectClick(nullptr);
  Main->OtevriProjekt(U16(saved));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"\\žluťoučký kůň.txt"}));
  EXPECT_EQ(MissingSourceCount, 0);
  EXPECT_TRUE(Boxes.empty());
}

// Files a person adds from the program's own file list, their names as the file system holds
// them (bytes other programs wrote in another code page too): saved and opened again, every
// file is found where it was.
TEST_F(ProjectFile, OddNamesOfSourcesAreFoundAgainAfterSavingAndLoading) {
  const struct {
    const char* What;
    std::string Name;
  } cases[] = {{"a byte outside UTF-8", "caf\xE9 menu.txt"},
               {"a character outside the basic plane", "\xF0\x9F\x93\x80 disk.txt"},
               {"the replacement character itself", "\xEF\xBF\xBD.txt"},
               {"spaces around", " spaced .txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    StartDataDisc();
    const fs::path source = WriteSource("odd/" + c.Name);
    ASSERT_TRUE(Main->Burner->AddFile(FileNameToString(source.string()), u"\\", FileNameToString(c.Name), false,
                                      spDontSavePath))
        << Main->Burner->LastError();
    const std::vector<String> added = RootNamesAndSources();
    const fs::path saved = Root / "odd.kpj";
    Main->UlozProjekt(FileNameToString(saved.string()));
    Main->FrameMainMenu1mnuClearProjectClick(nullptr);
    Main->OtevriProjekt(FileNameToString(saved.string()));
    EXPECT_EQ(RootNamesAndSources(), added);
    EXPECT_EQ(MissingSourceCount, 0);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    TearDown();
    SetUp();
    Boxes.clear();
  }
}

TEST_F(ProjectFile, AnEmptyTreeWritesAnEmptyFileThatChangesNothing) {
  StartDataDisc();
  const fs::path saved = Root / "empty.kpj";
  Main->UlozProjekt(U16(saved));
  EXPECT_EQ(Bytes(saved), "");
  Main->OtevriProjekt(U16(saved));
  EXPECT_TRUE(Tree().empty());
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(ProjectFile, ANameALineCannotCarryStopsTheSave) {
  StartDataDisc();
  const fs::path source = WriteSource("plain.txt");
  AddFile(source, u"\\", u"a|b.txt");
  const fs::path saved = Root / "bar.kpj";
  WriteFile(saved, "kept");
  Main->UlozProjekt(U16(saved));
  EXPECT_EQ(Bytes(saved), "kept");
  EXPECT_EQ(Boxes,
            (std::vector<std::string>{"The project was not saved: a name contains \"|\" or a line break: a|b.txt"}));
}

// A project file typed into Open that does not exist is named in the program's language, in a
// box captioned with the program's name, and the tree stays as it was.
TEST_F(JobTest, AProjectThatDoesNotExistIsNamedInTheProgramsLanguage) {
  const struct {
    const char* Lang;
    const char* Text;
  } cases[] = {{"en", "The project file cannot be opened: %s\r\nThe file does not exist."},
               {"cz", "Soubor projektu nelze otevřít: %s\r\nSoubor neexistuje."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lang);
    const fs::path source = WriteSource("kept.txt");
    StartShown(c.Lang);
    Choose(u"lbtnData", u"VadMetroTile1");
    AddToTree(source);
    const fs::path missing = Root / "nowhere" / "projekt.kpj";
    AnswerFileDialog(*Main->OpenDialog, missing.string());
    InputClick(*Main->btnOpen, TPoint(20, 20));
    Pump();
    std::string expected = c.Text;
    expected.replace(expected.find("%s"), 2, missing.string());
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back(), expected);
    EXPECT_EQ(BoxCaptions.back(), "Tresilo Kestrune");
    EXPECT_EQ(Captions(), std::vector<std::string>{"kept.txt"});
    TearDown();
    SetUp();
  }
}

TEST(ProjectLines, FieldsEndAtEachBarAndShortLinesAreTold) {
  struct Case {
    const char16_t* Line;
    TProjectLineKind Kind;
  } cases[] = {{u"DIR|docs|", plkDir},
               {u"DIR|", plkShort},
               {u"FILE|\\|a|/s/a|", plkFile},
               {u"FILE|\\|a|/s/a", plkFile},
               {u"FILE|\\|a|", plkShort},
               {u"dir|x|", plkOther},
               {u"", plkOther},
               {u"DIR|a|extra|", plkDir}};
  for (const Case& c : cases) EXPECT_EQ(ParseProjectLine(c.Line).Kind, c.Kind) << Utf8(c.Line);
  const TProjectLine file = ParseProjectLine(u"FILE|\\docs|a.txt|/src/a.txt|");
  EXPECT_EQ(Utf8(file.Path + u"," + file.Name + u"," + file.SourcePath), "\\docs,a.txt,/src/a.txt");
}

TEST(ProjectLines, TheMarkSelectsTheEncoding) {
  const std::vector<String> expected{u"DIR|ž|", u"FILE|\\|a|b|"};
  EXPECT_EQ(DecodeProjectText(EncodeProjectText(expected)), expected);
  EXPECT_EQ(DecodeProjectText(std::string("\xFF\xFE"
                                          "D\0I\0R\0|\0~\0|\0",
                                          14)),
            (std::vector<String>{u"DIR|~|"}));
  EXPECT_EQ(DecodeProjectText("DIR|x|\nDIR|y|\r\n"), (std::vector<String>{u"DIR|x|", u"DIR|y|"}));
}

// Another program's project in UTF-16, cut by a copy or a disk that filled: two bytes make each
// character, so a file of an odd count of bytes ends within one and is cut wherever that falls.
TEST(ProjectLines, AUtf16ProjectCutWithinACharacterIsToldAsCut) {
  const auto utf16 = [](const std::string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  const std::string lines = "DIR|a|\r\nFILE|\\|n|/s/n|\r\n";
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string whole = utf16(lines, bigEndian);
    EXPECT_FALSE(ProjectTextIsCut(whole));
    const struct {
      const char* What;
      size_t Size;
    } cuts[] = {{"one byte into the second line", utf16("DIR|a|\r\n", bigEndian).size() + 1},
                {"one byte before the end", whole.size() - 1}};
    for (const auto& cut : cuts) EXPECT_TRUE(ProjectTextIsCut(whole.substr(0, cut.Size))) << cut.What;
  }
}

// A UTF-16 project cut within the line break after its last record: the record is whole, every
// field ended, and is read as the line before a cut between the break's two characters is.
TEST(ProjectLines, AUtf16ProjectCutWithinItsLastLineBreakKeepsTheRecordBeforeIt) {
  const auto utf16 = [](const std::string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  const std::vector<String> records{u"DIR|a|", u"FILE|\\|n|/s/n|"};
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string whole = utf16("DIR|a|\r\nFILE|\\|n|/s/n|\r\n", bigEndian);
    const struct {
      const char* What;
      size_t Cut;  // bytes taken off the end
    } cuts[] = {{"one byte into the line feed", 1}, {"between the two characters", 2}, {"one byte into the return", 3}};
    for (const auto& cut : cuts) {
      SCOPED_TRACE(cut.What);
      const std::string bytes = whole.substr(0, whole.size() - cut.Cut);
      EXPECT_EQ(WholeProjectLines(bytes), records);
    }
  }
}

}  // namespace
}  // namespace e2e
