// TDiscBurnerSDK: audio files, audio tracks, MPEG list, CD-Text and disc
// database tags.
#include <algorithm>
#include <functional>

#include "engine/DiscBurnerSDKExports.h"
#include "engine/DiscBurnerSDKMain.h"
#include "engine/EngineRecords.h"

namespace rec = engine_records;

namespace {
constexpr int32_t kEngineException = 4;
// Marks that no network tags were fetched; GrabAudioTrack then has no handle to close.
constexpr int32_t kNoTagHandle = -1;
constexpr int32_t kMaxTagChars = 0x10000;
constexpr int32_t kMaxTrackEntries = 100;
constexpr int kFreedbIdChars = 9;

// The two-call text pattern: the first call gives the length with its zero,
// the second fills a buffer that has room for it.
String ReadTagText(const std::function<void(char16_t*, int32_t*)>& call) {
  int32_t length = 0;
  call(nullptr, &length);
  length = std::clamp(length, 0, kMaxTagChars);
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1, 0);
  int32_t capacity = length + 1;
  call(buffer.data(), &capacity);
  buffer.back() = 0;
  return String(buffer.data());
}

// Entries for the disc and each track from the first to the last.
std::size_t TagEntryCount(const TMediumInfo& medium) {
  int32_t tracks = medium.LastTrack - medium.FirstTrack + 1;
  return static_cast<std::size_t>(std::clamp(tracks, 0, kMaxTrackEntries)) + 1;
}

void ReadCDTextEntry(const std::function<String(int32_t)>& text, TCDTextTags& tags) {
  // The position in this array is the number the engine is asked for, so 2 fetches Title;
  // reordering the array would put texts into the wrong fields.
  String* fields[] = {&tags.Arranger, &tags.Composer, &tags.Title, &tags.Message, &tags.Performer, &tags.SongWriter};
  for (int32_t number = 0; number < 6; ++number) *fields[number] = text(number);
}

// Texts in the order the database is asked for them.
void ReadCDDBTexts(const std::function<String(int32_t)>& text, TCDDBTags& tags) {
  // Each number travels with its field, so the order of the requests can differ from the
  // numbering.
  const std::pair<int32_t, String TCDDBTags::*> order[] = {
      {2, &TCDDBTags::Artist}, {0, &TCDDBTags::Category},     {1, &TCDDBTags::DiskID}, {6, &TCDDBTags::ExtendedInfo},
      {5, &TCDDBTags::Genre},  {4, &TCDDBTags::SubmittedVia}, {3, &TCDDBTags::Title}};
  for (const auto& [number, field] : order) tags.*field = text(number);
}

// An exception inside the engine counts as its result 4.
template <typename Call>
int32_t GuardedEngineCall(Call call, bool* raised = nullptr) {
  try {
    return call();
  } catch (...) {
    if (raised != nullptr) *raised = true;
    return kEngineException;
  }
}
}  // namespace

// Packs the properties into a zeroed engine record. The record holds pointers to the caller's
// strings and to the local index copy, not the data itself, so those must outlive the engine call.
bool TDiscBurnerSDK::SetAudioFileProperty(const String& sourceFilePath, const String& title, const String& performer,
                                          const String& songWriter, const String& composer, const String& arranger,
                                          const String& message, const String& MCN_ISRC, int32_t pause,
                                          const std::vector<int32_t>& aIndexes) {
  CheckActive();
  namespace A = rec::audio_file_property;
  std::vector<int32_t> indexes = aIndexes;
  std::vector<uint8_t> record(A::Size, 0);
  uint8_t* r = record.data();
  const std::pair<rec::TRecordField, const String*> texts[] = {
      {A::Source, &sourceFilePath}, {A::Title, &title},       {A::Performer, &performer}, {A::SongWriter, &songWriter},
      {A::Composer, &composer},     {A::Arranger, &arranger}, {A::Message, &message},     {A::McnIsrc, &MCN_ISRC}};
  for (const auto& [field, text] : texts) rec::PutPtr(r, field, text->c_str());
  rec::PutI32(r, A::Pause, pause);
  rec::PutPtr(r, A::Indexes, indexes.data());
  rec::PutI32(r, A::IndexCount, static_cast<int32_t>(indexes.size()));
  return CheckResult(Engine().SetAudioFileProperty(r));
}

// The engine's result goes to FLastError and the time is returned apart from it. After an
// exception the answer is 0, whatever the engine had already written to seconds.
int32_t TDiscBurnerSDK::GetPlayTime(const String& fileName) {
  CheckActive();
  int32_t seconds = 0;
  bool raised = false;
  FLastError = GuardedEngineCall([&] { return Engine().GetPlayTime(fileName.c_str(), &seconds); }, &raised);
  return raised ? 0 : seconds;
}

