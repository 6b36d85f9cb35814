/*
 * Fixes the C boundary between the binding and the engine as one macro list that both sides
 * expand. A user of ENGINE_EXPORTS passes an X that turns each name and parameter list into what
 * it needs, such as a declaration or a function pointer; the parameters sit in their own
 * parentheses so that their commas do not split the macro argument. Results mostly return through
 * pointer parameters, and events travel the other way through registered callbacks. Handles come
 * from one export and go back to a matching one, as with OpenDiskSession and CloseDiskSession.
 * Handles and device numbers are both int32_t, so the compiler cannot catch a mix-up.
 */
#pragma once
// The engine library's C interface, included by both the binding and the
// stand-in engine: handle and text types, the callback types, and every
// export with its parameters. The engine declares each export from this list,
// so a definition whose parameters differ does not compile; its version
// script is generated from the list.
#include <cstdint>

using EngineHandle = int32_t;
using EngineText = const char16_t*;
using EngineRecord = const uint8_t*;

// The project types, in the numbering CreateProject takes and GetProjectType gives
// (as int32_t); the binding publishes the same enumeration.
enum TProjectType : uint8_t {
  // No enumerator has an explicit value, so the position is the number: ptAudio is 0, ptData 2,
  // ptVideoDVD 5 and ptNone 11. Inserting or moving a name renumbers those after it, and an engine
  // and a binding built from different lists would then disagree about the project without any
  // compile error. It also means that a variable cleared to zero reads as an audio project, not as
  // no project.
  ptAudio,
  ptCue,
  ptData,
  ptVCD,
  ptSVCD,
  ptVideoDVD,
  ptUDFDVD,
  // Has the value 7 and is separate from ptUDFDVD, which is 6. Code that treats UDF projects alike
  // has to test for both, since no bit or range marks them as a group.
  ptISOUDF,
  ptBluray,
  ptMixedMode,
  ptRaw,
  // The explicit "no project" value, 11, and the better start value for a variable that
  // GetProjectType may leave unset. The enumeration is one byte wide, but that export writes
  // through an int32_t pointer, so receive the answer in an int32_t and convert afterwards;
  // handing it the address of a TProjectType through a cast would let four bytes be written over
  // one.
  ptNone
};

