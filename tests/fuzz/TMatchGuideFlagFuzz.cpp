// The home record's "TMatchGuide" flag as the mode's guides read it when they start: any comma list is taken
// as guide numbers, none may break the finished-guide record.
#include "FuzzSupport.h"

#include <string>

#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"
#include "triplematch/TMatchGuideSubSystem.h"

using namespace QuenlowSDK::Storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto* manager = StorageManager::Instance();
  static const bool registered = [&] {
    manager->Init(StorageSubSystem::CreateTopLevelRecords());
    return true;
  }();
  (void)registered;
  manager->GetStorage<StorageTMatch>()->Guide().GuideFinished().Clear();
  manager->GetStorage<StorageTarv>()->SpecialFlag().Set(TMatchGuideSubSystem::kSpecialFlagKey,
                                                        std::string(fuzzing::Text(data, size)));
  TMatchGuideSubSystem guides;
  guides.SaveGuideData({"1"});
  return 0;
}
