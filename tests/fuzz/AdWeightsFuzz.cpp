// The stored ad weight maps as the settings store hands them back: any text, stored enciphered as the game writes
// it (first byte's low bit set) or raw as damage would leave it, under one of the three keys, is read or moved
// aside and seeded without a fault.
#include "FuzzSupport.h"

#include "engine/platform/Prefs.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/util/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const char* keys[] = {Pluvex::AdConfig::AD_GLOBAL_KEY, Pluvex::AdConfig::AD_INTERSIT_GLOBAL,
                        Pluvex::AdConfig::AD_OFFERWALL_GLOBAL};
  const std::string text(fuzzing::Text(data + 1, size - 1));
  std::string why;
  Pluvex::AdConfig::ParseWeights(text, why);
  engine::Prefs::DeleteAll();
  const char* key = keys[(data[0] >> 1) % 3];
  try {
    if (data[0] & 1)
      QuenlowSDK::Utils::SaveToLocal(key, text);
    else
      engine::Prefs::SetString(key, text);
  } catch (const std::exception&) {
    return 0;  // the cipher refuses an empty text: nothing stored
  }
  Pluvex::AdConfig config;
  return 0;
}
