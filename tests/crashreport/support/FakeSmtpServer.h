#pragma once
// A scripted SMTP server on 127.0.0.1: one session, served on a thread of its own.
#include <openssl/ssl.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestTls.h"

struct TSmtpScript {
  bool implicitTls = false;
  bool offerStartTls = false;
  std::string authLine = "AUTH LOGIN PLAIN";
  bool wrongCertificate = false;
  bool closeBeforeDataReply = false;
  uint16_t port = 0;  // 0: a free one
  int acceptWaitMs = 10000;
  int greetingDripMs = 0;  // the greeting one byte at a time, this far apart
};

// What the fake server saw: every command line and the message, dots removed.
struct TSmtpSession {
  std::vector<std::string> commands;
  std::string message;
  bool tls = false;
};

class TFakeSmtpServer {
 public:
  explicit TFakeSmtpServer(TSmtpScript script);
  ~TFakeSmtpServer();
  TFakeSmtpServer(const TFakeSmtpServer&) = delete;
  TFakeSmtpServer& operator=(const TFakeSmtpServer&) = delete;
  uint16_t Port() const { return FListener.Port(); }
  // Waits until the session is over.
  const TSmtpSession& Session();

 private:
  void Serve();
  bool Secure(TServerConnection& connection);
  bool Greet(TServerConnection& connection);
  std::string EhloReply() const;
  bool Answer(TServerConnection& connection, const std::string& line);
  bool Record(std::string line);

  TSmtpScript FScript;
  SSL_CTX* FContext = nullptr;
  TLoopbackListener FListener;
  TSmtpSession FSession;
  std::thread FThread;
};

// The message as the receiver reads it: a line's leading dot removed.
std::string Unstuffed(const std::string& data);
