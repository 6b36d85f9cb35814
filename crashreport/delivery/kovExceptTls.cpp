/*
 * Carries bytes over one non-blocking TCP socket, in the clear at first and through OpenSSL once
 * StartTls has succeeded. Connect opens the descriptor and stores the time-out that later steps
 * turn into deadlines; StartTls needs that descriptor and leaves an SSL object in the shared
 * state, whose presence decides between encrypted and plain calls in SendAll and Receive. A call
 * that cannot finish yet waits in AwaitReady or AwaitTls and is then repeated until its deadline.
 * Close undoes it all and leaves the state as it was before Connect, apart from the time-out.
 */
#include "crashreport/delivery/kovExceptTls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "crashreport/delivery/kovSendDeadline.h"
#include "platform/rtl/Unicode.h"

String TlsCaFile;

struct TMailSocket::TState {
  int fd = -1;
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
  int32_t timeoutSeconds = 0;
};

namespace {

using TClock = std::chrono::steady_clock;

// A step's own time-out, never past the deadline of a send nobody watches.
TClock::time_point DeadlineIn(int32_t seconds) {
  // With 30 seconds asked and the send's deadline 10 seconds away, the step gets 10. The steady
  // clock keeps a deadline in place when the wall clock is set.
  return std::min(TClock::now() + std::chrono::seconds(seconds), SendDeadline());
}

// Waits for the socket to be ready for events until the deadline; false at the deadline.
bool AwaitReady(int fd, short events, TClock::time_point deadline) {
  for (;;) {
    // Worked out anew each round, so interrupted polls cannot stretch the wait. Less than a
    // millisecond left rounds to 0 and counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0) return false;
    pollfd waiting{fd, events, 0};
    // The cap keeps the value within poll's int. A poll that merely times out returns 0 and goes
    // round again, so waits beyond a minute still work.
    const int ready = poll(&waiting, 1, int(std::min<long long>(left, 60000)));
    // Errors and hang-ups count as ready too; the caller's next socket call then reports them.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// The socket stays non-blocking: every wait is a poll bounded by its step's deadline.
bool ConnectWithin(int fd, const sockaddr* address, socklen_t length, int32_t seconds) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (connect(fd, address, length) == 0) return true;
  int error = 0;
  socklen_t size = sizeof error;
  // A writable socket only says that the attempt has ended. SO_ERROR tells whether it succeeded.
  return errno == EINPROGRESS && AwaitReady(fd, POLLOUT, DeadlineIn(seconds)) &&
         getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// After an encrypted call that could not finish: waits for what it wants, false when it
// failed or the deadline passed.
bool AwaitTls(SSL* ssl, int fd, int result, TClock::time_point deadline) {
  // Needs the result of the call just made on this ssl, and also looks at the thread's error
  // queue, which is why failing paths empty that queue.
  const int reason = SSL_get_error(ssl, result);
  // The direction comes from OpenSSL, not from the operation: a read may have to send first, and a
  // write may have to receive.
  if (reason == SSL_ERROR_WANT_READ) return AwaitReady(fd, POLLIN, deadline);
  if (reason == SSL_ERROR_WANT_WRITE) return AwaitReady(fd, POLLOUT, deadline);
  return false;
}

// Names the expected peer: an address literal is matched against the
// certificate's addresses, anything else against its host names.
bool ExpectPeer(SSL* ssl, const AnsiString& host) {
  in6_addr probe{};
  // Only the return values matter here; the probe is an in6_addr because that has room for either
  // family.
  if (inet_pton(AF_INET, host.c_str(), &probe) == 1 || inet_pton(AF_INET6, host.c_str(), &probe) == 1)
    return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
  // Server name indication carries host names only, so address literals have returned before this
  // point.
  SSL_set_tlsext_host_name(ssl, host.c_str());
  return SSL_set1_host(ssl, host.c_str()) == 1;
}

SSL_CTX* NewClientContext() {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  if (!context) return nullptr;
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_default_verify_paths(context);
  if (!TlsCaFile.empty()) SSL_CTX_load_verify_locations(context, StringToUtf8(TlsCaFile).c_str(), nullptr);
  // With this mode a client handshake fails when the server's chain does not verify.
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  return context;
}

}  // namespace

TMailSocket::TMailSocket() : FState(std::make_unique<TState>()) {}

TMailSocket::~TMailSocket() { Close(); }

TMailSocket::TConnectResult TMailSocket::Connect(const AnsiString& host, uint16_t port, int32_t timeoutSeconds,
                                                 String& errorText) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int lookup = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0 || !found) {
    errorText = Utf8ToString(gai_strerror(lookup));
    return crNotFound;
  }
  // The hints leave the family open, so the socket takes that of the address found. The old
  // descriptor is overwritten, so Close has to come between two Connects.
  FState->fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool connected =
      FState->fd >= 0 && ConnectWithin(FState->fd, found->ai_addr, found->ai_addrlen, timeoutSeconds);
  // The address passed to ConnectWithin lies inside this list, so it can be freed only now.
  freeaddrinfo(found);
  if (!connected) return crNoConnection;
  FState->timeoutSeconds = timeoutSeconds;
  return crOk;
}

