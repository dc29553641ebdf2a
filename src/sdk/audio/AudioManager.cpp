// The audio manager's entries and groups; the manager's whole state is class-wide and reset between tests.
#include "sdk/audio/AudioManager.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Audio {

namespace {
// Plays music and sound clips as numbered entries and drives their fades frame by frame. PlayMusic
// and PlaySound build an Audio, which attaches a silent source and starts it, and file it by id in
// the music or the sound map. The manager's Update then steps both maps: Audio::Update moves the
// volume towards its target and writes it to the source, and UpdateMap drops entries that have
// ended. Stop only aims the volume at 0, so the end comes in a later step. Maps, switches and
// volumes sit in one State behind state().
constexpr const char* kNullClip = "Sound Manager: Audio clip is null, cannot play music";

struct State {
  engine::Ref<AudioManager> instance;
  float vol = 1.0f, musicVol = 1.0f, soundsVol = 1.0f;
  AudioManager::AudioMap musicAudio, soundsAudio;
  int32_t nativeAudioInitID = -100;
  bool musicClose = false, soundClose = false;
  bool initialized = false;
  // Scratch list of UpdateMap, shared by both maps and empty between its calls.
  std::vector<int32_t> _toBeRemoved;
  bool ignoreDuplicateMusic = false, ignoreDuplicateSounds = false;
};

// Both locals are static, so the reset hook is registered once, on first access. A reset restores
// the defaults and restarts ids at 0, so an id kept from before it may later name another entry.
State& state() {
  static State s;
  static bool hooked = (engine::Application::AddResetHook([] {
                          s = State{};
                          Audio::audioCounter = 0;
                        }),
                        true);
  (void)hooked;
  return s;
}

std::vector<int32_t> IdsOf(const AudioManager::AudioMap& map) {
  std::vector<int32_t> ids;
  ids.reserve(map.size());
  for (const auto& [id, audio] : map) ids.push_back(id);
  return ids;
}

// Walks a copy of the ids and looks each one up again, so `f` may add or remove entries without
// breaking the walk. An entry removed on the way is skipped, and one added on the way is not
// visited.
template <typename F>
void ForEach(AudioManager::AudioMap& map, F&& f) {
  for (int32_t id : IdsOf(map)) {
    auto it = map.find(id);
    if (it != map.end()) f(*it->second);
  }
}

Audio* Find(const AudioManager::AudioMap& map, int32_t id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : it->second.get();
}

// The map keeps insertion order, so the oldest matching entry wins.
Audio* FindClip(const AudioManager::AudioMap& map, const std::shared_ptr<engine::AudioClip>& clip) {
  for (const auto& [id, audio] : map)
    if (audio->clip() == clip) return audio.get();
  return nullptr;
}

// The entry whose source already plays this clip.
Audio* PlayingClip(const AudioManager::AudioMap& map, const std::shared_ptr<engine::AudioClip>& clip) {
  for (const auto& [id, audio] : map)
    if (audio->audioSource && audio->audioSource->clip == clip) return audio.get();
  return nullptr;
}
}  // namespace

// ---- Audio

Audio::Audio(AudioType type, std::shared_ptr<engine::AudioClip> clip, bool loop_, bool persist_, float volume_,
             float fadeInValue, float fadeOutValue, engine::Transform* source) {
  engine::Transform* own = AudioManager::gameobject()->transform();
  // This is a Ref and not an owner: the object may go away while the entry lives, which
  // CreateAudiosource checks for.
  sourceTransform = engine::Ref<engine::Transform>(source ? source : own);
  audioID = audioCounter++;
  audioType = type;
  initClip = std::move(clip);
  fadeInSeconds = fadeInValue;
  fadeOutSeconds = fadeOutValue;
  loop = loop_;
  persist = persist_;
  targetVolume = initTargetVolume = volume_;
  CreateAudiosource(initClip, loop);
  // Starts the fade-in: `volume` is still 0 here and the target becomes initTargetVolume.
  Play();
}

std::shared_ptr<engine::AudioClip> Audio::clip() const { return audioSource ? audioSource->clip : initClip; }

// Leaves audioSource null when the source object is gone, which is why the other methods test it
// before use.
void Audio::CreateAudiosource(const std::shared_ptr<engine::AudioClip>& c, bool l) {
  engine::Transform* t = sourceTransform.get();
  if (!t) return;
  audioSource = t->gameObject()->AddComponent<engine::AudioSource>();
  audioSource->playOnAwake = false;
  audioSource->clip = c;
  audioSource->loop = l;
  // Silent until the first Update writes the faded volume, so a clip with a fade-in does not start
  // with a loud frame.
  audioSource->volume = 0.0f;
  // Only a source on a foreign object is positional; those on the manager's own object keep the
  // default blend.
  if (t != AudioManager::gameobject()->transform()) audioSource->spatialBlend = 1.0f;
}

