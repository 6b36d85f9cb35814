#pragma once
// The pipe between a crashed program and the dialog helper: frames of a tag,
// a 32-bit length and the payload; numbers little-endian, texts UTF-16.
#include <cstdint>
#include <utility>
#include <vector>

#include "crashreport/dialogs/kovExceptDialogRecord.h"

enum TWireTag : uint32_t {
  wtBox = 1,        // the box to show (a record)
  wtDetailsBox,     // the full box "details" opens (a record)
  wtFacts,          // exception class, message, type and whether it can continue
  wtReport,         // the report text with its header and sections
  wtStart,          // everything is there: show the dialog
  wtAction,         // helper to program: a TExceptAction the user asked for
  wtReply,          // program to helper: whether a handler took the action
  wtAssistant,      // the assistant to show instead of a box (an assistant request)
  wtAssistantDone,  // helper to program: how the assistant ended (an assistant outcome)
  wtAwake,          // program to helper: the frozen main thread answers again (no payload)
  wtMessage,        // a message box to show instead of a box (text and caption)
};

// Larger frames are refused.
constexpr uint32_t kMaxFrame = 64u << 20;

using TTextPairs = std::vector<std::pair<String, String>>;

class TWireWriter {
 public:
  void Int(int32_t value);
  void Bool(bool value) { Int(value ? 1 : 0); }
  void Text(const String& text);
  void Bytes(const AnsiString& bytes);
  void Pairs(const TTextPairs& pairs);
  const AnsiString& Data() const { return FData; }

 private:
  AnsiString FData;
};

// Reads what TWireWriter wrote; past the end or on a bad length every read gives an empty
// value and Ok() turns false.
class TWireReader {
 public:
  explicit TWireReader(const AnsiString& data) : FData(data) {}
  int32_t Int();
  bool Bool() { return Int() != 0; }
  String Text();
  AnsiString Bytes();
  TTextPairs Pairs();
  bool Ok() const { return FOk; }

 private:
  bool Take(size_t count);
  const AnsiString& FData;
  size_t FPos = 0;
  bool FOk = true;
};

AnsiString EncodeRecord(const TBoxRecord& record);
bool DecodeRecord(const AnsiString& data, TBoxRecord& record);

// Whole frames over a descriptor, retried on interruption; false on a short or refused frame.
bool WriteFrame(int fd, TWireTag tag, const AnsiString& payload);
bool ReadFrame(int fd, TWireTag& tag, AnsiString& payload);
