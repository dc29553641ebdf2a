// Level sound effects over the sound front and the SDK audio manager.
#include "services/SoundSubSystem.h"

#include <algorithm>
#include <cmath>

#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Clock.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/audio/AudioManager.h"
#include "services/AudioManager.h"

namespace {
using Player = QuenlowSDK::Audio::AudioManager;

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

int64_t LocalNowMs() { return engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs()); }

// Gives null for an event of another type, which the handlers then ignore. The text belongs to the
// event, so the pointer must not outlive the dispatch.
const std::string* TextOf(Framework::BaseEvent& ed) {
  auto* data = dynamic_cast<Framework::EventData*>(&ed);
  return data ? &data->StringData : nullptr;
}

void Remove(std::vector<int32_t>& ids, int32_t id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  // A missing id is normal: Update may already have dropped a sound that ended.
  if (it != ids.end()) ids.erase(it);
}
}  // namespace

void SoundSubSystem::Init() {
  m_SoundConfig.clear();
  // Rows are copied under lower-case names, so of two names that differ only in case the later row
  // wins.
  for (const auto& row : Quenlow::MainDataConfigManager::Instance()->GetAllSoundData()) m_SoundConfig[Lower(row.sound_name)] = row;
  auto* bus = Framework::EventDispatcher::Instance();
  // The listeners hold this, so the object must live as long as they are registered.
  bus->AddEventListener(EventPlaySound, Framework::EventListener([this](Framework::BaseEvent& e) { OnPlaySound(e); }), true);
  bus->AddEventListener(EventPlayLoopSound, Framework::EventListener([this](Framework::BaseEvent& e) { OnPlayLoopSound(e); }), true);
  bus->AddEventListener(EventEndLoopSound, Framework::EventListener([this](Framework::BaseEvent& e) { OnEndLoopSound(e); }), true);
  bus->AddEventListener(EventCacheSound, Framework::EventListener([this](Framework::BaseEvent& e) { OnCacheSound(e); }), true);
}

void SoundSubSystem::OnPlaySound(Framework::BaseEvent& ed) {
  if (const std::string* sp = TextOf(ed)) PlaySound(*sp);
}
void SoundSubSystem::OnPlayLoopSound(Framework::BaseEvent& ed) {
  if (const std::string* sp = TextOf(ed)) PlayLoop(*sp);
}
void SoundSubSystem::OnEndLoopSound(Framework::BaseEvent& ed) {
  if (const std::string* sp = TextOf(ed)) EndLoop(*sp);
}
void SoundSubSystem::OnCacheSound(Framework::BaseEvent& ed) {
  if (const std::string* sp = TextOf(ed)) CacheSound(*sp);
}

// Only this lookup ignores case; the cooldown, cache and loop maps use the name as given. The
// pointer leads into m_SoundConfig and is valid until Init clears it.
const SoundDataJson* SoundSubSystem::Row(const std::string& sp) const {
  auto it = m_SoundConfig.find(Lower(sp));
  return it == m_SoundConfig.end() ? nullptr : &it->second;
}

void SoundSubSystem::PlaySound(const std::string& sp) {
  if (Quenlow::AudioManager::SoundClose()) return;
  const SoundDataJson* row = Row(sp);
  if (!row) {
    // A sound without a row plays at full volume, with no cooldown, and joins neither volume
    // group.
    Quenlow::AudioManager::PlaySound(GetSound(sp), 1.0f);
    return;
  }
  if (m_SoundCD.count(sp)) {
    CommonUtils::Log("sound " + sp + " can't play for in cd", ColorOfLog::black);
    return;
  }
  auto clip = GetSound(sp);
  // Leaving before the cooldown is set lets a sound that failed to load be tried again at once.
  if (!clip) return;
  // Type 1 sounds are the item group, played at full volume; while one is playing, the others are
  // turned down to 0.8.
  if (row->type == 1) {
    m_ItemSound.push_back(Player::PlaySound(std::move(clip), 1.0f));
    ChangeObstacleVol();
  } else {
    m_ObstacleSound.push_back(Player::PlaySound(std::move(clip), m_ObstacleVol));
  }
  // The interval is in seconds, counted down by Update: 0.5 blocks this name until the frame times
  // add up to at least 0.5.
  m_SoundCD[sp] = SoundInCD{sp, row->interval};
}

