// Level data (with its bonus ratios, continue prices and mission-chain rotation) and board layouts: the first byte picks the reader; each refuses a malformed text by throwing.
#include "FuzzSupport.h"

#include <exception>

#include "match3/MatchConfigManager.h"
#include "match3/MatchLayoutJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  try {
    if (data[0] % 2 == 0)
      MatchGame::ReadLayout(text, "fuzz");
    else {
      auto* config = MatchGame::MatchConfigManager::Instance();
      config->InitConfigsFromText(text);
      // The bonus ratios are a text inside the level data, read on their own when a level ends.
      if (config->GlobalData()) config->GlobalData()->GetBonusRatio();
      // So are the continue prices and their extras, read by the number of continues bought.
      if (config->GlobalData()) {
        const int32_t index = static_cast<int32_t>(data[0] / 2) - 8;
        config->GlobalData()->GetAddFiveStepCost(index);
        config->GlobalData()->GetAddFiveStepExtra(index);
        // The chain texts and rows, looked up by the chain ids of the rotation (checked at load).
        for (int32_t chain : config->GlobalData()->MissionChains) {
          config->GlobalData()->GetMissionChainStr(chain);
          config->GlobalData()->GetMissionChainHelpStr(chain);
          config->GlobalData()->GetMissionChainLoseStr(chain);
          if (const auto* rows = config->GetMissionChain(chain))
            for (const auto& row : *rows)
              if (row.cond_num <= 0) __builtin_trap();  // refused at load
        }
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
