#pragma once
// Where the version file is fetched from and how its body is read. The source is a setting
// of the module so that tests can point the check at a server of their own.
#include "platform/rtl/RtlTypes.h"

inline constexpr int kRunningBuild = 17;

struct TUpdateSource {
  String Url = u"https://www.tresilo-kestrune.cz/download/QuillaneVer.txt";
  // A PEM file trusted besides the system's certificates; empty: the system's only.
  String CaFile;
  // When set, Host:Port is reached at this IP address; the certificate must still name Host.
  String Host, Address;
  int Port = 0;
  // The check blocks the first paint, so it gives up quickly.
  int TimeoutMs = 5000;
};

extern TUpdateSource UpdateSource;

// The body of a GET of url through UpdateSource's settings; empty when the request fails.
String FetchHttpText(const String& url);
// The build number the whole body names, or -1 when the body is not one decimal number.
int ParseBuildNumber(const String& body);
