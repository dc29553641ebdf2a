// The output switches over StorageTarv.
#include "services/SetModel.h"

#include "services/AudioManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
QuenlowSDK::Storage::StorageTarv* Record() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>();
}
}  // namespace

// Both values come through the getters, so without a loaded save "not closed" is pushed. To carry
// the player's choice this must run once the save is loaded.
void SetModel::Init() {
  Quenlow::AudioManager::SetMusicClose(MusicClose());
  Quenlow::AudioManager::SetSoundClose(SoundClose());
}

bool SetModel::MusicClose() const { auto* r = Record(); return r && r->MusicClose(); }
void SetModel::SetMusicClose(bool v) {
  // The record is written when there is one, but the sound service is told either way, so the
  // switch takes effect even when it cannot be saved.
  if (auto* r = Record()) r->SetMusicClose(v);
  Quenlow::AudioManager::SetMusicClose(v);
}
bool SetModel::SoundClose() const { auto* r = Record(); return r && r->SoundEffectClose(); }
void SetModel::SetSoundClose(bool v) {
  if (auto* r = Record()) r->SetSoundEffectClose(v);
  Quenlow::AudioManager::SetSoundClose(v);
}
bool SetModel::VibrateClose() const { auto* r = Record(); return r && r->VibrateClose(); }
// No service is told about vibration, so code that vibrates has to ask VibrateClose() itself.
void SetModel::SetVibrateClose(bool v) { if (auto* r = Record()) r->SetVibrateClose(v); }
