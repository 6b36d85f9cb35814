/*
 * Turns the bytes of a project file into lines and records, and lines back into bytes. On reading,
 * the bytes are decoded by their mark and split into lines, and each line is parsed into a DIR or
 * FILE record; the cut tests decode the same bytes to judge how the last line ends. On saving,
 * built lines are encoded and put in the file's place, and an error number from that can be turned
 * into a text key. Nothing is escaped in a line, so a name has to pass BreaksProjectLine before a
 * line is built from it.
 */
#include "app/ProjectFile.h"

#include <cerrno>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr char16_t kFieldEnd = u'|';

// Joins byte pairs from start on, which is 2 to step over the mark: 41 00 in little-endian order
// gives U+0041. An odd last byte is dropped silently, which is why CutWithinCharacter looks at the
// raw bytes. The casts to unsigned keep bytes from 80 hex up from being sign-extended into the
// other half.
String DecodeUtf16(const std::string& bytes, size_t start, bool bigEndian) {
  String text;
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text;
}

String DecodeText(const std::string& bytes) {
  // Bytes of a file name that are no UTF-8 were written as they are, and name that file again.
  if (bytes.starts_with("\xEF\xBB\xBF")) return FileNameToString(std::string_view(bytes).substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes, 2, false);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes, 2, true);
  return AnsiToString(bytes);
}

// Two bytes make each character of a UTF-16 text, so an odd count ends within one.
bool CutWithinCharacter(const std::string& bytes) {
  return (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) && bytes.size() % 2 != 0;
}

}  // namespace

// "DIR|a|" and "DIR|a" both give two fields, as only a non-empty rest is added. Empty fields
// between separators are kept, so the later ones hold their positions; an empty line gives no
// fields.
std::vector<String> ProjectFields(const String& line) {
  std::vector<String> fields;
  size_t start = 0;
  for (size_t end = line.find(kFieldEnd); end != String::npos; end = line.find(kFieldEnd, start)) {
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (start < line.size()) fields.push_back(line.substr(start));
  return fields;
}

// The first field is matched exactly, case included, and fields beyond the needed ones are
// ignored. "FILE|D|N|" has three fields and becomes plkShort, with Path, Name and SourcePath left
// empty.
TProjectLine ParseProjectLine(const String& line) {
  const std::vector<String> fields = ProjectFields(line);
  TProjectLine parsed;
  if (fields.empty() || (fields[0] != u"DIR" && fields[0] != u"FILE")) return parsed;
  const bool dir = fields[0] == u"DIR";
  if (fields.size() < (dir ? 2u : 4u)) {
    parsed.Kind = plkShort;
    return parsed;
  }
  parsed.Kind = dir ? plkDir : plkFile;
  parsed.Path = fields[1];
  if (!dir) {
    parsed.Name = fields[2];
    parsed.SourcePath = fields[3];
  }
  return parsed;
}

String DirLine(const String& relativePath) { return u"DIR|" + relativePath + u"|"; }

// A "|" inside name would move sourcePath one field on when the line is parsed again.
String FileLine(const String& discFolder, const String& name, const String& sourcePath) {
  return u"FILE|" + discFolder + u"|" + name + u"|" + sourcePath + u"|";
}

bool BreaksProjectLine(const String& text) { return text.find_first_of(u"|\r\n") != String::npos; }

std::vector<String> DecodeProjectText(const std::string& bytes) {
  const String text = DecodeText(bytes);
  std::vector<String> lines;
  size_t start = 0;
  // Blank lines are kept, so line positions match the file, but a break at the very end adds no
  // empty line: "a", CR LF, CR LF, "b" gives "a", "" and "b".
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF is stepped over as one break, a lone CR or LF too. After an unended last line, start
    // passes the size and the loop stops.
    start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string EncodeProjectText(const std::vector<String>& lines) {
  // No lines give no bytes at all, not even the mark.
  if (lines.empty()) return {};
  std::string bytes = "\xEF\xBB\xBF";
  for (const String& line : lines) bytes += StringToFileName(line) + "\r\n";
  return bytes;
}

std::string ReadProjectBytes(const String& fileName) { return LoadFileContent(fileName); }

namespace {

bool EndsWithLineBreak(const String& text) { return !text.empty() && (text.back() == u'\n' || text.back() == u'\r'); }

// Other writers may leave the last line unended; a record with its every field ended is whole.
bool EndsWithWholeRecord(const String& text) {
  // Without a line break find_last_of gives npos, and adding 1 wraps it to 0, so the whole text is
  // the last line.
  const String last = text.substr(text.find_last_of(u"\r\n") + 1);
  const TProjectLineKind kind = ParseProjectLine(last).Kind;
  // The closing "|" alone is not enough: "FILE|D|N|" ends with one but lacks its source path, so
  // it is plkShort and counts as cut.
  return !last.empty() && last.back() == kFieldEnd && (kind == plkDir || kind == plkFile);
}

}  // namespace

bool ProjectTextIsCut(const std::string& bytes) {
  // Comes before decoding, which would drop the odd byte and hide the cut.
  if (CutWithinCharacter(bytes)) return true;
  const String text = DecodeText(bytes);
  return !text.empty() && !EndsWithLineBreak(text) && !EndsWithWholeRecord(text);
}

int WriteProjectBytes(const String& fileName, const std::string& bytes) {
  const std::string target = ReplaceTarget(fileName);
  // A writer killed part way leaves its file beside the project; nobody else takes it away.
  RemoveStaleTemporaries(target, ".~");
  // The suffix has to match the one given to RemoveStaleTemporaries, or leftovers would no longer
  // be found.
  return ReplaceFileContent(target, ".~", bytes.data(), bytes.size());
}

std::vector<String> WholeProjectLines(const std::string& bytes) {
  std::vector<String> lines = DecodeProjectText(bytes);
  // A cut within the last line break, even within its first character, leaves the line before it
  // whole; only a record cut short is dropped.
  const String text = DecodeText(bytes);
  // "DIR|A|", CR LF, "FILE|B" keeps only the first line, while a last "DIR|B|" would stay. An
  // unended last line of another kind is dropped too.
  if (!lines.empty() && !EndsWithLineBreak(text) && !EndsWithWholeRecord(text)) lines.pop_back();
  return lines;
}

// 0, the success result of WriteProjectBytes, gives nullptr as well, so the error has to be tested
// before the key.
const char16_t* WriteFailureKey(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return u"strsSaveDiskFull";
    case EROFS: return u"strsSaveDiskReadOnly";
    case EACCES:
    case EPERM: return u"strsNoWriteRight";
    case ENOENT:
    case ENOTDIR: return u"strsNoSuchFolder";
    case ENAMETOOLONG: return u"strsNameTooLong";
    case EISDIR: return u"strsNameIsFolder";
    case ELOOP: return u"strsLinkLoop";
    case EIO: return u"strsDiskIoError";
    case EFBIG: return u"strsFileTooBig";
    case EMFILE:
    case ENFILE:
    case ENOMEM: return u"strsNoResources";
    case EAGAIN:
    case ETXTBSY:
    case EBUSY: return u"strsFileInUse";
    default: return nullptr;
  }
}
