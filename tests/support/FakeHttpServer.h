#pragma once
// A scripted HTTP(S) server on 127.0.0.1, each request on its own connection,
// served on a thread of its own: a list of answers given in order, or an
// answering routine that serves until the server is destroyed.
#include <openssl/ssl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTls.h"

struct THttpAnswer {
  std::string status = "200 OK";
  std::string headers;  // extra header lines, each with CR LF
  std::string body;
};

struct THttpExchange {
  std::string head;  // request line and headers
  std::string body;
};

using THttpAnswerer = std::function<THttpAnswer(const THttpExchange&)>;

class TFakeHttpServer {
 public:
  // The answers in order, then no more; over TLS with the test root's localhost
  // certificate, or with wrongCertificate one for another host; on the given
  // port (a free one when 0), waiting at most acceptWaitMs for each connection.
  TFakeHttpServer(std::vector<THttpAnswer> answers, bool tls, bool wrongCertificate = false, uint16_t port = 0,
                  int acceptWaitMs = 10000);
  // Every request answered by answerer until the server is destroyed; over TLS
  // when a certificate and its key are given.
  explicit TFakeHttpServer(THttpAnswerer answerer, const std::string& certFile = {}, const std::string& keyFile = {});
  ~TFakeHttpServer();
  TFakeHttpServer(const TFakeHttpServer&) = delete;
  TFakeHttpServer& operator=(const TFakeHttpServer&) = delete;
  uint16_t Port() const { return FListener.Port(); }
  // Of a scripted server: waits until the script is done or the server gave up.
  const std::vector<THttpExchange>& Exchanges();

 private:
  void ServeScript(std::vector<THttpAnswer> answers);
  void ServeUntilStopped(const THttpAnswerer& answerer);
  bool ServeOne(const THttpAnswerer& answerer);
  SSL_CTX* FContext = nullptr;
  TLoopbackListener FListener;
  std::vector<THttpExchange> FExchanges;
  bool FUntilStopped = false;
  std::atomic<bool> FStopping = false;
  std::thread FThread;
};

// The value of a header line of a request head, empty when absent.
std::string HeaderOf(const std::string& head, const std::string& name);
// The path of the request line ("GET /path HTTP/1.1").
std::string PathOf(const std::string& head);

// The fixed answers of the version-file tests: "/download/QuillaneVer.txt" gives
// "18", "/ver17" "17", "/ver18crlf" "18" with a line end, "/big" a mebibyte,
// "/to-file" a redirect to a local file; anything else is missing.
THttpAnswer VersionFileAnswer(const THttpExchange& request);
