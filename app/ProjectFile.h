#pragma once
// The lines of a project file: one record per line, fields ended by "|", "DIR|R|" for a
// disc folder and "FILE|D|N|O|" for a file (disc folder, name on the disc, source path).
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

enum TProjectLineKind : uint8_t { plkDir, plkFile, plkOther, plkShort };

struct TProjectLine {
  TProjectLineKind Kind = plkOther;
  String Path;        // DIR: the relative folder; FILE: the disc folder
  String Name;        // FILE: the name on the disc
  String SourcePath;  // FILE: the source on the PC
};

// The fields of a line: the pieces ended by "|", and what follows the last one when it is
// not empty.
std::vector<String> ProjectFields(const String& line);
// DIR needs 2 fields and FILE 4 (else plkShort); any other first field is plkOther.
TProjectLine ParseProjectLine(const String& line);
String DirLine(const String& relativePath);
String FileLine(const String& discFolder, const String& name, const String& sourcePath);
// A name that a line cannot carry: it holds "|", CR or LF.
bool BreaksProjectLine(const String& text);

// The lines of a file's bytes: a UTF-8 or UTF-16 byte-order mark selects that encoding,
// otherwise the system's ANSI code page. In UTF-8, a byte that is no part of a sequence is
// taken as a file name's byte, as the platform lists such names.
std::vector<String> DecodeProjectText(const std::string& bytes);
// UTF-8 with its mark, every line ended by CR LF; a file name's byte that is no UTF-8 is
// written as that byte, so the name leads to the same file when read back.
std::string EncodeProjectText(const std::vector<String>& lines);
// Whether the bytes end inside a line: a file cut while it was written (its writer ends every
// line). A last DIR or FILE line without a line break is whole when its every field is ended.
// A UTF-16 file of an odd count of bytes ends within a character and is cut too.
bool ProjectTextIsCut(const std::string& bytes);
// The lines of a cut file that it holds whole: all but a record the cut ends within (a record
// whose every field is ended is whole, wherever in the line break after it the cut falls).
std::vector<String> WholeProjectLines(const std::string& bytes);
// The whole file as its last save left it (one saved in place and cut off reads as before the
// save or after it); a file that cannot be opened or is not a regular file raises the platform's
// file error.
std::string ReadProjectBytes(const String& fileName);
// Puts the bytes in the file's place only once they are whole on the disc, so a failed or
// cut-off write leaves the older file as it was. Returns 0 or the system's error number.
int WriteProjectBytes(const String& fileName, const std::string& bytes);
// The key of the program's text that tells why a file could not be written (the system's own
// text is English); nullptr for an error that no text names, told by its number.
const char16_t* WriteFailureKey(int error);
