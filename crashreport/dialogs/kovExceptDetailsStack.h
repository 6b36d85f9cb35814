#pragma once
// The call-stack page: the stack text split into the parts that share one column
// layout, and the fields of each part recognised.
#include "crashreport/dialogs/kovExceptDetailsViews.h"

struct TPiece {
  String str;
  TDAInteger cols;
  int32_t moduleCol = 1;  // field numbers; -1 = the part has no such field
  int32_t relAddrCol = -1;
  int32_t unitCol = -1;
  int32_t lineCol = -1;
  int32_t relLineCol = -1;
  int32_t funcCol = -1;
};
using TDAPiece = std::vector<TPiece>;

// The parts in text order: a part starts at each ">> created" title line that follows a data line.
TDAPiece SplitThreadPieces(const String& text);
// The parts of the call-stack page: each thread's section (a title line after an empty line
// starts one) is laid out in columns of its own, and split by SplitThreadPieces.
TDAPiece SplitStackPieces(const String& text);
void AnalyzeStackPiece(TPiece& piece);
