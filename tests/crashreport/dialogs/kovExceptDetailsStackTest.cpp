#include "crashreport/dialogs/kovExceptDetailsStack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "crashreport/core/kovLiveSymbols.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/core/kovReportSections.h"
#include "crashreport/core/kovExceptCore.h"
#include "tests/crashreport/dialogs/DetailsTestText.h"

namespace {

// Address, relative address, module, unit, absolute and relative line, function.
const std::vector<String> kFullStack = {
    u"00401234 +01c project1.exe Unit1.pas  12 +3 TForm1.Button1Click",
    u"00405678 +000 project1.exe Unit1.pas 120 +0 TForm1.FormCreate",
    u"7c812afb +052 kernel32.dll                  RaiseException",
};

struct FieldCase {
  const char* what;
  std::vector<String> lines;
  std::array<int32_t, 6> fields;  // module, rel. address, unit, line, rel. line, function
};

TEST(ExceptDetailsStackTest, AnalyzeStackPieceRecognisesTheFields) {
  const FieldCase cases[] = {
      {"every field", kFullStack, {2, 1, 3, 4, 5, 6}},
      {"line numbers without relative lines",
       {u"00401234 project1.exe Unit1.pas  12 TForm1.Button1Click",
        u"00405678 project1.exe Unit1.pas 120 TForm1.FormCreate"},
       {1, -1, 2, 3, -1, 4}},
      {"no lines: unit and function by their names",
       {u"00401234 project1.exe Unit1 TForm1.Button1Click", u"00405678 project1.exe Unit1 TForm1.FormCreate",
        u"00405999 project1.exe Unit2 Unit2.Initialize"},
       {1, -1, 2, -1, -1, 3}},
      {"no lines, no unit: a single name field",
       {u"00401234 project1.exe TForm1.Button1Click", u"00405678 project1.exe TForm1.FormCreate"},
       {1, -1, -1, -1, -1, 2}},
      {"a plus sign without hexadecimal digits is no relative address: the fields after it shift",
       {u"00401234 +01g project1.exe Button1Click", u"00405678 +000 project1.exe FormCreate"},
       {1, -1, 2, -1, -1, 3}},
      {"no columns at all", {u"just-one-word"}, {-1, -1, -1, -1, -1, -1}},
      {"a running program's frame: the function after the module, blanks in its name",
       {u"000055c057ddd869 +009 kov_crash_child (anonymous namespace)::Start(int, char)"},
       {2, 1, -1, -1, -1, 3}},
  };
  for (const FieldCase& c : cases) {
    TPiece piece;
    piece.str = Joined(c.lines);
    AnalyzeStackPiece(piece);
    const std::array<int32_t, 6> got = {piece.moduleCol, piece.relAddrCol, piece.unitCol,
                                        piece.lineCol,   piece.relLineCol, piece.funcCol};
    EXPECT_EQ(got, c.fields) << c.what;
  }
}

TEST(ExceptDetailsStackTest, ThreadPiecesStartAtCreatorTitles) {
  const String text = Joined({u">> main thread", u"00401234 a.exe Main", u">> created by thread $10 at:",
                              u"00409999 b.exe Start", u"", u">> created elsewhere"});
  const TDAPiece pieces = SplitThreadPieces(text);
  ASSERT_EQ(pieces.size(), 2u) << "a title after an empty line starts nothing";
  EXPECT_EQ(pieces[0].str, Joined({u">> main thread", u"00401234 a.exe Main"}));
  EXPECT_EQ(pieces[1].str,
            Joined({u">> created by thread $10 at:", u"00409999 b.exe Start", u"", u">> created elsewhere"}));
}

TEST(ExceptDetailsStackTest, CallStackViewShowsTheFieldsAndTitleRows) {
  std::vector<String> lines = {u">> main thread ($1a)"};
  lines.insert(lines.end(), kFullStack.begin(), kFullStack.end());
  lines.insert(lines.end(), {u"", u">> worker ($2b)", u"00401234 +01c project1.exe Unit1.pas  12 +3 TWorker.Run",
                             u"00405678 +000 project1.exe Unit1.pas 120 +0 TWorker.Execute"});
  TDetailsView view;
  PrepareCallStackView(view, Joined(lines));
  std::vector<std::string> captions;
  for (const TColumn& column : view.columns) captions.push_back(Narrow(column.caption));
  EXPECT_EQ(captions, (std::vector<std::string>{"address", "rel.", "module", "unit", "line", "rel.", "function"}));
  EXPECT_TRUE(view.columns[1].upperCase);
  EXPECT_EQ(view.columns[4].format, 1);
  ASSERT_EQ(view.items.size(), 8u);
  EXPECT_EQ(Cells(view.items[1].captions), (std::vector<String>{u"00401234", u"+01c", u"project1.exe", u"Unit1.pas",
                                                                u"12", u"+3", u"TForm1.Button1Click"}));
  EXPECT_EQ(Cells(view.items[3].captions),
            (std::vector<String>{u"7c812afb", u"+052", u"kernel32.dll", u"", u"", u"", u"RaiseException"}));
  const std::vector<std::pair<uint32_t, bool>> marks = {{kWhite, true},  {0, false},     {0, false}, {0, false},
                                                        {kWhite, false}, {kWhite, true}, {0, false}, {0, false}};
  for (size_t i = 0; i < marks.size(); ++i) {
    EXPECT_EQ(std::make_pair(view.items[i].forceColor, view.items[i].title), marks[i]) << i;
  }
}

// The file names of the modules mapped into this process, read from the kernel's map.
std::set<std::string> MappedFileNames() {
  std::set<std::string> names;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash != std::string::npos) names.insert(line.substr(slash + 1));
  }
  return names;
}

