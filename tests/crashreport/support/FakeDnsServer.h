#pragma once
// A DNS server on 127.0.0.1 over UDP whose answers a test writes, and the
// reply datagrams it sends.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct TDnsDatagram {
  std::string bytes;
  bool fromOtherPort = false;  // sent from a second socket, as a forger would
  int delayMs = 0;             // sent this long after the one before
};

class TFakeDnsServer {
 public:
  using TAnswerer = std::function<std::vector<TDnsDatagram>(const std::string& query)>;
  explicit TFakeDnsServer(TAnswerer answerer);
  ~TFakeDnsServer();
  TFakeDnsServer(const TFakeDnsServer&) = delete;
  TFakeDnsServer& operator=(const TFakeDnsServer&) = delete;
  uint16_t Port() const { return FPort; }
  // The names asked, in order; stops the server.
  std::vector<std::string> Questions();

 private:
  void Serve();
  TAnswerer FAnswerer;
  int FFd = -1;
  int FOtherFd = -1;
  uint16_t FPort = 0;
  std::atomic<bool> FStop{false};
  std::vector<std::string> FQuestions;
  std::thread FThread;
};

// A reply to query naming host as its exchanger (no answer record for an
// empty host); idChange alters the reply's id.
std::string MxReply(const std::string& query, const std::string& host, int idChange = 0);
// The dotted name asked in a query.
std::string QuestionName(const std::string& query);
