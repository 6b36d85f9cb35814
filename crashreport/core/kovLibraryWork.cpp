/*
 * Counts per thread, so TLibraryWork scopes can nest and a marked thread stays above zero.
 */
#include "crashreport/core/kovLibraryWork.h"

namespace {

thread_local int tLibraryWork = 0;

}  // namespace

TLibraryWork::TLibraryWork() { ++tLibraryWork; }

TLibraryWork::~TLibraryWork() { --tLibraryWork; }

void MarkLibraryThread() { ++tLibraryWork; }

bool InLibraryWork() { return tLibraryWork > 0; }
