// The ad module's served document: any text is read whole or refused whole, never leaving a half-read table
// behind, and a refused one leaves the current rows as they were.
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

#include "config/hub/AdConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  static Quenlow::ConfigHub::Ad::AdConfigManager* module = [] {
    auto* m = Quenlow::ConfigHub::Ad::AdConfigManager::Instance();
    m->MappingList.push_back({1, 2, 3, 4, 5});
    return m;
  }();
  size_t before = module->MappingList.size();
  if (!module->TryParseJsonData(std::string(fuzzing::Text(data, size)))) {
    if (module->MappingList.size() != before) std::abort();
  } else {
    module->MappingList.push_back({1, 2, 3, 4, 5});  // keep a row to watch
  }
  return 0;
}
