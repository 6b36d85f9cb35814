/*
 * Answers HTTP requests, over TLS when a context was made, on a thread that the constructor starts
 * and the destructor joins. Both modes go through ServeOne, which accepts a connection, reads one
 * request, records it and sends one answer. A scripted run ends by itself, while the other loops
 * until FStopping is set.
 */
#include "tests/support/FakeHttpServer.h"

#include <unistd.h>

#include <cstdlib>

TFakeHttpServer::TFakeHttpServer(std::vector<THttpAnswer> answers, bool tls, bool wrongCertificate, uint16_t port,
                                 int acceptWaitMs)
    : FListener(port, acceptWaitMs) {
  if (tls) {
    const TTestPki& pki = TestPki();
    FContext = wrongCertificate ? NewServerContext(pki.wrongCertFile, pki.wrongKeyFile)
                                : NewServerContext(pki.certFile, pki.keyFile);
  }
  // Started last, because the thread reads FContext.
  FThread = std::thread([this, answers = std::move(answers)]() mutable { ServeScript(std::move(answers)); });
}

TFakeHttpServer::TFakeHttpServer(THttpAnswerer answerer, const std::string& certFile, const std::string& keyFile)
    : FUntilStopped(true) {
  if (!certFile.empty()) FContext = NewServerContext(certFile, keyFile);
  FThread = std::thread([this, answerer = std::move(answerer)] { ServeUntilStopped(answerer); });
}

TFakeHttpServer::~TFakeHttpServer() {
  if (FUntilStopped) {
    // Set before the knock, so that the woken thread finds it and leaves its loop.
    FStopping = true;
    // A connection of our own wakes the server waiting for one.
    FListener.Knock();
  }
  if (FThread.joinable()) FThread.join();
  if (FContext) SSL_CTX_free(FContext);
}

const std::vector<THttpExchange>& TFakeHttpServer::Exchanges() {
  // The join makes the list readable without a lock. It returns only for a scripted server, as the
  // other mode stops in the destructor.
  if (FThread.joinable()) FThread.join();
  return FExchanges;
}

void TFakeHttpServer::ServeScript(std::vector<THttpAnswer> answers) {
  // The first connection that fails ends the script, and the answers left are not given.
  for (const THttpAnswer& answer : answers)
    if (!ServeOne([&answer](const THttpExchange&) { return answer; })) return;
}

void TFakeHttpServer::ServeUntilStopped(const THttpAnswerer& answerer) {
  while (!FStopping) ServeOne(answerer);
}

bool TFakeHttpServer::ServeOne(const THttpAnswerer& answerer) {
  const int fd = FListener.AcceptOne();
  // The destructor's own knock arrives here as a connection and is closed unanswered.
  if (fd < 0 || FStopping) {
    if (fd >= 0) close(fd);
    return false;
  }
  TServerConnection connection(fd);
  if (FContext && !connection.AcceptTls(FContext)) return false;
  THttpExchange exchange;
  if (!connection.ReadUntil("\r\n\r\n", exchange.head)) return false;
  const std::string length = HeaderOf(exchange.head, "Content-Length");
  // Without a Content-Length the body stays empty.
  if (!length.empty() && !connection.ReadCount(std::strtoul(length.c_str(), nullptr, 10), exchange.body)) return false;
  // Recorded before answering, so a request counts even if its answer cannot be sent.
  FExchanges.push_back(exchange);
  const THttpAnswer answer = answerer(exchange);
  connection.Send("HTTP/1.1 " + answer.status + "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                  "\r\nConnection: close\r\n" + answer.headers + "\r\n" + answer.body);
  return true;
}

std::string HeaderOf(const std::string& head, const std::string& name) {
  // The leading line end ties the match to a whole header name: "Length" does not find
  // "Content-Length". Case must match too.
  const std::string key = "\r\n" + name + ": ";
  const size_t at = head.find(key);
  if (at == std::string::npos) return {};
  const size_t from = at + key.size();
  return head.substr(from, head.find("\r\n", from) - from);
}

std::string PathOf(const std::string& head) {
  // In "GET /ver17 HTTP/1.1" the spaces are at 3 and 10, so six characters from 4 are taken:
  // "/ver17".
  const size_t from = head.find(' ') + 1;
  return head.substr(from, head.find(' ', from) - from);
}

THttpAnswer VersionFileAnswer(const THttpExchange& request) {
  const std::string path = PathOf(request.head);
  if (path == "/download/QuillaneVer.txt") return {"200 OK", "", "18"};
  if (path == "/ver17") return {"200 OK", "", "17"};
  if (path == "/ver18crlf") return {"200 OK", "", "18\r\n"};
  if (path == "/big") return {"200 OK", "", std::string(1 << 20, 'x')};
  if (path == "/to-file") return {"302 Found", "Location: file:///etc/hostname\r\n", ""};
  return {"404 Not Found", "", "missing"};
}
