// Settings assets: JSON documents kept whole.
#include "FuzzSupport.h"

#include "engine/assets/SettingsAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  engine::SettingsAsset::Parse(fuzzing::Text(data, size), "Settings/Fuzz.asset.json");
  return 0;
}
