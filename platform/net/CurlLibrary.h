#pragma once
// libcurl's functions, loaded on the first request: the program starts without libcurl and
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

// The functions, with the library initialised once; raises ELibraryMissing
// (platform/rtl/SharedLibrary.h) when libcurl cannot be loaded, and tries again on the next call.
const TCurlFunctions& Curl();
