/*
 * Runs a GET in a separate program and turns its output back into a body or an EHttpError. The
 * request travels as seven arguments, and the answer comes back through a pipe that is read to its
 * end, with regular checks for cancelling and for a helper that hangs. The helper is then waited
 * for, and its exit status decides how the text after the first line is understood.
 */
#include "platform/net/HttpHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "platform/net/HttpClient.h"
#include "platform/rtl/ProgramStart.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr int kPollMs = 250;
// The helper's own time-out ends it; this bound only catches a helper that hangs.
constexpr int kGraceMs = 10000;

struct THelperRun {
  pid_t pid = -1;
  int output = -1;
};

THelperRun StartHelper(const std::string& path, const std::vector<std::string>& arguments) {
  int pipeFds[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile; a stray copy of the
  // write end would hold back the end of the output.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw EHttpError(u"HTTP helper could not start", 0);
  THelperRun run;
  run.pid = StartProgram(path, arguments, {.output = pipeFds[1]});
  const bool failed = run.pid < 0;
  // The parent's copy of the write end has to go, or read would never report the end even after
  // the helper exits.
  close(pipeFds[1]);
  if (failed) {
    close(pipeFds[0]);
    throw EHttpError(u"HTTP helper missing: " + Utf8ToString(path), 0);
  }
  run.output = pipeFds[0];
  return run;
}

// Ends the helper (killed unless it already ended) and gives its exit status, -1 when killed.
int EndHelper(THelperRun& run, bool kill) {
  close(run.output);
  // Killing comes before the wait, which would otherwise last until the helper ended by itself.
  if (kill) ::kill(run.pid, SIGKILL);
  return WaitForProgram(run.pid);
}

// Reads the helper's whole output; false when cancelled, too long or past the deadline, with
// why in failure.
bool ReadOutput(THelperRun& run, std::size_t limit, int deadlineMs, const std::function<bool()>& cancelled,
                std::string& output, String& failure) {
  const auto fail = [&failure](const char16_t* why) {
    failure = why;
    return false;
  };
  char buffer[16384];
  for (int waitedMs = 0;;) {
    if (cancelled && cancelled()) return fail(u"HTTP request cancelled");
    pollfd ready{run.output, POLLIN, 0};
    const int events = poll(&ready, 1, kPollMs);
    // Only polls that bring nothing are counted. With a time-out of 30000 ms the bound is 40000:
    // 160 silent polls reach it and the 161st fails.
    if (events == 0 && (waitedMs += kPollMs) > deadlineMs) return fail(u"HTTP request failed: time-out");
    // An interrupted poll lands here too and is retried, after asking about cancelling again.
    if (events <= 0) continue;
    const ssize_t count = read(run.output, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(u"HTTP helper failed");
    }
    output.append(buffer, static_cast<std::size_t>(count));
    if (output.size() > limit) return fail(u"HTTP answer larger than the limit");
  }
}

}  // namespace

std::vector<std::string> HelperArguments(const THttpHelperRequest& request) {
  // The order is a contract with RequestFromArguments, which reads the same positions; change both
  // together.
  return {request.Url,
          std::to_string(request.TimeoutMs),
          std::to_string(request.MaxBodySize),
          request.CaFile,
          request.Host,
          std::to_string(request.Port),
          request.Address};
}

bool RequestFromArguments(const std::vector<std::string>& arguments, THttpHelperRequest& request) {
  if (arguments.size() != 7) return false;
  const auto number = [](const std::string& text, auto& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "30x" stops early, an empty text gives an error and "-5" is
    // negative, so all three are refused.
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
  };
  // The texts are stored before the numbers are checked, so request may be partly filled when the
  // result is false.
  request.Url = arguments[0];
  request.CaFile = arguments[3];
  request.Host = arguments[4];
  request.Address = arguments[6];
  return number(arguments[1], request.TimeoutMs) && number(arguments[2], request.MaxBodySize) &&
         number(arguments[5], request.Port) && request.TimeoutMs > 0;
}

std::string HttpHelperPath() {
  std::error_code error;
  return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "kes_http_get").string();
}

TBytes GetBytesThroughHelper(const THttpHelperRequest& request, const std::function<bool()>& cancelled,
                             int& responseCode) {
  responseCode = 0;
  THelperRun run = StartHelper(HttpHelperPath(), HelperArguments(request));
  std::string output;
  String failure;
  // The extra 64 bytes leave room for the status line before a body of full size; the helper
  // applies the exact body limit itself.
  const std::size_t limit = static_cast<std::size_t>(request.MaxBodySize) + 64;
  const bool whole = ReadOutput(run, limit, request.TimeoutMs + kGraceMs, cancelled, output, failure);
  const int exitStatus = EndHelper(run, !whole);
  if (!whole) throw EHttpError(failure, 0);
  const std::size_t lineEnd = output.find('\n');
  // Only 0 and 1 come with an answer. The helper returns 2 for bad arguments or output it could
  // not flush, and a killed one gives -1.
  if ((exitStatus != 0 && exitStatus != 1) || lineEnd == std::string::npos)
    throw EHttpError(u"HTTP helper ended without an answer", 0);
  std::from_chars(output.data(), output.data() + lineEnd, responseCode);
  // Only the first line break separates; later ones belong to the text or body.
  if (exitStatus == 1) throw EHttpError(Utf8ToString(output.substr(lineEnd + 1)), responseCode);
  return TBytes(output.begin() + static_cast<std::ptrdiff_t>(lineEnd + 1), output.end());
}