bool TMailSocket::StartTls(const AnsiString& host) {
  if (FState->fd < 0 || FState->ssl) return false;
  FState->context = NewClientContext();
  if (!FState->context) return false;
  FState->ssl = SSL_new(FState->context);
  // Name and descriptor must be set before the handshake, which sends the server name in its first
  // message and checks the certificate on the way.
  if (!FState->ssl || !ExpectPeer(FState->ssl, host) || SSL_set_fd(FState->ssl, FState->fd) != 1 || !Handshake() ||
      SSL_get_verify_result(FState->ssl) != X509_V_OK) {
    ERR_clear_error();
    SSL_free(FState->ssl);
    // A null ssl makes SendAll and Receive use plain calls, so a caller that needs encryption has
    // to stop on false.
    FState->ssl = nullptr;
    return false;
  }
  return true;
}

bool TMailSocket::Handshake() {
  // Fixed before the loop, so all round trips of the handshake share one time-out.
  const auto deadline = DeadlineIn(FState->timeoutSeconds);
  for (;;) {
    const int result = SSL_connect(FState->ssl);
    if (result == 1) return true;
    if (!AwaitTls(FState->ssl, FState->fd, result, deadline)) return false;
  }
}

bool TMailSocket::TlsActive() const { return FState->ssl != nullptr; }

TMailSocket::TDeadline TMailSocket::StepDeadline() const { return DeadlineIn(FState->timeoutSeconds); }

bool TMailSocket::SendAll(const AnsiString& data) {
  if (FState->fd < 0) return false;
  const auto deadline = StepDeadline();
  size_t done = 0;
  while (done < data.size()) {
    // 16384 bytes is the most one TLS record holds. A repeated SSL_write must get the same data
    // and length, and does, because done moves only after a success.
    const size_t chunk = std::min<size_t>(data.size() - done, 16384);
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // could end the process.
    const long put = FState->ssl ? SSL_write(FState->ssl, data.data() + done, int(chunk))
                                 : send(FState->fd, data.data() + done, chunk, MSG_NOSIGNAL);
    if (put > 0) {
      done += size_t(put);
      continue;
    }
    const bool ready =
        FState->ssl ? AwaitTls(FState->ssl, FState->fd, int(put), deadline)
                    : put < 0 && (errno == EAGAIN || errno == EINTR) && AwaitReady(FState->fd, POLLOUT, deadline);
    if (!ready) {
      ERR_clear_error();
      return false;
    }
  }
  return true;
}

// Appends to data and never clears it. The caller passes the deadline so that several calls
// reading one reply can share it.
int32_t TMailSocket::Receive(AnsiString& data, TDeadline deadline) {
  if (FState->fd < 0) return -1;
  char buffer[65536];
  for (;;) {
    // Reads before waiting, because decrypted bytes may already sit inside the SSL object, where
    // poll cannot see them.
    const long got =
        FState->ssl ? SSL_read(FState->ssl, buffer, sizeof buffer) : recv(FState->fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      data.append(buffer, size_t(got));
      return int32_t(got);
    }
    if (FState->ssl) {
      // This is the peer's proper TLS closing message. A connection dropped without it ends in -1,
      // while a plain connection reports its end as 0 below.
      if (SSL_get_error(FState->ssl, int(got)) == SSL_ERROR_ZERO_RETURN) return 0;
      if (AwaitTls(FState->ssl, FState->fd, int(got), deadline)) continue;
      ERR_clear_error();
      return -1;
    }
    if (got == 0) return 0;
    if ((errno != EAGAIN && errno != EINTR) || !AwaitReady(FState->fd, POLLIN, deadline)) return -1;
  }
}

// Each member is reset once released, so the destructor can call this again after an explicit
// Close.
void TMailSocket::Close() {
  if (FState->ssl) {
    SSL_shutdown(FState->ssl);
    SSL_free(FState->ssl);
    FState->ssl = nullptr;
  }
  if (FState->context) {
    SSL_CTX_free(FState->context);
    FState->context = nullptr;
  }
  if (FState->fd >= 0) close(FState->fd);
  FState->fd = -1;
}
