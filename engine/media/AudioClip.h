// Audio clips as assets: length, sample rate, channels and samples, read from a WAV header or a JSON side file.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip : public Asset {
 public:
  float length = 0.0f;  // seconds
  int32_t frequency = 0;
  int32_t channels = 0;
  int32_t samples = 0;  // per channel
  AudioDataLoadState loadState = AudioDataLoadState::Loaded;

  // A clip made in code, as the engine allows; throws std::invalid_argument for a
  // non-positive sample count, channel count or frequency.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int32_t lengthSamples, int32_t channels,
                                           int32_t frequency, bool stream = false);

  struct WavInfo {
    int32_t frequency = 0;
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
    int64_t samples = 0;
  };
  // Reads the RIFF header of a WAV file (the "fmt " and "data" chunks); the sample count
  // comes from the data chunk's size, cut to the bytes the file really holds. Throws
  // std::runtime_error naming the fault for a file that is not a readable WAV.
  static WavInfo ReadWavHeader(const std::string& file);
  ENGINE_ASSET_CLONE(AudioClip)
};

}  // namespace engine
