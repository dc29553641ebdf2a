// Audio sources mirrored onto SDL_mixer channels.
#include "engine/backends/sdl2/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"

namespace engine {

namespace {
int MixVolume(float v) { return std::clamp(static_cast<int>(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }
}  // namespace

bool SdlAudio::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("SDL audio could not start, playing silently: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Debug::LogWarning(std::string("No audio device, playing silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(32);
  open_ = true;
  return true;
}

void SdlAudio::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : files_)
    if (chunk) Mix_FreeChunk(chunk);
  files_.clear();
  clips_.clear();
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->path.empty()) return nullptr;  // made in code: nothing to play
  Loaded& l = clips_[clip.get()];
  if (l.owner.lock() == clip) return l.chunk;
  l.owner = clip;
  l.chunk = nullptr;
  auto file = Resources::Resolve(clip->path, {".wav", ".ogg", ".mp3"});
  if (!file) return nullptr;
  auto it = files_.find(*file);
  if (it == files_.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(file->c_str());
    if (!chunk) Debug::LogWarning("Cannot play " + *file + ": " + Mix_GetError());
    it = files_.emplace(*file, chunk).first;
  }
  l.chunk = it->second;
  return l.chunk;
}

void SdlAudio::Update() {
  if (!open_) return;
  ++frame_;
  float master = AudioListener::volume();
  for (auto* entry : ui_detail::Registered<AudioSource>::All()) {
    AudioSource* s = entry->self();
    auto [it, added] = voices_.try_emplace(s->GetInstanceID());
    Voice& v = it->second;
    if (added) {
      // Met for the first time (or the device opened late): what it asked in earlier frames is past.
      v.playCount = s->playCount();
      v.pending = s->isPlaying() || s->isPaused();
      for (const auto& shot : s->oneShots()) v.oneShots += shot.at < Time::time() ? 1 : 0;
    }
    v.seen = frame_;
    bool held = s->isPaused() || (AudioListener::pause() && !s->ignoreListenerPause);
    int volume = s->mute ? 0 : MixVolume(s->volume * master);
    if (s->playCount() != v.playCount) {
      v.playCount = s->playCount();
      if (v.channel >= 0) Mix_HaltChannel(v.channel);
      v.channel = -1;
      v.pending = true;
    }
    bool wanted = s->isActiveAndEnabled() && (s->isPlaying() || s->isPaused());
    if (v.pending && wanted && s->delayLeft() <= 0.0f) {
      v.pending = false;
      if (Mix_Chunk* chunk = ChunkFor(s->clip)) v.channel = Mix_PlayChannel(-1, chunk, s->loop ? -1 : 0);
    }
    if (!wanted) {
      v.pending = false;
      if (v.channel >= 0) Mix_HaltChannel(v.channel);
      v.channel = -1;
    }
    if (v.channel >= 0) {
      if (!Mix_Playing(v.channel)) {
        v.channel = -1;  // ended on its own; the channel may serve another sound now
      } else {
        Mix_Volume(v.channel, volume);
        if (held && !Mix_Paused(v.channel)) Mix_Pause(v.channel);
        if (!held && Mix_Paused(v.channel)) Mix_Resume(v.channel);
      }
    }
    const auto& shots = s->oneShots();
    if (shots.size() < v.oneShots) v.oneShots = 0;
    for (; v.oneShots < shots.size(); ++v.oneShots) {
      const OneShotRequest& shot = shots[v.oneShots];
      Mix_Chunk* chunk = ChunkFor(shot.clip);
      if (!chunk || held) continue;
      int channel = Mix_PlayChannel(-1, chunk, 0);
      if (channel >= 0) Mix_Volume(channel, s->mute ? 0 : MixVolume(s->volume * shot.volumeScale * master));
    }
  }
  // Sources that are gone take their sound with them.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen != frame_) {
      if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
