/*
 * Keeps the wording of the library's errors in one place, as constants that any source may include
 * without defining them twice. Format fills the specifiers from left to right, so a changed text
 * must keep their order and kinds, or the code that raises it must change too.
 */
#pragma once
// The class library's message texts; "%s"/"%d" are filled in with Format.

inline constexpr const char16_t* SInvalidInteger = u"'%s' is not a valid integer value";
inline constexpr const char16_t* SInvalidFloat = u"'%s' is not a valid floating point value";
inline constexpr const char16_t* SInvalidFormat = u"Format '%s' invalid or incompatible with argument";
inline constexpr const char16_t* SArgumentMissing = u"No argument for format '%s'";
inline constexpr const char16_t* SDateEncodeError = u"Invalid argument to date encode";
inline constexpr const char16_t* STimeEncodeError = u"Invalid argument to time encode";
// "%d" needs an integer argument; a text here would make Format raise its own error instead.
inline constexpr const char16_t* SListIndexError = u"List index out of bounds (%d)";
inline constexpr const char16_t* SListCapacityError = u"List capacity out of bounds (%d)";
inline constexpr const char16_t* SListCountError = u"List count out of bounds (%d)";
inline constexpr const char16_t* SDuplicateString = u"String list does not allow duplicates";
inline constexpr const char16_t* SSortedListError = u"Operation not allowed on sorted list";
inline constexpr const char16_t* SReadError = u"Stream read error";
inline constexpr const char16_t* SWriteError = u"Stream write error";
// Takes two texts: the file name first, then the sentence that follows it.
inline constexpr const char16_t* SFOpenErrorEx = u"Cannot open file \"%s\". %s";
inline constexpr const char16_t* SFCreateErrorEx = u"Cannot create file \"%s\". %s";
inline constexpr const char16_t* SInvalidOp = u"Invalid floating point operation";
inline constexpr const char16_t* SOutOfMemory = u"Out of memory";
inline constexpr const char16_t* SOperationAborted = u"Operation aborted";
// The code comes first as an integer, then the text for the second line.
inline constexpr const char16_t* SOSError = u"System Error.  Code: %d.\n%s";
inline constexpr const char16_t* SIniFileWriteError = u"Unable to write to %s";
