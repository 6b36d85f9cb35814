#pragma once
// Version information: the program's own version resource (RT_VERSION #1, compiled in with
// kes_resources' VERSION file) read whole, and values looked up in any version block.
#include <cstdint>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

// The fixed part of a version block ("\").
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;  // 0xFEEF04BD
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

constexpr DWORD kFixedFileInfoSignature = 0xFEEF04BD;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// Version information is the running program's own, or that of the common controls built into it
// ("comctl32.dll", the environment's version); any other file answers 0 with ERROR_FILE_NOT_FOUND
// when it does not exist and ERROR_RESOURCE_TYPE_NOT_FOUND otherwise.
DWORD GetFileVersionInfoSizeW(const String& fileName, DWORD* handle);
BOOL GetFileVersionInfoW(const String& fileName, DWORD handle, DWORD length, void* data);
// subBlock: "\" (the fixed part, length in bytes), "\VarFileInfo\Translation" (language and
// code-page pairs, length in bytes) or "\StringFileInfo\<table>\<name>" (a string, length in
// characters with its terminator). Keys compare ignoring case; the block is never written.
BOOL VerQueryValueW(const void* block, const String& subBlock, const void** buffer, UINT* length);
