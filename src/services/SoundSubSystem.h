// The match-3 level's sound effects: played on the board's events with a cooldown per effect, looping effects
// counted up to their limit, and obstacle effects lowered while an item effect sounds.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/SoundDataJson.h"
#include "engine/media/AudioClip.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"

class SoundInCD {
 public:
  std::string sound_path;
  float time = 0.0f;
};

class LoopSoundState {
 public:
  int32_t cur_count = 0;
  int32_t max_loop = 0;
  int64_t next_play_time = 0;  // local clock, milliseconds
  std::deque<int32_t> playing_sound;
  int32_t pending_starts = 0;  // delayed starts not yet begun; an end that finds none playing cancels one
};

class SoundSubSystem : public Framework::GlobalSystem<SoundSubSystem>, public Framework::IUpdatable {
 public:
  // The board's event names (its constants name these texts).
  static constexpr const char* EventPlaySound = "EventPlaySound";
  static constexpr const char* EventPlayLoopSound = "EventPlayLoopSound";
  static constexpr const char* EventEndLoopSound = "EventEndLoopSound";
  static constexpr const char* EventCacheSound = "EventCacheSound";

  // Reads the "sound" table and listens to the board's four events.
  void Init();
  void OnPlaySound(Framework::BaseEvent& ed);
  void OnPlayLoopSound(Framework::BaseEvent& ed);
  void OnEndLoopSound(Framework::BaseEvent& ed);
  void OnCacheSound(Framework::BaseEvent& ed);

  void PlaySound(const std::string& sp);
  void PlayLoop(const std::string& sp);
  void EndLoop(const std::string& sp);
  void CacheSound(const std::string& sp);
  std::shared_ptr<engine::AudioClip> GetSound(const std::string& sp);
  void ClearCacheSounds() { m_CacheSounds.clear(); }
  void ChangeObstacleVol();
  void RestoreObstacleVol();
  using SubSystem::Update;  // the no-argument one stays visible beside the frame update
  void Update(float deltatime) override;
  // When a level scene is left.
  void Clear();

  std::unordered_map<std::string, SoundInCD> m_SoundCD;
  std::vector<std::string> m_ClearSounds;
  std::unordered_map<std::string, SoundDataJson> m_SoundConfig;
  std::vector<int32_t> m_ItemSound;
  std::vector<int32_t> m_ObstacleSound;
  std::unordered_map<std::string, LoopSoundState> m_LoopSounds;
  float m_ObstacleVol = 1.0f;
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> m_CacheSounds;

 private:
  const SoundDataJson* Row(const std::string& sp) const;
  void SetObstacleVol(float v);
  void StartLoop(const std::string& sp, std::shared_ptr<engine::AudioClip> clip, bool item);
  void StartDelayedLoop(const std::string& sp, std::shared_ptr<engine::AudioClip> clip, bool item, uint64_t generation);
  uint64_t m_LoopGeneration = 0;  // bumped by Clear, so a start delayed past it never begins
};