extern "C" {
// SetInfoTextEventCallback differs from the other registrations in taking a level between the
// callback and the user pointer, and the callback is given a level with each text too. The text
// comes without a length, so its end has to be marked in the text itself. The interface makes no
// promise that it lasts beyond the call, so a receiver that wants to show or log it later should
// copy it first.
typedef void (*EngineInfoTextCallback)(EngineText text, int32_t level, void* user);
// The byte counts are doubles because a float is exact for whole numbers only up to 16,777,216,
// far below the size of a disc image, while a double is exact up to 2^53. The percentages need no
// such precision. Three floats and two doubles stand side by side, so swapping neighbours such as
// deviceBuffer and cache still compiles; keep the order when forwarding them. A receiver that
// works out its own ratio from bytesWritten and imageSize must first rule out an image size of
// zero.
typedef void (*EngineProcessCallback)(float percent, float deviceBuffer, float cache, double bytesWritten,
                                      double imageSize, void* user);
// Four registrations share this type: burn done, burn file, erase done and verify file. The
// arguments do not say which event took place or whether the text is a file name or a message, so
// each event needs its own function, or a user pointer that tells them apart. Registering one
// under the wrong setter compiles without complaint.
typedef void (*EngineTextCallback)(EngineText text, void* user);
// Used for finalize, job done and start of verification. The user pointer is all that arrives, so
// it is the one way for a plain C function to find its object again. That object must stay alive
// while the callback is registered; ResetCallbacks takes no arguments and is not tied to a single
// event. Catch C++ exceptions inside the receiver, because they must not unwind through a C
// interface into the engine.
typedef void (*EngineNotifyCallback)(void* user);
// Four texts in a row share one type, so a mistaken order shows up as wrong names rather than as a
// compile error: the full path comes first, then the Joliet, ISO and UDF names. The date and the
// size are neighbouring doubles with the same risk. A size of 5,000,000,000 arrives exactly, but
// it must be converted to a 64-bit integer, because it does not fit in 32 bits.
typedef void (*EngineAddFileCallback)(EngineText fullPath, EngineText jolietName, EngineText isoName,
                                      EngineText udfName, double dateTime, double fileSize, void* user);
// Follows the name order of the add-file callback but has no date or size, so the user pointer is
// the fifth argument here and the seventh there. One function cannot serve both events.
typedef void (*EngineCreateDirCallback)(EngineText fullName, EngineText jolietName, EngineText isoName,
                                        EngineText udfName, void* user);
// Carries three texts where the verify-error callback carries two. Calling a function through a
// pointer of another type is undefined, so write a function with exactly this list instead of
// casting a similar one.
typedef void (*EngineRemoveFileCallback)(EngineText fullPath, EngineText destinationPath, EngineText file, void* user);
// Gives the outcome for one file as both a text and a code. The file name comes first, so a single
// receiver can match results to several files. Neither the code's values nor the text for a
// successful decode are fixed by this type, so do not rely on an empty text or a particular number
// without checking the engine's behaviour.
typedef void (*EngineAudioDecodeDoneCallback)(EngineText fileName, EngineText error, int32_t errorCode, void* user);
// Progress comes before the file name here, while the scan-done callback starts with the file
// name. The type has no error argument; the outcome of a scan is reported through the other
// callback.
typedef void (*EngineVideoScannerCallback)(float percent, EngineText fileName, void* user);
// Begins like the audio-decode callback and adds the format record ahead of the user pointer. The
// record is a bare byte pointer that carries neither a size nor an alignment guarantee, so copy
// values out field by field, for instance with memcpy, instead of casting it to TVideoFormat,
// whose layout is the C++ compiler's choice. Do this during the call, and keep the resulting
// TVideoFormat rather than the pointer.
typedef void (*EngineVideoScanDoneCallback)(EngineText fileName, EngineText error, int32_t errorCode,
                                            EngineRecord videoFormat, void* user);
// Names the file and describes the problem in text, without a numeric code, so a program that must
// react to a kind of error has just the wording to go by. The function returns nothing and so
// cannot tell the engine whether to continue.
typedef void (*EngineVerifyErrorCallback)(EngineText fileName, EngineText error, void* user);
// Delivers a count, not the individual errors. A receiver that wants to list them has to collect
// the texts from the verify-error callback beforehand and can use this call to present them.
typedef void (*EngineVerifyDoneCallback)(int32_t numErrors, void* user);
// Reverses the usual direction: the engine asks and the receiver supplies the data. The receiver
// fills buffer with at most bufferSize bytes for the position lba and stores the amount through
// read. With a buffer of 65,536 bytes and 20,000 left, it writes 20,000 and sets *read to 20,000.
// Set *read on each path, zero included, or the engine is left with whatever the variable held.
// This and the file comparison are the two callbacks that return a value, so a path without a
// return statement is an error here.
typedef int32_t (*EngineRawDataCallback)(int32_t lba, void* buffer, int32_t bufferSize, int32_t* read, void* user);
// Receives two raw entries of the pointer type that EngineEntryToFileEntry accepts, so each can be
// turned into a TFileEntry for comparison. The answer decides an arrangement and must be
// consistent: the same pair gets the same answer, and exchanging the entries reverses it. Keep the
// work small, because a typical sort of 1,000 files makes around 10,000 comparisons, which means
// some 20,000 conversions with their string copies. The entries are const and must not be changed
// through the pointers.
typedef int32_t (*EngineCompareFilesCallback)(EngineRecord entry1, EngineRecord entry2, void* user);
}

