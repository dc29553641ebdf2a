// Mirrors the engine's audio sources onto a mixer each frame: a source's clip plays on a voice of its own,
// its one-shots on free voices; mute, volume, pause, a moved time and the listener follow the sources. Clips
// whose file the loader cannot give stay silent. A back end hands the mixer's output to a device; tests read it directly.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/media/AudioMixer.h"

namespace engine {

class AudioClip;

class AudioSourceMixer {
 public:
  // Samples of a clip's file at the mixer's rate; null for a file it cannot play.
  using Loader = std::function<std::shared_ptr<const StereoSamples>(const std::string& file)>;
  // The default loader reads 16-bit WAV files.
  explicit AudioSourceMixer(AudioMixer& mixer, Loader loader = nullptr);

  // Starts, stops, pauses and sets the volume of the voices to match the sources.
  void Update();
  // Forgets every source and clip and silences the mixer.
  void Clear();
  // The voice playing the source's clip, or -1.
  int VoiceOf(int32_t sourceInstanceId) const {
    auto it = sources_.find(sourceInstanceId);
    return it == sources_.end() ? -1 : it->second.voice;
  }

 private:
  struct Source {
    int voice = -1;
    int32_t playCount = 0;
    int32_t seekCount = 0;
    size_t oneShots = 0;
    bool pending = false;  // a play asked, waiting for its delay
    int64_t seen = 0;
  };
  struct Loaded {
    std::weak_ptr<AudioClip> owner;
    std::shared_ptr<const StereoSamples> samples;
  };
  std::shared_ptr<const StereoSamples> SamplesFor(const std::shared_ptr<AudioClip>& clip);

  AudioMixer& mixer_;
  Loader loader_;
  int64_t frame_ = 0;
  std::unordered_map<int32_t, Source> sources_;  // by source instance id
  std::unordered_map<const AudioClip*, Loaded> clips_;
  std::unordered_map<std::string, std::shared_ptr<const StereoSamples>> files_;
};

}  // namespace engine
