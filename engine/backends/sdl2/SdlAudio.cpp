// The mixer's output handed to the SDL device through SDL_mixer's music hook (SDL_mixer's own channels, which
// sum without a limit, stay unused).
#include "engine/backends/sdl2/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
void Fill(void* mixer, Uint8* stream, int bytes) {
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
}

// A file decoded by SDL_mixer into the device's format, which Open asks to be the mixer's.
std::shared_ptr<const StereoSamples> Decode(const std::string& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    Debug::LogWarning("Cannot play " + file + ": " + Mix_GetError());
    return nullptr;
  }
  auto samples = std::make_shared<StereoSamples>(chunk->alen / 2);
  std::memcpy(samples->data(), chunk->abuf, samples->size() * 2);
  Mix_FreeChunk(chunk);
  return samples;
}
}  // namespace

SdlAudio::SdlAudio() : sources_(mixer_, Decode) {}

bool SdlAudio::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("SDL audio could not start, playing silently: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudioDevice(AudioMixer::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Debug::LogWarning(std::string("No audio device, playing silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_HookMusic(Fill, &mixer_);
  open_ = true;
  return true;
}

void SdlAudio::Close() {
  if (!open_) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  sources_.Clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

void SdlAudio::Update() {
  if (open_) sources_.Update();
}

}  // namespace engine
