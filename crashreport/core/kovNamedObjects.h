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

// The writer's side, for the process newProcessId, which does not run before it is written: the
// record goes into the file "kovExceptRestart$<pid>" of /dev/shm, mode 0600. Allocates nothing.
bool PublishRestartRecord(uint32_t newProcessId, const TRestartRecord& record);
// The reader's side: when this process has a record of this user's own (mode 0600, a plain file of
// the right size), takes it (the file is removed) and gives true. Anything else under the name,
// which any user may make, is left alone and gives false.
bool TakeRestartRecord(uint32_t processId, TRestartRecord& record);
// Whether the process still runs.
bool ProcessIsAlive(uint32_t processId);
// Waits until the process has ended, at most waitMs; whether it has.
bool WaitForProcessEnd(uint32_t processId, uint32_t waitMs);
