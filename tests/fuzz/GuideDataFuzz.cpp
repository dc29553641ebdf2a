// The guide table "Configs/Home/guidedata": a malformed text is refused by throwing, which its caller reports,
// and the steps read before stay; the trigger lists are then built from what was read.
#include "FuzzSupport.h"

#include <exception>
#include <string>

#include "progress/guide/GuideDataConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  try {
    auto* table = GuideDataConfigManager::Instance();
    table->InitConfigsFromText(std::string(fuzzing::Text(data, size)));
    for (const auto& step : table->AllGuideSteps()) table->GetGuideStep(step->nextId);
  } catch (const std::exception&) {
  }
  return 0;
}
