#pragma once
// The crash library's enumerations and the processor context of an event.
#include <cstdint>

enum TExceptSource : uint8_t {
  esManual,
  esAntiFreezeCheck,
  esBcbAbnormalProgramTermination,
  esSysUtilsShowException,
  esApplicationShowException,
  esApplicationHandleException,
  esCGI,
  esISAPI,
  esHttpExtension,
  esIntraweb,
  esTThreadSynchronize,
  esRuntimeError,
  esInitializePackage,
  esExceptProc,
  esSystemExceptionHandler,
  esHidden,
  esThreadFrame,
  esTThreadExecute,
  esUnhandledFilter
};

enum TExceptType : uint8_t { etNormal, etFrozen, etHidden };

enum TExceptPhase : uint8_t { epNotHandledYet, epQuickFiltering, epMainPhase, epPostProcessing, epCompleteReport };

enum TExceptAction : uint8_t {
  eaSendBugReport,
  eaSaveBugReport,
  eaPrintBugReport,
  eaSendBugReport2,
  eaSaveBugReport2,
  eaPrintBugReport2,
  eaSendBugReport3,
  eaSaveBugReport3,
  eaPrintBugReport3,
  eaShowBugReport,
  eaHelp,
  eaContinueApplication,
  eaRestartApplication,
  eaCloseApplication
};

enum TSyncType : uint8_t { stDontSync, stTrySyncCallOnSuccess, stTrySyncCallAlways };

enum TKEButton : uint8_t {
  bSendBugReport,
  bSaveBugReport,
  bPrintBugReport,
  bShowBugReport,
  bContinueApplication,
  bRestartApplication,
  bCloseApplication
};
enum TKEDupDef : uint8_t { ddExceptAddrIdentical, ddCrashStackIdentical, ddAllStacksIdentical };
enum TKEShowSetting : uint8_t { ssFullBox, ssAssistant, ssDetailBox, ssSimpleBox, ssNothing };

// The registers a report shows. A 32-bit context (a described x86 process)
// uses the low halves of the first nine; the running program's own contexts
// are 64-bit and also carry r8 to r15.
struct TKovContext {
  bool x64 = false;
  uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ip = 0, sp = 0, bp = 0;
  uint64_t r[8] = {};  // r8 .. r15
};
