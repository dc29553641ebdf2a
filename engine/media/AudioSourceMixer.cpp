// Audio sources mirrored onto mixer voices.
#include "engine/media/AudioSourceMixer.h"

#include <algorithm>
#include <exception>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"

namespace engine {

// Compares each live source with what was last seen of it and turns the differences into mixer
// calls. Update keeps a record per source holding its voice and the play, seek and one-shot counts
// already handled, so a request is acted on once. SamplesFor supplies the sound through two
// caches, one by clip and one by file, and calls the loader only for a file not met before. The
// mixer is held by reference and must outlive this object.
AudioSourceMixer::AudioSourceMixer(AudioMixer& mixer, Loader loader) : mixer_(mixer), loader_(std::move(loader)) {
  if (!loader_)
    loader_ = [](const std::string& file) -> std::shared_ptr<const StereoSamples> {
      if (file.size() < 4 || file.compare(file.size() - 4, 4, ".wav") != 0) return nullptr;
      return AudioMixer::LoadWav(file);
    };
}

void AudioSourceMixer::Clear() {
  mixer_.StopAll();
  sources_.clear();
  clips_.clear();
  files_.clear();
}

std::shared_ptr<const StereoSamples> AudioSourceMixer::SamplesFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || clip->path.empty()) return nullptr;  // made in code: nothing to play
  Loaded& l = clips_[clip.get()];
  // The map is keyed by address, and a new clip may be given the address of a destroyed one. The
  // weak pointer tells them apart, so old samples are not returned for the new clip.
  if (l.owner.lock() == clip) return l.samples;
  l.owner = clip;
  l.samples = nullptr;
  auto file = Resources::Resolve(clip->path, {".wav", ".ogg", ".mp3"});
  if (!file) return nullptr;
  auto it = files_.find(*file);
  if (it == files_.end()) {
    std::shared_ptr<const StereoSamples> samples;
    try {
      samples = loader_(*file);
      if (!samples) Debug::LogWarning("Cannot play " + *file);
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("Cannot play ") + e.what());
    }
    // A failure is stored too, as null, so a bad file is tried and warned about once and not every
    // frame.
    it = files_.emplace(*file, std::move(samples)).first;
  }
  l.samples = it->second;
  return l.samples;
}

void AudioSourceMixer::Update() {
  ++frame_;
  const float master = AudioListener::volume();
  for (auto* entry : ui_detail::Registered<AudioSource>::All()) {
    AudioSource* s = entry->self();
    auto [it, added] = sources_.try_emplace(s->GetInstanceID());
    Source& v = it->second;
    if (added) {
      // Met for the first time (or the device opened late): what it asked in earlier frames is past.
      v.playCount = s->playCount();
      v.seekCount = s->seekCount();
      v.pending = s->isPlaying() || s->isPaused();
      // One-shots asked in this same frame are not counted as past, so they still play below.
      for (const auto& shot : s->oneShots()) v.oneShots += shot.at < Time::time() ? 1 : 0;
    }
    v.seen = frame_;
    const bool held = s->isPaused() || (AudioListener::pause() && !s->ignoreListenerPause);
    const float volume = s->mute ? 0.0f : std::clamp(s->volume * master, 0.0f, 1.0f);
    if (s->playCount() != v.playCount) {
      v.playCount = s->playCount();
      // With no voice the id is -1, which the mixer ignores, so no check is needed here.
      mixer_.Stop(v.voice);
      v.voice = -1;
      v.pending = true;
    }
    // A paused source is still wanted: its voice is kept and held, so that it can resume where it
    // stood.
    const bool wanted = s->isActiveAndEnabled() && (s->isPlaying() || s->isPaused());
    if (v.pending && wanted && s->delayLeft() <= 0.0f) {
      v.pending = false;
      v.voice = mixer_.Play(SamplesFor(s->clip), volume, s->loop);
      // The source's counter starts at 0 and rises, so -1 differs from it and forces the seek
      // below. A source met halfway through its clip therefore starts at its current time.
      v.seekCount = -1;  // a play asked at a time past the start begins there
    }
    if (!wanted) {
      v.pending = false;
      mixer_.Stop(v.voice);
      v.voice = -1;
    }
    if (v.voice >= 0) {
      if (!mixer_.IsPlaying(v.voice)) {
        v.voice = -1;  // ended on its own; the voice may serve another sound now
      } else {
        if (v.seekCount != s->seekCount()) {
          v.seekCount = s->seekCount();
          // The mixer counts frames at its own rate, whatever the clip's frequency: 1.5 s is frame
          // 66150.
          mixer_.Seek(v.voice, static_cast<size_t>(static_cast<double>(s->time()) * AudioMixer::kRate));
        }
        mixer_.SetVolume(v.voice, volume);
        mixer_.SetPaused(v.voice, held);
      }
    }
    const auto& shots = s->oneShots();
    if (shots.size() < v.oneShots) v.oneShots = 0;
    for (; v.oneShots < shots.size(); ++v.oneShots) {
      const OneShotRequest& shot = shots[v.oneShots];
      auto samples = SamplesFor(shot.clip);
      // The loop still steps past a one-shot asked while the source is held, so it is dropped and
      // does not sound on resuming.
      if (!samples || held) continue;
      mixer_.Play(std::move(samples), s->mute ? 0.0f : std::clamp(s->volume * shot.volumeScale * master, 0.0f, 1.0f),
                  false);
    }
  }
  // Sources that are gone take their sound with them.
  for (auto it = sources_.begin(); it != sources_.end();) {
    // Each source met above was stamped with this frame's number, so an older stamp means it is no
    // longer listed.
    if (it->second.seen != frame_) {
      mixer_.Stop(it->second.voice);
      it = sources_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
