/*
 * Turns WAV files into mono float clips and clips back into 16-bit files. Loading lets SDL decode
 * the whole file, then runs it through one audio stream that converts sample format, channels and
 * rate together. Saving hands the clip's samples to a WavWriter and logs the error that it kept.
 */
#include "engine/audio/WavFile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void Fail(const std::filesystem::path& path, const std::string& why) {
  Log::Error("audio: cannot read '" + path.string() + "': " + why);
}

}  // namespace

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, int sampleRate) {
  if (sampleRate <= 0) sampleRate = AudioClip::kDefaultSampleRate;
  SDL_AudioSpec source{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.string().c_str(), &source, &data, &bytes)) {
    Fail(path, SDL_GetError());
    return nullptr;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(source.format, source.channels, source.freq, AUDIO_F32SYS, 1, sampleRate);
  if (!stream) {
    Fail(path, SDL_GetError());
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL's resampler keeps back about 1024 frames of its input even when
  // flushed, so 8192 frames of silence follow the sound and the result is cut
  // to the sound's own length.
  const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
  const Uint32 frames = frameBytes > 0 ? bytes / static_cast<Uint32>(frameBytes) : 0;
  // Length of the sound at the new rate: 22050 frames at 44100 Hz loaded at 48000 Hz give 24000
  // samples.
  const size_t wanted =
      source.freq > 0 ? static_cast<size_t>(std::llround(static_cast<double>(frames) * sampleRate / source.freq)) : 0;
  std::vector<Uint8> silence(static_cast<size_t>(frameBytes) * 8192, source.silence);
  // Order matters: the silence has to follow the sound and go in before the flush, to push the
  // sound's tail out of the resampler.
  bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
            SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  std::vector<float> samples;
  if (ok) {
    samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
    int want = static_cast<int>(samples.size() * sizeof(float));
    int got = want > 0 ? SDL_AudioStreamGet(stream, samples.data(), want) : 0;
    ok = got >= 0;
    // The stream yields the sound plus converted silence; the minimum cuts the silence off without
    // ever reading past what was received.
    if (ok) samples.resize(std::min(wanted, static_cast<size_t>(got) / sizeof(float)));
  }
  // Logged before the frees below, so that no later SDL call can replace the message.
  if (!ok) Fail(path, SDL_GetError());
  SDL_FreeAudioStream(stream);
  SDL_FreeWAV(data);
  if (!ok) return nullptr;
  return AudioClip::Create(path.stem().string(), std::move(samples), sampleRate);
}

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
  WavWriter writer;
  // Close still runs after a failed Open: it then has no file to finish and just reports the
  // failure.
  if (writer.Open(path, clip.sampleRate(), 1)) writer.Append(clip.samples().data(), clip.sampleCount());
  if (!writer.Close()) {
    Log::Error("audio: " + writer.error());
    return false;
  }
  return true;
}

}  // namespace engine