// This thread's stack as the running program's report traces it; kept out of
// line, as its own frame is what the test looks for.
[[gnu::noinline]] String LiveStackOfThisThread() {
  const TReportServices before = ReportServices();
  UseLiveReportServices();
  TTraceRequest request;
  request.tid = CurrentThreadTid();
  const String text = ReportServices().traceStack(request).text;
  SetReportServices(before);
  return text;
}

TEST(ExceptDetailsStackTest, ALiveStackIsSplitIntoItsColumns) {
  TDetailsView view;
  PrepareCallStackView(view, Joined({u">> main thread ($1a):", LiveStackOfThisThread()}));
  std::vector<std::string> captions;
  for (const TColumn& column : view.columns) captions.push_back(Narrow(column.caption));
  ASSERT_EQ(captions, (std::vector<std::string>{"address", "rel.", "module", "function"}));
  ASSERT_GT(view.items.size(), 3u);
  const std::set<std::string> modules = MappedFileNames();
  std::vector<std::string> functions;
  for (size_t i = 1; i < view.items.size(); ++i) {
    const std::vector<String> cells = Cells(view.items[i].captions);
    ASSERT_EQ(cells.size(), 4u) << Narrow(view.items[i].captions);
    EXPECT_EQ(cells[0].size(), 16u) << Narrow(cells[0]);
    EXPECT_EQ(cells[1][0], u'+') << Narrow(cells[1]);
    EXPECT_TRUE(modules.count(Narrow(cells[2]))) << Narrow(cells[2]);
    functions.push_back(Narrow(cells[3]));
  }
  // The test's own frame, named whole in the function column.
  EXPECT_NE(std::find(functions.begin(), functions.end(), "(anonymous namespace)::LiveStackOfThisThread()"),
            functions.end());
}

// A program with windows has many threads, each laid out in its own widths: here the main
// thread's frames in the test program and the C library, another's in the C library only.
TEST(ExceptDetailsStackTest, EachThreadOfALiveReportIsSplitIntoItsOwnColumns) {
  const std::vector<TLiveFrame> other = {{reinterpret_cast<uint64_t>(&abort) + 8, true},
                                         {reinterpret_cast<uint64_t>(&abort) + 24, true}};
  TDetailsView view;
  PrepareCallStackView(view, Joined({u">> main thread ($1a):", LiveStackOfThisThread(), u"", u">> worker ($2b):",
                                     FormatLiveStackLines(other, true)}));
  std::vector<std::string> captions;
  for (const TColumn& column : view.columns) captions.push_back(Narrow(column.caption));
  ASSERT_EQ(captions, (std::vector<std::string>{"address", "rel.", "module", "function"}));
  const std::set<std::string> modules = MappedFileNames();
  std::vector<std::string> functions, otherModules;
  bool inOther = false;
  for (size_t i = 1; i < view.items.size(); ++i) {
    const String& row = view.items[i].captions;
    inOther = inOther || row.find(u"worker") != String::npos;
    if (view.items[i].forceColor == kWhite) continue;
    const std::vector<String> cells = Cells(row);
    ASSERT_EQ(cells.size(), 4u) << Narrow(row);
    EXPECT_EQ(cells[0].size(), 16u) << Narrow(cells[0]);
    EXPECT_EQ(cells[1][0], u'+') << Narrow(cells[1]);
    EXPECT_TRUE(modules.count(Narrow(cells[2]))) << Narrow(row);
    functions.push_back(Narrow(cells[3]));
    if (inOther) otherModules.push_back(Narrow(cells[2]));
  }
  EXPECT_NE(std::find(functions.begin(), functions.end(), "(anonymous namespace)::LiveStackOfThisThread()"),
            functions.end());
  EXPECT_EQ(std::vector<std::string>(functions.end() - 2, functions.end()),
            (std::vector<std::string>{"abort", "abort"}));
  EXPECT_EQ(otherModules.size(), 2u);
}

TEST(ExceptDetailsStackTest, InternalErrorTextHasNoTitleRow) {
  TDetailsView view;
  PrepareCallStackView(view, Joined({u">> internal error: no stack", u"00401234 a.exe Main"}));
  ASSERT_FALSE(view.items.empty());
  EXPECT_FALSE(view.items[0].title);
  EXPECT_EQ(view.items[0].forceColor, kWhite);
}

}  // namespace