// X(name, parameters) in the order the exports are bound; every export answers int32_t.
#define ENGINE_EXPORTS(X)                                                                                            \
  X(Abort, ())                                                                                                       \
  X(AddBurnDevice, (char16_t letter))                                                                                \
  X(AddDir, (EngineRecord record))                                                                                   \
  X(AddFile, (EngineRecord record))                                                                                  \
  X(AnalyseDeviceCapability, (EngineHandle handle, uint32_t first, uint32_t second, uint8_t * flag))                 \
  X(AudioFileStop, ())                                                                                               \
  X(Burn, ())                                                                                                        \
  X(BurnDialog, (uint8_t autoRun, uint8_t openSettings, uint8_t viewSettings, EngineText title, EngineText isoPath)) \
  X(BurnISO, (EngineText path, EngineRecord options))                                                                \
  X(ClearAll, ())                                                                                                    \
  X(CloseCDTextHandle, (EngineHandle handle))                                                                        \
  X(CloseDevice, (int32_t device))                                                                                   \
  X(CloseDirectory, (EngineHandle handle))                                                                           \
  X(CloseDiskSession, (EngineHandle handle))                                                                         \
  X(CloseNetworkTagsHandle, (EngineHandle handle))                                                                   \
  X(CloseSession, (int32_t device))                                                                                  \
  X(ConvertSpeedFromKBPerSec, (int32_t speed, float* factor))                                                        \
  X(CopyDisk, (EngineRecord record))                                                                                 \
  X(CreateDir, (EngineRecord record))                                                                                \
  X(CreateImage, (EngineRecord record, uint8_t flag))                                                                \
  X(CreateProject, (int32_t type, int32_t sessionToContinue))                                                        \
  X(DeInitialize, ())                                                                                                \
  X(DeleteProject, ())                                                                                               \
  X(EjectDevice, (int32_t device))                                                                                   \
  X(EnableImageDevice, (uint8_t enable))                                                                             \
  X(EnableMCNDisabling, (uint8_t enable))                                                                            \
  X(Erase, (uint8_t fast, uint8_t eject))                                                                            \
  X(EraseDialog, (EngineText title))                                                                                 \
  X(EraseMpegByIndex, (int32_t index))                                                                               \
  X(ForceDeInitialize, ())                                                                                           \
  X(GetActiveDevicesCount, (int32_t * count))                                                                        \
  X(GetBootInfoEx, (uint8_t * record))                                                                               \
  X(GetBootVolumeInformation, (EngineHandle handle, uint8_t * record))                                               \
  X(GetBurnSpeed, (int32_t device, int32_t * speed))                                                                 \
  X(GetCDTextDiskTagString, (EngineHandle handle, int32_t number, char16_t* text, int32_t* length))                  \
  X(GetCDTextTrackTagString, (EngineHandle handle, int32_t track, int32_t number, char16_t* text, int32_t* length))  \
  X(GetCompressEncrypt, (uint8_t * record))                                                                          \
  X(GetDVDVideoOptions, (uint8_t * record))                                                                          \
  X(GetBurnDevice, (char16_t* letters, int32_t* count))                                                              \
  X(GetDeviceCapabilities, (int32_t device, uint32_t * first, uint32_t * second))                                    \
  X(GetDeviceCapabilitiesHandle, (int32_t device, EngineHandle * handle))                                            \
  X(GetDeviceInformation, (int32_t device, char16_t* vendor, char16_t* product, char16_t* revision))                 \
  X(GetDeviceInformationEx, (int32_t device, uint8_t * record))                                                      \
  X(GetDevices, (char16_t* table, int32_t* count, uint8_t writersOnly))                                              \
  X(GetErrorDeviceName, (char16_t* buffer, int32_t length))                                                          \
  X(GetFileAllocationTable, (EngineHandle handle, EngineText path, uint8_t * buffer, int32_t * size))                \
  X(GetFileEntry, (EngineHandle handle, EngineText path, uint8_t * entry))                                           \
  X(GetISOInfoEx, (uint8_t * record))                                                                                \
  X(GetISOVolumeInformation, (EngineHandle handle, uint8_t * record))                                                \
  X(GetImageSize, (double* size))                                                                                    \
  X(GetLanguage, (char16_t* buffer, int32_t length))                                                                 \
  X(GetMaxBurnSpeed, (int32_t device, int32_t * speed))                                                              \
  X(GetMaxReadSpeed, (int32_t device, int32_t * speed))                                                              \
  X(GetMediumFreedbId, (int32_t device, char16_t* identifier))                                                       \
  X(GetMediumInformation, (int32_t device, uint8_t * record))                                                        \
  X(GetMpegCount, ())                                                                                                \
  X(GetNetworkDiskTagString, (EngineHandle handle, int32_t number, char16_t* text, int32_t* length))                 \
  X(GetNetworkDiskTagInt, (EngineHandle handle, int32_t number, int32_t * value))                                    \
  X(GetNetworkTrackTagString, (EngineHandle handle, int32_t track, int32_t number, char16_t* text, int32_t* length)) \
  X(GetNetworkTrackTagInt, (EngineHandle handle, int32_t track, int32_t number, int32_t * value))                    \
  X(GetNumberOfFiles, (EngineHandle handle, int32_t * count))                                                        \
  X(GetOptions, (uint8_t * record))                                                                                  \
  X(GetPlayTime, (EngineText fileName, int32_t * seconds))                                                           \
  X(GetPrecisePlayTime, (EngineText fileName, double* seconds))                                                      \
  X(GetPossibleBurnSpeeds, (int32_t device, uint8_t * speeds, int32_t * count))                                      \
  X(GetPossibleImageFormats, (int32_t * formats))                                                                    \
  X(GetPossibleReadSpeeds, (int32_t device, uint8_t * speeds, int32_t * count))                                      \
  X(GetProjectType, (int32_t * type))                                                                                \
  X(GetReadSpeed, (int32_t device, int32_t * speed))                                                                 \
  X(GetSessionInformation, (int32_t device, int32_t session, uint8_t * record))                                      \
  X(GetText, (int32_t code, char16_t* buffer, int32_t* length))                                                      \
  X(GetTmpPath, (char16_t* buffer, int32_t length))                                                                  \
  X(GetTrackIndexes, (int32_t device, int32_t track, int32_t * indexes, int32_t * count))                            \
  X(GetTrackISRC, (int32_t device, int32_t track, char16_t* isrc))                                                   \
  X(GetTrackInformation, (int32_t device, int32_t track, uint8_t * record))                                          \
  X(GetTrackFormatEx, (int32_t device, int32_t track, uint8_t * format))                                             \
  X(GetUDFOptions, (uint8_t * record))                                                                               \
  X(GetUDFOptionsEx, (uint8_t * record))                                                                             \
  X(GetUDFVolumeInformation, (EngineHandle handle, uint8_t * record))                                                \
  X(GetVerify, (uint8_t * verify))                                                                                   \
  X(GrabAudioTrack, (EngineRecord record, int32_t track, EngineText savePath))                                       \
  X(ImportFile, (EngineHandle handle, EngineText sourcePath, EngineText destinationFolder))                          \
  X(Initialize, (int32_t aspiType, uint8_t imageDevice))                                                             \
  X(IsDeviceReady, (int32_t index, uint8_t * ready))                                                                 \
  X(IsValidVideoTsFolder, (EngineText path))                                                                         \
  X(LockMedium, (int32_t device, uint8_t lock))                                                                      \
  X(MultiDeviceDialog, ())                                                                                           \
  X(OpenDirectory, (EngineHandle handle, EngineText directory, EngineHandle * directoryHandle))                      \
  X(OpenDiskSession, (int32_t device, int32_t session, EngineHandle * handle, int32_t fileSystem))                   \
  X(PlayAudioFile, (EngineText fileName))                                                                            \
  X(PlayAudioTrack, (int32_t track))                                                                                 \
  X(Prepare, ())                                                                                                     \
  X(ReadCDText, (int32_t device, EngineHandle * handle))                                                             \
  X(ReadDirectory, (EngineHandle handle, int32_t index, uint8_t * entry))                                            \
  X(ReadSectors, (int32_t device, int32_t lba, int32_t count, uint8_t raw, uint8_t * buffer, int32_t sectorSize))    \
  X(ReleaseDeviceCapabilities, (EngineHandle handle))                                                                \
  X(RemoveBurnDevice, (char16_t letter))                                                                             \
  X(RemoveDir, (EngineRecord record))                                                                                \
  X(RemoveFile, (EngineRecord record))                                                                               \
  X(RenameDir, (EngineRecord record))                                                                                \
  X(RenameFile, (EngineRecord record))                                                                               \
  X(RescanDevices, ())                                                                                               \
  X(ResetCallbacks, ())                                                                                              \
  X(SaveTrackToFile, (int32_t device, uint16_t track, EngineText fileName, int32_t format))                          \
  X(SetASPI, (int32_t aspiType))                                                                                     \
  X(GetASPI, (int32_t * aspiType))                                                                                   \
  X(SetAddFileEventCallback, (EngineAddFileCallback callback, void* user))                                           \
  X(SetAudioDecodeDoneEventCallback, (EngineAudioDecodeDoneCallback callback, void* user))                           \
  X(SetAudioFileProperty, (EngineRecord record))                                                                     \
  X(SetBootInfoEx, (EngineRecord record))                                                                            \
  X(SetBurnDevice, (char16_t letter))                                                                                \
  X(SetBurnDoneEventCallback, (EngineTextCallback callback, void* user))                                             \
  X(SetBurnFileEventCallback, (EngineTextCallback callback, void* user))                                             \
  X(SetBurnSpeed, (int32_t device, int32_t speed))                                                                   \
  X(SetCompareFilesForArrangementEventCallback, (EngineCompareFilesCallback callback, void* user))                   \
  X(SetCompressEncrypt, (EngineRecord record))                                                                       \
  X(SetCreateDirEventCallback, (EngineCreateDirCallback callback, void* user))                                       \
  X(SetDVDVideoOptions, (EngineRecord record))                                                                       \
  X(SetEraseDoneEventCallback, (EngineTextCallback callback, void* user))                                            \
  X(SetFileAttr, (EngineText path, int32_t attributes))                                                              \
  X(SetFileTimes, (EngineText path, EngineRecord creation, EngineRecord modification, EngineRecord access))          \
  X(SetFileUserParam, (EngineText path, void* param))                                                                \
  X(SetFinalizeEventCallback, (EngineNotifyCallback callback, void* user))                                           \
  X(SetImageFilePath, (EngineText path))                                                                             \
  X(SetInfoTextEventCallback, (EngineInfoTextCallback callback, int32_t level, void* user))                          \
  X(SetISOInfoEx, (EngineRecord record))                                                                             \
  X(SetJobDoneEventCallback, (EngineNotifyCallback callback, void* user))                                            \
  X(SetLanguage, (EngineText language, EngineText languageFile))                                                     \
  X(SetOptions, (EngineRecord record))                                                                               \
  X(SetProcessEventCallback, (EngineProcessCallback callback, void* user))                                           \
  X(SetRAWDataEventCallback, (EngineRawDataCallback callback, void* user))                                           \
  X(SetRAWStructure, (EngineRecord tracks, int32_t count))                                                           \
  X(SetReadDevice, (char16_t letter))                                                                                \
  X(SetReadSpeed, (int32_t device, int32_t speed))                                                                   \
  X(SetRegionalCode, (int32_t device, int32_t code))                                                                 \
  X(SetRemoveFileEventCallback, (EngineRemoveFileCallback callback, void* user))                                     \
  X(SetStartVerifyEventCallback, (EngineNotifyCallback callback, void* user))                                        \
  X(SetTmpPath, (EngineText path))                                                                                   \
  X(SetUDFOptions, (EngineRecord record))                                                                            \
  X(SetUDFOptionsEx, (EngineRecord record))                                                                          \
  X(SetVerify, (uint8_t verify))                                                                                     \
  X(SetVerifyDoneEventCallback, (EngineVerifyDoneCallback callback, void* user))                                     \
  X(SetVerifyErrorEventCallback, (EngineVerifyErrorCallback callback, void* user))                                   \
  X(SetVerifyFileEventCallback, (EngineTextCallback callback, void* user))                                           \
  X(SetVideoScanDoneEventCallback, (EngineVideoScanDoneCallback callback, void* user))                               \
  X(SetVideoScannerEventCallback, (EngineVideoScannerCallback callback, void* user))                                 \
  X(StopMpegAction, ())                                                                                              \
  X(TagsFromNetworkDialog, (int32_t device, EngineHandle * handle))                                                  \
  X(ReadFileContents,                                                                                                \
    (EngineHandle handle, EngineText path, int64_t offset, uint8_t * buffer, int32_t length, int32_t * actual))      \
  X(VerifyFile, (EngineHandle handle, EngineText path))                                                              \
  X(DirExists, (EngineText path))
