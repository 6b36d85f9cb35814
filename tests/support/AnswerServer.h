// Test servers on 127.0.0.1 (tests/platform/net/answer_server.py: "http", "https CERT KEY",
// "silent") and the self-signed certificates they present.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kes_test {

// A server process started by a test and ended with it; Port() is 0 when it did not start.
class TAnswerServer {
 public:
  explicit TAnswerServer(std::vector<std::string> args);
  ~TAnswerServer();
  TAnswerServer(const TAnswerServer&) = delete;
  TAnswerServer& operator=(const TAnswerServer&) = delete;

  int Port() const { return FPort; }
  std::string Url(const char* scheme, const char* host, const char* path) const;

 private:
  pid_t FPid = 0;
  int FPort = 0;
};

// Makes dir/cert.pem and dir/key.pem, a one-day certificate for the given DNS names
// (the first is its common name); false when openssl fails.
bool MakeTestCertificate(const std::filesystem::path& dir, const std::vector<std::string>& names);

}  // namespace kes_test