double TDiscBurnerSDK::GetPrecisePlayTime(const String& fileName) {
  CheckActive();
  double seconds = 0;
  bool raised = false;
  FLastError = GuardedEngineCall([&] { return Engine().GetPrecisePlayTime(fileName.c_str(), &seconds); }, &raised);
  return raised ? 0 : seconds;
}

bool TDiscBurnerSDK::PlayAudioFile(const String& fileName) {
  CheckActive();
  // A file still playing is stopped first; the result of that stop is not checked, and only the
  // new start decides FAudioPlaying.
  if (FAudioPlaying) Engine().AudioFileStop();
  FAudioPlaying = CheckResult(GuardedEngineCall([&] { return Engine().PlayAudioFile(fileName.c_str()); }));
  return FAudioPlaying;
}

bool TDiscBurnerSDK::PlayAudioTrack(int32_t trackNumber) {
  CheckActive();
  return CheckResult(GuardedEngineCall([&] { return Engine().PlayAudioTrack(trackNumber); }));
}

// With no file playing this succeeds without asking the engine. The flag is cleared even when the
// stop fails, so a second call returns true at once.
bool TDiscBurnerSDK::AudioFileStop() {
  CheckActive();
  if (!FAudioPlaying) return true;
  bool ok = CheckResult(Engine().AudioFileStop());
  FAudioPlaying = false;
  return ok;
}

bool TDiscBurnerSDK::GrabAudioTrack(int32_t trackNumber, int32_t bitRate, int32_t minBitRate, int32_t maxBitRate,
                                    const String& savePath, TBitrateType bitrateType, TEncoderType encoderType,
                                    TTagExtraction tagExtraction) {
  CheckActive();
  EngineHandle handle = kNoTagHandle;
  bool network = tagExtraction == teNetwork || tagExtraction == teCDTextNetwork || tagExtraction == teNetworkCDText;
  // A failed tag lookup does not end the grab: the handle is reset to -1 and the track is grabbed
  // without network tags.
  if (network && Engine().TagsFromNetworkDialog(FReadDevice, &handle) != 0) handle = kNoTagHandle;
  namespace G = rec::grab;
  std::vector<uint8_t> record(G::Size, 0);
  uint8_t* r = record.data();
  rec::PutI32(r, G::BitRate, bitRate);
  rec::PutI32(r, G::MinBitRate, minBitRate);
  rec::PutI32(r, G::MaxBitRate, maxBitRate);
  rec::PutU8(r, G::BitrateType, bitrateType);
  rec::PutU8(r, G::EncoderType, encoderType);
  rec::PutU8(r, G::TagExtraction, tagExtraction);
  rec::PutI32(r, G::TagHandle, handle);
  bool ok = CheckResult(Engine().GrabAudioTrack(r, trackNumber, savePath.c_str()));
  // The record carries the handle into the grab, so it is closed only afterwards, whether or not
  // the grab succeeded.
  if (handle != kNoTagHandle) Engine().CloseNetworkTagsHandle(handle);
  return ok;
}

int32_t TDiscBurnerSDK::MpegCount() {
  CheckActive();
  return Engine().GetMpegCount();
}

bool TDiscBurnerSDK::RemoveMpeg(int32_t index) {
  CheckActive();
  // An index past the end gives result 4 without an erase call; with an empty list, index 0
  // already exceeds the limit of -1.
  int32_t result = index <= MpegCount() - 1 ? Engine().EraseMpegByIndex(index) : kEngineException;
  return CheckResult(result);
}

bool TDiscBurnerSDK::StopMpegAction() {
  CheckActive();
  return CheckResult(Engine().StopMpegAction());
}

bool TDiscBurnerSDK::IsValidVideoTSFolder(const String& path) {
  CheckActive();
  // Only the low byte of the engine's answer counts, so 0x0100 is taken as 0.
  return CheckResult(Engine().IsValidVideoTsFolder(path.c_str()) & 0xFF);
}

// ---------------------------------------------------------------- CD-Text

