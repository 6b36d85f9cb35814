// The tag-path search over tracker replies and the list checks that map
// report values onto a tracker's lists.
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// Byte offsets, to exclusive. They fit both data and lower, since lowering keeps the length.
struct TRange {
  size_t from, to;
};

// The state of one ExtractXml call, shared by all recursion levels. It refers to the caller's
// data, so it must not outlive it; extractLevel counts from 0, and result keeps its entities until
// the search is over.
struct TSearch {
  const AnsiString& data;
  AnsiString lower;
  std::vector<AnsiString> levels;
  size_t extractLevel;
  AnsiString nameElement, name;
  bool resolveName;
  std::vector<String>* names;
  AnsiString result;
};

// Changes ASCII letters only, byte for byte, so UTF-8 sequences stay intact and offsets found in
// the lowered text hold in the original.
AnsiString Lowered(const AnsiString& text) {
  AnsiString lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return lower;
}

// The outermost elements of tag inside range, as content ranges.
std::vector<TRange> Elements(const TSearch& s, TRange range, const AnsiString& tag) {
  std::vector<TRange> elements;
  if (tag.empty()) return elements;
  int depth = 0;
  size_t openAt = 0;
  for (size_t at = s.lower.find(tag, range.from); at != AnsiString::npos && at + tag.size() <= range.to;
       at = s.lower.find(tag, at + 1)) {
    // Only the characters before the tag are checked, so "area" also matches <areas>; a tag given
    // with its ">" matches just that spelling.
    const bool closes = at >= range.from + 2 && s.lower.compare(at - 2, 2, "</") == 0;
    const bool opens = !closes && at >= range.from + 1 && s.lower[at - 1] == '<';
    if (opens && depth++ == 0) openAt = at;
    // Only the close that brings depth back to 0 ends an element: "<a>x<a>y</a>z</a>" gives one,
    // with the content "x<a>y</a>z".
    if (closes && depth > 0 && --depth == 0) {
      // Starts at the tag's last character, so a tag that itself ends in ">" finds its own
      // bracket.
      const size_t tagEnd = s.lower.find('>', openAt + tag.size() - 1);
      // Without a ">" ahead of the closing tag the element still counts, but with an empty range.
      if (tagEnd != AnsiString::npos && tagEnd < at - 2) elements.push_back({tagEnd + 1, at - 2});
      else elements.push_back({at - 2, at - 2});
    }
  }
  return elements;
}

AnsiString Content(const AnsiString& data, TRange range) {
  AnsiString text = data.substr(range.from, range.to - range.from);
  TrimBlanksA(text);
  // 9 characters open the section and 3 close it: "<![CDATA[ab]]>" has 14, so 2 are kept from
  // position 9.
  if (text.starts_with("<![CDATA[") && text.size() >= 12) text = text.substr(9, text.size() - 12);
  return text;
}

// The content of the first child element tag inside range, nesting counted.
bool ChildText(const TSearch& s, TRange range, const AnsiString& tag, TRange& child) {
  // The match may lie deeper than a direct child. When there is none, child keeps its old value.
  const std::vector<TRange> children = Elements(s, range, tag);
  if (children.empty()) return false;
  child = children.front();
  return true;
}

// XML-RPC: the value behind a member's name, without its type tag.
AnsiString MemberValue(const TSearch& s, TRange element, size_t afterName) {
  TRange value{};
  // Searches from the end of the name's text, so a "value" inside the name itself is not taken.
  if (!ChildText(s, {afterName, element.to}, "value", value)) return {};
  AnsiString text = Content(s.data, value);
  const size_t tagEnd = text.find('>');
  if (!text.starts_with("<") || tagEnd == AnsiString::npos) return text;
  const AnsiString closing = "</" + text.substr(1, tagEnd - 1) + ">";
  if (!text.ends_with(closing)) return text;
  // "<string>abc</string>" has 20 characters, tagEnd 7 and a closing tag of 9, which leaves 3 from
  // position 8. Text without such a matching pair has been returned whole above.
  text = text.substr(tagEnd + 1, text.size() - tagEnd - 1 - closing.size());
  TrimBlanksA(text);
  return text;
}

// The element's text compared or collected: a named member's value
// (resolveName), a child's text, or the whole content.
bool ElementText(const TSearch& s, TRange element, AnsiString& text) {
  if (s.resolveName) {
    TRange name{};
    if (!ChildText(s, element, "name", name) || !EqualsNoCaseA(Content(s.data, name), s.nameElement)) return false;
    text = MemberValue(s, element, name.to);
    return true;
  }
  TRange child = element;
  if (!s.nameElement.empty() && !ChildText(s, element, Lowered(s.nameElement), child)) return false;
  text = Content(s.data, child);
  return true;
}

