// The build settings: any JSON document, any field types.
#include "FuzzSupport.h"

#include "app/ConfigurationController.h"
#include "engine/assets/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  if (auto json = engine::TryParseJsonText(fuzzing::Text(data, size), why))
    ConfigurationController::Parse(*json, "Settings/ConfigurationController");
  return 0;
}
