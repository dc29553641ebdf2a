// The analytics queue's stored backup "local_bi" as the next start reads it back. The first byte picks
// whether the rest is stored as it is (damage) or Base64-encoded first (a batch that may not parse).
#include "FuzzSupport.h"

#include "analytics/BIManager.h"
#include "engine/platform/Prefs.h"
#include "storage/RijndaelManager.h"

using QuenlowSDK::Network::BI::BIManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string rest(fuzzing::Text(data + 1, size - 1));
  engine::Prefs::DeleteAll();
  engine::Prefs::SetString(BIManager::LOCAL_BI_LOG_KEY,
                           data[0] & 1 ? QuenlowSDK::Util::RijndaelManager::ToBase64({rest.begin(), rest.end()}) : rest);
  auto* bi = BIManager::Instance();
  bi->Start();
  for (const auto& event : bi->QueueSnapshot()) (void)event.ByteSizeLong();
  bi->LocalBackupImmediately();
  bi->ClearQueue();
  return 0;
}
