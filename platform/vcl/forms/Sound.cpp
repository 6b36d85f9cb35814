// Sound files are decoded with the sound file library and written to the
// default ALSA device; both libraries are loaded when a sound first plays. A
// system without the device's library, or without a device, plays silently;
// one without the sound file library plays nothing and says why.
#include "platform/vcl/forms/Sound.h"

#include <dlfcn.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/SharedLibrary.h"
#include "platform/rtl/Unicode.h"
#include "platform/soundfile/SoundFileLibrary.h"

namespace {

// The library reports a missing device on the standard error stream; a
// silent system is normal here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The few entry points of the ALSA library that playing needs.
struct TAlsa {
  using Open = int (*)(void**, const char*, int, int);
  using SetParams = int (*)(void*, int, int, unsigned, unsigned, int, unsigned);
  using Write = long (*)(void*, const void*, unsigned long);
  using Recover = int (*)(void*, int, int);
  using Close = int (*)(void*);
  Open open = nullptr;
  SetParams setParams = nullptr;
  Write write = nullptr;
  Recover recover = nullptr;
  Close close = nullptr;

  static const TAlsa* Get() {
    static const TAlsa alsa = Load();
    return alsa.open ? &alsa : nullptr;
  }

  static TAlsa Load() {
    TAlsa alsa;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return alsa;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(library, "snd_lib_error_set_handler")))
      setHandler(QuietAlsa);
    alsa.setParams = reinterpret_cast<SetParams>(dlsym(library, "snd_pcm_set_params"));
    alsa.write = reinterpret_cast<Write>(dlsym(library, "snd_pcm_writei"));
    alsa.recover = reinterpret_cast<Recover>(dlsym(library, "snd_pcm_recover"));
    alsa.close = reinterpret_cast<Close>(dlsym(library, "snd_pcm_close"));
    if (alsa.setParams && alsa.write && alsa.recover && alsa.close)
      alsa.open = reinterpret_cast<Open>(dlsym(library, "snd_pcm_open"));
    return alsa;
  }
};

constexpr int kPcmPlayback = 0;
constexpr int kPcmFormatS16LE = 2;
constexpr int kPcmAccessRwInterleaved = 3;

struct TSamples {
  std::vector<int16_t> data;
  int channels = 0;
  int rate = 0;
};

// The sound file library, or nullptr after saying on the error stream why it is missing.
const TSoundFileFunctions* LoadedSoundFile() {
  try {
    return &SoundFile();
  } catch (const ELibraryMissing& missing) {
    std::fprintf(stderr, "%s\n", missing.what());
    return nullptr;
  }
}

bool Decode(const String& fileName, TSamples& samples) {
  const TSoundFileFunctions* sound = LoadedSoundFile();
  if (!sound) return false;
  SF_INFO info{};
  SNDFILE* file = sound->Open(StringToUtf8(fileName).c_str(), SFM_READ, &info);
  if (!file) return false;
  samples.channels = info.channels;
  samples.rate = info.samplerate;
  samples.data.resize(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t read = sound->ReadfShort(file, samples.data.data(), info.frames);
  samples.data.resize(static_cast<size_t>(read * info.channels));
  sound->Close(file);
  return samples.channels > 0;
}

// Writes the samples to the device until they end or stop is set.
void Play(const TSamples& samples, const std::atomic<bool>& stop) {
  const TAlsa* alsa = TAlsa::Get();
  void* pcm = nullptr;
  if (!alsa || alsa->open(&pcm, "default", kPcmPlayback, 0) < 0) return;
  if (alsa->setParams(pcm, kPcmFormatS16LE, kPcmAccessRwInterleaved, static_cast<unsigned>(samples.channels),
                      static_cast<unsigned>(samples.rate), 1, 200000) >= 0) {
    const size_t frames = samples.data.size() / static_cast<size_t>(samples.channels);
    constexpr size_t chunk = 1024;
    for (size_t frame = 0; frame < frames && !stop;) {
      const size_t count = std::min(chunk, frames - frame);
      long written = alsa->write(pcm, samples.data.data() + frame * static_cast<size_t>(samples.channels), count);
      if (written < 0) written = alsa->recover(pcm, static_cast<int>(written), 1) < 0 ? -1 : 0;
      if (written < 0) break;
      frame += static_cast<size_t>(written);
    }
  }
  alsa->close(pcm);
}

// The one sound that plays at a time.
class TPlayer {
 public:
  ~TPlayer() { Stop(); }
  bool Playing() const { return FPlaying; }
  void Stop() {
    std::lock_guard lock(FLock);
    FStop = true;
    if (FThread.joinable()) FThread.join();
    FPlaying = false;
  }
  void Start(std::shared_ptr<TSamples> samples, bool wait) {
    Stop();
    std::lock_guard lock(FLock);
    FStop = false;
    FPlaying = true;
    FThread = std::thread([this, samples] {
      Play(*samples, FStop);
      FPlaying = false;
    });
    if (wait) FThread.join();
  }

 private:
  std::mutex FLock;
  std::thread FThread;
  std::atomic<bool> FStop = false;
  std::atomic<bool> FPlaying = false;
};

TPlayer& Player() {
  static TPlayer player;
  return player;
}

}  // namespace

void Beep() {
  if (QApplication::instance()) QApplication::beep();
}

BOOL MessageBeep(UINT) {
  Beep();
  return TRUE;
}

BOOL PlaySound(const String& fileName, HMODULE, DWORD flags) {
  if (fileName.empty()) {
    Player().Stop();
    return TRUE;
  }
  if ((flags & SND_NOSTOP) && Player().Playing()) return FALSE;
  auto samples = std::make_shared<TSamples>();
  if (!Decode(fileName, *samples)) return FALSE;
  Player().Start(samples, !(flags & SND_ASYNC));
  return TRUE;
}
