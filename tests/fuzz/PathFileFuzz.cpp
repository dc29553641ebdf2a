// The decoration asset path file from the resource server: a JSON object of resource keys to rows whose
// paths must stay inside the download folder. A malformed file is refused by throwing, which its caller logs.
#include "FuzzSupport.h"

#include <cstdlib>
#include <exception>

#include "home/assets/NewDecoAssetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  try {
    for (const auto& [key, row] : NewDecoAssetManager::ParsePathFile(std::string(fuzzing::Text(data, size))))
      if (!NewDecoAssetManager::IsSafeResPath(row.path)) std::abort();  // a refused path never gets through
  } catch (const std::exception&) {
  }
  return 0;
}
