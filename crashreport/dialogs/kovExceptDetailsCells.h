#pragma once
// A row's captions cut into the cells the list shows.
#include "crashreport/dialogs/kovExceptDetailsLines.h"

// ">>" rows give one cell ">>"; the last column takes the rest of the line; cells are
// trimmed of blanks, "&" doubled, upper-cased where the column asks.
std::vector<String> DetailsCells(const String& captions, const TColumns& columns);
