/*
 * Plays a list of HTTP answers in order, one connection each, optionally over TLS, and records the
 * requests it read. The server thread owns the exchanges while it runs, so readers join it first.
 * A failed accept, handshake or read ends the whole script, leaving the remaining answers unused.
 */
#include "tests/crashreport/support/FakeHttpServer.h"

#include <cstdlib>

TFakeHttpServer::TFakeHttpServer(std::vector<THttpAnswer> answers, bool tls, bool wrongCertificate,
                                 uint16_t port, int acceptWaitMs)
    : FAnswers(std::move(answers)), FListener(port, acceptWaitMs) {
  if (tls) {
    const TTestPki& pki = TestPki();
    FContext = wrongCertificate ? NewServerContext(pki.wrongCertFile, pki.wrongKeyFile)
                                : NewServerContext(pki.certFile, pki.keyFile);
  }
  // Starts last, since Serve uses the listener and the TLS context.
  FThread = std::thread([this] { Serve(); });
}

TFakeHttpServer::~TFakeHttpServer() {
  // Waits for the script to end; the context can be freed only once the thread has finished with
  // it.
  if (FThread.joinable()) FThread.join();
  if (FContext) SSL_CTX_free(FContext);
}

const std::vector<THttpExchange>& TFakeHttpServer::Exchanges() {
  if (FThread.joinable()) FThread.join();
  return FExchanges;
}

void TFakeHttpServer::Serve() {
  for (const THttpAnswer& answer : FAnswers) {
    const int fd = FListener.AcceptOne();
    if (fd < 0) return;
    TServerConnection connection(fd);
    if (FContext && !connection.AcceptTls(FContext)) return;
    THttpExchange exchange;
    if (!connection.ReadUntil("\r\n\r\n", exchange.head)) return;
    const std::string length = HeaderOf(exchange.head, "Content-Length");
    if (!length.empty() && !connection.ReadCount(std::strtoul(length.c_str(), nullptr, 10), exchange.body)) return;
    // Recorded before the answer goes out, so whoever has received an answer finds its request in
    // the list after the join.
    FExchanges.push_back(exchange);
    connection.Send("HTTP/1.1 " + answer.status + "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                    "\r\nConnection: close\r\n" + answer.headers + "\r\n" + answer.body);
  }
}

std::string HeaderOf(const std::string& head, const std::string& name) {
  // The leading line break makes the name match from the start of a line, so "Length" does not
  // match inside "Content-Length". Case must match exactly.
  const std::string key = "\r\n" + name + ": ";
  const size_t at = head.find(key);
  if (at == std::string::npos) return {};
  const size_t from = at + key.size();
  return head.substr(from, head.find("\r\n", from) - from);
}
