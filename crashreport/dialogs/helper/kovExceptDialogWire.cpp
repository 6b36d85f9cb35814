/*
 * Turns numbers, texts and box records into byte strings and carries them through a pipe as
 * frames. An encoder fills a TWireWriter, WriteFrame sends its data, and on the other side
 * ReadFrame returns the payload for a TWireReader to take apart. The payload holds no field names,
 * so reading must follow the order of writing exactly. A reader that runs short remembers it,
 * which lets a decoder read straight through and ask Ok() once at the end.
 */
#include "crashreport/dialogs/helper/kovExceptDialogWire.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A reader that has gone must not end the writer through SIGPIPE: the signal is held back
// while writing and a pending one is taken away.
class TNoBrokenPipeSignal {
 public:
  // The pending state is noted before the signal is blocked, so the destructor can tell a SIGPIPE
  // raised by these writes from one that was already waiting for somebody else.
  TNoBrokenPipeSignal() {
    sigemptyset(&FPipe);
    sigaddset(&FPipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    FWasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &FPipe, &FOld);
  }
  ~TNoBrokenPipeSignal() {
    if (!FWasPending) {
      const timespec none{0, 0};
      // The zero timeout takes a pending signal without waiting. This has to come before the old
      // mask returns, because unblocking would deliver the signal at once.
      while (sigtimedwait(&FPipe, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
  }
  TNoBrokenPipeSignal(const TNoBrokenPipeSignal&) = delete;
  TNoBrokenPipeSignal& operator=(const TNoBrokenPipeSignal&) = delete;

 private:
  sigset_t FPipe{}, FOld{};
  bool FWasPending = false;
};

// A pipe may accept only part of the data, so the loop goes on from where the last write stopped.
// With SIGPIPE blocked, a closed reader shows up as a failed write and gives false.
bool WriteAll(int fd, const char* data, size_t size) {
  const TNoBrokenPipeSignal quiet;
  while (size > 0) {
    const ssize_t done = write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= size_t(done);
  }
  return true;
}

// End of input before size bytes gives false, even if some bytes have arrived. A size of zero
// succeeds without reading, which is what a frame with no payload needs.
bool ReadAll(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t got = read(fd, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= size_t(got);
  }
  return true;
}

// Works from the highest byte down: 2C 01 00 00 gives 0x12C, or 300. Without the cast to uint8_t a
// byte above 7F could be sign-extended and spoil the higher bits.
uint32_t ReadLe(const char* bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | uint8_t(bytes[i]);
  return value;
}

void AppendLe(AnsiString& data, uint32_t value) {
  for (int i = 0; i < 4; ++i) data.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

void TWireWriter::Int(int32_t value) { AppendLe(FData, uint32_t(value)); }

// The length counts UTF-16 units, not bytes: "Ok" is written as 02 00 00 00 4F 00 6B 00.
void TWireWriter::Text(const String& text) {
  Int(int32_t(text.size()));
  for (char16_t c : text) {
    FData.push_back(char(c & 0xFF));
    FData.push_back(char(c >> 8));
  }
}

void TWireWriter::Bytes(const AnsiString& bytes) {
  Int(int32_t(bytes.size()));
  FData += bytes;
}

void TWireWriter::Pairs(const TTextPairs& pairs) {
  Int(int32_t(pairs.size()));
  for (const auto& [name, content] : pairs) {
    Text(name);
    Text(content);
  }
}

// Only checks; the caller moves FPos afterwards. FPos never passes the end, so the subtraction
// cannot wrap, while adding count to FPos could. Once FOk is false, later calls fail too, even for
// zero bytes.
bool TWireReader::Take(size_t count) {
  if (!FOk || count > FData.size() - FPos) FOk = false;
  return FOk;
}

int32_t TWireReader::Int() {
  if (!Take(4)) return 0;
  const uint32_t value = ReadLe(FData.data() + FPos);
  FPos += 4;
  return int32_t(value);
}

String TWireReader::Text() {
  const int32_t length = Int();
  if (length < 0 || !Take(size_t(length) * 2)) return {};
  String text(size_t(length), u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = char16_t(uint8_t(FData[FPos + 2 * i]) | (uint8_t(FData[FPos + 2 * i + 1]) << 8));
  FPos += text.size() * 2;
  return text;
}

AnsiString TWireReader::Bytes() {
  const int32_t length = Int();
  if (length < 0 || !Take(size_t(length))) return {};
  AnsiString bytes = FData.substr(FPos, size_t(length));
  FPos += bytes.size();
  return bytes;
}

// A failed read ends the loop, so a huge count cannot keep it running, and a half-read pair is
// dropped. Pairs read before the failure are still returned, so callers must check Ok().
TTextPairs TWireReader::Pairs() {
  TTextPairs pairs;
  const int32_t count = Int();
  for (int32_t i = 0; i < count && FOk; ++i) {
    String name = Text();
    String content = Text();
    if (FOk) pairs.emplace_back(std::move(name), std::move(content));
  }
  return pairs;
}

// DecodeRecord mirrors this order field by field; a field added or moved here must change there as
// well. Each flag takes four bytes, as Bool writes an Int.
AnsiString EncodeRecord(const TBoxRecord& record) {
  TWireWriter out;
  out.Int(record.kind);
  for (bool flag : {record.beep, record.frozen, record.canContinue, record.continueSetting, record.autoShowBugReport,
                    record.noOwnerDraw})
    out.Bool(flag);
  for (const String& text : {record.body, record.title, record.message}) out.Text(text);
  for (int32_t b = 0; b < kButtonCount; ++b) {
    out.Text(record.captions[size_t(b)]);
    out.Bool(record.visible[size_t(b)]);
  }
  for (int32_t value : {record.focusedButton, record.timerButton, record.autoDelay, record.widthHint, record.heightHint,
                        record.detailsHotKey})
    out.Int(value);
  for (const AnsiString& picture : record.pictures) out.Bytes(picture);
  return out.Data();
}

// Fields go straight into record, so after a false result it may be partly overwritten. Only an
// unknown kind is refused before anything is changed.
bool DecodeRecord(const AnsiString& data, TBoxRecord& record) {
  TWireReader in(data);
  const int32_t kind = in.Int();
  if (kind != bkFull && kind != bkDetail && kind != bkSimple) return false;
  record.kind = TBoxKind(kind);
  for (bool* flag : {&record.beep, &record.frozen, &record.canContinue, &record.continueSetting,
                     &record.autoShowBugReport, &record.noOwnerDraw})
    *flag = in.Bool();
  for (String* text : {&record.body, &record.title, &record.message}) *text = in.Text();
  for (int32_t b = 0; b < kButtonCount; ++b) {
    record.captions[size_t(b)] = in.Text();
    record.visible[size_t(b)] = in.Bool();
  }
  for (int32_t* value : {&record.focusedButton, &record.timerButton, &record.autoDelay, &record.widthHint,
                         &record.heightHint, &record.detailsHotKey})
    *value = in.Int();
  for (AnsiString& picture : record.pictures) picture = in.Bytes();
  // -1 is accepted besides the button indexes 0 to kButtonCount - 1.
  if (record.timerButton >= kButtonCount || record.timerButton < -1) return false;
  return in.Ok();
}

// An oversized payload is refused before a byte is sent, so the stream stays at a frame boundary.
// Five bytes of payload make a frame of 13.
bool WriteFrame(int fd, TWireTag tag, const AnsiString& payload) {
  if (payload.size() > kMaxFrame) return false;
  AnsiString frame;
  AppendLe(frame, uint32_t(tag));
  AppendLe(frame, uint32_t(payload.size()));
  frame += payload;
  return WriteAll(fd, frame.data(), frame.size());
}

// The length is checked before memory is set aside for it. A refused frame leaves its payload in
// the pipe, so the next read would start in the middle of it: stop reading after false. Tags are
// not checked here; an unknown one reaches the caller.
bool ReadFrame(int fd, TWireTag& tag, AnsiString& payload) {
  char head[8];
  if (!ReadAll(fd, head, sizeof head)) return false;
  const uint32_t length = ReadLe(head + 4);
  if (length > kMaxFrame) return false;
  tag = TWireTag(ReadLe(head));
  payload.assign(length, '\0');
  return ReadAll(fd, payload.data(), length);
}
