// Refreshes the translation tables of the program's text forms from the windows themselves:
// each window is read as a designer reads it, its table goes into its translation component,
// the component builds its lists from the window, and the lists go back into the table.
//
//   kes_lxrefresh [--check] FORM...
//
// FORM is a text form whose "TranslationData = <TABLE>" line names its table beside it
// (see app/tools/kes_lxform.cpp for the table's layout). With --check nothing is written: the
// tool names every table that would change and fails.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "graphics/VadGDIP.h"
#include "localisation/lxComp.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"

namespace {

// The kinds the lists are built for; the table's other sections are kept as they stand.
constexpr TStringsType kBuiltKinds[] = {stCaptions,   stHints,        stDisplayLabels, stFonts,
                                        stMultiLines, stOtherStrings, stCollections,   stCharSets};

bool IsBuiltKind(TStringsType kind) {
  return std::find(std::begin(kBuiltKinds), std::end(kBuiltKinds), kind) != std::end(kBuiltKinds);
}

struct TSection {
  std::string Header;  // "stCaptions"
  std::vector<std::string> Lines;
};

// A table: its leading comment lines, then its sections in their order.
struct TTable {
  std::vector<std::string> Preamble;
  std::vector<TSection> Sections;
};

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

TTable ReadTable(std::istream& in) {
  TTable table;
  for (std::string line; std::getline(in, line);) {
    line = WithoutLineEnd(line);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']')
      table.Sections.push_back(TSection{line.substr(1, line.size() - 2), {}});
    else if (table.Sections.empty()) table.Preamble.push_back(line);
    else if (!line.empty()) table.Sections.back().Lines.push_back(line);
  }
  return table;
}

std::string WriteTable(const TTable& table) {
  std::string text;
  for (const std::string& line : table.Preamble) text += line + "\n";
  for (const TSection& section : table.Sections) {
    text += "[" + section.Header + "]\n";
    for (const std::string& line : section.Lines) text += line + "\n";
  }
  return text;
}

// "path<TAB>English<TAB>Czech" and the entry "path D English D Czech D".
String EntryOfLine(const std::string& line, WideChar delim) {
  String entry = Utf8ToString(line);
  std::replace(entry.begin(), entry.end(), u'\t', delim);
  return entry + delim;
}

std::string LineOfEntry(String entry, WideChar delim) {
  if (!entry.empty() && entry.back() == delim) entry.pop_back();
  std::replace(entry.begin(), entry.end(), delim, u'\t');
  return StringToUtf8(entry);
}

bool KindOfHeader(const std::string& header, TStringsType& kind) {
  for (int k = 0; k < kStringsTypeCount; ++k)
    if (StringToUtf8(StringsTypeName(static_cast<TStringsType>(k))) == header) {
      kind = static_cast<TStringsType>(k);
      return true;
    }
  return false;
}

// The window of a text form, read into an instance of its class made for a designer.
std::unique_ptr<TComponent> ReadDesignedWindow(const std::string& formText) {
  const size_t colon = formText.find(':'), lineEnd = formText.find('\n');
  if (formText.rfind("object ", 0) != 0 || colon == std::string::npos || colon > lineEnd)
    throw Exception(u"not a text form");
  std::string className = formText.substr(colon + 1, lineEnd - colon - 1);
  className.erase(0, className.find_first_not_of(' '));
  className = WithoutLineEnd(className);
  const TClassInfo* info = GetClass(Utf8ToString(className));
  if (!info || !info->Create) throw Exception(u"Class " + Utf8ToString(className) + u" not found");
  std::unique_ptr<TComponent> window(static_cast<TComponent*>(info->Create(nullptr)));
  window->SetDesigning(true);
  TMemoryStream binary;
  TBytes bytes = ObjectTextToBinary(Utf8ToString(formText));
  binary.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  binary.SetPosition(0);
  TReader reader(binary);
  reader.ReadRootComponent(window.get());
  return window;
}

