#pragma once
// A system library opened when first needed instead of linked: the program starts without it
// and its dependencies, and only what needs it fails, with a message naming it, when it is
// missing. The library stays loaded until the process ends, unless it is closed.
#include <string>

#include "platform/rtl/SysUtils.h"

KES_DECLARE_EXCEPTION(ELibraryMissing, Exception)

class TSharedLibrary {
 public:
  // Opens soname; raises ELibraryMissing naming it and what it is needed for.
  TSharedLibrary(const char* soname, const char* neededFor);

  // Points slot at the library's function name; raises ELibraryMissing when it has none.
  template <class F>
  void Bind(F& slot, const char* name) const {
    slot = reinterpret_cast<F>(Symbol(name));
  }
  // Gives the library back to the loader, which unloads it when nothing else holds it: no
  // function bound from it may be called afterwards.
  void Close();

 private:
  void* Symbol(const char* name) const;
  [[noreturn]] void Fail(const std::string& reason) const;

  void* FHandle = nullptr;
  std::string FSoname;
  std::string FNeededFor;
};
