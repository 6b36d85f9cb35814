#include "app/EngineTexts.h"

namespace {

struct TEngineText {
  const char16_t* Engine;  // the engine's English words, at the start of its text
  const char16_t* Id;      // the program's words for them
  bool NewName = false;    // a shortened name's new name follows the path: " (there: name)"
};

// The English texts of the program's table are the engine's own words.
constexpr TEngineText kLeadingTexts[] = {
    {u"Writing started", u"strsWritingStarted"},
    {u"Writing to ", u"strsWritingTo"},
    {u"Warning: shortened in the UDF tree, its name is too long: ", u"strsUdfShortened", true},
    {u"Warning: shortened in the Joliet tree, its name is too long: ", u"strsJolietShortened"},
};
constexpr const char16_t* kWritten = u": written";
constexpr const char16_t* kThere = u" (there: ";

// The engine's texts of its codes (and of the causes it adds after ": ") that the program
// has words for; longer texts first, so that one holding another is found whole.
struct TCodeText {
  const char16_t* Engine;
  const char16_t* Id;
};
constexpr TCodeText kCodeTexts[] = {
    {u"A folder holds more long Rock Ridge names than the image can lay out", u"strsRockRidgeFolderTooFull"},
    {u"The drive cannot write this kind of medium", u"strsCannotWriteMedium"},
    {u"The drive is in use by another program", u"strsDriveInUse"},
    {u"The file has an invalid format", u"IDS_15"},
    {u"Current program area is not empty", u"IDS_0"},
    {u"Not allowed for current project", u"IDS_16"},
    {u"Not allowed while burning", u"IDS_18"},
    {u"The burning data is large", u"IDS_73"},
    {u"The disc is not erasable", u"IDS_11"},
    {u"The disc is not writable", u"IDS_9"},
    {u"No medium in drive", u"IDS_10"},
    {u"Verification failed", u"strsVerifyFailed"},
    {u"Read or write error", u"strsReadWriteError"},
    {u"Aborted by user", u"strsAbortedByUser"},
    {u"no permission to write there", u"strsNoWritePermission"},
    {u"the disk is read-only", u"strsDiskReadOnly"},
    {u"the disk is full", u"strsDiskFull"},
    {u"the file was removed or replaced while it was read", u"strsSourceReplaced"},
    {u"the file changed its size while it was read", u"strsSourceResized"},
    {u"the folder does not exist", u"strsFolderMissing"},
    {u"a cue sheet cannot name a BIN whose name holds a line end", u"strsBinNameLineEnd"},
    {u"a BIN cannot end in .cue, as its cue sheet does", u"strsBinEndsAsCue"},
    {u"no sound a CD can hold", u"strsNoCdSound"},
    {u"not a regular file", u"strsNotRegularFile"},
    {u"Not allowed", u"IDS_7"},
};

// What an add leaves out, as the engine words it after "Warning: "; an entry's own name in
// the tree may stand between the two parts, and the entry's path follows.
struct TWarningText {
  const char16_t* Start;
  const char16_t* End;  // none: the path follows the start
  const char16_t* Id;   // "%s" in the program's text stands for the name
  bool LeftOut = true;
};
constexpr TWarningText kWarningTexts[] = {
    {u"left out, the folder cannot be read: ", nullptr, u"strsLeftOutFolderUnread"},
    {u"left out, a folder this add has taken in already: ", nullptr, u"strsLeftOutFolderTwice"},
    {u"left out, it cannot be read: ", nullptr, u"strsLeftOutUnread"},
    {u"left out, a link that leads nowhere: ", nullptr, u"strsLeftOutDangling"},
    {u"left out, not a file or folder (a pipe, socket or device): ", nullptr, u"strsLeftOutNotFile"},
    {u"left out, a link that leads back into the folder being added: ", nullptr, u"strsLeftOutLoop"},
    {u"left out, its name in the tree, \"", u"\", is another entry's: ", u"strsLeftOutNameTaken"},
    {u"named \"", u"\" in the tree, its name is not UTF-8 or holds a backslash: ", u"strsRenamedInTree", false},
};
constexpr const char16_t* kWarning = u"Warning: ";

bool EndsWith(const String& text, const String& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A code's text stands alone: at the start or after ": " or "; ", and before the end, ":" or ";".
bool StandsAlone(const String& text, size_t at, size_t length) {
  const bool opens = at == 0 || (at >= 2 && text[at - 1] == u' ' && (text[at - 2] == u':' || text[at - 2] == u';'));
  const size_t after = at + length;
  return opens && (after == text.size() || text[after] == u':' || text[after] == u';');
}

String WithName(String words, const String& name) {
  if (const size_t mark = words.find(u"%s"); mark != String::npos) words.replace(mark, 2, name);
  return words;
}

}  // namespace

String ProgramInfoText(const String& infoText, const TProgramText& text) {
  // "E: writer: written" ends one writer's round of several.
  if (EndsWith(infoText, kWritten))
    return infoText.substr(0, infoText.size() - String(kWritten).size()) + u": " + text(u"strsWritten");
  for (const TEngineText& row : kLeadingTexts) {
    const String words = row.Engine;
    if (!infoText.starts_with(words)) continue;
    String rest = infoText.substr(words.size());
    if (const size_t there = rest.rfind(kThere); row.NewName && there != String::npos)
      rest = rest.substr(0, there) + text(u"strsThere") + rest.substr(there + String(kThere).size());
    return text(row.Id) + rest;
  }
  if (const std::optional<TAddWarning> warning = AddWarning(infoText, text)) return warning->Line;
  return ProgramCodeTexts(infoText, text);
}

String ProgramCodeTexts(const String& engineText, const TProgramText& text) {
  String result = engineText;
  for (const TCodeText& row : kCodeTexts) {
    const String words = row.Engine;
    for (size_t at = result.find(words); at != String::npos; at = result.find(words, at + 1)) {
      if (!StandsAlone(result, at, words.size())) continue;
      String own = text(row.Id);
      // A sentence of the program's table stands in the engine's line without its full stop.
      while (!own.empty() && (own.back() == u'.' || own.back() == u' ')) own.pop_back();
      result.replace(at, words.size(), own);
      at += own.empty() ? 0 : own.size() - 1;
    }
  }
  return result;
}

std::optional<TAddWarning> AddWarning(const String& infoText, const TProgramText& text) {
  if (!infoText.starts_with(kWarning)) return std::nullopt;
  const String said = infoText.substr(String(kWarning).size());
  for (const TWarningText& row : kWarningTexts) {
    if (!said.starts_with(row.Start)) continue;
    const size_t nameAt = String(row.Start).size();
    String name;
    size_t pathAt = nameAt;
    if (row.End) {
      const size_t end = said.find(row.End, nameAt);
      if (end == String::npos) continue;
      name = said.substr(nameAt, end - nameAt);
      pathAt = end + String(row.End).size();
    }
    const String path = said.substr(pathAt);
    return TAddWarning{WithName(text(row.Id), name) + path, path, row.LeftOut};
  }
  return std::nullopt;
}
