// Audio, video and CD-Text services. Audio files are measured with libsndfile;
// the engine has no sound output, encoder, video scanner or disc database,
// and those calls answer that they are not supported.
#include <array>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/CdAudioReader.h"
#include "qelvaron/ExportSupport.h"
#include "qelvaron/SourceWait.h"

using namespace qel;

namespace {

// The file may lie on a share that stopped answering: it is measured through a bounded call, which
// Abort ends (code 33) with the hold on the engine lock.
int32_t PlayTime(const SourceWait& wait, const char16_t* fileName, double& seconds) {
  // Without the library's function table nothing can be measured, so the answer is cdNotSupported
  // before the file is touched.
  const TSoundFileFunctions* sound = LoadedSoundFile();
  if (sound == nullptr) return cdNotSupported;
  // A call given up on may still be running after this function has returned. The lambda therefore
  // owns its copy of the path and hands its result back as a value; it must not capture the
  // caller's seconds or fileName.
  const std::optional<std::pair<int32_t, double>> measured =
      BoundedCall(wait.Control(), [sound, path = StringToFileName(TextOf(fileName))] {
        SF_INFO info{};
        SNDFILE* file = OpenSoundFile(*sound, path, info);
        if (file == nullptr) return std::make_pair(cdInvalidFormat, 0.0);
        sound->Close(file);
        // libsndfile counts one frame per sample moment whatever the number of channels, so 441000
        // frames at 44100 Hz give 10.0 seconds for mono and stereo alike. A rate of zero gives 0
        // seconds instead of a division by zero.
        return std::make_pair(cdOk, info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0.0);
      });
  // An empty result means the wait was aborted. The caller's seconds is written only on cdOk and
  // keeps its value on every other path.
  if (!measured) return cdAborted;
  if (measured->first == cdOk) seconds = measured->second;
  return measured->first;
}

// The record holds a pointer to the text, not the text itself; a null pointer reads as an empty
// string.
std::u16string TextAt(const uint8_t* record, engine_records::TRecordField field) {
  return TextOf(engine_records::GetPtr<const char16_t>(record, field));
}

// Without a buffer the length (with room for the zero) comes back; with one,
// at most length - 1 characters and a zero are written.
int32_t CdTextTag(int32_t handle, int32_t entry, int32_t number, char16_t* text, int32_t* length) {
  // The number indexes the entry's fields directly further down, so it is limited to 0 to 5 here,
  // before the engine lock is taken.
  if (length == nullptr || number < 0 || number > 5) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    CdTextSet* texts = engine.Handles().Find<CdTextSet>(handle);
    // Entry 0 holds the disc's own texts and the tracks follow it, so a set of 11 entries accepts
    // 0 to 10.
    if (texts == nullptr || entry < 0 || entry >= static_cast<int32_t>(texts->size())) return cdBadParameter;
    const std::u16string& value = (*texts)[static_cast<std::size_t>(entry)][static_cast<std::size_t>(number)];
    if (text == nullptr) {
      *length = static_cast<int32_t>(value.size()) + 1;
      return cdOk;
    }
    // Here *length is the buffer's capacity in characters: with 4, "Title" is stored as "Tit" and
    // a zero, and the answer is still cdOk. A negative capacity counts as 0, for which CopyText
    // writes nothing.
    CopyText(value, text, static_cast<std::size_t>(std::max(*length, 0)));
    return cdOk;
  });
}

}  // namespace

QEL_EXPORT int32_t GetPlayTime(const char16_t* fileName, int32_t* seconds) {
  QEL_JOURNAL("GetPlayTime", TextArg{fileName}, static_cast<const void*>(seconds));
  if (seconds == nullptr) return cdBadParameter;
  // Made outside the work so that it outlives it; PlayTime runs its bounded call under this wait's
  // control.
  SourceWait wait(WaitFor::Read);
  return WithEngine([&](Engine&) {
    // Starts at zero because the result is stored whatever the code, so a file that cannot be
    // measured reports 0 seconds. The conversion drops the fraction: 59.9 becomes 59.
    double exact = 0;
    int32_t code = PlayTime(wait, fileName, exact);
    *seconds = static_cast<int32_t>(exact);
    return code;
  });
}

QEL_EXPORT int32_t GetPrecisePlayTime(const char16_t* fileName, double* seconds) {
  QEL_JOURNAL("GetPrecisePlayTime", TextArg{fileName}, static_cast<const void*>(seconds));
  if (seconds == nullptr) return cdBadParameter;
  SourceWait wait(WaitFor::Read);
  // PlayTime writes straight to the caller's variable, so unlike in GetPlayTime a failure leaves
  // the old value there.
  return WithEngine([&](Engine&) { return PlayTime(wait, fileName, *seconds); });
}

