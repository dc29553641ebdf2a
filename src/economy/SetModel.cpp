// The output switches over StorageTarv.
#include "economy/SetModel.h"

#include <stdexcept>

#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
// Reads and writes the three output switches through one lookup of the settings record. Each
// getter and setter fetches the record anew and tests it for null, so no pointer is kept between
// calls.
QuenlowSDK::Storage::StorageTarv* Record() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>();
  } catch (const std::out_of_range&) {
    // An out_of_range from the lookup gets the same answer as a save that is not loaded yet.
    return nullptr;
  }
}
}  // namespace

bool SetModel::MusicClose() { auto* r = Record(); return r && r->MusicClose(); }
void SetModel::SetMusicClose(bool v) { if (auto* r = Record()) r->SetMusicClose(v); }
bool SetModel::SoundClose() { auto* r = Record(); return r && r->SoundEffectClose(); }
void SetModel::SetSoundClose(bool v) { if (auto* r = Record()) r->SetSoundEffectClose(v); }
bool SetModel::VibrateClose() { auto* r = Record(); return r && r->VibrateClose(); }
void SetModel::SetVibrateClose(bool v) { if (auto* r = Record()) r->SetVibrateClose(v); }
