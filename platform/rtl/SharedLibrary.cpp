/*
 * Wraps the dynamic loader and turns its failures into ELibraryMissing through Fail.
 */
#include "platform/rtl/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/rtl/Unicode.h"

TSharedLibrary::TSharedLibrary(const char* soname, const char* neededFor) : FSoname(soname), FNeededFor(neededFor) {
  // RTLD_NOW resolves undefined symbols at once, so an incomplete library fails here and not in a
  // later call.
  FHandle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (FHandle == nullptr) Fail(dlerror());
}

void TSharedLibrary::Close() {
  if (FHandle != nullptr) dlclose(FHandle);
  // Makes a second Close do nothing and lets Symbol notice the closing.
  FHandle = nullptr;
}

void* TSharedLibrary::Symbol(const char* name) const {
  if (FHandle == nullptr) Fail("it was closed");  // a null handle would search every loaded object
  void* symbol = dlsym(FHandle, name);
  if (symbol == nullptr) Fail(std::string("it has no ") + name);
  return symbol;
}

void TSharedLibrary::Fail(const std::string& reason) const {
  throw ELibraryMissing(
      Utf8ToString("The library " + FSoname + ", needed for " + FNeededFor + ", could not be loaded: " + reason));
}
