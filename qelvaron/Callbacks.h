#pragma once
// Callback types the engine calls back with; the user value given at
// registration comes back as the last argument of every call.
#include <cstdint>

extern "C" {
typedef void (*QelInfoTextCallback)(const char16_t* text, int32_t level, void* user);
typedef void (*QelProcessCallback)(float percent, float deviceBuffer, float cache, double bytesWritten,
                                   double imageSize, void* user);
typedef void (*QelTextCallback)(const char16_t* text, void* user);  // burn file, erase done, burn done, verify file
typedef void (*QelNotifyCallback)(void* user);                        // finalize, job done, start verify
typedef void (*QelAddFileCallback)(const char16_t* fullPath, const char16_t* jolietName, const char16_t* isoName,
                                   const char16_t* udfName, double dateTime, double fileSize, void* user);
typedef void (*QelCreateDirCallback)(const char16_t* fullName, const char16_t* jolietName, const char16_t* isoName,
                                     const char16_t* udfName, void* user);
typedef void (*QelRemoveFileCallback)(const char16_t* fullPath, const char16_t* destinationPath,
                                      const char16_t* file, void* user);
typedef void (*QelAudioDecodeDoneCallback)(const char16_t* fileName, const char16_t* error, int32_t errorCode,
                                           void* user);
typedef void (*QelVideoScannerCallback)(float percent, const char16_t* fileName, void* user);
typedef void (*QelVideoScanDoneCallback)(const char16_t* fileName, const char16_t* error, int32_t errorCode,
                                         const uint8_t* videoFormat, void* user);
typedef void (*QelVerifyErrorCallback)(const char16_t* fileName, const char16_t* error, void* user);
typedef void (*QelVerifyDoneCallback)(int32_t numErrors, void* user);
typedef int32_t (*QelRawDataCallback)(int32_t lba, void* buffer, int32_t bufferSize, int32_t* read, void* user);
typedef int32_t (*QelCompareFilesCallback)(const uint8_t* entry1, const uint8_t* entry2, void* user);
}

namespace qel {

template <typename F>
struct Registered {
  F Function = nullptr;
  void* User = nullptr;
};

struct Callbacks {
  Registered<QelInfoTextCallback> InfoText;
  int32_t InfoTextLevel = 0;
  Registered<QelProcessCallback> Process;
  Registered<QelTextCallback> BurnFile, EraseDone, BurnDone, VerifyFile;
  Registered<QelNotifyCallback> Finalize, JobDone, StartVerify;
  Registered<QelAddFileCallback> AddFile;
  Registered<QelCreateDirCallback> CreateDir;
  Registered<QelRemoveFileCallback> RemoveFile;
  Registered<QelAudioDecodeDoneCallback> AudioDecodeDone;
  Registered<QelVideoScannerCallback> VideoScanner;
  Registered<QelVideoScanDoneCallback> VideoScanDone;
  Registered<QelVerifyErrorCallback> VerifyError;
  Registered<QelVerifyDoneCallback> VerifyDone;
  Registered<QelRawDataCallback> RawData;
  Registered<QelCompareFilesCallback> CompareFiles;
};

}  // namespace qel
