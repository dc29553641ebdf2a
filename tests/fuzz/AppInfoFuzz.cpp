// The build identity settings: any JSON document, any field types.
#include "FuzzSupport.h"

#include "app/AppInfo.h"
#include "engine/assets/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  if (auto json = engine::TryParseJsonText(fuzzing::Text(data, size), why)) AppInfo::Parse(*json, AppInfo::AppInfoPath);
  return 0;
}