// Restarts the fade from the current volume, not from 0, so playing again during a fade makes no
// jump. It also makes a new source if the entry has none.
void Audio::Play(float v) {
  if (!audioSource) CreateAudiosource(initClip, loop);
  if (audioSource) audioSource->Play();
  playing = true;
  targetVolume = v;
  fadeInterpolater = 0.0f;
  onFadeStartVolume = volume;
}

// Only requests the stop. Update fades to 0 and then stops the source; with a fade time of 0 that
// happens in the next Update.
void Audio::Stop() {
  fadeInterpolater = 0.0f;
  onFadeStartVolume = volume;
  targetVolume = 0.0f;
  stopping = true;
}

void Audio::Pause() {
  if (audioSource) audioSource->Pause();
  paused = true;
}

void Audio::UnPause() {
  if (audioSource) audioSource->UnPause();
  paused = false;
}

void Audio::SetVolume(float v) { SetVolume(v, v > targetVolume ? fadeOutSeconds : fadeInSeconds); }
void Audio::SetVolume(float v, float fadeSeconds) { SetVolume(v, fadeSeconds, volume); }
// Restarts the fade at `startVolume` and overrides the entry's own fade times until the target is
// reached. For example, SetVolume(0.2, 4, 1.0) on an entry whose volume is 1.0 gives 1.0 + (0.2 -
// 1.0) * 0.25 = 0.8 after one second. A `fadeSeconds` of -1 means no override.
void Audio::SetVolume(float v, float fadeSeconds, float startVolume) {
  targetVolume = std::clamp(v, 0.0f, 1.0f);
  fadeInterpolater = 0.0f;
  onFadeStartVolume = startVolume;
  tempFadeSeconds = fadeSeconds;
}

void Audio::SetPitch(float _pitch) {
  if (audioSource) audioSource->pitch = _pitch;
}
void Audio::Set3DMinDistance(float min) {
  if (audioSource) audioSource->minDistance = min;
}
void Audio::Set3DMaxDistance(float max) {
  if (audioSource) audioSource->maxDistance = max;
}
void Audio::Set3DDistances(float min, float max) {
  Set3DMinDistance(min);
  Set3DMaxDistance(max);
}

void Audio::Update() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  // OnSceneLoaded reads this to tell music that has been stepped at least once from music that was
  // only just started.
  activated = true;
  if (volume != targetVolume) {
    // Unscaled time keeps fades running at normal speed when the game's time scale is slowed or
    // zero.
    fadeInterpolater += engine::Time::unscaledDeltaTime();
    float fade = tempFadeSeconds != -1.0f ? tempFadeSeconds : (volume > targetVolume ? fadeOutSeconds : fadeInSeconds);
    // A fade time of 0 or less jumps straight to the target and avoids a division by zero.
    float t = fade > 0.0f ? fadeInterpolater / fade : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // Interpolates from the fixed start volume, so the fade is linear whatever the frame rate.
    // From 0 to 0.8 over 2 s, 0.5 s gives t = 0.25 and a volume of 0.2.
    volume = std::clamp(onFadeStartVolume + (targetVolume - onFadeStartVolume) * t, 0.0f, 1.0f);
  } else if (tempFadeSeconds != -1.0f) {
    // The override is cleared one step after the target is reached; later fades use the entry's
    // own times again.
    tempFadeSeconds = -1.0f;
  }
  float group = audioType == AudioType::Sound ? AudioManager::globalSoundsVolume() : AudioManager::globalMusicVolume();
  // The global factors are applied here and not stored in `volume`, so changing them reaches
  // running entries at their next step without disturbing a fade. A volume of 0.2 with a group
  // volume of 0.5 and a global volume of 1 plays at 0.1.
  source->volume = volume * group * AudioManager::globalVolume();
  // The exact comparison works for a stop: at t = 1 the formula gives start + (0 - start), which
  // is exactly 0.
  if (volume == 0.0f && stopping) {
    source->Stop();
    // Clearing `paused` as well matters, because UpdateMap keeps paused entries; a stopped one is
    // thus removed in the same pass.
    stopping = playing = paused = false;
  }
  // Picks up a clip that ended by itself. Without focus `playing` keeps its last value, so a
  // source silenced in the background is not taken for finished.
  if (source->isPlaying() != playing && engine::Application::isFocused()) playing = source->isPlaying();
}

// ---- AudioManager

