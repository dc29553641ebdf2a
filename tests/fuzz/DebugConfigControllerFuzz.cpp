// The debug settings asset: any text, JSON or not, any field types.
#include "FuzzSupport.h"

#include "engine/assets/JsonText.h"
#include "sdk/util/DebugUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  if (auto json = engine::TryParseJsonText(fuzzing::Text(data, size), why))
    QuenlowSDK::DebugConfigController::Parse(*json, "Settings/DebugConfigController");
  return 0;
}
