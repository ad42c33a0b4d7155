#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define POURFALL_QUIET_ALSA 1
#endif

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void Callback(void* userdata, Uint8* stream, int bytes) {
  FillDeviceBuffer(*static_cast<Mixer*>(userdata), stream, bytes);
}

// Drivers that open fine but send the sound nowhere.
bool IsSilentDriver(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

#ifdef POURFALL_QUIET_ALSA
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL falls back to ALSA, which prints a screenful of its own errors to
// stderr when there is no card: that reads like a crash. Our one log line
// says it instead. ALSA is only reached through SDL's own dlopen, so it is
// looked up the same way; without it there is nothing to quieten.
void QuietenAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
    return true;  // kept loaded: the handler must stay while SDL uses ALSA
  }();
  (void)done;
}
#else
void QuietenAlsa() {}
#endif

}  // namespace

void FillDeviceBuffer(Mixer& mixer, uint8_t* stream, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
  mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

void NullAudioDevice::Update(double seconds) {
  if (!paused_) mixer_.Advance(seconds);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, int bufferFrames, std::string& whyNot) {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (IsSilentDriver(driver)) {
    whyNot = std::string("driver '") + driver + "' has no output";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = static_cast<Uint16>(bufferFrames > 0 && bufferFrames <= 8192 ? bufferFrames : 512);
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    whyNot = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::string name = std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) + " Hz, " +
                     std::to_string(have.samples) + " frames a buffer";
  auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, std::move(name)));
  SDL_PauseAudioDevice(id, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Waits for a running callback, so the mixer may go right after.
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(id_, paused ? 1 : 0); }

std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, int bufferFrames) {
  std::string whyNot;
  if (auto device = SdlAudioDevice::Open(mixer, bufferFrames, whyNot)) {
    Log::Info("audio: playing through " + device->name());
    return device;
  }
  Log::Info("audio: no sound device (" + whyNot + "); playing without sound");
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine
