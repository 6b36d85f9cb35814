#pragma once
// A blocking HTTP(S) GET over libcurl, loaded for the request and unloaded after it when no
// other request runs (a missing libcurl fails the request with EHttpError naming it).
// Certificates and host names are always verified; only http and https are spoken, also after
// a redirect, and a request that has reached https never goes back to http. A request may run
// on any thread.
#include <cstdint>
#include <functional>

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"

// A failed request: no connection, a time-out, a refused certificate, a body too large or an
// answer with an error status. ErrorCode() is the HTTP status, or 0 when none arrived.
class EHttpError : public Exception {
 public:
  EHttpError(const String& message, int errorCode) : Exception(message), FErrorCode(errorCode) {}
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};

class THttpClient {
 public:
  // The whole request, connecting included, in milliseconds.
  int Timeout() const { return FTimeout; }
  void SetTimeout(int milliseconds) { FTimeout = milliseconds; }
  // A PEM file of certificates trusted besides the system's; verification stays on.
  const String& CaFile() const { return FCaFile; }
  void SetCaFile(const String& fileName) { FCaFile = fileName; }
  // Connects to address (an IP address) for host:port; the certificate must still name host.
  void SetAddress(const String& host, int port, const String& address);
  // Larger bodies fail the request instead of filling memory.
  int64_t MaxBodySize() const { return FMaxBodySize; }
  void SetMaxBodySize(int64_t bytes) { FMaxBodySize = bytes; }
  // The request runs in the helper program beside the executable (HttpHelper.h), so that the
  // web and TLS libraries never load into this process; off by default.
  bool InHelper() const { return FInHelper; }
  void SetInHelper(bool inHelper) { FInHelper = inHelper; }
  // Asked now and then while a request runs (at least about once a second, from the request's
  // thread): true ends the request with EHttpError, so that another thread can stop it.
  void SetCancelCheck(std::function<bool()> cancelled) { FCancelled = std::move(cancelled); }

  // The body of a GET of url; raises EHttpError.
  TBytes GetBytes(const String& url);
  // The body as text: UTF-8, as the version file and most servers send it.
  String Get(const String& url);
  // The status of the last answer; 0 before one arrived.
  int ResponseCode() const { return FResponseCode; }

 private:
  int FTimeout = 30000;
  String FCaFile;
  String FHost, FAddress;  // FHost empty: the name is resolved normally
  int FPort = 0;
  int64_t FMaxBodySize = 16 * 1024 * 1024;
  std::function<bool()> FCancelled;
  int FResponseCode = 0;
  bool FInHelper = false;

  TBytes GetBytesInProcess(const String& url);
};
