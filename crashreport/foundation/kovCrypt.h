#pragma once
// Blowfish over byte strings (block-by-block in standard or legacy byte
// order, or counter mode) and Base64 with the standard alphabet.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

// Processes the whole 8-byte blocks in place; a shorter tail is left as it
// is. A counter start of 0 selects block-by-block mode, any other value
// counter mode. An empty password leaves the data unchanged.
void BlowfishRun(uint8_t* buffer, size_t length, bool encipher, bool legacy, uint64_t counterStart,
                 const AnsiString& password);

// Deciphers in place (counter mode when counterStart is not 0), then removes
// the padding the last byte asks for.
void DecipherStr(AnsiString& data, const AnsiString& password, uint64_t counterStart = 0);
void EncipherLegacyStr(AnsiString& data, const AnsiString& password);
void DecipherLegacyStr(AnsiString& data, const AnsiString& password);

AnsiString Base64EncodeBuf(const uint8_t* buffer, int32_t length);
AnsiString Base64EncodeStr(const AnsiString& data);
// A length that is no multiple of 4 gives ""; the first character outside
// the alphabet ("=" included) ends the decoding.
AnsiString Base64DecodeBuf(const uint8_t* buffer, int32_t length);
AnsiString Base64DecodeStr(const AnsiString& text);
