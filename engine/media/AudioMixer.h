// The engine's software mixer: sums the playing voices into 16-bit stereo and keeps the sum below full scale
// with a limiter, so that many effects at once grow no louder than the ceiling instead of clipping.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Interleaved 16-bit stereo frames at the mixer's rate.
using StereoSamples = std::vector<int16_t>;

class AudioMixer {
 public:
  static constexpr int32_t kRate = 44100;
  // The loudest sample the limiter lets through, as a share of full scale (about -1 dBFS).
  static constexpr float kCeiling = 0.89f;
  // Seconds the limiter's gain takes to come most of the way back after a loud passage.
  static constexpr float kRelease = 0.15f;

  explicit AudioMixer(size_t maxVoices = 32);

  // The id of a voice playing the samples from their start (ids are not reused soon); -1 (nothing plays) when every voice is taken or there is
  // nothing to play.
  int Play(std::shared_ptr<const StereoSamples> samples, float volume, bool loop);
  void Stop(int voice);
  void StopAll();
  void SetVolume(int voice, float volume);
  void SetPaused(int voice, bool paused);
  // Moves the voice to that frame of its samples (the end, at most).
  void Seek(int voice, size_t frame);
  bool IsPlaying(int voice) const;
  bool IsPaused(int voice) const;
  // The voice's volume, or -1 when it does not play.
  float VolumeOf(int voice) const;
  // How many voices play (paused ones too).
  int PlayingCount() const;

  // Writes the next frames of the mix (each frame two samples) and moves the voices on.
  void Mix(int16_t* out, size_t frames);

  // A 16-bit PCM WAV file (mono or stereo, any rate) as samples at the mixer's rate; throws
  // std::runtime_error naming the fault for a file it cannot read.
  static std::shared_ptr<const StereoSamples> LoadWav(const std::string& file);

 private:
  struct Voice {
    std::shared_ptr<const StereoSamples> samples;
    size_t frame = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    bool active = false;
    int id = -1;
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> sum_;
  float gain_ = 1.0f;
  int nextId_ = -1;
};

}  // namespace engine
