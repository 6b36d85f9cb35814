// Start-up and shut-down counting, the allocator with its failure hook, and
// the colour conversions every other file uses.
#include <atomic>
#include <cstdlib>

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GdiplusInternal.h"

namespace {

// Start-ups not yet matched by a shut-down; GdipStarted holds while this is above zero.
std::atomic<int> gStartupCount{0};
std::atomic<int> gAllocFailures{0};
uintptr_t gNextToken = 0x6D0;

Status NotificationHook(uintptr_t* token) {
  if (token == nullptr) return InvalidParameter;
  *token = ++gNextToken;
  return Ok;
}

void NotificationUnhook(uintptr_t) {}

}  // namespace

Status GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return UnsupportedGdiplusVersion;
  // A caller that suppresses the background thread has to receive the two hooks, so it must pass
  // an output to put them in.
  if (input->SuppressBackgroundThread != 0 && output == nullptr) return InvalidParameter;
  if (output != nullptr) {
    output->NotificationHook = &NotificationHook;
    output->NotificationUnhook = &NotificationUnhook;
  }
  ++gStartupCount;
  *token = ++gNextToken;
  return Ok;
}

void GdiplusShutdown(uintptr_t) {
  int count = gStartupCount.load();
  // A plain decrement could go below zero on an extra shut-down; this loop stops at zero, and a
  // failed exchange reloads count before the next try.
  while (count > 0 && !gStartupCount.compare_exchange_weak(count, count - 1)) {
  }
}

int GdipStartupCount() { return gStartupCount.load(); }

bool GdipStarted() { return gStartupCount.load() > 0; }

void* GdipAlloc(size_t size) {
  int failures = gAllocFailures.load();
  while (failures > 0) {
    // Each forced failure is used up by exactly one call: after GdipSetAllocFailures(2), two calls
    // return null and the third allocates.
    if (gAllocFailures.compare_exchange_weak(failures, failures - 1)) return nullptr;
  }
  // Memory comes back zeroed, and a request for 0 bytes still asks for one.
  return std::calloc(1, size == 0 ? 1 : size);
}

void GdipFree(void* ptr) { std::free(ptr); }

void GdipSetAllocFailures(int count) { gAllocFailures.store(count < 0 ? 0 : count); }

QColor ArgbToQColor(ARGB color) { return QColor::fromRgba(static_cast<QRgb>(color)); }
