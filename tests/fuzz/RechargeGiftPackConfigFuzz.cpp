// The recharge gift pack's activity configuration text as its manager reads it: a text that does not read
// throws, which the activity's set-up reports in one line, and leaves the packs it had.
#include "FuzzSupport.h"

#include <exception>
#include <string>

#include "config/tables/TMRechargeGiftPackConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto* packs = Quenlow::Config::TMRechargeGiftPack::TMRechargeGiftPackConfigManager::Instance();
  try {
    packs->InitConfig(std::string(fuzzing::Text(data, size)));
  } catch (const std::exception&) {
    return 0;  // refused by the table reader
  }
  return 0;
}
