#pragma once
// The function parser: follows one function of the analysed process through
// all its branches and reports its code areas, the calls and jumps that
// leave it, the branches it could not resolve, and whether its first bytes
// may be replaced by a jump.
#include <cstdint>
#include <vector>

#include "crashreport/foundation/kovDisAsm.h"
#include "crashreport/foundation/kovProcess.h"

struct TCodeArea {
  uint32_t AreaBegin = 0;
  uint32_t AreaEnd = 0;  // last byte; 0 while the area has not been walked
  bool CaseBlock = false;
  bool OnExceptBlock = false;
  uint32_t CalledFrom = 0;
  TRegisterState Registers{};
};

struct TFarCall {
  bool Call = false;
  uint32_t CodeAddr1 = 0, CodeAddr2 = 0, Target = 0;
  bool RelTarget = false;
  uint32_t PTarget = 0, PPTarget = 0;
};

struct TUnknownTarget {
  bool Call = false;
  uint32_t CodeAddr1 = 0, CodeAddr2 = 0;
};

struct TFunctionCopyInfo {
  bool IsValid = false;
  int32_t BufferLen = 0;
  uint32_t LastErrorAddr = 0;
  uint32_t LastErrorNo = 0;
  AnsiString LastErrorStr;
};

struct TFunctionInfo {
  bool IsValid = false;
  uint32_t EntryPoint = 0;
  uint32_t CodeBegin = 0;
  int32_t CodeLen = 0;
  uint32_t LastErrorAddr = 0;
  uint32_t LastErrorNo = 0;
  AnsiString LastErrorStr;
  std::vector<TCodeArea> CodeAreas;
  std::vector<TFarCall> FarCalls;
  std::vector<TUnknownTarget> UnknownTargets;
  bool Interceptable = false;
  TFunctionCopyInfo Copy;
};

constexpr uint32_t kInvalidCodeError = 0x770001;

// Addresses of the run-time library's exception helpers and halt routine in
// the analysed process, and of the C++ run time's exception-block routine
// once its hooks are installed; 0 where there is none.
struct TRuntimeHelpers {
  uint32_t anyHandler = 0, haltRoutine = 0, finallyHandler = 0, autoHandler = 0, onHandler = 0;
  uint32_t cxxBlockRoutine = 0;
};
void SetDefaultRuntimeHelpers(const TRuntimeHelpers& helpers);
TRuntimeHelpers DefaultRuntimeHelpers();

void ParseFunctionInfo(const TTargetProcess& process, uint32_t entry, TFunctionInfo& info);
// A helper address of 0 takes its default.
void ParseFunctionInfoFull(const TTargetProcess& process, uint32_t entry, const TDATryRead* snapshot,
                           uint32_t anyHandler, TFunctionInfo& info, uint32_t haltRoutine, uint32_t finallyHandler,
                           uint32_t autoHandler, uint32_t onHandler);
