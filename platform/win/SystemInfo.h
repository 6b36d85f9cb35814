#pragma once
// The system's version as the kernel reports it, and locale information by locale name.
#include "platform/rtl/RtlTypes.h"
#include "platform/win/Environment.h"

using NTSTATUS = int32_t;
constexpr NTSTATUS STATUS_SUCCESS = 0;
// The environment profile's version, not shimmed as GetVersionEx may be.
NTSTATUS RtlGetVersion(OSVERSIONINFOEX* info);

constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr UINT LOCALE_SNATIVELANGUAGENAME = 0x00000004;
constexpr UINT LOCALE_SDECIMAL = 0x0000000E;
constexpr UINT LOCALE_STHOUSAND = 0x0000000F;
constexpr UINT LOCALE_SISO639LANGNAME = 0x00000059;
constexpr UINT LOCALE_SISO3166CTRYNAME = 0x0000005A;
constexpr UINT LOCALE_SNAME = 0x0000005C;
constexpr UINT LOCALE_SENGLISHLANGUAGENAME = 0x00001001;
constexpr UINT LOCALE_SENGLISHCOUNTRYNAME = 0x00001002;
// nullptr names the user's locale.
inline const char16_t* const LOCALE_NAME_USER_DEFAULT = nullptr;
// Writes the value with its terminator and answers the characters written; size 0 answers the
// size needed. 0 with ERROR_INVALID_PARAMETER for an unknown locale, ERROR_INVALID_FLAGS for an
// unknown type, ERROR_INSUFFICIENT_BUFFER for a short buffer; also 0 where the profile says the
// system has no GetLocaleInfoEx.
int GetLocaleInfoEx(const char16_t* localeName, UINT type, char16_t* buffer, int size);
