/*
 * Makes a throwaway root and three certificates with the openssl command, and gives fake servers
 * blocking loopback sockets that speak plain text or TLS. TestPki hands out the file paths,
 * NewServerContext loads a pair of them, and AcceptOne yields a descriptor for a TServerConnection
 * to own. Reads go through Fill into FPending, and ReadUntil and ReadCount cut their results off
 * its front, so bytes that arrive early wait for the next call. AcceptTls has to come before the
 * first TLS read or write, since Fill and Send choose their channel by whether FSsl is set.
 */
#include "tests/support/TestTls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Plain storage, so that the clean-up at exit needs no destroyed object.
char gFolder[512];

void Run(const std::string& command) {
  // The command's own output is thrown away, so the command line in the exception is what tells a
  // failure apart.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A key and a certificate signed by the test root for the given names.
void SignedCertificate(const std::string& folder, const std::string& name, const std::string& altNames) {
  const std::string base = folder + "/" + name;
  Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + base + ".key -out " + base +
      ".csr -subj /CN=" + name);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openssl reads it.
  std::ofstream(base + ".ext") << "subjectAltName=" << altNames << "\nbasicConstraints=CA:FALSE\n";
  Run("openssl x509 -req -in " + base + ".csr -CA " + folder + "/ca.pem -CAkey " + folder +
      "/ca.key -CAcreateserial -days 2 -out " + base + ".pem -extfile " + base + ".ext");
}

TTestPki MakePki() {
  // The process id keeps test programs that run side by side out of each other's folder.
  const std::string folder = (std::filesystem::temp_directory_path() / ("kovpki" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  // The root comes first: each SignedCertificate call signs with its ca.pem and ca.key.
  Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -keyout " + folder +
      "/ca.key -out " + folder + "/ca.pem -subj /CN=KovTestRoot" +
      " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  SignedCertificate(folder, "localhost", "DNS:localhost,IP:127.0.0.1");
  SignedCertificate(folder, "elsewhere.test", "DNS:elsewhere.test");
  SignedCertificate(folder, "kestrune.test", "DNS:kestrune.test,DNS:localhost");
  snprintf(gFolder, sizeof gFolder, "%s", folder.c_str());
  std::atexit([] { std::filesystem::remove_all(gFolder); });
  return {folder + "/ca.pem",
          folder + "/localhost.pem",
          folder + "/localhost.key",
          folder + "/elsewhere.test.pem",
          folder + "/elsewhere.test.key",
          folder + "/kestrune.test.pem",
          folder + "/kestrune.test.key"};
}

}  // namespace

const TTestPki& TestPki() {
  // Built on the first call; if MakePki throws, the next call tries again.
  static const TTestPki pki = MakePki();
  return pki;
}

SSL_CTX* NewServerContext(const std::string& certFile, const std::string& keyFile) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate_chain_file(context, certFile.c_str());
  SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM);
  return context;
}

TServerConnection::~TServerConnection() { Close(); }

// Blocks until the handshake ends. After a failure FSsl stays set, and Close frees it.
bool TServerConnection::AcceptTls(SSL_CTX* context) {
  // A client that refuses the certificate hangs up while the handshake still
  // writes its alert; that must fail the write, not end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  FSsl = SSL_new(context);
  SSL_set_fd(FSsl, FFd);
  return SSL_accept(FSsl) == 1;
}

bool TServerConnection::Send(const std::string& data) {
  if (FSsl) return SSL_write(FSsl, data.data(), int(data.size())) == int(data.size());
  return send(FFd, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size());
}

bool TServerConnection::Fill() {
  char buffer[4096];
  // Zero is the peer's close and a negative value an error or the receive limit set in AcceptOne;
  // both end the read.
  const long got = FSsl ? SSL_read(FSsl, buffer, sizeof buffer) : recv(FFd, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  FPending.append(buffer, size_t(got));
  return true;
}

bool TServerConnection::ReadUntil(const std::string& terminator, std::string& data) {
  size_t at;
  // The whole buffer is searched after each Fill, so a terminator split between two reads is still
  // found. With "a\r\nb" pending and "\r\n" sought, at is 1, data takes 3 bytes and "b" stays.
  while ((at = FPending.find(terminator)) == std::string::npos)
    if (!Fill()) return false;
  data = FPending.substr(0, at + terminator.size());
  FPending.erase(0, at + terminator.size());
  return true;
}

bool TServerConnection::ReadCount(size_t count, std::string& data) {
  while (FPending.size() < count)
    if (!Fill()) return false;
  data = FPending.substr(0, count);
  FPending.erase(0, count);
  return true;
}

bool TServerConnection::ReadLine(std::string& line) { return ReadUntil("\r\n", line); }

void TServerConnection::Close() {
  if (FSsl) {
    // The TLS goodbye travels over the socket, so it precedes close. Resetting both members lets
    // the destructor call Close again.
    SSL_shutdown(FSsl);
    SSL_free(FSsl);
    FSsl = nullptr;
  }
  if (FFd >= 0) close(FFd);
  FFd = -1;
}

TLoopbackListener::TLoopbackListener(uint16_t port, int acceptWaitMs) : FAcceptWaitMs(acceptWaitMs) {
  FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int reuse = 1;
  setsockopt(FFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(FFd, reinterpret_cast<sockaddr*>(&address), size);
  listen(FFd, 4);
  // For port 0 the system picks a free port at bind; this reads back which.
  getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &size);
  FPort = ntohs(address.sin_port);
}

TLoopbackListener::~TLoopbackListener() {
  if (FFd >= 0) close(FFd);
}

int TLoopbackListener::AcceptOne() {
  pollfd waiting{FFd, POLLIN, 0};
  if (poll(&waiting, 1, FAcceptWaitMs) != 1) return -1;
  const int fd = accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) {
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  return fd;
}

// The listen queue completes the connection without an accept, so AcceptOne returns a real
// descriptor whose first read finds the end.
void TLoopbackListener::Knock() const {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(FPort);
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  close(fd);
}
