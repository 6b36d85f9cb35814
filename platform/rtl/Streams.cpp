/*
 * Builds the general stream operations out of three primitives, Read, Write and Seek, and supplies
 * those primitives for streams held in memory. The memory streams share one byte array and one
 * position, which reads, writes and seeks all move. Text streams add an encoding, fixed at
 * construction, and convert at the boundary so that the stored data is plain bytes.
 */
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysUtils.h"

// Measures by seeking to the end, then puts the position back, so callers see no movement.
int64_t TStream::Size() {
  const int64_t position = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError(u"Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, int32_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Data moves in pieces of at most 64 KiB: 150000 bytes go as 65536, 65536 and 18928. A source
  // that ends early raises EReadError, with the earlier pieces already written.
  Byte chunk[65536];
  int64_t left = count;
  while (left > 0) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, sizeof chunk));
    source.ReadBuffer(chunk, n);
    WriteBuffer(chunk, n);
    left -= n;
  }
  return count;
}

int32_t TCustomMemoryStream::Read(void* buffer, int32_t count) {
  // The position may lie beyond the end, because Seek clamps only at 0; such a read yields
  // nothing.
  if (count <= 0 || FPosition >= Size()) return 0;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, Size() - FPosition));
  std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning: FPosition = offset; break;
    case soCurrent: FPosition += offset; break;
    case soEnd: FPosition = Size() + offset; break;
  }
  FPosition = std::max<int64_t>(FPosition, 0);
  return FPosition;
}

TMemoryStream::TMemoryStream(TBytes bytes) { FData = std::move(bytes); }

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int64_t end = FPosition + count;
  // Writing inside the data overwrites it, and only the part past the end grows the array. With 10
  // bytes and position 8, writing 5 makes the size 13.
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition = end;
  return count;
}

void TMemoryStream::SetSize(int64_t newSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
  // Shrinking pulls the position back to the new end; growing leaves it alone.
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

TStringStream::TStringStream(const String& text, TTextEncoding encoding)
    : TBytesStream(EncodeText(text, encoding)), FEncoding(encoding) {}

TStringStream::TStringStream(TBytes bytes, TTextEncoding encoding)
    : TBytesStream(std::move(bytes)), FEncoding(encoding) {}

String TStringStream::DataString() const { return DecodeText(FData.data(), FData.size(), FEncoding); }

String TStringStream::ReadString(int32_t count) {
  // The clamp to 0 covers a position beyond the end, where the difference is negative.
  const int64_t available = std::max<int64_t>(Size() - FPosition, 0);
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(std::max(count, 0), available));
  // The count is in encoded bytes, not characters, and the position advances by the same bytes.
  const String text = DecodeText(FData.data() + FPosition, static_cast<size_t>(n), FEncoding);
  FPosition += n;
  return text;
}

void TStringStream::WriteString(const String& text) {
  const TBytes bytes = EncodeText(text, FEncoding);
  WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}
