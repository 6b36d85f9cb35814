#include "app/UpdateCheck.h"

#include "platform/net/HttpClient.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"

TUpdateSource UpdateSource;

String FetchHttpText(const String& url) {
  try {
    THttpClient client;
    client.SetTimeout(UpdateSource.TimeoutMs);
    client.SetCaFile(UpdateSource.CaFile);
    if (!UpdateSource.Address.empty()) client.SetAddress(UpdateSource.Host, UpdateSource.Port, UpdateSource.Address);
    return client.Get(url);
  } catch (const Exception&) {
    return String();
  }
}

int ParseBuildNumber(const String& body) {
  try {
    return StrToInt(body);
  } catch (const Exception&) {
    return -1;
  }
}