std::shared_ptr<engine::AudioClip> SoundSubSystem::GetSound(const std::string& sp) {
  auto it = m_CacheSounds.find(sp);
  // A clone is handed out, so the cached clip stays behind for the next request.
  if (it != m_CacheSounds.end() && it->second) return std::static_pointer_cast<engine::AudioClip>(it->second->Clone());
  return Quenlow::AudioManager::LoadAudio(Quenlow::AudioType::SOUND, sp);
}

void SoundSubSystem::CacheSound(const std::string& sp) {
  // A name already cached is not loaded twice. A failed load stores nothing, so a later request
  // tries again.
  if (Quenlow::AudioManager::SoundClose() || m_CacheSounds.count(sp)) return;
  auto clip = Quenlow::AudioManager::LoadAudio(Quenlow::AudioType::SOUND, sp);
  if (clip)
    m_CacheSounds[sp] = std::move(clip);
  else
    CommonUtils::LogError("Load sound " + sp + " null", false);
}

void SoundSubSystem::PlayLoop(const std::string& sp) {
  if (Quenlow::AudioManager::SoundClose()) return;
  const SoundDataJson* row = Row(sp);
  if (!row) {
    CommonUtils::LogError("Can't play unconfiged loop sound " + sp, false);
    return;
  }
  auto [it, added] = m_LoopSounds.try_emplace(sp);
  LoopSoundState& loop = it->second;
  // The cap is taken from the row at the first request for a name and then stays until Clear drops
  // the state.
  if (added) loop.max_loop = row->max_loop;
  if (loop.cur_count >= loop.max_loop) {
    // Requests above the cap are counted but start nothing, so each can be matched by its own
    // EndLoop. With max_loop 2, a third request only raises cur_count to 3.
    ++loop.cur_count;
    return;
  }
  auto clip = GetSound(sp);
  if (!clip) return;
  ++loop.cur_count;
  // Seconds become whole milliseconds, rounded rather than cut: 0.25 gives 250.
  const int64_t spacing = std::llround(static_cast<double>(row->interval) * 1000.0);
  const int64_t now = LocalNowMs();
  const bool item = row->type == 1;
  // Starts of one name are kept a spacing apart. With 300 ms, a request at 1000 starts at once and
  // sets the next time to 1300; one at 1100 waits 0.2 s and moves it to 1600; one at 1150 waits
  // 0.45 s.
  if (now >= loop.next_play_time) {
    loop.next_play_time = now + spacing;
    StartLoop(sp, std::move(clip), item);
    return;
  }
  const float wait = static_cast<float>(loop.next_play_time - now) / 1000.0f;
  loop.next_play_time += spacing;
  ++loop.pending_starts;
  Framework::CoroutineManager::Instance()->StartCoroutine(
      CommonUtils::DelayWork(wait, [sp, clip = std::move(clip), item, generation = m_LoopGeneration] {
        if (SoundSubSystem::HasInstance()) SoundSubSystem::Instance()->StartDelayedLoop(sp, clip, item, generation);
      }));
}

void SoundSubSystem::StartDelayedLoop(const std::string& sp, std::shared_ptr<engine::AudioClip> clip, bool item,
                                      uint64_t generation) {
  // Clear has run since the request was made. Without this test the old start could use up a
  // pending start of a newer request for the same name.
  if (generation != m_LoopGeneration) return;
  auto it = m_LoopSounds.find(sp);
  // Its request already ended: starting now would loop with no end to come.
  if (it == m_LoopSounds.end() || it->second.pending_starts <= 0) return;
  // The request moves from pending to playing, where EndLoop finds it by its sound id.
  --it->second.pending_starts;
  StartLoop(sp, std::move(clip), item);
}

void SoundSubSystem::StartLoop(const std::string& sp, std::shared_ptr<engine::AudioClip> clip, bool item) {
  // An obstacle loop starts at the group's current volume, so one begun while an item sound plays
  // is already turned down.
  int32_t id = Player::PlaySound(std::move(clip), item ? 1.0f : m_ObstacleVol, true, nullptr, 1.0f);
  auto it = m_LoopSounds.find(sp);
  if (it != m_LoopSounds.end()) it->second.playing_sound.push_back(id);
  if (item) {
    // The id goes to both the loop state, for EndLoop, and the group list, for volume control.
    m_ItemSound.push_back(id);
    ChangeObstacleVol();
  } else {
    m_ObstacleSound.push_back(id);
  }
}

