/*
 * Loads libcurl on first use and shares one table of its functions across the process. A single
 * mutex guards the table, the count of holds and the flag that pins the library. Each TCurlHold
 * raises the count and lowers it when it ends, and the end that brings it to zero unloads the
 * library unless Curl() has pinned it.
 */
#include "platform/net/CurlLibrary.h"

#include <memory>
#include <mutex>

#include "platform/rtl/SharedLibrary.h"

namespace {

struct TLoadedCurl {
  std::unique_ptr<TSharedLibrary> library;
  TCurlFunctions functions;
  decltype(&curl_global_cleanup) globalCleanup = nullptr;
  int holds = 0;
  bool kept = false;
};

std::mutex& CurlLock() {
  static std::mutex lock;
  return lock;
}

// Never destroyed: a request may still be ending on its thread while the process exits.
TLoadedCurl& Loaded() {
  static auto* loaded = new TLoadedCurl;
  return *loaded;
}

void LoadLocked(TLoadedCurl& loaded) {
  if (loaded.library) return;
  // Stays local until every step has succeeded: if one throws, loaded.library is still null and
  // the next call starts over.
  auto library = std::make_unique<TSharedLibrary>("libcurl.so.4", "web requests");
  TCurlFunctions& curl = loaded.functions;
  library->Bind(curl.EasyInit, "curl_easy_init");
  library->Bind(curl.EasyCleanup, "curl_easy_cleanup");
  library->Bind(curl.EasySetopt, "curl_easy_setopt");
  library->Bind(curl.EasyPerform, "curl_easy_perform");
  library->Bind(curl.EasyGetinfo, "curl_easy_getinfo");
  library->Bind(curl.EasyStrerror, "curl_easy_strerror");
  library->Bind(curl.SlistAppend, "curl_slist_append");
  library->Bind(curl.SlistFreeAll, "curl_slist_free_all");
  library->Bind(loaded.globalCleanup, "curl_global_cleanup");
  decltype(&curl_global_init) globalInit = nullptr;
  library->Bind(globalInit, "curl_global_init");
  globalInit(CURL_GLOBAL_DEFAULT);
  loaded.library = std::move(library);
}

void UnloadLocked(TLoadedCurl& loaded) {
  if (loaded.holds > 0 || loaded.kept || !loaded.library) return;
  // The cleanup function lives inside the library, so it must run before Close.
  loaded.globalCleanup();
  loaded.library->Close();
  loaded.library.reset();
  loaded.functions = TCurlFunctions();
}

}  // namespace

const TCurlFunctions& Curl() {
  const std::lock_guard guard(CurlLock());
  TLoadedCurl& loaded = Loaded();
  LoadLocked(loaded);
  loaded.kept = true;
  return loaded.functions;
}

TCurlHold::TCurlHold() {
  const std::lock_guard guard(CurlLock());
  TLoadedCurl& loaded = Loaded();
  LoadLocked(loaded);
  // Counted only after loading succeeded, since a constructor that throws gets no destructor call
  // to take the hold back.
  ++loaded.holds;
  FFunctions = &loaded.functions;
}

TCurlHold::~TCurlHold() {
  const std::lock_guard guard(CurlLock());
  TLoadedCurl& loaded = Loaded();
  --loaded.holds;
  UnloadLocked(loaded);
}