QEL_EXPORT int32_t IsValidVideoTsFolder(const char16_t* path) {
  QEL_JOURNAL("IsValidVideoTsFolder", TextArg{path});
  // Looked at through a bounded call, as a track's playing time is.
  SourceWait wait(WaitFor::Read);
  return WithEngine([&](Engine&) {
    // The folder is captured as a value of its own for the same reason as the path in PlayTime:
    // the look may go on after an abort.
    const std::optional<int32_t> found =
        BoundedCall(wait.Control(), [folder = std::filesystem::path(StringToFileName(TextOf(path)))] {
          std::error_code error;
          // Both spellings are tried because file names may be case-sensitive. Only the presence
          // of a regular file counts, its contents are not read. With the error_code form an
          // unreadable folder is a plain "not found" instead of an exception.
          for (const char* name : {"VIDEO_TS.IFO", "video_ts.ifo"})
            if (std::filesystem::is_regular_file(folder / name, error)) return cdOk;
          return cdInvalidFormat;
        });
    return found.value_or(cdAborted);
  });
}

QEL_EXPORT int32_t PlayAudioFile(const char16_t* fileName) {
  QEL_JOURNAL("PlayAudioFile", TextArg{fileName});
  // The call still goes through WithEngine, so that without an engine the answer is
  // cdNotInitialized, as for other exports, and not cdNotSupported.
  return WithEngine([](Engine&) { return cdNotSupported; });
}

QEL_EXPORT int32_t PlayAudioTrack(int32_t track) {
  QEL_JOURNAL("PlayAudioTrack", track);
  return WithEngine([](Engine&) { return cdNotSupported; });
}

QEL_EXPORT int32_t AudioFileStop() {
  QEL_JOURNAL("AudioFileStop");
  // Nothing is ever played, so there is nothing to stop and the call succeeds.
  return WithEngine([](Engine&) { return cdOk; });
}

// CD-Text and pause of a file of the audio project.
QEL_EXPORT int32_t SetAudioFileProperty(const uint8_t* record) {
  QEL_JOURNAL("SetAudioFileProperty", RecordArg{record, engine_records::audio_file_property::Size});
  if (record == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    using namespace engine_records::audio_file_property;
    // The properties belong to an audio project; a project of another type is answered like a
    // missing one.
    if (!engine.Project().Tree || engine.Project().Tree->Type() != ptAudio) return cdNoProject;
    std::string source = StringToFileName(TextAt(record, Source));
    bool inProject = false;
    // The source must equal a file's source in the tree exactly, after conversion to a file name.
    // The flag is combined with "or" so that files visited after the match do not clear it.
    engine.Project().Tree->ForEachFile(
        [&](const std::u16string&, const TreeNode& node) { inProject = inProject || node.Source() == source; });
    if (!inProject) return cdItemNotFound;
    AudioTrackProperties properties;
    // The order of this list fixes the index in Text: Arranger is 0, Composer 1, Title 2, Message
    // 3, Performer 4 and SongWriter 5. Reordering it would store texts under the wrong numbers.
    const std::array<engine_records::TRecordField, CdTextFieldCount> fields = {Arranger, Composer,  Title,
                                                                               Message,  Performer, SongWriter};
    for (std::size_t i = 0; i < fields.size(); ++i) properties.Text[i] = TextAt(record, fields[i]);
    properties.Pause = engine_records::GetI32(record, Pause);
    // The key is the source file, so a file placed in the project twice shares one entry. A second
    // call replaces the whole entry, and texts left null in the new record become empty.
    engine.Project().AudioProperties[source] = properties;
    return cdOk;
  });
}

QEL_EXPORT int32_t GrabAudioTrack(const uint8_t* record, int32_t track, const char16_t* savePath) {
  QEL_JOURNAL("GrabAudioTrack", RecordArg{record, engine_records::grab::Size}, track, TextArg{savePath});
  return WithEngine([](Engine&) { return cdNotSupported; });
}

QEL_EXPORT int32_t GetMpegCount() {
  QEL_JOURNAL("GetMpegCount");
  // The result is a count and not a code, so it does not go through WithEngine, whose
  // cdNotInitialized could be taken for a number.
  return 0;
}

QEL_EXPORT int32_t EraseMpegByIndex(int32_t index) {
  QEL_JOURNAL("EraseMpegByIndex", index);
  // The count is always 0, so no index can be valid.
  return WithEngine([](Engine&) { return cdBadParameter; });
}

QEL_EXPORT int32_t StopMpegAction() {
  QEL_JOURNAL("StopMpegAction");
  return WithEngine([](Engine&) { return cdOk; });
}

