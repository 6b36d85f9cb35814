#pragma once
// A scripted HTTP(S) server on 127.0.0.1: one answer per request, each on its
// own connection, served on a thread of its own.
#include <openssl/ssl.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/crashreport/support/TestTls.h"

struct THttpAnswer {
  std::string status = "200 OK";
  std::string headers;  // extra header lines, each with CR LF
  std::string body;
};

struct THttpExchange {
  std::string head;  // request line and headers
  std::string body;
};

class TFakeHttpServer {
 public:
  TFakeHttpServer(std::vector<THttpAnswer> answers, bool tls, bool wrongCertificate = false,
                  uint16_t port = 0, int acceptWaitMs = 10000);
  ~TFakeHttpServer();
  TFakeHttpServer(const TFakeHttpServer&) = delete;
  TFakeHttpServer& operator=(const TFakeHttpServer&) = delete;
  uint16_t Port() const { return FListener.Port(); }
  // Waits until the script is done or the server gave up.
  const std::vector<THttpExchange>& Exchanges();

 private:
  void Serve();
  std::vector<THttpAnswer> FAnswers;
  SSL_CTX* FContext = nullptr;
  TLoopbackListener FListener;
  std::vector<THttpExchange> FExchanges;
  std::thread FThread;
};

// The value of a header line of a request head, empty when absent.
std::string HeaderOf(const std::string& head, const std::string& name);
