#pragma once
// Raw CD sectors of 2352 bytes and the user data inside them.
#include <cstdint>

namespace qel {

inline constexpr int kRawSector = 2352, kUserSector = 2048;

enum RawFormat : int { rtfAudio, rtfMode1, rtfMode2Formless, rtfMode2Form1, rtfMode2Form2 };

// The data-type bit of a raw track row that says its sectors come with their sync and header.
inline constexpr int32_t kSyncHeaderData = 1;

// Bytes a sector takes in a raw data file: 2352, or 2048 for Mode 1 user data
// (a Mode 1 row whose data types hold the sync and header has whole raw sectors).
int FileSectorSize(int format, int32_t dataTypes);

// Wraps 2048 bytes of Mode 1 user data at an address into a raw sector:
// sync, header, data, error detection code and P and Q error correction.
void WrapMode1(const uint8_t* data, int64_t lba, uint8_t* raw);

// Where the user data of a raw sector begins for a track format.
int UserDataOffset(int format);

// A primary or supplementary ISO 9660 volume descriptor of a session that
// starts at `sessionStart` counts its volume from there; read from sector 0
// its volume must reach the session's end. Other descriptors stay as they are.
void ExtendVolume(uint8_t* descriptor, int64_t sessionStart);

}  // namespace qel
