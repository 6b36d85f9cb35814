#pragma once
// Certificates made for the tests with the openssl command, and a server-side
// TLS wrapper for the fake servers.
#include <openssl/ssl.h>

#include <string>

struct TTestPki {
  std::string caFile;    // the test root, to be trusted
  std::string certFile;  // localhost and 127.0.0.1, signed by the root
  std::string keyFile;
  std::string wrongCertFile;  // signed by the root, for another host only
  std::string wrongKeyFile;
  std::string namedCertFile;  // kestrune.test and localhost but not 127.0.0.1, signed by the root
  std::string namedKeyFile;
};

// Made once per process in a temporary folder.
const TTestPki& TestPki();

// A server context for the certificate and key; freed by the caller.
SSL_CTX* NewServerContext(const std::string& certFile, const std::string& keyFile);

// A blocking connection on the server side, plain until Accept is called.
class TServerConnection {
 public:
  explicit TServerConnection(int fd) : FFd(fd) {}
  ~TServerConnection();
  TServerConnection(const TServerConnection&) = delete;
  TServerConnection& operator=(const TServerConnection&) = delete;
  bool AcceptTls(SSL_CTX* context);
  bool Send(const std::string& data);
  // One line with its CR LF; false when the peer closed or went silent.
  bool ReadLine(std::string& line);
  // Bytes up to and including the terminator.
  bool ReadUntil(const std::string& terminator, std::string& data);
  bool ReadCount(size_t count, std::string& data);
  void Close();

 private:
  bool Fill();
  int FFd;
  SSL* FSsl = nullptr;
  std::string FPending;
};

// A listening socket on 127.0.0.1 and the given port, or a free one; accepts
// one connection within the wait (-1 otherwise).
class TLoopbackListener {
 public:
  explicit TLoopbackListener(uint16_t port = 0, int acceptWaitMs = 10000);
  ~TLoopbackListener();
  TLoopbackListener(const TLoopbackListener&) = delete;
  TLoopbackListener& operator=(const TLoopbackListener&) = delete;
  uint16_t Port() const { return FPort; }
  int AcceptOne();
  // Connects once and hangs up, which wakes a waiting AcceptOne.
  void Knock() const;

 private:
  int FFd = -1;
  uint16_t FPort = 0;
  int FAcceptWaitMs;
};
