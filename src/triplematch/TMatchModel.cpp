// The mode model's main level and sounds.
#include "triplematch/TMatchModel.h"

#include "services/AudioManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"

int32_t TMatchModel::GetMainLevel() {
  using QuenlowSDK::Storage::StorageManager;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->MainLevel();
}

void TMatchModel::PlaySound(const std::string& name, bool loop) {
  lastSound = name;
  // Looping sounds of the mode belong to its level views, which are still to come.
  if (!loop) Quenlow::AudioManager::PlaySound(name);
}

const Quenlow::Config::TMatch::Item* TMatchModel::GetItem(int32_t id) {
  for (const auto& row : Quenlow::Config::TMatch::TMatchConfigManager::Instance()->ItemList())
    if (row.Id == id) return &row;
  return nullptr;
}