// Converts the medium's CD-Text into a set kept under a new handle. The tag functions read that
// set and not the drive, so they go on answering from it until CloseCDTextHandle removes it.
QEL_EXPORT int32_t ReadCDText(int32_t device, int32_t* handle) {
  QEL_JOURNAL("ReadCDText", device, static_cast<const void*>(handle));
  if (handle == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    MediumState medium;
    if (int32_t code = engine.LoadMediumOf(*drive, medium); code != cdOk) return engine.Fail(code, drive);
    // A medium without CD-Text is a failure here, so the caller never gets a handle to an empty
    // set; *handle is left untouched.
    if (medium.CdText.empty()) return engine.Fail(cdItemNotFound, drive);
    CdTextSet texts;
    for (const auto& entry : medium.CdText) {
      CdTextFields& fields = texts.emplace_back();
      // Fields keep their position, so the tag number asked for later is the index in the medium's
      // own entry.
      for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = Utf8ToString(entry[i]);
    }
    *handle = engine.Handles().Add(std::move(texts));
    return cdOk;
  });
}

QEL_EXPORT int32_t CloseCDTextHandle(int32_t handle) {
  QEL_JOURNAL("CloseCDTextHandle", handle);
  return WithEngine([&](Engine& engine) { return engine.Handles().Remove<CdTextSet>(handle) ? cdOk : cdBadParameter; });
}

QEL_EXPORT int32_t GetCDTextDiskTagString(int32_t handle, int32_t number, char16_t* text, int32_t* length) {
  QEL_JOURNAL("GetCDTextDiskTagString", handle, number, static_cast<const void*>(text),
              length != nullptr ? *length : 0);
  // The disc's texts are entry 0 of the set.
  return CdTextTag(handle, 0, number, text, length);
}

QEL_EXPORT int32_t GetCDTextTrackTagString(int32_t handle, int32_t track, int32_t number, char16_t* text,
                                           int32_t* length) {
  QEL_JOURNAL("GetCDTextTrackTagString", handle, track, number, static_cast<const void*>(text),
              length != nullptr ? *length : 0);
  // The track number is used as the entry index without a shift, which works because the disc
  // occupies entry 0 and track 1 is entry 1.
  return CdTextTag(handle, track, number, text, length);
}

QEL_EXPORT int32_t TagsFromNetworkDialog(int32_t device, int32_t* handle) {
  QEL_JOURNAL("TagsFromNetworkDialog", device, static_cast<const void*>(handle));
  // No handle is ever given out and *handle is not written.
  return WithEngine([](Engine&) { return cdNotSupported; });
}

QEL_EXPORT int32_t CloseNetworkTagsHandle(int32_t handle) {
  QEL_JOURNAL("CloseNetworkTagsHandle", handle);
  // As TagsFromNetworkDialog gives out no handle, whatever is passed here is a bad parameter; the
  // network tag getters below answer the same and leave their outputs untouched.
  return WithEngine([](Engine&) { return cdBadParameter; });
}

QEL_EXPORT int32_t GetNetworkDiskTagString(int32_t handle, int32_t number, char16_t* text, int32_t* length) {
  QEL_JOURNAL("GetNetworkDiskTagString", handle, number, static_cast<const void*>(text),
              static_cast<const void*>(length));
  return WithEngine([](Engine&) { return cdBadParameter; });
}

QEL_EXPORT int32_t GetNetworkDiskTagInt(int32_t handle, int32_t number, int32_t* value) {
  QEL_JOURNAL("GetNetworkDiskTagInt", handle, number, static_cast<const void*>(value));
  return WithEngine([](Engine&) { return cdBadParameter; });
}

QEL_EXPORT int32_t GetNetworkTrackTagString(int32_t handle, int32_t track, int32_t number, char16_t* text,
                                            int32_t* length) {
  QEL_JOURNAL("GetNetworkTrackTagString", handle, track, number, static_cast<const void*>(text),
              static_cast<const void*>(length));
  return WithEngine([](Engine&) { return cdBadParameter; });
}

QEL_EXPORT int32_t GetNetworkTrackTagInt(int32_t handle, int32_t track, int32_t number, int32_t* value) {
  QEL_JOURNAL("GetNetworkTrackTagInt", handle, track, number, static_cast<const void*>(value));
  return WithEngine([](Engine&) { return cdBadParameter; });
}

QEL_EXPORT int32_t GetMediumFreedbId(int32_t device, char16_t* identifier) {
  QEL_JOURNAL("GetMediumFreedbId", device, static_cast<const void*>(identifier));
  // The identifier buffer is not written.
  return WithEngine([](Engine&) { return cdNotSupported; });
}
