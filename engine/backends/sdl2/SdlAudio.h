// Sound through SDL_mixer: audio sources whose clip has a file play it; mute, volume, pause and the
// listener follow the engine's sources each frame. Clips without a file stay silent.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {

class AudioClip;

class SdlAudio {
 public:
  ~SdlAudio() { Close(); }
  // False (logged once) when there is no audio device: the game then plays silently.
  bool Open();
  void Close();
  bool isOpen() const { return open_; }
  // Starts, stops, pauses and sets the volume of the channels to match the sources.
  void Update();
  // The mixer channel playing the source's clip, or -1.
  int ChannelOf(int32_t sourceInstanceId) const {
    auto it = voices_.find(sourceInstanceId);
    return it == voices_.end() ? -1 : it->second.channel;
  }

 private:
  struct Voice {
    int channel = -1;
    int32_t playCount = 0;
    size_t oneShots = 0;
    bool pending = false;  // a play asked, waiting for its delay
    int64_t seen = 0;
  };
  struct Loaded {
    std::weak_ptr<AudioClip> owner;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);

  bool open_ = false;
  int64_t frame_ = 0;
  std::unordered_map<int32_t, Voice> voices_;  // by source instance id
  std::unordered_map<const AudioClip*, Loaded> clips_;
  std::unordered_map<std::string, Mix_Chunk*> files_;
};

}  // namespace engine
