#pragma once
// libcurl's functions, loaded when a request runs: the program starts without libcurl and
// its many dependencies. Shared by the HTTP client and the crash library's uploads.
#include <curl/curl.h>

struct TCurlFunctions {
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&curl_slist_append) SlistAppend = nullptr;
  decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
};

// The functions, with the library initialised and kept until the process ends; raises
// ELibraryMissing (platform/rtl/SharedLibrary.h) when libcurl cannot be loaded, and tries
// again on the next call.
const TCurlFunctions& Curl();

// libcurl held for the requests of one scope, on any thread: the first hold loads and
// initialises it, the last one to end cleans it up and unloads it again (with the
// dependencies only it uses), unless Curl() keeps it. Raises ELibraryMissing as Curl() does.
class TCurlHold {
 public:
  TCurlHold();
  ~TCurlHold();
  TCurlHold(const TCurlHold&) = delete;
  TCurlHold& operator=(const TCurlHold&) = delete;

  const TCurlFunctions& Functions() const { return *FFunctions; }

 private:
  const TCurlFunctions* FFunctions;
};
