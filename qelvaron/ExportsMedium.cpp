// The medium in a drive: its information, sessions, tracks and speeds.
#include <cmath>

#include "platform/rtl/Unicode.h"
#include "qelvaron/ExportSupport.h"
#include "qelvaron/MediumKinds.h"

using namespace qel;
namespace rec = engine_records;

namespace {

// These numbers go out unchanged in the ExtendedType byte of the medium record, so callers depend
// on them; add new values, but don't renumber the old ones.
enum ExtendedMediumType : uint8_t { emtCD_ROM = 0, emtCD_Audio = 2, emtCD_Multisession = 5, emtDVD = 6, emtBD = 7 };

// Shared entry of the exports that need a loaded medium. The order is fixed: resolve the drive,
// load its medium, refuse an empty drive, then call `work`. `work` returns a bare code; a failure
// passes through engine.Fail with the drive here, so asking for session 4 of 3 takes the same path
// as a load that failed.
template <typename Work>
int32_t WithMedium(int32_t device, Work work) {
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    MediumState medium;
    int32_t code = engine.LoadMediumOf(*drive, medium);
    // A load can succeed on a drive with nothing in it, and an empty Kind is how that shows. It is
    // turned into a code here, so `work` is not run without a medium.
    if (code == cdOk && medium.Kind.empty()) code = cdNoMedium;
    if (code == cdOk) code = work(engine, *drive, medium);
    return code == cdOk ? code : engine.Fail(code, drive);
  });
}

// The order of the tests decides the answer. DVD and BD are settled by family alone, however many
// sessions they have. For the rest, several sessions win over all-audio: a disc with only audio
// tracks in two sessions gives 5, not 2.
uint8_t ExtendedTypeOf(const MediumState& medium, const MediumKind& kind) {
  if (kind.Kind == Family::DVD) return emtDVD;
  if (kind.Kind == Family::BD) return emtBD;
  if (medium.Sessions.size() > 1) return emtCD_Multisession;
  // all_of holds for an empty list, so without the first test a disc with no tracks would count as
  // audio. With it, such a disc falls through to emtCD_ROM.
  bool allAudio = !medium.Tracks.empty() && std::all_of(medium.Tracks.begin(), medium.Tracks.end(),
                                                        [](const TrackEntry& t) { return t.Format == 0; });
  return allAudio ? emtCD_Audio : emtCD_ROM;
}

// Writes Size bytes, so the caller's record must have that much room.
void FillMediumRecord(const MediumState& medium, uint8_t* record) {
  using namespace rec::medium;
  const MediumKind* kind = FindMediumKind(medium.Kind);
  // Clears the whole record first, so that bytes no field below covers don't keep what the caller
  // had there.
  std::fill(record, record + Size, 0);
  rec::PutText(record, MediumType, Utf8ToString(medium.Kind), 24);
  rec::PutU8(record, Status, static_cast<uint8_t>(medium.Status));
  // The sector counts become doubles before they are multiplied, because byte sizes outgrow 32
  // bits: 2,295,104 sectors of 2048 bytes make 4,700,372,992.
  double total = static_cast<double>(medium.Capacity) * 2048, used = static_cast<double>(medium.UsedSectors()) * 2048;
  rec::PutF64(record, MediumSize, total);
  rec::PutF64(record, UsedSize, used);
  // A complete disc reports no free space even when sectors are left over. Otherwise, with 1000
  // sectors of capacity and 300 used, this is 2,048,000 - 614,400 = 1,433,600.
  rec::PutF64(record, FreeSize, medium.Status == msComplete ? 0 : total - used);
  rec::PutI32(record, FirstSession, 1);
  // Sessions and tracks are numbered from 1, so a disc without any reports first 1 and last 0. A
  // caller looping from first to last then does nothing.
  rec::PutI32(record, LastSession, static_cast<int32_t>(medium.Sessions.size()));
  rec::PutI32(record, FirstTrack, 1);
  rec::PutI32(record, LastTrack, static_cast<int32_t>(medium.Tracks.size()));
  constexpr uint8_t ssEmptySession = 0, ssCompleteSession = 3;
  // Just two states are told apart here: having a session at all counts as complete.
  rec::PutU8(record, LastSessionStatus, medium.Sessions.empty() ? ssEmptySession : ssCompleteSession);
  // A kind name that the table doesn't know is no error: both type bytes become 0, while the name
  // itself still stands in MediumType.
  rec::PutU8(record, TypeCode, static_cast<uint8_t>(kind != nullptr ? kind->TypeCode : 0));
  rec::PutU8(record, ExtendedType, kind != nullptr ? ExtendedTypeOf(medium, *kind) : 0);
}

