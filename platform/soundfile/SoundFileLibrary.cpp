/*
 * Loads libsndfile on first use and shares one table of its functions with all callers.
 */
#include "platform/soundfile/SoundFileLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace {

TSoundFileFunctions LoadSoundFile() {
  const TSharedLibrary library("libsndfile.so.1", "reading sound files");
  TSoundFileFunctions functions;
  library.Bind(functions.Open, "sf_open");
  library.Bind(functions.OpenDescriptor, "sf_open_fd");
  library.Bind(functions.ReadfShort, "sf_readf_short");
  library.Bind(functions.Close, "sf_close");
  return functions;
}

}  // namespace

// The static is set once; if loading throws it stays unset, so the next call loads again.
const TSoundFileFunctions& SoundFile() {
  static const TSoundFileFunctions functions = LoadSoundFile();
  return functions;
}
