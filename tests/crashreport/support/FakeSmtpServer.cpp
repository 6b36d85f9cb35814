/*
 * Plays the server's side of a single SMTP session on its own thread and records the commands, the
 * message and whether TLS was reached. Serve secures the connection first if the script says so,
 * sends the greeting, then hands each line to Answer until that returns false or reading fails.
 * The session record has no lock, so Session joins the thread before giving it out.
 */
#include "tests/crashreport/support/FakeSmtpServer.h"

#include <chrono>

std::string Unstuffed(const std::string& data) {
  std::string text;
  // Only a dot at the start of the data or right after CR LF is dropped, so a line "..a" becomes
  // ".a" and "a.b" stays whole.
  for (size_t i = 0; i < data.size(); ++i)
    if (!(data[i] == '.' && (i == 0 || (i >= 2 && data[i - 2] == '\r' && data[i - 1] == '\n')))) text += data[i];
  return text;
}

TFakeSmtpServer::TFakeSmtpServer(TSmtpScript script)
    : FScript(std::move(script)), FListener(FScript.port, FScript.acceptWaitMs) {
  const TTestPki& pki = TestPki();
  FContext = FScript.wrongCertificate ? NewServerContext(pki.wrongCertFile, pki.wrongKeyFile)
                                      : NewServerContext(pki.certFile, pki.keyFile);
  FThread = std::thread([this] { Serve(); });
}

TFakeSmtpServer::~TFakeSmtpServer() {
  // The handshake on the thread uses the context, so the thread must end before it is freed.
  if (FThread.joinable()) FThread.join();
  SSL_CTX_free(FContext);
}

const TSmtpSession& TFakeSmtpServer::Session() {
  if (FThread.joinable()) FThread.join();
  return FSession;
}

void TFakeSmtpServer::Serve() {
  TServerConnection connection(FListener.AcceptOne());
  if (FScript.implicitTls && !Secure(connection)) return;
  if (!Greet(connection)) return;
  std::string line;
  while (connection.ReadLine(line)) {
    // The line still carries its CR LF, which is cut off so that Answer can compare whole
    // commands.
    line.resize(line.size() - 2);
    FSession.commands.push_back(line);
    if (!Answer(connection, line)) return;
  }
}

bool TFakeSmtpServer::Greet(TServerConnection& connection) {
  const std::string greeting = "220 fake.test ready\r\n";
  if (!FScript.greetingDripMs) return connection.Send(greeting);
  for (char byte : greeting) {
    // The pause comes before each byte, the first included, so a drip of 10 ms delays the 21-byte
    // greeting by at least 210 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(FScript.greetingDripMs));
    if (!connection.Send(std::string(1, byte))) return false;
  }
  return true;
}

bool TFakeSmtpServer::Secure(TServerConnection& connection) {
  FSession.tls = connection.AcceptTls(FContext);
  return FSession.tls;
}

std::string TFakeSmtpServer::EhloReply() const {
  std::string reply = "250-fake.test\r\n";
  // STARTTLS is no longer offered once the connection is encrypted, so a second EHLO gets a
  // shorter reply.
  if (FScript.offerStartTls && !FSession.tls) reply += "250-STARTTLS\r\n";
  return reply + "250 " + FScript.authLine + "\r\n";
}

// A false result ends the session, whether a read or send failed or the script wants the
// connection closed.
bool TFakeSmtpServer::Answer(TServerConnection& connection, const std::string& line) {
  if (line.starts_with("EHLO")) return connection.Send(EhloReply());
  if (line == "STARTTLS") return connection.Send("220 go ahead\r\n") && Secure(connection);
  if (line == "AUTH LOGIN") {
    std::string user, password;
    // The two replies are read here and not by Serve's loop, so Record adds them to the commands,
    // exactly as sent, once both have arrived.
    return connection.Send("334 VXNlcm5hbWU6\r\n") && connection.ReadLine(user) &&
           connection.Send("334 UGFzc3dvcmQ6\r\n") && connection.ReadLine(password) && Record(user) &&
           Record(password) && connection.Send("235 ok\r\n");
  }
  if (line.starts_with("MAIL FROM:") || line.starts_with("RCPT TO:") || line == "RSET")
    return connection.Send("250 ok\r\n");
  if (line == "DATA") {
    std::string data;
    if (!connection.Send("354 go\r\n") || !connection.ReadUntil("\r\n.\r\n", data)) return false;
    // Cuts the final dot and its CR LF but keeps the line end before them: "Hi", CR LF, dot, CR LF
    // is 7 bytes and leaves 4.
    FSession.message = Unstuffed(data.substr(0, data.size() - 3));
    // The message is stored by now, so a session closed without a reply still shows what was
    // received.
    return !FScript.closeBeforeDataReply && connection.Send("250 queued\r\n");
  }
  if (line == "QUIT") {
    connection.Send("221 bye\r\n");
    return false;
  }
  return connection.Send("500 what\r\n");
}

bool TFakeSmtpServer::Record(std::string line) {
  FSession.commands.push_back(line.substr(0, line.size() - 2));
  // Returns true so that the call fits into the chain of conditions in Answer.
  return true;
}
