#pragma once
// Byte streams: the abstract stream and the in-memory streams.
#include <cstdint>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/RtlTypes.h"

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Read/Write move at most count bytes and return how many moved.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  // The buffer forms raise EReadError/EWriteError when fewer bytes move.
  void ReadBuffer(void* buffer, int32_t count);
  void WriteBuffer(const void* buffer, int32_t count);
  // Copies count bytes from source (all of it from its start when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

class TCustomMemoryStream : public TStream {
 public:
  int32_t Read(void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  const Byte* Memory() const { return FData.data(); }
  Byte* Memory() { return FData.data(); }
  const TBytes& Bytes() const { return FData; }

 protected:
  TBytes FData;
  int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(TBytes bytes);
  int32_t Write(const void* buffer, int32_t count) override;
  void SetSize(int64_t newSize) override;
  void Clear();
};

// A memory stream over a byte array.
class TBytesStream : public TMemoryStream {
 public:
  TBytesStream() = default;
  explicit TBytesStream(TBytes bytes) : TMemoryStream(std::move(bytes)) {}
};

// A memory stream of text in one encoding (the system ANSI code page unless told otherwise).
class TStringStream : public TBytesStream {
 public:
  explicit TStringStream(const String& text = String(), TTextEncoding encoding = teAnsi);
  explicit TStringStream(TBytes bytes, TTextEncoding encoding = teAnsi);
  TTextEncoding Encoding() const { return FEncoding; }
  // All the bytes decoded, whatever the position.
  String DataString() const;
  // Decodes count bytes (fewer at the end) from the position on.
  String ReadString(int32_t count);
  void WriteString(const String& text);

 private:
  TTextEncoding FEncoding;
};
