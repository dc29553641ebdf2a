// Sound through an SDL audio device: the engine's mixer (with its limiter) makes the samples, SDL_mixer opens
// the device and decodes the clips' files. Audio sources are mirrored onto the mixer each frame.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSourceMixer.h"

namespace engine {

class SdlAudio {
 public:
  SdlAudio();
  ~SdlAudio() { Close(); }
  // False (logged once) when there is no audio device: the game then plays silently.
  bool Open();
  void Close();
  bool isOpen() const { return open_; }
  // Starts, stops, pauses and sets the volume of the voices to match the sources.
  void Update();
  // The mixer voice playing the source's clip, or -1.
  int ChannelOf(int32_t sourceInstanceId) const { return sources_.VoiceOf(sourceInstanceId); }
  const AudioMixer& mixer() const { return mixer_; }

 private:
  bool open_ = false;
  AudioMixer mixer_;
  AudioSourceMixer sources_;
};

}  // namespace engine
