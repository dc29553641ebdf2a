// The build's attribution tokens settings: any JSON document, any member types.
#include "FuzzSupport.h"

#include "analytics/HalvoryBiReflection.h"
#include "engine/assets/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  if (auto json = engine::TryParseJsonText(fuzzing::Text(data, size), why))
    HalvoryBiReflection::ReadTrackingTokens(*json, HalvoryBiReflection::TrackingTokensPath);
  return 0;
}