bool MatchLast(TSearch& s, TRange element, bool isExtract) {
  // Without a name, a list or a member to look up, the first element on the last level is the
  // answer.
  if (s.name.empty() && !s.names && !s.resolveName) {
    s.result = Content(s.data, element);
    return true;
  }
  AnsiString text;
  if (!ElementText(s, element, text)) return false;
  // When collecting, the name is not compared: each element that yields a text adds an entry.
  if (s.names) {
    s.names->push_back(Utf8ToWideStr(DecodeXmlEntities(text)));
    return true;
  }
  if (!s.name.empty() && !EqualsNoCaseA(DecodeXmlEntities(text), s.name)) return false;
  // Without a name the text itself is wanted, such as a member's value; with one, the text only
  // picked the element and its whole content is returned.
  if (isExtract) s.result = s.name.empty() ? text : Content(s.data, element);
  return true;
}

bool SearchLevel(TSearch& s, TRange range, size_t level) {
  const AnsiString tag = Lowered(s.levels[level].substr(s.levels[level].starts_with("<") ? 1 : 0));
  const bool last = level + 1 == s.levels.size();
  // With levels a, b and c, collecting goes through all b inside an a and all c inside each b, but
  // stops at the first a that gave something.
  const bool collectAll = s.names && level + 2 == s.levels.size();
  bool found = false;
  for (const TRange& element : Elements(s, range, tag)) {
    // An element whose inner levels do not match is passed over, and the next one on this level is
    // tried.
    const bool matched = last ? MatchLast(s, element, level == s.extractLevel) : SearchLevel(s, element, level + 1);
    if (!matched) continue;
    // Runs after the deeper levels have returned, so it replaces whatever MatchLast stored.
    if (level == s.extractLevel && !last) s.result = Content(s.data, element);
    found = true;
    if (last ? !s.names : !collectAll) break;
  }
  return found;
}

}  // namespace

AnsiString DecodeXmlEntities(const AnsiString& text) {
  AnsiString decoded = text;
  ReplaceEveryNoCaseA(decoded, "&quot;", "\"");
  ReplaceEveryNoCaseA(decoded, "&apos;", "'");
  ReplaceEveryNoCaseA(decoded, "&lt;", "<");
  ReplaceEveryNoCaseA(decoded, "&gt;", ">");
  // Has to come last: "&amp;lt;" must become "&lt;", whereas decoding the ampersand first would
  // turn it into "<".
  ReplaceEveryNoCaseA(decoded, "&amp;", "&");
  return decoded;
}

// One pass over the input, so the ampersands of entities just added are not escaped again.
AnsiString XmlEscaped(const AnsiString& utf8) {
  AnsiString escaped;
  for (char c : utf8) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

AnsiString ExtractXml(const AnsiString& data, const AnsiString& elements, int32_t extractIndex,
                      const AnsiString& nameElement, const AnsiString& name, bool resolveName,
                      std::vector<String>* names) {
  TSearch s{data, Lowered(data), {}, 0, nameElement, name, resolveName, names, {}};
  size_t from = 0;
  for (size_t bar; (bar = elements.find('|', from)) != AnsiString::npos; from = bar + 1)
    s.levels.push_back(elements.substr(from, bar - from));
  s.levels.push_back(elements.substr(from));
  // extractIndex counts from 1: 2 of three levels returns the second one's content. Zero, negative
  // and too large values select the last level.
  s.extractLevel =
      extractIndex <= 0 || size_t(extractIndex) > s.levels.size() ? s.levels.size() - 1 : size_t(extractIndex) - 1;
  // An empty result can mean no match or an empty element; the caller cannot tell them apart.
  if (!SearchLevel(s, {0, data.size()}, 0)) return {};
  return DecodeXmlEntities(s.result);
}

// With the list Low, High and the ids 10, 20, "high" becomes "20" and gives true, while "Urgent"
// falls back to "10" and gives false. An empty list leaves value alone. Ids count only when there
// is one for each list entry.
bool CheckListValue(String& value, const std::vector<String>& list, const std::vector<String>& ids) {
  const std::vector<String>& shown = ids.size() == list.size() && !ids.empty() ? ids : list;
  for (size_t i = 0; i < list.size(); ++i)
    if (EqualsNoCaseW(list[i], value)) {
      value = shown[i];
      return true;
    }
  if (!list.empty()) value = shown[0];
  return false;
}

// Row i of both lists belongs together, such as a version and its project, so the same value1 may
// occur in several rows.
bool CheckDoubleListValue(String& value1, const std::vector<String>& list1, const String& value2,
                          const std::vector<String>& list2, const std::vector<String>& ids) {
  const std::vector<String>& shown = ids.size() == list1.size() && !ids.empty() ? ids : list1;
  const size_t count = std::min(list1.size(), list2.size());
  for (size_t i = 0; i < count; ++i)
    if (EqualsNoCaseW(list1[i], value1) && EqualsNoCaseW(list2[i], value2)) {
      value1 = shown[i];
      return true;
    }
  // No row fits both values, so the first one belonging to value2 is used. If there is none
  // either, value1 stays as it was; both cases return false.
  for (size_t i = 0; i < count; ++i)
    if (EqualsNoCaseW(list2[i], value2)) {
      value1 = shown[i];
      return false;
    }
  return false;
}
