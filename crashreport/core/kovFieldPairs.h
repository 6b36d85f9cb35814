#pragma once
// A field list as its names and contents in order.
#include <utility>
#include <vector>

#include "crashreport/core/kovFields.h"

// Read under the list's lock.
std::vector<std::pair<String, String>> FieldPairs(TIKEFields& fields);
