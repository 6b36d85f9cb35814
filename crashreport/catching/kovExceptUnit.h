#pragma once
// Include in the program's main file: the crash library starts before main
// and stops after the program's own code has ended.
#include "crashreport/catching/kovCatching.h"
#include "crashreport/core/kovExcept.h"

// The catching machinery is handed to start-up before the first start.
static const bool kCatchingLinked = (UseKovCatching(), true);
// One per including file; only the first start and the last stop act.
static const TKovExceptUnit kExceptUnit;
