#include "platform/net/CurlLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace {

TCurlFunctions LoadCurl() {
  const TSharedLibrary library("libcurl.so.4", "web requests");
  TCurlFunctions curl;
  library.Bind(curl.EasyInit, "curl_easy_init");
  library.Bind(curl.EasyCleanup, "curl_easy_cleanup");
  library.Bind(curl.EasySetopt, "curl_easy_setopt");
  library.Bind(curl.EasyPerform, "curl_easy_perform");
  library.Bind(curl.EasyGetinfo, "curl_easy_getinfo");
  library.Bind(curl.EasyStrerror, "curl_easy_strerror");
  library.Bind(curl.SlistAppend, "curl_slist_append");
  library.Bind(curl.SlistFreeAll, "curl_slist_free_all");
  decltype(&curl_global_init) globalInit = nullptr;
  library.Bind(globalInit, "curl_global_init");
  globalInit(CURL_GLOBAL_DEFAULT);
  return curl;
}

}  // namespace

const TCurlFunctions& Curl() {
  static const TCurlFunctions functions = LoadCurl();
  return functions;
}
