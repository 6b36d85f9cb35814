#pragma once
// The classes the registry holds, for what goes over all of them.
#include <vector>

#include "platform/classes/TypInfo.h"

// Every registered class, in the order of registration.
std::vector<const TClassInfo*> RegisteredClasses();
