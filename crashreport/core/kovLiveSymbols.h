#pragma once
// Names of code addresses of the running program, from the symbol tables of
// the loaded modules' files (the full table when the file keeps it, else the
// dynamic one), so static functions of the program are named too.
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

struct TLiveSymbol {
  String module;    // file name without folder
  String function;  // demangled; empty when no symbol covers the address
  uint64_t moduleBase = 0, functionStart = 0;
};

// False when the address lies in no loaded module.
bool LiveSymbolOf(uint64_t address, TLiveSymbol& symbol);
// The address of a function of the program itself by its demangled name with its parameter
// list ("Unit::Procedure(int)"); 0 when the program has no such function.
uint64_t LiveProcedureAddress(const String& demangledName);
// A frame of a call stack. A return address (afterCall) is named by the call
// before it: when the call was its function's last instruction, the address
// is already the next function's.
struct TLiveFrame {
  uint64_t address = 0;
  bool afterCall = false;
};

// "<address> +<offset> <module> <function>", "<address> +0 ???" when unknown.
String FormatLiveStackAddr(const TLiveFrame& frame, bool relAddr);
// One such line per frame, the offsets zero-filled to one width and the
// modules left-aligned in one column, so the columns line up.
String FormatLiveStackLines(const std::vector<TLiveFrame>& frames, bool relAddr);
