#pragma once
// Movable global memory blocks and the streams made on them: the road every
// picture's bytes take to GDI+.
#include <memory>

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

class TBitmap;

// The one failure the graphics layer raises.
KES_DECLARE_EXCEPTION(EImageMemoryError, Exception)
inline constexpr const char16_t* SImageMemoryError = u"Could not allocate memory for image";
[[noreturn]] void RaiseImageMemoryError();

// A movable global memory block of a fixed byte count.
struct TGlobalBlock {
  TBytes Bytes;
};
using HGLOBAL = std::unique_ptr<TGlobalBlock>;

// Null when the memory cannot be had.
HGLOBAL GlobalAllocMoveable(size_t size);
// Test hook: the next count block allocations fail.
void SetGlobalAllocFailures(int count);

// A stream over the block that frees it when the stream is released; it
// starts at position 0 with the block's size and grows on writes past it.
// Null when the stream cannot be made.
std::unique_ptr<TStream> CreateStreamOnHGlobal(HGLOBAL block);

// The bytes copied into a stream on a new global block, positioned at the
// start for GDI+ to read. Raises EImageMemoryError when no block can be had;
// null when the stream cannot be made or takes fewer bytes than given.
std::unique_ptr<TStream> OpenBytesForImage(const TBytes& bytes);

// The bitmap saved as a BMP file image into a stream on a new global block,
// positioned at its start. Raises EImageMemoryError when no block can be had;
// `stream` stays null when the stream cannot be made on the block.
void CreateStreamFromBitmap(const TBitmap& bitmap, std::unique_ptr<TStream>& stream);

// What Stat reports of a stream.
struct TStreamStat {
  const char16_t* pwcsName = nullptr;
  uint64_t cbSize = 0;
};

// A stream over another stream, which stays the caller's; its Stat never
// hands out a name, whatever the flag asks.
class TFixedStreamAdapter : public TStream {
 public:
  explicit TFixedStreamAdapter(TStream& stream) : FStream(stream) {}
  int32_t Read(void* buffer, int32_t count) override { return FStream.Read(buffer, count); }
  int32_t Write(const void* buffer, int32_t count) override { return FStream.Write(buffer, count); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return FStream.Seek(offset, origin); }
  int64_t Size() override { return FStream.Size(); }
  void SetSize(int64_t newSize) override { FStream.SetSize(newSize); }
  // 0 (success) always.
  int32_t Stat(TStreamStat& statstg, uint32_t grfStatFlag);

 private:
  TStream& FStream;
};