void SoundSubSystem::EndLoop(const std::string& sp) {
  auto it = m_LoopSounds.find(sp);
  if (it == m_LoopSounds.end()) {
    CommonUtils::LogError("Can't find loop sound " + sp + " to end", false);
    return;
  }
  LoopSoundState& loop = it->second;
  --loop.cur_count;
  // Only the excess over the cap was ended. With max_loop 2 and three requests, the first end
  // lowers the count to 2 and stops nothing; the second lowers it to 1 and stops a loop.
  if (loop.cur_count >= loop.max_loop) return;
  if (loop.playing_sound.empty()) {
    if (loop.pending_starts > 0) {  // ended before its delayed start: that start is called off
      // Pending starts are a plain count, not tied to a timer: with two waiting and one ended, the
      // first timer to fire starts its loop and the second finds 0 and does nothing.
      --loop.pending_starts;
      return;
    }
    CommonUtils::LogError("Can't end empty loop " + sp, false);
    return;
  }
  // The loop that started first is stopped first.
  int32_t id = loop.playing_sound.front();
  loop.playing_sound.pop_front();
  const SoundDataJson* row = Row(sp);
  if (row && row->type == 1) {
    // The id must leave the list before the empty test, or the last item loop would keep the
    // obstacle sounds turned down until a later Update.
    Remove(m_ItemSound, id);
    if (m_ItemSound.empty()) RestoreObstacleVol();
  } else {
    Remove(m_ObstacleSound, id);
  }
  Player::StopSoundById(id);
}

void SoundSubSystem::SetObstacleVol(float v) {
  // The stored value serves sounds started later, the loop those already playing. An id may belong
  // to a sound that ended since the last Update, hence the null tests.
  m_ObstacleVol = v;
  for (int32_t id : m_ObstacleSound)
    if (auto* audio = Player::GetSoundAudio(id); audio && audio->audioSource) audio->audioSource->volume = v;
}

void SoundSubSystem::ChangeObstacleVol() {
  // The volume is either 1.0 or 0.8 in these two methods, and 0.9 tells them apart without an
  // exact float comparison. A repeated call in the same state leaves the sources alone.
  if (m_ObstacleVol < 0.9f) return;
  SetObstacleVol(0.8f);
}

void SoundSubSystem::RestoreObstacleVol() {
  if (m_ObstacleVol > 0.9f) return;
  SetObstacleVol(1.0f);
}

void SoundSubSystem::Update(float deltatime) {
  if (!m_SoundCD.empty()) {
    for (auto& [name, cd] : m_SoundCD) {
      cd.time -= deltatime;
      // Names are collected first and erased after the loop, since erasing the current entry would
      // break the range-for. The buffer is emptied for the next frame.
      if (cd.time <= 0.0f) m_ClearSounds.push_back(name);
    }
    for (const auto& name : m_ClearSounds) m_SoundCD.erase(name);
    m_ClearSounds.clear();
  }
  // Sounds that ended by themselves are dropped here, as one-shots have no end call.
  auto gone = [](int32_t id) { return Player::GetAudio(id) == nullptr; };
  m_ItemSound.erase(std::remove_if(m_ItemSound.begin(), m_ItemSound.end(), gone), m_ItemSound.end());
  m_ObstacleSound.erase(std::remove_if(m_ObstacleSound.begin(), m_ObstacleSound.end(), gone), m_ObstacleSound.end());
  // This brings the obstacle volume back after the last one-shot item sound; EndLoop does so for
  // loops.
  if (m_ItemSound.empty()) RestoreObstacleVol();
}

void SoundSubSystem::Clear() {
  m_ObstacleVol = 1.0f;
  m_SoundCD.clear();
  m_ItemSound.clear();
  m_ObstacleSound.clear();
  // Only loops are stopped, as they would never end by themselves; one-shots play out untracked.
  // It must come before m_LoopSounds is cleared, which holds the ids.
  for (auto& [name, loop] : m_LoopSounds)
    for (int32_t id : loop.playing_sound) Player::StopSoundById(id);
  m_LoopSounds.clear();
  // Delayed starts still waiting carry the old number and do nothing when they fire.
  ++m_LoopGeneration;
  ClearCacheSounds();
}
