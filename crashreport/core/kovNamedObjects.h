#pragma once
// Names of the crash library's per-process kernel objects, and the restart
// hand-over record that crosses from a restarting instance to its successor.
#include <array>
#include <cstdint>

#include "platform/rtl/RtlTypes.h"

// base + "$" + the process id in lowercase hexadecimal without leading zeros.
String KovObjectName(const char16_t* base, uint32_t processId);
String KovObjectName(const char16_t* base);  // of this process

using TCrashTimes = std::array<uint64_t, 10>;

// The 88 bytes handed to the successor: the old process id, a handle slot
// (0 here: the record lives until its reader removes it), and the crash
// times, little-endian.
constexpr uint32_t kRestartRecordSize = 88;
using TRestartRecord = std::array<uint8_t, kRestartRecordSize>;
TRestartRecord EncodeRestartRecord(uint32_t oldProcessId, const TCrashTimes& crashTimes);
void DecodeRestartRecord(const TRestartRecord& record, uint32_t& oldProcessId, TCrashTimes& crashTimes);

// The writer's side, for the process newProcessId: the record goes into the
// shared memory object "kovExceptRestart$<pid>" (mode 0600) and is announced
// through the semaphore of the same name once it is complete.
bool PublishRestartRecord(uint32_t newProcessId, const TRestartRecord& record);
// The reader's side: when this process has a record, takes it (both objects
// are removed) and gives true. A record announced by its semaphore is waited
// for at most waitMs.
bool TakeRestartRecord(uint32_t processId, TRestartRecord& record, uint32_t waitMs = 5000);
// Whether the process still runs.
bool ProcessIsAlive(uint32_t processId);
// Waits until the process has ended (no limit).
void WaitForProcessEnd(uint32_t processId);