AudioManager* AudioManager::instance() {
  State& s = state();
  if (!s.instance) {
    s.instance = engine::FindObjectOfType<AudioManager>();
    if (!s.instance) s.instance = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    s.instance->Init();
  }
  return s.instance.get();
}

engine::GameObject* AudioManager::gameobject() { return instance()->gameObject(); }
bool AudioManager::HasInstance() { return static_cast<bool>(state().instance); }

// Runs once until the next reset, guarded by `initialized`. It empties both maps, so it has to
// come before the first entry is filed.
void AudioManager::Init() {
  State& s = state();
  if (s.initialized) return;
  s.musicAudio.clear();
  s.soundsAudio.clear();
  s.ignoreDuplicateMusic = s.ignoreDuplicateSounds = false;
  s.initialized = true;
  engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnEnable() {
  // The token is kept so that OnDisable can remove this same handler.
  sceneLoadedToken_ = engine::SceneManager::sceneLoaded().Add([](engine::Scene, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void AudioManager::OnDisable() { engine::SceneManager::sceneLoaded().Remove(sceneLoadedToken_); }

// Drops music that is not persistent and all sounds. Sources on the manager's kept object would
// survive the scene change, so they are destroyed explicitly.
void AudioManager::OnSceneLoaded() {
  State& s = state();
  for (auto it = s.musicAudio.begin(); it != s.musicAudio.end();) {
    Audio& audio = *it->second;
    // Music started just before the load and not yet stepped is kept, so it can carry over into
    // the new scene.
    if (!audio.persist && audio.activated) {
      if (audio.audioSource) engine::Destroy(audio.audioSource);
      it = s.musicAudio.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [id, audio] : s.soundsAudio)
    if (audio->audioSource) engine::Destroy(audio->audioSource);
  s.soundsAudio.clear();
}

void AudioManager::UpdateMap(AudioMap& map) {
  State& s = state();
  for (auto& [id, audio] : map) {
    audio->Update();
    // A paused source may report that it is not playing, so `paused` is what keeps such an entry
    // alive.
    if (!audio->playing && !audio->paused) {
      if (audio->audioSource) engine::Destroy(audio->audioSource);
      s._toBeRemoved.push_back(id);
    }
  }
  // Erased after the loop, since erasing inside it would invalidate the iteration.
  for (int32_t id : s._toBeRemoved) map.erase(id);
  s._toBeRemoved.clear();
}

void AudioManager::Update() {
  // A second manager in the scene does nothing; otherwise fades would advance twice per frame.
  if (state().instance.get() != this) return;
  UpdateMap(state().musicAudio);
  UpdateMap(state().soundsAudio);
}

bool AudioManager::MusicClose() { return state().musicClose; }
void AudioManager::SetMusicClose(bool value) {
  // Set before the call below, because ResumeAllMusic returns early while the switch is on.
  state().musicClose = value;
  if (value)
    PauseAllMusic();
  else
    ResumeAllMusic();
}
bool AudioManager::SoundClose() { return state().soundClose; }
void AudioManager::SetSoundClose(bool value) {
  state().soundClose = value;
  // Sounds are stopped and not paused, so turning the switch off again brings none of them back.
  if (value) StopAllSounds();
}
float AudioManager::globalVolume() { return state().vol; }
void AudioManager::SetGlobalVolume(float value) { state().vol = value; }
float AudioManager::globalMusicVolume() { return state().musicVol; }
void AudioManager::SetGlobalMusicVolume(float value) { state().musicVol = value; }
float AudioManager::globalSoundsVolume() { return state().soundsVol; }
void AudioManager::SetGlobalSoundsVolume(float value) { state().soundsVol = value; }
bool AudioManager::ignoreDuplicateMusic() { return state().ignoreDuplicateMusic; }
void AudioManager::SetIgnoreDuplicateMusic(bool value) { state().ignoreDuplicateMusic = value; }
bool AudioManager::ignoreDuplicateSounds() { return state().ignoreDuplicateSounds; }
void AudioManager::SetIgnoreDuplicateSounds(bool value) { state().ignoreDuplicateSounds = value; }
const AudioManager::AudioMap& AudioManager::musicAudio() { return state().musicAudio; }
const AudioManager::AudioMap& AudioManager::soundsAudio() { return state().soundsAudio; }

int32_t AudioManager::PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop, bool persist,
                                float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
                                engine::Transform* sourceTransform) {
  // Creates the manager and runs Init first, because Init clears the maps.
  instance();
  State& s = state();
  if (!clip) DebugUtil::LogWarning(kNullClip);
  if (s.ignoreDuplicateMusic)
    if (Audio* same = PlayingClip(s.musicAudio, clip)) return same->audioID;
  // Comes before the new entry is filed, so only older music fades out while the new one fades in.
  // A value of 0 or less leaves each entry its own fade-out time.
  StopAllMusic(currentMusicfadeOutSeconds);
  auto audio = std::make_shared<Audio>(Audio::AudioType::Music, std::move(clip), loop, persist, volume,
                                       fadeInSeconds, fadeOutSeconds, sourceTransform);
  s.musicAudio.insert({audio->audioID, audio});
  // With music switched off the entry is still made, but paused, so SetMusicClose(false) can
  // resume it.
  if (s.musicClose) audio->Pause();
  return audio->audioID;
}

int32_t AudioManager::PlaySound(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop,
                                engine::Transform* sourceTransform, float pitch) {
  instance();
  State& s = state();
  if (!clip) DebugUtil::LogWarning(kNullClip);
  // StopSoundById ignores negative ids, so callers can pass this result on without a check.
  if (s.soundClose) return -1;
  if (s.ignoreDuplicateSounds)
    if (Audio* same = PlayingClip(s.soundsAudio, clip)) return same->audioID;
  // Both fade times are 0, so the sound reaches its volume at the first Update.
  auto audio = std::make_shared<Audio>(Audio::AudioType::Sound, std::move(clip), loop, false, volume, 0.0f, 0.0f,
                                       sourceTransform);
  audio->SetPitch(pitch);
  s.soundsAudio.insert({audio->audioID, audio});
  return audio->audioID;
}

int32_t AudioManager::PlaySound(const std::string& soundName) {
  return PlaySound(engine::Resources::Load<engine::AudioClip>(soundName));
}

void AudioManager::StopAllMusic(float fadeOutSeconds) {
  ForEach(state().musicAudio, [&](Audio& audio) {
    // Overwrites the entry's own time for good, not just for this stop.
    if (fadeOutSeconds > 0.0f) audio.fadeOutSeconds = fadeOutSeconds;
    audio.Stop();
  });
}
void AudioManager::StopAllSounds() {
  ForEach(state().soundsAudio, [](Audio& audio) { audio.Stop(); });
}
void AudioManager::StopSoundById(int32_t soundId) {
  if (soundId < 0) return;
  if (Audio* audio = Find(state().soundsAudio, soundId)) audio->Stop();
}
void AudioManager::StopAll(float fadeOutSeconds) {
  StopAllMusic(fadeOutSeconds);
  StopAllSounds();
}
void AudioManager::PauseAllMusic() {
  ForEach(state().musicAudio, [](Audio& audio) { audio.Pause(); });
}
void AudioManager::PauseAllSounds() {
  ForEach(state().soundsAudio, [](Audio& audio) { audio.Pause(); });
}
void AudioManager::PauseAll() {
  PauseAllMusic();
  PauseAllSounds();
}
void AudioManager::ResumeAllMusic() {
  if (state().musicClose) return;
  ForEach(state().musicAudio, [](Audio& audio) { audio.Resume(); });
}
void AudioManager::ResumeAllSounds() {
  ForEach(state().soundsAudio, [](Audio& audio) { audio.Resume(); });
}
void AudioManager::ResumeAll() {
  ResumeAllMusic();
  ResumeAllSounds();
}

Audio* AudioManager::GetMusicAudio(int32_t id) { return Find(state().musicAudio, id); }
Audio* AudioManager::GetSoundAudio(int32_t id) { return Find(state().soundsAudio, id); }
// Music and sounds draw ids from one counter, so an id matches at most one map. In the lookup by
// clip the order matters, and music wins.
Audio* AudioManager::GetAudio(int32_t id) {
  Audio* music = GetMusicAudio(id);
  return music ? music : GetSoundAudio(id);
}
Audio* AudioManager::GetMusicAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  return FindClip(state().musicAudio, clip);
}
Audio* AudioManager::GetSoundAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  return FindClip(state().soundsAudio, clip);
}
Audio* AudioManager::GetAudio(const std::shared_ptr<engine::AudioClip>& clip) {
  Audio* music = GetMusicAudio(clip);
  return music ? music : GetSoundAudio(clip);
}

bool AudioManager::AnyMusicPlaying() {
  for (auto& [id, audio] : state().musicAudio) {
    // Stepped first so that `playing` reflects a clip that has just ended.
    audio->Update();
    if (audio->playing) return true;
  }
  return false;
}

// Counts down from -100 (-100, -101, ...), so these ids cannot collide with entry ids, which count
// up from 0.
int32_t AudioManager::GetNativeAudioId() { return state().nativeAudioInitID--; }

}  // namespace QuenlowSDK::Audio
