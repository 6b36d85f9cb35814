#pragma once
// Result codes and small records shared by the shell stand-in.
#include <cstdint>

#include "platform/rtl/Guid.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

using HRESULT = int32_t;
using DWORD_PTR = uintptr_t;
using ULONG = uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
  return code == 0 ? S_OK : static_cast<HRESULT>((code & 0xFFFF) | 0x80070000u);
}
// A success code carrying a 16-bit answer, as CompareIDs gives it.
constexpr HRESULT MAKE_COMPARE_RESULT(int order) {
  return static_cast<HRESULT>(static_cast<uint16_t>(static_cast<int16_t>(order)));
}

// Interface identifiers: GetUIObjectOf and CreateViewObject are asked for an interface by
// its IID and hand back an object that implements it, to be cast with dynamic_pointer_cast.
using IID = GUID;
using REFIID = const IID&;

// The base of the shell's interfaces.
class IUnknown {
 public:
  virtual ~IUnknown() = default;
};

constexpr DWORD MAX_PATH = 260;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

// A point in time as the platform keeps it: 100-nanosecond steps since 1601 (UTC).
struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};
