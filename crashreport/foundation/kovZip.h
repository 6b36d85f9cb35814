#pragma once
// Raw deflate and inflate of memory buffers, packed strings, CRC-32 and the
// ZIP writer of the crash library.
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

// Bytes written, or 0 when the engine fails or the output does not fit
// with room to spare.
uint32_t DeflateBuf(const uint8_t* source, uint8_t* destination, uint32_t sourceLength, uint32_t destinationCapacity);
// expectedLength on success: no error, all input consumed, exactly that much output.
uint32_t InflateBuf(const uint8_t* source, uint8_t* destination, uint32_t sourceLength, uint32_t expectedLength);

// The reflected CRC-32 register updated over the buffer; callers start at
// all ones and complement the result.
uint32_t CalcCrc32(uint32_t crc, const void* buffer, size_t length);

// 8-byte length, 4-byte CRC-32 and the raw deflate stream.
AnsiString PackStr(const AnsiString& data, bool onlyIfSmaller = false);
// "" when the packed string is damaged or its stored length cannot be true.
AnsiString UnpackStr(const AnsiString& packed);

// Writes a ZIP archive of the files (stored under names[i] when given, else
// the path's last component). Files that cannot be read, compressed or
// described in the format's 32-bit fields are left out; no archive is left
// behind when nothing was written or a write failed.
bool WriteZipFile(const String& archivePath, const std::vector<String>& paths, const std::vector<String>& names = {});
