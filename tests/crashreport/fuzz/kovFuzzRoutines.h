#pragma once
// Fuzz inputs over the crash library's routines beside the decoder and the
// parser: the text routines, Blowfish and Base64, deflate and the ZIP writer.
#include "platform/rtl/RtlTypes.h"

void FuzzTextRoutines(const TBytes& bytes);
void FuzzCrypt(const TBytes& bytes);
void FuzzZip(const TBytes& bytes);
