#pragma once
// Where the version file is fetched from and how its body is read. The source is a setting
// of the module so that tests can point the check at a server of their own.
#include <functional>
#include <memory>

#include "platform/rtl/RtlTypes.h"

inline constexpr int kRunningBuild = 17;

struct TUpdateSource {
  String Url = u"https://www.tresilo-kestrune.cz/download/QuillaneVer.txt";
  // A PEM file trusted besides the system's certificates; empty: the system's only.
  String CaFile;
  // When set, Host:Port is reached at this IP address; the certificate must still name Host.
  String Host, Address;
  int Port = 0;
  // The question comes right after the first paint, so the check gives up quickly.
  int TimeoutMs = 5000;
};

extern TUpdateSource UpdateSource;

// The body of a GET of url through source's settings; empty when the request fails or
// cancelled (asked now and then while it runs) says so.
String FetchHttpText(const String& url, const TUpdateSource& source = UpdateSource,
                     std::function<bool()> cancelled = {});
// The build number the whole body names, or -1 when the body is not one decimal number.
int ParseBuildNumber(const String& body);

// The version file fetched on a thread of its own, so that the interface thread neither loads
// the web library nor waits for the network. The body (empty when the request failed) is
// handed to done on the interface thread, from its message loop. Destroying the fetch cancels
// a request still running and waits for its thread, which then ends within about a second;
// done is not called then.
class TVersionFetch {
 public:
  // Fetches UpdateSource's address with its settings as they are now.
  explicit TVersionFetch(std::function<void(const String& body)> done);
  ~TVersionFetch();
  TVersionFetch(const TVersionFetch&) = delete;
  TVersionFetch& operator=(const TVersionFetch&) = delete;

  // True until the answer has been handed over.
  bool Running() const;

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};
