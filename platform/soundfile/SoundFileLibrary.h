#pragma once
// libsndfile's functions, loaded when a sound file is first read: the program starts without
// it and its codec libraries. Shared by the sounds the class library plays and the engine.
#include <sndfile.h>

struct TSoundFileFunctions {
  decltype(&sf_open) Open = nullptr;
  decltype(&sf_open_fd) OpenDescriptor = nullptr;
  decltype(&sf_readf_short) ReadfShort = nullptr;
  decltype(&sf_close) Close = nullptr;
};

// Raises ELibraryMissing (platform/rtl/SharedLibrary.h) when libsndfile cannot be loaded, and
// tries again on the next call.
const TSoundFileFunctions& SoundFile();
