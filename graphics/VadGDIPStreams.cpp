// The global-block stand-in: blocks are byte arrays, the stream on a block is
// a memory stream that owns it.
#include "graphics/VadGDIPStreams.h"

#include <atomic>
#include <new>

#include "platform/vcl/graphics/Graphics.h"

namespace {

// How many of the coming block allocations still have to fail; atomic because allocations may come
// from several threads.
std::atomic<int> gAllocFailures{0};

// Uses up one pending failure. A failed exchange reloads the count, so two threads cannot take the
// same one and it does not drop below 0: with a count of 2, two allocations fail and the third
// goes through.
bool TakeInjectedFailure() {
  int failures = gAllocFailures.load();
  while (failures > 0) {
    if (gAllocFailures.compare_exchange_weak(failures, failures - 1)) return true;
  }
  return false;
}

}  // namespace

void RaiseImageMemoryError() { throw EImageMemoryError(SImageMemoryError); }

// Running out of memory becomes a null block here; the callers below turn that into
// EImageMemoryError.
HGLOBAL GlobalAllocMoveable(size_t size) {
  if (TakeInjectedFailure()) return nullptr;
  try {
    auto block = std::make_unique<TGlobalBlock>();
    block->Bytes.resize(size);
    return block;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void SetGlobalAllocFailures(int count) { gAllocFailures.store(count < 0 ? 0 : count); }

// The bytes move into the stream, so the emptied block can go on return while its memory lives on
// with the stream.
std::unique_ptr<TStream> CreateStreamOnHGlobal(HGLOBAL block) {
  if (block == nullptr) return nullptr;
  return std::make_unique<TMemoryStream>(std::move(block->Bytes));
}

// The block already has the full size, so the write fills it without growing. Writing leaves the
// position at the end, hence the rewind.
std::unique_ptr<TStream> OpenBytesForImage(const TBytes& bytes) {
  HGLOBAL block = GlobalAllocMoveable(bytes.size());
  if (block == nullptr) RaiseImageMemoryError();
  std::unique_ptr<TStream> stream = CreateStreamOnHGlobal(std::move(block));
  if (stream == nullptr) return nullptr;
  const auto count = static_cast<int32_t>(bytes.size());
  if (stream->Write(bytes.data(), count) != count) return nullptr;
  stream->SetPosition(0);
  return stream;
}

// The bitmap is saved to a temporary stream first, because the block's size has to be known before
// it is allocated. If that allocation fails, the exception leaves the caller's stream untouched.
void CreateStreamFromBitmap(const TBitmap& bitmap, std::unique_ptr<TStream>& stream) {
  TMemoryStream saved;
  bitmap.SaveToStream(saved);
  HGLOBAL block = GlobalAllocMoveable(static_cast<size_t>(saved.Size()));
  if (block == nullptr) RaiseImageMemoryError();
  stream = CreateStreamOnHGlobal(std::move(block));
  if (stream == nullptr) return;
  stream->WriteBuffer(saved.Bytes().data(), static_cast<int32_t>(saved.Size()));
  stream->SetPosition(0);  // GDI+ reads from the position on
}

int32_t TFixedStreamAdapter::Stat(TStreamStat& statstg, uint32_t) {
  statstg.cbSize = static_cast<uint64_t>(FStream.Size());
  statstg.pwcsName = nullptr;
  return 0;
}