TlxCustomLang* TranslationComponentOf(TComponent& window) {
  for (int i = 0; i < window.ComponentCount(); ++i)
    if (auto* lang = dynamic_cast<TlxCustomLang*>(window.Components(i))) return lang;
  throw Exception(u"the window has no translation component");
}

String ListsText(const TlxCustomLang& lang) {
  String text;
  for (TStringsType kind : kBuiltKinds) text += lang.GetPropListByType(kind)->Text();
  return text;
}

// The table's entries into the component, its lists built, and the lists back into the table.
void RefreshTable(TlxCustomLang& lang, TTable& table) {
  for (const TSection& section : table.Sections) {
    TStringsType kind;
    if (!KindOfHeader(section.Header, kind) || !IsBuiltKind(kind)) continue;
    TStringList* list = lang.GetPropListByType(kind);
    list->Clear();
    for (const std::string& line : section.Lines) list->Add(EntryOfLine(line, lang.Delim()));
  }
  // A new entry takes the text as language 1; the designer's next build gives it to the active
  // language as well. Building until nothing changes makes the tables a fixed point.
  for (String before = ListsText(lang);;) {
    lang.BuildList();
    const String after = ListsText(lang);
    if (after == before) break;
    before = after;
  }
  for (TStringsType kind : kBuiltKinds) {
    const std::string header = StringToUtf8(StringsTypeName(kind));
    auto section = std::find_if(table.Sections.begin(), table.Sections.end(),
                                [&header](const TSection& s) { return s.Header == header; });
    TStringList* list = lang.GetPropListByType(kind);
    if (section == table.Sections.end()) {
      if (list->Count() == 0) continue;
      section = table.Sections.insert(table.Sections.end(), TSection{header, {}});
    }
    section->Lines.clear();
    for (int i = 0; i < list->Count(); ++i) section->Lines.push_back(LineOfEntry(list->Strings(i), lang.Delim()));
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception(u"cannot read " + Utf8ToString(path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Refreshes one form's table; true when the table is (or would be) changed.
bool RefreshForm(const std::filesystem::path& formPath, bool check) {
  std::string formText = ReadFile(formPath);
  const std::string marker = "TranslationData = <";
  const size_t at = formText.find(marker);
  if (at == std::string::npos) throw Exception(u"no TranslationData line");
  const size_t close = formText.find('>', at);
  const std::filesystem::path tablePath =
      formPath.parent_path() / formText.substr(at + marker.size(), close - at - marker.size());
  const size_t lineStart = formText.rfind('\n', at) + 1;
  formText.erase(lineStart, formText.find('\n', at) + 1 - lineStart);

  const std::string stored = ReadFile(tablePath);
  std::istringstream in(stored);
  TTable table = ReadTable(in);
  std::unique_ptr<TComponent> window = ReadDesignedWindow(formText);
  RefreshTable(*TranslationComponentOf(*window), table);
  const std::string refreshed = WriteTable(table);
  if (refreshed == stored) return false;
  if (check) std::cerr << "kes_lxrefresh: " << tablePath.string() << " is not up to date\n";
  else std::ofstream(tablePath, std::ios::binary) << refreshed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> forms;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--check") check = true;
    else forms.emplace_back(argv[i]);
  }
  if (forms.empty()) {
    std::cerr << "usage: kes_lxrefresh [--check] FORM...\n";
    return 2;
  }
  TApplication application(nullptr);
  StartGdiplusLayer();
  RegisterProgramClasses();
  int result = 0;
  for (const auto& form : forms) {
    try {
      if (RefreshForm(form, check) && check) result = 1;
    } catch (const Exception& e) {
      std::cerr << "kes_lxrefresh: " << form.string() << ": " << StringToUtf8(e.Message()) << "\n";
      result = 1;
    }
  }
  ShutdownGdiplusLayer();
  return result;
}