bool TDiscBurnerSDK::GetCDTextTags(int32_t index) {
  CheckActive();
  EngineHandle handle = 0;
  if (!CheckResult(Engine().ReadCDText(index, &handle))) return false;
  FCDTextTags.assign(1, TCDTextTags{});
  ReadCDTextEntry(
      [&](int32_t number) {
        return ReadTagText(
            [&](char16_t* text, int32_t* length) { Engine().GetCDTextDiskTagString(handle, number, text, length); });
      },
      FCDTextTags[0]);
  std::vector<uint8_t> medium(rec::medium::Size, 0);
  bool ok = CheckResult(Engine().GetMediumInformation(index, medium.data()));
  if (ok) {
    int32_t first = rec::GetI32(medium.data(), rec::medium::FirstTrack);
    TMediumInfo tracks;
    tracks.FirstTrack = first;
    tracks.LastTrack = rec::GetI32(medium.data(), rec::medium::LastTrack);
    FCDTextTags.resize(TagEntryCount(tracks));
    for (std::size_t entry = 1; entry < FCDTextTags.size(); ++entry) {
      // Entry 1 is the first track on the medium, not always track 1: with tracks 3 to 5, entry 1
      // is track 3 and entry 3 is track 5.
      int32_t track = first + static_cast<int32_t>(entry) - 1;
      ReadCDTextEntry(
          [&](int32_t number) {
            return ReadTagText([&](char16_t* text, int32_t* length) {
              Engine().GetCDTextTrackTagString(handle, track, number, text, length);
            });
          },
          FCDTextTags[entry]);
    }
  }
  // Reached with or without the track texts, since the handle was opened either way.
  Engine().CloseCDTextHandle(handle);
  return ok;
}

// Returns a copy, so the caller's tags survive a later read that refills the list.
TCDTextTags TDiscBurnerSDK::CDTextTags(int32_t index) const {
  CheckIndexRange(index, 0, CDTextTagCount() - 1, u"CDTextTags index out of bounds");
  return FCDTextTags[index];
}

// ---------------------------------------------------------------- disc database

bool TDiscBurnerSDK::GetCDDBTags(int32_t index) {
  CheckActive();
  EngineHandle handle = 0;
  if (!CheckResult(Engine().TagsFromNetworkDialog(index, &handle))) return false;
  FCDDBTags.assign(1, TCDDBTags{});
  // This reference points into the vector and must not be used after the resize below, which can
  // move the entries.
  TCDDBTags& disc = FCDDBTags[0];
  int32_t* discNumbers[] = {&disc.DiskLenght, &disc.FrameOffset, &disc.Revision, &disc.Year};
  // Numbers 7 to 10 are the integer fields, following the texts 0 to 6; 7 goes to DiskLenght and
  // 10 to Year.
  for (int32_t number = 7; number <= 10; ++number)
    Engine().GetNetworkDiskTagInt(handle, number, discNumbers[number - 7]);
  ReadCDDBTexts(
      [&](int32_t number) {
        return ReadTagText(
            [&](char16_t* text, int32_t* length) { Engine().GetNetworkDiskTagString(handle, number, text, length); });
      },
      disc);
  std::vector<uint8_t> medium(rec::medium::Size, 0);
  bool ok = CheckResult(Engine().GetMediumInformation(index, medium.data()));
  if (ok) {
    TMediumInfo tracks;
    tracks.FirstTrack = rec::GetI32(medium.data(), rec::medium::FirstTrack);
    tracks.LastTrack = rec::GetI32(medium.data(), rec::medium::LastTrack);
    FCDDBTags.resize(TagEntryCount(tracks));
    for (std::size_t entry = 1; entry < FCDDBTags.size(); ++entry)
      ReadNetworkTags(handle, tracks.FirstTrack + static_cast<int32_t>(entry) - 1, FCDDBTags[entry]);
  }
  Engine().CloseNetworkTagsHandle(handle);
  return ok;
}

// Reads one track's tags through a handle that GetCDDBTags opens and closes. Tracks are asked for
// 8 to 10 only, as number 7 is read for the disc alone.
void TDiscBurnerSDK::ReadNetworkTags(int32_t handle, int32_t track, TCDDBTags& tags) {
  int32_t* numbers[] = {&tags.FrameOffset, &tags.Revision, &tags.Year};
  for (int32_t number = 8; number <= 10; ++number)
    Engine().GetNetworkTrackTagInt(handle, track, number, numbers[number - 8]);
  ReadCDDBTexts(
      [&](int32_t number) {
        return ReadTagText([&](char16_t* text, int32_t* length) {
          Engine().GetNetworkTrackTagString(handle, track, number, text, length);
        });
      },
      tags);
}

// Entry 0 is the disc and entry n the track n - 1 places after the first one.
TCDDBTags TDiscBurnerSDK::CDDBTags(int32_t index) const {
  CheckIndexRange(index, 0, CDDBTagCount() - 1, u"CDDBTags index out of bounds");
  return FCDDBTags[index];
}

String TDiscBurnerSDK::GetMediumFreedbId(int32_t index) {
  CheckActive();
  char16_t identifier[kFreedbIdChars + 1] = {};
  if (!CheckResult(Engine().GetMediumFreedbId(index, identifier))) return String();
  // The search for the zero stops after nine characters, so an identifier without one still ends
  // inside the buffer; a zero at position 8 gives eight characters.
  return String(identifier, std::find(identifier, identifier + kFreedbIdChars, u'\0'));
}
