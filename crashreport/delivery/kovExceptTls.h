#pragma once
// A TCP connection for the mail channels that can switch to TLS: plain
// reads and writes until StartTls, then encrypted ones. The peer's
// certificate chain and host name are always verified.
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/rtl/RtlTypes.h"

// A PEM file of certificates trusted besides the system's; verification stays on.
extern String TlsCaFile;

class TMailSocket {
 public:
  TMailSocket();
  ~TMailSocket();
  TMailSocket(const TMailSocket&) = delete;
  TMailSocket& operator=(const TMailSocket&) = delete;

  // Resolves host (a dotted address or a name) and connects within timeoutSeconds.
  // errorText receives the resolver's message when the name is unknown. Each later step
  // (the handshake, a whole send, a whole reply) is bounded by timeoutSeconds as a whole,
  // however slowly the peer trickles its bytes.
  enum TConnectResult { crOk, crNotFound, crNoConnection };
  TConnectResult Connect(const AnsiString& host, uint16_t port, int32_t timeoutSeconds, String& errorText);
  // The handshake; the certificate must chain to a trusted root and name host.
  bool StartTls(const AnsiString& host);
  bool TlsActive() const;
  bool SendAll(const AnsiString& data);
  using TDeadline = std::chrono::steady_clock::time_point;
  // The end of a step that starts now.
  TDeadline StepDeadline() const;
  // Up to 64 KiB; 0 when the peer closed, -1 on an error or when the deadline passed.
  int32_t Receive(AnsiString& data, TDeadline deadline);
  void Close();

 private:
  bool Handshake();
  struct TState;
  std::unique_ptr<TState> FState;
};