// Matches the track's own Number, not its position in the list. The result points into
// medium.Tracks, so it must not outlive the medium or a change of that list.
const TrackEntry* FindTrack(const MediumState& medium, int32_t number) {
  for (const TrackEntry& track : medium.Tracks)
    if (track.Number == number) return &track;
  return nullptr;
}

// The 1x speed that factors are multiplied and divided by. An unknown or empty kind counts as
// DVD-R, which keeps the divisions in the callers meaningful without a medium; the DVD-R entry
// must therefore stay in the table.
int BaseSpeed(const MediumState& medium) {
  const MediumKind* kind = FindMediumKind(medium.Kind);
  return kind != nullptr ? kind->BaseSpeedKBps : FindMediumKind("DVD-R")->BaseSpeedKBps;
}

// The drive's speeds for its medium, in kB/s, fastest first.
std::vector<int32_t> SpeedsOf(Engine& engine, const Drive& drive) {
  MediumState medium;
  // The code is left aside on purpose of the fallback in BaseSpeed: a drive without a medium still
  // gets a list of speeds instead of an error.
  engine.LoadMediumOf(drive, medium);
  std::vector<int32_t> speeds;
  // With factors 2, 8 and 4 and a 1x speed of 1000, the list becomes 2000, 8000, 4000 and is
  // sorted below to 8000, 4000, 2000.
  for (int factor : drive.Spec.SpeedFactors) speeds.push_back(factor * BaseSpeed(medium));
  // An ascending sort over reverse iterators leaves the list descending. MaxSpeed and CurrentSpeed
  // rely on it when they take front() as the fastest.
  std::sort(speeds.rbegin(), speeds.rend());
  return speeds;
}

// `count` works both ways: on entry the number of records the caller has room for, on return the
// number written. Room for 0 is allowed and writes nothing, but `records` must not be null even
// then.
int32_t FillSpeeds(int32_t device, uint8_t* records, int32_t* count) {
  if (records == nullptr || count == nullptr || *count < 0) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    MediumState medium;
    engine.LoadMediumOf(*drive, medium);
    std::vector<int32_t> speeds = SpeedsOf(engine, *drive);
    // Too little room is not an error: of three speeds and room for two, the two fastest are
    // written and `count` stays 2. The caller isn't told that more exist.
    std::size_t filled = std::min(speeds.size(), static_cast<std::size_t>(*count));
    for (std::size_t i = 0; i < filled; ++i) {
      uint8_t* speed = records + i * rec::speed::Size;
      std::fill(speed, speed + rec::speed::Size, 0);
      // Turns the speed back into its factor by dividing by the same 1x speed that SpeedsOf
      // multiplied by, so 8000 at a 1x speed of 1000 gives 8.0.
      rec::PutF32(speed, rec::speed::Factor, static_cast<float>(speeds[i]) / static_cast<float>(BaseSpeed(medium)));
      rec::PutI32(speed, rec::speed::KBPerSec, speeds[i]);
    }
    *count = static_cast<int32_t>(filled);
    return cdOk;
  });
}

// Takes the head of the sorted list from SpeedsOf, so an empty drive answers with its speed for
// the fallback medium.
int32_t MaxSpeed(int32_t device, int32_t* speed) {
  if (speed == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    *speed = SpeedsOf(engine, *drive).front();
    return cdOk;
  });
}

// A set speed of 0 means the fastest.
int32_t CurrentSpeed(int32_t device, int32_t EngineSettings::*slot, int32_t* speed) {
  if (speed == nullptr) return cdBadParameter;
  // `slot` picks the read or the burn speed in the settings. These are held once for the engine
  // and not per drive; `device` is there to be validated and to supply the fastest speed when the
  // slot holds 0.
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    *speed = engine.Settings().*slot != 0 ? engine.Settings().*slot : SpeedsOf(engine, *drive).front();
    return cdOk;
  });
}

