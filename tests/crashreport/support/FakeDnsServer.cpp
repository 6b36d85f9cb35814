/*
 * Answers UDP queries on the loopback address with datagrams that a callback makes from each
 * query. The constructor opens both sockets before it starts the thread, so the port is known as
 * soon as the object exists. The thread alone appends to the question list, which has no lock, so
 * Questions stops and joins it before copying the list.
 */
#include "tests/crashreport/support/FakeDnsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

int LoopbackUdp(uint16_t* port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  // The port stays 0 in the request, so the system picks a free one and getsockname reads it back.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  if (port) *port = ntohs(address.sin_port);
  return fd;
}

// Puts a length byte before each part and a zero at the end: "mx.test" becomes 2 "mx" 4 "test" 0.
std::string Labels(const std::string& host) {
  std::string labels;
  size_t from = 0;
  while (from <= host.size()) {
    size_t dot = host.find('.', from);
    if (dot == std::string::npos) dot = host.size();
    labels += char(dot - from) + host.substr(from, dot - from);
    from = dot + 1;
  }
  return labels + '\0';
}

}  // namespace

TFakeDnsServer::TFakeDnsServer(TAnswerer answerer) : FAnswerer(std::move(answerer)) {
  FFd = LoopbackUdp(&FPort);
  FOtherFd = LoopbackUdp(nullptr);
  FThread = std::thread([this] { Serve(); });
}

TFakeDnsServer::~TFakeDnsServer() {
  // The thread must have ended before the sockets it uses are closed.
  Questions();
  close(FFd);
  close(FOtherFd);
}

std::vector<std::string> TFakeDnsServer::Questions() {
  FStop = true;
  // A later call finds nothing to join and returns the same list.
  if (FThread.joinable()) FThread.join();
  return FQuestions;
}

void TFakeDnsServer::Serve() {
  while (!FStop) {
    pollfd waiting{FFd, POLLIN, 0};
    // The 100 ms limit lets the loop notice FStop when no query comes.
    if (poll(&waiting, 1, 100) != 1) continue;
    char buffer[512];
    sockaddr_in client{};
    socklen_t size = sizeof client;
    const ssize_t got = recvfrom(FFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&client), &size);
    if (got <= 0) continue;
    const std::string query(buffer, size_t(got));
    FQuestions.push_back(QuestionName(query));
    for (const TDnsDatagram& datagram : FAnswerer(query)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(datagram.delayMs));
      sendto(datagram.fromOtherPort ? FOtherFd : FFd, datagram.bytes.data(), datagram.bytes.size(), 0,
             reinterpret_cast<sockaddr*>(&client), size);
    }
  }
}

std::string QuestionName(const std::string& query) {
  std::string name;
  // Names start after the 12-byte header; each step passes a length byte and its label.
  for (size_t at = 12; at < query.size() && query[at] != 0; at += 1 + size_t(uint8_t(query[at]))) {
    if (!name.empty()) name += '.';
    name += query.substr(at + 1, size_t(uint8_t(query[at])));
  }
  return name;
}

std::string MxReply(const std::string& query, const std::string& host, int idChange) {
  std::string reply = query;
  // Changes just the low byte of the id, so an idChange of 256 would leave it as it was.
  reply[1] = char(uint8_t(reply[1]) + idChange);
  reply[2] = char(0x81);
  reply[3] = char(0x80);
  reply[7] = host.empty() ? 0 : 1;
  if (host.empty()) return reply;
  const std::string exchanger = Labels(host);
  // C0 0C points back to the name at offset 12 in the copied question; type 15 (MX), class 1 and a
  // lifetime of 3600 seconds follow.
  reply += std::string("\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10", 10);
  reply += char(0);
  // The data is a 2-byte preference and the encoded host: "mx.test" takes 9 bytes, so 11.
  reply += char(exchanger.size() + 2);
  reply += std::string("\x00\x0A", 2) + exchanger;
  return reply;
}
