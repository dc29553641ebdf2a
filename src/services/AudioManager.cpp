// Sound effects by name, played as one-shots on the front's own source.
#include "services/AudioManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"

namespace {
struct Switches {
  bool music = false, sound = false;
};
Switches& switches() {
  static Switches s;
  static bool hooked = (engine::Application::AddResetHook([] { s = Switches{}; }), true);
  (void)hooked;
  return s;
}
}  // namespace

namespace Quenlow {

bool AudioManager::MusicClose() { return switches().music; }
void AudioManager::SetMusicClose(bool v) {
  switches().music = v;
  if (v) StopAllMusic();
}
bool AudioManager::SoundClose() { return switches().sound; }
void AudioManager::SetSoundClose(bool v) {
  switches().sound = v;
  if (v) StopAllSound();
}

void AudioManager::InitImmediately() {
  source_ = gameObject()->AddComponent<engine::AudioSource>();
  source_->playOnAwake = false;
  music_ = gameObject()->AddComponent<engine::AudioSource>();
  music_->playOnAwake = false;
  music_->loop = true;
}

// The source only when the front has been made: stopping or pausing never creates it.
engine::AudioSource* AudioManager::SourceIfMade(bool music) {
  if (!HasInstance()) return nullptr;
  return (music ? Instance()->music_ : Instance()->source_).get();
}

void AudioManager::StopAllMusic() {
  if (auto* music = SourceIfMade(true)) music->Stop();
}
void AudioManager::StopAllSound() {
  if (auto* sound = SourceIfMade(false)) sound->Stop();
}
void AudioManager::PauseAllMusic() {
  if (auto* music = SourceIfMade(true)) music->Pause();
}
void AudioManager::ResumeAllMusic() {
  if (auto* music = SourceIfMade(true)) music->UnPause();
}

void AudioManager::PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop) {
  if (!clip || MusicClose()) return;
  AudioManager* self = Instance();
  if (!self->music_) self->InitImmediately();
  self->music_->Stop();
  self->music_->clip = std::move(clip);
  self->music_->volume = volume;
  self->music_->loop = loop;
  self->music_->Play();
}

std::shared_ptr<engine::AudioClip> AudioManager::LoadAudio(AudioType type, const std::string& audioName) {
  std::string path = std::string("Audios/") + (type == AudioType::MUSIC ? "BGM" : "Sound") + "/" + audioName;
  return QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::AudioClip>(path, false, true);
}

void AudioManager::PlaySound(const std::string& soundName, float volume) {
  try {
    if (soundName.empty() || SoundClose()) return;
    auto clip = LoadAudio(AudioType::SOUND, soundName);
    if (!clip) return;
    AudioManager* self = Instance();
    if (!self->source_) self->InitImmediately();
    self->source_->PlayOneShot(clip, volume);
  } catch (const std::exception&) {
    engine::Debug::LogError(TextFormat::Format("{0}.PlaySound:{1} error", "Quenlow.AudioManager", soundName));
  }
}

int32_t AudioManager::PlayClip(std::shared_ptr<engine::AudioClip> clip, bool loop) {
  if (!clip || SoundClose()) return -1;
  AudioManager* self = Instance();
  if (!self->source_) self->InitImmediately();
  if (loop) {
    self->source_->Stop();
    self->source_->clip = std::move(clip);
    self->source_->loop = true;
    self->source_->Play();
  } else {
    self->source_->PlayOneShot(std::move(clip), 1.0f);
  }
  return 0;
}

}  // namespace Quenlow