// Stores the speed as given, without comparing it with the speeds the drive offers. 0 is accepted
// and stored, since CurrentSpeed turns it into the fastest at each call, for the medium then in
// the drive.
int32_t ChooseSpeed(int32_t device, int32_t EngineSettings::*slot, int32_t speed) {
  if (speed < 0) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    // The drive is resolved before the setting is touched, so a bad device number leaves the old
    // speed in place.
    if (engine.Drives().Resolve(device) == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    engine.Settings().*slot = speed;
    return cdOk;
  });
}

}  // namespace

QEL_EXPORT int32_t GetMediumInformation(int32_t device, uint8_t* record) {
  QEL_JOURNAL("GetMediumInformation", device, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  return WithMedium(device, [&](Engine&, Drive&, MediumState& medium) {
    FillMediumRecord(medium, record);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetSessionInformation(int32_t device, int32_t session, uint8_t* record) {
  QEL_JOURNAL("GetSessionInformation", device, session, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  return WithMedium(device, [&](Engine&, Drive&, MediumState& medium) {
    // Checked before the index below is formed: session 1 is element 0, and anything outside 1 to
    // the number of sessions is refused with the record untouched.
    if (session < 1 || session > static_cast<int32_t>(medium.Sessions.size())) return cdBadParameter;
    const SessionEntry& entry = medium.Sessions[static_cast<std::size_t>(session - 1)];
    using namespace rec::session;
    std::fill(record, record + Size, 0);
    rec::PutI32(record, SessionSize, static_cast<int32_t>(entry.Size));
    // The flag is 1 for the highest-numbered session: of three sessions, sessions 1 and 2 get 0
    // and session 3 gets 1.
    rec::PutU8(record, LastSession, session == static_cast<int32_t>(medium.Sessions.size()) ? 1 : 0);
    rec::PutI32(record, StartLba, static_cast<int32_t>(entry.StartLba));
    rec::PutI32(record, FirstTrack, entry.FirstTrack);
    rec::PutI32(record, LastTrack, entry.LastTrack);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetTrackInformation(int32_t device, int32_t track, uint8_t* record) {
  QEL_JOURNAL("GetTrackInformation", device, track, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  return WithMedium(device, [&](Engine&, Drive&, MediumState& medium) {
    const TrackEntry* entry = FindTrack(medium, track);
    // The track is looked up before the record is cleared, so an unknown number leaves the
    // caller's record as it was.
    if (entry == nullptr) return cdBadParameter;
    using namespace rec::track;
    std::fill(record, record + Size, 0);
    // Track and session numbers take 16 bits in this record, unlike the 32-bit ones in the medium
    // and session records.
    rec::PutU16(record, TrackNumber.Offset, static_cast<uint16_t>(entry->Number));
    rec::PutU16(record, SessionNumber.Offset, static_cast<uint16_t>(entry->Session));
    rec::PutI32(record, StartLba, static_cast<int32_t>(entry->StartLba));
    rec::PutI32(record, TrackSize, static_cast<int32_t>(entry->Size));
    rec::PutU8(record, Format, static_cast<uint8_t>(entry->Format));
    rec::PutU8(record, FileSystems, static_cast<uint8_t>(entry->FileSystems));
    return cdOk;
  });
}

QEL_EXPORT int32_t GetTrackFormatEx(int32_t device, int32_t track, uint8_t* format) {
  QEL_JOURNAL("GetTrackFormatEx", device, track, static_cast<const void*>(format));
  if (format == nullptr) return cdBadParameter;
  return WithMedium(device, [&](Engine&, Drive&, MediumState& medium) {
    const TrackEntry* entry = FindTrack(medium, track);
    if (entry == nullptr) return cdBadParameter;
    *format = static_cast<uint8_t>(entry->FormatEx);
    return cdOk;
  });
}

// Every track has one index, at its start.
QEL_EXPORT int32_t GetTrackIndexes(int32_t device, int32_t track, int32_t* indexes, int32_t* count) {
  QEL_JOURNAL("GetTrackIndexes", device, track, static_cast<const void*>(indexes), count != nullptr ? *count : 0);
  // Room for at least one index is required, because the first one is written without a further
  // test.
  if (indexes == nullptr || count == nullptr || *count < 1) return cdBadParameter;
  return WithMedium(device, [&](Engine&, Drive&, MediumState& medium) {
    const TrackEntry* entry = FindTrack(medium, track);
    if (entry == nullptr) return cdBadParameter;
    // Index 1 where the track starts, then every later index, as far as the caller has room.
    auto room = static_cast<std::size_t>(*count);
    indexes[0] = static_cast<int32_t>(entry->StartLba);
    std::size_t filled = 1;
    // The first slot is taken by the track's start, so slot `filled` gets later index `filled -
    // 1`. With two later indexes and room for five, three are written and `count` becomes 3; with
    // room for two, it stays 2.
    for (; filled < room && filled <= entry->LaterIndexes.size(); ++filled)
      indexes[filled] = static_cast<int32_t>(entry->LaterIndexes[filled - 1]);
    *count = static_cast<int32_t>(filled);
    return cdOk;
  });
}

// Tracks written here carry no ISRC: the text is empty.
QEL_EXPORT int32_t GetTrackISRC(int32_t device, int32_t track, char16_t* isrc) {
  QEL_JOURNAL("GetTrackISRC", device, track, static_cast<const void*>(isrc));
  if (isrc == nullptr) return cdBadParameter;
  return WithMedium(device, [&](Engine&, Drive&, MediumState& medium) {
    // The track must still exist: an unknown number is an error, not an empty text.
    if (FindTrack(medium, track) == nullptr) return cdBadParameter;
    isrc[0] = 0;
    return cdOk;
  });
}

// Gives the same answer as GetMaxBurnSpeed: both take it from the one list of factors in the
// drive's spec.
QEL_EXPORT int32_t GetMaxReadSpeed(int32_t device, int32_t* speed) {
  QEL_JOURNAL("GetMaxReadSpeed", device, static_cast<const void*>(speed));
  return MaxSpeed(device, speed);
}

QEL_EXPORT int32_t GetMaxBurnSpeed(int32_t device, int32_t* speed) {
  QEL_JOURNAL("GetMaxBurnSpeed", device, static_cast<const void*>(speed));
  return MaxSpeed(device, speed);
}

QEL_EXPORT int32_t GetPossibleReadSpeeds(int32_t device, uint8_t* speeds, int32_t* count) {
  QEL_JOURNAL("GetPossibleReadSpeeds", device, static_cast<const void*>(speeds), count != nullptr ? *count : 0);
  return FillSpeeds(device, speeds, count);
}

QEL_EXPORT int32_t GetPossibleBurnSpeeds(int32_t device, uint8_t* speeds, int32_t* count) {
  QEL_JOURNAL("GetPossibleBurnSpeeds", device, static_cast<const void*>(speeds), count != nullptr ? *count : 0);
  return FillSpeeds(device, speeds, count);
}

QEL_EXPORT int32_t GetBurnSpeed(int32_t device, int32_t* speed) {
  QEL_JOURNAL("GetBurnSpeed", device, static_cast<const void*>(speed));
  return CurrentSpeed(device, &EngineSettings::BurnSpeedKBps, speed);
}

QEL_EXPORT int32_t SetBurnSpeed(int32_t device, int32_t speed) {
  QEL_JOURNAL("SetBurnSpeed", device, speed);
  return ChooseSpeed(device, &EngineSettings::BurnSpeedKBps, speed);
}

QEL_EXPORT int32_t GetReadSpeed(int32_t device, int32_t* speed) {
  QEL_JOURNAL("GetReadSpeed", device, static_cast<const void*>(speed));
  return CurrentSpeed(device, &EngineSettings::ReadSpeedKBps, speed);
}

QEL_EXPORT int32_t SetReadSpeed(int32_t device, int32_t speed) {
  QEL_JOURNAL("SetReadSpeed", device, speed);
  return ChooseSpeed(device, &EngineSettings::ReadSpeedKBps, speed);
}

// The factor is counted in the 1x speed of the burn device's medium family.
QEL_EXPORT int32_t ConvertSpeedFromKBPerSec(int32_t speed, float* factor) {
  QEL_JOURNAL("ConvertSpeedFromKBPerSec", speed, static_cast<const void*>(factor));
  // 0 is refused here, unlike in the speed settings, where it has a meaning of its own.
  if (factor == nullptr || speed <= 0) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    MediumState medium;
    // No drive is no error here: the medium then stays as constructed and BaseSpeed chooses the 1x
    // speed. At a 1x speed of 1000, a speed of 4000 gives 4.0.
    if (Drive* drive = engine.Drives().Resolve(-1)) engine.LoadMediumOf(*drive, medium);
    *factor = static_cast<float>(speed) / static_cast<float>(BaseSpeed(medium));
    return cdOk;
  });
}
