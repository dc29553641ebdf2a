// The ad table from the server and its saved copy "refreshed_ad.txt": the first byte picks the reader. Either
// refuses a malformed text with a line and leaves the built-in table in force; every accepted table answers
// its look-ups and shop chains without fault.
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Application.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  auto* table = Quenlow::AdDataConfigManager::Instance();
  if (!table->IsLoaded()) table->InitConfigs();
  if (data[0] % 2 == 0) {
    AdSubSystem::FeedTable(text, "ad/data");
  } else {
    {
      std::ofstream out(engine::Application::persistentDataPath() + "/" + AdSubSystem::kRefreshedFile,
                        std::ios::binary | std::ios::trunc);
      out << text;
    }
    AdSubSystem::Instance()->LoadLocalRefreshedAdConfig();
    engine::Application::Tick(0.02f);  // the saved copy is read in the next frame
  }
  if (table->GlobalData.ResurrectionAdExtraCoin.size() > 1000000) std::abort();
  for (int32_t id = -1; id < 4; ++id) {
    table->GetRVData(id);
    table->GetBonus(id);
    table->GetRVShopList(id);
    if (auto* chain = table->GetRVChain(id)) (void)chain->chain.size();
    for (int32_t order = 0; order < 3; ++order)
      if (const ControlDataJson* row = table->GetControlData(100 + id, order))
        for (int32_t day = 0; day < 5; ++day) row->GetRVShopChain(day);
  }
  return 0;
}
