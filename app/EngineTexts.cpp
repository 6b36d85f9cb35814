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
    {u"Warning: left out of the Joliet tree, its path is too long: ", u"strsJolietLeftOut"},
    {u"Warning: paths left out of the Joliet tree: ", u"strsJolietPathsLeftOut"},
};
constexpr const char16_t* kWritten = u": written";
constexpr const char16_t* kThere = u" (there: ";

bool EndsWith(const String& text, const String& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

String ProgramInfoText(const String& infoText, const std::function<String(const String&)>& text) {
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
  return infoText;
}
